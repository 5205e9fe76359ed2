// The controllers behind the checklist screens, without QML: the page's
// tabs, cards and history filter; the template editor's outline edits and
// autosave; the run page's finish toast and tick-all undo; the module's
// schedule pass on readiness and its toast.

#include "ChecklistsTestSupport.h"

#include "Autosave.h"
#include "ChecklistRules.h"
#include "ChecklistsModule.h"
#include "ChecklistsPage.h"
#include "ModuleRegistry.h"
#include "RecurrenceRule.h"
#include "Router.h"
#include "RunPage.h"
#include "TemplateEditor.h"
#include "Toasts.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::checklists;
using namespace quillor::checklists::testing;

// Each slot builds its own Fixture, and where needed its own Toasts and Shell, so no store, clock
// or toast state carries from one test to the next.
class ChecklistControllersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageTabsCardsAndHistory();
    void runCardDaysInTheConfiguredZone();
    void editorOutlineAndAutosave();
    void editorScheduleForm();
    void runPageFinishAndTickAll();
    void moduleRunsSchedulesWhenReady();
};

namespace {

// The members are declared in this order on purpose: modules is built from router and toasts,
// which are declared earlier and so already exist when the registry's constructor runs.
struct Shell {
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
};

// Pulls one string field out of every map in a list, such as each tab's "label". An entry that is
// not a map yields an empty string rather than being skipped, so the result always has as many
// entries as the input.
QStringList texts(const QVariantList &items, const char *key)
{
    QStringList result;
    for (const QVariant &item : items)
        result.append(item.toMap().value(QLatin1String(key)).toString());
    return result;
}

} // namespace

void ChecklistControllersTest::pageTabsCardsAndHistory()
{
    Fixture f;
    Toasts toasts;
    ChecklistsPage page(f.store, toasts);
    // With nothing in the store the subtitle counts templates only and leaves out the in-progress
    // part.
    QCOMPARE(page.subtitle(), QStringLiteral("0 templates"));
    // With no open run, an empty tab name resolves to the templates tab. Once a run is open, an
    // unknown name resolves to "active" instead.
    QCOMPARE(page.tabFor(QString()), QStringLiteral("templates"));
    const Record packing = f.packing();
    const Record empty = f.store.createTemplate(QStringLiteral("Empty"));
    // startRun returns the new run's id. For an unknown template id it returns an empty string and
    // shows a toast instead.
    const QString runId = page.startRun(packing.id());
    QVERIFY(!runId.isEmpty());
    QCOMPARE(page.subtitle(), QStringLiteral("2 templates · 1 in progress"));
    QCOMPARE(page.tabFor(QStringLiteral("bogus")), QStringLiteral("active"));
    QCOMPARE(page.tabFor(QStringLiteral("history")), QStringLiteral("history"));
    // Tab labels carry counts for in-progress runs and templates, but the History tab has no
    // count.
    QCOMPARE(texts(page.tabs(), "label"), (QStringList { "In progress (1)", "Templates (2)", "History" }));
    const QVariantMap card = page.templateCards().first().toMap();
    QCOMPARE(card.value("itemsText").toString(), QStringLiteral("2 items"));
    QCOMPARE(card.value("openText").toString(), QStringLiteral("1 in progress"));
    // The "Empty" template's card reports zero items.
    QCOMPARE(page.templateCards().at(1).toMap().value("itemCount").toInt(), 0);
    QCOMPARE(page.startRun(QStringLiteral("gone")), QString());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("That checklist template no longer exists."));
    const QVariantMap runCard = page.active().first().toMap();
    QCOMPARE(runCard.value("progressText").toString(), QStringLiteral("0 of 2 done"));
    QCOMPARE(runCard.value("whenText").toString(), QStringLiteral("Started today"));

    // Finished runs: the history, and the filter naming a deleted template
    // by its earliest finished run.
    f.clock.advanceMs(90 * 60'000);
    // The clock has moved 90 minutes past the 10:00 start, so this run finishes at 11:30 local and
    // its took text is "1 h 30 min".
    f.store.finish(runId);
    f.store.updateTemplate(packing.id(), { { "name", "Trip packing" } });
    // The second run starts at 11:30 and finishes one minute later, so it is the newer of the two
    // finished runs.
    const QString second = f.store.startRun(packing.id()).id();
    f.clock.advanceMs(60'000);
    f.store.finish(second);
    QCOMPARE(page.history(QString()).size(), 2);
    // History lists newest first: the second run heads the list and the 90-minute run comes last.
    QCOMPARE(page.history(QString()).first().toMap().value("runId").toString(), second);
    QCOMPARE(page.history(QString()).last().toMap().value("tookText").toString(), QStringLiteral("took 1 h 30 min"));
    QVERIFY(page.deleteTemplate(packing.id()));
    // The deletion toast uses the template's current name, "Trip packing".
    QCOMPARE(toasts.lastMessage(), QStringLiteral("“Trip packing” deleted"));
    // The filter label is "Packing", not the current "Trip packing", because it comes from the
    // earliest finished run.
    QCOMPARE(texts(page.historyFilters(), "label"), (QStringList { "All checklists", "Packing" }));
    // Filtering by a deleted template's id still finds both of its runs, while a template with no
    // finished runs finds none.
    QCOMPARE(page.history(packing.id()).size(), 2);
    QCOMPARE(page.history(empty.id()).size(), 0);
    QCOMPARE(page.duplicateTemplate(empty.id()).isEmpty(), false);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("“Empty (copy)” added"));
}

