// A combined store (several kinds, one state, one commit) and the seeding of
// default records.

#include "CollectionsTestSupport.h"
#include "RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace quillor;
using namespace quillor::collections;
using namespace quillor::collections::testing;

namespace {

// Field indexes in the order of the schemas below; Record accessors take these numbers.
enum VehicleField { VehicleId, VehicleName, Odometer };
enum LogField { LogId, LogVehicle, LogKm };

// Built once and shared by every call. odometer defaults to 0 and may not go negative.
Schema vehicleSchema()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name", Type::text().trimmed().min(1, "Give the vehicle a name.") },
        { "odometer", Type::integer().min(0).withDefault(0) },
    };
    return schema;
}

// km may not be negative, so a stored record with km -1 does not validate on load.
Schema logSchema()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "vehicleId", Type::text().min(1) },
        { "km", Type::integer().min(0) },
    };
    return schema;
}

Record vehicle(const QString &id, const QString &name, qint64 odometer = 0)
{
    return vehicleSchema().fromVariantStrict(
        { { "id", id }, { "name", name }, { "odometer", odometer } });
}

Record logEntry(const QString &id, const QString &vehicleId, qint64 km)
{
    return logSchema().fromVariantStrict(
        { { "id", id }, { "vehicleId", vehicleId }, { "km", km } });
}

// Vehicles with their fuel logs, the way a module builds its own store on the
// combined base and names its operations after its domain.
class GarageStore : public CombinedStore {
public:
    enum Kind { Vehicles, Logs };

    // Kind indexes follow the order of this list. Vehicles are 0, sorted by name ascending, so
    // Bike (v2) precedes Van (v1). Logs are 1, sorted by km descending: l2 (1000), l1 (900), l3
    // (10).
    GarageStore(storage::LocalDatabase &database, const Clock &clock)
        : CombinedStore(database, clock,
            { { QStringLiteral("vehicles"), vehicleSchema(),
                  [](const Record &a, const Record &b) {
                      return a.text(VehicleName) < b.text(VehicleName);
                  },
                  QStringLiteral("vehicle") },
                { QStringLiteral("vehicleLogs"), logSchema(),
                    [](const Record &a, const Record &b) {
                        return a.integer(LogKm) > b.integer(LogKm);
                    },
                    QStringLiteral("entry") } })
    {
    }

    // A log entry and the vehicle's odometer, together.
    void addLog(const QString &vehicleId, const QString &logId, qint64 km)
    {
        // After reset this call ends in a Locked error, as loadsEveryKindIntoOneState checks.
        Record car = require(Vehicles, vehicleId);
        car.set(Odometer, km);
        ChangeSet changes;
        changes.put(Logs, logEntry(logId, vehicleId, km));
        changes.put(Vehicles, car);
        // Both records go in one commit, so the change notification fires once, and a failing log
        // write leaves the stored odometer unchanged too.
        commit(changes);
    }

    // The vehicle and every log entry of it.
    ChangeSet deleteVehicle(const QString &vehicleId)
    {
        require(Vehicles, vehicleId);
        ChangeSet changes;
        changes.remove(Vehicles, vehicleId);
        // Scans the logs in memory and removes every one pointing at the vehicle, e.g. l1 and l2
        // for v1.
        for (const Record &entry : items(Logs)) {
            if (entry.text(LogVehicle) == vehicleId)
                changes.remove(Logs, entry.text(LogId));
        }
        return commit(changes);
    }

    using CombinedStore::commit;
};

struct Garage {
    Fixture f;
    GarageStore store { *f.db, f.clock };

    // load comes before importData; a store that is not loaded rejects writes with Locked.
    Garage()
    {
        store.load(f.key);
        store.importData(
            GarageStore::Vehicles, { vehicle("v1", "Van", 1000), vehicle("v2", "Bike", 10) });
        store.importData(GarageStore::Logs,
            { logEntry("l1", "v1", 900), logEntry("l2", "v1", 1000), logEntry("l3", "v2", 10) });
    }
};

