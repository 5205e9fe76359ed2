// The home store: marking a job done (log, month clamp from the day done,
// one-off jobs) and its undo, the reopen rule when a done job is saved,
// deleting an appliance with its job links in one transaction and its undo,
// and the contract date check.

#include "HomeStore.h"
#include "HouseholdSchemas.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::home;
using namespace quillor::household;
using quillor::testing::failureOf;
using records::Record;

namespace {

// Members initialise in declaration order, so the temporary directory, the clock fixed at
// 2026-12-15 09:00 UTC, the key and the database all exist before the store is built over them.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    HomeStore store { *db, clock };

    Fixture() { store.load(key); }
    // A second store over the same database and key, so each check reads what was written rather
    // than the first store's memory.
    std::unique_ptr<HomeStore> reloaded()
    {
        auto fresh = std::make_unique<HomeStore>(*db, clock);
        fresh->load(key);
        return fresh;
    }
    // Adds a trigger, through a separate raw connection, that aborts every DELETE on the given
    // table, so a store operation that deletes from it fails with a storage error.
    void failWritesOf(const QByteArray &table)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec("CREATE TRIGGER fail_delete_" + table + " BEFORE DELETE ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
};

// An empty field value gives an empty string, so a missing date or link compares equal to
// QString().
QString date(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

} // namespace

class HomeStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markDoneStepsFromTheDayDone();
    void oneOffJobBecomesDoneAndReopens();
    void deleteApplianceUnlinksJobsInOneTransaction();
    void contractDates();
};

void HomeStoreTest::markDoneStepsFromTheDayDone()
{
    Fixture f;
    // The title " Gutter " is saved trimmed.
    const Record job = f.store.saveJob({}, { { "title", " Gutter " }, { "every", 1 }, { "unit", "month" },
                                               { "nextDue", "2026-12-01" } });
    QCOMPARE(job.text(MaintenanceField::Title), QStringLiteral("Gutter"));
    // Done on 31 Jan 2027 with a monthly repeat, the next due date is stepped from the day done
    // and not from the old 1 Dec, and it clamps to 28 Feb 2027; a repeating job stays not done.
    const HomeStore::Done done = f.store.markJobDone(job.id(), "2027-01-31", 8950, " Cleared ");
    QCOMPARE(date(done.after, MaintenanceField::NextDue), QStringLiteral("2027-02-28"));
    QCOMPARE(date(done.after, MaintenanceField::LastDone), QStringLiteral("2027-01-31"));
    QVERIFY(!done.after.boolean(MaintenanceField::Done));
    // An earlier day logged later sorts first in the log.
    f.store.markJobDone(job.id(), "2026-12-10", 0, {});
    const Record stored = f.reloaded()->findJob(job.id());
    const records::ValueList log = stored.list(MaintenanceField::Log);
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).toRecord().at(MaintenanceLogField::Date).toString(), QStringLiteral("2026-12-10"));
    QCOMPARE(log.at(1).toRecord().integer(MaintenanceLogField::CostCents), 8950);
    QCOMPARE(log.at(1).toRecord().text(MaintenanceLogField::Note), QStringLiteral("Cleared"));

    // putBack writes back the record from before the first markJobDone, so both log entries
    // disappear as well, and the reloaded job must equal it field for field.
    f.store.putBack(HomeStore::Jobs, done.before);
    QCOMPARE(f.reloaded()->findJob(job.id()), done.before);
    // failureOf catches the thrown error, and an unknown id must give the user-facing message.
    QCOMPARE(failureOf([&] { f.store.markJobDone("missing", "2026-12-15", 0, {}); }).message(),
        QStringLiteral("That job no longer exists."));
}

void HomeStoreTest::oneOffJobBecomesDoneAndReopens()
{
    Fixture f;
    const Record job = f.store.saveJob({}, { { "title", "Paint fence" }, { "every", 0 }, { "nextDue", "2026-12-20" } });
    // A job that repeats every 0 is a one-off: marking it done sets Done and leaves the due date
    // at 2026-12-20.
    const Record done = f.store.markJobDone(job.id(), "2026-12-15", 0, {}).after;
    QVERIFY(done.boolean(MaintenanceField::Done));
    QCOMPARE(date(done, MaintenanceField::NextDue), QStringLiteral("2026-12-20"));
    // Logged again: another entry, still done.
    QVERIFY(f.store.markJobDone(job.id(), "2026-12-16", 100, {}).after.boolean(MaintenanceField::Done));

    // Saved with the same date and no repeat: stays done; another date or
    // a repeat reopens it.
    QVERIFY(f.store.saveJob(job.id(), { { "notes", "Green" } }).boolean(MaintenanceField::Done));
    // A new due date reopens the one-off job.
    QVERIFY(!f.store.saveJob(job.id(), { { "nextDue", "2027-05-01" } }).boolean(MaintenanceField::Done));
    f.store.markJobDone(job.id(), "2026-12-17", 0, {});
    // Done again, the job is reopened by giving it a repeat of 12.
    QVERIFY(!f.store.saveJob(job.id(), { { "every", 12 } }).boolean(MaintenanceField::Done));
    // A new job saved with done true still comes back not done.
    QVERIFY(!f.store.saveJob({}, { { "title", "New" }, { "every", 0 }, { "nextDue", "2026-12-20" }, { "done", true } })
                 .boolean(MaintenanceField::Done));
}

