// What the habits page computes for every card at each refresh: the plan
// read from the record, the current and best streak, the 30-day rate,
// whether it is due today and how often it was done this week. 50 habits
// with five years of completions each (every day, some days missed), over
// the three kinds of schedule.

#include "HabitRules.h"
#include "HabitSchemas.h"

#include "CalendarText.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::habits;

namespace {

const QDate Today(2026, 12, 15);

QList<records::Record> habits()
{
    static const QList<records::Record> list = [] {
        QList<records::Record> result;
        QRandomGenerator random(20261215);
        const qint32 today = records::CalendarText::daysFromDate(Today);
        for (int i = 0; i < 50; ++i) {
            QVariantList done;
            for (qint32 day = today - 5 * 365; day <= today; ++day) {
                if (random.bounded(10) != 0) // nine days in ten
                    done.append(records::CalendarText::formatDate(day));
            }
            QVariantMap schedule { { "type", "daily" } };
            if (i % 3 == 1)
                schedule = { { "type", "weekdays" }, { "days", QVariantList { 1, 3, 5 } } };
            else if (i % 3 == 2)
                schedule = { { "type", "perWeek" }, { "times", 3 } };
            result.append(HabitSchemas::habit().fromVariantStrict({
                { "id", QStringLiteral("habit-%1").arg(i) },
                { "name", QStringLiteral("Habit %1").arg(i) },
                { "schedule", schedule },
                { "completions", done },
                { "order", i + 1 },
                { "createdAt", "2021-12-15T08:00:00.000Z" },
                { "updatedAt", "2021-12-15T08:00:00.000Z" },
            }));
        }
        return result;
    }();
    return list;
}

void BM_HabitsPageRefresh(benchmark::State &state)
{
    const QList<records::Record> all = habits();
    const qint32 today = records::CalendarText::daysFromDate(Today);
    for (auto _ : state) {
        int sum = 0;
        for (const records::Record &habit : all) {
            const Plan plan = Plan::of(habit);
            const Streak streak = HabitRules::streak(plan, today, 1);
            sum += streak.current + streak.best;
            sum += int(HabitRules::rate(plan, today) * 100);
            sum += HabitRules::dueOn(plan, today, 1) + HabitRules::doneInWeek(plan, today, 1);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HabitsPageRefresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
