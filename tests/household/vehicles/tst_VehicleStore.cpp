// The vehicle store: normalising a vehicle (plate, sizes by fuel type, bill
// links) and its first colour, the odometer check repeated by the store,
// amounts kept to two decimals and the place by kind, mark done with its
// undo, and deleting a vehicle with its log and reminders as one
// transaction that either happens whole or not at all, undone whole.

#include "VehicleStore.h"

#include "HouseholdSchemas.h"
#include "VehicleRules.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::vehicles;
using namespace quillor::household;
using quillor::testing::failureOf;
using records::Record;

namespace {

// Exercises VehicleStore over a real LocalDatabase in a temporary directory, with a fixed clock at
// 2026-12-15 09:00 UTC. Each test builds its own Fixture and changes data through the store. It
// then checks the result both on the live store and on a second store loaded from the same
// database, which shows what reached disk. failDeletesOf plants a trigger that makes deletes from
// one table fail, so the delete-vehicle test can see that a failure partway leaves memory and disk
// as they were. Errors are caught with failureOf and checked by kind and message.
struct Fixture {
    QTemporaryDir dir;
    // The database and the store are both given this fixed clock.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    // Members are built in declaration order, so the directory, clock and key exist before the
    // database, and the database before the store that holds a reference to it. Destruction runs
    // the other way.
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    VehicleStore store { *db, clock };

    // The store is loaded with the key before any test uses it.
    Fixture() { store.load(key); }
    // A second store on the same database and key, loaded fresh, so it can only see what was
    // written to disk.
    std::unique_ptr<VehicleStore> reloaded()
    {
        auto fresh = std::make_unique<VehicleStore>(*db, clock);
        fresh->load(key);
        return fresh;
    }
    // Opens a separate connection to the same file and adds a BEFORE DELETE trigger. Its
    // RAISE(ABORT) makes every delete from that table fail until the trigger is dropped.
    void failDeletesOf(const QByteArray &table)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec("CREATE TRIGGER fail_delete_" + table + " BEFORE DELETE ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    // Saves an entry with a fixed cost of 5000 cents. By default it is a fuel entry of 30.
    Record log(const QString &vehicleId, const QString &date, qint64 km, double amount = 30, const QString &kind = "fuel")
    {
        return store.saveLog({}, { { "vehicleId", vehicleId }, { "date", date }, { "odometer", km }, { "kind", kind },
                                     { "amount", amount }, { "costCents", 5000 } });
    }
};

} // namespace

class VehicleStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void vehiclesAreNormalised();
    void logEntries();
    void markDoneAndUndo();
    void deleteVehicleIsOneTransaction();
};

void VehicleStoreTest::vehiclesAreNormalised()
{
    Fixture f;
    // The first vehicle gets #5E5CE6 and the second #0A84FF. The name is trimmed and the plate
    // trimmed and upper-cased.
    const Record first = f.store.addVehicle({ { "name", " Golf " }, { "plate", " ab-123-c " }, { "fuelType", "hybrid" },
        { "batteryKwh", 13.0 }, { "tankLitres", 40.0 } });
    QCOMPARE(first.text(VehicleField::Name), QStringLiteral("Golf"));
    QCOMPARE(first.text(VehicleField::Plate), QStringLiteral("AB-123-C"));
    QCOMPARE(first.text(VehicleField::Color), QStringLiteral("#5E5CE6"));
    const Record second = f.store.addVehicle({ { "name", "Vespa" } });
    QCOMPARE(second.text(VehicleField::Color), QStringLiteral("#0A84FF"));

    // Hybrid to electric drops the tank; a later edit of another field keeps
    // the rule.
    Record changed = f.store.updateVehicle(first.id(), { { "fuelType", "electric" } });
    QVERIFY(changed.at(VehicleField::TankLitres).isEmptyValue());
    QCOMPARE(changed.number(VehicleField::BatteryKwh), 13.0);
    // A tank size sent for an electric vehicle is dropped again, and the bill ids b, b, c become
    // two.
    changed = f.store.updateVehicle(first.id(), { { "tankLitres", 50.0 }, { "billIds", QStringList { "b", "b", "c" } } });
    QVERIFY(changed.at(VehicleField::TankLitres).isEmptyValue());
    QCOMPARE(changed.list(VehicleField::BillIds).size(), 2);

    // Archived vehicles go after those in use.
    f.store.updateVehicle(first.id(), { { "archived", true } });
    // After a reload, the archived Golf sorts after Vespa, so the first vehicle listed is the
    // second one added.
    QCOMPARE(f.reloaded()->vehicles().first().id(), second.id());
    // Updating an unknown id fails with a message meant for the user.
    QCOMPARE(failureOf([&] { f.store.updateVehicle("missing", { { "name", "x" } }); }).message(),
        QStringLiteral("That vehicle no longer exists."));
}

