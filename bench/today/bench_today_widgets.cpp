// What the module cards on Today recompute per refresh, over ten years of
// use in the real application (offscreen, on another page so only the C++
// side is timed): the data behind the reading, vehicles, business, meals,
// home, vault, travel, wishlist and goals cards. A refresh of a module page
// is what runs when its store or the day changes, and the cards read from
// it; the business, meals and goals cards compute theirs when read.
//
// Ten years: 1,500 library items (12 in progress), 3 vehicles with 5,400 log
// entries and 40 reminders, 80 clients with 1,200 invoices, 300 recipes with
// 14,600 planned meals and 300 shopping items, 200 maintenance jobs, 100
// appliances and 50 contracts, 1,000 vault items, 200 trips with 30 packing
// items each, 500 wishes, 100 goals with 5,200 check-ins and 60 letters.

#include "UiHarness.h"

#include "AllCollections.h"
#include "AppContext.h"
#include "BusinessModule.h"
#include "BooksRules.h"
#include "BooksStore.h"
#include "BusinessScreens.h"
#include "Catalogue.h"
#include "GoalRules.h"
#include "GoalStore.h"
#include "GoalsController.h"
#include "GoalsModule.h"
#include "HomeModule.h"
#include "HomePage.h"
#include "HomeRules.h"
#include "HomeStore.h"
#include "MealsStore.h"
#include "GrowthSchemas.h"
#include "MediaStore.h"
#include "MealsModule.h"
#include "MediaModule.h"
#include "MediaPage.h"
#include "PlanPage.h"
#include "PortabilityModule.h"
#include "TravelModule.h"
#include "TravelPage.h"
#include "TravelRules.h"
#include "TravelStore.h"
#include "VaultModule.h"
#include "VaultPage.h"
#include "VaultRules.h"
#include "VaultStore.h"
#include "VehicleRules.h"
#include "VehicleStore.h"
#include "VehiclesModule.h"
#include "VehiclesPage.h"
#include "WishlistModule.h"
#include "WishRules.h"
#include "WishStore.h"
#include "WishlistPage.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace quillor;

namespace {

// Every generated date is an offset from this fixed day, so each run builds the same records.
// day(offset) turns an offset into an ISO date: day(-30) is 2026-11-15 and day(0) is 2026-12-15.
const QDate Today(2026, 12, 15);
// Each record gets this value as both createdAt and updatedAt.
const QString Stamp = QStringLiteral("2017-01-01T09:00:00.000Z");

QString day(int offset)
{
    return Today.addDays(offset).toString(Qt::ISODate);
}

// Life gathers records by store name. Each add stamps both timestamps and then reads the fields
// strictly through that store's catalogue schema. If a record is refused, add prints the store and
// the error and exits with status 1, so no benchmark runs over a partial data set.
struct Life {
    portability::RecordsByKind puts;
    void add(const char *store, QVariantMap fields)
    {
        fields.insert(QStringLiteral("createdAt"), Stamp);
        fields.insert(QStringLiteral("updatedAt"), Stamp);
        const QString name = QLatin1String(store);
        try {
            // puts[name] creates the list for a store the first time that store is used.
            puts[name].append(records::Catalogue::schema(name).fromVariantStrict(fields));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s: %s\n", store, error.what());
            std::exit(1);
        }
    }
};

// tenYears builds the whole data set in memory. Nothing reaches the vault until start() commits
// it.
portability::RecordsByKind tenYears()
{
    // The seed is fixed, so the random due and expiry dates match on every run and timings stay
    // comparable.
    QRandomGenerator random(20261215);
    Life life;
    // id("media", 7) gives "media-7".
    auto id = [](const char *prefix, int i) { return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i); };

    // Books 0 to 11 are inProgress. Of the rest, a multiple of 5 is want and anything else is
    // done, which gives 297 want and 1,191 done.
    for (int i = 0; i < 1500; ++i)
        life.add("media", { { "id", id("media", i) }, { "kind", "book" }, { "title", QStringLiteral("Book %1").arg(i) },
                            { "creator", QStringLiteral("Author %1").arg(i % 300) },
                            { "status", i < 12 ? "inProgress" : (i % 5 == 0 ? "want" : "done") } });

