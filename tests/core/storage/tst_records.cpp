/*
 * Exercises LocalDatabase's record stores end to end. Records are encrypted on write and decrypted
 * by readAllRecords, and each local write or delete leaves one change entry per store:id key,
 * stamped from the fixture's FixedClock. onLocalChange listeners hear only local record changes.
 * Further tests cover WriteBatch ordering across stores and meta, rows that fail to decrypt, and
 * rollback when an injected fault or a file size limit stops a transaction midway. They also cover
 * whole-store reads on other threads while the main thread writes. The helpers below build
 * records, store rows the way a sync merge does, and spell out expected change entries.
 */
#include "StorageTestSupport.h"

#include "Error.h"
#include "WrappedKeyMeta.h"

#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace quillor;
using namespace quillor::storage;
using namespace quillor::storage::testing;

namespace {

// Store names shared by the tests; each one appears in the fixed recordStoreNames() list.
const QString Tasks = QStringLiteral("tasks");
const QString Lists = QStringLiteral("lists");
const QString Notes = QStringLiteral("notes");
const QString Bills = QStringLiteral("bills");
const QString Payments = QStringLiteral("payments");

// Builds a record whose json comes from recordJson with the same id and title, so equal arguments
// give equal RecordData in comparisons.
RecordData record(const QString &id, const QString &title = QStringLiteral("x"))
{
    return { id, recordJson(id, title) };
}

// Puts a row exactly as given, the way a sync merge stores server copies.
void putRaw(LocalDatabase &db, const QString &store, const StoredRow &row, qint64 at)
{
    // The row goes in as one non-deleted server item stamped with at. The tests expect this path
    // to call no listener and add no change entry, which is how rows without entries are set up.
    db.applyServerItems({ { store, row.id, row.iv, row.data, false, at } });
}

// Builds the entry readChanges should return. The key is the store and id joined by a colon, so
// entry(Tasks, "b", ...) has the key "tasks:b".
ChangeEntry entry(const QString &store, const QString &id, bool deleted, qint64 at)
{
    return { store + QLatin1Char(':') + id, store, id, deleted, at };
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writtenRecordsReadBackInIdOrder();
    void rewriteGetsFreshIvAndLaterEntry();
    void emptyOperationsLogNothing();
    void whoNotifiesListeners_data();
    void whoNotifiesListeners();
    void writeThenDeleteLeavesOneDeletion();
    void deletingUnknownIdLogsDeletion();
    void clearStoresLogsEveryRowOnce();
    void clearingEmptyStoreNotifiesAndLogsNothing();
    void unreadableRowsAreReportedAndKept_data();
    void unreadableRowsAreReportedAndKept();
    void listenersRunInOrderAndMayUnsubscribeMidway();
    void batchSpansStoresAndMeta();
    void failedTransactionChangesNothing_data();
    void failedTransactionChangesNothing();
    void fullDiskChangesNothing();
    void parallelReadsBesideWrites();
};

// Records come back sorted by id, not in write order: "a:with:colons" sorts before "b", and both
// colons and non-ASCII text survive. Each stored row has a 12-byte iv and data 16 bytes longer
// than the json. readChanges lists entries by key, all at startTime because the clock never moved.
void RecordsTest::writtenRecordsReadBackInIdOrder()
{
    StorageFixture f;
    const QList<RecordData> written { record("b"), record("a:with:colons"),
        record("c", "Ünïcode ✓") };
    f.db->writeRecords(f.key, Tasks, written);

    const StoreContents contents = f.db->readAllRecords(f.key, Tasks);
    QCOMPARE(contents.records, (QList<RecordData> { written[1], written[0], written[2] }));
    QVERIFY(contents.unreadableIds.isEmpty());

    for (const StoredRow &row : f.db->readRows(Tasks)) {
        QCOMPARE(row.iv.size(), 12);
        QVERIFY(!row.data.contains("title")); // stored encrypted
    }
    const auto row = f.db->readRow(Tasks, QStringLiteral("c"));
    QVERIFY(row);
    QCOMPARE(row->data.size(), written[2].json.size() + 16);
    QVERIFY(!f.db->readRow(Tasks, QStringLiteral("missing")));

    const qint64 at = startTime().toMSecsSinceEpoch();
    QCOMPARE(f.db->readChanges(),
        (QList<ChangeEntry> { entry(Tasks, "a:with:colons", false, at),
            entry(Tasks, "b", false, at), entry(Tasks, "c", false, at) }));
}

// Rewriting identical content still draws a new iv. The second write replaces the first change
// entry rather than adding one, leaving a single entry at startTime + 1500.
void RecordsTest::rewriteGetsFreshIvAndLaterEntry()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a", "first") });
    const StoredRow before = *f.db->readRow(Tasks, QStringLiteral("a"));
    f.clock.advanceMs(1500);
    f.db->writeRecords(f.key, Tasks, { record("a", "first") });
    const StoredRow after = *f.db->readRow(Tasks, QStringLiteral("a"));
    QVERIFY(before.iv != after.iv);
    QCOMPARE(f.db->readChanges(),
        QList<ChangeEntry> { entry(Tasks, "a", false, startTime().toMSecsSinceEpoch() + 1500) });
}

