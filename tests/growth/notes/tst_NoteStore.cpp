// The note store and the list's search: create and update with tag
// normalising, pinning that keeps the edit time, folders with delete and
// exact undo, the locked and missing errors, and the scoring and filters of
// the notes list.

#include "NoteSearch.h"
#include "NoteStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::notes;
using quillor::testing::failureOf;
using records::Record;

namespace NF = growth::NoteField;

namespace {

// The clock reads 2026-12-15 09:00 UTC, and each test gets a new database in its own temporary
// directory.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    NoteStore store { *db, clock };

    Fixture() { store.load(key); }

    // The clock moves on one second before each create, so edit times differ and their order is
    // the same every run.
    Record note(const QString &title, const QString &body = {}, const QStringList &tags = {})
    {
        clock.advanceMs(1000);
        return store.createNote({ { "title", title }, { "body", body }, { "tags", tags } });
    }
    // Lists the matches in the order search returns them, as "title=score".
    QStringList titles(const NoteSearch::Filter &filter)
    {
        QStringList result;
        for (const NoteSearch::Match &match : search.run(store.notes(), filter))
            result.append(match.note.text(NF::Title) + QLatin1Char('=') + QString::number(match.score));
        return result;
    }
    // Declared after the store, but not used when the fixture is built.
    NoteSearch search;
};

} // namespace

class NoteStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createAndUpdateNormaliseTags();
    void pinningKeepsTheEditTime();
    void deleteFolderAndUndoMoveTheSameNotes();
    void lockedAndMissing();
    void scoresAndOrder();
    void filters();
    void searchFollowsEdits();
};

void NoteStoreTest::createAndUpdateNormaliseTags()
{
    Fixture f;
    // Tags are trimmed, lose a leading "#" and drop empties, and duplicates ignoring case are
    // merged: "#Work", "work " and "" give one tag, "work".
    const Record created = f.store.createNote({ { "tags", QStringList { "#Work", "work ", "" } } });
    QCOMPARE(created.list(NF::Tags).size(), 1);
    QCOMPARE(created.list(NF::Tags).first().toString(), QStringLiteral("work"));
    // The clock moves five seconds, so the update must give a strictly later edit time. A
    // body-only update leaves the tags as they were.
    f.clock.advanceMs(5000);
    const Record updated = f.store.updateNote(created.id(), { { "body", "text" } });
    QCOMPARE(updated.list(NF::Tags).first().toString(), QStringLiteral("work"));
    QVERIFY(updated.at(NF::UpdatedAt).timestampMs() > created.at(NF::UpdatedAt).timestampMs());
    // Of "a" and "#A", the later spelling "A" is kept. allTags then lists only "A" and "b", since
    // "work" is on no note any more.
    const Record retagged = f.store.updateNote(created.id(), { { "tags", QStringList { "a", "#A", "b" } } });
    QCOMPARE(retagged.list(NF::Tags).size(), 2);
    QCOMPARE(retagged.list(NF::Tags).first().toString(), QStringLiteral("A"));
    QCOMPARE(f.store.allTags(), QStringList({ "A", "b" }));
    // Over the limits: nothing stored.
    const Error tooLong = failureOf([&] { f.store.updateNote(created.id(), { { "body", QString(200001, 'x') } }); });
    // 200,001 characters is one over the limit. The failed update leaves the earlier body in
    // place.
    QCOMPARE(tooLong.message(),
             QStringLiteral("This note is too long (200,000 characters max). Split it into two notes."));
    QCOMPARE(f.store.findNote(created.id()).text(NF::Body), QStringLiteral("text"));
}

void NoteStoreTest::pinningKeepsTheEditTime()
{
    Fixture f;
    // "newer" is created a second after "older", so among pinned notes, sorted by newest edit, it
    // comes first.
    const Record older = f.note("older");
    const Record newer = f.note("newer");
    f.store.setPinned(older.id(), true);
    f.store.setPinned(newer.id(), true);
    f.clock.advanceMs(60000);
    // Pinning again after 60 seconds leaves the edit time unchanged.
    const Record pinned = f.store.setPinned(older.id(), true);
    QCOMPARE(pinned.text(NF::UpdatedAt), older.text(NF::UpdatedAt));
    // Pinned first, then by edit time: pinning did not move "older" up.
    QCOMPARE(f.store.notes().at(0).id(), newer.id());
    QCOMPARE(f.store.notes().at(1).id(), older.id());
    // With "newer" unpinned, the only pinned note, "older", comes first.
    f.store.setPinned(newer.id(), false);
    QCOMPARE(f.store.notes().at(0).id(), older.id());
}

