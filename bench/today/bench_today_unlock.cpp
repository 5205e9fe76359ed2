// From unlocking to the first frame of Today, in the real interface
// offscreen: once over an empty vault (the bare load) and once over a large
// life (see TodayFixture.h). Each run makes a fresh vault, fills it, locks,
// then times unlock() until the window has drawn Today with its tasks
// widget ready. Prints the median of each and their ratio.
//
// Usage: bench_today_unlock [runs]   (default 5)

#include "UiHarness.h"

#include "AppContext.h"
#include "LockController.h"
#include "TodayFixture.h"
#include "TodayPage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillor;

namespace {

const QString Password = QStringLiteral("correct horse battery");

// CPU time of the whole process (every thread) in ms: on a machine shared
// with other work, wall time mostly measures the neighbours.
double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = -1;
    double cpuMs = -1;
};

Timing unlockToToday(bool withData)
{
    QTemporaryDir dir;
    test::UiHarness ui(dir.path());
    if (!ui.startWithNewVault(Password))
        return {};
    AppContext &context = ui.context();
    if (withData) {
        bench::fillLargeLife(QDate(2026, 12, 15), context.taskStore(), context.habitStore(), context.financeStore(),
                             context.checklistStore());
    }
    context.lock().lock();
    if (!ui.waitFor(QStringLiteral("Unlock"), 10000))
        return {};
    bool drawn = false;
    QObject::connect(ui.window(), &QQuickWindow::frameSwapped, ui.window(), [&] {
        drawn = context.todayPage().tasksState() == QLatin1String("ready") && ui.find(QStringLiteral("Today's tasks"));
    });
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processCpuMs();
    context.lock().unlock(Password);
    if (!QTest::qWaitFor([&] { return drawn; }, 60000))
        return {};
    return { double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuStart };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> bareWall, bareCpu, fullWall, fullCpu;
    for (int run = 0; run < runs; ++run) {
        const Timing bare = unlockToToday(false);
        const Timing full = unlockToToday(true);
        bareWall.push_back(bare.wallMs);
        bareCpu.push_back(bare.cpuMs);
        fullWall.push_back(full.wallMs);
        fullCpu.push_back(full.cpuMs);
    }
    std::printf("unlock to Today, medians of %d runs (wall / CPU of all threads)\n", runs);
    std::printf("  empty vault: %.0f ms / %.0f ms\n", median(bareWall), median(bareCpu));
    std::printf("  20,000 tasks, 50 habits, 2,000 bills, 200 runs: %.0f ms / %.0f ms\n", median(fullWall),
                median(fullCpu));
    return median(bareWall) > 0 && median(fullWall) > 0 ? 0 : 1;
}
