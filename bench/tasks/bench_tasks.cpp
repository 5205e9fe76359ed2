// What a task page computes over 20,000 tasks, each time the store changes
// or the user types: every figure should stay well under one frame (16 ms).
//
// The tasks are made up but shaped like real ones: titles of two to five
// words (some with accents), notes on a third, tags on half, subtasks on a
// fifth, twenty lists, due dates spread over four months around today, and
// a third completed.

#include "TaskListModel.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "TaskTags.h"
#include "TaskViews.h"

#include "Crypto.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::tasks;
using records::Record;

namespace {

// Size of the shared fixture. LoadedDatabase builds its own, larger set of 100,000.
constexpr int TaskCount = 20000;
// A fixed date serves both to spread due dates and as "today" in every selection, so results do
// not depend on the day the benchmark runs.
const QDate Today(2024, 3, 15);

// The accented entries give the unaccented search queries below ("creme", "zoe") accented
// counterparts in titles and notes.
const QStringList Words {
    "call",
    "mum",
    "buy",
    "milk",
    "report",
    "invoice",
    "garden",
    "water",
    "plants",
    "café",
    "crème",
    "brûlée",
    "fix",
    "bike",
    "tyre",
    "book",
    "dentist",
    "renew",
    "passport",
    "clean",
    "kitchen",
    "email",
    "client",
    "draft",
    "proposal",
    "pay",
    "rent",
    "plan",
    "trip",
    "Zoë",
    "pick",
    "up",
    "parcel",
    "review",
    "notes",
    "weekly",
};
// Two tags are drawn per tagged task with replacement, so a task can carry the same tag twice;
// mixed capitalisation is part of the pool.
const QStringList Tags { "home", "work", "Errands", "health", "money", "family", "later",
    "Urgent" };

// Draws count words with replacement and uppercases the first character; every caller passes a
// count of at least 2.
QString words(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(Words.at(random.bounded(Words.size())));
    QString text = picked.join(u' ');
    text[0] = text[0].toUpper();
    return text;
}

struct Fixture {
    QList<Record> lists;
    // Tasks are kept in the manual order, task i carrying order i + 1.
    QList<Record> tasks; // in the manual order, as the store holds them
};

// The seeded generator makes every call with the same count return the same records. Draws happen
// in a fixed order, so adding or moving one draw changes every later task. Odds: notes 1 in 3,
// list 3 in 4, tags 1 in 2, subtasks 1 in 5, due date 4 in 5 (a third of those also get a time),
// completed 1 in 3.
Fixture makeFixture(int taskCount)
{
    {
        Fixture f;
        QRandomGenerator random(20240315);
        const QString stamp = QStringLiteral("2024-01-01T09:00:00.000Z");
        for (int i = 0; i < 20; ++i) {
            f.lists.append(TaskSchemas::list().fromVariantStrict({
                { "id", QStringLiteral("list-%1").arg(i) },
                { "name", words(random, 2) },
                { "order", i + 1 },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        for (int i = 0; i < taskCount; ++i) {
            QVariantMap task {
                { "id", QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0')) },
                { "title", words(random, 2 + random.bounded(4)) },
                { "order", i + 1 },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            };
            if (random.bounded(3) == 0)
                task.insert("notes", words(random, 8 + random.bounded(20)));
            if (random.bounded(4) != 0)
                task.insert("listId", QStringLiteral("list-%1").arg(random.bounded(20)));
            if (random.bounded(2) == 0)
                task.insert("tags",
                    QStringList { Tags.at(random.bounded(Tags.size())),
                        Tags.at(random.bounded(Tags.size())) });
            if (random.bounded(5) == 0) {
                task.insert("subtasks",
                    QVariantList {
                        QVariantMap { { "id", QStringLiteral("s%1a").arg(i) },
                            { "title", words(random, 3) } },
                        QVariantMap { { "id", QStringLiteral("s%1b").arg(i) },
                            { "title", words(random, 2) } },
                    });
            }
            if (random.bounded(5) != 0) {
                task.insert(
                    "dueDate", Today.addDays(random.bounded(120) - 60).toString(Qt::ISODate));
                if (random.bounded(3) == 0)
                    task.insert("dueTime",
                        QStringLiteral("%1:30").arg(
                            8 + random.bounded(12), 2, 10, QLatin1Char('0')));
            }
            if (random.bounded(3) == 0) {
                task.insert("completed", true);
                task.insert("completedAt",
                    QStringLiteral("2024-03-%1T10:00:00.000Z")
                        .arg(1 + random.bounded(14), 2, 10, QLatin1Char('0')));
            }
            f.tasks.append(TaskSchemas::task().fromVariantStrict(task));
        }
        return f;
    }
}

const Fixture &fixture()
{
    // Built once on first use and shared by every benchmark that uses the 20,000-task set.
    static const Fixture data = makeFixture(TaskCount);
    return data;
}

void BM_TodayView(benchmark::State &state)
{
    const Fixture &f = fixture();
    const TaskFilter today = TaskFilter::smartView(SmartView::Today);
    qsizetype shown = 0;
    // Every iteration yields the same rows, so the last iteration's count serves as the reported
    // figure.
    for (auto _ : state) {
        const QList<Record> rows = TaskViews::select(f.tasks, f.lists, today, Today);
        shown = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["tasks"] = TaskCount;
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_TodayView)->Unit(benchmark::kMillisecond);

void BM_UpcomingView(benchmark::State &state)
{
    const Fixture &f = fixture();
    const TaskFilter upcoming = TaskFilter::smartView(SmartView::Upcoming);
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<Record> rows = TaskViews::select(f.tasks, f.lists, upcoming, Today);
        shown = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_UpcomingView)->Unit(benchmark::kMillisecond);

// Typing in the search field: the folded texts are kept from the last keystroke.
void BM_SearchWhileTyping(benchmark::State &state)
{
    const Fixture &f = fixture();
    TaskSearch search;
    TaskFilter filter = TaskFilter::smartView(SmartView::All);
    filter.query = QStringLiteral("creme  PAY");
    // This untimed first select fills the search with folded texts, so the loop measures later
    // keystrokes with those texts already kept.
    TaskViews::select(f.tasks, f.lists, filter, Today, &search);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<Record> rows = TaskViews::select(f.tasks, f.lists, filter, Today, &search);
        found = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchWhileTyping)->Unit(benchmark::kMillisecond);

// Maps each list's id to its name, which TaskSearch::prepare takes alongside the tasks.
QHash<QString, QString> listNamesOf(const Fixture &f)
{
    QHash<QString, QString> names;
    for (const Record &list : f.lists)
        names.insert(list.text(ListRecordId), list.text(ListName));
    return names;
}

// What the store does while it loads, on the loading thread: fold every
// task's search text once.
void BM_PrepareSearchTexts(benchmark::State &state)
{
    const Fixture &f = fixture();
    const QHash<QString, QString> names = listNamesOf(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(TaskSearch::prepare(f.tasks, names));
}
BENCHMARK(BM_PrepareSearchTexts)->Unit(benchmark::kMillisecond);

// The first keystroke after unlock, taking the texts folded at load.
void BM_FirstSearch(benchmark::State &state)
{
    const Fixture &f = fixture();
    // Prepared once outside the loop; each iteration starts a fresh search fed those texts, and
    // foldCount reports how many folds the select still did.
    const auto prepared = TaskSearch::prepare(f.tasks, listNamesOf(f));
    TaskFilter filter = TaskFilter::smartView(SmartView::All);
    filter.query = QStringLiteral("zoe");
    qsizetype folded = 0;
    for (auto _ : state) {
        TaskSearch search;
        search.usePrepared(prepared);
        const QList<Record> rows = TaskViews::select(f.tasks, f.lists, filter, Today, &search);
        benchmark::DoNotOptimize(rows);
        folded = search.foldCount();
    }
    state.counters["folded"] = double(folded);
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);

// The same without texts folded ahead: every task folded on the keystroke.
void BM_FirstSearchFoldingEverything(benchmark::State &state)
{
    const Fixture &f = fixture();
    TaskFilter filter = TaskFilter::smartView(SmartView::All);
    filter.query = QStringLiteral("zoe");
    for (auto _ : state) {
        // A fresh search with nothing prepared, so every iteration folds from scratch.
        TaskSearch search;
        const QList<Record> rows = TaskViews::select(f.tasks, f.lists, filter, Today, &search);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_FirstSearchFoldingEverything)->Unit(benchmark::kMillisecond);

void BM_ViewCounts(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        const ViewCounts counts = TaskViews::counts(f.tasks, Today);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_ViewCounts)->Unit(benchmark::kMillisecond);

void BM_DistinctTags(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        const QStringList tags = TaskTags::distinct(f.tasks);
        benchmark::DoNotOptimize(tags);
    }
}
BENCHMARK(BM_DistinctTags)->Unit(benchmark::kMillisecond);

// What the Today page does after each edit: select through the store, then
// move to the new rows. The store is loaded from a real database.
void BM_TodayModelRefresh(benchmark::State &state)
{
    const Fixture &f = fixture();
    QTemporaryDir dir;
    // The clock is pinned to Today at 10:00 UTC, so the store and model agree with the fixture on
    // which day is today.
    FixedClock clock(QDateTime(Today, QTime(10, 0), Qt::UTC));
    storage::LocalDatabase database(dir.filePath(QStringLiteral("data")), clock);
    const crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    settings::Formats formats(clock, settings::Settings {});
    TaskStore store(database, clock, formats);
    store.load(key);
    // Loading and importing happen before the loop; only refresh is timed.
    store.importData(f.lists, f.tasks, true);
    TaskListModel model(&store, &formats);
    model.setView(QStringLiteral("today"));
    for (auto _ : state) {
        model.refresh();
        benchmark::DoNotOptimize(model.count());
    }
    state.counters["shown"] = model.count();
}
BENCHMARK(BM_TodayModelRefresh)->Unit(benchmark::kMillisecond);

// Unlocking: 100,000 tasks read, decrypted, parsed, validated, sorted by
// their key and their search texts folded, against the floor of reading and
// decrypting the same rows.
struct LoadedDatabase {
    // Members are initialised in declaration order: dir exists before the database opens in it,
    // and clock is ready before formats uses it. On destruction the database goes before dir.
    QTemporaryDir dir;
    FixedClock clock { QDateTime(Today, QTime(10, 0), Qt::UTC) };
    std::unique_ptr<storage::LocalDatabase> database;
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    settings::Formats formats { clock, settings::Settings {} };

    LoadedDatabase()
    {
        database = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
        // A separate set of 100,000 tasks. The TaskStore here only imports and is then dropped,
        // leaving the rows in the database for the load benchmarks.
        const Fixture f = makeFixture(100000);
        TaskStore store(*database, clock, formats);
        store.load(key);
        store.importData(f.lists, f.tasks, true);
    }
};

LoadedDatabase &loadedDatabase()
{
    // Created on the first call, so the large import runs only if one of the two load benchmarks
    // runs.
    static LoadedDatabase data;
    return data;
}

void BM_ReadAndDecryptTasks(benchmark::State &state)
{
    LoadedDatabase &d = loadedDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.database->readAllRecords(d.key, QStringLiteral("tasks")));
}
// Timed by wall clock rather than CPU time.
BENCHMARK(BM_ReadAndDecryptTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTaskStore(benchmark::State &state)
{
    LoadedDatabase &d = loadedDatabase();
    for (auto _ : state) {
        TaskStore store(*d.database, d.clock, d.formats);
        store.load(d.key);
        benchmark::DoNotOptimize(store.tasks().size());
        state.PauseTiming(); // freeing is not loading
        // reset frees the loaded tasks while timing is paused.
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTaskStore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