// None of these empty calls may create change entries, including an empty batch and an empty list
// of stores to clear.
void RecordsTest::emptyOperationsLogNothing()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, {});
    f.db->deleteRecords(Tasks, {});
    f.db->writeBatch(f.key, WriteBatch());
    f.db->clearStores({});
    QCOMPARE(f.db->pendingChangeCount(), 0);
}

// Expected listener calls per operation. Only local record writes, deletes, clears and batches
// that touch records notify, once per call whatever the row count. An empty write or delete list
// notifies nothing. Meta writes, change log upkeep, server merges, re-encryption, discards and
// erasure notify nobody.
void RecordsTest::whoNotifiesListeners_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("notifications");
    QTest::newRow("writeRecords") << "writeRecords" << 1;
    QTest::newRow("writeRecords, empty") << "writeRecordsEmpty" << 0;
    QTest::newRow("deleteRecords") << "deleteRecords" << 1;
    QTest::newRow("deleteRecords, empty") << "deleteRecordsEmpty" << 0;
    QTest::newRow("clearStores") << "clearStores" << 1;
    QTest::newRow("batch with records") << "batchRecords" << 1;
    QTest::newRow("batch of meta only") << "batchMeta" << 0;
    QTest::newRow("writeMeta") << "writeMeta" << 0;
    QTest::newRow("deleteMeta") << "deleteMeta" << 0;
    QTest::newRow("markAllChanged") << "markAllChanged" << 0;
    QTest::newRow("applyServerItems") << "applyServerItems" << 0;
    QTest::newRow("deleteChanges") << "deleteChanges" << 0;
    QTest::newRow("deleteChangesIfUnchanged") << "deleteChangesIfUnchanged" << 0;
    QTest::newRow("reencryptAll") << "reencryptAll" << 0;
    QTest::newRow("discardAllRecords") << "discardAllRecords" << 0;
    QTest::newRow("eraseDatabase") << "eraseDatabase" << 0;
}

