// Ten years of use: 1,000 vault items with 2,000 attached files, 200
// maintenance jobs with their logs, 100 appliances (half with a warranty in
// the vault), 50 contracts and 6 meters with weekly readings.
//
// Measured: the vault page per keystroke of a search, the home page per
// refresh (overview tiles, upcoming list, upkeep, appliances, contracts),
// the monthly use of every meter, the whole meters page per refresh (its
// cards: last reading, last month's line, bars, table, readings), and
// unlocking the vault store (reading and decrypting every
// record) with its files and with the same items without files. The file
// size is QUILLOR_BENCH_FILE_KB (default 1024) and the file count
// QUILLOR_BENCH_FILES (default 2000): the full set needs about 2.7 GB of
// database.

#include "HomePage.h"
#include "HomeStore.h"
#include "HouseholdSchemas.h"
#include "MeterPage.h"
#include "MeterRules.h"
#include "MeterStore.h"
#include "PrivateFileOpener.h"
#include "VaultPage.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include "Clock.h"
#include "Crypto.h"
#include "DialogController.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;

namespace {

// One timestamp serves as createdAt and updatedAt for every seeded record.
const QString stamp = QStringLiteral("2026-01-01T08:00:00.000Z");

// The flag is false when the variable is unset or not an integer, and the fallback is used then.
// An explicit 0 is returned as 0.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Formats a date as ISO yyyy-MM-dd, the form every date field here is given in.
QString day(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Owns one database in a temporary directory with the vault, home and meter stores over it, and
// the three pages built on them. Every store is loaded with the key before anything is imported.
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    vault::VaultStore vaultStore { db, clock };
    home::HomeStore homeStore { db, clock };
    meters::MeterStore meterStore { db, clock };
    Toasts toasts;
    files::PrivateFileOpener opener;
    shell::DialogController dialogs;
    std::unique_ptr<vault::VaultPage> vaultPage;
    std::unique_ptr<home::HomePage> homePage;
    std::unique_ptr<meters::MeterPage> meterPage;

    // With withFiles false, no attachments are imported and no item gets attachmentIds.
    explicit Data(bool withFiles)
    {
        vaultStore.load(key);
        homeStore.load(key);
        meterStore.load(key);
        QRandomGenerator random(20261215);
        const int fileCount = withFiles ? envInt("QUILLOR_BENCH_FILES", 2000) : 0;
        // One buffer of KB × 1024 'q' bytes backs every file. Its base64 data URL is about 4/3 as
        // long: 1,048,576 bytes become 1,398,104 characters.
        const QByteArray bytes(envInt("QUILLOR_BENCH_FILE_KB", 1024) * 1024, 'q');
        const QString address = QStringLiteral("data:application/pdf;base64,") + QString::fromLatin1(bytes.toBase64());
        QList<records::Record> files;
        for (int f = 0; f < fileCount; ++f) {
            files.append(vault::VaultSchemas::attachment().fromVariantStrict(
                { { "id", QStringLiteral("f%1").arg(f) }, { "name", QStringLiteral("scan %1.pdf").arg(f) },
                    { "type", "application/pdf" }, { "size", bytes.size() }, { "dataUrl", address },
                    { "createdAt", stamp } }));
            // Attachments are imported in batches of 100 and the list is cleared each time, which
            // keeps the pending list small. The final import takes the remainder, which is empty
            // when the count is a multiple of 100.
            if (files.size() == 100) {
                vaultStore.importAttachments(files);
                files.clear();
            }
        }
        vaultStore.importAttachments(files);
        static const QStringList kinds = vault::VaultSchemas::kinds();
        QList<records::Record> items;
        for (int i = 0; i < 1000; ++i) {
            QVariantMap values { { "id", QStringLiteral("v%1").arg(i) }, { "kind", kinds.at(i % kinds.size()) },
                { "title", QStringLiteral("Paper %1 of the household").arg(i) },
                { "number", QStringLiteral("NX%1").arg(100000 + i) }, { "holder", i % 3 ? "Sam" : "Alex" },
                { "issuer", QStringLiteral("Issuer %1").arg(i % 37) }, { "remindDays", 30 },
                { "notes", QStringLiteral("Kept in folder %1, drawer %2").arg(i % 12).arg(i % 5) },
                { "createdAt", stamp }, { "updatedAt", stamp } };
            // Three items in four get an expiry 400 days before to 2,999 days after the clock's
            // date, since the upper bound of bounded is excluded.
            if (i % 4)
                values.insert("expiryDate", day(QDate(2026, 12, 15).addDays(int(random.bounded(-400, 3000)))));
            // Item i gets f(2i) and f(2i+1) modulo fileCount. With 2,000 files each file belongs
            // to one item. With 500, files are shared: item 250 gets f0 and f1.
            if (fileCount > 0)
                values.insert("attachmentIds", QStringList { QStringLiteral("f%1").arg(2 * i % fileCount),
                                                   QStringLiteral("f%1").arg((2 * i + 1) % fileCount) });
            items.append(vault::VaultSchemas::item().fromVariantStrict(values));
        }
        vaultStore.importItems(items);

        QList<records::Record> appliances;
        for (int a = 0; a < 100; ++a) {
            QVariantMap values { { "id", QStringLiteral("a%1").arg(a) }, { "name", QStringLiteral("Appliance %1").arg(a) },
                { "brand", "Brand" }, { "model", QStringLiteral("M%1").arg(a) },
                { "warrantyEnd", day(QDate(2026, 12, 15).addDays(int(random.bounded(-900, 900)))) },
                { "createdAt", stamp }, { "updatedAt", stamp } };
            // Odd appliances point to vault item a * 9 + 1, for example a = 99 gives v892, which
            // always stays within v0 to v999.
            if (a % 2)
                values.insert("vaultItemId", QStringLiteral("v%1").arg(a * 9 + 1));
            appliances.append(household::HouseholdSchemas::appliance().fromVariantStrict(values));
        }
        homeStore.importData(home::HomeStore::Appliances, appliances);
        QList<records::Record> jobs;
        for (int j = 0; j < 200; ++j) {
            QVariantList log;
            // Each job gets ten log entries, one per year from 2017, shifted by j days, with costs
            // of 1000 * e + j cents.
            for (int e = 0; e < 10; ++e)
                log.append(QVariantMap { { "id", QStringLiteral("l%1-%2").arg(j).arg(e) },
                    { "date", day(QDate(2017, 1, 1).addDays(365 * e + j)) }, { "costCents", 1000 * e + j },
                    { "note", "Serviced" } });
            jobs.append(household::HouseholdSchemas::maintenance().fromVariantStrict(
                { { "id", QStringLiteral("j%1").arg(j) }, { "title", QStringLiteral("Job %1").arg(j) },
                    { "every", 1 + j % 12 }, { "unit", "month" },
                    { "nextDue", day(QDate(2026, 12, 15).addDays(int(random.bounded(-30, 365)))) },
                    { "applianceId", j % 2 ? QVariant(QStringLiteral("a%1").arg(j % 100)) : QVariant::fromValue(nullptr) },
                    { "log", log }, { "createdAt", stamp }, { "updatedAt", stamp } }));
        }
        homeStore.importData(home::HomeStore::Jobs, jobs);
        QList<records::Record> contracts;
        for (int c = 0; c < 50; ++c) {
            QVariantMap values { { "id", QStringLiteral("c%1").arg(c) }, { "provider", QStringLiteral("Provider %1").arg(c) },
                { "kind", "energy" }, { "monthlyCents", 1000 + c * 100 }, { "noticeDays", 30 }, { "remindDays", 30 },
                { "createdAt", stamp }, { "updatedAt", stamp } };
            // Two contracts in three get an end date. The rest have none.
            if (c % 3)
                values.insert("endDate", day(QDate(2026, 12, 15).addDays(int(random.bounded(-300, 700)))));
            contracts.append(household::HouseholdSchemas::contract().fromVariantStrict(values));
        }
        homeStore.importData(home::HomeStore::Contracts, contracts);

        QList<records::Record> meterList;
        QList<records::Record> readings;
        for (int m = 0; m < 6; ++m) {
            meterList.append(household::HouseholdSchemas::meter().fromVariantStrict(
                { { "id", QStringLiteral("m%1").arg(m) }, { "name", QStringLiteral("Meter %1").arg(m) },
                    { "kind", "electricity" }, { "createdAt", stamp }, { "updatedAt", stamp } }));
            double value = 1000;
            // There are 520 weekly readings from 2016-12-20, the last on 2026-12-01, so the
            // queried month 2026-12 holds one reading. Each step adds 0 to 50, so values never
            // decrease.
            for (int w = 0; w < 520; ++w) {
                value += random.bounded(50.0);
                readings.append(household::HouseholdSchemas::meterReading().fromVariantStrict(
                    { { "id", QStringLiteral("r%1-%2").arg(m).arg(w) }, { "meterId", QStringLiteral("m%1").arg(m) },
                        { "date", day(QDate(2016, 12, 20).addDays(7 * w)) }, { "value", value }, { "createdAt", stamp } }));
            }
        }
        meterStore.importData(meters::MeterStore::Meters, meterList);
        meterStore.importData(meters::MeterStore::Readings, readings);

        vaultPage = std::make_unique<vault::VaultPage>(vaultStore, toasts, formats, opener);
        homePage = std::make_unique<home::HomePage>(homeStore, vaultStore, *vaultPage, dialogs, toasts, formats,
            [this] { return int(meterStore.meters().size()); });
        meterPage = std::make_unique<meters::MeterPage>(meterStore, toasts, formats);
    }
};

Data &shared()
{
    // The shared data is built without files. Only unlockVault builds data with attachments.
    static Data data(false);
    return data;
}

void vaultSearchKeystroke(benchmark::State &state)
{
    Data &data = shared();
    // The queries are the prefixes of one search typed letter by letter. Each iteration takes the
    // next one and wraps after the last.
    const QStringList queries { "s", "sa", "sam", "sam f", "sam fo", "sam fol", "sam fold", "sam folder" };
    int i = 0;
    for (auto _ : state) {
        data.vaultPage->setQuery(queries.at(i++ % queries.size()));
        benchmark::DoNotOptimize(data.vaultPage->groups());
    }
}
BENCHMARK(vaultSearchKeystroke)->Unit(benchmark::kMillisecond);

void homeRefresh(benchmark::State &state)
{
    Data &data = shared();
    for (auto _ : state) {
        data.homePage->refresh();
        benchmark::DoNotOptimize(data.homePage->tiles());
    }
}
BENCHMARK(homeRefresh)->Unit(benchmark::kMillisecond);

void metersMonthlyUse(benchmark::State &state)
{
    Data &data = shared();
    for (auto _ : state) {
        for (const records::Record &meter : data.meterStore.meters())
            benchmark::DoNotOptimize(
                meters::MeterRules::monthlyUse(data.meterStore.readingsOf(meter.id()), QStringLiteral("2026-12")));
    }
}
BENCHMARK(metersMonthlyUse)->Unit(benchmark::kMillisecond);

void metersPageRefresh(benchmark::State &state)
{
    Data &data = shared();
    for (auto _ : state) {
        data.meterPage->refresh();
        benchmark::DoNotOptimize(data.meterPage->cards());
    }
}
BENCHMARK(metersPageRefresh)->Unit(benchmark::kMillisecond);

long residentKb()
{
    // The resident size is read from Linux /proc, so the function returns 0 where that file cannot
    // be opened or has no VmRSS line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void unlockVault(benchmark::State &state)
{
    // Argument 0 runs without files and 1 with them.
    const bool withFiles = state.range(0) != 0;
    // A private Data is built here, outside timing, so the shared instance without files is left
    // untouched.
    Data data(withFiles);
    // Both pages are released and the store is emptied before the baseline is taken, so the
    // counter shows only what a load adds.
    data.vaultPage.reset();
    data.homePage.reset();
    data.vaultStore.reset();
    const long before = residentKb();
    for (auto _ : state) {
        // Only the load is timed. The memory reading and the reset that prepares the next load run
        // while timing is paused, and the counter keeps the last iteration's value.
        data.vaultStore.load(data.key);
        state.PauseTiming();
        state.counters["resident_MB"] = double(residentKb() - before) / 1024.0;
        data.vaultStore.reset();
        state.ResumeTiming();
    }
}
// Each case runs exactly three iterations, since one full unlock with files can take a long time.
BENCHMARK(unlockVault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The application object is created before any benchmark runs and before the first call builds
    // the shared data.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
