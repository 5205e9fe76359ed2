// The palette's search per keystroke over ten years of use in every module
// (about 150,000 records), in the real application offscreen: the vault is
// filled, locked and unlocked again, then the first keystroke after the
// unlock is timed, and after it every keystroke of typing and deleting a
// few words. A keystroke is Palette::setQuery: every switched-on kind
// searched, the best five of each, the destinations and create entries.
//
// Times are the GUI thread's CPU time (on a machine shared with other work
// wall time mostly measures the neighbours); the wall time is shown too.
//
// Usage: bench_palette [rounds]   (default 5: the typing is repeated)

#include "UiHarness.h"

#include "AppContext.h"
#include "BooksStore.h"
#include "ChecklistStore.h"
#include "DeadlineStore.h"
#include "EducationStore.h"
#include "FinanceStore.h"
#include "GoalStore.h"
#include "HabitStore.h"
#include "HomeStore.h"
#include "JournalStore.h"
#include "LockController.h"
#include "MealsStore.h"
#include "MediaStore.h"
#include "MeterStore.h"
#include "NoteStore.h"
#include "Palette.h"
#include "SettingsStore.h"
#include "TaskStore.h"
#include "TravelStore.h"
#include "VaultStore.h"
#include "VehicleStore.h"
#include "WishStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quillor;

namespace {

// The same password creates the vault and unlocks it in every round, so a change here must stay a
// value the harness accepts when it creates the vault.
const QString Password = QStringLiteral("correct horse battery");
// One fixed timestamp is written into createdAt and updatedAt of every record, and into
// completedAt of completed tasks and checklist runs, so only the generated fields vary between
// records.
const QString Stamp = QStringLiteral("2020-01-01T09:00:00.000Z");
// A fixed anchor date makes the generated dates the same on every run. Dates in the past count
// back from it, and upcoming bill, job and trip dates count forward from it.
const QDate Today(2026, 12, 15);

// CPU time used so far by the calling thread, in milliseconds: seconds times 1000 plus nanoseconds
// divided by 1e6, so 2 s and 500,000 ns give 2000.5 ms. Only the difference between two calls
// means anything. Because it is read on the GUI thread, work done by other threads is not counted.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Words for titles and texts: common enough that short prefixes match many
// records, as they do in a real vault.
const QStringList Words{
    "garden", "harbour", "invoice", "passport", "renew", "call", "plan", "review", "book", "tax", "insurance",
    "school", "dentist", "car", "service", "buy", "paint", "kitchen", "holiday", "report", "meeting", "client",
    "budget", "gift", "birthday", "train", "flight", "hotel", "energy", "water", "roof", "bike", "tyres", "coffee",
    "recipe", "soup", "bread", "running", "swim", "yoga", "piano", "french", "letter", "photo", "album", "backup",
    "laptop", "phone", "contract", "rent", "mortgage", "pension", "savings", "doctor", "vaccine", "visa", "museum",
    "concert", "festival", "wedding", "Élan", "café", "résumé", "naïve", "Zürich", "Kraków"};

// Record generator shared by every fill. It holds a seeded generator so each run produces the same
// records, one failure message per kind that could not be filled, and the count of records
// actually imported.
struct Filler
{
    // With a fixed seed the words, dates and choices come out the same on every run, as long as
    // the order of the fills and of the draws inside them stays the same.
    QRandomGenerator random{20261215};
    // Holds at most one entry per fill call, because fill stops at the first record that does not
    // validate.
    QStringList failures;
    // The sum of the imported records over all fills, printed as the record count.
    int total = 0;

    // Draws `count` words uniformly, with repeats allowed, and joins them with single spaces. A
    // count of 0 gives an empty string, and every call advances the shared generator.
    QString words(int count)
    {
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked << Words[random.bounded(int(Words.size()))];
        return picked.join(QLatin1Char(' '));
    }
    // A date in ISO form between Today and spreadDays - 1 days before it, because bounded(n)
    // returns 0 to n - 1. With 3650 the date falls anywhere in the last ten years, and Today
    // itself can be chosen.
    QString day(int spreadDays) { return Today.addDays(-random.bounded(spreadDays)).toString(Qt::ISODate); }