// Record a is written before subscribing, so that setup write is never counted; each branch then
// performs exactly one operation.
void RecordsTest::whoNotifiesListeners()
{
    QFETCH(QString, operation);
    QFETCH(int, notifications);
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a") });
    int count = 0;
    const Subscription subscription = f.db->onLocalChange([&] { ++count; });

    if (operation == u"writeRecords") {
        f.db->writeRecords(f.key, Tasks, { record("b"), record("c") });
    } else if (operation == u"writeRecordsEmpty") {
        f.db->writeRecords(f.key, Tasks, {});
    } else if (operation == u"deleteRecords") {
        // Id b was never written, yet the call still notifies once.
        f.db->deleteRecords(Tasks, { QStringLiteral("a"), QStringLiteral("b") });
    } else if (operation == u"deleteRecordsEmpty") {
        f.db->deleteRecords(Tasks, {});
    } else if (operation == u"clearStores") {
        f.db->clearStores({ Tasks, Lists });
    } else if (operation == u"batchRecords") {
        WriteBatch batch;
        batch.put(Lists, QStringLiteral("l"), "{}");
        batch.remove(Tasks, QStringLiteral("a"));
        f.db->writeBatch(f.key, batch);
    } else if (operation == u"batchMeta") {
        WriteBatch batch;
        batch.putMeta(QStringLiteral("syncState"), QCborMap());
        // A batch holding only meta is accepted with a null key, unlike a batch that puts records.
        f.db->writeBatch(nullptr, batch);
    } else if (operation == u"writeMeta") {
        f.db->writeMeta(QStringLiteral("deviceId"), QStringLiteral("d"));
    } else if (operation == u"deleteMeta") {
        f.db->deleteMeta({ QStringLiteral("deviceId") });
    } else if (operation == u"markAllChanged") {
        f.db->markAllChanged();
    } else if (operation == u"applyServerItems") {
        // Copies task a's stored row into notes through the server path.
        putRaw(*f.db, Notes, *f.db->readRow(Tasks, QStringLiteral("a")), 0);
    } else if (operation == u"deleteChanges") {
        f.db->deleteChanges({ QStringLiteral("tasks:a") });
    } else if (operation == u"deleteChangesIfUnchanged") {
        f.db->deleteChangesIfUnchanged(f.db->readChanges());
    } else if (operation == u"reencryptAll") {
        QByteArray raw = crypto::randomBytes(32);
        const auto created = crypto::wrapKey(raw, QStringLiteral("pw"), 1);
        f.db->reencryptAll(f.key, newKey(), created);
    } else if (operation == u"discardAllRecords") {
        f.db->discardAllRecords({ QStringLiteral("vaultKey") });
    } else if (operation == u"eraseDatabase") {
        f.db->eraseDatabase();
    } else {
        QFAIL("unknown operation");
    }
    QCOMPARE(count, notifications);
}

// The later deletion replaces the write's entry under tasks:a. One entry remains, marked deleted,
// at the deletion's time of startTime + 5000.
void RecordsTest::writeThenDeleteLeavesOneDeletion()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a") });
    f.clock.advanceMs(5000);
    f.db->deleteRecords(Tasks, { QStringLiteral("a") });
    QCOMPARE(f.db->readChanges(),
        QList<ChangeEntry> { entry(Tasks, "a", true, startTime().toMSecsSinceEpoch() + 5000) });
    QVERIFY(f.db->readRows(Tasks).isEmpty());
}

// Deleting an id that was never stored still logs a deletion entry.
void RecordsTest::deletingUnknownIdLogsDeletion()
{
    StorageFixture f;
    f.db->deleteRecords(Notes, { QStringLiteral("never-written") });
    QCOMPARE(f.db->readChanges(),
        QList<ChangeEntry> {
            entry(Notes, "never-written", true, startTime().toMSecsSinceEpoch()) });
}

// The empty habits store in the list does no harm. Cleared rows get deletion entries at the clear
// time, 60000 ms after the writes, while notes keeps its original write entry at startTime.
// Entries come back sorted by key, so lists:l1 precedes notes:n1 and tasks:t1.
void RecordsTest::clearStoresLogsEveryRowOnce()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("t1"), record("t2") });
    f.db->writeRecords(f.key, Lists, { record("l1") });
    f.db->writeRecords(f.key, Notes, { record("n1") });
    f.clock.advanceMs(60000);
    const qint64 at = f.clock.nowMs();

    f.db->clearStores({ Tasks, QStringLiteral("habits"), Lists });

    QVERIFY(f.db->readRows(Tasks).isEmpty());
    QVERIFY(f.db->readRows(Lists).isEmpty());
    QCOMPARE(f.db->readRows(Notes).size(), 1);
    QCOMPARE(f.db->readChanges(),
        (QList<ChangeEntry> { entry(Lists, "l1", true, at),
            entry(Notes, "n1", false, startTime().toMSecsSinceEpoch()),
            entry(Tasks, "t1", true, at), entry(Tasks, "t2", true, at) }));
}

