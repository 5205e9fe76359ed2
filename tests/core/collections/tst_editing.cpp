// The edit pattern every module follows: create, update, delete with an undo
// toast that restores the removed records, and the toasts themselves.

#include "CollectionsTestSupport.h"
#include "Conventions.h"
#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::collections;
using namespace quillor::collections::testing;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name.
class EditingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createStampsTrimsValidatesAndPuts();
    void createKeepsANaturalKey();
    void updateMergesOverTheCurrentRecord();
    void updateOfAMissingRecordSaysItNoLongerExists();
    void deleteWithUndoRestoresIdsContentAndPlaces();
    void undoFailureShowsAnErrorToast();
    void errorToastFallback_data();
    void errorToastFallback();
};

// Create is expected to trim the title, give a fresh UUID, stamp createdAt and updatedAt with the
// fixture clock's time, keep it in memory and write it to disk.
void EditingTest::createStampsTrimsValidatesAndPuts()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);

    const Record created
        = store.create(QVariantMap { { "title", "  Groceries  " }, { "order", 2 } });
    QVERIFY(records::Conventions::isUuid(created.text(Id)));
    QCOMPARE(created.text(Title), QStringLiteral("Groceries"));
    QCOMPARE(created.text(CreatedAt), QStringLiteral("2024-03-01T09:30:00.000Z"));
    QCOMPARE(created.text(UpdatedAt), created.text(CreatedAt));
    QCOMPARE(store.items(), QList<Record>({ created }));
    // The disk copy must match the in-memory record's JSON byte for byte.
    QCOMPARE(f.storedJson(created.text(Id)), created.toJson());

    const Record other = store.create(QVariantMap { { "title", "Other" } });
    QVERIFY(other.text(Id) != created.text(Id));

    // A 61-character title breaks the limit the message names, so create throws Validation and
    // adds nothing: both counts stay at the two earlier records.
    const Error failure = failureOf([&] {
        store.create(QVariantMap { { "title", QString(61, u'x') } });
    });
    QCOMPARE(failure.kind(), Error::Kind::Validation);
    QCOMPARE(failure.message(), QStringLiteral("Keep the title under 60 characters."));
    QCOMPARE(store.items().size(), 2);
    QCOMPARE(f.storedIds().size(), 2);
}

// An "id" given in the map is kept as it is rather than replaced by a UUID.
void EditingTest::createKeepsANaturalKey()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    QCOMPARE(store.create(QVariantMap { { "id", "2024-03-01" }, { "title", "Today" } }).text(Id),
        QStringLiteral("2024-03-01"));
    // The schema's blank record has no id set by the test, so create gives it a UUID and the
    // current stamp.
    Record draft = noteSchema().blank();
    draft.set(Title, QStringLiteral("From a draft"));
    const Record fromDraft = store.create(draft);
    QVERIFY(records::Conventions::isUuid(fromDraft.text(Id)));
    QCOMPARE(fromDraft.text(CreatedAt), QStringLiteral("2024-03-01T09:30:00.000Z"));
}

// Update merges the given fields over the stored record: unnamed fields such as order survive, a
// createdAt in the patch is ignored, and updatedAt takes the clock's current time.
void EditingTest::updateMergesOverTheCurrentRecord()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    const Record created = store.create(QVariantMap { { "title", "Groceries" }, { "order", 2 } });
    const QString id = created.text(Id);

    // Advancing 60 000 ms moves the clock one minute, so updatedAt reads :31 against createdAt's
    // :30.
    f.clock.advanceMs(60'000);
    const Record updated = store.update(
        id, QVariantMap { { "title", " Shopping " }, { "createdAt", "2020-01-01T00:00:00.000Z" } });
    QCOMPARE(updated.text(Id), id);
    QCOMPARE(updated.text(Title), QStringLiteral("Shopping"));
    QCOMPARE(updated.number(Order), 2.0);
    QCOMPARE(updated.text(CreatedAt), created.text(CreatedAt));
    QCOMPARE(updated.text(UpdatedAt), QStringLiteral("2024-03-01T09:31:00.000Z"));
    QCOMPARE(store.get(id), updated);
    QCOMPARE(f.storedJson(id), updated.toJson());

    f.clock.advanceMs(60'000);
    // The second overload hands a copy of the current record to a mutator, and it still restamps
    // updatedAt, here one further minute on.
    const Record moved = store.update(id, [](Record &record) { record.set(Order, 5.0); });
    QCOMPARE(moved.number(Order), 5.0);
    QCOMPARE(moved.text(Title), QStringLiteral("Shopping"));
    QCOMPARE(moved.text(UpdatedAt), QStringLiteral("2024-03-01T09:32:00.000Z"));

    // A change that fails validation leaves memory and disk as they were.
    const Error failure = failureOf([&] { store.update(id, QVariantMap { { "title", "" } }); });
    QCOMPARE(failure.message(), QStringLiteral("Give the note a title."));
    QCOMPARE(store.get(id), moved);
    QCOMPARE(f.storedJson(id), moved.toJson());
}

// Each of the four operations on the unknown id "gone" throws NotFound with the same message, and
// none of them changes memory or the change log.
void EditingTest::updateOfAMissingRecordSaysItNoLongerExists()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1) });
    // A snapshot of the change-log addresses, compared at the end to prove that no failed edit
    // logged anything.
    const QStringList changes = f.changedAddresses();

    // Holding the edits as std::function lets one loop check each of them the same way.
    for (const auto &edit : std::initializer_list<std::function<void()>> {
             [&] {
                 store.update(QStringLiteral("gone"), QVariantMap { { "title", "x" } });
             },
             [&] { store.update(QStringLiteral("gone"), [](Record &) {}); },
             [&] {
                 // A known id mixed with a missing one rejects the whole call, so "a" is still
                 // present afterwards.
                 store.deleteRecords({ "a", "gone" });
             },
             [&] { store.get(QStringLiteral("gone")); },
         }) {
        const Error failure = failureOf(edit);
        QCOMPARE(failure.kind(), Error::Kind::NotFound);
        QCOMPARE(failure.message(), QStringLiteral("That note no longer exists."));
    }
    QCOMPARE(idsOf(store.items()), QStringList({ "a" }));
    QCOMPARE(f.changedAddresses(), changes);
}

