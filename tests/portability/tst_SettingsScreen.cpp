// The settings page in the real application, offscreen, driven like a user:
// theme (the window follows at once), accent, time zone (the page's "today"
// follows), currency (amounts re-render), auto-lock, a module switched off
// and on again, the name rule, clear all data with undo, sample data with
// undo, the sidebar order by keyboard; screenshots of the
// whole page light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "Formats.h"
#include "Navigation.h"
#include "SettingsStore.h"
#include "TaskStore.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;

namespace {

// Depth-first search that checks the item itself before its children, returning the first item
// whose object name matches, or null.
QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// Searches again from the window's content item until a match appears or 5 s pass; the assignment
// inside the lambda keeps the match, and null is returned on timeout.
QQuickItem *named(UiHarness &ui, const QString &name)
{
    QQuickItem *found = nullptr;
    QTest::qWaitFor([&] { return (found = findNamed(ui.window()->contentItem(), name)) != nullptr; }, 5000);
    return found;
}

// Focuses a choice's box and moves its selection with the arrow keys, as a
// keyboard user does.
bool chooseWithKeys(UiHarness &ui, const QString &choice, int steps)
{
    QQuickItem *field = named(ui, choice);
    if (!field)
        return false;
    // The field exposes its inner choice box through a "box" property; the sign of steps picks the
    // direction, so 1 means one Down press and -2 means two Up presses.
    auto *box = field->property("box").value<QQuickItem *>();
    if (!box)
        return false;
    box->forceActiveFocus();
    for (int i = 0; i < qAbs(steps); ++i)
        ui.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    return true;
}

// Scrolls the page so that the item is on screen, as a user would.
void reveal(QQuickItem *item)
{
    // Walks up the ancestors to the first interactive flickable; when there is none, nothing
    // scrolls and the item is clicked where it is.
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        // The page's own scroller, not a list inside it.
        if (parent->inherits("QQuickFlickable") && parent->property("interactive").toBool()) {
            auto *content = parent->property("contentItem").value<QQuickItem *>();
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            // Places the item a third of the way down the view, never above the top: for y 900 in
            // a 600-high page, contentY becomes 700.
            parent->setProperty("contentY", qMax<qreal>(0, y - parent->height() / 3));
            // A short wait lets the scrolled page settle before it is clicked.
            QTest::qWait(50);
            return;
        }
    }
}

// Scrolls to the control with this text or accessible name and clicks it.
bool clickOnPage(UiHarness &ui, const QString &text)
{
    // Only items of the button kind match, waited for up to 5 s; false is returned if none
    // appears.
    QQuickItem *item = ui.waitFor(text, 5000, UiHarness::Kind::Button);
    if (!item)
        return false;
    reveal(item);
    ui.click(item);
    return true;
}

// Returns the first visible text that starts with the prefix, or an empty string, so the tail of a
// description can change while the prefix finds it.
QString headingDescription(UiHarness &ui, const QString &prefix)
{
    for (const QString &text : ui.visibleTexts()) {
        if (text.startsWith(prefix))
            return text;
    }
    return {};
}

// Reads the live navigation sections, not the settings, so it tells whether the sidebar really
// shows the module with this id.
bool sidebarHas(UiHarness &ui, const QString &id)
{
    for (const QVariant &section : ui.context().navigation().sections()) {
        if (section.toMap().value(QStringLiteral("id")).toString() == id)
            return true;
    }
    return false;
}

} // namespace

class SettingsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySettingTakesEffectAtOnce();
    void moduleSwitchAndClearAllData();
    void sampleDataAndUndo();
    void sidebarOrderByKeyboardAndReset();
    void screenshots_data();
    void screenshots();
};

