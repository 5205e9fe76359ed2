// The generic collection store's contract: load, put, remove, importData,
// clearAll and reset, with real database faults.

#include "CollectionsTestSupport.h"
#include "RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::collections;
using namespace quillor::collections::testing;

namespace {

// Builds a note's raw JSON bytes so tests can plant rows in the database without the store's
// validation. %4 appears twice, so createdAt and updatedAt both get stamp(). extra is pasted just
// before the closing brace, so it must start with a comma, as in ,"colour":"red".
QByteArray rawNote(
    const QString &id, const QString &title, double order, const QByteArray &extra = {})
{
    return QStringLiteral(
        R"({"id":"%1","title":"%2","order":%3,"createdAt":"%4","updatedAt":"%4"%5})")
        .arg(id, title)
        .arg(order)
        .arg(stamp(), QString::fromUtf8(extra))
        .toUtf8();
}

// Lists the ids the model shows, row by row through its get() accessor, for comparison with the
// store's items.
QStringList modelIds(const RecordListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.get(row).value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

class CollectionStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadSortsStablyAndCountsWhatItCannotRead();
    void loadFailureSetsErrorAndPassesItOn();
    void putReplacesAddsAndWritesEachRecordOnce();
    void putValidatesStrictlyBeforeAnythingChanges();
    void removeReturnsTheRemovedRecordsAndIgnoresUnknownIds();
    void importDataKeepsTheLastRecordOfAnId();
    void clearAllEmptiesStoreAndLogsEveryDeletion();
    void unknownFieldIsDroppedWhenLoadedAndSavedAgain();
    void resetLeavesAnIdleStoreThatRefusesWrites_data();
    void resetLeavesAnIdleStoreThatRefusesWrites();
    void failedWriteRestoresMemory_data();
    void failedWriteRestoresMemory();
};

// Six rows are planted directly: c, a and b are valid; d has an empty title; e's bytes are
// damaged; f's JSON claims id "zzz". The load must keep only the three valid rows, sorted, and
// count the other three as unreadable.
void CollectionStoreTest::loadSortsStablyAndCountsWhatItCannotRead()
{
    Fixture f;
    f.db->writeRecords(f.key, QStringLiteral("notes"),
        {
            { "c", rawNote("c", "Third", 1) }, { "a", rawNote("a", "Later", 2) },
            { "b", rawNote("b", "Second", 1) }, { "d", rawNote("d", "", 1) }, // fails validation
            { "e", rawNote("e", "Damaged", 1) }, // its bytes get damaged below
            { "f", rawNote("zzz", "Stray", 1) }, // claims another id than its row
        });
    // zeroblob overwrites e's data with zero bytes of the same length, so the database layer
    // itself reports e as unreadable, while d and f read fine there but are rejected by the store.
    f.sql("UPDATE notes SET data = zeroblob(length(data)) WHERE id = 'e'");

    CollectionStore store(*f.db, f.clock, noteKind());
    // The spy counts stateChanged emissions, which must cover loading and then ready.
    QSignalSpy states(&store, &CollectionStoreBase::stateChanged);
    store.load(f.key);

    QCOMPARE(store.status(), QStringLiteral("ready"));
    QCOMPARE(store.error(), QString());
    QCOMPARE(store.key(), f.key);
    // Ties on `order` keep ascending id order.
    QCOMPARE(idsOf(store.items()), QStringList({ "b", "c", "a" }));
    // The three unreadable rows are d, e and f.
    QCOMPARE(store.unreadable(), 3);
    QVERIFY(states.count() >= 2); // loading, then ready
    // What could not be read stays in the database untouched.
    QCOMPARE(
        f.db->readAllRecords(f.key, QStringLiteral("notes")).unreadableIds, QStringList({ "e" }));
    // d and f are left on disk as they were even though the store skipped them.
    QCOMPARE(f.storedIds(), QStringList({ "a", "b", "c", "d", "f" }));
}

// Dropping the table makes load fail with a Storage error. The store sets status "error" with the
// same message in error() and still throws, so the caller sees the failure too.
void CollectionStoreTest::loadFailureSetsErrorAndPassesItOn()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    f.sql("DROP TABLE notes");
    const Error failure = failureOf([&] { store.load(f.key); });
    QCOMPARE(failure.kind(), Error::Kind::Storage);
    QCOMPARE(store.status(), QStringLiteral("error"));
    QCOMPARE(store.error(), failure.message());
    QVERIFY(!failure.message().isEmpty());
}