void VehicleStoreTest::logEntries()
{
    Fixture f;
    const QString car = f.store.addVehicle({ { "name", "Car" } }).id();
    // The entry kept as high is edited further down.
    const Record high = f.log(car, "2026-05-01", 41500);
    // Same day, lower reading: accepted.
    f.log(car, "2026-05-01", 41000);
    // The store repeats the odometer check in its own wording; nothing is stored.
    const Error refused = failureOf([&] { f.log(car, "2026-05-10", 41200); });
    QCOMPARE(refused.kind(), Error::Kind::Validation);
    QCOMPARE(refused.message(), QStringLiteral("The odometer can't go backwards: on 2026-05-01 it already read 41500 km."));
    // The refused entry is not stored; only the two 2026-05-01 entries remain.
    QCOMPARE(f.store.logs().size(), 2);
    // Editing an entry is checked against the others only.
    f.store.saveLog(high.id(), { { "vehicleId", car }, { "date", "2026-05-01" }, { "odometer", 41600 }, { "kind", "fuel" },
                                   { "amount", 30 }, { "costCents", 0 } });
    // Raising high to 41600 passes: its own old reading is not compared, the same-day 41000 is
    // skipped and no later entry exists.
    QCOMPARE(f.store.findLog(high.id()).integer(VehicleLogField::Odometer), qint64(41600));

    // Two decimals; fuel is bought at a station, a charge never is.
    const Record fuel = f.store.saveLog({}, { { "vehicleId", car }, { "date", "2026-06-01" }, { "odometer", 42000 },
        { "kind", "fuel" }, { "amount", 38.256 }, { "costCents", 0 }, { "location", "home" } });
    // 38.256 is rounded to 38.26. The location sent is overridden by the kind: home becomes
    // station for fuel, and station becomes home for a charge.
    QCOMPARE(fuel.number(VehicleLogField::Amount), 38.26);
    QCOMPARE(fuel.text(VehicleLogField::Location), QStringLiteral("station"));
    const Record charge = f.store.saveLog({}, { { "vehicleId", car }, { "date", "2026-06-02" }, { "odometer", 42100 },
        { "kind", "charge" }, { "amount", 20 }, { "costCents", 0 }, { "location", "station" } });
    QCOMPARE(charge.text(VehicleLogField::Location), QStringLiteral("home"));

    // Saving for a missing vehicle and deleting a missing entry each fail with their own message.
    QCOMPARE(failureOf([&] { f.log("gone", "2026-06-01", 1); }).message(), QStringLiteral("That vehicle no longer exists."));
    QCOMPARE(failureOf([&] { f.store.deleteLog("gone"); }).message(), QStringLiteral("That entry no longer exists."));
}