void HomeStoreTest::deleteApplianceUnlinksJobsInOneTransaction()
{
    Fixture f;
    const Record boiler = f.store.saveAppliance({}, { { "name", "Boiler" } });
    const Record other = f.store.saveAppliance({}, { { "name", "Dryer" } });
    const Record service = f.store.saveJob({}, { { "title", "Service" }, { "nextDue", "2027-01-01" },
                                                   { "applianceId", boiler.id() } });
    const Record lint = f.store.saveJob({}, { { "title", "Lint" }, { "nextDue", "2027-01-01" },
                                                { "applianceId", other.id() } });

    // With deletes on the appliance table aborted, the whole deletion fails with a storage error,
    // and after a reload both the appliance and the service job's link to it remain, so the job
    // unlinking was rolled back too.
    f.failWritesOf("homeAppliances");
    QCOMPARE(failureOf([&] { f.store.deleteAppliance(boiler.id()); }).kind(), Error::Kind::Storage);
    QCOMPARE(date(f.reloaded()->findJob(service.id()), MaintenanceField::ApplianceId), boiler.id());
    QVERIFY(!f.reloaded()->findAppliance(boiler.id()).isNull());

    // A second fixture with its own database, because the first still carries the trigger.
    Fixture g;
    const Record a = g.store.saveAppliance({}, { { "name", "Boiler" } });
    const Record j = g.store.saveJob({}, { { "title", "Service" }, { "nextDue", "2027-01-01" }, { "applianceId", a.id() } });
    // The returned change set holds what the delete removed and unlinked; restoring it brings back
    // the appliance and the job's link, both checked after a reload.
    const collections::ChangeSet removed = g.store.deleteAppliance(a.id());
    QVERIFY(g.store.findAppliance(a.id()).isNull());
    QCOMPARE(date(g.reloaded()->findJob(j.id()), MaintenanceField::ApplianceId), QString());
    g.store.restore(removed);
    const auto again = g.reloaded();
    QCOMPARE(again->findAppliance(a.id()).text(ApplianceField::Name), QStringLiteral("Boiler"));
    QCOMPARE(date(again->findJob(j.id()), MaintenanceField::ApplianceId), a.id());
    // lint's link to the dryer is set up but not checked; Q_UNUSED keeps the compiler quiet about
    // it.
    Q_UNUSED(lint)
}

void HomeStoreTest::contractDates()
{
    Fixture f;
    const QString failure = failureOf([&] {
        f.store.saveContract({}, { { "provider", "Vattenfall" }, { "kind", "energy" }, { "startDate", "2027-01-01" },
                                     { "endDate", "2026-12-31" } });
    }).message();
    QCOMPARE(failure, QStringLiteral("The end date is before the start date."));
    // The provider " Ziggo " is stored trimmed.
    const Record c = f.store.saveContract({}, { { "provider", " Ziggo " }, { "kind", "internet" },
                                                  { "startDate", "2026-01-01" }, { "endDate", "2027-01-01" } });
    QCOMPARE(c.text(ContractField::Provider), QStringLiteral("Ziggo"));
    // An update that gives only an end date is checked against the stored start of 2026-01-01 and
    // refused.
    QCOMPARE(failureOf([&] { f.store.saveContract(c.id(), { { "endDate", "2025-06-01" } }); }).message(),
        QStringLiteral("The end date is before the start date."));
    // A null variant clears the end date, leaving the field empty.
    QVERIFY(f.store.saveContract(c.id(), { { "endDate", QVariant::fromValue(nullptr) } }).at(ContractField::EndDate).isEmptyValue());
}

QTEST_GUILESS_MAIN(HomeStoreTest)
#include "tst_HomeStore.moc"