// put replaces records by id, appends new ids, re-sorts by order and logs one "notes:<id>" address
// per record.
void CollectionStoreTest::putReplacesAddsAndWritesEachRecordOnce()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);

    store.put({ note("a", "Alpha", 2), note("b", "Beta", 1) });
    QCOMPARE(idsOf(store.items()), QStringList({ "b", "a" }));
    QCOMPARE(f.changedAddresses(), QStringList({ "notes:a", "notes:b" }));

    // a drops to order 0 and moves to the front, and c is added at order 3.
    store.put({ note("a", "Alpha again", 0), note("c", "Gamma", 3) });
    QCOMPARE(idsOf(store.items()), QStringList({ "a", "b", "c" }));
    QCOMPARE(store.find("a").text(Title), QStringLiteral("Alpha again"));
    QCOMPARE(f.storedJson("a"), note("a", "Alpha again", 0).toJson());
    QCOMPARE(f.storedIds(), QStringList({ "a", "b", "c" }));

    // An empty list writes nothing at all.
    f.db->deleteChanges(f.changedAddresses());
    store.put({});
    QCOMPARE(f.db->pendingChangeCount(), 0);

    // A reload shows what was written.
    CollectionStore again(*f.db, f.clock, noteKind());
    again.load(f.key);
    QCOMPARE(again.items(), store.items());
}

// The whole batch is validated before anything changes. c is valid, but the whitespace-only title
// of the second record fails, so neither reaches memory, disk or the change log.
void CollectionStoreTest::putValidatesStrictlyBeforeAnythingChanges()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1) });
    const QList<Record> before = store.items();
    // The change log is cleared so that a pending count of zero proves the failed put logged
    // nothing.
    f.db->deleteChanges(f.changedAddresses());

    Record blank = note("b", "Beta", 2);
    // A title of only spaces trims to empty and so fails the title rule.
    blank.set(Title, QStringLiteral("   "));
    const Error failure = failureOf([&] { store.put({ note("c", "Gamma", 0), blank }); });
    QCOMPARE(failure.kind(), Error::Kind::Validation);
    QCOMPARE(failure.message(), QStringLiteral("Give the note a title."));
    QCOMPARE(store.items(), before);
    QCOMPARE(f.storedIds(), QStringList({ "a" }));
    QCOMPARE(f.db->pendingChangeCount(), 0);

    // Texts are trimmed on the way in.
    Record padded = note("d", "Delta", 3);
    // Leading spaces, trailing spaces and the newline are all trimmed, both in memory and in the
    // stored JSON.
    padded.set(Title, QStringLiteral("  Delta \n"));
    store.put({ padded });
    QCOMPARE(store.find("d").text(Title), QStringLiteral("Delta"));
    QVERIFY(f.storedJson("d").contains("\"title\":\"Delta\""));
}

// remove skips unknown and repeated ids, returns only the records it actually removed, and logs
// one "deleted" address each.
void CollectionStoreTest::removeReturnsTheRemovedRecordsAndIgnoresUnknownIds()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1), note("b", "Beta", 2) });
    f.db->deleteChanges(f.changedAddresses());

    // With only unknown ids the result is empty and nothing is logged.
    QVERIFY(store.remove({ "x", "y" }).isEmpty());
    QCOMPARE(f.db->pendingChangeCount(), 0);
    QCOMPARE(store.items().size(), 2);

    // "x" is unknown and "a" is listed twice, which still gives one removed record and one
    // deletion entry.
    const QList<Record> removed = store.remove({ "x", "a", "a" });
    QCOMPARE(removed, QList<Record>({ note("a", "Alpha", 1) }));
    QCOMPARE(idsOf(store.items()), QStringList({ "b" }));
    QCOMPARE(f.changedAddresses(), QStringList({ "notes:a deleted" }));
    QCOMPARE(f.storedIds(), QStringList({ "b" }));
}