// Deleting c and a, adding e, then undoing must bring back the originals with the same ids,
// content and places: e ties with b on order 2 and stays after it.
void EditingTest::deleteWithUndoRestoresIdsContentAndPlaces()
{
    Fixture f;
    Toasts toasts;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1), note("b", "Beta", 2), note("c", "Gamma", 3),
        note("d", "Delta", 4) });
    const QList<Record> before = store.items();

    // The ChangeSet's puts(0) lists the removed records in the order the ids were passed, and
    // restoreStep later puts them back.
    const ChangeSet removed = store.deleteRecords({ "c", "a" });
    QCOMPARE(idsOf(removed.puts(0)), QStringList({ "c", "a" }));
    QCOMPARE(idsOf(store.items()), QStringList({ "b", "d" }));
    QCOMPARE(f.storedIds(), QStringList({ "b", "d" }));

    // Something else happens before the user presses Undo.
    store.put({ note("e", "Epsilon", 2) });

    // undoable shows the first message at once and ties the restore step to the toast; runAction
    // runs it and shows the second message as a success.
    const int toast = toasts.undoable(QStringLiteral("Note deleted"), store.restoreStep(removed),
        QStringLiteral("Note restored"));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Note deleted"));
    // The 1000 ms step gives the restore a later time than the deletion, which is checked in the
    // change entries below.
    f.clock.advanceMs(1000);
    toasts.runAction(toast);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Note restored"));
    QCOMPARE(toasts.lastKind(), QStringLiteral("success"));

    QCOMPARE(idsOf(store.items()), QStringList({ "a", "b", "e", "c", "d" }));
    // Every original compares equal, stamps included, so restoring does not restamp updatedAt.
    for (const Record &original : before)
        QCOMPARE(store.get(original.text(Id)), original);
    QCOMPARE(f.storedJson("a"), before.front().toJson());
    // Restoring is an edit newer than the deletion.
    const QList<storage::ChangeEntry> entries = f.db->readChanges();
    // Only the restored ids a and c are checked: each must no longer be marked deleted and must
    // carry the time of the undo.
    for (const storage::ChangeEntry &entry : entries) {
        if (entry.id == "a" || entry.id == "c") {
            QVERIFY(!entry.deleted);
            QCOMPARE(entry.at, f.clock.nowMs());
        }
    }
}

// The store is reset between the deletion and Undo, so the restore step fails with the Locked
// error, the toast shows that message as an error, and a stays gone from disk.
void EditingTest::undoFailureShowsAnErrorToast()
{
    Fixture f;
    Toasts toasts;
    CollectionStore store(*f.db, f.clock, noteKind());
    store.load(f.key);
    store.put({ note("a", "Alpha", 1) });
    const int toast = toasts.undoable(QStringLiteral("Note deleted"),
        store.restoreStep(store.deleteRecords({ "a" })), QStringLiteral("Note restored"));
    store.reset(); // locked before Undo was pressed
    toasts.runAction(toast);
    QCOMPARE(toasts.lastKind(), QStringLiteral("error"));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Quillor is locked. Unlock it to make changes."));
    QVERIFY(f.storedIds().isEmpty());
}

// The error's own message is shown unless it is empty or the generic "Something went wrong.", in
// which case the fallback is used; with neither, the generic text appears.
void EditingTest::errorToastFallback_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("shown");
    QTest::newRow("own message") << "That note no longer exists."
                                 << "Could not save."
                                 << "That note no longer exists.";
    QTest::newRow("empty message") << ""
                                   << "Could not save."
                                   << "Could not save.";
    QTest::newRow("generic message") << "Something went wrong."
                                     << "Could not load tasks."
                                     << "Could not load tasks.";
    QTest::newRow("no fallback") << ""
                                 << ""
                                 << "Something went wrong.";
}

// This runs once per row, and QFETCH reads that row's columns.
void EditingTest::errorToastFallback()
{
    QFETCH(QString, message);
    QFETCH(QString, fallback);
    QFETCH(QString, shown);
    Toasts toasts;
    toasts.error(message, fallback);
    QCOMPARE(toasts.lastKind(), QStringLiteral("error"));
    QCOMPARE(toasts.lastMessage(), shown);
}

QTEST_GUILESS_MAIN(EditingTest)
#include "tst_editing.moc"
