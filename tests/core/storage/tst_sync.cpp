/*
 * Checks the database primitives that sync is built on: the change log, merging server items,
 * moving every row to a new vault key, and wiping data. The change log holds one entry per
 * "store:id" address, with a deleted flag and the clock time of the last local write. Each test
 * builds a fresh StorageFixture with its own database, vault key and controllable clock, writes
 * through f.db, and compares readChanges, readRow, readMeta and pendingChangeCount with what it
 * expects. Tests advance the clock so that entries made before and after a step carry different
 * times and can be told apart.
 */
#include "StorageTestSupport.h"

#include "Error.h"
#include "StoreNames.h"
#include "WrappedKeyMeta.h"

#include <QTest>

#include <thread>

using namespace quillor;
using namespace quillor::storage;
using namespace quillor::storage::testing;

namespace {

// Store names used in both the record calls and the "store:id" keys of the expected change
// entries.
const QString Tasks = QStringLiteral("tasks");
const QString Lists = QStringLiteral("lists");
const QString Notes = QStringLiteral("notes");

// Builds a record whose JSON comes from recordJson; the default title "x" makes two calls with the
// same id compare equal.
RecordData record(const QString &id, const QString &title = QStringLiteral("x"))
{
    return { id, recordJson(id, title) };
}

// Builds an expected change entry keyed "store:id" as the database keys them, e.g. entry(Tasks,
// "a", false, t0) has key "tasks:a".
ChangeEntry entry(const QString &store, const QString &id, bool deleted, qint64 at)
{
    return { store + QLatin1Char(':') + id, store, id, deleted, at };
}

// The tests only compare the stored wrapped key with this returned one, so 32 random bytes under a
// fixed password are enough.
crypto::WrappedKey someWrappedKey()
{
    QByteArray raw = crypto::randomBytes(32);
    return crypto::wrapKey(raw, QStringLiteral("password"), 1);
}

// Decrypts the stored row with the record's address, so a row copied under another id fails too;
// any Error counts as false instead of failing the test.
bool decryptsUnder(const crypto::VaultKey &key, const QString &store, const StoredRow &row)
{
    try {
        crypto::decryptRecord(key, { row.iv, row.data }, recordAddress(store, row.id));
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

class SyncPrimitivesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markAllChangedAddsOnlyMissingEntries();
    void changesReadInAddressOrderWithLimit();
    void pushedEntriesGoUnlessChangedMeanwhile();
    void seededEntriesCanBeDropped();
    void serverItemAgainstLocalChange_data();
    void serverItemAgainstLocalChange();
    void serverItemsOfOneBatch();
    void reencryptAllMovesReadableRowsToTheNewKey();
    void writeDuringReencryptionIsNotLost();
    void discardAllRecordsReturnsToFirstRun();
    void eraseDatabaseEmptiesEverything();
};

// Only missing entries are added, stamped with the current time; existing ones keep their time and
// deleted flag, so tasks:a stays at t0 and the notes:gone deletion stays deleted.
void SyncPrimitivesTest::markAllChangedAddsOnlyMissingEntries()
{
    StorageFixture f;
    const qint64 t0 = f.clock.nowMs();
    f.db->writeRecords(f.key, Tasks, { record("a"), record("b") });
    // Drops b's entry so that markAllChanged has to create it again at t1.
    f.db->deleteChanges({ QStringLiteral("tasks:b") });
    // Deleting an id with no row still records a deletion entry, which markAllChanged must leave
    // as it is.
    f.db->deleteRecords(Notes, { QStringLiteral("gone") });
    // A row taken from the server gets no change entry, so lists:c only gains one from
    // markAllChanged.
    f.db->applyServerItems({ { Lists, QStringLiteral("c"), crypto::randomBytes(12),
        crypto::randomBytes(30), false, 1 } });
    // The 10-second gap separates entries kept from t0 from entries added at t1.
    f.clock.advanceMs(10000);
    const qint64 t1 = f.clock.nowMs();

    f.db->markAllChanged();

    // The expected list is in address order (lists, notes, tasks), not in the order the changes
    // were made.
    QCOMPARE(f.db->readChanges(),
        (QList<ChangeEntry> { entry(Lists, "c", false, t1), entry(Notes, "gone", true, t0),
            entry(Tasks, "a", false, t0), entry(Tasks, "b", false, t1) }));
}

void SyncPrimitivesTest::changesReadInAddressOrderWithLimit()
{
    StorageFixture f;
    // Written b before a, so the sorted result cannot come from insertion order.
    f.db->writeRecords(f.key, Tasks, { record("b"), record("a") });
    f.db->writeRecords(f.key, Lists, { record("z") });
    const QStringList all { "lists:z", "tasks:a", "tasks:b" };
    auto keys = [](const QList<ChangeEntry> &entries) {
        QStringList list;
        for (const ChangeEntry &e : entries)
            list << e.key;
        return list;
    };
    QCOMPARE(keys(f.db->readChanges()), all);
    // A limit of 2 takes the first two addresses; a limit of 0 gives nothing rather than
    // everything, while pendingChangeCount still counts all three.
    QCOMPARE(keys(f.db->readChanges(2)), all.mid(0, 2));
    QCOMPARE(keys(f.db->readChanges(0)), QStringList());
    QCOMPARE(f.db->pendingChangeCount(), 3);
}

// An entry is dropped only if both its time and its deleted flag still match the copy that was
// sent: c keeps the time t0 but is now a deletion, a and b carry t1, so only d goes and the count
// is 1.
void SyncPrimitivesTest::pushedEntriesGoUnlessChangedMeanwhile()
{
    StorageFixture f;
    const qint64 t0 = f.clock.nowMs();
    f.db->writeRecords(f.key, Tasks, { record("a"), record("b"), record("c"), record("d") });
    const QList<ChangeEntry> sent = f.db->readChanges();

    // While the push is in flight: a is edited later, b deleted later, c
    // deleted within the same millisecond. d stays as sent.
    f.db->deleteRecords(Tasks, { QStringLiteral("c") });
    f.clock.advanceMs(700);
    const qint64 t1 = f.clock.nowMs();
    f.db->writeRecords(f.key, Tasks, { record("a", "edited") });
    f.db->deleteRecords(Tasks, { QStringLiteral("b") });

    QCOMPARE(f.db->deleteChangesIfUnchanged(sent), 1);
    QCOMPARE(f.db->readChanges(),
        (QList<ChangeEntry> { entry(Tasks, "a", false, t1), entry(Tasks, "b", true, t1),
            entry(Tasks, "c", true, t0) }));
    // An empty list removes nothing and reports 0.
    QCOMPARE(f.db->deleteChangesIfUnchanged({}), 0);
}

// Dropping change entries leaves the rows themselves in place.
void SyncPrimitivesTest::seededEntriesCanBeDropped()
{
    StorageFixture f;
    f.db->writeRecords(
        f.key, QStringLiteral("lifeAreas"), { record("area-health"), record("area-work") });
    f.db->writeRecords(f.key, Tasks, { record("a") });
    f.db->deleteChanges({ QStringLiteral("lifeAreas:area-health"),
        QStringLiteral("lifeAreas:area-work"), QStringLiteral("lifeAreas:never") });
    QCOMPARE(f.db->readChanges(), QList<ChangeEntry> { entry(Tasks, "a", false, f.clock.nowMs()) });
    QCOMPARE(f.db->readRows(QStringLiteral("lifeAreas")).size(), 2);
}

// Rule in these rows: a server item is applied unless a local entry exists whose time is later
// than the item's modifiedAt; an equal time goes to the server, and deletions follow the same
// rule.
void SyncPrimitivesTest::serverItemAgainstLocalChange_data()
{
    QTest::addColumn<bool>("localEntry");
    QTest::addColumn<int>("serverOffsetMs"); // the item's modifiedAt against the local entry's at
    QTest::addColumn<bool>("serverDeletes");
    QTest::addColumn<bool>("applied");
    QTest::newRow("no local change") << false << -5000 << false << true;
    QTest::newRow("local change newer: local wins") << true << -1 << false << false;
    QTest::newRow("same time: server wins") << true << 0 << false << true;
    QTest::newRow("server newer") << true << 1 << false << true;
    QTest::newRow("server deletion, newer") << true << 1 << true << true;
    QTest::newRow("server deletion, older") << true << -1 << true << false;
    QTest::newRow("server deletion, no local change") << false << 0 << true << true;
}

void SyncPrimitivesTest::serverItemAgainstLocalChange()
{
    QFETCH(bool, localEntry);
    QFETCH(int, serverOffsetMs);
    QFETCH(bool, serverDeletes);
    QFETCH(bool, applied);
    StorageFixture f;
    // Taken before the write, so with the clock unchanged it equals the local entry's time.
    const qint64 at = f.clock.nowMs();
    f.db->writeRecords(f.key, Tasks, { record("a", "local") });
    // Without its entry the row looks already synced, so any server item for it applies.
    if (!localEntry)
        f.db->deleteChanges({ QStringLiteral("tasks:a") });
    // Snapshots kept to show that a rejected item changes neither the row nor the log.
    const StoredRow localRow = *f.db->readRow(Tasks, QStringLiteral("a"));
    const QList<ChangeEntry> localChanges = f.db->readChanges();

    // Encrypted under the same vault key and address, so the stored copy can be read back through
    // readAllRecords.
    const crypto::EncryptedRecord server
        = crypto::encryptRecord(*f.key, recordJson("a", "server"), QStringLiteral("tasks:a"));
    ServerItem item { Tasks, QStringLiteral("a"), server.iv, server.data, serverDeletes,
        at + serverOffsetMs };
    if (serverDeletes)
        item.iv.clear(); // a deletion carries no row
    const ApplyResult result = f.db->applyServerItems({ item });

    if (!applied) {
        QCOMPARE(result.applied, 0);
        QCOMPARE(f.db->readRow(Tasks, QStringLiteral("a")), std::optional<StoredRow>(localRow));
        QCOMPARE(f.db->readChanges(), localChanges);
        return;
    }
    QCOMPARE(result.applied, 1);
    QCOMPARE(result.stores, QStringList { Tasks });
    QCOMPARE(result.addresses, QStringList { QStringLiteral("tasks:a") });
    // An applied item also clears the local entry for its address.
    QCOMPARE(f.db->pendingChangeCount(), 0);
    if (serverDeletes) {
        QVERIFY(!f.db->readRow(Tasks, QStringLiteral("a")));
    } else {
        // Stored exactly as the server sent it, readable with the vault key.
        QCOMPARE(f.db->readRow(Tasks, QStringLiteral("a")),
            std::optional<StoredRow>({ QStringLiteral("a"), server.iv, server.data }));
        QCOMPARE(f.db->readAllRecords(f.key, Tasks).records,
            QList<RecordData> { record("a", "server") });
    }
}

// Of six items, three apply: meta and an unknown store name are refused, notes:n1 is new, tasks:a
// at at+1 beats the local entry at at, its older deletion loses, and the deletion of notes:n2
// applies with no local entry. Stores are listed once each; addresses are in batch order.
void SyncPrimitivesTest::serverItemsOfOneBatch()
{
    StorageFixture f;
    const qint64 at = f.clock.nowMs();
    f.db->writeRecords(f.key, Tasks, { record("a", "local") });
    const StoredRow row = *f.db->readRow(Tasks, QStringLiteral("a"));

    const ApplyResult result = f.db->applyServerItems({
        { QStringLiteral("meta"), QStringLiteral("vaultKey"), row.iv, row.data, false, at },
        { QStringLiteral("tasks\" ; DROP TABLE tasks; --"), QStringLiteral("x"), row.iv, row.data,
            false, at },
        { Notes, QStringLiteral("n1"), row.iv, row.data, false, at },
        { Tasks, QStringLiteral("a"), row.iv, row.data, false, at + 1 },
        // Judged against the local change as it was before the batch, not
        // against the item just applied: an older copy later in the batch
        // does not win.
        { Tasks, QStringLiteral("a"), {}, {}, true, at - 1 },
        { Notes, QStringLiteral("n2"), {}, {}, true, at },
    });

    QCOMPARE(result.applied, 3);
    QCOMPARE(result.stores, (QStringList { Notes, Tasks }));
    QCOMPARE(result.addresses, (QStringList { "notes:n1", "tasks:a", "notes:n2" }));
    QVERIFY(!f.db->readMeta(QStringLiteral("vaultKey")));
    // The table count is compared with a fixed number, so a store name holding quotes and SQL text
    // must not add or drop tables.
    QCOMPARE(f.raw().queryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), 51);
    QVERIFY(f.db->readRow(Notes, QStringLiteral("n1")));
    QVERIFY(f.db->readRow(Tasks, QStringLiteral("a")));
}

// reencryptAll re-encrypts each readable row under the new key, drops rows that fail to decrypt,
// keeps the change log as it was, removes syncConfig, keeps settings and stores the new wrapped
// vault key.
void SyncPrimitivesTest::reencryptAllMovesReadableRowsToTheNewKey()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a"), record("b") });
    f.db->writeRecords(f.key, QStringLiteral("yearThemes"), { record("2024") });
    // A deletion entry with no row, which must come through the move unchanged.
    f.db->deleteRecords(Notes, { QStringLiteral("old") });
    StoredRow stray = *f.db->readRow(Tasks, QStringLiteral("a"));
    stray.id = QStringLiteral("stray"); // unreadable: copied under another id
    // Stored through applyServerItems so that the stray row is kept as given and has no change
    // entry.
    f.db->applyServerItems({ { Lists, stray.id, stray.iv, stray.data, false, 0 } });
    f.db->writeMeta(QStringLiteral("syncConfig"), QByteArray("old-key-sealed"));
    f.db->writeMeta(QStringLiteral("settings"),
        QCborMap { { QStringLiteral("accent"), QStringLiteral("#30D158") } });
    const QList<ChangeEntry> changesBefore = f.db->readChanges();