// importData keeps the last record for a repeated id: "a" ends up as "Second" with order 3, sorts
// after b, and only two changes are pending, one per distinct id.
void CollectionStoreTest::importDataKeepsTheLastRecordOfAnId()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.importData({ note("a", "First", 1), note("b", "Beta", 2), note("a", "Second", 3) });
    QCOMPARE(idsOf(store.items()), QStringList({ "b", "a" }));
    QCOMPARE(store.find("a").text(Title), QStringLiteral("Second"));
    QCOMPARE(f.storedJson("a"), note("a", "Second", 3).toJson());
    QCOMPARE(f.db->pendingChangeCount(), 2);
}

// clearAll deletes every row of the kind in the database, including z, which failed validation and
// never reached memory, and logs a deletion for each.
void CollectionStoreTest::clearAllEmptiesStoreAndLogsEveryDeletion()
{
    Fixture f;
    f.db->writeRecords(
        f.key, QStringLiteral("notes"), { { "z", rawNote("z", "", 1) } }); // invalid, kept on load
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1), note("b", "Beta", 2) });
    f.db->deleteChanges(f.changedAddresses());

    store.clearAll();
    QVERIFY(store.items().isEmpty());
    QVERIFY(f.storedIds().isEmpty());
    QCOMPARE(f.changedAddresses(),
        QStringList({ "notes:a deleted", "notes:b deleted", "notes:z deleted" }));
}

// A row with an unknown "colour" field still loads and is not counted as unreadable. Saving it
// again writes only the schema's fields, so the stored bytes equal a fresh note's.
void CollectionStoreTest::unknownFieldIsDroppedWhenLoadedAndSavedAgain()
{
    Fixture f;
    f.db->writeRecords(f.key, QStringLiteral("notes"),
        { { "a", rawNote("a", "Alpha", 1, R"(,"colour":"red")") } });
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    QCOMPARE(store.unreadable(), 0);
    store.put({ store.get("a") });
    const QByteArray stored = f.storedJson("a");
    QVERIFY(!stored.contains("colour"));
    QCOMPARE(stored, note("a", "Alpha", 1).toJson());
}

// One row for each write operation, including a put of an empty list.
void CollectionStoreTest::resetLeavesAnIdleStoreThatRefusesWrites_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : { "put", "put nothing", "remove", "importData", "clearAll",
             "create", "update", "deleteRecords" })
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

// After reset the store is idle and empty, with a key that tests false and no unreadable count.
// Every write, even an empty put that a loaded store accepts silently, must then fail with Locked
// without touching disk or the change log.
void CollectionStoreTest::resetLeavesAnIdleStoreThatRefusesWrites()
{
    QFETCH(QString, operation);
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1) });
    const QStringList changes = f.changedAddresses();

    store.reset();
    QCOMPARE(store.status(), QStringLiteral("idle"));
    QVERIFY(store.items().isEmpty());
    QVERIFY(!store.key());
    QCOMPARE(store.unreadable(), 0);

    const Error failure = failureOf([&] {
        if (operation == "put")
            store.put({ note("b", "Beta", 2) });
        else if (operation == "put nothing")
            store.put({});
        else if (operation == "remove")
            store.remove({ "a" });
        else if (operation == "importData")
            store.importData({ note("b", "Beta", 2) });
        else if (operation == "clearAll")
            store.clearAll();
        else if (operation == "create")
            store.create(QVariantMap { { "title", "Beta" } });
        else if (operation == "update")
            store.update(QStringLiteral("a"), QVariantMap { { "title", "Changed" } });
        else if (operation == "deleteRecords")
            store.deleteRecords({ "a" });
    });
    QCOMPARE(failure.kind(), Error::Kind::Locked);
    QCOMPARE(failure.message(), QStringLiteral("Quillor is locked. Unlock it to make changes."));
    QVERIFY(store.items().isEmpty());
    QCOMPARE(f.storedIds(), QStringList({ "a" }));
    QCOMPARE(f.changedAddresses(), changes);
}

