// The hot paths of the local database:
//  - reading and decrypting a large store (the floor under unlocking);
//  - one edit: encrypt one record, write it with its change entry, commit
//    with a full synchronous flush (median well under 1 ms);
//  - a bulk write of 100,000 records in one transaction (under 2 s).
// The database lives in a temporary folder on the machine's real disk, so the
// commit figures include the flush.

#include "Clock.h"
#include "Crypto.h"
#include "LocalDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace quillor;
using namespace quillor::storage;

namespace {

const QString Store = QStringLiteral("tasks");

crypto::VaultKeyPtr newKey()
{
    QByteArray raw = crypto::randomBytes(crypto::KeyLength);
    return crypto::VaultKey::fromRawBytes(raw);
}

// A task-like record of about 400 bytes of compact JSON.
RecordData sampleRecord(int n)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray json = QStringLiteral(
        R"({"id":"%1","listId":"inbox","title":"Renew the parking permit %2",)"
        R"("notes":"Call the municipality before the end of the month and bring the car papers along.",)"
        R"("status":"open","priority":"normal","dueDate":"2024-05-17","dueTime":null,)"
        R"("tags":["home","admin"],"order":%2,"subtasks":[],"createdAt":"2024-03-01T09:30:00.000Z",)"
        R"("updatedAt":"2024-03-01T09:30:00.000Z","completedAt":null})")
                                .arg(id)
                                .arg(n)
                                .toUtf8();
    return { id, json };
}

QList<RecordData> sampleRecords(int count)
{
    QList<RecordData> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i)
        records.append(sampleRecord(i));
    return records;
}

struct BenchDatabase {
    explicit BenchDatabase(const QString &base = QDir::tempPath())
        : dir(base + QStringLiteral("/quillor-bench-XXXXXX"))
    {
    }
    QTemporaryDir dir;
    FixedClock clock { QDateTime::currentDateTimeUtc() };
    crypto::VaultKeyPtr key = newKey();
    std::unique_ptr<LocalDatabase> db = std::make_unique<LocalDatabase>(dir.path(), clock);
};

void BM_ReadAndDecryptStore(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDatabase bench;
    bench.db->writeRecords(bench.key, Store, sampleRecords(rows));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const StoreContents contents = bench.db->readAllRecords(bench.key, Store);
        if (contents.records.size() != rows || !contents.unreadableIds.isEmpty())
            state.SkipWithError("not every row was read");
        bytes = 0;
        for (const RecordData &record : contents.records)
            bytes += record.json.size();
        benchmark::DoNotOptimize(contents);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["avg_plaintext_bytes"] = double(bytes) / rows;
}
BENCHMARK(BM_ReadAndDecryptStore)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: the temporary folder on disk, so every commit waits for the device's
// flush. Arg 1: a memory file system, where the flush is free: the figure is
// then the cost of the code path itself (encryption, statements, commit).
void BM_WriteOneRecord(benchmark::State &state)
{
    const bool inMemory = state.range(0) == 1;
    if (inMemory && !QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    state.SetLabel(inMemory ? "memory file system" : "disk");
    BenchDatabase bench(inMemory ? QStringLiteral("/dev/shm") : QDir::tempPath());
    // An existing store of realistic size; edits replace records in it.
    QList<RecordData> existing = sampleRecords(10000);
    bench.db->writeRecords(bench.key, Store, existing);

    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        RecordData edited = existing[n++ % existing.size()];
        edited.json.replace("\"open\"", "\"done\"");
        const auto start = std::chrono::steady_clock::now();
        bench.db->writeRecords(bench.key, Store, { edited });
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        bench.clock.advanceMs(1);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_WriteOneRecord)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_BulkWrite(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QList<RecordData> records = sampleRecords(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchDatabase>();
        state.ResumeTiming();
        bench->db->writeRecords(bench->key, Store, records);
        state.PauseTiming();
        if (bench->db->pendingChangeCount() != rows)
            state.SkipWithError("not every record was written");
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BulkWrite)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