void NoteStoreTest::deleteFolderAndUndoMoveTheSameNotes()
{
    Fixture f;
    // The folder name is trimmed, and each new folder gets a higher order number.
    const Record recipes = f.store.createFolder("  Recipes ");
    const Record work = f.store.createFolder("Work");
    QCOMPARE(recipes.text(growth::NoteFolderField::Name), QStringLiteral("Recipes"));
    QVERIFY(work.number(growth::NoteFolderField::Order) > recipes.number(growth::NoteFolderField::Order));
    const Record soup = f.store.createNote({ { "title", "Soup" }, { "folderId", recipes.id() } });
    const Record cake = f.store.createNote({ { "title", "Cake" }, { "folderId", recipes.id() } });
    const Record plan = f.store.createNote({ { "title", "Plan" }, { "folderId", work.id() } });
    // The clock moves a minute, so if the move touched a note's edit time, the change would show.
    f.clock.advanceMs(60000);

    // The removed folder records which notes were moved out. They are compared as a set, so their
    // order is not checked.
    const NoteStore::RemovedFolder removed = f.store.deleteFolder(recipes.id());
    QCOMPARE(QSet<QString>(removed.movedNoteIds.begin(), removed.movedNoteIds.end()),
             QSet<QString>({ soup.id(), cake.id() }));
    QVERIFY(f.store.findFolder(recipes.id()).isNull());
    QVERIFY(f.store.findNote(soup.id()).at(NF::FolderId).isEmptyValue());
    QCOMPARE(f.store.findNote(soup.id()).text(NF::UpdatedAt), soup.text(NF::UpdatedAt));
    // A note moved into the folder's place meanwhile is not pulled back.
    const Record later = f.store.createNote({ { "title", "Later" } });

    // Restoring brings back a folder equal to the first one and sets the folder id only on the
    // notes it recorded. "Plan" and "Later" are not touched.
    f.store.restoreFolder(removed);
    QCOMPARE(f.store.findFolder(recipes.id()), recipes);
    QCOMPARE(f.store.findNote(soup.id()).text(NF::FolderId), recipes.id());
    QCOMPARE(f.store.findNote(cake.id()).text(NF::FolderId), recipes.id());
    QCOMPARE(f.store.findNote(plan.id()).text(NF::FolderId), work.id());
    QVERIFY(f.store.findNote(later.id()).at(NF::FolderId).isEmptyValue());
    QCOMPARE(f.store.folderCounts().value(recipes.id()), 2);
}

void NoteStoreTest::lockedAndMissing()
{
    Fixture f;
    const Record note = f.note("x");
    QCOMPARE(failureOf([&] { f.store.updateNote("gone", {}); }).message(),
             QStringLiteral("That note no longer exists."));
    QCOMPARE(failureOf([&] { f.store.renameFolder("gone", "x"); }).message(),
             QStringLiteral("That folder no longer exists."));
    QCOMPARE(failureOf([&] { f.store.deleteFolder("gone"); }).message(),
             QStringLiteral("That folder no longer exists."));
    QCOMPARE(failureOf([&] { f.store.createFolder("  "); }).message(), QStringLiteral("Give the folder a name."));
    // reset locks the store. Creating or pinning then fails with the Locked kind, not with a
    // message.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.store.createNote(); }).kind(), Error::Kind::Locked);
    QCOMPARE(failureOf([&] { f.store.setPinned(note.id(), true); }).kind(), Error::Kind::Locked);
}

void NoteStoreTest::scoresAndOrder()
{
    Fixture f;
    // For "GRO list", matching ignores case. "Groceries list" gets 3 + 3 + 2 = 8. The untitled
    // note gets 6, scored as if its heading "List of gro things" were its title (no bonus, since
    // it starts with "List"). "Weekend" gets 1 + 1 from its body, and "Grocer only" has no "list",
    // so it is left out.
    f.note("Weekend", "We need a list for the gro cery run");
    f.note("Groceries list", "milk");
    f.note("Grocer only", "nothing else");
    f.note("", "## List of gro things", { "Errands" });
    // Title hits 3 each, body 1, title starting with the first term 2 more;
    // a term found nowhere leaves the note out.
    QCOMPARE(f.titles({ "all", {}, "GRO list" }), QStringList({ "Groceries list=8", "=6", "Weekend=2" }));
    // A tag counts as body text with its "#".
    QCOMPARE(f.titles({ "all", {}, "#errands" }), QStringList({ "=1" }));
    // Without terms: store order, score 1.
    QCOMPARE(f.titles({ "all", {}, "  " }).size(), 4);
}

// Filter: folder id, tag, search text. "none" keeps notes with no folder, and the tag is matched
// ignoring case.
void NoteStoreTest::filters()
{
    Fixture f;
    const Record folder = f.store.createFolder("Home");
    f.store.createNote({ { "title", "in" }, { "folderId", folder.id() }, { "tags", QStringList { "Fix" } } });
    f.store.createNote({ { "title", "out" }, { "tags", QStringList { "fix" } } });
    QCOMPARE(f.titles({ folder.id(), {}, {} }), QStringList({ "in=1" }));
    QCOMPARE(f.titles({ "none", {}, {} }), QStringList({ "out=1" }));
    QCOMPARE(f.titles({ "all", "FIX", {} }).size(), 2);
    // A tag that no note in the "none" group has leaves nothing.
    QCOMPARE(f.titles({ "none", "other", {} }), QStringList());
}

// Each search runs over the store's current notes, so a renamed title is found by its new word
// only.
void NoteStoreTest::searchFollowsEdits()
{
    Fixture f;
    const Record note = f.note("Alpha");
    QCOMPARE(f.titles({ "all", {}, "alpha" }).size(), 1);
    f.store.updateNote(note.id(), { { "title", "Beta" } });
    QCOMPARE(f.titles({ "all", {}, "alpha" }).size(), 0);
    QCOMPARE(f.titles({ "all", {}, "beta" }).size(), 1);
}

QTEST_GUILESS_MAIN(NoteStoreTest)
#include "tst_NoteStore.moc"
