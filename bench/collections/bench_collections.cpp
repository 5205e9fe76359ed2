// The hot paths of the collection stores, on a task-like kind of ~400 bytes
// per record:
//  - loading a store: read, decrypt, parse, validate and sort (unlocking),
//    next to the floor under it, reading and decrypting only, in the same run
//    (targets: 100,000 records within 4x the floor, 10,000 within 60 ms);
//  - the memory a loaded store of 100,000 records holds (under 120 MB);
//  - one edit through put() into a store of 100,000 records, with its
//    database commit (median under 1 ms);
//  - importData of 100,000 records into an empty store (under 2 s).
// The database lives in a temporary folder on the machine's real disk.

#include "CollectionStore.h"
#include "Crypto.h"
#include "LocalDatabase.h"
#include "RecordList.h"
#include "Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

using namespace quillor;
using namespace quillor::collections;
using records::Record;
using records::Schema;
using records::Type;

namespace {

enum TaskField {
    Id,
    ListId,
    Title,
    Notes,
    Status,
    Priority,
    DueDate,
    DueTime,
    Tags,
    Order,
    Subtasks,
    CreatedAt,
    UpdatedAt,
    CompletedAt
};

Schema subtaskSchema()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title", Type::text().trimmed().min(1).max(200) },
        { "done", Type::boolean().withDefault(false) },
    };
    return schema;
}

Schema taskSchema()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "listId", Type::text().orNull() },
        { "title", Type::text().trimmed().min(1, "Give the task a title.").max(200) },
        { "notes", Type::text().trimmed().max(5000).withDefault("") },
        { "status", Type::choice({ "open", "done" }).withDefault("open") },
        { "priority", Type::choice({ "none", "low", "normal", "high" }).withDefault("none") },
        { "dueDate", Type::date().orNull() },
        { "dueTime", Type::time().orNull() },
        { "tags",
            Type::list(Type::text().trimmed().min(1).max(30))
                .max(20)
                .withDefault(QVariantList {}) },
        { "order", Type::number().withDefault(0) },
        { "subtasks",
            Type::list(Type::object(subtaskSchema())).max(100).withDefault(QVariantList {}) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
        { "completedAt", Type::timestamp().orNull() },
    };
    return schema;
}

// Open before done, then by due date (none last), then by hand order.
bool taskOrder(const Record &a, const Record &b)
{
    const bool aDone = a.at(Status).textView() == u"done";
    const bool bDone = b.at(Status).textView() == u"done";
    if (aDone != bDone)
        return bDone;
    const records::Value &aDue = a.at(DueDate);
    const records::Value &bDue = b.at(DueDate);
    if (aDue.isNull() != bDue.isNull())
        return bDue.isNull();
    if (aDue.dateDays() != bDue.dateDays())
        return aDue.dateDays() < bDue.dateDays();
    return a.number(Order) < b.number(Order);
}

// The same order as numbers, so that loading sorts small keys.
SortKey taskKey(const Record &task)
{
    const records::Value &due = task.at(DueDate);
    return { task.at(Status).textView() == u"done" ? 1.0 : 0.0,
        due.isNull() ? std::numeric_limits<double>::infinity() : double(due.dateDays()),
        task.number(Order), 0 };
}

CollectionKind taskKind(bool keyed = true)
{
    return { QStringLiteral("tasks"), taskSchema(), taskOrder, QStringLiteral("task"),
        keyed ? SortKeyOf(taskKey) : SortKeyOf() };
}

crypto::VaultKeyPtr newKey()
{
    QByteArray raw = crypto::randomBytes(crypto::KeyLength);
    return crypto::VaultKey::fromRawBytes(raw);
}

// A task of about 400 bytes of compact JSON, already in canonical form.
Record sampleTask(int n)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDate due = QDate(2024, 1, 1).addDays(n % 400);
    return taskSchema().fromVariantStrict({
        { "id", id },
        { "listId", "inbox" },
        { "title", QStringLiteral("Renew the parking permit %1").arg(n) },
        { "notes",
            "Call the municipality before the end of the month and bring the car papers along." },
        { "status", n % 7 == 0 ? "done" : "open" },
        { "priority", "normal" },
        { "dueDate",
            n % 5 == 0 ? QVariant::fromValue(nullptr) : QVariant(due.toString(Qt::ISODate)) },
        { "dueTime", QVariant::fromValue(nullptr) },
        { "tags", QVariantList { "home", "admin" } },
        { "order", n },
        { "subtasks", QVariantList {} },
        { "createdAt", "2024-03-01T09:30:00.000Z" },
        { "updatedAt", "2024-03-01T09:30:00.000Z" },
        { "completedAt", QVariant::fromValue(nullptr) },
    });
}

QList<Record> sampleTasks(int count)
{
    QList<Record> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i)
        tasks.append(sampleTask(i));
    return tasks;
}

struct BenchDatabase {
    QTemporaryDir dir;
    FixedClock clock { QDateTime::currentDateTimeUtc() };
    crypto::VaultKeyPtr key = newKey();
    std::unique_ptr<storage::LocalDatabase> db;