// Each slot builds its own UiHarness on a new vault, so settings and records changed by one test
// never reach the next.
void SettingsScreenTest::sidebarOrderByKeyboardAndReset()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.go(QStringLiteral("/settings"));
    QVERIFY(ui.waitFor(QStringLiteral("Sidebar order")));
    settings::SettingsStore &settings = ui.context().settings();
    const QStringList defaults = settings::Settings::defaultNavOrder();
    QCOMPARE(settings.settings().navOrder, defaults);
    // Habits must sit second in the default order so that a single Up move makes it first and
    // pushes Today to second.
    QCOMPARE(defaults.indexOf(QStringLiteral("habits")), 1);
    QQuickItem *reset = ui.find(QStringLiteral("Reset to default order"), UiHarness::Kind::Button);
    QVERIFY(reset);
    // Reset stays disabled while the stored order equals the default, as it does on a new vault.
    QVERIFY(!reset->isEnabled());

    // Space picks Habits up, Up moves it above Today, Space puts it down.
    QQuickItem *handle = ui.waitFor(QStringLiteral("Reorder “Habits”"));
    // The drag handle is found by its accessible name, so this path uses only the keyboard and
    // never the pointer.
    QVERIFY(handle);
    handle->forceActiveFocus();
    ui.press(Qt::Key_Space);
    ui.press(Qt::Key_Up);
    ui.press(Qt::Key_Space);
    // Polled for up to 2 s rather than read once; this first check is on the stored order alone.
    QVERIFY(QTest::qWaitFor([&] { return settings.settings().navOrder.value(0) == QLatin1String("habits"); }, 2000));
    QCOMPARE(settings.settings().navOrder.value(1), QStringLiteral("today"));
    // The navigation model is checked as well, so the sidebar itself has to follow the stored
    // order and not only the settings.
    QCOMPARE(ui.context().navigation().sections().first().toMap().value("id").toString(), QStringLiteral("habits"));

    // The arrow buttons move one place.
    QVERIFY(clickOnPage(ui, QStringLiteral("Move “Today” up")));
    QVERIFY(QTest::qWaitFor([&] { return settings.settings().navOrder == defaults; }, 2000));
    QVERIFY(clickOnPage(ui, QStringLiteral("Move “Today” down")));
    QVERIFY(QTest::qWaitFor([&] { return settings.settings().navOrder.value(0) == QLatin1String("habits"); }, 2000));

    // Reset with undo.
    QVERIFY(QTest::qWaitFor([&] { return reset->isEnabled(); }, 2000));
    QVERIFY(clickOnPage(ui, QStringLiteral("Reset to default order")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Sidebar order reset")), QStringLiteral("Sidebar order reset"));
    // The order is back to the default right after the click, before any undo.
    QCOMPARE(settings.settings().navOrder, defaults);
    // Undo from the reset toast must bring back the custom order with Habits first.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QVERIFY(QTest::qWaitFor([&] { return settings.settings().navOrder.value(0) == QLatin1String("habits"); }, 2000));
}

// Each setting is changed through the page, then checked in the stored settings and in what the
// page or window shows.
void SettingsScreenTest::everySettingTakesEffectAtOnce()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.go(QStringLiteral("/settings"));
    QVERIFY(ui.waitFor(QStringLiteral("Changes are saved automatically.")));
    settings::SettingsStore &settings = ui.context().settings();

    // Theme: the window follows at once.
    QVERIFY(ui.click(QStringLiteral("Dark")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Theme updated")), QStringLiteral("Theme updated"));
    QCOMPARE(settings.settings().theme, QStringLiteral("dark"));
    // The theme object reports dark as soon as the toast appears, with no reload of the window.
    QVERIFY(ui.context().theme().dark());
    QVERIFY(ui.click(QStringLiteral("Light")));
    // Switching back to light is only polled, not confirmed by a toast.
    QVERIFY(QTest::qWaitFor([&] { return !ui.context().theme().dark(); }, 2000));

    // Accent swatch, then a custom colour with a wrong one first.
    QQuickItem *orange = named(ui, QStringLiteral("swatch-Orange"));
    QVERIFY(orange);
    reveal(orange);
    ui.click(orange);
    QCOMPARE(ui.toastSaid(QStringLiteral("Accent colour set to Orange")), QStringLiteral("Accent colour set to Orange"));
    // Both sides are upper-cased because the theme's colour name and the stored accent may differ
    // only in letter case.
    QCOMPARE(ui.context().theme().accent().name(QColor::HexRgb).toUpper(), settings.settings().accent.toUpper());
    // The G is not a hex digit, so Apply must show the format message instead of saving.
    QVERIFY(ui.typeInto(QStringLiteral("Custom colour"), QStringLiteral("#12G456")));
    QVERIFY(ui.click(QStringLiteral("Apply")));
    QVERIFY(ui.waitFor(QStringLiteral("Use 6 hex digits, like #0A84FF.")));
    QQuickItem *hex = ui.find(QStringLiteral("Custom colour"), UiHarness::Kind::Input);
    QVERIFY(hex);
    hex->forceActiveFocus();
    // Ctrl+A selects the rejected text so that typing replaces it instead of appending to it.
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("0a84ff"));
    QVERIFY(ui.click(QStringLiteral("Apply")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Custom accent colour saved")), QStringLiteral("Custom accent colour saved"));
    // The colour is typed in lower case but stored in upper case, so a mixed-case value is never
    // stored.
    QCOMPARE(settings.settings().accent, QStringLiteral("#0A84FF"));

    // Time zone, filtered by typing: 09:00 UTC is still the 14th in Pago Pago.
    QVERIFY(headingDescription(ui, QStringLiteral("Today is ")).startsWith(QStringLiteral("Today is 15-12-2026")));
    // Typing filters the zone list; one Down step on the choice box then selects the zone, which
    // is saved without any further confirmation.
    QVERIFY(ui.typeInto(QStringLiteral("Time zone"), QStringLiteral("pago pago")));
    QVERIFY(chooseWithKeys(ui, QStringLiteral("zoneChoice"), 1));
    QCOMPARE(ui.toastSaid(QStringLiteral("Time zone updated")), QStringLiteral("Time zone updated"));
    QCOMPARE(settings.settings().timeZone, QStringLiteral("Pacific/Pago_Pago"));
    QVERIFY(QTest::qWaitFor([&] {
        return headingDescription(ui, QStringLiteral("Today is ")).startsWith(QStringLiteral("Today is 14-12-2026"));
    }, 2000));

    // Currency: the example amount re-renders.
    const QString euros = headingDescription(ui, QStringLiteral("Example: "));
    // A new vault starts with euros, so the example amount shows the euro sign before any change.
    QVERIFY(euros.contains(QStringLiteral("€")));
    QVERIFY(chooseWithKeys(ui, QStringLiteral("currencyChoice"), 1));
    QCOMPARE(ui.toastSaid(QStringLiteral("Settings saved")), QStringLiteral("Settings saved"));
    // One step down from the default currency selects USD, and the example below it must switch to
    // the dollar sign.
    QCOMPARE(settings.settings().currency, QStringLiteral("USD"));
    QVERIFY(QTest::qWaitFor([&] { return headingDescription(ui, QStringLiteral("Example: ")).contains(QStringLiteral("$")); },
                            2000));

    // Auto-lock.
    const int before = settings.settings().autoLockMinutes;
    QVERIFY(chooseWithKeys(ui, QStringLiteral("autoLockChoice"), 1));
    QCOMPARE(ui.toastSaid(QStringLiteral("Auto-lock updated")), QStringLiteral("Auto-lock updated"));
    QVERIFY(settings.settings().autoLockMinutes != before);

    // The name: 41 characters show the message and are not saved.
    QVERIFY(ui.typeInto(QStringLiteral("Your name"), QString(41, QLatin1Char('a'))));
    QVERIFY(ui.waitFor(QStringLiteral("Keep it to 40 characters or fewer.")));
    // Return with too long a name saves nothing, so the stored name stays empty.
    ui.press(Qt::Key_Return);
    QCOMPARE(settings.settings().displayName, QString());
    QQuickItem *name = ui.find(QStringLiteral("Your name"), UiHarness::Kind::Input);
    QVERIFY(name);
    name->forceActiveFocus();
    // Ctrl+A selects all 41 characters so the valid name replaces them.
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("Sanne"));
    ui.press(Qt::Key_Return);
    QCOMPARE(ui.toastSaid(QStringLiteral("Hello, Sanne! Name saved")), QStringLiteral("Hello, Sanne! Name saved"));
    QCOMPARE(settings.settings().displayName, QStringLiteral("Sanne"));
}

// Switching a module off must remove it from the sidebar and block its pages, and clear all data
// must be undoable.
void SettingsScreenTest::moduleSwitchAndClearAllData()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // One task exists before the page opens, so clearing has something to remove and undo has
    // something to bring back.
    ui.context().taskStore().createTask({ { "title", "Pay the rent" } });
    ui.go(QStringLiteral("/settings"));
    QVERIFY(ui.waitFor(QStringLiteral("Changes are saved automatically.")));

    QVERIFY(sidebarHas(ui, QStringLiteral("meals")));
    // The module switch is found by its object name, since its visible label may not be unique on
    // the page.
    QQuickItem *meals = named(ui, QStringLiteral("module-mealsEnabled"));
    QVERIFY(meals);
    reveal(meals);
    ui.click(meals);
    QCOMPARE(ui.toastSaid(QStringLiteral("Meals switched off")), QStringLiteral("Meals switched off"));
    QVERIFY(!ui.context().settings().settings().mealsEnabled);
    QVERIFY(!sidebarHas(ui, QStringLiteral("meals")));
    // Its pages say so and lead back to the switch.
    ui.go(QStringLiteral("/meals/plan"));
    QVERIFY(ui.waitFor(QStringLiteral("Meals is switched off")));
    QVERIFY(ui.waitFor(QStringLiteral("Turn it back on under Settings › Modules. Your recipes and lists are kept.")));
    QVERIFY(ui.click(QStringLiteral("Open Settings")));
    QVERIFY(ui.waitFor(QStringLiteral("Changes are saved automatically.")));
    // Looked up again instead of reusing the earlier pointer, because the page was left and opened
    // again.
    meals = named(ui, QStringLiteral("module-mealsEnabled"));
    QVERIFY(meals);
    reveal(meals);
    ui.click(meals);
    QCOMPARE(ui.toastSaid(QStringLiteral("Meals switched on")), QStringLiteral("Meals switched on"));
    QVERIFY(sidebarHas(ui, QStringLiteral("meals")));

    // Clear all data, then undo from the toast.
    ui.dismissToasts();
    QVERIFY(clickOnPage(ui, QStringLiteral("Clear all data")));
    QVERIFY(ui.waitFor(QStringLiteral("Clear all data?")));
    // The screenshot is taken while the confirmation dialog is open.
    ui.screenshot(QStringLiteral("settings-clear-confirm"));
    QVERIFY(ui.click(QStringLiteral("Clear all")));
    QCOMPARE(ui.toastSaid(QStringLiteral("All data cleared")), QStringLiteral("All data cleared"));
    // The dialog must close after confirming, and the store must then hold no tasks.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Clear all data?")));
    QVERIFY(ui.context().taskStore().tasks().isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Data restored")), QStringLiteral("Data restored"));
    // Undo brings back the single task created at the start.
    QCOMPARE(ui.context().taskStore().tasks().size(), 1);
}

void SettingsScreenTest::sampleDataAndUndo()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // One task made by the user before the sample, so undo can be shown to remove the sample only.
    ui.context().taskStore().createTask({ { "title", "Pay the rent" } });
    ui.go(QStringLiteral("/settings"));
    QVERIFY(ui.waitFor(QStringLiteral("Changes are saved automatically.")));
    ui.dismissToasts();
    QVERIFY(clickOnPage(ui, QStringLiteral("Load sample data")));
    const QString added = QStringLiteral(
        "Added 7 tasks, 3 lists, 8 bills, 4 habits, 3 goals, 3 journal entries, 3 notes, 3 deadlines, "
        "4 books & media, 2 checklists, 1 vehicles, 2 recipes, 2 appliances, 3 vault items, 1 trips, 2 wishes, "
        "2 job applications, 3 invoices and 3 dreams");
    QCOMPARE(ui.toastSaid(added), added);
    // Seven sample tasks plus the one already there make 8.
    QCOMPARE(ui.context().taskStore().tasks().size(), 8);
    // The page's summary counts the user's task too, so it reads 8 tasks, not 7.
    QVERIFY(headingDescription(ui, QStringLiteral("8 tasks, 3 lists, 4 habits, 3 goals")).size() > 0);
    ui.screenshot(QStringLiteral("settings-sample-loaded"));
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Sample data removed")), QStringLiteral("Sample data removed"));
    QCOMPARE(ui.context().taskStore().tasks().size(), 1);
    // The remaining task is the user's own, checked by title, so undo kept the right record.
    QCOMPARE(ui.context().taskStore().tasks().constFirst().value(u"title").toString(), QStringLiteral("Pay the rent"));
}

void SettingsScreenTest::screenshots_data()
{
    // Each row gives a theme and a window width; the four rows cover both themes at a wide and a
    // narrow width.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    QTest::newRow("light wide") << QStringLiteral("light") << 1280;
    QTest::newRow("dark wide") << QStringLiteral("dark") << 1280;
    QTest::newRow("light narrow") << QStringLiteral("light") << 400;
    QTest::newRow("dark narrow") << QStringLiteral("dark") << 400;
}

void SettingsScreenTest::screenshots()
{
    QFETCH(QString, theme);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The theme is set through the store before the page opens, so the page is first drawn in that
    // theme.
    ui.context().settings().update(QVariantMap { { "theme", theme } });
    // Tall enough for the whole page.
    ui.resize(width, width > 700 ? 3500 : 4400);
    ui.go(QStringLiteral("/settings"));
    // The version line is waited for before toasts are dismissed and the picture is taken.
    QVERIFY(ui.waitFor(QStringLiteral("Quillor 0.1.0 · Stored locally and encrypted")));
    ui.dismissToasts();
    // The file name joins theme and layout, for example settings-dark-narrow for the 400-pixel
    // dark row.
    ui.screenshot(QStringLiteral("settings-%1-%2").arg(theme, width > 700 ? QStringLiteral("wide") : QStringLiteral("narrow")));
}

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(SettingsScreenTest)
#include "tst_SettingsScreen.moc"
