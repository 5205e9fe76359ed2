// What the Dreams & Goals pages recompute when a goal, task or habit
// changes, over ten years of use: 200 goals with 10 key results and 10
// milestones each, 5,000 check-ins, 20,000 tasks (a tenth linked to goals),
// 50 habits checked in on about half of the days, 300 dreams with covers.

#include "DreamsController.h"
#include "GoalStore.h"
#include "GoalsController.h"

#include "AreaStore.h"
#include "CalendarText.h"
#include "Clock.h"
#include "Crypto.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "ImageDownscaler.h"
#include "LocalDatabase.h"
#include "Router.h"
#include "Settings.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::goals;
using records::CalendarText;
using records::Record;

namespace {

// Builds the goal, task, habit and area stores over one database in a temporary directory. It
// fills them in a fixed order with seeded data, then creates the two controllers on top. The
// change helpers emit the stores' itemsChanged signals to simulate edits.
struct Data {
    QTemporaryDir dir;
    // The clock's date matches today in the constructor, so due dates, deadlines and timelines are
    // measured against the same day.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    GoalStore store { db, clock, formats };
    tasks::TaskStore tasks { db, clock, formats };
    habits::HabitStore habits { db, clock, formats };
    areas::AreaStore areas { db, clock };
    Toasts toasts;
    shell::Router router;
    std::unique_ptr<GoalsController> goals;
    std::unique_ptr<DreamsController> dreams;
    QString busyGoal;

