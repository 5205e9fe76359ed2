// The Today page in the real application, offscreen, driven like a user:
// the widgets with data in tasks, habits, bills and checklists (selections,
// chips, ticking a habit, paying a bill, quick add), customising (hide and
// undo, moving by keyboard, reset, everything hidden), the greeting in the
// configured zone and the backup reminder with "Later"; screenshots with
// data, empty and customising, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "ChecklistStore.h"
#include "DeadlineStore.h"
#include "FinanceStore.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskStore.h"
#include "Theme.h"
#include "TodayPage.h"

#include <QCborMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointingDevice>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;

namespace {

// Holds the ids of the records that later checks compare against page.billIds() or look up in the
// habit store; tasks, deadlines and checklists are checked by their visible text, so their ids are
// not kept.
struct Fixture {
    QString habit;
    QString overdueBill;
    QString weekBill;
    QString laterBill;
};

// Seeds one day of data around the harness date, Tuesday 15 December 2026. It makes seven tasks
// due 1 to 7 December (overdue), two due on the 15th, one with no date, one daily habit, and three
// bills due on the 10th (overdue), the 22nd (exactly seven days ahead) and the 23rd (eight days
// ahead). It also adds deadlines on the 10th and in May 2027, and a started run of a checklist
// template, so the checklist widget has one run in progress.
Fixture addDay(AppContext &context)
{
    Fixture f;
    tasks::TaskStore &tasks = context.taskStore();
    // The day is zero-padded to two digits (width 2, base 10, '0'), so day 1 gives "2026-12-01"
    // and the date stays in ISO form.
    for (int day = 1; day <= 7; ++day)
        tasks.createTask({ { "title", QStringLiteral("Overdue %1").arg(day) },
                           { "dueDate", QStringLiteral("2026-12-%1").arg(day, 2, 10, QLatin1Char('0')) } });
    tasks.createTask({ { "title", "Call the garage" }, { "dueDate", "2026-12-15" } });
    tasks.createTask({ { "title", "Water the plants" }, { "dueDate", "2026-12-15" }, { "tags", QStringList { "home" } } });
    // With no due date, this task is counted neither overdue nor today, which keeps the chips at 7
    // overdue and 2 today.
    tasks.createTask({ { "title", "Someday" } });
    f.habit = context.habitStore()
                  .createHabit("Stretch", "🧘", "#30D158", { { "type", "daily" } })
                  .id();
    bills::FinanceStore &finance = context.financeStore();
    f.overdueBill = finance.createBill({ { "name", "Rent" }, { "amountCents", 125000 }, { "nextDueDate", "2026-12-10" } }).id();
    f.weekBill = finance.createBill({ { "name", "Energy" }, { "amountCents", 14500 }, { "nextDueDate", "2026-12-22" } }).id();
    f.laterBill = finance.createBill({ { "name", "Water" }, { "amountCents", 2100 }, { "nextDueDate", "2026-12-23" } }).id();
    deadlines::DeadlineStore &deadlineStore = context.deadlineStore();
    deadlineStore.create({ { "title", "Passport renewal" }, { "date", "2026-12-10" } });
    deadlineStore.create({ { "title", "Tax return" }, { "date", "2027-05-01" } });
    checklists::ChecklistStore &checklists = context.checklistStore();
    const QVariantList items { QVariantMap { { "text", "Passport" } }, QVariantMap { { "text", "Tickets" } } };
    const QString trip = checklists.createTemplate("Packing", {}, { QVariantMap { { "title", "" }, { "items", items } } }).id();
    checklists.startRun(trip);
    return f;
}

QStringList ids(const QVariantList &rows)
{
    QStringList result;
    for (const QVariant &row : rows)
        result.append(row.toMap().value("id").toString());
    return result;
}

} // namespace

// Each slot builds its own UiHarness on a new vault, so nothing carries over from one slot to the
// next.
class TodayScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widgetsShowTheDay();
    void customising();
    void greetingZoneAndBackupReminder();
    void screenshots_data();
    void screenshots();
};