// All three share order 1, so the sort ties and items keep the seeded order. Ids come from idFor,
// e.g. "Money & Career" gives area-money-career.
QList<Record> seededAreas()
{
    QList<Record> areas;
    for (const char *name : { "Health", "Money & Career", "Fun" })
        areas.append(note(
            DefaultRecords::idFor(u"area-", QString::fromUtf8(name)), QString::fromUtf8(name), 1));
    return areas;
}

} // namespace

class CombinedStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsEveryKindIntoOneState();
    void writesEveryKindInOneTransaction();
    void failedWriteOfOneKindLeavesAllKindsAsTheyWere();
    void deletingRemovesDependentsAndUndoRestoresThem();
    void commitTogetherSpansStoresInOneTransaction();
    void modelFollowsItsOwnKindOnly();
    void seedsDefaultsOnceWithoutUploadingThem();
    void storeWithRecordsIsMarkedSeededWithoutSeeding();
    void seedingIsAllOrNothing();
    void seededIds_data();
    void seededIds();
};

void CombinedStoreTest::loadsEveryKindIntoOneState()
{
    Garage g;
    // Written straight to the database without validation: no vehicleId and km -1.
    g.f.db->writeRecords(
        g.f.key, QStringLiteral("vehicleLogs"), { { "bad", R"({"id":"bad","km":-1})" } });
    GarageStore again(*g.f.db, g.f.clock);
    again.load(g.f.key);
    QCOMPARE(again.status(), QStringLiteral("ready"));
    QCOMPARE(idsOf(again.items(GarageStore::Vehicles)), QStringList({ "v2", "v1" }));
    QCOMPARE(idsOf(again.items(GarageStore::Logs)), QStringList({ "l2", "l1", "l3" }));
    // load skips the invalid log and counts it instead of failing.
    QCOMPARE(again.unreadable(), 1);
    QCOMPARE(again.storeNames(), QStringList({ "vehicles", "vehicleLogs" }));
    QCOMPARE(again.kindIndex(u"vehicleLogs"), int(GarageStore::Logs));

    // reset empties memory and returns to idle; writes then fail with Locked until the next load.
    again.reset();
    QCOMPARE(again.status(), QStringLiteral("idle"));
    QVERIFY(
        again.items(GarageStore::Vehicles).isEmpty() && again.items(GarageStore::Logs).isEmpty());
    QCOMPARE(failureOf([&] { again.addLog("v1", "l9", 2000); }).kind(), Error::Kind::Locked);
    QCOMPARE(
        failureOf([&] { again.importData(GarageStore::Logs, { logEntry("l9", "v1", 1) }); }).kind(),
        Error::Kind::Locked);
}

void CombinedStoreTest::writesEveryKindInOneTransaction()
{
    Garage g;
    // Clears the change log so only the addresses of this commit are compared.
    g.f.db->deleteChanges(g.f.changedAddresses());
    int notified = 0;
    const storage::Subscription subscription = g.f.db->onLocalChange([&] { ++notified; });

    g.store.addLog("v1", "l4", 1200);
    QCOMPARE(notified, 1); // one transaction
    QCOMPARE(g.store.find(GarageStore::Vehicles, "v1").integer(Odometer), 1200);
    QCOMPARE(idsOf(g.store.items(GarageStore::Logs)), QStringList({ "l4", "l2", "l1", "l3" }));
    // Change addresses read store:id, one per written record.
    QCOMPARE(g.f.changedAddresses(), QStringList({ "vehicleLogs:l4", "vehicles:v1" }));
    QCOMPARE(g.f.storedJson("v1", "vehicles"), vehicle("v1", "Van", 1200).toJson());
}

