// The deadlines page in the real application, offscreen, driven like a
// user: a yearly deadline created with a custom reminder, a note and a task
// linked in the editor, marked done with the next date and the history
// shown, undone; a new linked note tagged "deadline"; screenshots of the
// three views, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "DeadlineRules.h"
#include "DeadlineStore.h"
#include "GrowthSchemas.h"
#include "NoteStore.h"
#include "PlanningSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "TaskStore.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::deadlines;
namespace DF = quillor::planning::DeadlineField;

namespace {

// The segment of the "Show" switch with this label (the rows have "Done"
// buttons too).
bool showView(UiHarness &ui, const QString &label)
{
    // Looks up the view by object name and returns false if it is not there.
    QQuickItem *views = ui.named(QStringLiteral("deadlinesView"));
    if (!views)
        return false;
    // Kept in a std::function so the lambda can call itself. The search is depth first over
    // children in order, and the first button whose text equals label is returned.
    std::function<QQuickItem *(QQuickItem *)> segment = [&](QQuickItem *item) -> QQuickItem * {
        if (item->property("text").toString() == label && item->inherits("QQuickAbstractButton"))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = segment(child))
                return found;
        }
        return nullptr;
    };
    QQuickItem *found = segment(views);
    if (!found)
        return false;
    // Clicked through the harness; true means a matching segment was found and clicked.
    ui.click(found);
    return true;
}

} // namespace

class DeadlineScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yearlyWithReminderLinksDoneAndHistory()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1400);
        DeadlineStore &store = ui.context().deadlineStore();
        // The note and the task are made first, so the editor lists them as link targets.
        const records::Record note = ui.context().noteStore().createNote({ { "title", "Policy papers" } });
        const records::Record task = ui.context().taskStore().createTask({ { "title", "Compare quotes" } });
        ui.go(QStringLiteral("/deadlines"));
        QVERIFY(ui.waitFor(QStringLiteral("Never miss a renewal again")));
        QVERIFY(ui.find(QStringLiteral("Life admin: renewals, returns and expiry dates")));
        QVERIFY(ui.click(QStringLiteral("Add a deadline")));
        QVERIFY(ui.waitFor(QStringLiteral("What is due")));
        QVERIFY(ui.find(QStringLiteral("Next date")));
        // Nameless: refused with the message.
        QVERIFY(ui.click(QStringLiteral("Add deadline")));
        QVERIFY(ui.waitFor(QStringLiteral("Give the deadline a name.")));
        QVERIFY(ui.typeInto(QStringLiteral("What is due"), QStringLiteral("Car insurance")));
        // Yearly is the default; a custom reminder of 21 days, and on the day.
        QVERIFY(ui.typeInto(QStringLiteral("Other: days before"), QStringLiteral("400")));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QVERIFY(ui.waitFor(QStringLiteral("Enter a whole number of days from 0 to 365.")));
        QQuickItem *custom = ui.named(QStringLiteral("customReminder"));
        QVERIFY(custom);
        // The field still holds 400, so its text property is set to 21 directly instead of typing.
        custom->setProperty("text", QStringLiteral("21"));
        QVERIFY(ui.click(QStringLiteral("Add")));
        // 21 days is shown as 3 weeks.
        QVERIFY(ui.waitFor(QStringLiteral("3 weeks before")));
        // reminder_0 adds the reminder on the day itself, 0 days before.
        QVERIFY(ui.clickNamed(QStringLiteral("reminder_0")));
        // Link the note and the task.
        QVERIFY(ui.clickNamed(QStringLiteral("link:Policy papers")));
        QVERIFY(ui.clickNamed(QStringLiteral("link:Compare quotes")));
        QVERIFY(ui.click(QStringLiteral("Add deadline")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Deadline “Car insurance” added")),
                 QStringLiteral("Deadline “Car insurance” added"));
        QCOMPARE(store.deadlines().size(), 1);
        const records::Record created = store.deadlines().first();
        // With no date picked the date is today, 2026-12-15, stored as ISO text, and the repeat is
        // yearly.
        QCOMPARE(created.text(DF::Date), QStringLiteral("2026-12-15"));
        QCOMPARE(created.text(DF::RepeatUnit), QStringLiteral("year"));
        // Reminders are stored largest first: the custom 21, then 14 and 1, which this test did
        // not pick, then 0 for the day itself.
        QCOMPARE(DeadlineRules::reminderDays(created), QList<int>({ 21, 14, 1, 0 }));
        QCOMPARE(created.variant(DF::NoteIds).toStringList(), QStringList { note.id() });
        QCOMPARE(created.variant(DF::TaskIds).toStringList(), QStringList { task.id() });

        // Due today: it needs attention, with its links on the row.
        QVERIFY(ui.waitUntilGone(QStringLiteral("What is due")));
        // Due today counts as needing attention, and the summary reads 1 open and 1 needing
        // attention.
        QVERIFY(ui.waitFor(QStringLiteral("Needs attention")));
        QVERIFY(ui.find(QStringLiteral("1 open · 1 needs attention")));
        QVERIFY(ui.named(QStringLiteral("linkedNote_Policy papers")));
        QVERIFY(ui.named(QStringLiteral("linkedTask_Compare quotes")));
        // The deadlines module is registered once.
        QCOMPARE(ui.context().modules().count(QStringLiteral("deadlines")), 1);

        // Marking done moves the yearly deadline a year on; the toast shows the next date
        // day-month-year.
        QVERIFY(ui.clickNamed(QStringLiteral("deadlineDone")));
        QCOMPARE(ui.toastSaid(QStringLiteral("“Car insurance” done. Next: 15-12-2027")),
                 QStringLiteral("“Car insurance” done. Next: 15-12-2027"));
        QCOMPARE(store.deadlines().first().text(DF::Date), QStringLiteral("2027-12-15"));
        QVERIFY(ui.waitFor(QStringLiteral("Later")));
        // After done the deadline moves to "Later", and the summary drops to "1 open".
        QVERIFY(ui.find(QStringLiteral("1 open")));
        QVERIFY(showView(ui, QStringLiteral("Done")));
        QVERIFY(ui.waitFor(QStringLiteral("History")));
        // The history entry keeps the old due date and the day it was done.
        QVERIFY(ui.find(QStringLiteral("Due 15-12-2026 · done 15-12-2026")));

        // Undo puts the saved version back.
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Marked as not done")), QStringLiteral("Marked as not done"));
        // Undo brings back the record exactly as it was created, date included.
        QCOMPARE(store.deadlines().first(), created);
    }

    void newLinkedNoteOpensTheNote()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1000);
        DeadlineStore &store = ui.context().deadlineStore();
        // A deadline made in the store with a date in March 2027 shows under "Later".
        const records::Record passport = store.create({ { "title", "Passport" }, { "date", "2027-03-01" } });
        ui.go(QStringLiteral("/deadlines"));
        QVERIFY(ui.waitFor(QStringLiteral("Later")));
        QVERIFY(ui.click(QStringLiteral("Options for “Passport”")));
        QVERIFY(ui.waitFor(QStringLiteral("New linked note")));
        QVERIFY(ui.click(QStringLiteral("New linked note")));
        // The new note opens under a /notes/ route.
        QTRY_VERIFY(ui.context().router().path().startsWith(QStringLiteral("/notes/")));
        const records::Record note = ui.context().noteStore().notes().first();
        // The note takes the deadline's title and the tag "deadline", and its id is added to the
        // deadline's NoteIds.
        QCOMPARE(note.text(growth::NoteField::Title), QStringLiteral("Passport"));
        QCOMPARE(note.variant(growth::NoteField::Tags).toStringList(), QStringList { QStringLiteral("deadline") });
        QCOMPARE(store.findDeadline(passport.id()).variant(DF::NoteIds).toStringList(), QStringList { note.id() });
    }

    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Narrow rows get a taller window, 2400 high against 1300.
        ui.resize(width, width > 700 ? 1300 : 2400);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        DeadlineStore &store = ui.context().deadlineStore();
        const records::Record note = ui.context().noteStore().createNote({ { "title", "Insurance policy" } });
        // Seed data spans several categories and repeat units; two deadlines are marked done
        // below, so the Done view has history.
        store.create({ { "title", "Tax return" }, { "date", "2027-05-01" }, { "category", "tax" }, { "repeatUnit", "year" } });
        store.create({ { "title", "Car insurance renewal" }, { "date", "2026-12-20" }, { "category", "insurance" },
                       { "repeatUnit", "year" }, { "noteIds", QVariantList { note.id() } } });
        store.create({ { "title", "Return the jacket" }, { "date", "2026-12-12" }, { "category", "other" } });
        const records::Record rent = store.create({ { "title", "Parking permit" }, { "date", "2026-10-31" },
                                                    { "category", "vehicle" }, { "repeatUnit", "month" } });
        store.markDone(rent.id());
        const records::Record passport = store.create({ { "title", "Passport" }, { "date", "2026-11-02" },
                                                        { "category", "documents" }, { "repeatUnit", "none" } });
        store.markDone(passport.id());
        // As in the checklist screenshots, a width above 700 counts as wide.
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/deadlines"));
        QVERIFY(ui.waitFor(QStringLiteral("Needs attention")));
        ui.dismissToasts();
        QTest::qWait(150);
        QVERIFY(!ui.screenshot(QStringLiteral("deadlines-upcoming-") + suffix).isEmpty());
        // Each view is picked through the Show switch and waits for text of its own before its
        // shot.
        QVERIFY(showView(ui, QStringLiteral("Year overview")));
        QVERIFY(ui.waitFor(QStringLiteral("November")));
        QTest::qWait(150);
        QVERIFY(!ui.screenshot(QStringLiteral("deadlines-year-") + suffix).isEmpty());
        QVERIFY(showView(ui, QStringLiteral("Done")));
        QVERIFY(ui.waitFor(QStringLiteral("History")));
        QTest::qWait(150);
        QVERIFY(!ui.screenshot(QStringLiteral("deadlines-done-") + suffix).isEmpty());
        ui.go(QStringLiteral("/deadlines"));
        // The editor is opened by its named button; the longer 300 ms pause lets it finish opening
        // before the shot.
        QVERIFY(ui.clickNamed(QStringLiteral("newDeadlineButton")));
        QVERIFY(ui.waitFor(QStringLiteral("What is due")));
        QTest::qWait(300);
        QVERIFY(!ui.screenshot(QStringLiteral("deadlines-editor-") + suffix).isEmpty());
    }
};

QTEST_MAIN(DeadlineScreensTest)
#include "tst_DeadlineScreens.moc"
