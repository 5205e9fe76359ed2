// The library store and the controllers over it: items trimmed and tagged,
// status changes with their dates and undo, the finished-book toast against
// the reading goal (12 of 12 reached, 13 of 12 not), highlights edited in
// place, deleted and restored in order, notes saved as the user types, the
// reading card's pace line and its linked goal, and the filters.

#include "MediaItemPage.h"
#include "MediaPage.h"
#include "MediaStore.h"

#include "Autosave.h"
#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "Toasts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::media;
using records::Record;
using quillor::testing::failureOf;
namespace MF = quillor::growth::MediaField;
namespace HF = quillor::growth::HighlightField;

namespace {

// Each test builds its own copy in a new temporary directory. Members are built in the order they
// are declared, so the directory, clock, key and database exist before the stores and pages that
// take them.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    MediaStore store { db, clock };
    goals::GoalStore goals { db, clock, formats };
    Toasts toasts;
    MediaPage page { store, formats, toasts };
    MediaItemPage itemPage { store, formats, toasts };

    // Both stores are loaded with the key before any test call. The page is handed the goal store
    // so the reading card can show and mark its linked goal.
    Fixture()
    {
        store.load(key);
        goals.load(key);
        page.setGoalStore(&goals);
    }
    // Fields in `more` are added to the title, and a "title" key in `more` would replace it. The
    // clock moves on one second before each create, so items made in a row get distinct times.
    Record book(const QString &title, const QVariantMap &more = {})
    {
        QVariantMap fields { { "title", title } };
        fields.insert(more);
        clock.advanceMs(1000);
        return store.createItem(fields);
    }
};

} // namespace

class MediaStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fixture's clock reads 2026-12-15 09:00 UTC, so "today" in every date and toast below is
    // 15 December 2026.
    void createAndUpdate()
    {
        Fixture f;
        // The title and creator come back trimmed. For tags, "#SciFi" loses its "#" and "scifi" is
        // dropped as a case-insensitive duplicate, keeping the first spelling, while "Sci-Fi"
        // stays as a separate tag. Highlights given at creation are not stored.
        const Record item = f.book(QStringLiteral("  Dune "), { { "creator", " Frank Herbert " },
                                                               { "tags", QStringList { " #SciFi", "scifi", "Sci-Fi" } },
                                                               { "highlights", QVariantList { QVariantMap { { "text", "x" } } } } });
        QCOMPARE(item.text(MF::Kind), QStringLiteral("book"));
        QCOMPARE(item.text(MF::Title), QStringLiteral("Dune"));
        QCOMPARE(item.text(MF::Creator), QStringLiteral("Frank Herbert"));
        QCOMPARE(item.variant(MF::Tags).toStringList(), QStringList({ "SciFi", "Sci-Fi" }));
        QVERIFY(item.list(MF::Highlights).isEmpty());
        // failureOf returns the error raised inside the lambda, so the test reads its message.
        QCOMPARE(failureOf([&] { f.store.updateItem(QStringLiteral("gone"), { { "title", "x" } }); }).message(),
                 QStringLiteral("That item no longer exists."));
        // A title of only spaces counts as no title.
        QCOMPARE(failureOf([&] { f.book(QStringLiteral("   ")); }).message(), QStringLiteral("Give it a title."));
        // The dialog's checks.
        QCOMPARE(f.page.itemErrors({ { "title", "x" }, { "startedOn", "2026-05-02" }, { "finishedOn", "2026-05-01" } })
                     .value("finishedOn").toString(),
                 QStringLiteral("The finish date is before the start date."));
        // A blank film form set to "done" gets today's date, 2026-12-15, as its finish date, and
        // the kind given to itemForm is kept.
        const QVariantMap done = f.page.withStatus(f.page.itemForm({}, QStringLiteral("film"), QStringLiteral("Heat")),
                                                   QStringLiteral("done"));
        QCOMPARE(done.value("finishedOn").toString(), QStringLiteral("2026-12-15"));
        QCOMPARE(done.value("kind").toString(), QStringLiteral("film"));
    }

    void statusToastsAndUndo()
    {
        Fixture f;
        // Goal of 12 books for 2026 with no linked goal, since the goal id is empty.
        f.store.saveReadingGoal(2026, 12, QString());
        // Eleven books are finished on 1 March, so the next one finished brings the count to 12 of
        // 12.
        for (int i = 0; i < 11; ++i)
            f.store.setStatus(f.book(QStringLiteral("Book %1").arg(i)).id(), QStringLiteral("done"), QDate(2026, 3, 1));
        // Its start date, 20 December, is later than today's 15 December.
        const Record twelfth = f.book(QStringLiteral("Twelfth"), { { "status", "inProgress" }, { "startedOn", "2026-12-20" } });
        f.itemPage.open(twelfth.id());
        // Setting the status through the item page, not the store, is what raises the toast. At
        // exactly 12 of 12 the toast adds the "goal reached" sentence.
        QVERIFY(f.itemPage.setStatus(QStringLiteral("done")));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Book 12 of 12 for 2026. Reading goal reached! 🎉"));
        // Started after today: moved back to the finish date.
        QCOMPARE(f.store.findItem(twelfth.id()).text(MF::StartedOn), QStringLiteral("2026-12-15"));
        QCOMPARE(f.page.readingCard().value("paceLine").toString(), QStringLiteral("Goal reached. Well done!"));

        // The thirteenth book gets a count-only toast. The card's percent stops at 100 even though
        // 13 of 12 would be about 108.
        f.itemPage.open(f.book(QStringLiteral("Thirteenth")).id());
        QVERIFY(f.itemPage.setStatus(QStringLiteral("done")));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Book 13 of 12 for 2026"));
        QCOMPARE(f.page.readingCard().value("percent").toInt(), 100);

        // Want again clears the dates; undo brings them back.
        const Record film = f.book(QStringLiteral("Heat"), { { "kind", "film" }, { "status", "done" },
                                                           { "startedOn", "2026-01-01" }, { "finishedOn", "2026-01-02" } });
        f.itemPage.open(film.id());
        QCOMPARE(f.itemPage.item().value("took").toString(), QStringLiteral("in 2 days"));
        QVERIFY(f.itemPage.setStatus(QStringLiteral("want")));
        // The toast wording follows the kind: "watch" for a film.
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Marked as want to watch"));
        QVERIFY(f.store.findItem(film.id()).at(MF::StartedOn).isEmptyValue());
        // The undo toast is found by its message, and its action is run through its id role.
        bool undone = false;
        for (int row = 0; row < f.toasts.rowCount(); ++row) {
            const QModelIndex index = f.toasts.index(row, 0);
            if (index.data(Toasts::MessageRole).toString() == QLatin1String("Marked as want to watch")) {
                f.toasts.runAction(index.data(Toasts::IdRole).toInt());
                undone = true;
            }
        }
        // Undo puts back the status and both dates that "want" had cleared.
        QVERIFY(undone);
        const Record back = f.store.findItem(film.id());
        QCOMPARE(back.text(MF::Status), QStringLiteral("done"));
        QCOMPARE(back.text(MF::StartedOn), QStringLiteral("2026-01-01"));
        QCOMPARE(back.text(MF::FinishedOn), QStringLiteral("2026-01-02"));
    }

    void highlightsAndNotes()
    {
        Fixture f;
        const Record item = f.book(QStringLiteral("Atomic Habits"));
        // Text of only spaces is refused like empty text.
        QCOMPARE(failureOf([&] { f.store.saveHighlight(item.id(), {}, QStringLiteral("  "), {}); }).message(),
                 QStringLiteral("A highlight needs some text."));
        // An empty highlight id makes a new highlight, and its text and location are stored
        // trimmed.
        const Record first = f.store.saveHighlight(item.id(), {}, QStringLiteral(" Small habits "), QStringLiteral(" p. 4 "));
        // The second highlight is created one second later, which gives a fixed order in the list.
        f.clock.advanceMs(1000);
        const Record second = f.store.saveHighlight(item.id(), {}, QStringLiteral("Identity"), {});
        QCOMPARE(first.text(HF::Text), QStringLiteral("Small habits"));
        QCOMPARE(first.text(HF::Location), QStringLiteral("p. 4"));
        // Passing an existing id edits that highlight in place. Its id, creation time and first
        // position in the list stay the same.
        const Record edited = f.store.saveHighlight(item.id(), first.id(), QStringLiteral("Tiny habits"), QStringLiteral("p. 5"));
        QCOMPARE(edited.id(), first.id());
        QCOMPARE(edited.at(HF::CreatedAt), first.at(HF::CreatedAt));
        QCOMPARE(f.store.findItem(item.id()).list(MF::Highlights).first().toRecord().text(HF::Text), QStringLiteral("Tiny habits"));

        // Deleting returns the removed record. Deleting the same id again finds nothing and
        // returns a null record.
        const Record removed = f.store.deleteHighlight(item.id(), first.id());
        QVERIFY(f.store.deleteHighlight(item.id(), first.id()).isNull());
        // Restoring twice still leaves one copy, and it goes back to its old place before
        // "Identity": the list is 2 long, with the first highlight first.
        f.store.restoreHighlight(item.id(), removed);
        f.store.restoreHighlight(item.id(), removed);
        const records::ValueList list = f.store.findItem(item.id()).list(MF::Highlights);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.first().toRecord().id(), first.id());
        QCOMPARE(list.last().toRecord().id(), second.id());

        // Notes: written after the pause, or at once when flushed.
        f.itemPage.open(item.id());
        // Typing notes only marks the autosave "pending". flush writes at once, and the status
        // text turns to "Saved" later, hence QTRY.
        f.itemPage.setNotes(QStringLiteral("Read it twice."));
        QCOMPARE(f.itemPage.autosave()->status(), QStringLiteral("pending"));
        QVERIFY(f.itemPage.flush());
        QCOMPARE(f.store.findItem(item.id()).text(MF::Notes), QStringLiteral("Read it twice."));
        QTRY_COMPARE(f.itemPage.autosave()->statusText(), QStringLiteral("Saved"));
    }

    void readingCardAndLinkedGoal()
    {
        Fixture f;
        // With no goal set, the card prompts for one, naming the clock's year.
        QCOMPARE(f.page.readingCard().value("prompt").toString(),
                 QStringLiteral("Set a goal for how many books you want to read in 2026."));
        // Zero and a fraction both get the same range message.
        QCOMPARE(f.page.readingGoalError(QStringLiteral("0")), QStringLiteral("Enter a whole number from 1 to 1000."));
        QCOMPARE(f.page.readingGoalError(QStringLiteral("2.5")), QStringLiteral("Enter a whole number from 1 to 1000."));
        const Record goal = f.goals.createGoal({ { "title", "Read more" } });
        // The page takes the target as text, together with the id of the goal to link.
        QVERIFY(f.page.saveReadingGoal(QStringLiteral("2"), goal.id()));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Reading goal for 2026: 2 books"));
        // 15 December: expected floor(2 × 349 / 365) = 1; none done is on track.
        QCOMPARE(f.page.readingCard().value("paceLine").toString(), QStringLiteral("On track · 2 to go"));
        QCOMPARE(f.page.readingCard().value("linkedGoalTitle").toString(), QStringLiteral("Read more"));
        // Marking the linked goal achieved is not offered until the books done reach the target.
        QVERIFY(!f.page.readingCard().value("canMarkAchieved").toBool());
        // Target 5: expected by now is floor(5 × 349 / 365) = floor(4.78) = 4. With none done,
        // that is "behind".
        f.store.saveReadingGoal(2026, 5, goal.id());
        QCOMPARE(f.page.readingCard().value("paceLine").toString(), QStringLiteral("Behind pace · 5 to go (about 4 by now)"));
        QVERIFY(f.page.readingCard().value("behind").toBool());
        // Target 1 with one book done on 1 December meets the target, so the linked goal can now
        // be marked achieved.
        f.store.saveReadingGoal(2026, 1, goal.id());
        f.store.setStatus(f.book(QStringLiteral("One")).id(), QStringLiteral("done"), QDate(2026, 12, 1));
        QVERIFY(f.page.readingCard().value("canMarkAchieved").toBool());
        // Marking goes through to the linked goal in the goal store, and the card then reports it
        // as achieved.
        QVERIFY(f.page.markGoalAchieved());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("🎉 “Read more” achieved!"));
        QVERIFY(f.page.readingCard().value("linkedGoalAchieved").toBool());
        QVERIFY(f.page.removeReadingGoal());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Reading goal for 2026 removed"));
        QVERIFY(!f.page.readingCard().value("hasGoal").toBool());
    }

    void filtersAndSubtitle()
    {
        Fixture f;
        // Only items finished in the clock's year count in the subtitle. "Old", finished in 2025,
        // is left out, leaving 1 book and 2 films.
        f.book(QStringLiteral("Dune"), { { "status", "done" }, { "finishedOn", "2026-02-01" }, { "tags", QStringList { "scifi" } } });
        f.book(QStringLiteral("Heat"), { { "kind", "film" }, { "status", "done" }, { "finishedOn", "2026-03-01" } });
        f.book(QStringLiteral("Up"), { { "kind", "film" }, { "status", "done" }, { "finishedOn", "2026-04-01" } });
        f.book(QStringLiteral("Old"), { { "status", "done" }, { "finishedOn", "2025-04-01" } });
        QCOMPARE(f.page.subtitle(), QStringLiteral("Finished this year: 1 book, 2 films"));
        // With the film filter, the status chips use film wording: the second chip reads
        // "Watching".
        f.page.setFilter(QStringLiteral("kind"), QStringLiteral("film"));
        QCOMPARE(f.page.cards().count(), 2);
        QCOMPARE(f.page.statusChips().at(1).toMap().value("label").toString(), QStringLiteral("Watching"));
        f.page.setFilter(QStringLiteral("search"), QStringLiteral("zzz"));
        QCOMPARE(f.page.noMatchText(), QStringLiteral("No items match “zzz” with these filters."));
        // The tag is matched whatever its case. showTag puts the kind back to "all", and it also
        // drops the "zzz" search, since Dune is then listed. Tags on cards are shown with a "#".
        f.page.showTag(QStringLiteral("SCIFI"));
        QCOMPARE(f.page.kind(), QStringLiteral("all"));
        QCOMPARE(f.page.cards().count(), 1);
        QCOMPARE(f.page.cards().card(0).value("tags").toStringList(), QStringList { "#scifi" });
        // Clearing puts every filter back to its default and lists all four items, the 2025 one
        // included.
        f.page.clearFilters();
        QVERIFY(f.page.filtersDefault());
        QCOMPARE(f.page.cards().count(), 4);
    }
};

QTEST_GUILESS_MAIN(MediaStoreTest)
#include "tst_MediaStore.moc"