    // `count` records of a store's kind made by `make(i)`; ids and stamps
    // added. Records that do not validate are counted as failures.
    void fill(collections::CombinedStore &store, int kind, int count, const std::function<QVariantMap(int)> &make)
    {
        QList<records::Record> made;
        made.reserve(count);
        // The kind's descriptor supplies the store name for default ids and the schema that checks
        // each generated map.
        const collections::CollectionKind &collection = store.kind(kind);
        for (int i = 0; i < count; ++i) {
            QVariantMap values = make(i);
            // Makers that set their own id keep it, so that other records can point at them
            // (list-, bill-, vehicle-, meter-, trip- and client- ids, and journal days keyed by
            // date). Every other record gets "<store>-<i>".
            if (!values.contains(QStringLiteral("id")))
                values.insert(QStringLiteral("id"), QStringLiteral("%1-%2").arg(collection.store).arg(i));
            // Both stamps overwrite whatever the maker put there, so every record of every kind
            // carries the same creation and update time.
            values.insert(QStringLiteral("createdAt"), Stamp);
            values.insert(QStringLiteral("updatedAt"), Stamp);
            records::Issue issue;
            // On a validation failure the returned record is null and issue holds the failing
            // field's path and message, which go into the failure text.
            const records::Record record = collection.schema.fromVariant(values, &issue);
            if (record.isNull()) {
                failures << collection.store + QLatin1Char(' ') + issue.path + QStringLiteral(": ") + issue.message;
                // The first invalid record abandons the whole kind: nothing made so far is
                // imported and total is unchanged, so one bad field empties that kind from the
                // vault without stopping the run.
                return;
            }
            made.append(record);
        }
        // Each kind is imported as a single batch after every record of it has validated.
        store.importData(kind, made);
        total += int(made.size());
    }
};

// Ten years of one person's life.
Filler fillTenYears(AppContext &app)
{
    // The makers capture f by reference and draw from its one generator, so the data depends on
    // the order of these fill calls. f is returned with its failures and total once all kinds are
    // filled.
    Filler f;
    // The spread passed to day() for "any day in the last ten years", and the number of journal
    // days.
    const int tenYears = 3650;
    // Lists come first with ids list-0 to list-39, the ids that tasks draw for listId.
    f.fill(app.taskStore(), tasks::TaskStore::ListsKind, 40, [&](int i) {
        return QVariantMap{{"id", QStringLiteral("list-%1").arg(i)}, {"name", f.words(2)}, {"order", i}};
    });
    // 50,000 tasks: about two thirds get a due date (bounded(3) != 0), three quarters a list, nine
    // tenths are completed, and one in four gets 12 words of notes while the others get an empty
    // string.
    f.fill(app.taskStore(), tasks::TaskStore::TasksKind, 50000, [&](int i) {
        QVariantMap task{{"title", f.words(3)}, {"order", i}, {"notes", f.random.bounded(4) == 0 ? f.words(12) : ""},
                         {"tags", QStringList{f.words(1)}}};
        if (f.random.bounded(3) != 0)
            task.insert("dueDate", f.day(tenYears));
        if (f.random.bounded(4) != 0)
            task.insert("listId", QStringLiteral("list-%1").arg(f.random.bounded(40)));
        if (f.random.bounded(10) != 0) {
            task.insert("completed", true);
            task.insert("completedAt", Stamp);
        }
        return task;
    });
    f.fill(app.habitStore(), 0, 60, [&](int i) {
        return QVariantMap{{"name", f.words(2)}, {"schedule", QVariantMap{{"type", "daily"}}}, {"order", i}};
    });
    f.fill(app.goalStore(), goals::GoalStore::Goals, 150,
           [&](int) { return QVariantMap{{"title", f.words(3)}, {"description", f.words(20)}}; });
    f.fill(app.noteStore(), notes::NoteStore::Notes, 5000,
           [&](int) { return QVariantMap{{"title", f.words(3)}, {"body", f.words(70)}}; });
    // One journal entry per day, keyed by that day's ISO date and counting back from Today, so the
    // 3650 ids are unique without the default id.
    f.fill(app.journalStore(), 0, tenYears, [&](int i) {
        return QVariantMap{{"id", Today.addDays(-i).toString(Qt::ISODate)}, {"text", f.words(50)},
                           {"gratitude", QStringList{f.words(5), f.words(5)}}};
    });
    // Bills get ids bill-0 to bill-79, which the payments below pick from, and a next due date
    // within the coming 60 days.
    f.fill(app.financeStore(), bills::FinanceStore::BillsKind, 80, [&](int i) {
        return QVariantMap{{"id", QStringLiteral("bill-%1").arg(i)}, {"name", f.words(2)}, {"amountCents", 2500},
                           {"nextDueDate", Today.addDays(f.random.bounded(60)).toString(Qt::ISODate)}};
    });
    // Each payment is paid on the day it falls due, and that day is drawn once and used for both
    // fields.
    f.fill(app.financeStore(), bills::FinanceStore::PaymentsKind, 6000, [&](int) {
        const QString date = f.day(tenYears);
        return QVariantMap{{"billId", QStringLiteral("bill-%1").arg(f.random.bounded(80))}, {"amountCents", 2500},
                           {"dueDate", date}, {"paidDate", date}};
    });
    f.fill(app.deadlineStore(), 0, 500,
           [&](int) { return QVariantMap{{"title", f.words(3)}, {"date", f.day(tenYears)}, {"notes", f.words(8)}}; });
    f.fill(app.mediaStore(), media::MediaStore::Items, 1500, [&](int) {
        return QVariantMap{{"kind", "book"}, {"title", f.words(3)}, {"creator", f.words(2)}, {"notes", f.words(10)}};
    });
    f.fill(app.checklistStore(), checklists::ChecklistStore::Templates, 40,
           [&](int) { return QVariantMap{{"name", f.words(2)}, {"description", f.words(8)}}; });
    f.fill(app.checklistStore(), checklists::ChecklistStore::Runs, 2000, [&](int) {
        return QVariantMap{{"name", f.words(2)}, {"status", "done"}, {"startedAt", Stamp}, {"completedAt", Stamp}};
    });
    // Four vehicles and five meters. Logs and readings spread over them with i % 4 and i % 5, so
    // each vehicle or meter gets an equal share, and odometer values and readings rise with i.
    f.fill(app.vehicleStore(), vehicles::VehicleStore::Vehicles, 4, [&](int i) {
        return QVariantMap{{"id", QStringLiteral("vehicle-%1").arg(i)}, {"name", f.words(1)}, {"plate", "AB-12-CD"},
                           {"fuelType", "petrol"}};
    });
    f.fill(app.vehicleStore(), vehicles::VehicleStore::Logs, 3000, [&](int i) {
        return QVariantMap{{"vehicleId", QStringLiteral("vehicle-%1").arg(i % 4)}, {"date", f.day(tenYears)},
                           {"odometer", i * 60}, {"kind", "fuel"}, {"amount", 40}, {"costCents", 8000}};
    });
    f.fill(app.mealsStore(), meals::MealsStore::Recipes, 400,
           [&](int) { return QVariantMap{{"title", f.words(3)}, {"description", f.words(15)}}; });
    f.fill(app.mealsStore(), meals::MealsStore::Plan, 20000, [&](int) {
        return QVariantMap{{"date", f.day(tenYears)}, {"slot", "dinner"}, {"title", f.words(2)}};
    });
    f.fill(app.mealsStore(), meals::MealsStore::Grocery, 2000,
           [&](int) { return QVariantMap{{"name", f.words(1)}, {"checked", true}}; });
    f.fill(app.vaultStore(), vault::VaultStore::Items, 300,
           [&](int) { return QVariantMap{{"kind", "other"}, {"title", f.words(3)}, {"notes", f.words(8)}}; });
    f.fill(app.homeStore(), home::HomeStore::Jobs, 150, [&](int) {
        return QVariantMap{{"title", f.words(3)}, {"every", 1}, {"unit", "year"}, {"nextDue", Today.addDays(f.random.bounded(365)).toString(Qt::ISODate)}};
    });
    f.fill(app.homeStore(), home::HomeStore::Appliances, 80,
           [&](int) { return QVariantMap{{"name", f.words(2)}, {"brand", f.words(1)}}; });
    f.fill(app.homeStore(), home::HomeStore::Contracts, 60,
           [&](int) { return QVariantMap{{"provider", f.words(2)}, {"kind", "other"}}; });
    f.fill(app.meterStore(), meters::MeterStore::Meters, 5, [&](int i) {
        return QVariantMap{{"id", QStringLiteral("meter-%1").arg(i)}, {"name", f.words(1)}, {"kind", "electricity"}};
    });
    f.fill(app.meterStore(), meters::MeterStore::Readings, 25000, [&](int i) {
        return QVariantMap{{"meterId", QStringLiteral("meter-%1").arg(i % 5)}, {"date", f.day(tenYears)},
                           {"value", i}};
    });
    // Each trip starts up to 3649 days back and ends 7 days later. Bookings below use i % 60, so
    // each of the 60 trips gets a share of the 400 bookings.
    f.fill(app.travelStore(), travel::TravelStore::Trips, 60, [&](int i) {
        const QDate start = Today.addDays(-f.random.bounded(3650));
        return QVariantMap{{"id", QStringLiteral("trip-%1").arg(i)}, {"name", f.words(2)}, {"destination", f.words(1)},
                           {"startDate", start.toString(Qt::ISODate)},
                           {"endDate", start.addDays(7).toString(Qt::ISODate)}};
    });
    f.fill(app.travelStore(), travel::TravelStore::Bookings, 400, [&](int i) {
        // The confirmation codes QX0 to QX399 have the same letters as the "qx12" query typed
        // later.
        return QVariantMap{{"tripId", QStringLiteral("trip-%1").arg(i % 60)}, {"kind", "hotel"}, {"title", f.words(2)},
                           {"date", f.day(tenYears)}, {"confirmation", QStringLiteral("QX%1").arg(i)}};
    });
    f.fill(app.wishStore(), 0, 500,
           [&](int) { return QVariantMap{{"name", f.words(2)}, {"addedOn", f.day(tenYears)}, {"notes", f.words(6)}}; });
    f.fill(app.booksStore(), business::BooksStore::Clients, 80,
           [&](int i) { return QVariantMap{{"id", QStringLiteral("client-%1").arg(i)}, {"name", f.words(2)}}; });
    f.fill(app.booksStore(), business::BooksStore::TimeEntries, 25000, [&](int i) {
        return QVariantMap{{"clientId", QStringLiteral("client-%1").arg(i % 80)}, {"description", f.words(4)},
                           {"date", f.day(tenYears)}, {"minutes", 90}};
    });
    f.fill(app.booksStore(), business::BooksStore::Invoices, 1200, [&](int i) {
        // Invoice years step up every 130 invoices from 2017, and the sequence runs 1 to 130
        // within a year, padded to three digits. For example, i = 131 gives year 2018, sequence 2
        // and number "2018-002", so numbers never repeat.
        const int year = 2017 + i / 130;
        return QVariantMap{{"number", QStringLiteral("%1-%2").arg(year).arg(i % 130 + 1, 3, 10, QLatin1Char('0'))},
                           {"year", year}, {"sequence", i % 130 + 1}, {"clientName", f.words(2)},
                           {"issueDate", f.day(tenYears)}, {"dueDate", f.day(tenYears)}, {"status", "paid"},
                           {"reference", f.words(2)}};
    });
    f.fill(app.educationStore(), education::EducationStore::Activities, 1500, [&](int) {
        return QVariantMap{{"activity", f.words(3)}, {"provider", f.words(1)}, {"date", f.day(tenYears)}, {"hours", 2}};
    });
    f.fill(app.educationStore(), education::EducationStore::Courses, 100,
           [&](int) { return QVariantMap{{"title", f.words(3)}, {"provider", f.words(1)}}; });
    return f;
}

// Takes the vector by value so sorting leaves the caller's order alone. It returns the element at
// size / 2, which is the upper middle for even counts: {1, 2, 3, 9} gives 3. An empty vector gives
// -1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The largest value, or -1 when nothing was measured.
double worst(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    // The platform has to be set before the QGuiApplication is constructed, because the platform
    // plugin is chosen during construction. Offscreen lets the real application run without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi returns 0 for text that is not a number, and max lifts that to 1, so "abc" or "0" run
    // one round. With no argument, five rounds run.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    // The vault lives in this temporary directory, which is removed when main returns.
    QTemporaryDir dir;
    test::UiHarness ui(dir.path());
    if (!ui.startWithNewVault(Password)) {
        std::fprintf(stderr, "could not start: %s\n", qPrintable(ui.failure()));
        return 1;
    }
    AppContext &context = ui.context();
    QVariantMap everyModule;
    // The optional modules are switched on before filling and timing so that their kinds are among
    // those the palette searches.
    for (const char *flag : {"businessEnabled", "mealsEnabled", "goalsEnabled", "homeEnabled", "travelEnabled",
                             "wishlistEnabled", "careerEnabled"})
        everyModule.insert(QLatin1String(flag), true);
    context.settings().update(everyModule);
    const Filler filled = fillTenYears(context);
    for (const QString &failure : filled.failures)
        std::fprintf(stderr, "not filled: %s\n", qPrintable(failure));
    std::printf("records: %d\n", filled.total);

    shell::Palette &palette = context.palette();
    // Typing and deleting a few words, one character at a time.
    QStringList keystrokes;
    // Each word is typed one character at a time up to its full length, then deleted back to the
    // empty query, so "tax" gives t, ta, tax, ta, t and "". The five words give 14 + 18 + 12 + 8 +
    // 20 = 72 queries per round. The queries are typed without accents, while some titles use the
    // accented forms of these words.
    for (const QString &word : {QStringLiteral("harbour"), QStringLiteral("cafe plan"), QStringLiteral("zurich"),
                                QStringLiteral("qx12"), QStringLiteral("tax review")}) {
        for (int length = 1; length <= word.size(); ++length)
            keystrokes << word.left(length);
        for (int length = word.size() - 1; length >= 0; --length)
            keystrokes << word.left(length);
    }

    // firstCpu and firstWall get one value per round, and cpu and wall get 72 values per round.
    std::vector<double> firstCpu, firstWall, cpu, wall;
    for (int round = 0; round < rounds; ++round) {
        // Each round locks and waits up to 20 seconds for the "locked" status, so that the unlock
        // that follows reloads the vault. A lock that does not finish ends the run with exit code
        // 1.
        context.lock().lock();
        if (!QTest::qWaitFor([&] { return context.lock().status() == QLatin1String("locked"); }, 20000))
            return 1;
        // The unlock is allowed up to two minutes, since it reads back every record filled above.
        context.lock().unlock(Password);
        if (!QTest::qWaitFor([&] { return context.lock().status() == QLatin1String("unlocked"); }, 120000)) {
            std::fprintf(stderr, "unlock did not finish\n");
            return 1;
        }
        // The first keystroke after the unlock: nothing folded on this thread.
        palette.show();
        QElapsedTimer timer;
        timer.start();
        double start = threadCpuMs();
        palette.setQuery(QStringLiteral("h"));
        firstCpu.push_back(threadCpuMs() - start);
        firstWall.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Fewer than 10 rows for "h" means the search did not see the filled data. The run stops
        // rather than report a time for a search that found too little.
        if (palette.rowCount() < 10) {
            std::fprintf(stderr, "the first keystroke found too little (%d rows)\n", palette.rowCount());
            return 1;
        }
        for (const QString &query : keystrokes) {
            // Each keystroke is timed on its own, with the wall timer restarted and a new CPU
            // reading taken before setQuery.
            timer.restart();
            start = threadCpuMs();
            palette.setQuery(query);
            cpu.push_back(threadCpuMs() - start);
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Closing the palette before the next round's lock means each round's first keystroke
        // follows a fresh show.
        palette.close();
    }
    std::printf("palette search per keystroke over %d records, %d rounds (GUI thread CPU / wall, ms)\n", filled.total,
                rounds);
    std::printf("  first after unlock: median %.2f / %.2f, worst %.2f / %.2f\n", median(firstCpu), median(firstWall),
                worst(firstCpu), worst(firstWall));
    std::printf("  later keystrokes (%zu): median %.2f / %.2f, worst %.2f / %.2f\n", cpu.size(), median(cpu),
                median(wall), worst(cpu), worst(wall));
    // Exit code 2 reports that some kind could not be filled even though the timings were printed;
    // 0 means every kind was filled.
    return filled.failures.isEmpty() ? 0 : 2;
}