// Unlike deleteRecords with an empty id list, clearStores notifies even when the named store holds
// no rows, yet it still logs nothing.
void RecordsTest::clearingEmptyStoreNotifiesAndLogsNothing()
{
    StorageFixture f;
    int count = 0;
    const Subscription subscription = f.db->onLocalChange([&] { ++count; });
    f.db->clearStores({ QStringLiteral("dreams") });
    QCOMPARE(count, 1);
    QCOMPARE(f.db->pendingChangeCount(), 0);
}

// Each row damages a copy of task a's stored row in one way and stores it under the given store
// and id; exactly that id must then be reported unreadable.
void RecordsTest::unreadableRowsAreReportedAndKept_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("id");
    QTest::newRow("copied under another id") << "otherId" << Tasks << "b";
    QTest::newRow("copied into another store") << "otherStore" << Notes << "a";
    QTest::newRow("one ciphertext byte changed") << "flipData" << Tasks << "a";
    QTest::newRow("one tag byte changed") << "flipTag" << Tasks << "a";
    QTest::newRow("one iv byte changed") << "flipIv" << Tasks << "a";
    QTest::newRow("data shorter than a tag") << "truncated" << Tasks << "a";
    QTest::newRow("iv of 8 bytes") << "shortIv" << Tasks << "a";
    QTest::newRow("encrypted under another key") << "otherKey" << Tasks << "a";
}

// Task a and a readable keep record are written first, and the damaged copy then replaces or joins
// rows in the target store through putRaw. readAllRecords must list only the damaged id in
// unreadableIds and return the other records decrypted. The damaged row itself must stay byte for
// byte as stored.
void RecordsTest::unreadableRowsAreReportedAndKept()
{
    QFETCH(QString, damage);
    QFETCH(QString, store);
    QFETCH(QString, id);
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a") });
    f.db->writeRecords(f.key, store, { record("keep") });

    // For otherId and otherStore only the location changes, so the failure shows that a row
    // decrypts only under the store and id it was written for, the store:id label that
    // encryptRecord takes below.
    StoredRow row = *f.db->readRow(Tasks, QStringLiteral("a"));
    row.id = id;
    // flipData and flipTag alter the first and last data bytes; the last lies in the 16 bytes by
    // which the data outgrows the json. truncated keeps 10 bytes, fewer than those 16, and shortIv
    // keeps 8 of the 12 iv bytes.
    if (damage == u"flipData")
        row.data[0] = char(row.data[0] ^ 0x01);
    else if (damage == u"flipTag")
        row.data[row.data.size() - 1] = char(row.data.back() ^ 0x80);
    else if (damage == u"flipIv")
        row.iv[5] = char(row.iv[5] ^ 0x10);
    else if (damage == u"truncated")
        row.data.truncate(10);
    else if (damage == u"shortIv")
        row.iv.truncate(8);
    else if (damage == u"otherKey") {
        // Encrypts the same json under the same label with a fresh key, so the row is well formed
        // yet fails to decrypt under f.key.
        const crypto::EncryptedRecord other
            = crypto::encryptRecord(*newKey(), recordJson("a", "x"), QStringLiteral("tasks:a"));
        row.iv = other.iv;
        row.data = other.data;
    }
    putRaw(*f.db, store, row, f.clock.nowMs());

    const StoreContents contents = f.db->readAllRecords(f.key, store);
    QCOMPARE(contents.unreadableIds, QStringList { id });
    QList<RecordData> readable { record("keep") };
    if (store == Tasks && id != u"a")
        readable.prepend(record("a")); // the original of the copy still reads
    QCOMPARE(contents.records, readable);
    QCOMPARE(f.db->readRow(store, id), std::optional<StoredRow>(row)); // left untouched
}

