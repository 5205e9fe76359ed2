// What the Today page recomputes at each refresh, over stores holding 20,000
// tasks (a fifth undated, due dates spread two months either side of
// today), 50 habits with five years of history, 2,000 bills, 500 deadlines
// and 200 open checklist runs: the day summary behind the chips, the tasks widget's
// overdue-then-today selection, the habit rows with streaks, the bills due
// in the next 7 days, the checklists page's cards (the checklists widget
// reads them) and the oldest record for the backup reminder.

#include "AllCollections.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"
#include "Clock.h"
#include "Crypto.h"
#include "DeadlineStore.h"
#include "DeadlinesPage.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "NoteStore.h"
#include "PlanningSchemas.h"
#include "HabitStore.h"
#include "LocalDatabase.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskListModel.h"
#include "TaskStore.h"
#include "Toasts.h"
#include "TodayFixture.h"
#include "TodayPage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;

namespace {

const QDate Today(2026, 12, 15);

struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(Today, QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::SettingsStore settings { db };
    settings::Formats formats { clock, settings::Settings {} };
    tasks::TaskStore tasks { db, clock, formats };
    habits::HabitStore habits { db, clock, formats };
    bills::FinanceStore finance { db, clock, formats };
    checklists::ChecklistStore checklists { db, clock, formats };
    notes::NoteStore notes { db, clock };
    deadlines::DeadlineStore deadlineStore { db, clock };
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
    portability::AllCollections all;
    std::unique_ptr<today::TodayPage> page;
    std::unique_ptr<checklists::ChecklistsPage> checklistsPage;
    std::unique_ptr<deadlines::DeadlinesPage> deadlinesPage;

    Data()
    {
        for (collections::CombinedStore *store : std::initializer_list<collections::CombinedStore *> {
                 &tasks, &habits, &finance, &checklists, &notes, &deadlineStore }) {
            store->load(key);
            all.addStore(store);
        }
        bench::fillLargeLife(Today, tasks, habits, finance, checklists);
        // 500 deadlines from a month ago to a year ahead, each with a
        // reminder two weeks before.
        QList<records::Record> deadlineRecords;
        for (int i = 0; i < 500; ++i) {
            deadlineRecords.append(planning::PlanningSchemas::deadline().fromVariantStrict({
                { "id", QStringLiteral("deadline-%1").arg(i) }, { "title", QStringLiteral("Deadline %1").arg(i) },
                { "date", Today.addDays(i % 400 - 30).toString(Qt::ISODate) },
                { "reminderDays", QVariantList { 14 } },
                { "createdAt", "2024-01-01T09:00:00.000Z" }, { "updatedAt", "2024-01-01T09:00:00.000Z" },
            }));
        }
        deadlineStore.importData(0, deadlineRecords);

        page = std::make_unique<today::TodayPage>(clock, settings, formats, toasts, modules, tasks, habits, finance);
        page->setOldestRecord([this] { return all.oldestCreatedAt(); });
        checklistsPage = std::make_unique<checklists::ChecklistsPage>(checklists, toasts);
        deadlinesPage = std::make_unique<deadlines::DeadlinesPage>(deadlineStore, notes, tasks, formats, toasts);
    }
};

Data &data()
{
    static Data instance;
    return instance;
}

void BM_TodayRefresh(benchmark::State &state)
{
    Data &d = data();
    auto *taskRows = static_cast<tasks::TaskListModel *>(d.page->tasks());
    for (auto _ : state) {
        d.page->refresh();
        taskRows->refresh();
        d.checklistsPage->refresh();
        // The deadlines widget reads the page's attention list and the next open one.
        const QVariantList attention = d.deadlinesPage->attention();
        const QVariantList later = d.deadlinesPage->later();
        benchmark::DoNotOptimize(d.page->billIds().size() + d.page->habitRows().size() + taskRows->total()
                                 + d.checklistsPage->active().size() + attention.size() + later.size());
    }
    state.counters["tasksShown"] = double(taskRows->total());
    state.counters["billsDue"] = double(d.page->billIds().size());
    state.counters["openRuns"] = double(d.checklistsPage->openCount());
    state.counters["deadlinesDue"] = double(d.deadlinesPage->attention().size());
}
BENCHMARK(BM_TodayRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