void ChecklistControllersTest::runCardDaysInTheConfiguredZone()
{
    Fixture f;
    Toasts toasts;
    ChecklistsPage page(f.store, toasts);
    const Record packing = f.packing();
    // 23:30 in Amsterdam on the 14th, and half an hour later, past midnight.
    f.clock.advanceMs(-(9 * 60 + 30) * 60'000 - 60 * 60'000);
    const QString late = f.store.startRun(packing.id()).id();
    // One hour later it is 23:30 UTC, still the 14th in UTC but 00:30 on the 15th in Amsterdam.
    // This is the case that shows days are counted in the configured zone.
    f.clock.advanceMs(60 * 60'000);
    const QString afterMidnight = f.store.startRun(packing.id()).id();
    // Adding 570 minutes brings the clock back to the fixture's 09:00 UTC on the 15th, because
    // −630 + 60 + 570 = 0.
    f.clock.advanceMs((9 * 60 + 30) * 60'000);
    // After moving the clock, the formats and the page are refreshed before the cards are read.
    f.formats.refresh();
    page.refresh();
    QCOMPARE(page.runCard(late).value("whenText").toString(), QStringLiteral("Started yesterday"));
    // A day check done in UTC would call this run yesterday. In the Amsterdam zone it started
    // today.
    QCOMPARE(page.runCard(afterMidnight).value("whenText").toString(), QStringLiteral("Started today"));
    // A week later: the formatted date, then a scheduled run's due day.
    f.clock.advanceMs(7 * 24 * 3600'000);
    f.formats.refresh();
    // Seven days on, the card no longer shows a relative day and gives the start date in
    // day-month-year form instead.
    QCOMPARE(page.runCard(late).value("whenText").toString(), QStringLiteral("Started 14-12-2026"));
    RecurrenceRule daily;
    // A schedule with the default RecurrenceRule starting on the 22nd, followed by a pass for that
    // date, creates a run. That run is the first active card, and its text speaks of the due day
    // instead of the start.
    f.store.setSchedule(packing.id(), daily, QDate(2026, 12, 22));
    f.store.runSchedules(QDate(2026, 12, 22));
    QCOMPARE(page.active().first().toMap().value("whenText").toString(), QStringLiteral("Due today"));
}

void ChecklistControllersTest::editorOutlineAndAutosave()
{
    Fixture f;
    Toasts toasts;
    TemplateEditor editor(f.store, toasts);
    const Record reset = f.store.createTemplate(QStringLiteral("Reset"));
    QVERIFY(editor.open(reset.id()));
    // A template with no items cannot be started.
    QVERIFY(!editor.canStart());

    // Enter in the title adds the first item; Enter in an item adds the next.
    QSignalSpy focus(&editor, &TemplateEditor::focusRequested);
    editor.setSectionTitle(0, QStringLiteral("Kitchen"));
    editor.enterFromTitle(0);
    // The focus signal carries (section, item). Enter in section 0's title asks for focus on its
    // first item.
    QCOMPARE(focus.takeLast(), (QVariantList { 0, 0 }));
    editor.setItemText(0, 0, QStringLiteral("Dishes"));
    editor.insertItem(0, 0);
    // insertItem(0, 0) inserts after item 0 and focuses the new item at index 1.
    QCOMPARE(focus.takeLast(), (QVariantList { 0, 1 }));
    editor.setItemText(0, 1, QStringLiteral("Floor"));
    // Inserting after item 0 again puts the new blank between "Dishes" and "Floor".
    editor.insertItem(0, 0); // between the two
    QCOMPARE(texts(editor.sections().first().toMap().value("items").toList(), "text"),
             (QStringList { "Dishes", "", "Floor" }));
    // Backspace in the empty one removes it and moves up.
    editor.removeEmptyItem(0, 1);
    // Removing the blank at index 1 moves focus up to index 0.
    QCOMPARE(focus.takeLast(), (QVariantList { 0, 0 }));
    editor.removeEmptyItem(0, 0); // not empty: kept
    QCOMPARE(texts(editor.sections().first().toMap().value("items").toList(), "text"),
             (QStringList { "Dishes", "Floor" }));
    editor.addSection();
    // A new section requests focus with item −1, not an item index, so focus goes to the section
    // itself.
    QCOMPARE(focus.takeLast(), (QVariantList { 1, -1 }));
    // Placeholders number sections from 1, so section index 1 reads "Section 2".
    QCOMPARE(editor.titlePlaceholder(1), QStringLiteral("Section 2 name"));
    // "Floor" moves from section 0 index 1 to section 1 index 1, after the blank item the new
    // section already holds.
    editor.moveItemTo(0, 1, 1);
    QCOMPARE(texts(editor.sections().at(1).toMap().value("items").toList(), "text"), (QStringList { "", "Floor" }));
    // Move targets for section 1 list only the other sections, by title.
    QCOMPARE(texts(editor.moveTargets(1), "label"), (QStringList { "Kitchen" }));
    // Three items exist (Dishes, a blank, Floor) but only the two with text are counted.
    QCOMPARE(editor.itemsText(), QStringLiteral("2 items"));

    // Nothing is written until the editor saves (timer or flush).
    QCOMPARE(ChecklistRules::itemCount(f.store.findTemplate(reset.id())), 0);
    QCOMPARE(editor.saveStatus(), QStringLiteral("pending"));
    QCOMPARE(editor.saveStatusText(), QStringLiteral("Saving…"));
    // QTRY_COMPARE spins the event loop until the condition holds or it times out, which gives the
    // autosave timer a chance to fire.
    QTRY_COMPARE(editor.saveStatus(), QStringLiteral("saved"));
    // After the save the store counts two items; the blank item is not counted.
    QCOMPARE(ChecklistRules::itemCount(f.store.findTemplate(reset.id())), 2);

    // An invalid name holds the save back and says so.
    editor.setName(QStringLiteral("  "));
    // A name of only spaces counts as missing.
    QCOMPARE(editor.nameError(), QStringLiteral("Give the checklist a name. Changes are saved once it has a name."));
    QCOMPARE(editor.saveStatusText(), QStringLiteral("Not saved"));
    // flush reports success while the name is invalid, but the stored name stays "Reset".
    QVERIFY(editor.flush());
    QCOMPARE(f.store.findTemplate(reset.id()).text(TemplateName), QStringLiteral("Reset"));
    editor.setName(QStringLiteral("Sunday reset"));
    // Closing writes the pending change once the name is valid again.
    editor.close();
    QCOMPARE(f.store.findTemplate(reset.id()).text(TemplateName), QStringLiteral("Sunday reset"));

    // Removing a section with items offers undo.
    QVERIFY(editor.open(reset.id()));
    editor.removeSection(0);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Section “Kitchen” removed"));
    // The undo is triggered by reading the IdRole of the newest toast row (count − 1) and running
    // that toast's action.
    toasts.runAction(toasts.data(toasts.index(toasts.count() - 1), Toasts::IdRole).toInt());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Section restored"));
    QCOMPARE(editor.sections().size(), 2);

    // A failing save reports once until one succeeds.
    editor.setDescription(QString(2001, QLatin1Char('x')));
    QVERIFY(!editor.flush());
    QCOMPARE(editor.saveStatusText(), QStringLiteral("Not saved"));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Could not save your changes."));
    const int shown = toasts.count();
    // A second failing save adds no new toast, as the unchanged count shows.
    editor.setDescription(QString(2002, QLatin1Char('y')));
    QVERIFY(!editor.flush());
    QCOMPARE(toasts.count(), shown);
    editor.setDescription(QStringLiteral("Every Sunday"));
    // A successful save clears the failure state, so a later failure would be reported again.
    QVERIFY(editor.flush());
    QCOMPARE(editor.saveStatusText(), QStringLiteral("Saved"));
    QCOMPARE(f.store.findTemplate(reset.id()).text(TemplateDescription), QStringLiteral("Every Sunday"));
    // A template deleted while open is not written to on close.
    editor.setName(QStringLiteral("Gone soon"));
    f.store.deleteTemplate(reset.id());
    editor.close();
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Could not save your changes."));
    // Because the success above re-armed failure reporting, the unchanged count shows that close
    // adds no toast for the deleted template. The last message is still the earlier one.
    QCOMPARE(toasts.count(), shown);
}

void ChecklistControllersTest::editorScheduleForm()
{
    Fixture f;
    Toasts toasts;
    TemplateEditor editor(f.store, toasts);
    const Record packing = f.packing();
    QVERIFY(editor.open(packing.id()));
    QCOMPARE(editor.scheduleLine(),
             QStringLiteral("Off. Turn it on to start a fresh copy automatically, e.g. every Sunday."));
    QVariantMap form = editor.scheduleForm();
    // The form's start defaults to the clock's local date, 15 December.
    QCOMPARE(form.value("start").toString(), QStringLiteral("2026-12-15"));
    form.insert("weekdays", QVariantList { 7 });
    QCOMPARE(editor.checkSchedule(form).value("line").toString(),
             QStringLiteral("Every week on Sun. The first one appears on 20-12-2026."));
    form.insert("interval", "0");
    form.insert("endType", "onDate");
    form.insert("endDate", "2026-12-01");
    QVariantMap errors = editor.checkSchedule(form).value("errors").toMap();
    // An interval of "0" falls outside 1 to 365, and an end date of the 1st comes before the start
    // on the 15th. Both errors are reported together.
    QCOMPARE(errors.value("interval").toString(), QStringLiteral("Use a whole number from 1 to 365."));
    QCOMPARE(errors.value("endDate").toString(), QStringLiteral("The end date must be on or after the start date."));
    // Any form error makes saveSchedule refuse.
    QVERIFY(!editor.saveSchedule(form));
    form.insert("interval", "1");
    form.insert("endType", "afterCount");
    form.insert("count", "1000");
    QCOMPARE(editor.checkSchedule(form).value("errors").toMap().value("count").toString(),
             QStringLiteral("Use a whole number from 1 to 999."));
    form.insert("count", "3");
    form.insert("freq", "daily");
    QCOMPARE(editor.checkSchedule(form).value("line").toString(),
             QStringLiteral("Every day, 3 times. The first one appears today."));
    // The first save of a schedule toasts "now repeats"; the save at the end of the test, on an
    // existing schedule, toasts "Schedule updated".
    QVERIFY(editor.saveSchedule(form));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("This checklist now repeats"));
    QCOMPARE(editor.scheduleLine(), QStringLiteral("Every day, 3 times · next: today"));
    editor.setPaused(true);
    QCOMPARE(editor.scheduleLine(), QStringLiteral("Schedule paused"));
    editor.turnOffSchedule();
    QCOMPARE(editor.scheduleState(), QString());
    toasts.runAction(toasts.data(toasts.index(toasts.count() - 1), Toasts::IdRole).toInt());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Schedule restored"));
    // Undoing turnOffSchedule restores the schedule together with its paused state.
    QCOMPARE(editor.scheduleState(), QStringLiteral("paused"));
    QVERIFY(editor.saveSchedule(form));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Schedule updated"));
}

void ChecklistControllersTest::runPageFinishAndTickAll()
{
    Fixture f;
    Toasts toasts;
    RunPage page(f.store, toasts);
    const Record packing = f.store.createTemplate(QStringLiteral("Packing"), {},
                                                  { section(QString(), { "A", "B", "C", "D", "E" }) });
    const QString id = f.store.startRun(packing.id()).id();
    QVERIFY(page.open(id));
    const QVariantList items = page.sections().first().toMap().value("items").toList();
    page.tick(items[0].toMap().value("itemId").toString(), true);
    page.tick(items[1].toMap().value("itemId").toString(), true);
    // Two of five items done is 40 percent.
    QCOMPARE(page.percent(), 40);
    QVERIFY(page.finish());
    // Finishing is allowed with items still open, and the toast counts them (3 here, singular "1
    // item" later).
    QCOMPARE(toasts.lastMessage(), QStringLiteral("“Packing” finished with 3 items open"));
    QVERIFY(page.finished());
    // The clock never moved, so start and finish both fall at 10:00 local and the run took "under
    // a minute".
    QVERIFY(page.headerText().contains(QStringLiteral(" · finished today at 10:00 (took under a minute)")));
    page.reopen();
    page.tickAll(true);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Everything ticked off"));
    QCOMPARE(page.doneCount(), 5);
    // Undoing tick-all restores the ticks from before it: the two done items, not zero.
    toasts.runAction(toasts.data(toasts.index(toasts.count() - 1), Toasts::IdRole).toInt());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Ticks restored"));
    QCOMPARE(page.doneCount(), 2);
    page.tick(items[2].toMap().value("itemId").toString(), true);
    page.tick(items[3].toMap().value("itemId").toString(), true);
    QVERIFY(page.finish());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("“Packing” finished with 1 item open"));
    page.reopen();
    page.tickAll(true);
    QVERIFY(page.finish());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("🎉 “Packing” done!"));

    page.setNote(QStringLiteral("Take the big bag"));
    // Closing the page writes the pending note to the store.
    page.close();
    QCOMPARE(f.store.findRun(id).text(RunNote), QStringLiteral("Take the big bag"));

    // Opened while the store is still loading: the note arrives with the run.
    f.store.reset();
    // After reset the store holds no data, so open fails until load runs again.
    QVERIFY(!page.open(id));
    f.store.load(f.key);
    QVERIFY(page.open(id));
    QCOMPARE(page.note(), QStringLiteral("Take the big bag"));
    page.setNote(QStringLiteral("Take the small bag"));
    // flush writes the note immediately, without waiting for close.
    QVERIFY(page.flush());
    QCOMPARE(f.store.findRun(id).text(RunNote), QStringLiteral("Take the small bag"));
}