void CombinedStoreTest::failedWriteOfOneKindLeavesAllKindsAsTheyWere()
{
    Garage g;
    const QList<Record> vehicles = g.store.items(GarageStore::Vehicles);
    const QList<Record> logs = g.store.items(GarageStore::Logs);
    const QStringList changes = g.f.changedAddresses();

    // The log insert fails; the vehicle, written in the same transaction,
    // must not be stored either.
    g.f.failWritesOf("vehicleLogs");
    const Error failure = failureOf([&] { g.store.addLog("v1", "l4", 1200); });
    QCOMPARE(failure.kind(), Error::Kind::Storage);
    QCOMPARE(g.store.items(GarageStore::Vehicles), vehicles);
    QCOMPARE(g.store.items(GarageStore::Logs), logs);
    // The stored odometer stays 1000, so the vehicle write rolled back together with the log.
    QCOMPARE(g.f.storedJson("v1", "vehicles"), vehicle("v1", "Van", 1000).toJson());
    QCOMPARE(g.f.storedIds("vehicleLogs"), QStringList({ "l1", "l2", "l3" }));
    QCOMPARE(g.f.changedAddresses(), changes);

    // The same trigger also blocks deleting the vehicle's logs, so the vehicle stays as well.
    const Error deleteFailure = failureOf([&] { g.store.deleteVehicle("v1"); });
    QCOMPARE(deleteFailure.kind(), Error::Kind::Storage);
    QCOMPARE(g.store.items(GarageStore::Vehicles), vehicles);
    QCOMPARE(g.store.items(GarageStore::Logs), logs);
    QCOMPARE(g.f.storedIds("vehicles"), QStringList({ "v1", "v2" }));
}

void CombinedStoreTest::deletingRemovesDependentsAndUndoRestoresThem()
{
    Garage g;
    const QList<Record> vehicles = g.store.items(GarageStore::Vehicles);
    const QList<Record> logs = g.store.items(GarageStore::Logs);

    const ChangeSet removed = g.store.deleteVehicle("v1");
    QCOMPARE(idsOf(removed.puts(GarageStore::Vehicles)), QStringList({ "v1" }));
    // Removed logs come back in the logs' sort order, km descending.
    QCOMPARE(idsOf(removed.puts(GarageStore::Logs)), QStringList({ "l2", "l1" }));
    QCOMPARE(idsOf(g.store.items(GarageStore::Logs)), QStringList({ "l3" }));
    QCOMPARE(g.f.storedIds("vehicleLogs"), QStringList({ "l3" }));
    QCOMPARE(g.f.storedIds("vehicles"), QStringList({ "v2" }));

    // Restoring the removed set puts memory and disk back as they were before the delete.
    g.store.restore(removed);
    QCOMPARE(g.store.items(GarageStore::Vehicles), vehicles);
    QCOMPARE(g.store.items(GarageStore::Logs), logs);
    QCOMPARE(g.f.storedIds("vehicleLogs"), QStringList({ "l1", "l2", "l3" }));
}

