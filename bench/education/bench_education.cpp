// What the education page recomputes at each refresh (both progress cards,
// the period select, the chosen period's totals, category chips and rows,
// the course cards) over ten years of use: 3,000 activities from 2017 to
// 2026 in five categories, a sixth of them with a certificate id, and 60
// courses; with the period on this year and on all years. And the
// spreadsheet of all years, as the CSV button writes it.

#include "EducationPage.h"
#include "EducationStore.h"

#include "Clock.h"
#include "CollectionStore.h"
#include "Crypto.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::education;

namespace {

// Holds one database in a temporary directory, the stores and the page over it, all filled once
// with seeded data and shared by every benchmark in this file.
struct Data {
    QTemporaryDir dir;
    // The fixed clock falls in 2026, the year that the "2026" period selects.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    tasks::TaskStore tasks { db, clock, formats };
    EducationStore store { db, clock, formats, tasks };
    Toasts toasts;
    std::unique_ptr<EducationPage> page;

    Data()
    {
        // Both stores are loaded with the key before any import, and the task store comes before
        // the education store that is built on it.
        tasks.load(key);
        store.load(key);
        // A fixed seed gives the same dates, hours and categories on every run, so timings can be
        // compared between runs.
        QRandomGenerator random(20261215);
        const QString stamp = QStringLiteral("2026-01-01T08:00:00.000Z");
        const QStringList categories { "Technical", "Professional skills", "Ethics", "Other", "" };
        const QStringList providers { "NBA", "Online academy", "Big Four", "", "University" };
        QList<records::Record> activities;
        for (int a = 0; a < 3000; ++a) {
            // The offset is 0 to 3634 days, so dates run from 2017-01-01 to 2026-12-14, all before
            // the clock's day.
            const QDate date = QDate(2017, 1, 1).addDays(qint64(random.bounded(3635)));
            // The hours are bounded(1, 33) / 4, which gives 0.25 to 8.0 in quarter steps. The
            // provider follows a % 5, so exactly 600 activities get the empty provider. The
            // category is drawn at random, one of them also empty. The notes of every third
            // activity carry a comma and double quotes, text that CSV output must quote.
            activities.append(growth::GrowthSchemas::activity().fromVariantStrict({
                { "id", QStringLiteral("a%1").arg(a) },
                { "activity", QStringLiteral("Webinar on topic %1, part %2").arg(a % 97).arg(a % 5 + 1) },
                { "provider", providers[a % 5] },
                { "date", date.toString(Qt::ISODate) },
                { "hours", double(random.bounded(1, 33)) / 4 },
                { "category", categories[int(random.bounded(5))] },
                { "certificateFileId", a % 6 == 0 ? QVariant(QStringLiteral("f%1").arg(a)) : QVariant::fromValue(nullptr) },
                { "notes", a % 3 == 0 ? QStringLiteral("Notes with a comma, and \"quotes\"") : QString() },
                { "createdAt", stamp }, { "updatedAt", stamp },
            }));
        }
        store.importData(EducationStore::Activities, activities);
        QList<records::Record> courses;
        const QStringList statuses = growth::GrowthSchemas::courseStatuses();
        // Progress is 100 when c % 5 == 2, otherwise (c * 5) % 100; for example, c = 7 gives 35.
        // Every third course gets an expiry of 2025-01-01 plus c * 20 days, so expiries run up to
        // 2028-02-15 and fall on both sides of the clock's date.
        for (int c = 0; c < 60; ++c) {
            courses.append(growth::GrowthSchemas::course().fromVariantStrict({
                { "id", QStringLiteral("c%1").arg(c) }, { "title", QStringLiteral("Course %1").arg(c) },
                { "kind", c % 3 == 0 ? "certification" : "course" }, { "status", statuses[c % 5] },
                { "progress", c % 5 == 2 ? 100 : (c * 5) % 100 },
                { "expiryDate", c % 3 == 0 ? QVariant(QDate(2025, 1, 1).addDays(c * 20).toString(Qt::ISODate))
                                           : QVariant::fromValue(nullptr) },
                { "createdAt", stamp }, { "updatedAt", stamp },
            }));
        }
        store.importData(EducationStore::Courses, courses);
        // The page is built only after both imports, so it starts from the full data.
        page = std::make_unique<EducationPage>(store, toasts);
    }
};

Data &data()
{
    // The static instance is built on the first benchmark's call, before its timed loop, and then
    // reused.
    static Data instance;
    return instance;
}

void BM_EducationPageRefresh(benchmark::State &state, const char *period)
{
    Data &d = data();
    // The period is set once, outside timing. Each iteration then only refreshes.
    d.page->setPeriod(QString::fromLatin1(period));
    for (auto _ : state) {
        d.page->refresh();
        // Passing the row and card counts to DoNotOptimize keeps the refresh from being optimised
        // away.
        benchmark::DoNotOptimize(d.page->rows().size() + d.page->courseCards().size());
    }
    state.counters["rows"] = double(d.page->rows().size());
}
BENCHMARK_CAPTURE(BM_EducationPageRefresh, this_year, "2026")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EducationPageRefresh, all_years, "all")->Unit(benchmark::kMillisecond);

void BM_EducationCsvAllYears(benchmark::State &state)
{
    Data &d = data();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = d.page->csvBytes(QStringLiteral("all"));
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_EducationCsvAllYears)->Unit(benchmark::kMillisecond);

void BM_EducationReportAllYears(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.page->reportHtml(QStringLiteral("all")).size());
}
BENCHMARK(BM_EducationReportAllYears)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object exists before any benchmark builds the shared data, and it lasts for
    // the whole run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
