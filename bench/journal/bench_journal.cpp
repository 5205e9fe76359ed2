// What the journal page recomputes when the journal, a task or a habit
// changes, over ten years of daily entries (3,652, most with a mood and
// text), 20,000 tasks (three quarters completed over those years) and 50
// habits checked in on about half of the days: the days with their moods,
// the writing streak, the week summary of the shown day, the 42 days of the
// month calendar and the eight recent entries.

#include "JournalPage.h"
#include "JournalRules.h"
#include "JournalStore.h"

#include "CalendarText.h"
#include "Clock.h"
#include "Crypto.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::journal;
using records::CalendarText;

namespace {

// The fixture shared by every benchmark in this file. Members are built in declaration order, so
// the temporary directory exists before the database takes its path, and the clock and key exist
// before the stores that receive them.
struct Data {
    QTemporaryDir dir;
    // The clock is fixed at 09:00 UTC on 15 December 2026, the same day the generators below count
    // back from, so the page's "today" and the generated data agree.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    JournalStore journal { db, clock };
    tasks::TaskStore tasks { db, clock, formats };
    habits::HabitStore habits { db, clock, formats };
    Toasts toasts;
    // Held by pointer so the page can be created last, after the constructor body has loaded and
    // filled all three stores it is built from.
    std::unique_ptr<JournalPage> page;

    Data()
    {
        // Each store is loaded with the key before anything is imported into it.
        journal.load(key);
        tasks.load(key);
        habits.load(key);
        // A fixed seed makes moods, completion times and check-ins identical on every run, so
        // timings stay comparable.
        QRandomGenerator random(20261215);
        const QDate today(2026, 12, 15);
        const QString stamp = QStringLiteral("2026-01-01T08:00:00.000Z");
        QList<records::Record> entries;
        // i = 0 is today and i = 3651 is 3,651 days earlier, giving 3,652 consecutive days, each
        // with its ISO date as id. Every ninth day (i = 0, 9, 18, …), today included, gets a null
        // mood. The others get 1 + bounded(5), which is 1 to 5.
        for (int i = 0; i < 3652; ++i) {
            const QString date = today.addDays(-i).toString(Qt::ISODate);
            entries.append(growth::GrowthSchemas::journalEntry().fromVariantStrict({
                { "id", date },
                { "mood", i % 9 == 0 ? QVariant::fromValue(nullptr) : QVariant(1 + int(random.bounded(5))) },
                { "gratitude", QStringList { QStringLiteral("Coffee"), QStringLiteral("A walk") } },
                { "text", QStringLiteral("Day %1: worked, cooked, read a chapter before bed.").arg(i) },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        journal.importEntries(entries);

        QList<records::Record> taskList;
        // from is midnight UTC 3,652 days before today, and span covers 3,652 days in
        // milliseconds. Completion times therefore fall in [from, from + span), which ends at
        // today's midnight.
        const qint64 from = QDateTime(today.addDays(-3652), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 span = qint64(3652) * CalendarText::MsPerDay;
        for (int t = 0; t < 20000; ++t) {
            // t % 4 != 0 completes three tasks of every four (15,000 of 20,000). The rest keep a
            // null completedAt.
            const bool done = t % 4 != 0;
            const qint64 at = from + qint64(random.bounded(double(span)));
            taskList.append(tasks::TaskSchemas::task().fromVariantStrict({
                { "id", QStringLiteral("t%1").arg(t) },
                { "title", QStringLiteral("Task %1").arg(t) },
                { "completed", done },
                { "completedAt", done ? QVariant(CalendarText::formatTimestamp(at)) : QVariant::fromValue(nullptr) },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        tasks.importData({}, taskList);

        QList<records::Record> habitList;
        for (int h = 0; h < 50; ++h) {
            QStringList dates;
            // Counting i down keeps each habit's dates in ascending order. Each day is kept when
            // bounded(2) returns 0, which happens half the time.
            for (int i = 3651; i >= 0; --i) {
                if (random.bounded(2) == 0)
                    dates.append(today.addDays(-i).toString(Qt::ISODate));
            }
            habitList.append(habits::HabitSchemas::habit().fromVariantStrict({
                { "id", QStringLiteral("h%1").arg(h) },
                { "name", QStringLiteral("Habit %1").arg(h) },
                { "completions", dates },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        habits.importData(habitList);
        page = std::make_unique<JournalPage>(journal, tasks, habits, formats, toasts);
        // Opens on 10 December, the day whose week the summary reports.
        page->open(QStringLiteral("2026-12-10"));
    }
};

// A function-local static builds the fixture once, on first use inside a benchmark, which is after
// main has created the application object.
Data &data()
{
    static Data instance;
    return instance;
}

// One refresh as the page does it, everything the screen shows.
void BM_JournalPageRefresh(benchmark::State &state)
{
    Data &d = data();
    // 30 November 2026 is a Monday. The 42 days run from there to 10 January 2027, six full weeks
    // that cover December.
    const QList<QDate> grid = [] {
        QList<QDate> days;
        const QDate first(2026, 11, 30);
        for (int i = 0; i < 42; ++i)
            days.append(first.addDays(i));
        return days;
    }();
    for (auto _ : state) {
        // Times a refresh together with every read the screen makes after it: one mood per
        // calendar cell, the streak, the summary and the recent entries.
        d.page->refresh();
        int moods = 0;
        for (const QDate &day : grid)
            moods += d.page->moodOf(day.toString(Qt::ISODate));
        const QVariantMap summary = d.page->weekSummary();
        const QVariantList recent = d.page->recentEntries();
        // Summing the results into one value keeps every read from being optimised away.
        benchmark::DoNotOptimize(moods + d.page->streak() + summary.size() + recent.size());
    }
    // Read once after the loop, these counters report the measured values so a run can be checked
    // at a glance.
    state.counters["streak"] = d.page->streak();
    state.counters["tasksDone"] = d.page->weekSummary().value("tasksDone").toDouble();
    state.counters["checkins"] = d.page->weekSummary().value("habitCheckins").toDouble();
}
BENCHMARK(BM_JournalPageRefresh)->Unit(benchmark::kMillisecond);

// The parts alone.
void BM_JournalStreak(benchmark::State &state)
{
    Data &d = data();
    // The days are built once outside the loop, so only the streak computation is timed.
    const JournalDays days = JournalRules::daysOf(d.journal.entries());
    const qint32 today = CalendarText::daysFromDate(QDate(2026, 12, 15));
    for (auto _ : state)
        benchmark::DoNotOptimize(JournalRules::streak(days, today));
}
BENCHMARK(BM_JournalStreak)->Unit(benchmark::kMicrosecond);

void BM_JournalWeekSummary(benchmark::State &state)
{
    Data &d = data();
    const JournalDays days = JournalRules::daysOf(d.journal.entries());
    const qint32 day = CalendarText::daysFromDate(QDate(2026, 12, 10));
    for (auto _ : state) {
        // Uses the same day the page was opened on, so this time can be compared with the
        // summary's share of a full refresh.
        const WeekSummary summary
            = JournalRules::weekSummary(day, 1, d.formats.zone(), days, d.tasks.tasks(), d.habits.habits());
        benchmark::DoNotOptimize(summary.tasksDone + summary.habitCheckins);
    }
}
BENCHMARK(BM_JournalWeekSummary)->Unit(benchmark::kMillisecond);

} // namespace

// The application object lives for the whole run, so the lazily built fixture is created while it
// exists.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
