// Unlock reads every row of every store: 100,000 task-like records of about
// 400 bytes of JSON are parsed, validated and kept in the lean form. The
// counters report the time per pass and the memory the kept records hold
// (heap bytes in use after minus before, and the growth of the resident set).

#include "Schema.h"

#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

using namespace quillor::records;

namespace {

constexpr int RecordCount = 100000;

Schema subtaskSchema()
{
    // Built once as a static and returned by value on every call.
    static const Schema schema{
        {"id", Type::text().min(1)},
        {"title", Type::text().trimmed().min(1).max(200)},
        {"done", Type::boolean().withDefault(false)},
    };
    return schema;
}

Schema ruleSchema()
{
    // The end rule is a union tagged by "type": "never" has no fields, "onDate" a date, and
    // "afterCount" a count from 1 to 999. When end is absent it defaults to never.
    static const Schema schema{
        {"freq", Type::choice({"daily", "weekly", "monthly", "yearly"})},
        {"interval", Type::integer().range(1, 365)},
        {"weekdays", Type::list(Type::integer().range(1, 7)).withDefault(QVariantList{})},
        {"anchorDay", Type::integer().range(1, 31).optional()},
        {"end", Type::taggedUnion("type", {{"never", Schema{}},
                                           {"onDate", Schema{{"date", Type::date()}}},
                                           {"afterCount", Schema{{"count", Type::integer().range(1, 999)}}}})
                    .withDefault(QVariantMap{{"type", "never"}})},
    };
    return schema;
}

Schema taskSchema()
{
    // The field list follows the keys and order of the JSON rows below, so every generated row
    // reads into a non-null record.
    static const Schema schema{
        {"id", Type::text().min(1)},
        {"title", Type::text().trimmed().min(1, "Give the task a title.").max(200)},
        {"notes", Type::text().trimmed().max(5000).withDefault("")},
        {"listId", Type::text().orNull()},
        {"priority", Type::choice({"none", "low", "medium", "high"}).withDefault("none")},
        {"tags", Type::list(Type::text().trimmed().min(1).max(30)).max(20).withDefault(QVariantList{})},
        {"dueDate", Type::date().orNull()},
        {"dueTime", Type::time().orNull()},
        {"recurrence", Type::object(ruleSchema()).orNull()},
        {"seriesId", Type::text().orNull()},
        {"occurrence", Type::integer().min(1).withDefault(1)},
        {"nextOccurrenceId", Type::text().orNull()},
        {"subtasks", Type::list(Type::object(subtaskSchema())).withDefault(QVariantList{})},
        {"completed", Type::boolean().withDefault(false)},
        {"completedAt", Type::timestamp().orNull()},
        {"order", Type::number().withDefault(0)},
        {"createdAt", Type::timestamp()},
        {"updatedAt", Type::timestamp()},
    };
    return schema;
}

QString uuid()
{
    // Ids are random and not seeded, so they differ between runs, but each is 36 characters, so
    // the row sizes do not change.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Rows as they come out of decryption: compact JSON in field order, a mix of
// open and completed tasks, some with lists, tags, subtasks and a rule.
const QList<QByteArray> &taskRows()
{
    // Generated once and shared by all three benchmarks. Seed 42 fixes the word and field choices,
    // but not the UUIDs.
    static const QList<QByteArray> rows = [] {
        QRandomGenerator random(42);
        const QStringList words{"Buy", "milk", "call", "the", "plumber", "about", "kitchen",
                                "sink", "renew", "passport", "book", "dentist", "plan", "trip"};
        const QStringList lists{uuid(), uuid(), uuid()};
        // Joins `count` random words with spaces. Notes use a count from 0 to 5, so some notes are
        // empty, and titles use 2 to 5 words.
        const auto phrase = [&](int count) {
            QStringList parts;
            for (int i = 0; i < count; ++i)
                parts.append(words[random.bounded(words.size())]);
            return parts.join(u' ');
        };
        QList<QByteArray> out;
        out.reserve(RecordCount);
        for (int i = 0; i < RecordCount; ++i) {
            // About one task in three is completed and gets a completedAt time.
            const bool done = random.bounded(3) == 0;
            // One day from 1 to 28 serves as the April due day and the March creation and update
            // day, so every date exists in both months.
            const int day = 1 + random.bounded(28);
            // The first arg call fills %1 to %8 and the second fills %9 to %14 in order. %14
            // appears twice, so both timestamps get the same day. About one row in eight gets the
            // weekly rule, one in four a subtask, and one in three a due time.
            QString json = QStringLiteral(R"({"id":"%1","title":"%2","notes":"%3","listId":%4,)"
                                          R"("priority":"%5","tags":%6,"dueDate":%7,"dueTime":%8,)"
                                          R"("recurrence":%9,"seriesId":null,"occurrence":1,)"
                                          R"("nextOccurrenceId":null,"subtasks":%10,"completed":%11,)"
                                          R"("completedAt":%12,"order":%13,)"
                                          R"("createdAt":"2024-03-%14T08:15:00.000Z","updatedAt":"2024-03-%14T09:30:12.345Z"})")
                               .arg(uuid(), phrase(random.bounded(2, 6)), phrase(random.bounded(0, 6)),
                                    random.bounded(2) ? u'"' + lists[random.bounded(3)] + u'"'
                                                      : QStringLiteral("null"),
                                    QStringList{"none", "low", "medium", "high"}[random.bounded(4)],
                                    random.bounded(2) ? QStringLiteral(R"(["home","errands"])")
                                                      : QStringLiteral("[]"),
                                    QStringLiteral("\"2024-04-%1\"").arg(day, 2, 10, QChar(u'0')),
                                    random.bounded(3) ? QStringLiteral("null") : QStringLiteral("\"09:30\""))
                               .arg(random.bounded(8) ? QStringLiteral("null")
                                                      : QStringLiteral(R"({"freq":"weekly","interval":1,"weekdays":[1,4],"end":{"type":"never"}})"),
                                    random.bounded(4) ? QStringLiteral("[]")
                                                      : QStringLiteral(R"([{"id":"%1","title":"%2","done":false}])").arg(uuid(), phrase(2)),
                                    done ? QStringLiteral("true") : QStringLiteral("false"),
                                    done ? QStringLiteral("\"2024-03-20T18:00:00.000Z\"") : QStringLiteral("null"),
                                    QString::number(i + 1),
                                    QStringLiteral("%1").arg(day, 2, 10, QChar(u'0')));
            out.append(json.toUtf8());
        }
        return out;
    }();
    return rows;
}

qint64 heapInUse()
{
    // glibc's mallinfo2: uordblks counts bytes in allocated heap chunks and hblkhd bytes in
    // separately mapped blocks. Their sum covers both small and large allocations.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

qint64 residentBytes()
{
    // The second field of /proc/self/statm is the resident page count, multiplied below by the
    // page size. If the file cannot be read or parsed, the result is 0.
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

// Rows that read to a null record are dropped, so a result shorter than the input means some row
// failed validation.
QList<Record> readAll(const Schema &schema, const QList<QByteArray> &rows)
{
    QList<Record> items;
    items.reserve(rows.size());
    for (const QByteArray &row : rows) {
        Record record = schema.read(row);
        if (!record.isNull())
            items.append(std::move(record));
    }
    return items;
}

// The timed passes reuse memory the allocator already holds (a later unlock
// in the same session); the first pass of the process, measured once, takes
// fresh pages from the system (the first unlock) and gives the memory held.
void BM_ReadTasks(benchmark::State &state)
{
    const Schema schema = taskSchema();
    const QList<QByteArray> &rows = taskRows();
    qint64 jsonBytes = 0;
    for (const QByteArray &row : rows)
        jsonBytes += row.size();

    // The statics make the first-pass measurement happen once per process. firstPassMs == 0 marks
    // "not measured yet", and later runs of this function reuse the stored values.
    static double firstPassMs = 0;
    static double heapHeld = 0;
    static double residentGrowth = 0;
    if (firstPassMs == 0) {
        const qint64 heapBefore = heapInUse();
        const qint64 residentBefore = residentBytes();
        QElapsedTimer timer;
        timer.start();
        // The items stay alive until the end of this block, so the heap and resident readings
        // below are taken while the records are still held.
        QList<Record> items = readAll(schema, rows);
        firstPassMs = double(timer.nsecsElapsed()) / 1e6;
        heapHeld = double(heapInUse() - heapBefore);
        residentGrowth = double(residentBytes() - residentBefore);
        if (items.size() != rows.size()) {
            // A mismatch would make the memory and time figures describe fewer records than
            // claimed, so the benchmark is skipped with an error.
            state.SkipWithError("a record failed validation");
            return;
        }
    }

    for (auto _ : state) {
        QList<Record> items = readAll(schema, rows);
        // Timing is paused while the list is released, so freeing 100,000 records is not counted
        // in the read time.
        state.PauseTiming();
        benchmark::DoNotOptimize(items);
        items = {};
        state.ResumeTiming();
    }
    state.counters["records"] = double(rows.size());
    state.counters["json_bytes_per_record"] = double(jsonBytes) / double(rows.size());
    state.counters["first_pass_ms"] = firstPassMs;
    state.counters["held_MB"] = heapHeld / 1e6;
    state.counters["held_bytes_per_record"] = heapHeld / double(rows.size());
    state.counters["first_pass_rss_growth_MB"] = residentGrowth / 1e6;
    // Items and bytes processed are iterations times the row count and the total JSON size, so the
    // reported rates are per record and per byte of input JSON.
    state.SetItemsProcessed(state.iterations() * rows.size());
    state.SetBytesProcessed(state.iterations() * jsonBytes);
}
BENCHMARK(BM_ReadTasks)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteTasks(benchmark::State &state)
{
    const Schema schema = taskSchema();
    QList<Record> items;
    // The records are read once outside the loop, and each iteration serialises all of them and
    // sums the JSON sizes.
    for (const QByteArray &row : taskRows())
        items.append(schema.read(row));
    for (auto _ : state) {
        qint64 total = 0;
        for (const Record &record : items)
            total += record.toJson().size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * items.size());
}
BENCHMARK(BM_WriteTasks)->Unit(benchmark::kMillisecond)->Iterations(5);

// One user edit: the form's values validated strictly into a record.
void BM_StrictEdit(benchmark::State &state)
{
    const Schema schema = taskSchema();
    // The first row's record is turned back into a map, the kind of values a form would hand over.
    // Each iteration validates that map strictly into a new record.
    const QVariantMap form = schema.read(taskRows().first()).toVariantMap();
    for (auto _ : state) {
        Record record = schema.fromVariantStrict(form);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_StrictEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process between passes, as a session does.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Raising the trim threshold to 1 GiB keeps freed heap memory from being returned to the
    // system, so passes after the first reuse pages the process already holds.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
