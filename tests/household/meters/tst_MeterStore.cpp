// The meter store: readings checked against the meter's others (editing a
// reading on its own day is allowed), deleting a meter with its readings in
// one transaction and the undo bringing back every reading.

#include "HouseholdSchemas.h"
#include "MeterStore.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::meters;
using namespace quillor::household;
using quillor::testing::failureOf;
using records::Record;

namespace {

// Tests the meter store against a real local database in a temporary directory. Readings are
// checked against the same meter's other readings: a second reading on the same day is refused,
// readings must not fall as dates go forward, and an edited reading may keep its own day. Deleting
// a meter removes its readings in the same transaction and can be undone in full. A fresh store
// loaded from the same database file is used to check what was actually written. The tests do this
// by calling reloaded() after the writes.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    MeterStore store { *db, clock };

    Fixture() { store.load(key); }
    std::unique_ptr<MeterStore> reloaded()
    {
        // The new store shares the database, clock and key but none of the in-memory state, so its
        // contents show only what was committed.
        auto fresh = std::make_unique<MeterStore>(*db, clock);
        fresh->load(key);
        return fresh;
    }
};

} // namespace

class MeterStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readingsAreChecked();
    void deleteMeterWithReadingsAndUndo();
};

void MeterStoreTest::readingsAreChecked()
{
    Fixture f;
    // The name is saved trimmed, so " Electricity " is stored as "Electricity".
    const Record meter = f.store.saveMeter({}, { { "name", " Electricity " }, { "kind", "electricity" } });
    QCOMPARE(meter.text(MeterField::Name), QStringLiteral("Electricity"));
    // An empty id asks for a new reading. The note is trimmed the same way as the meter name.
    const Record first = f.store.saveReading({}, meter.id(), "2026-06-01", 1000, " read by Sam ");
    QCOMPARE(first.text(MeterReadingField::Note), QStringLiteral("read by Sam"));
    // A new reading on a day that already has one is refused, even though 1001 is higher than the
    // 1000 already there.
    QCOMPARE(failureOf([&] { f.store.saveReading({}, meter.id(), "2026-06-01", 1001, {}); }).message(),
        QStringLiteral("There is already a reading on that day. Edit that one instead."));
    // A later day (2026-07-01) with a lower value (900 than 1000) is refused, and the message
    // names the earlier reading it conflicts with.
    QCOMPARE(failureOf([&] { f.store.saveReading({}, meter.id(), "2026-07-01", 900, {}); }).message(),
        QStringLiteral("Meter readings only go up: on 2026-06-01 it already read 1000."));
    // The check also looks forward. An earlier day (2026-05-01) may not read more (1100) than the
    // later reading (1000).
    QCOMPARE(failureOf([&] { f.store.saveReading({}, meter.id(), "2026-05-01", 1100, {}); }).message(),
        QStringLiteral("Meter readings only go up: a later reading on 2026-06-01 is only 1000."));
    // The reading itself may change on its own day.
    const Record edited = f.store.saveReading(first.id(), meter.id(), "2026-06-01", 1005.5, {});
    // Values are not whole numbers only. Passing first.id() is what lets the same day through,
    // because the same-day rule skips the reading being edited.
    QCOMPARE(edited.number(MeterReadingField::Value), 1005.5);
    // An edit keeps the original creation time.
    QCOMPARE(edited.at(MeterReadingField::CreatedAt), first.at(MeterReadingField::CreatedAt));
    // Reading from disk finds one reading, so the edit replaced the reading rather than adding a
    // second one.
    QCOMPARE(f.reloaded()->readings().size(), 1);
    // An id that matches no meter is refused before any reading is written.
    QCOMPARE(failureOf([&] { f.store.saveReading({}, "00000000-0000-4000-8000-000000000009", "2026-06-01", 1, {}); })
                 .message(),
        QStringLiteral("That meter no longer exists."));
}

void MeterStoreTest::deleteMeterWithReadingsAndUndo()
{
    Fixture f;
    const Record gas = f.store.saveMeter({}, { { "name", "Gas" }, { "kind", "gas" }, { "unit", "m³" } });
    const Record water = f.store.saveMeter({}, { { "name", "Water" }, { "kind", "water" } });
    // Five weekly gas readings from 2026-11-01 to 2026-11-29, valued 100 to 104. They rise with
    // the date, so every one passes the checks.
    for (int week = 0; week < 5; ++week)
        f.store.saveReading({}, gas.id(), QDate(2026, 11, 1).addDays(7 * week).toString(Qt::ISODate), 100 + week, {});
    f.store.saveReading({}, water.id(), "2026-11-01", 5, {});

    // The readings' removal and the meter's fail together.
    {
        // A second, raw connection adds a trigger that aborts any delete on the meters table. The
        // block scope closes this connection before the store writes again.
        storage::Database raw(f.db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec("CREATE TRIGGER no_meter_delete BEFORE DELETE ON meters BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    // The meter's delete fails, and the whole call surfaces as a storage error.
    QCOMPARE(failureOf([&] { f.store.deleteMeter(gas.id()); }).kind(), Error::Kind::Storage);
    // The five readings are still in memory and, after a reload, on disk. Their deletion was
    // rolled back together with the meter's.
    QCOMPARE(f.store.readingsOf(gas.id()).size(), 5);
    QCOMPARE(f.reloaded()->readingsOf(gas.id()).size(), 5);
    {
        storage::Database raw(f.db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec("DROP TRIGGER no_meter_delete;");
    }

    // Once the trigger is gone the delete succeeds. It returns the removed rows so they can be put
    // back.
    const collections::ChangeSet removed = f.store.deleteMeter(gas.id());
    QVERIFY(f.store.findMeter(gas.id()).isNull());
    // Only the water meter's single reading is left on disk.
    QCOMPARE(f.reloaded()->readings().size(), 1);
    f.store.restore(removed);
    const auto again = f.reloaded();
    // The restore is checked from disk. All five readings and the meter come back, including a
    // unit with a non-ASCII character.
    QCOMPARE(again->readingsOf(gas.id()).size(), 5);
    QCOMPARE(again->findMeter(gas.id()).text(MeterField::Unit), QStringLiteral("m³"));
}

QTEST_GUILESS_MAIN(MeterStoreTest)
#include "tst_MeterStore.moc"
