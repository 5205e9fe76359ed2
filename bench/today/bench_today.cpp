// What the Today page recomputes at each refresh, over stores holding 20,000
// tasks (a fifth undated, due dates spread two months either side of
// today), 50 habits with five years of history, 2,000 bills and 200 open
// checklist runs: the day summary behind the chips, the tasks widget's
// overdue-then-today selection, the habit rows with streaks, the bills due
// in the next 7 days, the checklists page's cards (the checklists widget
// reads them) and the oldest record for the backup reminder.

#include "AllCollections.h"
#include "BillSchemas.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"
#include "Clock.h"
#include "Crypto.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "LocalDatabase.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskListModel.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"
#include "TodayPage.h"

#include "CalendarText.h"

#include <QCoreApplication>
#include <QRandomGenerator>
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
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
    portability::AllCollections all;
    std::unique_ptr<today::TodayPage> page;
    std::unique_ptr<checklists::ChecklistsPage> checklistsPage;

    Data()
    {
        for (collections::CombinedStore *store : std::initializer_list<collections::CombinedStore *> {
                 &tasks, &habits, &finance, &checklists }) {
            store->load(key);
            all.addStore(store);
        }
        QRandomGenerator random(20261215);
        const QString stamp = QStringLiteral("2024-01-01T09:00:00.000Z");

        QList<records::Record> taskRecords;
        for (int i = 0; i < 20000; ++i) {
            QVariantMap task { { "id", QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0')) },
                               { "title", QStringLiteral("Task %1").arg(i) }, { "order", i + 1 },
                               { "createdAt", stamp }, { "updatedAt", stamp } };
            if (random.bounded(5) != 0)
                task.insert("dueDate", Today.addDays(random.bounded(120) - 60).toString(Qt::ISODate));
            if (random.bounded(3) == 0) {
                task.insert("completed", true);
                task.insert("completedAt", stamp);
            }
            taskRecords.append(tasks::TaskSchemas::task().fromVariantStrict(task));
        }
        tasks.importData({}, taskRecords, true);

        QList<records::Record> habitRecords;
        const qint32 day = records::CalendarText::daysFromDate(Today);
        for (int i = 0; i < 50; ++i) {
            QVariantList done;
            for (qint32 d = day - 5 * 365; d <= day; ++d) {
                if (random.bounded(10) != 0)
                    done.append(records::CalendarText::formatDate(d));
            }
            habitRecords.append(habits::HabitSchemas::habit().fromVariantStrict({
                { "id", QStringLiteral("habit-%1").arg(i) }, { "name", QStringLiteral("Habit %1").arg(i) },
                { "schedule", i % 3 == 2 ? QVariantMap { { "type", "perWeek" }, { "times", 3 } }
                                         : QVariantMap { { "type", "daily" } } },
                { "completions", done }, { "order", i + 1 },
                { "createdAt", "2021-12-15T08:00:00.000Z" }, { "updatedAt", "2021-12-15T08:00:00.000Z" },
            }));
        }
        habits.importData(habitRecords);

        QList<records::Record> billRecords;
        for (int i = 0; i < 2000; ++i) {
            const QDate due = Today.addDays(random.bounded(90) - 30);
            billRecords.append(bills::BillSchemas::bill().fromVariantStrict({
                { "id", QStringLiteral("bill-%1").arg(i) }, { "name", QStringLiteral("Bill %1").arg(i) },
                { "amountCents", 500 + random.bounded(200000) }, { "frequency", "monthly" },
                { "anchorDay", due.day() }, { "nextDueDate", due.toString(Qt::ISODate) },
                { "createdAt", stamp }, { "updatedAt", stamp },
            }));
        }
        finance.importData(billRecords, {}, {});

        const QVariantList items { QVariantMap { { "id", "a" }, { "text", "One" } },
                                   QVariantMap { { "id", "b" }, { "text", "Two" } } };
        QList<records::Record> runs;
        for (int r = 0; r < 200; ++r) {
            const QString started = records::CalendarText::formatTimestamp(
                QDateTime(Today.addDays(-r), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());
            runs.append(checklists::ChecklistSchemas::run().fromVariantStrict({
                { "id", QStringLiteral("run-%1").arg(r) }, { "templateId", "gone" },
                { "name", QStringLiteral("Run %1").arg(r) },
                { "sections", QVariantList { QVariantMap { { "id", "s" }, { "items", items } } } },
                { "status", "open" }, { "startedAt", started }, { "createdAt", started }, { "updatedAt", started },
            }));
        }
        checklists.importRuns(runs);

        page = std::make_unique<today::TodayPage>(clock, settings, formats, toasts, modules, tasks, habits, finance);
        page->setOldestRecord([this] { return all.oldestCreatedAt(); });
        checklistsPage = std::make_unique<checklists::ChecklistsPage>(checklists, toasts);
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
        benchmark::DoNotOptimize(d.page->billIds().size() + d.page->habitRows().size() + taskRows->total()
                                 + d.checklistsPage->active().size());
    }
    state.counters["tasksShown"] = double(taskRows->total());
    state.counters["billsDue"] = double(d.page->billIds().size());
    state.counters["openRuns"] = double(d.checklistsPage->openCount());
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