    explicit BenchDatabase(int tasks = 0, const QString &base = QDir::tempPath())
        : dir(base + QStringLiteral("/quillor-bench-XXXXXX"))
        , db(std::make_unique<storage::LocalDatabase>(dir.path(), clock))
    {
        if (tasks == 0)
            return;
        QList<storage::RecordData> rows;
        rows.reserve(tasks);
        for (const Record &task : sampleTasks(tasks))
            rows.append({ task.id(), task.toJson() });
        db->writeRecords(key, QStringLiteral("tasks"), rows);
    }
};

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Read and decrypt only: what no load can go below.
void BM_ReadAndDecryptFloor(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDatabase bench(rows);
    for (auto _ : state) {
        const storage::StoreContents contents
            = bench.db->readAllRecords(bench.key, QStringLiteral("tasks"));
        if (contents.records.size() != rows)
            state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(contents);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadAndDecryptFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole load of one store, with the floor measured on the same database
// alongside (best of three) for the ratio.
void BM_LoadStore(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool keyed = state.range(1) == 1;
    state.SetLabel(keyed ? "sort key" : "comparator only");
    BenchDatabase bench(rows);
    double floor = 1e9;
    for (int i = 0; i < 3; ++i) {
        floor = std::min(floor, secondsOf([&] {
            benchmark::DoNotOptimize(bench.db->readAllRecords(bench.key, QStringLiteral("tasks")));
        }));
    }
    double total = 0;
    for (auto _ : state) {
        CollectionStore store(*bench.db, bench.clock, taskKind(keyed));
        total += secondsOf([&] { store.load(bench.key); });
        if (store.items().size() != rows || store.unreadable() != 0)
            state.SkipWithError("not every record was loaded");
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["load_ms"] = total / double(state.iterations()) * 1000;
    state.counters["times_floor"] = total / double(state.iterations()) / floor;
}
BENCHMARK(BM_LoadStore)
    ->Args({ 10000, 1 })
    ->Args({ 100000, 1 })
    ->Args({ 100000, 0 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where the time of a load goes: read and decrypt, parse and validate, then
// sort and index.
void BM_LoadPhases(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDatabase bench(rows);
    const CollectionKind kind = taskKind();
    double decrypt = 0;
    double parse = 0;
    double sortAndIndex = 0;
    for (auto _ : state) {
        storage::StoreContents contents;
        decrypt += secondsOf([&] { contents = bench.db->readAllRecords(bench.key, kind.store); });
        QList<Record> items;
        parse += secondsOf([&] {
            items.reserve(contents.records.size());
            for (const storage::RecordData &row : std::as_const(contents.records))
                items.append(kind.schema.read(row.json));
        });
        RecordList::Snapshot snapshot;
        sortAndIndex += secondsOf([&] { snapshot = RecordList::build(kind, std::move(items)); });
        // Freeing the records is not part of a load.
        state.PauseTiming();
        snapshot = {};
        contents = {};
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["decrypt_ms"] = decrypt / n * 1000;
    state.counters["parse_ms"] = parse / n * 1000;
    state.counters["sort_index_ms"] = sortAndIndex / n * 1000;
}
BENCHMARK(BM_LoadPhases)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a loaded store of 100,000 records keeps on the heap.
void BM_MemoryHeld(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDatabase bench(rows);
    double heldMb = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto store = std::make_unique<CollectionStore>(*bench.db, bench.clock, taskKind());
        store->load(bench.key);
        const size_t after = heapInUse();
        heldMb = double(after - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(store->items().size());
    }
    state.counters["held_MB"] = heldMb;
    state.counters["bytes_per_record"] = heldMb * 1024 * 1024 / rows;
}
BENCHMARK(BM_MemoryHeld)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One edit of one record in a large store: validate, update memory, encrypt,
// write with its change entry, commit (a full synchronous flush).
// Arg 1 = 0: the temporary folder on disk, where the device's flush dominates
// (the database's own one-record write costs the same there); 1: a memory
// file system, where the flush is free and the figure is the store's path.
void BM_PutOne(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool inMemory = state.range(1) == 1;
    if (inMemory && !QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    state.SetLabel(inMemory ? "memory file system" : "disk");
    BenchDatabase bench(rows, inMemory ? QStringLiteral("/dev/shm") : QDir::tempPath());
    CollectionStore store(*bench.db, bench.clock, taskKind());
    store.load(bench.key);
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        Record task = store.items()[(n * 7919) % rows];
        task.set(Order, double(rows - n));
        task.set(Title, QStringLiteral("Edited %1").arg(n));
        ++n;
        micros.push_back(secondsOf([&] { store.put({ task }); }) * 1e6);
        bench.clock.advanceMs(1);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_PutOne)
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A file import: 100,000 records into an empty store in one transaction.
void BM_ImportData(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QList<Record> tasks = sampleTasks(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchDatabase>();
        auto store = std::make_unique<CollectionStore>(*bench->db, bench->clock, taskKind());
        store->load(bench->key);
        state.ResumeTiming();
        store->importData(tasks);
        state.PauseTiming();
        if (store->items().size() != rows || bench->db->pendingChangeCount() != rows)
            state.SkipWithError("not every record was imported");
        store.reset();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportData)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
