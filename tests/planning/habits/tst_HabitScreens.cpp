// The habit screens in the real application, offscreen, driven like a
// user: adding a habit, ticking today and a past day in the grid and seeing
// the streak change, undoing a delete, reordering from the keyboard, and
// screenshots of the page and the editor.

#include "UiHarness.h"

#include "AppContext.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "LockController.h"
#include "Router.h"
#include "Theme.h"
#include "Toasts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::habits;

namespace {

// Returns the first habit, in store order, whose name matches exactly, or an empty Record when
// there is none.
records::Record habitNamed(UiHarness &ui, const QString &name)
{
    for (const records::Record &habit : ui.context().habitStore().habits()) {
        if (habit.text(Name) == name)
            return habit;
    }
    return {};
}

// Names come back in store order, which is how reorderFromTheKeyboard reads the effect of the key
// presses.
QStringList habitNames(UiHarness &ui)
{
    QStringList names;
    for (const records::Record &habit : ui.context().habitStore().habits())
        names << habit.text(Name);
    return names;
}

} // namespace

class HabitScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addTickAndFixAPastDay();
    void deleteAndUndo();
    void reorderFromTheKeyboard();
    void screenshots_data();
    void screenshots();
};

// Clicking "Add habit" with an empty name shows the validation text and keeps the editor open.
// Grid cells are labelled dd-MM-yyyy, with 15-12-2026 as today.
void HabitScreensTest::addTickAndFixAPastDay()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.go(QStringLiteral("/habits"));
    QVERIFY(ui.waitFor(QStringLiteral("Build a habit")));
    QVERIFY(ui.click(QStringLiteral("Add a habit")));
    QVERIFY(ui.waitFor(QStringLiteral("New habit")));
    QVERIFY(ui.click(QStringLiteral("Add habit")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the habit a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Drink water")));
    QVERIFY(ui.click(QStringLiteral("Icon 💧")));
    QVERIFY(ui.click(QStringLiteral("Add habit")));
    // toastSaid returns the toast's text, so comparing it with the expected text shows both that
    // the toast appeared and what it said.
    QCOMPARE(ui.toastSaid(QStringLiteral("Habit “Drink water” added")), QStringLiteral("Habit “Drink water” added"));
    // The editor is confirmed closed before the store is read, so the saved icon is the one
    // chosen.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Add habit")));
    QCOMPARE(habitNamed(ui, QStringLiteral("Drink water")).text(Icon), QStringLiteral("💧"));
    QVERIFY(ui.waitFor(QStringLiteral("0 of 1 done today")));

    // Today, from the card's button.
    QVERIFY(ui.click(QStringLiteral("Mark “Drink water” done today")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Drink water: done today")), QStringLiteral("Drink water: done today"));
    QVERIFY(ui.waitFor(QStringLiteral("1 of 1 done today")));
    QVERIFY(ui.waitFor(QStringLiteral("Streak: 1 d")));

    // Yesterday, from the calendar: the streak grows to two days.
    QVERIFY(ui.click(QStringLiteral("14-12-2026: not done. Click to change.")));
    // Ticking 14 December next to today's tick makes two consecutive days, which the toast and the
    // card both report.
    QCOMPARE(ui.toastSaid(QStringLiteral("Drink water: done 14-12-2026 · 2 days streak")),
             QStringLiteral("Drink water: done 14-12-2026 · 2 days streak"));
    QVERIFY(ui.waitFor(QStringLiteral("Streak: 2 d")));
    QVERIFY(ui.find(QStringLiteral("14-12-2026: done. Click to change.")));
    // Tomorrow cannot be ticked.
    QQuickItem *tomorrow = ui.find(QStringLiteral("16-12-2026: upcoming"));
    QVERIFY(tomorrow);
    // A future day is shown but disabled.
    QVERIFY(!tomorrow->isEnabled());
    // The sidebar has nothing left for today.
    QCOMPARE(ui.context().habitStore().leftToday(), 0);
}

void HabitScreensTest::deleteAndUndo()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    HabitStore &store = ui.context().habitStore();
    // The habit is created through the store rather than the editor, and one past day is ticked,
    // so the restore can be checked against a non-empty history.
    const QString id = store.createHabit(QStringLiteral("Stretch"), QStringLiteral("🧘"), QStringLiteral("#BF5AF2"),
                                         { { "type", "daily" } }).id();
    store.toggleDay(id, QDate(2026, 12, 10));
    ui.go(QStringLiteral("/habits"));
    QVERIFY(ui.click(QStringLiteral("Options for “Stretch”")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete “Stretch”?")));
    QVERIFY(ui.find(QStringLiteral(
        "The habit and its whole history are deleted. To keep the history, archive it instead.")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Stretch deleted")), QStringLiteral("Stretch deleted"));
    QVERIFY(store.habits().isEmpty());
    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Stretch”?")));
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Habit restored")), QStringLiteral("Habit restored"));
    // Undo brings the history back as well, with its one completion.
    QCOMPARE(store.findHabit(id).list(Completions).size(), 1);
    QVERIFY(ui.waitFor(QStringLiteral("Stretch")));

    // Archived habits wait behind their toggle.
    QVERIFY(ui.click(QStringLiteral("Options for “Stretch”")));
    QVERIFY(ui.click(QStringLiteral("Archive")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Stretch archived")), QStringLiteral("Stretch archived"));
    // Once archived, the only habit leaves the active list, and the toggle shows the archived
    // count.
    QVERIFY(ui.waitFor(QStringLiteral("No active habits")));
    QVERIFY(ui.click(QStringLiteral("Show archived (1)")));
    QVERIFY(ui.waitFor(QStringLiteral("Options for “Stretch”")));
}

void HabitScreensTest::reorderFromTheKeyboard()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    HabitStore &store = ui.context().habitStore();
    // The habits are created in the order Read, Run, Write, which places Write last.
    for (const char *name : { "Read", "Run", "Write" })
        store.createHabit(QString::fromUtf8(name), QStringLiteral("✅"), QStringLiteral("#30D158"), { { "type", "daily" } });
    ui.go(QStringLiteral("/habits"));
    QQuickItem *handle = ui.waitFor(QStringLiteral("Reorder “Write”"));
    QVERIFY(handle);
    // Space picks up the focused handle, the two Up presses move Write from third to first, and
    // Space drops it.
    handle->forceActiveFocus();
    ui.press(Qt::Key_Space);
    ui.press(Qt::Key_Up);
    ui.press(Qt::Key_Up);
    ui.press(Qt::Key_Space);
    // QTRY_COMPARE polls, because the store may update after the key events have been handled.
    QTRY_COMPARE(habitNames(ui), QStringList({ "Write", "Read", "Run" }));
}

void HabitScreensTest::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    // Each row pairs a theme with a wide or a narrow width, giving four captures per screen.
    QTest::newRow("light-1280") << false << 1280;
    QTest::newRow("dark-1280") << true << 1280;
    QTest::newRow("light-420") << false << 420;
    QTest::newRow("dark-420") << true << 420;
}

void HabitScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    ui.resize(width, 900);
    HabitStore &store = ui.context().habitStore();
    const QString water = store.createHabit(QStringLiteral("Drink water"), QStringLiteral("💧"), QStringLiteral("#64D2FF"),
                                            { { "type", "daily" } }).id();
    const QString gym = store.createHabit(QStringLiteral("Gym"), QStringLiteral("💪"), QStringLiteral("#FF453A"),
                                          { { "type", "weekdays" }, { "days", QVariantList { 1, 3, 5 } } }).id();
    const QString read = store.createHabit(QStringLiteral("Read 20 minutes"), QStringLiteral("📚"), QStringLiteral("#FF9F0A"),
                                           { { "type", "perWeek" }, { "times", 3 } }).id();
    // This builds 60 days of mixed history up to today. Water skips one day a week (back % 7 ==
    // 3). Gym is ticked on odd ISO weekdays, which include Sunday, though every eleventh day is
    // skipped. Read is ticked every third day.
    for (int back = 0; back < 60; ++back) {
        const QDate day = QDate(2026, 12, 15).addDays(-back);
        if (back % 7 != 3)
            store.toggleDay(water, day);
        if (day.dayOfWeek() % 2 == 1 && back % 11 != 0)
            store.toggleDay(gym, day);
        if (back % 3 == 0)
            store.toggleDay(read, day);
    }
    ui.go(QStringLiteral("/habits"));
    QVERIFY(ui.waitFor(QStringLiteral("Drink water")));
    // Toasts are dismissed before the capture so that they do not cover the page.
    ui.dismissToasts();
    // The file name carries the row's data tag, giving one image per row. A non-empty result is
    // the only check made.
    QVERIFY(!ui.screenshot(QStringLiteral("habits-page-") + QString::fromLatin1(QTest::currentDataTag())).isEmpty());
    QVERIFY(ui.click(QStringLiteral("Options for “Gym”")));
    QVERIFY(ui.click(QStringLiteral("Edit")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit habit")));
    QVERIFY(!ui.screenshot(QStringLiteral("habits-editor-") + QString::fromLatin1(QTest::currentDataTag())).isEmpty());
}

QTEST_MAIN(HabitScreensTest)
#include "tst_HabitScreens.moc"
