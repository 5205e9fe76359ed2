// The checklist screens in the real application, offscreen, driven like a
// user: building a template with two sections by keyboard only, scheduling
// it, starting a run, ticking, finishing and reopening; screenshots of the
// page's tabs, the editor and a run, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "Router.h"
#include "LockController.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::checklists;

namespace {

// Returns the item texts of one section of a template record, in stored order; section is a
// zero-based index into TemplateSections.
QStringList itemTexts(const records::Record &checklistTemplate, int section)
{
    QStringList texts;
    const records::Record s = checklistTemplate.list(TemplateSections).at(section).toRecord();
    for (const records::Value &item : s.list(SectionItems))
        texts.append(item.toRecord().text(ItemText));
    return texts;
}

} // namespace

class ChecklistScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildByKeyboardScheduleAndRun();
    void lockingSavesWhatWasTyped();
    void screenshots_data();
    void screenshots();
};

// Takes the path a user would, from the empty page through the create dialog, the editor, the
// repeat dialog and a run from start to done. Store checks sit beside the UI checks, so both what
// is shown and what is saved are tested.
void ChecklistScreensTest::buildByKeyboardScheduleAndRun()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ChecklistStore &store = ui.context().checklistStore();
    ui.go(QStringLiteral("/checklists"));
    QVERIFY(ui.waitFor(QStringLiteral("Never forget a step")));
    QVERIFY(ui.click(QStringLiteral("Create a template")));
    QVERIFY(ui.waitFor(QStringLiteral("New checklist template")));
    // Create with an empty name is refused in place, and the dialog stays open so the name can be
    // typed.
    QVERIFY(ui.click(QStringLiteral("Create")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the checklist a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Weekend trip")));
    ui.press(Qt::Key_Return);
    QVERIFY(ui.waitFor(QStringLiteral("Sections and items")));
    // Exactly one template exists once the editor opens, so its id can be read from the store and
    // matched against the route.
    QCOMPARE(store.templates().size(), 1);
    const QString id = store.templates().first().id();
    QCOMPARE(ui.context().router().path(), QStringLiteral("/checklists/template/") + id);

    // Keyboard only: the section title, Enter, items with Enter between
    // them, a stray empty item removed with Backspace.
    QVERIFY(ui.typeInto(QStringLiteral("Section name (optional)"), QStringLiteral("Bag")));
    // Enter in the section title moves into a new first item, so "Socks" lands in item 1.
    ui.press(Qt::Key_Return);
    ui.type(QStringLiteral("Socks"));
    ui.press(Qt::Key_Return);
    ui.type(QStringLiteral("Charger"));
    ui.press(Qt::Key_Return);
    ui.press(Qt::Key_Return); // one too many
    ui.press(Qt::Key_Backspace); // removes the empty item, back on the one before
    ui.press(Qt::Key_Backspace); // that one is empty too: back on "Charger"
    ui.type(QStringLiteral("s"));
    // By now the section holds item 1 "Socks" and item 2 "Charger", and both empty rows are gone,
    // so the typed "s" makes "Chargers". QTRY_COMPARE allows the field to update after the
    // keypress.
    QTRY_COMPARE(ui.fieldText(QStringLiteral("Item 2 of section 1")), QStringLiteral("Chargers"));
    // No fourth item is left, so the stray rows were deleted rather than only emptied.
    QVERIFY(!ui.find(QStringLiteral("Item 4 of section 1")));
    // On to "Add section": past the item's menu and "Add item".
    for (int i = 0; i < 3; ++i)
        ui.press(Qt::Key_Tab);
    // Space activates the focused "Add section" button. Focus then goes to the new section's
    // title, so "House" names it and Enter opens its first item.
    ui.press(Qt::Key_Space);
    ui.type(QStringLiteral("House"));
    ui.press(Qt::Key_Return);
    ui.type(QStringLiteral("Lock the door"));
    // Three items in all: Socks, Chargers and Lock the door.
    QVERIFY(ui.waitFor(QStringLiteral("3 items")));
    // QTRY_COMPARE is used because the editor saves on a timer rather than on every key, so the
    // store catches up after a short delay.
    QTRY_COMPARE(store.findTemplate(id).list(TemplateSections).size(), 2);
    QTRY_COMPARE(itemTexts(store.findTemplate(id), 1), QStringList { QStringLiteral("Lock the door") });
    QCOMPARE(itemTexts(store.findTemplate(id), 0), (QStringList { "Socks", "Chargers" }));
    QVERIFY(ui.waitFor(QStringLiteral("Saved")));

    // Schedule it: every Saturday from today.
    QVERIFY(ui.click(QStringLiteral("Set up repeat")));
    QVERIFY(ui.waitFor(QStringLiteral("Repeat this checklist")));
    // With today at 15-12-2026, a Tuesday, picking Sat makes the first date the coming Saturday,
    // 19-12-2026, shown day-month-year.
    QVERIFY(ui.click(QStringLiteral("Sat")));
    QVERIFY(ui.waitFor(QStringLiteral("Every week on Sat. The first one appears on 19-12-2026.")));
    QVERIFY(ui.click(QStringLiteral("Save")));
    // The toast must read exactly this text.
    QCOMPARE(ui.toastSaid(QStringLiteral("This checklist now repeats")), QStringLiteral("This checklist now repeats"));
    QVERIFY(ui.waitFor(QStringLiteral("Every week on Sat · next: Saturday")));
    // Toasts are cleared, and the repeat dialog must be gone, before the run is started from the
    // page.
    ui.dismissToasts();
    QVERIFY(ui.waitUntilGone(QStringLiteral("This checklist now repeats")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Repeat this checklist")));

    // Start a run, tick, finish, reopen.
    QVERIFY(ui.click(QStringLiteral("Start checklist")));
    // A new run starts with none of its three items ticked.
    QVERIFY(ui.waitFor(QStringLiteral("0 / 3")));
    QVERIFY(ui.click(QStringLiteral("Socks")));
    QVERIFY(ui.click(QStringLiteral("Lock the door")));
    QVERIFY(ui.waitFor(QStringLiteral("2 / 3")));
    // "Finish now" is offered while items are still open. Once every item is ticked the button
    // reads "Finish checklist" instead, as the end of the test shows.
    QVERIFY(ui.waitFor(QStringLiteral("Finish now")));
    QVERIFY(ui.click(QStringLiteral("Finish now")));
    QCOMPARE(ui.toastSaid(QStringLiteral("“Weekend trip” finished with 1 item open")),
             QStringLiteral("“Weekend trip” finished with 1 item open"));
    // Finishing leaves the run and lands on the history tab; location() includes the query, which
    // path() does not.
    QTRY_COMPARE(ui.context().router().location(), QStringLiteral("/checklists?tab=history"));
    ui.dismissToasts();
    // The history row names the template and its progress, 2 of 3.
    QVERIFY(ui.waitFor(QStringLiteral("Weekend trip, 2 of 3 done")));
    QVERIFY(ui.click(QStringLiteral("Weekend trip, 2 of 3 done")));
    QVERIFY(ui.waitFor(QStringLiteral(
        "This checklist is finished and kept in your history. You can still change ticks or reopen it.")));
    QVERIFY(ui.click(QStringLiteral("Checklist options")));
    // Reopening sets the run's status back to "open", which the store check below reads from the
    // first run, the only one made.
    QVERIFY(ui.click(QStringLiteral("Reopen")));
    ui.dismissToasts();
    QVERIFY(ui.waitFor(QStringLiteral("Finish now")));
    QCOMPARE(store.runs().first().text(RunStatus), QStringLiteral("open"));
    // Ticking the last open item gives 3 of 3, which switches the button to "Finish checklist".
    QVERIFY(ui.click(QStringLiteral("Chargers")));
    QVERIFY(ui.waitFor(QStringLiteral("Finish checklist")));
    QVERIFY(ui.click(QStringLiteral("Finish checklist")));
    QCOMPARE(ui.toastSaid(QStringLiteral("🎉 “Weekend trip” done!")), QStringLiteral("🎉 “Weekend trip” done!"));
    // A run finished with every item ticked is stored as "done", the same status as the early
    // finish above.
    QCOMPARE(store.runs().first().text(RunStatus), QStringLiteral("done"));
}

// An edit still waiting for the editor's delayed save must be written when the vault locks, and
// must be there after unlocking.
void ChecklistScreensTest::lockingSavesWhatWasTyped()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The template is made in the store directly, so the test starts in the editor.
    const QString id = ui.context().checklistStore().createTemplate(QStringLiteral("Reset")).id();
    ui.go(QStringLiteral("/checklists/template/") + id);
    QVERIFY(ui.typeInto(QStringLiteral("Description (optional)"), QStringLiteral("Sunday evening")));
    // Locked before the save's timer fires: the change is written first.
    ui.context().lock().lock();
    // Unlocking goes through the lock screen's Password field and Unlock button.
    QVERIFY(ui.typeInto(QStringLiteral("Password"), QStringLiteral("correct horse battery")));
    QVERIFY(ui.click(QStringLiteral("Unlock")));
    // The wait for the unlocked app is raised to 20000 ms.
    QVERIFY(ui.waitFor(QStringLiteral("Main content"), 20000));
    // QTRY_COMPARE allows time for the store to be loaded again after unlocking; the description
    // must be the text typed before the lock.
    QTRY_COMPARE(ui.context().checklistStore().findTemplate(id).text(TemplateDescription),
                 QStringLiteral("Sunday evening"));
}

void ChecklistScreensTest::screenshots_data()
{
    // The harness adds the rows, giving the columns dark and width read below.
    UiHarness::addScreenshotRows();
}

void ChecklistScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The height stays at 860; only the width changes between rows.
    ui.resize(width, 860);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    ChecklistStore &store = ui.context().checklistStore();
    // Builds a section map in the shape createTemplate takes here: a title, empty for an untitled
    // section, and items as maps with a "text" key.
    const auto sectionOf = [](const QString &title, const QStringList &items) {
        QVariantList list;
        for (const QString &text : items)
            list.append(QVariantMap { { "text", text } });
        return QVariantMap { { "title", title }, { "items", list } };
    };
    // Seed data: the trip has 3 + 2 = 5 items, the closing template 2 and the weekly review 1.
    const records::Record trip = store.createTemplate(
        QStringLiteral("Packing for a trip"), {},
        { sectionOf(QStringLiteral("Documents"), { "Passport", "Tickets", "Insurance card" }),
          sectionOf(QStringLiteral("Clothes"), { "Socks", "Rain jacket" }) });
    const records::Record close = store.createTemplate(
        QStringLiteral("Month-end closing"), {}, { sectionOf(QString(), { "Send invoices", "File receipts" }) });
    store.createTemplate(QStringLiteral("Weekly review"), {}, { sectionOf(QString(), { "Inbox zero" }) });
    RecurrenceRule weekly;
    weekly.freq = RecurrenceRule::Frequency::Weekly;
    weekly.weekdays = { 7 };
    store.setSchedule(close.id(), weekly, QDate(2026, 12, 20));
    // An open run of the trip with its first item ticked shows "1 / 5" below.
    const QString open = store.startRun(trip.id()).id();
    const records::Record run = store.findRun(open);
    const QString first = run.list(RunSections).first().toRecord().list(SectionItems).first().toRecord().text(ItemId);
    store.tick(open, first, true);
    // A run of the closing template with both items ticked and then finished shows "2 / 2".
    const QString done = store.startRun(close.id()).id();
    store.tickAll(done, true);
    store.finish(done);
    // A width above 700 counts as wide, e.g. "dark-narrow" for a dark row 700 wide or less.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    // Each tab of the page is reached through its query parameter and captured under its own name.
    for (const char *tab : { "active", "templates", "history" }) {
        ui.go(QStringLiteral("/checklists?tab=") + QLatin1String(tab));
        QVERIFY(ui.waitFor(QStringLiteral("Checklists")));
        ui.dismissToasts();
        // A short pause before each capture lets the page settle; screenshot must give a non-empty
        // result.
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("checklists-%1-%2").arg(QLatin1String(tab), suffix)).isEmpty());
    }
    ui.go(QStringLiteral("/checklists/template/") + trip.id());
    QVERIFY(ui.waitFor(QStringLiteral("Sections and items")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("checklists-editor-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/checklists/run/") + open);
    QVERIFY(ui.waitFor(QStringLiteral("1 / 5")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("checklists-run-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/checklists/run/") + done);
    QVERIFY(ui.waitFor(QStringLiteral("2 / 2")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("checklists-finished-run-%1").arg(suffix)).isEmpty());
}

QTEST_MAIN(ChecklistScreensTest)
#include "tst_ChecklistScreens.moc"