// Edits of two stores of one database: one transaction, ids a store does
// not hold ignored, and any failure leaves both stores as they were.
void CombinedStoreTest::commitTogetherSpansStoresInOneTransaction()
{
    Garage g;
    CollectionStore notes(*g.f.db, g.f.clock, noteKind());
    notes.load(g.f.key);
    notes.importData({ note("n1", "Tyres"), note("n2", "Oil") });
    int notified = 0;
    const storage::Subscription subscription = g.f.db->onLocalChange([&] { ++notified; });

    ChangeSet garageEdit;
    garageEdit.put(GarageStore::Logs, logEntry("l4", "v2", 20));
    // Removing an id the store does not hold is ignored, so the garage's removed set stays empty
    // even though l4 is added.
    garageEdit.remove(GarageStore::Vehicles, QStringLiteral("nowhere"));
    ChangeSet notesEdit;
    // The notes store has one kind, index 0.
    notesEdit.remove(0, QStringLiteral("n1"));
    const QList<ChangeSet> removed
        = CombinedStore::commitTogether({ { &g.store, garageEdit }, { &notes, notesEdit } });
    QCOMPARE(notified, 1);
    QCOMPARE(removed.size(), 2);
    QVERIFY(removed[0].isEmpty());
    QCOMPARE(idsOf(removed[1].puts(0)), QStringList({ "n1" }));
    QCOMPARE(idsOf(notes.items()), QStringList({ "n2" }));
    QCOMPARE(g.f.storedIds(), QStringList({ "n2" }));
    QCOMPARE(g.f.storedIds("vehicleLogs"), QStringList({ "l1", "l2", "l3", "l4" }));

    // A record that does not validate: nothing changes anywhere.
    const QList<Record> logs = g.store.items(GarageStore::Logs);
    ChangeSet bad;
    bad.put(GarageStore::Logs, logEntry("l5", "v1", 5));
    ChangeSet invalid;
    Record untitled = note("n3", "x");
    // Field 1 is title; an empty title breaks its min(1) rule. Validation fails before anything is
    // written, so l5 is not added.
    untitled.set(1, records::Value(QString()));
    invalid.put(0, untitled);
    QCOMPARE(failureOf([&] { CombinedStore::commitTogether({ { &g.store, bad }, { &notes, invalid } }); }).kind(),
             Error::Kind::Validation);
    QCOMPARE(g.store.items(GarageStore::Logs), logs);

    // A failing write of the second store puts the first one's memory back.
    g.f.failWritesOf("notes");
    ChangeSet removeNote;
    removeNote.remove(0, QStringLiteral("n2"));
    QCOMPARE(failureOf([&] { CombinedStore::commitTogether({ { &g.store, bad }, { &notes, removeNote } }); }).kind(),
             Error::Kind::Storage);
    QCOMPARE(g.store.items(GarageStore::Logs), logs);
    QCOMPARE(idsOf(notes.items()), QStringList({ "n2" }));
    QCOMPARE(g.f.storedIds("vehicleLogs"), QStringList({ "l1", "l2", "l3", "l4" }));
    QCOMPARE(notified, 1);

    // removeIds ignores what the store does not hold.
    g.f.healWrites("notes");
    // n9 is not held and is skipped; only n2 is reported removed.
    const ChangeSet gone = notes.removeIds(0, { QStringLiteral("n2"), QStringLiteral("n9") });
    QCOMPARE(idsOf(gone.puts(0)), QStringList({ "n2" }));
    QVERIFY(notes.items().isEmpty());
}

void CombinedStoreTest::modelFollowsItsOwnKindOnly()
{
    Garage g;
    // A model over the log kind only; changes to vehicles must not add rows.
    RecordListModel logs(&g.store, GarageStore::Logs);
    QAbstractItemModelTester tester(&logs, QAbstractItemModelTester::FailureReportingMode::QtTest);
    g.store.addLog("v2", "l4", 20);
    g.store.deleteVehicle("v1");
    g.store.importData(GarageStore::Vehicles, { vehicle("v3", "Car") });
    QCOMPARE(logs.rowCount(), int(g.store.items(GarageStore::Logs).size()));
    QStringList ids;
    for (int row = 0; row < logs.rowCount(); ++row)
        ids.append(logs.get(row).value("id").toString());
    // l1 and l2 went with v1, leaving l4 (20 km) before l3 (10 km).
    QCOMPARE(ids, QStringList({ "l4", "l3" }));
    QCOMPARE(logs.data(logs.index(0), logs.roleNames().key("km")).toLongLong(), 20);
}

void CombinedStoreTest::seedsDefaultsOnceWithoutUploadingThem()
{
    Fixture f;
    const auto makeStore = [&] {
        auto store = std::make_unique<CollectionStore>(*f.db, f.clock, noteKind());
        // A default set for kind 0, with the meta flag that records it was seeded.
        store->addDefaults({ 0, QStringLiteral("lifeAreasSeeded"), seededAreas });
        return store;
    };
    auto store = makeStore();
    store->load(f.key);
    QCOMPARE(
        idsOf(store->items()), QStringList({ "area-health", "area-money-career", "area-fun" }));
    // Stored ids come back in id order, unlike the items' seeded order.
    QCOMPARE(f.storedIds(), QStringList({ "area-fun", "area-health", "area-money-career" }));
    // Seeded records do not count as pending changes.
    QCOMPARE(f.db->pendingChangeCount(), 0);
    QVERIFY(f.db->readMeta("lifeAreasSeeded").value_or(QCborValue()).isTrue());

    // The user deletes them all; the next unlock does not bring them back.
    store->remove(idsOf(store->items()));
    store = makeStore();
    store->load(f.key);
    QVERIFY(store->items().isEmpty());
    QCOMPARE(f.db->pendingChangeCount(), 3); // the deletions are the user's own changes
}

