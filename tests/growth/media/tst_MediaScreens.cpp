// Reading & Media in the real application, offscreen, driven like a user:
// a reading goal set on the card, a book added through the dialog (its
// page opens), marked reading and then done with the goal's count in the
// toast and the pace on the card, a highlight added, edited and deleted
// with undo, notes saved as typed; the item deleted from its page.
// Screenshots of the media page and an item page, light and dark, wide and
// narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "GrowthSchemas.h"
#include "MediaStore.h"
#include "Router.h"
#include "Theme.h"
#include "Toasts.h"

#include <QQuickItem>
#include <QTest>

#include <functional>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::media;
using quillor::records::Record;
namespace MF = quillor::growth::MediaField;

namespace {

// The segment with this label inside the named switch.
bool pickSegment(UiHarness &ui, const QString &switchName, const QString &label)
{
    // No item with that name makes the helper return false without clicking.
    QQuickItem *control = ui.named(switchName);
    if (!control)
        return false;
    // The lambda is wrapped in std::function so it can call itself. It walks depth first and
    // returns the first item whose text equals the label and that is a button, so a plain label
    // with the same text is passed over.
    std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
        if (item->property("text").toString() == label && item->inherits("QQuickAbstractButton"))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child))
                return found;
        }
        return nullptr;
    };
    QQuickItem *segment = find(control);
    if (!segment)
        return false;
    // The click's own result is not checked: true means only that the segment was found.
    ui.click(segment);
    return true;
}

} // namespace

