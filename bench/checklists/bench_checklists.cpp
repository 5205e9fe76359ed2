// What the checklists page recomputes at each refresh, over a store holding
// 200 templates (three sections of four items each, every fourth one
// repeating) and 5,000 runs (a tenth still open, the rest finished, some
// from templates deleted since): the In progress run cards, the template
// cards with item counts, open runs and schedule lines, and the history
// filter; and, separately, the History tab's list of every finished run.

#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"

#include "CalendarText.h"
#include "Clock.h"
#include "Crypto.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Recurrence.h"
#include "Settings.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::checklists;

namespace {

// Members are built in declaration order, so the folder, clock and database exist before the store
// that takes them.
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    ChecklistStore store { db, clock, formats };
    Toasts toasts;
    std::unique_ptr<ChecklistsPage> page;

    Data()
    {
        store.load(key);
        QRandomGenerator random(20261215);
        const QString stamp = QStringLiteral("2026-01-01T08:00:00.000Z");
        QList<records::Record> templates;
        // 200 templates, each with three sections of four items, which makes 2,400 template items.
        for (int t = 0; t < 200; ++t) {
            QVariantList sections;
            for (int s = 0; s < 3; ++s) {
                QVariantList items;
                for (int i = 0; i < 4; ++i) {
                    items.append(QVariantMap { { "id", QStringLiteral("i%1-%2-%3").arg(t).arg(s).arg(i) },
                                               { "text", QStringLiteral("Item %1").arg(i + 1) } });
                }
                sections.append(QVariantMap { { "id", QStringLiteral("s%1-%2").arg(t).arg(s) },
                                              { "title", QStringLiteral("Section %1").arg(s + 1) },
                                              { "items", items } });
            }
            QVariantMap values {
                { "id", QStringLiteral("t%1").arg(t) }, { "name", QStringLiteral("Template %1").arg(t) },
                { "color", ChecklistSchemas::offeredColor(t) }, { "sections", sections }, { "order", t + 1 },
                { "createdAt", stamp }, { "updatedAt", stamp },
            };
            // Every fourth template repeats (t = 0, 4, …), so 50 templates get a weekly schedule.
            if (t % 4 == 0) {
                RecurrenceRule rule;
                rule.freq = RecurrenceRule::Frequency::Weekly;
                // The weekday is 1 + t % 7, which stays in 1 to 7. For example, t = 4 gives 5.
                rule.weekdays = { 1 + t % 7 };
                // Each schedule starts on 2026-12-20, five days after the clock's today, so the
                // template cards have an upcoming date to show.
                values.insert("schedule",
                              ChecklistSchemas::scheduleMap(recurrence::startSchedule(rule, QDate(2026, 12, 20))));
            }
            templates.append(ChecklistSchemas::checklistTemplate().fromVariantStrict(values));
        }
        store.importTemplates(templates);

        QList<records::Record> runs;
        const qint64 base = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int r = 0; r < 5000; ++r) {
            // random.bounded(230) gives 0 to 229. Ids t200 to t229 match no template, so about 30
            // in 230 runs point at a template that no longer exists.
            const int t = int(random.bounded(230)); // above 199: a deleted template
            // Runs start four hours apart from 2024-01-01 08:00 UTC, covering about 833 days in
            // all. Converting r to qint64 first keeps the product in 64 bits: with int arithmetic,
            // r × 14,400,000 would overflow once r passes 149.
            const qint64 started = base + qint64(r) * 4 * 3600 * 1000;
            // Every tenth run is open, which makes 500 open runs.
            const bool open = r % 10 == 0;
            QVariantList sections;
            for (int s = 0; s < 3; ++s) {
                QVariantList items;
                for (int i = 0; i < 4; ++i) {
                    // In a finished run every item is done. In an open run each item is done with
                    // a one-in-two chance.
                    const bool done = !open || random.bounded(2) == 0;
                    items.append(QVariantMap {
                        { "id", QStringLiteral("i%1-%2").arg(s).arg(i) }, { "text", QStringLiteral("Item %1").arg(i) },
                        { "done", done },
                        { "doneAt", done ? QVariant(records::CalendarText::formatTimestamp(started + 60000))
                                         : QVariant::fromValue(nullptr) } });
                }
                sections.append(QVariantMap { { "id", QStringLiteral("s%1").arg(s) }, { "items", items } });
            }
            runs.append(ChecklistSchemas::run().fromVariantStrict({
                { "id", QStringLiteral("r%1").arg(r) }, { "templateId", QStringLiteral("t%1").arg(t) },
                { "name", QStringLiteral("Template %1").arg(t) }, { "sections", sections },
                { "status", open ? "open" : "done" },
                { "startedAt", records::CalendarText::formatTimestamp(started) },
                { "completedAt", open ? QVariant::fromValue(nullptr)
                                      : QVariant(records::CalendarText::formatTimestamp(started + 95 * 60000)) },
                { "createdAt", records::CalendarText::formatTimestamp(started) },
                { "updatedAt", records::CalendarText::formatTimestamp(started) },
            }));
        }
        store.importRuns(runs);
        // The page is built only after templates and runs are in the store.
        page = std::make_unique<ChecklistsPage>(store, toasts);
    }
};

Data &data()
{
    static Data instance;
    return instance;
}

void BM_ChecklistsPageRefresh(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.page->refresh();
        benchmark::DoNotOptimize(d.page->active().size() + d.page->templateCards().size());
    }
    // The counters come from the last refresh in the timed loop.
    state.counters["open"] = double(d.page->openCount());
    state.counters["templates"] = double(d.page->templateCount());
}
BENCHMARK(BM_ChecklistsPageRefresh)->Unit(benchmark::kMillisecond);

void BM_ChecklistsHistory(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // Called with an empty string, this builds the card list of every finished run, which is
        // about 4,500 runs here.
        const QVariantList cards = d.page->history(QString());
        benchmark::DoNotOptimize(cards.size());
    }
}
BENCHMARK(BM_ChecklistsHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The page and store are not windows, so a QCoreApplication is enough for Qt's application
    // object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
