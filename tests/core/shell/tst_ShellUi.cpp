// The shell in the real application, offscreen, driven like a user: the
// sidebar for the stored order and switches, the narrow layout with the
// bottom bar and the More screen, the not-found and crash screens, the
// palette and its shortcut, keyboard navigation and the collapsed sidebar.

#include "DialogController.h"
#include "ModuleRegistry.h"
#include "Navigation.h"
#include "Router.h"
#include "UiHarness.h"

#include "AppContext.h"
#include "LockController.h"
#include "SettingsStore.h"
#include "Toasts.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using quillor::test::UiHarness;
using namespace quillor::shell;

namespace {

// The same password creates the vault in startUnlocked and later unlocks it again after a lock or
// a restart on the same data directory.
const QString Password = QStringLiteral("correct horse battery");

// The Accessible attached object is found by its class name among the item's QObject children. The
// result is nullptr when the item carries no Accessible properties, and some callers dereference
// it without checking.
QObject *accessibleOf(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// Walks from the item up through every ancestor. The item counts as shown only if each one is
// visible with opacity above zero and the item itself has a nonzero width and height. A visible
// item inside a faded-out parent is therefore not shown.
bool shown(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0.0)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

// The accessible names of the shown controls of one role below root, in
// the order a screen reader (and the Tab key) meets them.
QStringList namesWithRole(QQuickItem *root, int role)
{
    QStringList names;
    // An invisible root prunes its whole subtree, so hidden branches add no names.
    if (!root || !root->isVisible())
        return names;
    // The root's own name is added before its children's, and children follow in childItems()
    // order, giving a depth-first, visual order.
    if (QObject *accessible = accessibleOf(root)) {
        if (accessible->property("role").toInt() == role && shown(root))
            names << accessible->property("name").toString();
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        names << namesWithRole(child, role);
    return names;
}

// The accessible name of the palette's input. Tests wait for it to know the palette is open, and
// wait until it is gone to know it closed.
const QString PaletteField = QStringLiteral("Search everything, or type to create…");

// The shown rows with this accessible name inside the open palette, where
// the sidebar's entries of the same name are not.
QList<QQuickItem *> inPalette(UiHarness &ui, const QString &text)
{
    QList<QQuickItem *> found;
    QQuickItem *popup = ui.find(PaletteField, UiHarness::Kind::Input);
    // Climbs from the input to the enclosing popup item, so the walk below covers only the
    // palette's rows and skips same-named sidebar entries.
    while (popup && !popup->inherits("QQuickPopupItem"))
        popup = popup->parentItem();
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        const QObject *accessible = accessibleOf(item);
        if (accessible && accessible->property("name").toString() == text && shown(item))
            found << item;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    // When the palette is closed, find() yields no input and popup stays null, so the result is an
    // empty list.
    if (popup)
        walk(popup);
    return found;
}

// Looks up the type registered as Quillor.Core 1.0 under this name. A negative id means nothing is
// registered, and nullptr is returned instead of asking the engine.
template<typename T>
T *singleton(UiHarness &ui, const char *name)
{
    const int id = qmlTypeId("Quillor.Core", 1, 0, name);
    return id < 0 ? nullptr : ui.engine().singletonInstance<T *>(id);
}

// Everything written to standard error while it lives.
class StderrCapture
{
public:
    // stderr is flushed before redirecting, so output buffered earlier is not written into the
    // file. dup keeps the original descriptor, and dup2 then points descriptor 2 at the temporary
    // file opened just before.
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    // Flushes, then reopens the file by name and reads it from the start. Each call returns
    // everything captured since construction, which is why a retry is checked against two lines,
    // not one.
    QString text()
    {
        std::fflush(stderr);
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        // A negative m_saved means the descriptor was already restored, so a second call does
        // nothing.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    // Declared before m_saved; the destructor puts stderr back before this temporary file is
    // destroyed.
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Each test starts its own UiHarness with a fresh application and usually unlocks through
// startUnlocked, so no settings or vault state is shared between tests.
class TestShellUi : public QObject
{
    Q_OBJECT

private:
    // Starts the app, lets the test adjust settings, creates the vault and
    // waits for the shell (whatever the start screen shows).
    bool startUnlocked(UiHarness &ui, const QVariantMap &settings = {})
    {
        // The welcome screen is the wait target here, and the settings are applied after it
        // appears but before the vault is created. updateOrError returns an empty string on
        // success, and anything else fails the start.
        if (!ui.start() || !ui.waitFor(QStringLiteral("Welcome to Quillor"), 10000))
            return false;
        if (!settings.isEmpty() && !ui.context().settings().updateOrError(settings).isEmpty())
            return false;
        // The iteration count is set before Create vault is clicked, so the vault created below
        // uses it.
        ui.context().lock().setIterations(1000);
        // The && chain stops at the first step that fails, and the caller's QVERIFY reports it.
        return ui.typeInto(QStringLiteral("Password"), Password)
            && ui.typeInto(QStringLiteral("Confirm password"), Password) && ui.click(QStringLiteral("Create vault"))
            && ui.waitFor(QStringLiteral("Main content"), 20000);
    }

    QStringList sidebarButtons(UiHarness &ui)
    {
        return namesWithRole(ui.find(QStringLiteral("Sidebar")), QAccessible::Button);
    }

private Q_SLOTS:
    void sidebarFollowsTheStoredOrder()
    {
        UiHarness ui;
        // The stored order repeats notes. Notes is expected only once, followed by Today and then
        // another Today, which is the first entry of the Tasks group in the list the next test
        // checks.
        QVERIFY(startUnlocked(ui, {{"navOrder", QStringList{"notes", "today", "notes", "tasks", "habits"}}}));
        const QStringList buttons = sidebarButtons(ui);
        QCOMPARE(buttons.count(QStringLiteral("Notes")), 1);
        QCOMPARE(buttons.mid(2, 3), (QStringList{"Notes", "Today", "Today"}));
        // Finance's group is the last block, right before the footer.
        QCOMPARE(buttons.mid(buttons.indexOf("Overview"), 4),
                 (QStringList{"Overview", "Bills", "Budgets", "Backup & export"}));
        // Headings are read separately from buttons, so the group title "Finance" is checked to be
        // the last heading.
        const QStringList headings = namesWithRole(ui.find(QStringLiteral("Sidebar")), QAccessible::Heading);
        QCOMPARE(headings.last(), QStringLiteral("Finance"));
    }

    void sidebarWithEveryModuleSwitchedOff()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui, {{"businessEnabled", false}, {"mealsEnabled", false}, {"goalsEnabled", false},
                                   {"homeEnabled", false}, {"travelEnabled", false}, {"wishlistEnabled", false},
                                   {"careerEnabled", false}}));
        // With all seven toggleable modules off, the complete button list in reading order: header
        // buttons, remaining sections, the Tasks and Finance groups, then the footer.
        QCOMPARE(sidebarButtons(ui),
                 (QStringList{"Collapse sidebar", "Search everything (Ctrl+K)",
                              // the sections
                              "Today", "Habits", "Checklists", "Journal", "Notes", "Deadlines", "Reading & Media",
                              "Vault", "Vehicles",
                              // the Tasks group
                              "Today", "Upcoming", "Overdue", "All tasks", "Inbox", "Completed", "New list",
                              // the Finance group
                              "Overview", "Bills", "Budgets",
                              // the footer
                              "Backup & export", "Sync", "Settings", "Lock Quillor"}));
        QCOMPARE(namesWithRole(ui.find(QStringLiteral("Sidebar")), QAccessible::Heading),
                 (QStringList{"Quillor", "Tasks", "My lists", "Finance"}));
        // No task list model is set, so the empty-lists hint shows. The sync line reads as off
        // because no sync status was set.
        QVERIFY(ui.find(QStringLiteral("No lists yet. Use + to create one.")));
        QVERIFY(ui.find(QStringLiteral("Sync is off")));

        // Turning one back on brings its section back at its place.
        QCOMPARE(ui.context().settings().updateOrError({{"travelEnabled", true}}), QString());
        // Indices 0 and 1 are the two header buttons, and 2 to 8 run Today through Reading &
        // Media. Vault, at 9, is then followed by Travel at 10 and Vehicles at 11. QTRY waits for
        // the sidebar to react to the setting.
        QTRY_VERIFY(sidebarButtons(ui).mid(9, 3) == (QStringList{"Vault", "Travel", "Vehicles"}));
    }

    void sidebarShowsTheModulesCounts()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        auto *modules = singleton<ModuleRegistry>(ui, "Modules");
        QVERIFY(modules);
        modules->setCount(QStringLiteral("habits"), 3);
        modules->setCount(QStringLiteral("tasks.overdue"), 2);
        modules->setSyncStatus(QStringLiteral("offline"), 1);
        // Waiting for the sync text shows the count bindings have had time to run before the
        // description is read.
        QVERIFY(ui.waitFor(QStringLiteral("Offline, 1 change waiting")));
        QQuickItem *habits = ui.find(QStringLiteral("Habits"), UiHarness::Kind::Button);
        QVERIFY(habits);
        QObject *accessible = accessibleOf(habits);
        QCOMPARE(accessible->property("description").toString(), QStringLiteral("3 Habits left to do today"));
        // A count of zero clears the description to an empty string, not to a zero count.
        modules->setCount(QStringLiteral("habits"), 0);
        QCOMPARE(accessible->property("description").toString(), QString());
    }

    void narrowWindowHasTheBottomBarAndTheMoreScreen()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui, {{"wishlistEnabled", false}}));
        // At 700 wide the sidebar is expected to go and the bottom bar to come.
        ui.resize(700, 800);
        QVERIFY(ui.waitUntilGone(QStringLiteral("Sidebar")));
        QQuickItem *bar = ui.waitFor(QStringLiteral("Bottom bar"));
        QVERIFY(bar);
        QCOMPARE(namesWithRole(bar, QAccessible::PageTab),
                 (QStringList{"Today", "Tasks", "Habits", "Finance", "More"}));
        // The main area stops above the bar.
        QQuickItem *main = ui.find(QStringLiteral("Main content"));
        // The main area's height is the window height minus the bar's 72 pixels, for example 800 -
        // 72 = 728.
        QCOMPARE(main->height(), 800.0 - 72);

        auto *modules = singleton<ModuleRegistry>(ui, "Modules");
        modules->setCount(QStringLiteral("tasks.today"), 2);
        modules->setCount(QStringLiteral("tasks.overdue"), 1);
        modules->setCount(QStringLiteral("finance.overdueBills"), 4);
        modules->setCount(QStringLiteral("finance.billsDueSoon"), 9);
        QQuickItem *tasksTab = ui.find(QStringLiteral("Tasks"), UiHarness::Kind::Button);
        // The Tasks badge is the sum of today and overdue, 2 + 1 = 3. The Finance badge shows only
        // the 4 overdue bills, and the 9 bills due soon are not added.
        QTRY_COMPARE(accessibleOf(tasksTab)->property("description").toString(), QStringLiteral("3"));
        QCOMPARE(accessibleOf(ui.find(QStringLiteral("Finance"), UiHarness::Kind::Button))
                     ->property("description")
                     .toString(),
                 QStringLiteral("4"));

        QVERIFY(ui.click(QStringLiteral("More")));
        QVERIFY(ui.waitFor(QStringLiteral("Search everything")));
        QQuickItem *moreTab = ui.find(QStringLiteral("Bottom bar"));
        // The More screen lists every section not on the bar plus the footer actions. "Reading &
        // Media" still appears while wishlist is off.
        QCOMPARE(namesWithRole(ui.find(QStringLiteral("Main content")), QAccessible::Button),
                 (QStringList{"Search everything", "Dreams & Goals", "Checklists", "Journal", "Notes", "Deadlines",
                              "Reading & Media", "Meals & groceries", "Career & learning", "Home",
                              "Vault (documents)", "Travel", "Vehicles", "Business admin", "Backup & export", "Sync",
                              "Settings", "Lock Quillor"}));
        QVERIFY(ui.find(QStringLiteral("Recipes, weekly meal plan and shopping list")));
        QVERIFY(moreTab);

        // A section reached from More keeps More active.
        QVERIFY(ui.click(QStringLiteral("Journal")));
        auto *router = singleton<Router>(ui, "Router");
        QTRY_COMPARE(router->path(), QStringLiteral("/journal"));
        // The path is /journal, but the bottom bar still highlights More, because the section was
        // reached from the More screen.
        QCOMPARE(singleton<Navigation>(ui, "Navigation")->activeBottomPath(), QStringLiteral("/more"));

        // "Search everything" opens the palette.
        QVERIFY(ui.click(QStringLiteral("More")));
        QVERIFY(ui.click(QStringLiteral("Search everything")));
        QVERIFY(ui.waitFor(PaletteField));
        // waitFor only proves the field exists. The fixed pause gives the palette time to settle
        // before the screenshot.
        QTest::qWait(200);
        ui.screenshot(QStringLiteral("shell-narrow-palette"));
    }

    void unknownPathShowsTheNotFoundScreen()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        auto *router = singleton<Router>(ui, "Router");
        // No pattern matches, so the routed area shows the not-found screen.
        router->navigate(QStringLiteral("/somewhere/else"));
        QVERIFY(ui.waitFor(QStringLiteral("Page not found")));
        QVERIFY(ui.find(QStringLiteral("This page doesn't exist (yet).")));
        QVERIFY(ui.click(QStringLiteral("Go to Today")));
        // The button is expected to navigate to the root path, where Today lives.
        QTRY_COMPARE(router->path(), QStringLiteral("/"));
    }

    void aRegisteredScreenGetsItsParameters()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        auto *router = singleton<Router>(ui, "Router");
        router->navigate(QStringLiteral("/lab/g42"));
        // Until a module brings a route for it, this path falls through to not-found.
        QVERIFY(ui.waitFor(QStringLiteral("Page not found")));
        // A module arriving later takes over the path it brings.
        singleton<ModuleRegistry>(ui, "Modules")
            ->addScreen(QStringLiteral("/lab/:goalId"), QUrl(QStringLiteral("qrc:/shelltest/ParamScreen.qml")));
        // Registering the screen re-matches the current path. The screen receives goalId g42
        // without a new navigation.
        QVERIFY(ui.waitFor(QStringLiteral("Goal g42")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Page not found")));
        // Another id on the same route updates the parameter the screen shows.
        router->navigate(QStringLiteral("/lab/g43"));
        QVERIFY(ui.waitFor(QStringLiteral("Goal g43")));
    }

    void aFailingScreenShowsTheCrashScreen_data()
    {
        // One row's screen throws while it is being created, and the other cannot be compiled.
        // Both are expected to reach the same crash screen.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("error");

        QTest::newRow("throws while created") << "qrc:/shelltest/ThrowingScreen.qml" << "the habit store exploded";
        QTest::newRow("cannot be loaded") << "qrc:/shelltest/UnloadableScreen.qml"
                                          << "HabitGridThatDoesNotExist is not a type";
    }

    void aFailingScreenShowsTheCrashScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, error);

        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        singleton<ModuleRegistry>(ui, "Modules")->addScreen(QStringLiteral("/habits"), QUrl(screen));

        // The capture starts after the screen is registered and just before the click, so only the
        // failure's log is counted.
        StderrCapture capture;
        QVERIFY(ui.click(QStringLiteral("Habits")));
        QVERIFY(ui.waitFor(QStringLiteral("Something went wrong")));
        QVERIFY(!ui.find(QStringLiteral("You should never see this")));
        QVERIFY(ui.find(QStringLiteral(
            "This screen hit an unexpected problem. Your data is safe — everything is saved as you go.")));
        // One line, naming the error and where it happened; nothing else.
        QString log = capture.text();
        // SkipEmptyParts drops the empty piece after the final newline, so a single logged line
        // gives a size of 1.
        QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(log));
        QVERIFY2(lines.first().startsWith(QStringLiteral("Quillor crashed: ")), qPrintable(log));
        QVERIFY2(lines.first().contains(error), qPrintable(log));
        QVERIFY2(lines.first().contains(QStringLiteral("/habits")), qPrintable(log));
        QVERIFY2(lines.first().contains(screen), qPrintable(log));

        // The details are there for whoever wants them.
        QVERIFY(!ui.find(QStringLiteral("Error details")));
        QVERIFY(ui.click(QStringLiteral("Technical details")));
        QQuickItem *details = ui.waitFor(QStringLiteral("Error details"));
        QVERIFY(details);
        QVERIFY(details->property("text").toString().contains(error));
        // The data tag, with spaces turned into hyphens, names the image; for example "cannot be
        // loaded" gives shell-crash-cannot-be-loaded.
        ui.screenshot(QStringLiteral("shell-crash-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));

        // Trying again draws it again (and it fails again); going elsewhere clears it.
        QVERIFY(ui.click(QStringLiteral("Try again")));
        QVERIFY(ui.waitFor(QStringLiteral("Something went wrong")));
        // The capture still holds the first line, so the retry is expected to add exactly one
        // more, for two in all.
        log = capture.text();
        lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 2 && lines.last().startsWith(QStringLiteral("Quillor crashed: ")), qPrintable(log));
        // Navigating to another path is expected to replace the crash screen, here with not-found.
        singleton<Router>(ui, "Router")->navigate(QStringLiteral("/nowhere"));
        QVERIFY(ui.waitFor(QStringLiteral("Page not found")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Something went wrong")));
    }

    void aScreenFailingAfterItWasDrawnShowsTheCrashScreen()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        singleton<ModuleRegistry>(ui, "Modules")
            ->addScreen(QStringLiteral("/habits"), QUrl(QStringLiteral("qrc:/shelltest/FailsOnClickScreen.qml")));
        QVERIFY(ui.click(QStringLiteral("Habits")));
        QVERIFY(ui.waitFor(QStringLiteral("Count the habits")));

        // The capture starts once the screen has drawn, so the log holds only the failure the
        // click causes.
        StderrCapture capture;
        QVERIFY(ui.click(QStringLiteral("Count the habits")));
        QVERIFY(ui.waitFor(QStringLiteral("Something went wrong")));
        QVERIFY(!ui.find(QStringLiteral("Count the habits")));
        // The frame around the routed area stays: only the screen failed.
        QVERIFY(ui.find(QStringLiteral("Sidebar")));
        const QString log = capture.text();
        const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(log));
        QVERIFY2(lines.first().startsWith(QStringLiteral("Quillor crashed: ")), qPrintable(log));
        // The click's failure is expected to be logged as a TypeError naming the screen's file.
        QVERIFY2(lines.first().contains(QStringLiteral("TypeError")), qPrintable(log));
        QVERIFY2(lines.first().contains(QStringLiteral("FailsOnClickScreen.qml")), qPrintable(log));

        // Going elsewhere clears it.
        singleton<Router>(ui, "Router")->navigate(QStringLiteral("/nowhere"));
        QVERIFY(ui.waitFor(QStringLiteral("Page not found")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Something went wrong")));
    }

    void paletteOpensWithCtrlKOnly()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        // The palette works without a single warning (the interface logs nothing).
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const QString &field = PaletteField;

        // Ctrl+Shift+K and Ctrl+Alt+K must not open the palette. The 150 ms pause gives a wrongly
        // opened palette time to appear before its absence is checked.
        for (const auto modifiers : {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier}) {
            ui.press(Qt::Key_K, modifiers);
            QTest::qWait(150);
            QVERIFY(!ui.find(field));
        }

        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(field));
        QVERIFY(ui.find(QStringLiteral("Enter to open")));
        QVERIFY(ui.find(QStringLiteral("Esc to close")));

        ui.type(QStringLiteral("zzp"));
        // inPalette counts only rows inside the popup, so a sidebar "Business" entry cannot
        // satisfy this.
        QTRY_COMPARE(inPalette(ui, QStringLiteral("Business")).size(), 1);
        QTest::qWait(200);
        ui.screenshot(QStringLiteral("shell-palette"));

        // Ctrl+K from inside the field closes it again; closing clears the query.
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitUntilGone(field));
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QQuickItem *input = ui.waitFor(field, 5000, UiHarness::Kind::Input);
        QVERIFY(input);
        // Reopening shows an empty input even though "zzp" was typed before the close.
        QCOMPARE(input->property("text").toString(), QString());
        ui.press(Qt::Key_Escape);
        QVERIFY(ui.waitUntilGone(field));

        // With business admin off, "zzp" finds nothing to go to.
        QCOMPARE(ui.context().settings().updateOrError({{"businessEnabled", false}}), QString());
        QVERIFY(ui.click(QStringLiteral("Search everything (Ctrl+K)")));
        QVERIFY(ui.waitFor(field));
        ui.type(QStringLiteral("zzp"));
        // With no match, the palette offers to create the query instead.
        QVERIFY(ui.waitFor(QStringLiteral("No results for “zzp”. Create it instead:")));
        QVERIFY(inPalette(ui, QStringLiteral("Business")).isEmpty());
    }

    void paletteGoesWhereItsChosenEntryPoints()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(PaletteField));
        ui.type(QStringLiteral("meter"));
        // Return is pressed only after exactly one "Meter readings" row shows, so it opens that
        // entry's path.
        QTRY_COMPARE(inPalette(ui, QStringLiteral("Meter readings")).size(), 1);
        ui.press(Qt::Key_Return);
        QTRY_COMPARE(singleton<Router>(ui, "Router")->path(), QStringLiteral("/home/meters"));
        QVERIFY(ui.waitUntilGone(PaletteField));
    }

    void keyboardReachesContentAndMovesThroughTheSidebar()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        // Gives the accessible name of the item with active focus, or an empty string when nothing
        // has focus or the item has no Accessible object.
        const auto focused = [&ui] {
            QQuickItem *item = ui.window()->activeFocusItem();
            const QObject *accessible = item ? accessibleOf(item) : nullptr;
            return accessible ? accessible->property("name").toString() : QString();
        };

        // From the top: skip link, collapse button, search, then the sections.
        ui.press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Skip to content"));
        QVERIFY(ui.find(QStringLiteral("Skip to content")));
        ui.press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Collapse sidebar"));
        // The skip link shows only while it has focus.
        QVERIFY(!ui.find(QStringLiteral("Skip to content")));
        ui.press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Search everything (Ctrl+K)"));
        ui.press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Today"));

        // Up and Down move between entries and stay in the sidebar.
        ui.press(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("Today"));
        // Down twice from Today passes Habits to reach Goals, and Up then returns to Habits.
        ui.press(Qt::Key_Down);
        ui.press(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("Goals"));
        ui.press(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("Habits"));
        // Space activates the focused entry, navigating to its path.
        ui.press(Qt::Key_Space);
        QTRY_COMPARE(singleton<Router>(ui, "Router")->path(), QStringLiteral("/habits"));

        // Back to the skip link, which takes the focus to the main area.
        for (int i = 0; i < 4; ++i)
            ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), QStringLiteral("Skip to content"));
        ui.press(Qt::Key_Return);
        // Return on the skip link hands focus to the main area, and the link then hides.
        QVERIFY(ui.find(QStringLiteral("Main content"))->hasActiveFocus());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Skip to content")));
    }

    void collapsedSidebarIsRememberedOnThisDevice()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        QQuickItem *sidebar = ui.find(QStringLiteral("Sidebar"));
        // Expanded width is 280; collapsed is 76. QTRY allows the width to change after the click
        // returns.
        QCOMPARE(sidebar->width(), 280.0);
        QVERIFY(ui.click(QStringLiteral("Collapse sidebar")));
        QVERIFY(ui.waitFor(QStringLiteral("Expand sidebar")));
        QTRY_COMPARE(sidebar->width(), 76.0);
        ui.screenshot(QStringLiteral("shell-wide-collapsed"));
        QSettings preferences(ui.dataDir() + QStringLiteral("/preferences.ini"), QSettings::IniFormat);
        // The collapsed state is written to preferences.ini in the data directory as "1" under
        // Navigation::CollapsedKey.
        QCOMPARE(preferences.value(Navigation::CollapsedKey).toString(), QStringLiteral("1"));

        const QString dataDir = ui.dataDir();
        ui.stop();
        // A second harness on the same data directory finds the vault already there, so it unlocks
        // rather than creating one, and must come up collapsed.
        UiHarness again(dataDir);
        QVERIFY(again.start());
        QVERIFY(again.typeInto(QStringLiteral("Password"), Password));
        QVERIFY(again.click(QStringLiteral("Unlock")));
        QVERIFY(again.waitFor(QStringLiteral("Expand sidebar"), 20000));
        QCOMPARE(again.find(QStringLiteral("Sidebar"))->width(), 76.0);
    }

    void moduleDialogsOpenFromAnywhere()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        quillor::shell::DialogController bills;
        // The controller is registered under "bills" with the QML file that draws its dialogs.
        singleton<ModuleRegistry>(ui, "Modules")
            ->addDialogs(QStringLiteral("bills"), &bills, QUrl(QStringLiteral("qrc:/shelltest/TestDialogs.qml")));
        // Navigating to notes first shows that the dialog opens over another module's screen.
        singleton<Router>(ui, "Router")->navigate(QStringLiteral("/notes"));
        bills.open(QStringLiteral("bill"), {{"name", "Rent"}});
        QVERIFY(ui.waitFor(QStringLiteral("Editing Rent")));
        bills.close();
        QVERIFY(ui.waitUntilGone(QStringLiteral("Editing Rent")));
    }

    void taskListsComeFromTheTaskModule()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        // Tall enough for the whole sidebar.
        ui.resize(1280, 1400);
        auto *modules = singleton<ModuleRegistry>(ui, "Modules");
        QStringList calls;
        for (const char *action : {"tasks.newList", "tasks.editList", "tasks.deleteList"}) {
            const QString name = QLatin1String(action);
            // Each action records its name and the payload's listId, so a payload without listId
            // leaves nothing after the colon.
            modules->addAction(name, [&calls, name](const QVariantMap &payload) {
                calls << name + QLatin1Char(':') + payload.value(QStringLiteral("listId")).toString();
            });
        }
        QVERIFY(ui.find(QStringLiteral("No lists yet. Use + to create one.")));
        QVERIFY(ui.click(QStringLiteral("New list")));
        QCOMPARE(calls, QStringList{"tasks.newList:"});

        QStandardItemModel lists;
        // The sidebar reads a list through these role names. The numbers only need to differ from
        // each other and from the built-in roles.
        lists.setItemRoleNames({{Qt::UserRole + 1, "listId"}, {Qt::UserRole + 2, "name"},
                                {Qt::UserRole + 3, "colour"}, {Qt::UserRole + 4, "openCount"}});
        const auto addList = [&lists](const QString &id, const QString &name, const QString &colour, int open) {
            auto *item = new QStandardItem;
            item->setData(id, Qt::UserRole + 1);
            item->setData(name, Qt::UserRole + 2);
            item->setData(colour, Qt::UserRole + 3);
            item->setData(open, Qt::UserRole + 4);
            lists.appendRow(item);
        };
        addList(QStringLiteral("l1"), QStringLiteral("groceries"), QStringLiteral("#30D158"), 4);
        // The registry gets a pointer to this local model; rows appended later show without
        // another call.
        modules->setTaskLists(&lists);

        QQuickItem *entry = ui.waitFor(QStringLiteral("groceries"), 5000, UiHarness::Kind::Button);
        QVERIFY(entry);
        QVERIFY(ui.find(QStringLiteral("G")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("No lists yet. Use + to create one.")));
        QCOMPARE(accessibleOf(entry)->property("description").toString(), QStringLiteral("4 "));
        // Clicking the entry navigates to the list's route with its listId.
        ui.click(entry);
        QTRY_COMPARE(singleton<Router>(ui, "Router")->path(), QStringLiteral("/tasks/list/l1"));

        // The options menu reaches the task module's editors.
        QVERIFY(ui.click(QStringLiteral("List options")));
        // The options menu calls the module's delete action with the current list's id.
        QVERIFY(ui.click(QStringLiteral("Delete list")));
        QTRY_COMPARE(calls.last(), QStringLiteral("tasks.deleteList:l1"));

        addList(QStringLiteral("l2"), QStringLiteral("work"), QStringLiteral("#0A84FF"), 0);
        QVERIFY(ui.waitFor(QStringLiteral("work"), 5000, UiHarness::Kind::Button));
        ui.screenshot(QStringLiteral("shell-task-lists"));
        // Clearing the model before the function returns leaves the registry without a pointer to
        // the local model once it is destroyed.
        modules->setTaskLists(nullptr);
    }

    void toastsKeepClearOfTheBottomBar()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        ui.context().toasts().success(QStringLiteral("Wide toast"));
        QQuickItem *wide = ui.waitFor(QStringLiteral("Wide toast"));
        QVERIFY(wide);
        // In the wide layout, toasts appear near the top, within the first 80 pixels.
        QVERIFY(wide->mapToScene(QPointF(0, 0)).y() < 80);

        ui.resize(700, 800);
        ui.context().toasts().success(QStringLiteral("Narrow toast"));
        QQuickItem *narrow = ui.waitFor(QStringLiteral("Narrow toast"));
        QVERIFY(narrow);
        // In the narrow layout, the toast's bottom edge stays at least 70 pixels above the
        // window's bottom edge, clear of the bar, and its top is in the lower half. QTRY allows
        // the layout to follow the resize.
        QTRY_VERIFY(narrow->mapToScene(QPointF(0, narrow->height())).y() <= 800 - 70);
        QVERIFY(narrow->mapToScene(QPointF(0, 0)).y() > 400);
    }

    void lockingLeavesTheShell()
    {
        UiHarness ui;
        QVERIFY(startUnlocked(ui));
        // An undo toast holds the record it would restore; a dialog and the
        // palette hold what the user was looking at.
        auto record = std::make_shared<QString>(QStringLiteral("Pay the rent"));
        // The weak pointer watches the record without keeping it alive.
        const std::weak_ptr<QString> held = record;
        ui.context().toasts().undoable(
            QStringLiteral("Task “Pay the rent” added to Inbox"), [record] { Q_UNUSED(record) });
        // After the reset, only the toast's undo callback owns the record.
        record.reset();
        QVERIFY(ui.waitFor(QStringLiteral("Task “Pay the rent” added to Inbox")));
        DialogController *taskDialogs = ui.context().modules().dialogs(QStringLiteral("tasks"));
        QVERIFY(taskDialogs);
        taskDialogs->open(QStringLiteral("list"));
        QVERIFY(ui.waitFor(QStringLiteral("Create list")));
        taskDialogs->close();
        QVERIFY(ui.waitUntilGone(QStringLiteral("Create list")));

        QVERIFY(ui.click(QStringLiteral("Lock Quillor")));
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked"), 10000));
        QVERIFY(!ui.find(QStringLiteral("Sidebar")));
        // Nothing of a record is left over the lock screen, nor in memory.
        QVERIFY(!ui.find(QStringLiteral("Task “Pay the rent” added to Inbox")));
        QVERIFY(!ui.find(QStringLiteral("Undo")));
        QCOMPARE(ui.context().toasts().count(), 0);
        // An expired pointer shows that the lock destroyed the toast and the callback that held
        // the record.
        QVERIFY(held.expired());
        ui.screenshot(QStringLiteral("shell-locked-after-undo-toast"));

        // A dialog open at the moment of locking is closed with it.
        QVERIFY(ui.typeInto(QStringLiteral("Password"), Password));
        QVERIFY(ui.click(QStringLiteral("Unlock")));
        QVERIFY(ui.waitFor(QStringLiteral("Main content"), 20000));
        taskDialogs->open(QStringLiteral("list"));
        QVERIFY(ui.waitFor(QStringLiteral("Create list")));
        // Locking programmatically while the dialog is open must close it, not leave it over the
        // lock screen.
        ui.context().lock().lockNow();
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked"), 10000));
        QVERIFY(!taskDialogs->isOpen());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Create list")));

        // And from the More screen of a narrow window.
        QVERIFY(ui.typeInto(QStringLiteral("Password"), Password));
        QVERIFY(ui.click(QStringLiteral("Unlock")));
        QVERIFY(ui.waitFor(QStringLiteral("Main content"), 20000));
        // Tall enough for the whole More screen.
        ui.resize(700, 1300);
        QVERIFY(ui.click(QStringLiteral("More")));
        QVERIFY(ui.waitFor(QStringLiteral("Search everything")));
        QVERIFY(ui.click(QStringLiteral("Lock Quillor")));
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked"), 10000));
    }

    void screenshots_data()
    {
        // Each row sets the theme at start, a window size and the image name.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");

        // Wide ones tall enough to show the whole sidebar.
        QTest::newRow("wide light") << "light" << QSize(1280, 1240) << "shell-wide-light";
        QTest::newRow("wide dark") << "dark" << QSize(1280, 1240) << "shell-wide-dark";
        QTest::newRow("narrow light") << "light" << QSize(420, 840) << "shell-narrow-light";
        QTest::newRow("narrow dark") << "dark" << QSize(420, 840) << "shell-narrow-dark";
    }

    void screenshots()
    {
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        QFETCH(QString, name);

        UiHarness ui;
        QVERIFY(startUnlocked(ui, {{"theme", theme}}));
        auto *modules = singleton<ModuleRegistry>(ui, "Modules");
        modules->setCount(QStringLiteral("habits"), 3);
        modules->setCount(QStringLiteral("deadlines"), 1);
        modules->setCount(QStringLiteral("tasks.today"), 4);
        modules->setCount(QStringLiteral("tasks.upcoming"), 7);
        modules->setCount(QStringLiteral("tasks.overdue"), 2);
        modules->setCount(QStringLiteral("tasks.all"), 18);
        modules->setCount(QStringLiteral("tasks.inbox"), 5);
        modules->setCount(QStringLiteral("finance.overdueBills"), 1);
        modules->setCount(QStringLiteral("finance.billsDueSoon"), 3);
        modules->setSyncStatus(QStringLiteral("idle"), 0);
        ui.resize(size.width(), size.height());
        // Below Navigation::WideLayoutWidth, the narrow layout is shown, so the More screen is
        // opened. Otherwise the "Synced" text confirms the idle sync status is drawn.
        if (size.width() < Navigation::WideLayoutWidth) {
            QVERIFY(ui.waitFor(QStringLiteral("Bottom bar")));
            QVERIFY(ui.click(QStringLiteral("More")));
            QVERIFY(ui.waitFor(QStringLiteral("Search everything")));
        } else {
            QVERIFY(ui.waitFor(QStringLiteral("Synced")));
        }
        // A fixed pause lets the last changes settle before the image is taken. An empty result
        // from screenshot() fails the test.
        QTest::qWait(250);
        QVERIFY(!ui.screenshot(name).isEmpty());
    }
};

// Unlike the router test's GUI-less main, QTEST_MAIN creates a GUI application, which the Quick
// window needs.
QTEST_MAIN(TestShellUi)
#include "tst_ShellUi.moc"