void TodayScreensTest::widgetsShowTheDay()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    const Fixture f = addDay(ui.context());
    today::TodayPage &page = ui.context().todayPage();
    ui.go(QStringLiteral("/"));
    // 09:00 UTC is 10:00 in Amsterdam.
    QVERIFY(ui.waitFor(QStringLiteral("Good morning")));
    QVERIFY(ui.waitFor(QStringLiteral("Tuesday 15 December 2026")));
    // The counts trace back to addDay: Overdue 1 to 7, the two tasks on the 15th, the unticked
    // Stretch habit, Rent on the 10th, and Energy on the 22nd. QVERIFY2 names the chip that
    // failed.
    for (const char *chip : { "7 overdue tasks", "2 tasks today", "1 habit to go", "1 overdue bill", "1 bill due this week" })
        QVERIFY2(ui.waitFor(QString::fromUtf8(chip)), chip);

    // Seven overdue and two today: six rows, all overdue, "+ 3 more" to Overdue.
    QVERIFY(ui.waitFor(QStringLiteral("7 overdue · 2 due today")));
    // Nine tasks qualify, but the widget holds six rows. Overdue ones come first, oldest first, so
    // rows 0 to 5 are Overdue 1 to 6 and the remaining 9 - 6 = 3 go behind "+ 3 more".
    QCOMPARE(page.tasks()->rowCount(), 6);
    for (int row = 0; row < 6; ++row)
        QCOMPARE(page.tasks()->index(row, 0).data(page.tasks()->roleNames().key("title")).toString(),
                 QStringLiteral("Overdue %1").arg(row + 1));
    QVERIFY(ui.find(QStringLiteral("Overdue 6")));
    // Rows made while the widget was still loading show their due date too.
    QVERIFY(ui.find(QStringLiteral("01-12-2026")));
    // Overdue 7 is the seventh overdue task, one past the six rows shown.
    QVERIFY(!ui.find(QStringLiteral("Overdue 7")));
    QVERIFY(ui.click(QStringLiteral("+ 3 more")));
    // The route may change after the click returns, so the path is polled rather than read once.
    QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/tasks/overdue"));
    // Back on Today so the remaining widgets can be checked.
    ui.go(QStringLiteral("/"));

    // A bill due in exactly 7 days shows, one due in 8 does not.
    QCOMPARE(page.billIds(), (QStringList { f.overdueBill, f.weekBill }));
    QVERIFY(ui.waitFor(QStringLiteral("Energy")));
    // The "Water the plants" task is off the page as well, because all six task rows are overdue
    // ones.
    QVERIFY(!ui.find(QStringLiteral("Water")));

    // Tick the habit from its widget.
    QVERIFY(ui.waitFor(QStringLiteral("0 of 1 done today")));
    // Kind::Button limits the search to a button labelled Stretch, which is the tick control.
    QQuickItem *tick = ui.find(QStringLiteral("Stretch"), UiHarness::Kind::Button);
    QVERIFY(tick);
    ui.click(tick);
    QVERIFY(ui.waitFor(QStringLiteral("1 of 1 done today")));
    // The completion must reach the habit record's Completions list, not just the widget text.
    QVERIFY(ui.context().habitStore().findHabit(f.habit).list(habits::Completions).size() == 1);
    // The "habit to go" chip disappears once no habit is left to tick.
    QVERIFY(ui.waitUntilGone(QStringLiteral("1 habit to go")));

    // Pay the overdue rent from the bills widget.
    QVERIFY(ui.click(QStringLiteral("Mark “Rent” paid")));
    // toastSaid returns the toast's text; a non-empty result means the toast appeared.
    QVERIFY(!ui.toastSaid(QStringLiteral("Rent paid")).isEmpty());
    QVERIFY(ui.waitUntilGone(QStringLiteral("1 overdue bill")));
    // With Rent paid, only the bill due within the week remains.
    QCOMPARE(page.billIds(), QStringList { f.weekBill });

    // Quick add: an Inbox task due today.
    QVERIFY(ui.typeInto(QStringLiteral("Add a task for today"), QStringLiteral("Buy stamps")));
    // Return submits the quick-add field.
    ui.press(Qt::Key_Return);
    QCOMPARE(ui.toastSaid(QStringLiteral("Task added for today")), QStringLiteral("Task added for today"));
    bool found = false;
    for (const records::Record &task : ui.context().taskStore().tasks()) {
        if (task.text(tasks::Title) == QLatin1String("Buy stamps")) {
            found = true;
            // The new task is due on the harness date and has no list, which makes it an Inbox
            // task.
            QCOMPARE(task.text(tasks::DueDate), QStringLiteral("2026-12-15"));
            QVERIFY(task.at(tasks::ListId).isEmptyValue());
        }
    }
    QVERIFY(found);
    // The tasks-today chip goes from 2 to 3 with the quick-added task.
    QVERIFY(ui.waitFor(QStringLiteral("3 tasks today")));


    // The overdue deadline needs attention; the one in May does not.
    QVERIFY(ui.waitFor(QStringLiteral("1 coming up · 1 overdue")));
    QVERIFY(ui.find(QStringLiteral("Passport renewal")));
    QVERIFY(!ui.find(QStringLiteral("Tax return")));

    // The checklist in progress.
    QVERIFY(ui.waitFor(QStringLiteral("1 in progress")));
    QVERIFY(ui.find(QStringLiteral("Packing")));
}