void ChecklistControllersTest::moduleRunsSchedulesWhenReady()
{
    Fixture f;
    Shell shell;
    const Record packing = f.packing();
    const Record reset = f.store.createTemplate(QStringLiteral("Reset"), {}, { section(QString(), { "Floors" }) });
    RecurrenceRule daily;
    // The schedule starts on the 13th while today is the 15th. Loading makes one run, for today,
    // rather than one per missed day.
    f.store.setSchedule(packing.id(), daily, QDate(2026, 12, 13));
    f.store.reset();
    // The module is built while the store is unloaded, so the schedule pass it runs on readiness
    // happens at the load below.
    ChecklistsModule module(f.store, shell.toasts, shell.router, shell.modules);
    // Loading makes the missed run (one, for today).
    f.store.load(f.key);
    QCOMPARE(f.store.runs().size(), 1);
    QCOMPARE(f.store.runs().first().text(RunScheduledFor), QStringLiteral("2026-12-15"));
    QCOMPARE(shell.toasts.lastMessage(), QStringLiteral("Checklist “Packing” is ready for today"));
    // At each check, the registry's count for "checklists" matches the number of runs in the
    // store.
    QCOMPARE(shell.modules.count(QStringLiteral("checklists")), 1);
    // A schedule edit runs the pass again.
    f.store.setSchedule(reset.id(), daily, QDate(2026, 12, 15));
    QCOMPARE(f.store.runs().size(), 2);
    QCOMPARE(shell.toasts.lastMessage(), QStringLiteral("Checklist “Reset” is ready for today"));
    // The next day, both at once.
    f.clock.advanceMs(24 * 3600'000);
    f.formats.refresh();
    // After the day change and refresh, each schedule adds a run for the 16th: 2 + 2 = 4 runs,
    // announced together in one toast.
    QCOMPARE(f.store.runs().size(), 4);
    QCOMPARE(shell.toasts.lastMessage(), QStringLiteral("2 scheduled checklists are ready"));
    QCOMPARE(shell.modules.count(QStringLiteral("checklists")), 4);

    // The palette: templates by their items too, runs with their state.
    const auto templates = module.searchTemplates(QStringLiteral("charger"));
    QCOMPARE(templates.size(), 1);
    QCOMPARE(templates.first().title, QStringLiteral("Packing"));
    QCOMPARE(templates.first().subtitle, QStringLiteral("Template · 2 items"));
    templates.first().open();
    // Opening a template result routes to its template path.
    QCOMPARE(shell.router.path(), QStringLiteral("/checklists/template/") + packing.id());
    // Only the Packing run scheduled for the 15th is finished. The clock is now on the 16th, which
    // is the date its result shows.
    for (const Record &run : f.store.runs()) {
        if (run.text(RunName) == QLatin1String("Packing") && run.text(RunScheduledFor) == QLatin1String("2026-12-15"))
            f.store.finish(run.id());
    }
    const auto runs = module.searchRuns(QStringLiteral("packing"));
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.first().subtitle, QStringLiteral("In progress"));
    QCOMPARE(runs.last().subtitle, QStringLiteral("Finished 16-12-2026"));
    // The open run ranks above the finished one.
    QVERIFY(runs.first().score > runs.last().score);
}

QTEST_MAIN(ChecklistControllersTest)
#include "tst_ChecklistControllers.moc"