void VehicleStoreTest::markDoneAndUndo()
{
    Fixture f;
    const QString car = f.store.addVehicle({ { "name", "Car" } }).id();
    const Record tyres = f.store.addReminder({ { "vehicleId", car }, { "kind", "tyres" }, { "title", "  " },
        { "dueDate", "2026-04-30" }, { "repeatMonths", 6 } });
    // Marking done returns the record before and after. The next due date is 2026-05-03 plus 6
    // months, and the reminder stays open because it repeats.
    const VehicleStore::Done done = f.store.markReminderDone(tyres.id(), "2026-05-03");
    QCOMPARE(done.after.at(VehicleReminderField::DueDate).toString(), QStringLiteral("2026-11-03"));
    QCOMPARE(done.after.at(VehicleReminderField::LastDoneDate).toString(), QStringLiteral("2026-05-03"));
    QVERIFY(!done.after.boolean(VehicleReminderField::Done));
    // Putting back the before record undoes the change. A reloaded store finds the reminder equal
    // to the one first added, so the undo reached disk.
    f.store.putBack(VehicleStore::Reminders, done.before);
    QCOMPARE(f.reloaded()->findReminder(tyres.id()), tyres);
    // A missing reminder, and a reminder for a missing vehicle, each fail with their own message.
    QCOMPARE(failureOf([&] { f.store.markReminderDone("gone", "2026-05-03"); }).message(),
        QStringLiteral("That reminder no longer exists."));
    QCOMPARE(failureOf([&] { f.store.addReminder({ { "vehicleId", "gone" }, { "kind", "apk" }, { "dueDate", "2026-05-03" } }); })
                 .message(),
        QStringLiteral("That vehicle no longer exists."));
}

void VehicleStoreTest::deleteVehicleIsOneTransaction()
{
    Fixture f;
    const QString car = f.store.addVehicle({ { "name", "Car" } }).id();
    const QString other = f.store.addVehicle({ { "name", "Other" } }).id();
    // Other's log entry checks that deleting car removes only car's records.
    f.log(car, "2026-01-01", 1000);
    f.log(car, "2026-02-01", 1600);
    f.log(other, "2026-02-01", 500);
    f.store.addReminder({ { "vehicleId", car }, { "kind", "apk" }, { "dueDate", "2027-01-01" } });

    // A failure on the last table leaves the log, the reminders and the
    // vehicle all in place, in memory and on disk.
    f.failDeletesOf("vehicleReminders");
    // With the trigger on vehicleReminders, the deletion fails with a storage error rather than a
    // validation one.
    QCOMPARE(failureOf([&] { f.store.deleteVehicle(car); }).kind(), Error::Kind::Storage);
    QCOMPARE(f.store.logsOf(car).size(), 2);
    QVERIFY(!f.store.findVehicle(car).isNull());
    {
        // A fresh store reads the database to show the failure left disk unchanged as well.
        const auto disk = f.reloaded();
        QCOMPARE(disk->logsOf(car).size(), 2);
        QCOMPARE(disk->remindersOf(car).size(), 1);
        QVERIFY(!disk->findVehicle(car).isNull());
    }
    // Dropping the trigger lets the second deletion go through.
    storage::Database(f.db->filePath(), storage::Database::Mode::ReadWriteCreate)
        .exec("DROP TRIGGER fail_delete_vehicleReminders");

    // The returned change set holds what was removed. Only other's one log entry is left.
    const collections::ChangeSet removed = f.store.deleteVehicle(car);
    QVERIFY(f.store.findVehicle(car).isNull());
    QCOMPARE(f.store.logs().size(), 1);
    QVERIFY(f.store.reminders().isEmpty());
    // Restoring the change set brings back the vehicle, both log entries and the reminder, as a
    // reloaded store confirms.
    f.store.restore(removed);
    const auto disk = f.reloaded();
    QCOMPARE(disk->logsOf(car).size(), 2);
    QCOMPARE(disk->remindersOf(car).size(), 1);
    QCOMPARE(disk->findVehicle(car).text(VehicleField::Name), QStringLiteral("Car"));
}

// The store tests need no GUI application.
QTEST_GUILESS_MAIN(VehicleStoreTest)
#include "tst_VehicleStore.moc"