    // Each vehicle gets 13 reminders, due on random days from 30 days ago to 369 days ahead. Every
    // third reminder (r = 0, 3, 6, 9, 12) is already done. The id v*100+r stays unique because r
    // is below 100.
    for (int v = 0; v < 3; ++v) {
        life.add("vehicles", { { "id", id("car", v) }, { "name", QStringLiteral("Car %1").arg(v) }, { "fuelType", "petrol" } });
        for (int r = 0; r < 13; ++r)
            life.add("vehicleReminders", { { "id", id("rem", v * 100 + r) }, { "vehicleId", id("car", v) }, { "kind", "service" },
                                           { "dueDate", day(random.bounded(400) - 30) }, { "done", r % 3 == 0 } });
        // 1,800 logs per vehicle, two days apart, running from day -3650 to day -3652+...
        // specifically day -52. The odometer rises by 120 per entry. The id v*10000+e stays unique
        // because e is below 10,000.
        for (int e = 0; e < 1800; ++e)
            life.add("vehicleLogs", { { "id", id("log", v * 10000 + e) }, { "vehicleId", id("car", v) }, { "date", day(e * 2 - 3650) },
                                      { "odometer", 1000 + e * 120 }, { "kind", "fuel" }, { "amount", 40.0 }, { "costCents", 8000 },
                                      { "location", "station" } });
    }

    for (int c = 0; c < 80; ++c)
        life.add("bizClients", { { "id", id("client", c) }, { "name", QStringLiteral("Client %1").arg(c) } });
    // One invoice line is shared by every invoice: 10 units at 9,000 cents each, with rate 21.
    const QVariantList lines { QVariantMap { { "id", "l1" }, { "description", "Work" }, { "quantity", 10.0 },
                                             { "unitPriceCents", 9000 }, { "btwRate", 21.0 } } };
    // An invoice is issued every third day starting 3,650 days back. Only i = 1197, 1198 and 1199
    // (issued on days -59, -56 and -53) are newer than 60 days. Those three are sent with no
    // paidDate; every other invoice is paid 20 days after issue.
    for (int i = 0; i < 1200; ++i) {
        const QDate issued = Today.addDays(-3650 + i * 3);
        const bool recent = issued > Today.addDays(-60);
        life.add("bizInvoices", { { "id", id("inv", i) }, { "number", QStringLiteral("%1-%2").arg(issued.year()).arg(i) },
                                  { "clientId", id("client", i % 80) }, { "clientName", QStringLiteral("Client %1").arg(i % 80) },
                                  { "issueDate", issued.toString(Qt::ISODate) },
                                  { "dueDate", issued.addDays(30).toString(Qt::ISODate) },
                                  { "status", recent ? "sent" : "paid" },
                                  { "paidDate", recent ? QVariant() : QVariant(issued.addDays(20).toString(Qt::ISODate)) },
                                  { "lines", lines } });
    }

    for (int r = 0; r < 300; ++r)
        life.add("recipes", { { "id", id("recipe", r) }, { "title", QStringLiteral("Recipe %1").arg(r) }, { "servings", 4 } });
    const char *slots[] = { "breakfast", "lunch", "dinner", "snack" };
    // 3,650 days × 4 slots = 14,600 meals, dated day -3640 to day +9. The plan therefore covers
    // Today (d = 3640) and the nine days after it. Recipes rotate through (d + s) % 300.
    for (int d = 0; d < 3650; ++d) {
        for (int s = 0; s < 4; ++s)
            life.add("mealPlan", { { "id", id("meal", d * 4 + s) }, { "date", day(d - 3640) }, { "slot", slots[s] },
                                   { "recipeId", id("recipe", (d + s) % 300) }, { "title", QStringLiteral("Recipe %1").arg((d + s) % 300) },
                                   { "servings", 2 } });
    }
    // Even-numbered grocery items are checked, so 150 of the 300 are.
    for (int g = 0; g < 300; ++g)
        life.add("groceryItems", { { "id", id("grocery", g) }, { "name", QStringLiteral("Item %1").arg(g) }, { "checked", g % 2 == 0 } });

    // nextDue falls on a random day from day -60 to day 639.
    for (int j = 0; j < 200; ++j)
        life.add("homeMaintenance", { { "id", id("job", j) }, { "title", QStringLiteral("Job %1").arg(j) },
                                      { "nextDue", day(random.bounded(700) - 60) } });
    // warrantyEnd falls on a random day from day -1000 to day 999.
    for (int a = 0; a < 100; ++a)
        life.add("homeAppliances", { { "id", id("appliance", a) }, { "name", QStringLiteral("Appliance %1").arg(a) },
                                     { "warrantyEnd", day(random.bounded(2000) - 1000) } });
    // Contract c started on day -1000-c. Its end is a random day from Today to day 699.
    for (int c = 0; c < 50; ++c)
        life.add("homeContracts", { { "id", id("contract", c) }, { "provider", QStringLiteral("Provider %1").arg(c) },
                                    { "kind", "energy" }, { "startDate", day(-1000 - c) }, { "endDate", day(random.bounded(700)) },
                                    { "monthlyCents", 5000 } });

