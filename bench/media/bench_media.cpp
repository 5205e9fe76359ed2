// The media page over ten years of use: 5,000 items (books, films, series,
// podcasts; a third finished, with ratings, tags and notes) holding 20,000
// highlights, and a reading goal. Measured: the page's refresh as each
// keystroke of a search sets it (subtitle, status chips, tags, the cards of
// the matching items, the reading card), and the refresh without a search.

#include "MediaPage.h"
#include "MediaStore.h"

#include "Clock.h"
#include "Crypto.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::media;

namespace {

// Fixture shared by both benchmarks. The search benchmark clears its query before it returns, so
// the refresh benchmark sees no search.
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    MediaStore store { db, clock };
    Toasts toasts;
    std::unique_ptr<MediaPage> page;

    Data()
    {
        store.load(key);
        QRandomGenerator random(20261215);
        // "book" appears twice, so i % 5 makes two items in every five books. Likewise "done"
        // appears twice in the statuses, so i % 5 of 2 or 3 finishes an item, 2,000 items in all.
        const QStringList kinds { "book", "book", "film", "series", "podcast" };
        const QStringList statuses { "want", "inProgress", "done", "done", "abandoned" };
        const QStringList words { "night", "river", "empire", "garden", "stone", "winter", "silent", "harbour",
                                  "machine", "letters", "orbit", "forest", "kingdom", "glass", "shadow" };
        const QStringList tagPool { "scifi", "history", "classics", "work", "kids", "thriller", "essays", "travel" };
        QList<records::Record> items;
        int highlightCount = 0;
        for (int i = 0; i < 5000; ++i) {
            // The update date falls in the 3,635 days starting on 1 January 2017. It also serves
            // as the finish date of finished items.
            const QDate updated = QDate(2017, 1, 1).addDays(qint64(random.bounded(3635)));
            const QString stamp = updated.toString(Qt::ISODate) + QStringLiteral("T10:00:00.000Z");
            QVariantList highlights;
            // Four highlights per item give 20,000 in total. Each one fills its sentence with four
            // independently drawn words.
            for (int h = 0; h < 4; ++h, ++highlightCount) {
                highlights.append(QVariantMap {
                    { "id", QStringLiteral("h%1-%2").arg(i).arg(h) },
                    { "text", QStringLiteral("The %1 of the %2 was %3 and %4, a thought worth keeping for later.")
                                  .arg(words[int(random.bounded(15))], words[int(random.bounded(15))],
                                       words[int(random.bounded(15))], words[int(random.bounded(15))]) },
                    { "location", QStringLiteral("p. %1").arg(random.bounded(400)) }, { "createdAt", stamp } });
            }
            const QString status = statuses[i % 5];
            items.append(growth::GrowthSchemas::media().fromVariantStrict({
                { "id", QStringLiteral("m%1").arg(i) }, { "kind", kinds[i % 5] },
                { "title", QStringLiteral("%1 %2 %3").arg(words[i % 15], words[(i / 15) % 15]).arg(i) },
                { "creator", QStringLiteral("Author %1").arg(i % 700) }, { "status", status },
                { "rating", i % 3 == 0 ? QVariant(1 + i % 5) : QVariant::fromValue(nullptr) },
                { "finishedOn", status == QLatin1String("done") ? QVariant(updated.toString(Qt::ISODate)) : QVariant::fromValue(nullptr) },
                { "notes", QStringLiteral("Recommended by a friend; the %1 chapters stay with you.").arg(words[i % 15]) },
                { "highlights", highlights },
                { "tags", QStringList { tagPool[i % 8], tagPool[(i / 8) % 8] } },
                { "createdAt", stamp }, { "updatedAt", stamp } }));
        }
        store.importData(MediaStore::Items, items);
        store.saveReadingGoal(2026, 24, QString());
        // The page is created only after the items and the reading goal are stored.
        page = std::make_unique<MediaPage>(store, formats, toasts);
    }
};

Data &data()
{
    static Data instance;
    return instance;
}

// One keystroke after another of "harbour wi": each sets the search, which
// refreshes the page.
void BM_MediaSearchKeystroke(benchmark::State &state)
{
    Data &d = data();
    const QString typed = QStringLiteral("harbour wi");
    int at = 0;
    for (auto _ : state) {
        // "harbour wi" is ten characters, so at cycles 1 through 10 and then starts again at 1.
        // Each round types one more character until the query restarts.
        at = at % typed.size() + 1;
        d.page->setFilter(QStringLiteral("search"), typed.left(at));
        benchmark::DoNotOptimize(d.page->cards().count());
    }
    // Sets the full query once more to count its matches, then clears the search so the shared
    // page is left without a filter.
    d.page->setFilter(QStringLiteral("search"), typed);
    state.counters["matches"] = double(d.page->cards().count());
    d.page->setFilter(QStringLiteral("search"), QString());
}
BENCHMARK(BM_MediaSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_MediaPageRefresh(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // No search is set, so each refresh builds cards for every item.
        d.page->refresh();
        benchmark::DoNotOptimize(d.page->cards().count());
    }
    state.counters["cards"] = double(d.page->cards().count());
}
BENCHMARK(BM_MediaPageRefresh)->Unit(benchmark::kMillisecond);

} // namespace

// Keeps the application object alive across every benchmark.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