// Listeners run in subscription order. During the first write, first cancels second before its
// turn and registers late, which is not called until the next notification; third cancels itself
// mid-call. So the write yields first and third, and the delete yields first and late. The
// isActive check keeps first from registering late a second time.
void RecordsTest::listenersRunInOrderAndMayUnsubscribeMidway()
{
    StorageFixture f;
    QStringList calls;
    Subscription first, second, third, late;
    first = f.db->onLocalChange([&] {
        calls << QStringLiteral("first");
        second.unsubscribe(); // a later listener, before its turn
        if (!late.isActive())
            late = f.db->onLocalChange([&] { calls << QStringLiteral("late"); });
    });
    second = f.db->onLocalChange([&] { calls << QStringLiteral("second"); });
    third = f.db->onLocalChange([&] {
        calls << QStringLiteral("third");
        third.unsubscribe(); // itself, while running
    });

    f.db->writeRecords(f.key, Tasks, { record("a") });
    QCOMPARE(calls, QStringList({ "first", "third" }));
    calls.clear();
    f.db->deleteRecords(Tasks, { QStringLiteral("a") });
    QCOMPARE(calls, QStringList({ "first", "late" }));

    // A handle may outlive the database.
    f.db.reset();
    // Unsubscribing must still work once the database is destroyed, and it leaves the handle
    // inactive.
    first.unsubscribe();
    QVERIFY(!first.isActive());
}

// One batch puts and removes across bills and payments and also writes meta. Its operations apply
// in order, so gone ends as a deletion entry although it never existed before the batch. All four
// entries carry the single batch time and are sorted by key.
void RecordsTest::batchSpansStoresAndMeta()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Bills, { record("old-bill") });
    f.clock.advanceMs(1000);
    const qint64 at = f.clock.nowMs();

    WriteBatch batch;
    batch.put(Payments, QStringLiteral("p1"), recordJson("p1", "paid"));
    batch.put(Bills, QStringLiteral("b1"), recordJson("b1", "next due"));
    batch.remove(Bills, QStringLiteral("old-bill"));
    batch.put(Bills, QStringLiteral("gone"), "{}");
    batch.remove(Bills, QStringLiteral("gone")); // in order: put, then removed
    batch.putMeta(QStringLiteral("financeCategoriesSeeded"), true);
    f.db->writeBatch(f.key, batch);

    QCOMPARE(f.db->readAllRecords(f.key, Payments).records,
        (QList<RecordData> { { "p1", recordJson("p1", "paid") } }));
    QCOMPARE(f.db->readAllRecords(f.key, Bills).records,
        (QList<RecordData> { { "b1", recordJson("b1", "next due") } }));
    QCOMPARE(
        f.db->readMeta(QStringLiteral("financeCategoriesSeeded")), std::optional<QCborValue>(true));
    QCOMPARE(f.db->readChanges(),
        (QList<ChangeEntry> { entry(Bills, "b1", false, at), entry(Bills, "gone", true, at),
            entry(Bills, "old-bill", true, at), entry(Payments, "p1", false, at) }));

    // Writing requires the key.
    QVERIFY_THROWS_EXCEPTION(Error, f.db->writeBatch(nullptr, batch));
    // Only record stores take records.
    WriteBatch wrong;
    // meta is not a record store, so a put into it is rejected even with a valid key.
    wrong.put(QStringLiteral("meta"), QStringLiteral("x"), "{}");
    QVERIFY_THROWS_EXCEPTION(Error, f.db->writeBatch(f.key, wrong));
}

// Each row names an operation and the table made to fail. The change log fails for local
// operations; tasks itself fails for server merges and re-encryption.
void RecordsTest::failedTransactionChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("failingTable");
    QTest::newRow("writeRecords") << "writeRecords" << QByteArray("changes");
    QTest::newRow("deleteRecords") << "deleteRecords" << QByteArray("changes");
    QTest::newRow("clearStores") << "clearStores" << QByteArray("changes");
    QTest::newRow("batch over several stores") << "batch" << QByteArray("changes");
    QTest::newRow("markAllChanged") << "markAllChanged" << QByteArray("changes");
    QTest::newRow("applyServerItems") << "applyServerItems" << QByteArray("tasks");
    QTest::newRow("reencryptAll") << "reencryptAll" << QByteArray("tasks");
}