    const crypto::VaultKeyPtr newVaultKey = newKey();
    const crypto::WrappedKey wrapped = someWrappedKey();
    // Any entry restamped by the move would now carry a later time and differ from changesBefore.
    f.clock.advanceMs(99000);
    f.db->reencryptAll(f.key, newVaultKey, wrapped);

    QCOMPARE(f.db->readAllRecords(newVaultKey, Tasks).records,
        (QList<RecordData> { record("a"), record("b") }));
    QCOMPARE(f.db->readAllRecords(newVaultKey, QStringLiteral("yearThemes")).records,
        QList<RecordData> { record("2024") });
    for (const StoredRow &row : f.db->readRows(Tasks)) {
        QVERIFY(decryptsUnder(*newVaultKey, Tasks, row));
        QVERIFY(!decryptsUnder(*f.key, Tasks, row));
    }
    QVERIFY(f.db->readRows(Lists).isEmpty()); // the unreadable row is dropped
    QCOMPARE(f.db->readChanges(), changesBefore);
    QVERIFY(!f.db->readMeta(QStringLiteral("syncConfig")));
    QVERIFY(f.db->readMeta(QStringLiteral("settings")));
    const std::optional<crypto::WrappedKey> stored
        = wrappedKeyFromMeta(*f.db->readMeta(QStringLiteral("vaultKey")));
    QVERIFY(stored);
    QCOMPARE(stored->wrapped, wrapped.wrapped);
    QCOMPARE(stored->salt, wrapped.salt);