    Data()
    {
        // Every store is loaded with the key before anything is imported into it.
        store.load(key);
        tasks.load(key);
        habits.load(key);
        areas.load(key);
        QRandomGenerator random(20261215);
        const QDate today(2026, 12, 15);
        const QString stamp = QStringLiteral("2017-01-01T08:00:00.000Z");

        QList<Record> taskList;
        for (int t = 0; t < 20000; ++t) {
            // Three tasks in four are completed (15,000 of 20,000), and only those get a
            // completedAt.
            const bool done = t % 4 != 0;
            taskList.append(tasks::TaskSchemas::task().fromVariantStrict({
                { "id", QStringLiteral("t%1").arg(t) },
                { "title", QStringLiteral("Task %1").arg(t) },
                { "completed", done },
                { "completedAt", done ? QVariant(stamp) : QVariant::fromValue(nullptr) },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        tasks.importData({}, taskList);

        QList<Record> habitList;
        for (int h = 0; h < 50; ++h) {
            QStringList dates;
            // Counting i down from 3651 to 0 walks 3,652 days oldest first and ends on today, so
            // each habit's dates are in ascending order. A fair coin keeps each day.
            for (int i = 3651; i >= 0; --i) {
                if (random.bounded(2) == 0)
                    dates.append(today.addDays(-i).toString(Qt::ISODate));
            }
            habitList.append(habits::HabitSchemas::habit().fromVariantStrict({
                { "id", QStringLiteral("h%1").arg(h) },
                { "name", QStringLiteral("Habit %1").arg(h) },
                { "completions", dates },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        habits.importData(habitList);

        // The area ids are whatever the area store holds after load, since no areas are imported.
        // Goals and dreams are spread over them by index modulo their count.
        const QStringList areaIds = [this] {
            QStringList ids;
            for (const Record &area : areas.areas())
                ids.append(area.id());
            return ids;
        }();
        QList<Record> goalList;
        for (int g = 0; g < 200; ++g) {
            QVariantList keyResults;
            QVariantList milestones;
            for (int k = 0; k < 10; ++k) {
                // Key results cycle through the first four sources. Only sources whose name starts
                // with "habit" get a refId, always one of h0 to h9.
                const QString source = growth::GrowthSchemas::keyResultSources().at(k % 4);
                keyResults.append(QVariantMap { { "id", QStringLiteral("k%1-%2").arg(g).arg(k) },
                                                { "title", QStringLiteral("Key result %1").arg(k) },
                                                { "start", 0 }, { "target", 100 }, { "current", k * 10 },
                                                { "source", source },
                                                { "refId", source.startsWith(QLatin1String("habit")) ? QVariant(QStringLiteral("h%1").arg(k)) : QVariant::fromValue(nullptr) } });
                // Milestone dates run from 150 days ago (k = 0) to 120 days ahead (k = 9). The
                // first four are done, with a doneAt of g * 15 + k days before today at 10:00 UTC.
                milestones.append(QVariantMap { { "id", QStringLiteral("m%1-%2").arg(g).arg(k) },
                                                { "title", QStringLiteral("Milestone %1").arg(k) },
                                                { "date", today.addDays(k * 30 - 150).toString(Qt::ISODate) },
                                                { "done", k < 4 },
                                                { "doneAt", k < 4 ? QVariant(CalendarText::formatTimestamp(
                                                                      QDateTime(today.addDays(-g * 15 - k), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch()))
                                                                  : QVariant::fromValue(nullptr) } });
            }
            QStringList linkedTasks;
            // Goal g links tasks t(g*10) to t(g*10+9). Across 200 goals this covers t0 to t1999,
            // each task linked to exactly one goal.
            for (int t = 0; t < 10; ++t)
                linkedTasks.append(QStringLiteral("t%1").arg(g * 10 + t));
            // Every fifth goal is achieved (40 goals). Other multiples of 7 are archived, so g0
            // counts as achieved. Deadlines run from 100 days ago to 99 days ahead, and each goal
            // names two habits seven apart modulo 50.
            const bool achieved = g % 5 == 0;
            goalList.append(growth::GrowthSchemas::goal().fromVariantStrict({
                { "id", QStringLiteral("g%1").arg(g) },
                { "title", QStringLiteral("Goal %1").arg(g) },
                { "status", achieved ? "achieved" : (g % 7 == 0 ? "archived" : "active") },
                { "achievedAt", achieved ? QVariant(CalendarText::formatTimestamp(QDateTime(today.addDays(-g * 18), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()))
                                         : QVariant::fromValue(nullptr) },
                { "areaId", areaIds.at(g % areaIds.size()) },
                { "taskIds", linkedTasks },
                { "habitIds", QStringList { QStringLiteral("h%1").arg(g % 50), QStringLiteral("h%1").arg((g + 7) % 50) } },
                { "deadline", today.addDays(g - 100).toString(Qt::ISODate) },
                { "checkinDay", g % 7 },
                { "keyResults", keyResults },
                { "milestones", milestones },
                { "order", g + 1 },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        store.importData(GoalStore::Goals, goalList);
        // g1 is used for the single-goal page because the check-in loop gives it the largest share
        // of check-ins.
        busyGoal = QStringLiteral("g1");

        QList<Record> checkins;
        // Check-in dates step back c % 3000 days, so they cover roughly the last eight years.
        // Confidence cycles 1 to 10.
        for (int c = 0; c < 5000; ++c) {
            checkins.append(growth::GrowthSchemas::checkin().fromVariantStrict({
                { "id", QStringLiteral("c%1").arg(c) },
                // g1 gets every 25th: 200 check-ins on one goal's chart.
                { "goalId", c % 25 == 0 ? QStringLiteral("g1") : QStringLiteral("g%1").arg(c % 200) },
                { "date", today.addDays(-(c % 3000)).toString(Qt::ISODate) },
                { "confidence", 1 + c % 10 },
                { "progress", c % 100 },
                { "wentWell", QStringLiteral("Steady week") },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        store.importData(GoalStore::Checkins, checkins);

        // Covers as the downscaler writes them: JPEG, 1000 × 667.
        QImage picture(1000, 667, QImage::Format_RGB32);
        QList<Record> dreamList;
        for (int d = 0; d < 300; ++d) {
            // The background hue follows d % 360 and the rectangle shifts with d % 300, so no two
            // of the 300 covers are identical images.
            picture.fill(QColor::fromHsv(d % 360, 160, 200));
            QPainter painter(&picture);
            painter.fillRect(100 + d % 300, 100, 300, 200, QColor::fromHsv((d * 7) % 360, 200, 120));
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // Each cover is saved as JPEG at quality 80 into an in-memory buffer, then stored as a
            // base64 data URL in the record.
            picture.save(&buffer, "JPEG", 80);
            // Only dreams with d % 5 == 3 get an achievedOn date, d * 10 days back. The order
            // counts down from 0 to -299.
            dreamList.append(growth::GrowthSchemas::dream().fromVariantStrict({
                { "id", QStringLiteral("d%1").arg(d) },
                { "title", QStringLiteral("Dream %1").arg(d) },
                { "cover", QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64()) },
                { "status", growth::GrowthSchemas::dreamStatuses().at(d % 5) },
                { "areaId", areaIds.at(d % areaIds.size()) },
                { "achievedOn", d % 5 == 3 ? QVariant(today.addDays(-d * 10).toString(Qt::ISODate)) : QVariant::fromValue(nullptr) },
                { "order", -d },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        store.importData(GoalStore::Dreams, dreamList);

        // Both controllers are created after every import, so they see the full data from the
        // start.
        goals = std::make_unique<GoalsController>(store, tasks, habits, areas, toasts, router);
        dreams = std::make_unique<DreamsController>(store, areas, toasts, router, nullptr);
    }

    // A goal or check-in changed: the pages are worked out again.
    void change() { Q_EMIT store.itemsChanged(GoalStore::Goals); }
    // A task was completed: the index of tasks and habits is built again too.
    void taskChange() { Q_EMIT tasks.itemsChanged(tasks::TaskStore::TasksKind); }
};

Data &data()
{
    // The static instance is built on the first call, before that benchmark's timed loop, and all
    // benchmarks here then reuse it.
    static Data instance;
    return instance;
}

void BM_GoalsPageRefresh(benchmark::State &state)
{
    Data &d = data();
    // Each iteration signals a goal change, then reads all four page parts under the same revision
    // number. This is the full work that one edit triggers.
    for (auto _ : state) {
        d.change();
        const int revision = d.goals->revision();
        const QVariantList cards = d.goals->cards(QStringLiteral("active"), QString(), revision);
        const QVariantMap counts = d.goals->counts(revision);
        const QVariantList due = d.goals->dueGoals(revision);
        const QVariantList chips = d.goals->areaChips(revision);
        benchmark::DoNotOptimize(cards.size() + counts.size() + due.size() + chips.size() + d.goals->subtitle().size());
    }
    // The counters are computed once after the loop, outside timing, and use the calls without a
    // revision argument.
    state.counters["cards"] = d.goals->cards(QStringLiteral("active"), QString()).size();
    state.counters["due"] = d.goals->dueGoals().size();
}
BENCHMARK(BM_GoalsPageRefresh)->Unit(benchmark::kMillisecond);

void BM_GoalsPageAfterTaskChange(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // Only the task store signals here, so the timing shows what a task change alone costs the
        // goal cards.
        d.taskChange();
        const QVariantList cards = d.goals->cards(QStringLiteral("active"), QString(), d.goals->revision());
        benchmark::DoNotOptimize(cards.size());
    }
}
BENCHMARK(BM_GoalsPageAfterTaskChange)->Unit(benchmark::kMillisecond);

void BM_GoalPageRefresh(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.change();
        // The page for g1 is rebuilt after each change. Its check-in count is reported afterwards
        // as a counter.
        const QVariantMap page = d.goals->goal(d.busyGoal, d.goals->revision());
        benchmark::DoNotOptimize(page.size());
    }
    state.counters["checkins"] = d.goals->goal(d.busyGoal).value(QStringLiteral("checkins")).toList().size();
}
BENCHMARK(BM_GoalPageRefresh)->Unit(benchmark::kMillisecond);

void BM_TimelineRefresh(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.change();
        // Both calls use the revision read after the change, so the timeline and its subtitle are
        // measured together.
        const QVariantList years = d.dreams->achievements(d.dreams->revision());
        const QString subtitle = d.dreams->achievementsSubtitle(d.dreams->revision());
        benchmark::DoNotOptimize(years.size() + subtitle.size());
    }
    state.counters["years"] = d.dreams->achievements().size();
}
BENCHMARK(BM_TimelineRefresh)->Unit(benchmark::kMillisecond);

// The gallery's first frame: the groups of 300 dreams and the covers of the
// first screenful (three rows of four on a wide window) decoded and scaled
// to the card size, as the image provider does on the image thread.
void BM_DreamsGalleryFirstFrame(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.change();
        // Grouping by "none" is expected to yield at least one group, since first() is taken on
        // the result.
        const QVariantList groups = d.dreams->groups(QStringLiteral("none"), d.dreams->revision());
        const QVariantList cards = groups.first().toMap().value(QStringLiteral("dreams")).toList();
        qsizetype pixels = 0;
        // At most 12 covers are decoded, matching the three rows of four that fill the first
        // screen.
        for (int i = 0; i < 12 && i < cards.size(); ++i) {
            const QString id = cards.at(i).toMap().value(QStringLiteral("id")).toString();
            // A 1000 × 667 cover scaled to fit 480 × 320 keeping aspect becomes exactly 480 × 320,
            // since 667 × 0.48 rounds to 320. That adds about 153,600 pixels per card.
            const QImage cover = ui::ImageDownscaler::decode(d.dreams->picture(id + QStringLiteral("/cover")))
                                     .scaled(480, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pixels += cover.width() * cover.height();
        }
        benchmark::DoNotOptimize(pixels + cards.size());
    }
}
BENCHMARK(BM_DreamsGalleryFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The data and benchmarks paint and decode QImage pictures, so this file creates a
    // QGuiApplication rather than a core application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
