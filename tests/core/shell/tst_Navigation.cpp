// What the navigation shows for the settings and the current path: the
// sections and their order, the sidebar's blocks, the More rows, the active
// entries, the badges, the sync entry and the collapsed flag.

#include "SectionCatalogue.h"
#include "ShellFixture.h"
#include "SyncStatus.h"

#include "SettingsCatalogue.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::shell;

namespace {

// Reduces section maps to their ids, keeping their order.
QStringList ids(const QVariantList &sections)
{
    QStringList list;
    for (const QVariant &section : sections)
        list << section.toMap().value(QStringLiteral("id")).toString();
    return list;
}

// The sidebar's blocks as "type:heading?:ids", e.g. "tasks:heading:tasks".
QStringList describeBlocks(const QVariantList &blocks)
{
    QStringList list;
    for (const QVariant &value : blocks) {
        const QVariantMap block = value.toMap();
        // A block without a heading shows "-", and its section ids are joined with commas.
        list << QStringLiteral("%1:%2:%3")
                    .arg(block.value("type").toString(),
                         block.value("showHeading").toBool() ? QStringLiteral("heading") : QStringLiteral("-"),
                         ids(block.value("sections").toList()).join(QLatin1Char(',')));
    }
    return list;
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueCoversEverySettingsPage()
    {
        QStringList catalogue;
        for (const Section &section : SectionCatalogue::all())
            catalogue << section.id;
        // The section catalogue and the settings pages list the same ids in the same order.
        QCOMPARE(catalogue, settings::SettingsCatalogue::pages());
    }

    void storedOrderIsRepairedAndFollowed()
    {
        ShellFixture f;
        // No finance, notes twice, an id nobody knows.
        f.settings.update(QVariantMap{{"navOrder", QStringList{"notes", "today", "tasks", "notes", "gone", "habits"}}});
        const QStringList shown = ids(f.navigation->sections());
        QCOMPARE(shown.count("notes"), 1);
        QCOMPARE(shown.first(), QStringLiteral("notes"));
        QCOMPARE(shown.last(), QStringLiteral("finance"));
        QCOMPARE(shown.mid(0, 4), (QStringList{"notes", "today", "tasks", "habits"}));
        // 18 is every id in the catalogue, each appearing once.
        QCOMPARE(shown.size(), 18);
    }

    void switchedOffSectionsAreHidden()
    {
        ShellFixture f;
        f.setAllSwitches(false);
        // With all seven switches off, 11 sections remain. Goals, meals, career, home, travel,
        // wishlist and business are hidden.
        QCOMPARE(ids(f.navigation->sections()),
                 (QStringList{"today", "habits", "checklists", "journal", "notes", "deadlines", "media", "vault",
                              "vehicles", "tasks", "finance"}));

        f.settings.update(QVariantMap{{"travelEnabled", true}});
        // Switching one module back on brings back just that section.
        QVERIFY(ids(f.navigation->sections()).contains("travel"));
    }

    void sidebarIsRebuiltOnlyWhenItsSectionsChange()
    {
        ShellFixture f;
        QSignalSpy spy(f.navigation.get(), &Navigation::sectionsChanged);
        f.settings.update(QVariantMap{{"theme", "dark"}});
        // A theme change leaves the visible sections as they are, so there is no signal.
        QCOMPARE(spy.count(), 0);
        f.settings.update(QVariantMap{{"mealsEnabled", false}});
        // A module switch changes the visible sections and rebuilds the sidebar once.
        QCOMPARE(spy.count(), 1);
    }

    void sidebarBlocks_data()
    {
        // Each row gives a navigation order and the expected blocks, written the way
        // describeBlocks writes them.
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("blocks");

        // plainRest is the default run of sections that belong to no group, in default order.
        const QStringList plainRest{"checklists", "journal", "notes", "deadlines", "media", "meals", "career",
                                    "home", "vault", "travel", "wishlist", "vehicles", "business"};
        // tasks and finance each get a block of their own with a heading. All other sections
        // gather into plain "sections" blocks without a heading.
        QTest::newRow("default order")
            << settings::SettingsCatalogue::pages()
            << QStringList{"sections:-:today,habits,goals," + plainRest.join(','), "tasks:heading:tasks",
                           "finance:heading:finance"};
        // A group block at the very top shows no heading. today then forms a plain block of its
        // own between the two groups.
        QTest::newRow("a group first has no heading")
            << (QStringList{"tasks", "today", "finance", "habits", "goals"} + plainRest)
            << QStringList{"tasks:-:tasks", "sections:-:today", "finance:heading:finance",
                           "sections:-:habits,goals," + plainRest.join(',')};
        // Groups next to each other both keep their headings.
        QTest::newRow("two groups in a row")
            << (QStringList{"today", "finance", "tasks", "habits", "goals"} + plainRest)
            << QStringList{"sections:-:today", "finance:heading:finance", "tasks:heading:tasks",
                           "sections:-:habits,goals," + plainRest.join(',')};
    }

    void sidebarBlocks()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, blocks);
        ShellFixture f;
        // The order goes through update, so it is repaired like any stored order.
        f.settings.update(QVariantMap{{"navOrder", order}});
        QCOMPARE(describeBlocks(f.navigation->sidebarBlocks()), blocks);
    }

    void moreRowsLeaveOutTheBottomBarAndSwitchedOffSections()
    {
        ShellFixture f;
        f.settings.update(QVariantMap{{"businessEnabled", false},
                                      {"navOrder", QStringList{"vault", "today", "tasks", "notes", "habits"}}});
        // With business off, the rows follow the stored order. They leave out business and also
        // today, tasks, habits and finance, which have bottom bar entries.
        QCOMPARE(ids(f.navigation->moreRows()),
                 (QStringList{"vault", "notes", "goals", "checklists", "journal", "deadlines", "media", "meals",
                              "career", "home", "travel", "wishlist", "vehicles"}));
        const QVariantMap first = f.navigation->moreRows().first().toMap();
        // Each row carries its section's title and hint.
        QCOMPARE(first.value("title").toString(), QStringLiteral("Vault (documents)"));
        QCOMPARE(first.value("hint").toString(), QStringLiteral("IDs, warranties, policies and documents"));
    }

    void activeEntries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("bottom");

        // Each row maps a path to the bottom bar entry it lights. tasks and finance also cover
        // their subpaths. Every other known path, including settings, sync and data, lights More.
        // An unmatched path lights no entry.
        QTest::newRow("today") << "/" << "/";
        QTest::newRow("tasks home") << "/tasks" << "/tasks";
        QTest::newRow("a task list") << "/tasks/list/l1" << "/tasks";
        QTest::newRow("habits") << "/habits" << "/habits";
        QTest::newRow("bills") << "/finance/bills" << "/finance";
        QTest::newRow("more itself") << "/more" << "/more";
        QTest::newRow("a goal") << "/goals/g1" << "/more";
        QTest::newRow("a recipe") << "/meals/recipes/r1" << "/more";
        QTest::newRow("settings") << "/settings" << "/more";
        QTest::newRow("sync") << "/sync" << "/more";
        QTest::newRow("backup") << "/data" << "/more";
        QTest::newRow("an invoice") << "/business/invoices" << "/more";
        QTest::newRow("a prefix is not a parent") << "/tasksx" << "";
        QTest::newRow("unknown") << "/nowhere" << "";
    }

    void activeEntries()
    {
        QFETCH(QString, path);
        QFETCH(QString, bottom);
        ShellFixture f;
        QSignalSpy spy(f.navigation.get(), &Navigation::activeChanged);
        f.router.navigate(path);
        QCOMPARE(f.navigation->activeBottomPath(), bottom);
        // The fixture starts on the root, where "/" is already active, so only the rows that move
        // away from it signal.
        QCOMPARE(spy.count(), bottom == QLatin1String("/") ? 0 : 1);
    }

    void sidebarEntryActivity_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("active");

        // The root entry matches only "/" itself, even when the match is not exact.
        QTest::newRow("today on root") << "/" << "/" << false << true;
        QTest::newRow("today only on root") << "/habits" << "/" << false << false;
        // A non-exact entry also matches paths below it after a slash, but not paths that merely
        // start with the same letters.
        QTest::newRow("below a section") << "/goals/dreams" << "/goals" << false << true;
        QTest::newRow("not a sibling with the same start") << "/goalsx" << "/goals" << false << false;
        // An exact entry matches only its own path.
        QTest::newRow("finance overview is exact") << "/finance/bills" << "/finance" << true << false;
        QTest::newRow("exact match") << "/finance" << "/finance" << true << true;
    }

    void sidebarEntryActivity()
    {
        QFETCH(QString, path);
        QFETCH(QString, entry);
        QFETCH(bool, exact);
        QFETCH(bool, active);
        // isActive is static and needs no fixture.
        QCOMPARE(Navigation::isActive(path, entry, exact), active);
    }

    void bottomBadgesAddUpTheModulesCounts()
    {
        ShellFixture f;
        QSignalSpy spy(f.navigation.get(), &Navigation::badgesChanged);
        f.modules.setCount(QStringLiteral("tasks.today"), 3);
        f.modules.setCount(QStringLiteral("tasks.overdue"), 2);
        f.modules.setCount(QStringLiteral("tasks.upcoming"), 9);
        f.modules.setCount(QStringLiteral("finance.overdueBills"), 1);
        f.modules.setCount(QStringLiteral("finance.billsDueSoon"), 4);
        // The tasks badge adds today and overdue, 3 + 2 = 5, and leaves out upcoming.
        QCOMPARE(f.navigation->bottomBadges().value("/tasks").toInt(), 5);
        // The finance badge counts only the overdue bills and ignores the bills due soon.
        QCOMPARE(f.navigation->bottomBadges().value("/finance").toInt(), 1);
        // Every count change signals, even one that leaves the badges as they were.
        QCOMPARE(spy.count(), 5);
    }

    void syncStatus_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("dot");

        // Each row gives the label, tone and dot for a state. Pending counts change the label only
        // when offline or idle, with singular and plural wording.
        QTest::newRow("syncing") << "syncing" << 4 << "Syncing…" << "accent" << true;
        QTest::newRow("offline, nothing waiting") << "offline" << 0 << "Offline" << "warning" << true;
        QTest::newRow("offline, one waiting") << "offline" << 1 << "Offline, 1 change waiting" << "warning" << true;
        QTest::newRow("offline, several") << "offline" << 3 << "Offline, 3 changes waiting" << "warning" << true;
        // An error shows the problem label whatever the pending count.
        QTest::newRow("error") << "error" << 2 << "Sync problem" << "danger" << true;
        QTest::newRow("idle, synced") << "idle" << 0 << "Synced" << "success" << true;
        QTest::newRow("idle, one waiting") << "idle" << 1 << "1 change waiting" << "success" << true;
        QTest::newRow("idle, several") << "idle" << 12 << "12 changes waiting" << "success" << true;
        QTest::newRow("off") << "off" << 0 << "Sync is off" << "muted" << false;
        // A state that is not recognised reads as off, with no dot.
        QTest::newRow("anything else") << "starting" << 5 << "Sync is off" << "muted" << false;
    }

    void syncStatus()
    {
        QFETCH(QString, state);
        QFETCH(int, pending);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        QFETCH(bool, dot);

        ShellFixture f;
        // Before any status is set, the entry reads as off.
        QCOMPARE(f.navigation->syncLabel(), QStringLiteral("Sync is off"));
        f.modules.setSyncStatus(state, pending);
        QCOMPARE(f.navigation->syncLabel(), label);
        QCOMPARE(f.navigation->syncTone(), tone);
        QCOMPARE(f.navigation->syncDot(), dot);
        // The spinner runs only while syncing.
        QCOMPARE(f.navigation->syncSpinning(), state == QLatin1String("syncing"));
    }

    void shortcutHint_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("hint");

        QTest::newRow("linux") << "debian Debian GNU/Linux 12" << "Ctrl+K";
        QTest::newRow("windows") << "windows Windows 11 Version 23H2" << "Ctrl+K";
        // Apple platform strings give ⌘K, and the match ignores case, as "MacIntel" and "macos"
        // both show. Other platforms give Ctrl+K.
        QTest::newRow("macos") << "macos macOS Sonoma (14.0)" << "⌘K";
        QTest::newRow("upper case") << "MacIntel" << "⌘K";
        QTest::newRow("iphone") << "iPhone" << "⌘K";
        QTest::newRow("ipad") << "iPad" << "⌘K";
    }

    void shortcutHint()
    {
        QFETCH(QString, platform);
        QFETCH(QString, hint);
        ShellFixture f(platform);
        QCOMPARE(f.navigation->shortcutHint(), hint);
        // The search entry's name carries the same hint.
        QCOMPARE(f.navigation->searchName(), QStringLiteral("Search everything (%1)").arg(hint));
    }

    void collapsedFlagIsADevicePreference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("collapsed");

        // Only "1" reads as collapsed. An absent or unreadable value reads as expanded.
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("collapsed") << QVariant("1") << true;
        QTest::newRow("expanded") << QVariant("0") << false;
        QTest::newRow("unreadable") << QVariant("yes please") << false;
    }

    void collapsedFlagIsADevicePreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, collapsed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.ini"));
        {
            QSettings preferences(file, QSettings::IniFormat);
            if (stored.isValid())
                preferences.setValue(Navigation::CollapsedKey, stored);
        }
        ShellFixture f;
        QSettings preferences(file, QSettings::IniFormat);
        // A separate Navigation over this file's preferences, because the fixture's own Navigation
        // reads a different file.
        Navigation navigation(f.router, f.settings, f.modules, preferences);
        QCOMPARE(navigation.sidebarCollapsed(), collapsed);

        navigation.setSidebarCollapsed(!collapsed);
        // Written at once, as "1" or "0", for the next start.
        QSettings reread(file, QSettings::IniFormat);
        QCOMPARE(reread.value(Navigation::CollapsedKey).toString(),
                 collapsed ? QStringLiteral("0") : QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_Navigation.moc"