    // A write still carrying the old key, held back while the move ran, is
    // stored under the new one.
    f.db->writeRecords(f.key, Tasks, { record("late") });
    QVERIFY(decryptsUnder(*newVaultKey, Tasks, *f.db->readRow(Tasks, QStringLiteral("late"))));
}

// 3000 rows make the move long enough for the 20 writes on this thread to land before, during or
// after it; all must end up under the new key with one entry each, 3000 + 20 = 3020.
void SyncPrimitivesTest::writeDuringReencryptionIsNotLost()
{
    StorageFixture f;
    QList<RecordData> many;
    for (int i = 0; i < 3000; ++i)
        many.append(record(QStringLiteral("r%1").arg(i)));
    f.db->writeRecords(f.key, Notes, many);
    const crypto::VaultKeyPtr newVaultKey = newKey();
    const crypto::WrappedKey wrapped = someWrappedKey();

    // Wherever the edit lands (before, during or after the move), it must end
    // up readable under the new key with its change entry.
    std::thread mover([&] { f.db->reencryptAll(f.key, newVaultKey, wrapped); });
    for (int i = 0; i < 20; ++i)
        f.db->writeRecords(
            f.key, Tasks, { record(QStringLiteral("edit%1").arg(i), "typed meanwhile") });
    mover.join();

    const StoreContents tasks = f.db->readAllRecords(newVaultKey, Tasks);
    QCOMPARE(tasks.records.size(), 20);
    QVERIFY(tasks.unreadableIds.isEmpty());
    QCOMPARE(f.db->readAllRecords(newVaultKey, Notes).records.size(), 3000);
    QCOMPARE(f.db->pendingChangeCount(), 3020);
}

