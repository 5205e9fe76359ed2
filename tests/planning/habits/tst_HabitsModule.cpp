// The habit module in the shell: the count of habits left today follows the
// store and the day, and the palette finds habits by name.

#include "HabitsModule.h"
#include "HabitsTestSupport.h"

#include "ModuleRegistry.h"
#include "Router.h"
#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::habits;
using namespace quillor::habits::testing;

namespace {

// Members are built in declaration order, and modules and module take references to the members
// declared above them, so this order must be kept.
struct ModuleFixture : Fixture {
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
    HabitsModule module { store, formats, toasts, router, modules };

    // If the registry has no "habits" entry, the invalid value converts to 0.
    int count() const { return modules.counts().value(QStringLiteral("habits")).toInt(); }
};

} // namespace

class HabitsModuleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The count equals the store's habits left today. It drops when a habit is done, rises again
    // on a new day, and falls to 0 once the store is reset.
    void countFollowsTheStoreAndTheDay()
    {
        ModuleFixture f;
        QCOMPARE(f.count(), 0);
        const QString water = f.add(QStringLiteral("Water")).id();
        f.add(QStringLiteral("Stretch"));
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.modules.countHints().value(QStringLiteral("habits")).toString(),
                 QStringLiteral("Habits left to do today"));
        f.store.toggleDay(water, QDate(2026, 12, 15));
        QCOMPARE(f.count(), 1);
        // The next morning both are due again.
        f.clock.set(QDateTime(QDate(2026, 12, 16), QTime(7, 0), Qt::UTC));
        // The count only moves to the new day after formats is refreshed following the clock
        // change.
        f.formats.refresh();
        QCOMPARE(f.count(), 2);
        // Locked: nothing to count.
        f.store.reset();
        QCOMPARE(f.count(), 0);
    }

    // "read" matches both "Read" habits whatever the case, including the archived one, but not
    // "Run". The subtitle tells archived and active results apart. Opening a result routes to
    // /habits, and a blank query finds nothing.
    void paletteFindsHabits()
    {
        ModuleFixture f;
        f.add(QStringLiteral("Read 20 minutes"));
        const QString old = f.add(QStringLiteral("Read the news")).id();
        f.store.updateHabit(old, { { "archived", true } });
        f.add(QStringLiteral("Run"));
        const QList<shell::SearchKind::Result> found = f.module.searchHabits(QStringLiteral("read"));
        QCOMPARE(found.size(), 2);
        QStringList subtitles;
        for (const shell::SearchKind::Result &result : found)
            subtitles << result.subtitle;
        // Sorting the subtitles keeps the check independent of the order of the results.
        subtitles.sort();
        QCOMPARE(subtitles, QStringList({ "Archived habit", "Habit" }));
        found.first().open();
        QCOMPARE(f.router.path(), QStringLiteral("/habits"));
        QVERIFY(f.module.searchHabits(QStringLiteral("  ")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(HabitsModuleTest)
#include "tst_HabitsModule.moc"
