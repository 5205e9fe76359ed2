// The applications board over ten years of job searching: 1,000
// applications across the six stages, most of them sent and answered, with
// next actions and interviews. Measured: the page's refresh (the columns
// and their cards, the subtitle and the statistics) as every change to an
// application sets it, and the move of a card that triggers one.

#include "CareerPage.h"
#include "CareerStore.h"

#include "Clock.h"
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
using namespace quillor::career;

namespace {

// Declaration order is construction order: the database comes before both stores, and the
// TaskStore comes before the CareerStore that takes it.
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    // The task store is passed to the career store, whose stage moves write reminder tasks into
    // it.
    tasks::TaskStore tasks { db, clock, formats };
    CareerStore store { db, clock, formats, tasks };
    Toasts toasts;
    std::unique_ptr<CareerPage> page;

    Data()
    {
        // Both stores are loaded with the same key before the import, the task store first.
        tasks.load(key);
        store.load(key);
        QRandomGenerator random(20261215);
        // The nine slots repeat some stages to weight them. With i % 9 across 1,000 applications,
        // about 111 are saved, 222 applied, 111 in interview, 111 with an offer, 333 rejected and
        // 111 withdrawn.
        const QStringList stages { "saved", "applied", "applied", "interview", "offer", "rejected", "rejected",
                                   "rejected", "withdrawn" };
        QList<records::Record> applications;
        for (int i = 0; i < 1000; ++i) {
            // Application dates fall within 3,630 days from 2017-01-01, which is ten years of
            // searching.
            const QDate applied = QDate(2017, 1, 1).addDays(qint64(random.bounded(3630)));
            const QString stage = stages[i % stages.size()];
            const QString stamp = applied.toString(Qt::ISODate) + QStringLiteral("T10:00:00.000Z");
            QVariantList interviews;
            // The number of interviews is i % 3, so an application has none, one or two. Each
            // interview falls a further week after the application date.
            for (int n = 0; n < i % 3; ++n)
                interviews.append(QVariantMap { { "id", QStringLiteral("i%1-%2").arg(i).arg(n) },
                                                { "date", applied.addDays(7 * (n + 1)).toString(Qt::ISODate) },
                                                { "round", QStringLiteral("Round %1").arg(n + 1) },
                                                { "interviewers", "Anna de Vries, Tom Bakker" },
                                                { "questions", "Tell us about a dashboard you are proud of." },
                                                { "notes", "Friendly; follow up with the case study." } });
            // Saved applications were never sent, so their applied and response dates are null.
            const bool sent = stage != QLatin1String("saved");
            applications.append(growth::GrowthSchemas::application().fromVariantStrict({
                { "id", QStringLiteral("a%1").arg(i) },
                { "company", QStringLiteral("Company %1").arg(i) },
                { "role", QStringLiteral("Data Analyst %1").arg(i % 40) },
                { "location", i % 2 ? "Amsterdam (hybrid)" : "Utrecht" },
                { "stage", stage },
                { "appliedDate", sent ? QVariant(applied.toString(Qt::ISODate)) : QVariant::fromValue(nullptr) },
                { "responseDate", sent && i % 2 ? QVariant(applied.addDays(5 + i % 20).toString(Qt::ISODate))
                                                : QVariant::fromValue(nullptr) },
                { "nextAction", i % 4 == 0 ? "Follow up by phone" : "" },
                { "nextActionDate", i % 4 == 0 ? QVariant(QDate(2026, 12, 1).addDays(i % 30).toString(Qt::ISODate))
                                               : QVariant::fromValue(nullptr) },
                { "source", "LinkedIn" },
                { "notes", "Found through a former colleague; the team works with dbt and Power BI." },
                { "interviews", interviews },
                { "order", double(i) },
                { "createdAt", stamp }, { "updatedAt", stamp } }));
        }
        store.importData(CareerStore::Applications, applications);
        // The page is built only once the applications are in the store.
        page = std::make_unique<CareerPage>(store, toasts);
    }
};

Data &data()
{
    static Data instance;
    return instance;
}

void BM_CareerBoardRefresh(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.page->refresh();
        benchmark::DoNotOptimize(d.page->columns().size());
    }
    // The counter reports the store's application count, read after the timed loop.
    state.counters["applications"] = double(d.store.applications().size());
}
BENCHMARK(BM_CareerBoardRefresh)->Unit(benchmark::kMillisecond);

// A card dragged back and forth between Applied and Interview: the stored
// write (with its reminder task) and the refresh it triggers.
void BM_CareerMoveCard(benchmark::State &state)
{
    Data &d = data();
    // a1 takes stages[1], which is "applied", so the first move to interview is a real change of
    // stage.
    const QString id = QStringLiteral("a1");
    bool toInterview = true;
    for (auto _ : state) {
        // Alternating the target means every call changes the stage, rather than repeating the
        // stage the card already has.
        d.page->move(id, toInterview ? QStringLiteral("interview") : QStringLiteral("applied"));
        toInterview = !toInterview;
    }
}
BENCHMARK(BM_CareerMoveCard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No window is shown here, so a QCoreApplication is enough for Qt's application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
