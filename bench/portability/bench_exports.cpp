// The calendar and spreadsheet files over ten years of use: 20,000 tasks (a tenth repeating,
// half of those at a time of day), 2,000 bills, 500 deadlines with three
// reminders each, 5 vehicles with 40 reminders, 200 maintenance jobs, 50
// contracts, 1,000 vault items and 200 trips with 2,000 bookings.
// BM_EventCount is what the page works out on every switch change;
// BM_WholeFile builds the bytes (on a worker thread in the app);
// BM_TasksCsv writes the largest spreadsheet file, the 20,000 tasks.

#include "CalendarFile.h"
#include "Catalogue.h"
#include "MoneyFormatter.h"
#include "Spreadsheets.h"

#include "../../fuzz/FuzzKinds.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::portability;

namespace {

// Every generated date is an offset from this fixed day, so the files have the same size and
// content on every run.
const QDate Today(2026, 12, 15);
const QString Stamp = QStringLiteral("2024-01-01T09:00:00.000Z");

// Adds id "<kind>-<i>", for example "vehicles-3", which is the form the vehicleId and tripId
// references below are built in. The map is validated strictly against the catalogue's schema for
// the kind and appended under that kind.
void add(RecordsByKind &data, const char *kind, QVariantMap fields, int i)
{
    fields.insert(QStringLiteral("id"), QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(i));
    fields.insert(QStringLiteral("createdAt"), Stamp);
    fields.insert(QStringLiteral("updatedAt"), Stamp);
    data[QString::fromLatin1(kind)].append(
        records::Catalogue::schema(QString::fromLatin1(kind)).fromVariantStrict(fields));
}

// A negative offset gives a day in the past, a positive one a day after Today.
QString day(int offset)
{
    return Today.addDays(offset).toString(Qt::ISODate);
}

// Built once, on the first call, as a function-local static and shared by all three benchmarks, so
// generating the data is never part of a timed loop.
const RecordsByKind &tenYears()
{
    static const RecordsByKind data = [] {
        // Kinds are registered before any add, which looks up each kind's schema in the catalogue.
        fuzz::registerAllKinds();
        QRandomGenerator random(20261215);
        RecordsByKind out;
        // Titles carry a comma and a semicolon, and every seventh task's notes hold a line break
        // and non-ASCII characters, so the spreadsheet and calendar output must carry these
        // through.
        for (int i = 0; i < 20000; ++i) {
            QVariantMap task { { "title", QStringLiteral("Task %1, with a comma; and more").arg(i) }, { "order", i + 1 },
                               { "notes", i % 7 == 0 ? QStringLiteral("Line one\nLine two é €") : QString() } };
            // Four tasks in five get a due date. bounded(730) - 365 ranges from -365 to 364, so
            // the dates fall within a year either side of Today.
            if (random.bounded(5) != 0)
                task.insert("dueDate", day(random.bounded(730) - 365));
            if (random.bounded(3) == 0)
                task.insert("completed", true);
            // Every tenth task repeats weekly on weekdays 1 and 4, and every twentieth also has a
            // 09:00 time: half of the repeating tasks, as the header says.
            if (i % 10 == 0) {
                task.insert("recurrence", QVariantMap { { "freq", "weekly" }, { "interval", 1 },
                                                        { "weekdays", QVariantList { 1, 4 } } });
                if (i % 20 == 0)
                    task.insert("dueTime", "09:00");
            }
            add(out, "tasks", task, i);
        }
        for (int i = 0; i < 2000; ++i) {
            // Due dates range from 30 days back to 59 days ahead, and anchorDay is the day of the
            // month of that due date.
            const QDate due = Today.addDays(random.bounded(90) - 30);
            add(out, "bills", { { "name", QStringLiteral("Bill %1").arg(i) }, { "amountCents", 500 + random.bounded(200000) },
                                { "frequency", "monthly" }, { "anchorDay", due.day() },
                                { "nextDueDate", due.toString(Qt::ISODate) }, { "paymentMethod", "Direct debit" } }, i);
        }
        for (int i = 0; i < 500; ++i)
            add(out, "deadlines", { { "title", QStringLiteral("Deadline %1").arg(i) }, { "date", day(random.bounded(400)) },
                                    { "repeatUnit", i % 2 ? "year" : "none" }, { "reminderDays", QVariantList { 30, 7, 1 } } }, i);
        for (int i = 0; i < 5; ++i)
            add(out, "vehicles", { { "name", QStringLiteral("Car %1").arg(i) } }, i);
        for (int i = 0; i < 40; ++i)
            add(out, "vehicleReminders", { { "vehicleId", QStringLiteral("vehicles-%1").arg(i % 5) }, { "kind", "apk" },
                                           { "dueDate", day(i * 9) }, { "repeatMonths", 12 } }, i);
        for (int i = 0; i < 200; ++i)
            add(out, "homeMaintenance", { { "title", QStringLiteral("Job %1").arg(i) }, { "area", "Attic" },
                                          { "every", 6 }, { "unit", "month" }, { "nextDue", day(i) } }, i);
        for (int i = 0; i < 50; ++i)
            add(out, "homeContracts", { { "provider", QStringLiteral("Provider %1").arg(i) }, { "kind", "energy" },
                                        { "endDate", day(100 + i) }, { "noticeDays", 30 } }, i);
        for (int i = 0; i < 1000; ++i)
            add(out, "vaultItems", { { "title", QStringLiteral("Document %1").arg(i) }, { "kind", "document" },
                                     { "expiryDate", day(i * 3) } }, i);
        // Trips start 10 days apart beginning 1000 days back, and each lasts 5 days: trip 0 runs
        // from day -1000 to -995, and trip 199 from 990 to 995.
        for (int i = 0; i < 200; ++i)
            add(out, "trips", { { "name", QStringLiteral("Trip %1").arg(i) }, { "destination", "Lisbon" },
                                { "startDate", day(i * 10 - 1000) }, { "endDate", day(i * 10 - 995) } }, i);
        for (int i = 0; i < 2000; ++i)
            add(out, "tripBookings", { { "tripId", QStringLiteral("trips-%1").arg(i % 200) }, { "kind", "hotel" },
                                       { "title", QStringLiteral("Booking %1").arg(i) }, { "date", day(i - 1000) },
                                       { "time", "14:00" }, { "location", "Rua Augusta 1" }, { "confirmation", "ABC123" } }, i);
        return out;
    }();
    return data;
}

// Flipping choices.home on every iteration alternates the count between two switch settings, as
// toggling a switch on the page does. DoNotOptimize keeps the count from being discarded.
void BM_EventCount(benchmark::State &state)
{
    const RecordsByKind &data = tenYears();
    CalendarChoices choices;
    for (auto _ : state) {
        choices.home = !choices.home;
        benchmark::DoNotOptimize(countCalendarEvents(data, choices));
    }
}
BENCHMARK(BM_EventCount)->Unit(benchmark::kMillisecond);

void BM_WholeFile(benchmark::State &state)
{
    const RecordsByKind &data = tenYears();
    const settings::MoneyFormatter money(QStringLiteral("nl-NL"), QStringLiteral("EUR"));
    const QTimeZone zone("Europe/Amsterdam");
    // A fixed "now" at 09:00 UTC on Today makes the file independent of when the benchmark runs.
    const QDateTime now(Today, QTime(9, 0), QTimeZone::utc());
    qint64 bytes = 0;
    int events = 0;
    for (auto _ : state) {
        const CalendarFile file = buildCalendarFile(data, {}, zone, money, now);
        // The counters report the size and event count from the last iteration. MB is in decimal
        // megabytes.
        bytes = file.bytes.size();
        events = file.events;
    }
    state.counters["events"] = events;
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WholeFile)->Unit(benchmark::kMillisecond);

void BM_TasksCsv(benchmark::State &state)
{
    const RecordsByKind &data = tenYears();
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = Spreadsheets::build(data, QStringLiteral("tasks"), QStringLiteral(",")).size();
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_TasksCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists for the whole run, before any benchmark registers kinds or
    // builds data.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