void TodayScreensTest::customising()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    addDay(ui.context());
    settings::SettingsStore &settings = ui.context().settings();
    ui.go(QStringLiteral("/"));
    QVERIFY(ui.click(QStringLiteral("Customize")));
    QVERIFY(ui.waitFor(QStringLiteral("Drag the handles to reorder. Changes are saved straight away.")));
    // Reset layout is offered only once the layout differs from the default.
    QVERIFY(!ui.find(QStringLiteral("Reset layout")));

    // Hide, then undo from the toast.
    QVERIFY(ui.click(QStringLiteral("Hide Habits")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Habits hidden")), QStringLiteral("Habits hidden"));
    // The settings store widget keys such as "habits", not their titles.
    QCOMPARE(settings.settings().dashboard.hidden, QStringList { "habits" });
    QVERIFY(ui.waitFor(QStringLiteral("Hidden widgets")));
    QVERIFY(ui.click(QStringLiteral("Undo")));
    // Undo runs from the toast action, so the hidden list is polled until it is empty.
    QTRY_VERIFY(settings.settings().dashboard.hidden.isEmpty());

    // Move "Bills due soon" up by keyboard: pick up, Up, put down.
    QQuickItem *handle = ui.waitFor(QStringLiteral("Reorder “Bills due soon”"));
    QVERIFY(handle);
    handle->forceActiveFocus();
    ui.press(Qt::Key_Space);
    ui.press(Qt::Key_Up);
    ui.press(Qt::Key_Space);
    QTRY_COMPARE(settings.settings().dashboard.order.mid(0, 4), (QStringList { "greeting", "tasks", "bills", "habits" }));
    // After the move the layout is no longer the default, so Reset layout appears.
    QVERIFY(ui.waitFor(QStringLiteral("Reset layout")));

    // By touch: a quick swipe over a grip moves nothing; holding it first
    // (150 ms) drags the row, here "Checklists" one place up.
    static QPointingDevice *finger = QTest::createTouchDevice();
    const QStringList before = settings.settings().dashboard.order;
    QQuickItem *grip = ui.waitFor(QStringLiteral("Reorder “Checklists”"));
    QVERIFY(grip);
    // The swipe presses at the grip's centre, optionally holds, then moves 8 steps of 8 px upward
    // every 16 ms (64 px in all). It releases at that point and waits 100 ms.
    const auto swipe = [&](int holdMs) {
        const QPoint start = grip->mapToScene(QPointF(grip->width() / 2, grip->height() / 2)).toPoint();
        QTest::touchEvent(ui.window(), finger).press(0, start);
        QTest::qWait(holdMs);
        for (int step = 1; step <= 8; ++step) {
            QTest::touchEvent(ui.window(), finger).move(0, start + QPoint(0, -8 * step));
            QTest::qWait(16);
        }
        QTest::touchEvent(ui.window(), finger).release(0, start + QPoint(0, -64));
        QTest::qWait(100);
    };
    // With no hold the gesture counts as a swipe, so the order must equal the saved copy straight
    // away.
    swipe(0);
    QCOMPARE(settings.settings().dashboard.order, before);
    // A 300 ms hold is past the 150 ms needed, so the 64 px upward drag moves Checklists exactly
    // one place.
    swipe(300);
    QTRY_COMPARE(settings.settings().dashboard.order.indexOf("checklists"), before.indexOf("checklists") - 1);

    QVERIFY(ui.click(QStringLiteral("Reset layout")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Dashboard layout reset")), QStringLiteral("Dashboard layout reset"));
    // The whole dashboard (order and hidden list) must equal defaultDashboard().
    QCOMPARE(settings.settings().dashboard, settings::Settings::defaultDashboard());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    // Undo brings back the keyboard move, so positions 2 and 3 are bills then habits again.
    QTRY_COMPARE(settings.settings().dashboard.order.mid(2, 2), (QStringList { "bills", "habits" }));

    // Everything hidden.
    for (const char *title : { "Greeting", "Today's tasks", "Habits", "Bills due soon", "Deadlines",
                                   "Reading & Media", "Checklists", "Vehicles", "Business", "Meals", "Career", "Home",
                                   "Vault", "Travel", "Wishlist", "Dreams & Goals" })
        QVERIFY2(ui.click(QStringLiteral("Hide ") + QString::fromUtf8(title)), title);
    // While customising, the empty state has its own wording, different from the one shown after
    // Done.
    QVERIFY(ui.waitFor(QStringLiteral("All widgets are hidden. Show one below.")));
    QVERIFY(ui.click(QStringLiteral("Done")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Dashboard layout saved")), QStringLiteral("Dashboard layout saved"));
    QVERIFY(ui.waitFor(QStringLiteral("Your dashboard is empty")));
    QVERIFY(ui.find(QStringLiteral("All widgets are hidden. Choose which ones to show.")));
    QVERIFY(ui.click(QStringLiteral("Customize")));
    QVERIFY(ui.click(QStringLiteral("Show Habits")));
    QVERIFY(ui.click(QStringLiteral("Done")));
    // The habit widget returns with the habit still unticked.
    QVERIFY(ui.waitFor(QStringLiteral("0 of 1 done today")));
    QVERIFY(!ui.find(QStringLiteral("Your dashboard is empty")));
}

void TodayScreensTest::greetingZoneAndBackupReminder()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    today::TodayPage &page = ui.context().todayPage();
    settings::SettingsStore &settings = ui.context().settings();
    ui.go(QStringLiteral("/"));
    // The harness clock stands at 09:00 UTC.
    QVERIFY(ui.waitFor(QStringLiteral("Good morning")));
    // 09:00 UTC is 04:00 in New York: the configured zone counts, not the device's.
    settings.update(QCborMap { { QStringLiteral("timeZone"), QStringLiteral("America/New_York") },
                               { QStringLiteral("displayName"), QStringLiteral(" <i>Sam</i> ") } });
    // The name is shown as typed, never read as markup.
    QQuickItem *greeting = ui.waitFor(QStringLiteral("Good night, <i>Sam</i>"));
    QVERIFY(greeting);
    // textFormat is read as an int and compared with the enum's value.
    QCOMPARE(greeting->property("textFormat").toInt(), 0); // Text.PlainText

    // Only the seeded bill categories and life areas: no reminder, however long.
    ui.clock().advanceMs(40LL * 24 * 3600 * 1000);
    page.refresh();
    QVERIFY(page.reminderText().isEmpty());

    // A record of one's own, 30 days old, and no backup yet.
    ui.context().taskStore().createTask({ { "title", "First" } });
    // One minute short of 30 days after the first own record, no reminder shows; the next minute
    // reaches exactly 30 days and the reminder appears.
    ui.clock().advanceMs(30LL * 24 * 3600 * 1000 - 60000);
    page.refresh();
    QVERIFY(page.reminderText().isEmpty());
    ui.clock().advanceMs(60000);
    page.refresh();
    QVERIFY(ui.waitFor(QStringLiteral("Time for a backup")));
    QVERIFY(ui.find(QStringLiteral("You haven't backed up your data yet. Your data only lives on this device.")));
    // Later snoozes the reminder for a week: 6 days on it is still hidden, and 8 days on it shows
    // again.
    QVERIFY(ui.click(QStringLiteral("Later")));
    QCOMPARE(ui.toastSaid(QStringLiteral("OK, we'll remind you again in a week")),
             QStringLiteral("OK, we'll remind you again in a week"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Time for a backup")));
    ui.clock().advanceMs(6LL * 24 * 3600 * 1000);
    page.refresh();
    QVERIFY(page.reminderText().isEmpty());
    ui.clock().advanceMs(2LL * 24 * 3600 * 1000);
    page.refresh();
    QVERIFY(ui.waitFor(QStringLiteral("Time for a backup")));
    // Back up now goes to the data page.
    QVERIFY(ui.click(QStringLiteral("Back up now")));
    QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/data"));
}

void TodayScreensTest::screenshots_data()
{
    // Adds the rows whose dark and width columns screenshots() fetches.
    UiHarness::addScreenshotRows();
}

void TodayScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1000);
    ui.context().settings().update(QCborMap { { QStringLiteral("theme"), dark ? "dark" : "light" } });
    // For example, dark at a width above 700 gives "dark-wide", and any width of 700 or less gives
    // "narrow".
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    ui.go(QStringLiteral("/"));
    // The empty-state texts confirm the new vault's page has rendered before the first shot.
    QVERIFY(ui.waitFor(QStringLiteral("No habits yet.")));
    QVERIFY(ui.find(QStringLiteral("No deadlines yet.")));
    // Toasts are dismissed and a short wait follows, so the shot shows no toast; screenshot() must
    // return a non-empty result.
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("today-empty-%1").arg(suffix)).isEmpty());

    addDay(ui.context());
    // A display name makes the greeting include it ("Good morning, Anna").
    ui.context().settings().update(QCborMap { { QStringLiteral("displayName"), QStringLiteral("Anna") } });
    QVERIFY(ui.waitFor(QStringLiteral("Good morning, Anna")));
    QVERIFY(ui.waitFor(QStringLiteral("0 of 1 done today")));
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("today-%1").arg(suffix)).isEmpty());

    QVERIFY(ui.click(QStringLiteral("Customize")));
    // Hiding one widget makes the Hidden widgets section appear in the customising shot.
    QVERIFY(ui.click(QStringLiteral("Hide Deadlines")));
    ui.dismissToasts();
    QVERIFY(ui.waitFor(QStringLiteral("Hidden widgets")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("today-customising-%1").arg(suffix)).isEmpty());
}

QTEST_MAIN(TodayScreensTest)
#include "tst_TodayScreens.moc"