// discardAllRecords empties every record store and the change log, and removes only the meta keys
// it is given; settings and deviceId stay.
void SyncPrimitivesTest::discardAllRecordsReturnsToFirstRun()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a") });
    f.db->writeRecords(f.key, QStringLiteral("wishItems"), { record("w") });
    for (const char *key :
        { "vaultKey", "syncState", "syncConfig", "pendingVaultKey", "settings", "deviceId" })
        f.db->writeMeta(QString::fromLatin1(key), true);

    f.db->discardAllRecords({ QStringLiteral("vaultKey"), QStringLiteral("syncState"),
        QStringLiteral("syncConfig"), QStringLiteral("pendingVaultKey") });

    // Goes over every record store, not just the two written; QVERIFY2 names the store that is not
    // empty.
    for (const QString &store : recordStoreNames())
        QVERIFY2(f.db->readRows(store).isEmpty(), qPrintable(store));
    QCOMPARE(f.db->pendingChangeCount(), 0);
    QVERIFY(!f.db->readMeta(QStringLiteral("vaultKey")));
    QVERIFY(!f.db->readMeta(QStringLiteral("pendingVaultKey")));
    QVERIFY(f.db->readMeta(QStringLiteral("settings")));
    QVERIFY(f.db->readMeta(QStringLiteral("deviceId")));
}

// After eraseDatabase every store in StoreHistory has no rows, meta included; reopening shows the
// file still accepts writes with the same key.
void SyncPrimitivesTest::eraseDatabaseEmptiesEverything()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a") });
    f.db->writeRecords(f.key, QStringLiteral("futureLetters"), { record("l") });
    f.db->writeMeta(QStringLiteral("settings"), QCborMap());
    f.db->writeMeta(QStringLiteral("vaultKey"), wrappedKeyToMeta(someWrappedKey()));

    f.db->eraseDatabase();

    RawFile raw = f.raw();
    for (const StoreIntroduction &store : StoreHistory)
        QCOMPARE(raw.queryInt("SELECT count(*) FROM \"" + QString(store.name).toUtf8() + '"'), 0);
    f.reopen();
    f.db->writeRecords(f.key, Tasks, { record("fresh") });
    QCOMPARE(f.db->readAllRecords(f.key, Tasks).records, QList<RecordData> { record("fresh") });
}

QTEST_GUILESS_MAIN(SyncPrimitivesTest)
#include "tst_sync.moc"