// The setup leaves lists:c as an undecryptable row with no change entry, and boom as a readable
// task whose entry has been deleted. Each operation therefore reaches boom only after other work
// in the same transaction. After the throw, every store, the change log, meta and the listener
// count must look exactly as before.
void RecordsTest::failedTransactionChangesNothing()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, failingTable);
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a"), record("b") });
    f.db->writeMeta(QStringLiteral("syncConfig"), QByteArray("sealed"));
    f.clock.advanceMs(1000);
    // Rows without change entries, as a sync merge or seeding leaves them: an
    // unreadable one in lists and a readable one in tasks.
    putRaw(
        *f.db, Lists, { QStringLiteral("c"), crypto::randomBytes(12), crypto::randomBytes(40) }, 0);
    f.db->writeRecords(f.key, Tasks, { record("boom") });
    f.db->deleteChanges({ QStringLiteral("tasks:boom") });
    const StoredRow boom = *f.db->readRow(Tasks, QStringLiteral("boom"));
    f.clock.advanceMs(1000);

    const QList<StoredRow> tasksBefore = f.db->readRows(Tasks);
    const QList<StoredRow> listsBefore = f.db->readRows(Lists);
    const QList<ChangeEntry> changesBefore = f.db->readChanges();
    const auto vaultKeyBefore = f.db->readMeta(QStringLiteral("vaultKey"));
    int notified = 0;
    const Subscription subscription = f.db->onLocalChange([&] { ++notified; });
    // The fault is armed only after the snapshots above, so none of the setup writes meet it.
    f.raw().failInsertsOf(failingTable, "boom");

    try {
        if (operation == u"writeRecords") {
            f.db->writeRecords(f.key, Tasks, { record("a", "changed"), record("boom") });
        } else if (operation == u"deleteRecords") {
            f.db->deleteRecords(Tasks, { QStringLiteral("a"), QStringLiteral("boom") });
        } else if (operation == u"clearStores") {
            f.db->clearStores({ Lists, Tasks });
        } else if (operation == u"batch") {
            WriteBatch batch;
            batch.put(Lists, QStringLiteral("c2"), "{}");
            batch.remove(Tasks, QStringLiteral("a"));
            batch.putMeta(QStringLiteral("deviceId"), QStringLiteral("d"));
            batch.put(Tasks, QStringLiteral("boom"), "{}");
            f.db->writeBatch(f.key, batch);
        } else if (operation == u"markAllChanged") {
            f.db->markAllChanged(); // marks "lists:c" before failing on "tasks:boom"
        } else if (operation == u"applyServerItems") {
            // a and boom arrive carrying boom's bytes, and lists:c arrives as a deletion; the
            // changes made before the failing boom insert must all be undone.
            f.db->applyServerItems({ { Tasks, QStringLiteral("a"), boom.iv, boom.data, false, 1 },
                { Lists, QStringLiteral("c"), {}, {}, true, 1 },
                { Tasks, QStringLiteral("boom"), boom.iv, boom.data, false, 1 } });
        } else if (operation == u"reencryptAll") {
            QByteArray raw = crypto::randomBytes(32);
            f.db->reencryptAll(f.key, newKey(), crypto::wrapKey(raw, QStringLiteral("pw"), 1));
        }
        QFAIL("the operation did not fail");
    } catch (const Error &error) {
        // The failure surfaces as a storage error whose message wraps the fault text in the save
        // phrase.
        QCOMPARE(error.kind(), Error::Kind::Storage);
        QCOMPARE(error.message(), QStringLiteral("Could not save your changes (injected fault)."));
    }

    QCOMPARE(f.db->readRows(Tasks), tasksBefore);
    QCOMPARE(f.db->readRows(Lists), listsBefore);
    QCOMPARE(f.db->readChanges(), changesBefore);
    QCOMPARE(f.db->readMeta(QStringLiteral("vaultKey")), vaultKeyBefore);
    QCOMPARE(f.db->readMeta(QStringLiteral("syncConfig")),
        std::optional<QCborValue>(QByteArray("sealed")));
    // The batch puts deviceId before boom, so its absence shows that meta rolls back together with
    // the records.
    QVERIFY(!f.db->readMeta(QStringLiteral("deviceId")));
    QCOMPARE(notified, 0);

    // The database stays usable after the failure.
    f.db->writeRecords(f.key, Tasks, { record("after") });
    QVERIFY(f.db->readRow(Tasks, QStringLiteral("after")));
}