void CombinedStoreTest::storeWithRecordsIsMarkedSeededWithoutSeeding()
{
    Fixture f;
    // A store that already holds records is marked seeded without receiving the defaults.
    f.db->writeRecords(f.key, "notes", { { "mine", note("mine", "Mine", 1).toJson() } });
    CollectionStore store(*f.db, f.clock, noteKind());
    store.addDefaults({ 0, QStringLiteral("lifeAreasSeeded"), seededAreas });
    store.load(f.key);
    QCOMPARE(idsOf(store.items()), QStringList({ "mine" }));
    QVERIFY(f.db->readMeta("lifeAreasSeeded").value_or(QCborValue()).isTrue());
}

void CombinedStoreTest::seedingIsAllOrNothing()
{
    Fixture f;
    const auto load = [&](CollectionStore &store) { store.load(f.key); };
    // The flag cannot be written: the records must not be either.
    f.failWritesOf("meta");
    {
        CollectionStore store(*f.db, f.clock, noteKind());
        store.addDefaults({ 0, QStringLiteral("lifeAreasSeeded"), seededAreas });
        // The failing flag write fails the whole load with a Storage error and leaves the store in
        // the error state.
        QCOMPARE(failureOf([&] { load(store); }).kind(), Error::Kind::Storage);
        QVERIFY(store.items().isEmpty());
        QCOMPARE(store.status(), QStringLiteral("error"));
    }
    QVERIFY(f.storedIds().isEmpty());
    QCOMPARE(f.db->pendingChangeCount(), 0);
    // readMeta answers an empty optional: the flag was never written.
    QVERIFY(!f.db->readMeta("lifeAreasSeeded"));

    // Next time it works, all of it at once.
    f.healWrites("meta");
    CollectionStore store(*f.db, f.clock, noteKind());
    store.addDefaults({ 0, QStringLiteral("lifeAreasSeeded"), seededAreas });
    // seedFlags lists the flag name of each registered default set.
    QCOMPARE(store.seedFlags(), QStringList { QStringLiteral("lifeAreasSeeded") });
    store.load(f.key);
    QCOMPARE(f.storedIds(), QStringList({ "area-fun", "area-health", "area-money-career" }));
    QCOMPARE(f.db->pendingChangeCount(), 0);
    QVERIFY(f.db->readMeta("lifeAreasSeeded").value_or(QCborValue()).isTrue());
}

void CombinedStoreTest::seededIds_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << "default-"
                           << "Groceries"
                           << "default-groceries";
    // Names are lower-cased, and each run of characters other than ASCII letters and digits
    // becomes one hyphen: " & " gives a single hyphen.
    QTest::newRow("run of other characters") << "default-"
                                             << "Eating out & fun"
                                             << "default-eating-out-fun";
    QTest::newRow("digits kept") << "area-"
                                 << "Top 10 Goals"
                                 << "area-top-10-goals";
    // é counts as another character, so "Café life" gives caf-life.
    QTest::newRow("accents are other characters") << "area-"
                                                  << "Café life"
                                                  << "area-caf-life";
    // Nothing is trimmed. The leading space adds a hyphen after the prefix's own, giving a double
    // hyphen, and the trailing space leaves a trailing one.
    QTest::newRow("edges") << "default-"
                           << " Home/Garden "
                           << "default--home-garden-";
}

void CombinedStoreTest::seededIds()
{
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(QString, id);
    QCOMPARE(DefaultRecords::idFor(prefix, name), id);
}

QTEST_GUILESS_MAIN(CombinedStoreTest)
#include "tst_combined.moc"