// The rows cover a replace in place, a replace that moves the record, an add, a remove, a mixed
// batch of moves and adds, and an import of 301 records.
void CollectionStoreTest::failedWriteRestoresMemory_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("replace in place") << "replace in place";
    QTest::newRow("replace and move") << "replace and move";
    QTest::newRow("add") << "add";
    QTest::newRow("remove") << "remove";
    QTest::newRow("several at once") << "several at once";
    QTest::newRow("large import") << "large import";
}

// With every write failing, each edit throws a Storage error carrying the database's message.
// Memory must return to the same records, down to the shared data, and the model to the same rows,
// while disk and the change log stay unchanged.
void CollectionStoreTest::failedWriteRestoresMemory()
{
    QFETCH(QString, edit);
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    RecordListModel model(&store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.load(f.key);
    store.put({ note("a", "Alpha", 1), note("b", "Beta", 2), note("c", "Gamma", 3),
        note("d", "Delta", 3) });
    const QList<Record> before = store.items();
    const QStringList storedBefore = f.storedIds();
    const QStringList changesBefore = f.changedAddresses();
    // The spy watches itemsChanged to show that the edit was shown in memory and then undone.
    QSignalSpy changed(&store, &CombinedStore::itemsChanged);

    f.failAllWrites();
    const Error failure = failureOf([&] {
        if (edit == "replace in place") {
            store.put({ note("b", "Beta renamed", 2) });
        } else if (edit == "replace and move") {
            store.put({ note("a", "Alpha moved", 9) });
        } else if (edit == "add") {
            store.put({ note("e", "Epsilon", 0) });
        } else if (edit == "remove") {
            store.remove({ "c", "a" });
        } else if (edit == "several at once") {
            // In one batch d moves first with order 0, a moves last with order 7, and f is new.
            store.put(
                { note("d", "Delta first", 0), note("a", "Alpha last", 7), note("f", "Phi", 2) });
        } else {
            // 300 new notes with orders cycling through 0 to 4, plus a replacement for b that
            // moves it to order 0.
            QList<Record> many;
            for (int i = 0; i < 300; ++i)
                many.append(
                    note(QStringLiteral("n%1").arg(i), QStringLiteral("Note %1").arg(i), i % 5));
            many.append(note("b", "Beta", 0));
            store.importData(many);
        }
    });
    QCOMPARE(failure.kind(), Error::Kind::Storage);
    // The message must carry the text of the failing writes, and QVERIFY2 prints it if it does
    // not.
    QVERIFY2(
        failure.message().contains(QLatin1String("disk says no")), qPrintable(failure.message()));
    QCOMPARE(store.items(), before);
    // isSharedWith requires the very same record data as before the edit, not just an equal copy.
    for (int row = 0; row < before.size(); ++row)
        QVERIFY(store.items()[row].isSharedWith(before[row]));
    QCOMPARE(modelIds(model), idsOf(before));
    // At least two notifications are expected: the edit is shown at once, then put back after the
    // write fails.
    QVERIFY(changed.count() >= 2); // shown at once, then put back
    QCOMPARE(f.storedIds(), storedBefore);
    QCOMPARE(f.changedAddresses(), changesBefore);

    // Once the disk works again the same store writes normally.
    f.healWrites();
    // Once the disk heals, the same store writes normally, so the failure left no lasting state
    // behind.
    store.put({ note("b", "Beta renamed", 2) });
    QCOMPARE(f.storedJson("b"), note("b", "Beta renamed", 2).toJson());
}

QTEST_GUILESS_MAIN(CollectionStoreTest)
#include "tst_store.moc"