    // Every fourth vault item is an "id" (250 items) and the rest are warranties. Expiry dates are
    // random, from day -1825 to day 1824.
    for (int v = 0; v < 1000; ++v)
        life.add("vaultItems", { { "id", id("vault", v) }, { "kind", v % 4 == 0 ? "id" : "warranty" },
                                 { "title", QStringLiteral("Document %1").arg(v) },
                                 { "expiryDate", day(random.bounded(3650) - 1825) } });

    // One 30-item packing list, half of it checked, is copied into every trip.
    QVariantList packing;
    for (int p = 0; p < 30; ++p)
        packing.append(QVariantMap { { "id", id("p", p) }, { "text", QStringLiteral("Thing %1").arg(p) }, { "checked", p % 2 == 0 } });
    // A trip starts every 18 days from day -3400, and each trip lasts five days. Trip 188 ends on
    // day -11. Trip 189 starts on day 2 and is the first trip that starts after Today.
    for (int t = 0; t < 200; ++t)
        life.add("trips", { { "id", id("trip", t) }, { "name", QStringLiteral("Trip %1").arg(t) }, { "destination", "Somewhere" },
                            { "startDate", day(t * 18 - 3400) }, { "endDate", day(t * 18 - 3395) }, { "packing", packing } });

    // Wishes are added one week apart, going back in time. Every fourth wish is wanted (125) and
    // the rest are bought. Every third wish is high priority.
    for (int w = 0; w < 500; ++w)
        life.add("wishItems", { { "id", id("wish", w) }, { "name", QStringLiteral("Wish %1").arg(w) },
                                { "priority", w % 3 == 0 ? "high" : "low" }, { "addedOn", day(-w * 7) },
                                { "status", w % 4 == 0 ? "wanted" : "bought" }, { "priceCents", 10000 }, { "savedCents", 2000 } });

    // Goals 0 to 9 are active and the rest are achieved. Each goal gets 52 weekly check-ins, dated
    // -c*7 - g*30, for 5,200 in all. The id g*100+c stays unique because c is below 100.
    for (int g = 0; g < 100; ++g) {
        life.add("goals", { { "id", id("goal", g) }, { "title", QStringLiteral("Goal %1").arg(g) },
                            { "status", g < 10 ? "active" : "achieved" }, { "color", "#30D158" } });
        for (int c = 0; c < 52; ++c)
            life.add("goalCheckins", { { "id", id("checkin", g * 100 + c) }, { "goalId", id("goal", g) },
                                       { "date", day(-c * 7 - g * 30) }, { "confidence", 7 } });
    }
    // openOn runs from day -1800 to day 1740 in steps of 60. Letters 0 to 30 fall on or before
    // Today; letter 30 falls on Today itself.
    for (int l = 0; l < 60; ++l)
        life.add("futureLetters", { { "id", id("letter", l) }, { "title", QStringLiteral("Letter %1").arg(l) },
                                    { "body", "Hello" }, { "openOn", day(l * 60 - 1800) } });
    return life.puts;
}

// Every benchmark shares this harness. start() creates it before any benchmark runs, and main
// resets it once they have all finished.
std::unique_ptr<test::UiHarness> harness;
// The number of records committed by start(), reported as the "records" counter.
int total = 0;

// start() must run after the QGuiApplication exists. Any failure to start a vault ends the process
// with status 1.
void start()
{
    harness = std::make_unique<test::UiHarness>();
    if (!harness->startWithNewVault()) {
        std::fprintf(stderr, "could not start: %s\n", qPrintable(harness->failure()));
        std::exit(1);
    }
    const portability::RecordsByKind puts = tenYears();
    // When every add succeeds, this sums to 30,829 records across all stores.
    for (const QList<records::Record> &list : puts)
        total += int(list.size());
    // All the stores are committed in a single commitTogether call, not one call per store.
    harness->context().portability().collections().commitTogether(puts);
    // The route changes only after the data is in.
    harness->go(QStringLiteral("/settings"));
}