// Holds a FileSizeLimit 64 KiB above the current database size while writing 2000 records of 1000
// bytes, then a 200000-byte meta value; both must fail and change nothing. Once the limit is
// lifted, the same write succeeds. tasks:a and tasks:b already had entries and 2000 new keys join
// them, giving 2002 entries; a is rewritten in place, giving 2002 rows.
void RecordsTest::fullDiskChangesNothing()
{
    StorageFixture f;
    f.db->writeRecords(f.key, Tasks, { record("a"), record("b") });
    f.db->writeMeta(QStringLiteral("deviceId"), QStringLiteral("d"));
    const QList<StoredRow> rowsBefore = f.db->readRows(Tasks);
    const QList<ChangeEntry> changesBefore = f.db->readChanges();
    int notified = 0;
    const Subscription subscription = f.db->onLocalChange([&] { ++notified; });

    QList<RecordData> large;
    for (int i = 0; i < 2000; ++i)
        large.append({ QStringLiteral("big%1").arg(i), QByteArray(1000, 'x') });
    large.append(record("a", "changed"));
    // Takes the larger of the main file and the -wal file, so the limit sits above whichever is
    // already bigger.
    const qint64 used = std::max(QFileInfo(f.db->filePath()).size(),
        QFileInfo(f.db->filePath() + QStringLiteral("-wal")).size());
    {
        FileSizeLimit full(rlim_t(used + 64 * 1024));
        try {
            f.db->writeRecords(f.key, Tasks, large);
            QFAIL("a write beyond the disk's end succeeded");
        } catch (const Error &error) {
            QCOMPARE(error.kind(), Error::Kind::Storage);
            QVERIFY2(error.message().startsWith(QStringLiteral("Could not save your changes (")),
                qPrintable(error.message()));
        }
        QVERIFY_THROWS_EXCEPTION(
            Error, f.db->writeMeta(QStringLiteral("settings"), QByteArray(200000, 'x')));
    }

    QCOMPARE(f.db->readRows(Tasks), rowsBefore);
    QCOMPARE(f.db->readChanges(), changesBefore);
    QVERIFY(!f.db->readMeta(QStringLiteral("settings")));
    QCOMPARE(notified, 0);
    // With room again, the same write goes through.
    f.db->writeRecords(f.key, Tasks, large);
    QCOMPARE(f.db->pendingChangeCount(), 2002);
    // Reopening shows the write reached the file, not just this connection.
    f.reopen();
    QCOMPARE(f.db->readAllRecords(f.key, Tasks).records.size(), 2002);
}

// Four stores of 400 records are written first. Then eight reader threads, two per store, decrypt
// whole stores while the main thread makes 50 separate notes writes. A reader counts as complete
// only if all 400 rows read and the first record is store-0000, which the four-digit zero padding
// sorts first. Any exception counts as a failure.
void RecordsTest::parallelReadsBesideWrites()
{
    StorageFixture f;
    const QStringList stores { Tasks, Lists, Bills, Payments };
    constexpr int PerStore = 400;
    for (const QString &store : stores) {
        QList<RecordData> records;
        for (int i = 0; i < PerStore; ++i)
            records.append(
                record(QStringLiteral("%1-%2").arg(store).arg(i, 4, 10, QLatin1Char('0'))));
        f.db->writeRecords(f.key, store, records);
    }

    std::atomic<int> complete { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> readers;
    for (int round = 0; round < 2; ++round) {
        for (const QString &store : stores) {
            // store is captured by value so each thread keeps its own name after the loop moves
            // on; f and the counters are shared by reference.
            readers.emplace_back([&, store] {
                try {
                    const StoreContents contents = f.db->readAllRecords(f.key, store);
                    if (contents.records.size() == PerStore && contents.unreadableIds.isEmpty()
                        && contents.records.first().json
                            == recordJson(store + QStringLiteral("-0000"), "x"))
                        ++complete;
                } catch (...) {
                    ++failures;
                }
            });
        }
    }
    // No thread reads notes, so these writes run beside the reads without changing what the
    // readers count.
    for (int i = 0; i < 50; ++i)
        f.db->writeRecords(f.key, Notes, { record(QString::number(i)) });
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(complete.load(), 8);
    QCOMPARE(f.db->readAllRecords(f.key, Notes).records.size(), 50);
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
