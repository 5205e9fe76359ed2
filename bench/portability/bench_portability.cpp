// A device with 100,000 tasks (about 300 bytes of JSON each): how long the
// steps of a sealed backup and of importing it take. Key derivation is
// measured apart (BM_KeyDerivation, the default 600,000 iterations); the
// backup steps seal with a single iteration so that they time the work
// that grows with the data.

#include "AllCollections.h"
#include "BackupFile.h"
#include "DataTransfer.h"
#include "ImportPlan.h"
#include "SqliteFile.h"

#include "Crypto.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "SettingsStore.h"
#include "TaskStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::portability;

namespace {

constexpr int RecordCount = 100000;
// The one export time passed to writePlain, seal and SqliteFile, so repeated builds see the same
// input.
const QString Exported = QStringLiteral("2026-12-15T09:00:00.000Z");

// The members are initialised in declaration order, so the directory exists before the database
// opens a file in it. The clock, database, settings and formats are each ready before the members
// that take them, and destruction runs in reverse.
struct Device {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    // The vault key is made with one iteration, so constructing a Device, which BM_ImportApply
    // does on every iteration, spends little time on key derivation.
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::SettingsStore settings { db };
    settings::Formats formats { clock, settings };
    tasks::TaskStore tasks { db, clock, formats };
    AllCollections all;
    DataTransfer transfer { all, settings, clock };

    // Settings are loaded first, then the task store is added to `all` and loaded with the key.
    // `all` therefore covers only the task store.
    Device()
    {
        settings.load();
        all.addStore(&tasks);
        tasks.load(key);
    }
};

RecordsByKind sampleData()
{
    // Built once and shared. Ids keep the UUID layout with the index zero-padded into the last
    // group, so i = 42 gives "00000000-0000-4000-8000-000000000042". Every record has the same
    // text lengths.
    static const RecordsByKind data = [] {
        QList<records::Record> list;
        list.reserve(RecordCount);
        const records::Schema schema = tasks::TaskSchemas::task();
        for (int i = 0; i < RecordCount; ++i) {
            list.append(schema.fromVariantStrict({
                { "id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')) },
                { "title", QStringLiteral("Task number %1 with a title of ordinary length").arg(i) },
                { "notes", QStringLiteral("A note of some words, as people write them.") },
                { "tags", QVariantList { "home", "errands" } },
                { "dueDate", "2026-12-20" },
                { "order", i + 1 },
                { "createdAt", "2026-01-01T09:00:00.000Z" },
                { "updatedAt", "2026-06-01T09:00:00.000Z" },
            }));
        }
        return RecordsByKind { { QStringLiteral("tasks"), list } };
    }();
    return data;
}

QByteArray sealedFile()
{
    // Sealed once, with default settings and one key-derivation iteration (the last argument), so
    // the import benchmarks and the bytes counter share one file.
    static const QByteArray file = BackupFile::seal(
        BackupFile::writePlain(sampleData(), settings::Settings {}, Exported), QStringLiteral("backup pw"), Exported, 1);
    return file;
}

void BM_KeyDerivation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(crypto::pbkdf2Sha256("backup pw", QByteArray(16, 'x'), crypto::DefaultIterations, 32));
}

void BM_SealedBackup(benchmark::State &state)
{
    Device device;
    // The device's task store is filled with the 100,000 records through the combined-store import
    // into kind 0 before timing starts.
    static_cast<collections::CombinedStore &>(device.tasks).importData(0, sampleData().value("tasks"));
    for (auto _ : state) {
        // Each iteration times the snapshot, the plain backup and the sealing together.
        const RecordsByKind snapshot = device.all.snapshotAll();
        const QByteArray plain = BackupFile::writePlain(snapshot, device.settings.settings(), Exported);
        benchmark::DoNotOptimize(BackupFile::seal(plain, QStringLiteral("backup pw"), Exported, 1));
    }
    // Reports the size of the shared sealed file, which was written with default settings rather
    // than the device's.
    state.counters["bytes"] = double(sealedFile().size());
}

void BM_ImportPreview(benchmark::State &state)
{
    Device device;
    const QByteArray file = sealedFile();
    for (auto _ : state) {
        BackupFile::Outcome outcome = BackupFile::readBytes(file);
        // Dereferencing outcome.sealed relies on readBytes having recognised the bytes as a sealed
        // backup.
        const ParsedImport parsed = BackupFile::openSealed(*outcome.sealed, QStringLiteral("backup pw"));
        // The preview is the merge plan against the device's current snapshot, so the read,
        // decryption and planning are all timed.
        benchmark::DoNotOptimize(planImport(device.all.snapshotAll(), parsed, ImportMode::Merge));
    }
}

void BM_ImportApply(benchmark::State &state)
{
    // The file is read and decrypted once, outside the loop, so only applying the plan is timed.
    BackupFile::Outcome outcome = BackupFile::readBytes(sealedFile());
    const ParsedImport parsed = BackupFile::openSealed(*outcome.sealed, QStringLiteral("backup pw"));
    for (auto _ : state) {
        // A fresh device for every iteration gives every import the same starting point. Creating
        // it, planning, and destroying it afterwards (with its temporary directory) all fall
        // outside the timed part.
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        const ImportPlan plan = planImport(device->all.snapshotAll(), parsed, ImportMode::Replace);
        state.ResumeTiming();
        device->transfer.applyImport(plan, parsed.settings);
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
}

void BM_SqliteExport(benchmark::State &state)
{
    const RecordsByKind data = sampleData();
    for (auto _ : state)
        benchmark::DoNotOptimize(SqliteFile::write(data, Exported));
}

} // namespace

// Each benchmark runs exactly three iterations, since every iteration handles all 100,000 records.
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SealedBackup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportApply)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteExport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