// Each slot starts the application on a new vault, and its checks expect today to be 15 December
// 2026.
class MediaScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks the reading-goal dialog, adding a book, status changes, rating, highlights, notes and
    // deletion. It checks the store, the route, the toasts and the pace text along the way.
    void readABookAndSeeThePace()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1500);
        MediaStore &store = ui.context().mediaStore();
        ui.go(QStringLiteral("/media"));
        QVERIFY(ui.waitFor(QStringLiteral("Your library is empty")));
        QVERIFY(ui.find(QStringLiteral("Set a goal for how many books you want to read in 2026.")));
        QVERIFY(ui.click(QStringLiteral("Set goal")));
        QVERIFY(ui.waitFor(QStringLiteral("Reading goal 2026")));
        // The goal dialog opens pre-filled with 12.
        QCOMPARE(ui.fieldText(QStringLiteral("Books to finish")), QStringLiteral("12"));
        // Setting the text property directly replaces the whole field value. Zero is outside the
        // 1–1000 range, so Save must show the error.
        ui.named(QStringLiteral("readingTarget"))->setProperty("text", QStringLiteral("0"));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QVERIFY(ui.waitFor(QStringLiteral("Enter a whole number from 1 to 1000.")));
        ui.named(QStringLiteral("readingTarget"))->setProperty("text", QStringLiteral("2"));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Reading goal for 2026: 2 books")), QStringLiteral("Reading goal for 2026: 2 books"));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Reading goal 2026")));
        // On 15 December (day 349) the even-pace figure for 2 books is floor(2 × 349 / 365) = 1,
        // so 0 done is within one and on track.
        QVERIFY(ui.waitFor(QStringLiteral("0 of 2 books")));
        QVERIFY(ui.find(QStringLiteral("On track · 2 to go")));

        QVERIFY(ui.click(QStringLiteral("Add a book")));
        QVERIFY(ui.waitFor(QStringLiteral("Add to Reading & Media")));
        // Add with an empty title must show the title error instead of creating an item.
        QVERIFY(ui.click(QStringLiteral("Add")));
        QVERIFY(ui.waitFor(QStringLiteral("Give it a title.")));
        QVERIFY(ui.typeInto(QStringLiteral("Title"), QStringLiteral("Project Hail Mary")));
        QVERIFY(ui.typeInto(QStringLiteral("Author (optional)"), QStringLiteral("Andy Weir")));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QCOMPARE(ui.toastSaid(QStringLiteral("“Project Hail Mary” added")), QStringLiteral("“Project Hail Mary” added"));
        QCOMPARE(store.items().size(), 1);
        const QString id = store.items().first().id();
        // After a successful add, the new item's own page opens at /media/ followed by its id.
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/media/") + id);
        QVERIFY(ui.waitUntilGone(QStringLiteral("Add to Reading & Media")));
        QVERIFY(ui.waitFor(QStringLiteral("No dates yet")));

        QVERIFY(pickSegment(ui, QStringLiteral("mediaStatus"), QStringLiteral("Reading")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Marked as reading")), QStringLiteral("Marked as reading"));
        // Moving to Reading stamps the start with today's date.
        QVERIFY(ui.waitFor(QStringLiteral("Started 15-12-2026")));
        QVERIFY(pickSegment(ui, QStringLiteral("mediaStatus"), QStringLiteral("Done")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Book 1 of 2 for 2026")), QStringLiteral("Book 1 of 2 for 2026"));
        // Done stamps the finish as well, and a start and finish on the same day read as "in 1
        // day".
        QVERIFY(ui.waitFor(QStringLiteral("Started 15-12-2026 · Finished 15-12-2026 · in 1 day")));
        // The stored finish date uses the ISO form, while the page shows day-month-year.
        QCOMPARE(store.findItem(id).text(MF::FinishedOn), QStringLiteral("2026-12-15"));

        // Rating, a highlight added, edited and deleted, notes.
        QVERIFY(ui.click(QStringLiteral("4 stars")));
        // Polls because the rating reaches the store after the click returns.
        QTRY_COMPARE(store.findItem(id).integer(MF::Rating), 4);
        QVERIFY(ui.typeInto(QStringLiteral("New highlight"), QStringLiteral("Amaze, amaze, amaze!")));
        QVERIFY(ui.typeInto(QStringLiteral("Location"), QStringLiteral("p. 200")));
        // The highlight is added through the control's object name, not by visible text.
        QVERIFY(ui.clickNamed(QStringLiteral("addHighlight")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Highlight added")), QStringLiteral("Highlight added"));
        QVERIFY(ui.waitFor(QStringLiteral("Highlights (1)")));
        // Deleting a highlight shows its toast at once, with no confirmation dialog, and Undo
        // restores it.
        QVERIFY(ui.click(QStringLiteral("Delete highlight")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Highlight deleted")), QStringLiteral("Highlight deleted"));
        QVERIFY(ui.waitFor(QStringLiteral("No highlights yet. Save quotes and ideas you want to remember.")));
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Highlight restored")), QStringLiteral("Highlight restored"));
        QVERIFY(ui.waitFor(QStringLiteral("Amaze, amaze, amaze!")));
        QVERIFY(ui.typeInto(QStringLiteral("Notes"), QStringLiteral("Rocky!")));
        QTRY_COMPARE(store.findItem(id).text(MF::Notes), QStringLiteral("Rocky!"));

        // Back on the library: the card shows the pace, the item its date.
        QVERIFY(ui.click(QStringLiteral("Reading & Media")));
        QVERIFY(ui.waitFor(QStringLiteral("1 of 2 books")));
        // One done book against an even-pace figure of 1 is on track.
        QVERIFY(ui.find(QStringLiteral("On track · 1 to go")));
        QVERIFY(ui.find(QStringLiteral("Finished this year: 1 book")));
        QVERIFY(ui.find(QStringLiteral("Finished 15-12-2026")));

        // Deleted from its page: back to the library, with undo.
        ui.go(QStringLiteral("/media/") + id);
        QVERIFY(ui.waitFor(QStringLiteral("Project Hail Mary")));
        QVERIFY(ui.click(QStringLiteral("Options")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete")));
        // This Delete is the menu entry; the Delete at the next click is the confirmation dialog's
        // button.
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete “Project Hail Mary”?")));
        QVERIFY(ui.find(QStringLiteral("This book and its notes and highlights will be deleted. You can undo straight after.")));
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QCOMPARE(ui.toastSaid(QStringLiteral("“Project Hail Mary” deleted")), QStringLiteral("“Project Hail Mary” deleted"));
        // Deleting an item from its own page returns to the library route.
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/media"));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Project Hail Mary”?")));
        QVERIFY(ui.click(QStringLiteral("Undo")));
        // Polls because the item comes back in the store after the Undo click returns.
        QTRY_COMPARE(store.items().size(), 1);
    }

    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Narrow windows get 1900 px of height instead of 1100.
        ui.resize(width, width > 700 ? 1100 : 1900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        MediaStore &store = ui.context().mediaStore();
        // The goal is 24 books for 2026. Books done this year are Project Hail Mary and the ten
        // numbered ones: 11, against floor(24 × 349 / 365) = 22 on 15 December.
        store.saveReadingGoal(2026, 24, QString());
        const Record book = store.createItem({ { "title", "Project Hail Mary" }, { "creator", "Andy Weir" }, { "status", "done" },
                                               { "rating", 5 }, { "startedOn", "2026-11-02" }, { "finishedOn", "2026-11-20" },
                                               { "tags", QStringList { "scifi", "space", "favourites", "2026" } },
                                               { "notes", "Read it in two weeks." } });
        // The highlight's text and location go in the last two arguments; the second argument is
        // passed empty here and in the next call.
        store.saveHighlight(book.id(), {}, QStringLiteral("Amaze, amaze, amaze!"), QStringLiteral("p. 200"));
        store.saveHighlight(book.id(), {}, QStringLiteral("I penetrated the mysteries of the universe.\nNot bad for a day."), {});
        store.createItem({ { "title", "Dune: Part Two" }, { "kind", "film" }, { "creator", "Denis Villeneuve" },
                           { "status", "done" }, { "rating", 4 }, { "finishedOn", "2026-03-10" } });
        store.createItem({ { "title", "Shōgun" }, { "kind", "series" }, { "status", "inProgress" }, { "startedOn", "2026-12-01" } });
        store.createItem({ { "title", "The Daily" }, { "kind", "podcast" }, { "status", "want" } });
        // An abandoned book that still carries a finish date.
        store.createItem({ { "title", "Moby Dick" }, { "creator", "Herman Melville" }, { "status", "abandoned" },
                           { "finishedOn", "2026-06-01" } });
        // Ten plain books, all done on 2026-05-01, to fill the library page.
        for (int i = 0; i < 10; ++i)
            store.createItem({ { "title", QStringLiteral("Book %1").arg(i + 1) }, { "status", "done" }, { "finishedOn", "2026-05-01" } });
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/media"));
        QVERIFY(ui.waitFor(QStringLiteral("Project Hail Mary")));
        ui.dismissToasts();
        QVERIFY(!ui.screenshot(QStringLiteral("media-page-") + suffix).isEmpty());
        ui.go(QStringLiteral("/media/") + book.id());
        QVERIFY(ui.waitFor(QStringLiteral("Amaze, amaze, amaze!")));
        QVERIFY(!ui.screenshot(QStringLiteral("media-item-") + suffix).isEmpty());
        // The dialog screenshot is taken once, in the light wide row only, and its name has no
        // suffix.
        if (!dark && width > 700) {
            // "Edit dates" opens the dialog titled "Edit book".
            QVERIFY(ui.click(QStringLiteral("Edit dates")));
            QVERIFY(ui.waitFor(QStringLiteral("Edit book")));
            QVERIFY(!ui.screenshot(QStringLiteral("media-item-dialog")).isEmpty());
        }
    }
};

QTEST_MAIN(MediaScreensTest)
#include "tst_MediaScreens.moc"