void BM_ModuleCards(benchmark::State &state)
{
    AppContext &context = harness->context();
    // Each iteration refreshes six module pages and then reads three values that are computed on
    // read. DoNotOptimize keeps those reads from being discarded. MeasureProcessCPUTime counts CPU
    // time across all threads.
    for (auto _ : state) {
        context.mediaModule().page().refresh();
        context.vehiclesModule().page().refresh();
        context.homeModule().page().refresh();
        context.vaultModule().page().refresh();
        context.travelModule().page().refresh();
        context.wishlistModule().page().refresh();
        benchmark::DoNotOptimize(context.businessModule().screens().openInvoices());
        benchmark::DoNotOptimize(context.mealsModule().plan().todayMeals());
        benchmark::DoNotOptimize(context.goalsModule().goals().todayCard());
    }
    // This is set after the loop, so it adds nothing to the timed part.
    state.counters["records"] = total;
}
BENCHMARK(BM_ModuleCards)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Only what the cards select, without the rest of their modules' pages:
// the in-progress items, the reminders due, the open invoices, today's
// meals, the home list, the expiring vault items, the next trip with its ID
// warnings, the wanted wishes and those past cooling-off, the goals card.
void BM_CardSelections(benchmark::State &state)
{
    AppContext &context = harness->context();
    // Both forms of today are computed once, outside the timed loop. GoalRules::readyLetters takes
    // the goal store's day count, while the other rules take the ISO string.
    const QString today = day(0);
    const qint32 todayDays = context.goalStore().today();
    for (auto _ : state) {
        int reading = 0;
        // With this data, the count comes to the 12 books that are in progress.
        for (const records::Record &item : context.mediaStore().items())
            reading += item.text(growth::MediaField::Status) == QLatin1String("inProgress") ? 1 : 0;
        benchmark::DoNotOptimize(reading);
        benchmark::DoNotOptimize(vehicles::VehicleRules::upcoming(context.vehicleStore().vehicles(),
                                                                 context.vehicleStore().reminders(), today, 30));
        benchmark::DoNotOptimize(business::BooksRules::openByDueDate(context.booksStore().invoices()));
        benchmark::DoNotOptimize(meals::PlanPage::mealsOn(context.mealsStore().plan(), today));
        benchmark::DoNotOptimize(home::HomeRules::upcoming(context.homeStore().jobs(), context.homeStore().contracts(),
                                                           context.homeStore().appliances(), today, 30,
                                                           [](const QString &) { return QString(); }));
        benchmark::DoNotOptimize(vault::VaultRules::expiring(context.vaultStore().vaultItems(), today));
        // If nextTrip returns a null record, the ID-warning step is skipped, so that iteration
        // does less work.
        const records::Record trip = travel::TravelRules::nextTrip(context.travelStore().trips(), today);
        if (!trip.isNull())
            benchmark::DoNotOptimize(travel::TravelRules::idWarnings(trip, context.vaultStore().vaultItems()));
        benchmark::DoNotOptimize(wishlist::WishRules::wantedInOrder(context.wishStore().wishes()));
        benchmark::DoNotOptimize(wishlist::WishRules::pastCoolingOff(context.wishStore().wishes(), today, 30));
        benchmark::DoNotOptimize(goals::GoalRules::readyLetters(context.goalStore().letters(), todayDays));
        benchmark::DoNotOptimize(context.goalsModule().goals().todayCard());
    }
}
BENCHMARK(BM_CardSelections)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Each card's part, to see where the time goes.
void BM_EachCard(benchmark::State &state)
{
    AppContext &context = harness->context();
    // DenseRange(0, 8) runs this benchmark once for each value from 0 to 8. Value 8 falls through
    // to default, which times the goals card.
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0: context.mediaModule().page().refresh(); break;
        case 1: context.vehiclesModule().page().refresh(); break;
        case 2: benchmark::DoNotOptimize(context.businessModule().screens().openInvoices()); break;
        case 3: benchmark::DoNotOptimize(context.mealsModule().plan().todayMeals()); break;
        case 4: context.homeModule().page().refresh(); break;
        case 5: context.vaultModule().page().refresh(); break;
        case 6: context.travelModule().page().refresh(); break;
        case 7: context.wishlistModule().page().refresh(); break;
        default: benchmark::DoNotOptimize(context.goalsModule().goals().todayCard()); break;
        }
    }
    // The names follow the order of the switch cases, so which always has a label: its range is 0
    // to 8.
    static const char *names[] = { "media", "vehicles", "business", "meals", "home", "vault", "travel", "wishlist", "goals" };
    state.SetLabel(names[which]);
}
BENCHMARK(BM_EachCard)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    // The platform must be set before QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The data is built before benchmark::Initialize, so building and committing it is never
    // timed.
    start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The harness is destroyed here, while app still exists; app goes out of scope only at return.
    harness.reset();
    return 0;
}
