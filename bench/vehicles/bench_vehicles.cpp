// Ten years of use: 5 vehicles (two electric cars charged daily, a hybrid,
// a petrol car and a diesel van filled up weekly; about 6,000 log entries
// with reminders), 200 trips with 2,000 bookings, 500 wishes.
//
// Measured per refresh: one vehicle's page (tiles, cost per month for the
// chart and its table, reminders, the log with its per-stop figures) for
// the electric car with the longest log; the vehicles page (cards and
// coming up); the figures of every trip the trips page shows (timing,
// status text, spending, ID warnings) with a 30-day itinerary; and the
// wishlist's three views.

#include "BillEditorController.h"
#include "FinanceStore.h"
#include "HouseholdSchemas.h"
#include "TravelRules.h"
#include "TravelStore.h"
#include "VaultPage.h"
#include "VaultStore.h"
#include "VehicleStore.h"
#include "VehiclesPage.h"
#include "WishStore.h"
#include "WishlistPage.h"

#include "Clock.h"
#include "Crypto.h"
#include "DialogController.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "PrivateFileOpener.h"
#include "Router.h"
#include "Settings.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillor;
using records::Record;

namespace {

// Every record gets this value as both createdAt and updatedAt.
const QString stamp = QStringLiteral("2017-01-01T08:00:00.000Z");

QString day(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Members are constructed in declaration order. That is why dir, clock and key come before db,
// which uses dir and clock, and why db comes before the stores built on it. The pages are created
// at the end of the constructor, after every import. They are destroyed before the stores because
// destruction runs in reverse order.
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    Toasts toasts;
    shell::Router router;
    shell::DialogController billDialogs;
    shell::DialogController vaultDialogs;
    files::PrivateFileOpener opener;
    bills::FinanceStore finance { db, clock, formats };
    bills::BillEditorController billEditor { finance, formats, toasts };
    vault::VaultStore vaultStore { db, clock };
    vehicles::VehicleStore vehicleStore { db, clock };
    travel::TravelStore travelStore { db, clock, vaultStore, vault::VaultStore::Attachments };
    wishlist::WishStore wishStore { db, clock };
    std::unique_ptr<vehicles::VehiclesPage> vehiclesPage;
    std::unique_ptr<vault::VaultPage> vaultPage;
    std::unique_ptr<wishlist::WishlistPage> wishlistPage;
    QString busiest;

    Data()
    {
        // Every store is loaded with the key before any data is imported into it.
        for (collections::CombinedStore *store : std::initializer_list<collections::CombinedStore *> {
                 &finance, &vaultStore, &vehicleStore, &travelStore, &wishStore })
            store->load(key);
        const QDate first(2017, 1, 1);
        const QDate today(2026, 12, 15);
        struct Car {
            const char *name;
            const char *fuel;
            // The number of days between two consecutive log entries for that car.
            int everyDays;
        };
        const Car cars[] { { "Ioniq", "electric", 1 }, { "Model 3", "electric", 2 }, { "Outlander", "hybrid", 3 },
            { "Golf", "petrol", 7 }, { "Transporter", "diesel", 7 } };
        QList<Record> vehicles, logs, reminders;
        int n = 0;
        // From 2017-01-01 to 2026-12-15 is 3,635 days. Each of the two electric cars reaches the
        // 1,800-entry cap; the daily one stops at 2021-12-05. The hybrid reaches its 800 cap. The
        // petrol car and the van log weekly, 520 entries each. That makes 5,440 logs in all.
        for (int v = 0; v < 5; ++v) {
            const QString id = QStringLiteral("car%1").arg(v);
            vehicles.append(household::HouseholdSchemas::vehicle().fromVariantStrict({ { "id", id },
                { "name", QLatin1String(cars[v].name) }, { "fuelType", QLatin1String(cars[v].fuel) }, { "plate", "AB-123-C" },
                { "createdAt", stamp }, { "updatedAt", stamp } }));
            qint64 km = 1000;
            int i = 0;
            for (QDate d = first; d <= today && i < (v < 2 ? 1800 : 800); d = d.addDays(cars[v].everyDays), ++i) {
                // Electric cars always charge. The hybrid charges on odd entries and fills up on
                // even ones.
                const bool charge = QLatin1String(cars[v].fuel) == QLatin1String("electric")
                    || (QLatin1String(cars[v].fuel) == QLatin1String("hybrid") && i % 2);
                // Each step adds 40 to 339 km, so the odometer always rises.
                km += 40 + (i * 37) % 300;
                // n runs across all vehicles, so every log id is unique.
                logs.append(household::HouseholdSchemas::vehicleLog().fromVariantStrict({ { "id", QStringLiteral("l%1").arg(n++) },
                    { "vehicleId", id }, { "date", day(d) }, { "odometer", km }, { "kind", charge ? "charge" : "fuel" },
                    { "amount", charge ? 12.5 + i % 20 : 35.0 + i % 10 }, { "costCents", charge ? 400 + i % 900 : 6000 + i % 2000 },
                    { "location", charge ? "home" : "station" }, { "createdAt", stamp }, { "updatedAt", stamp } }));
            }
            // Each vehicle gets four reminders, due v*9 days from today: car0 today, car4 in 36
            // days.
            for (const char *kind : { "apk", "service", "tyres", "insurance" })
                reminders.append(household::HouseholdSchemas::vehicleReminder().fromVariantStrict({
                    { "id", QStringLiteral("r%1-%2").arg(v).arg(QLatin1String(kind)) }, { "vehicleId", id },
                    { "kind", QLatin1String(kind) }, { "dueDate", day(today.addDays(v * 9)) }, { "repeatMonths", 12 },
                    { "createdAt", stamp }, { "updatedAt", stamp } }));
        }
        // car0 and car1 both have 1,800 entries, the most of any vehicle.
        busiest = QStringLiteral("car0");
        vehicleStore.importData(vehicles::VehicleStore::Vehicles, vehicles);
        vehicleStore.importData(vehicles::VehicleStore::Logs, logs);
        vehicleStore.importData(vehicles::VehicleStore::Reminders, reminders);

        QList<Record> trips, bookings;
        // A trip starts every 18 days from 2017-01-01 and lasts t % 30 days. Trip 29 is the first
        // trip to reach the maximum of 29.
        for (int t = 0; t < 200; ++t) {
            const QDate start = first.addDays(t * 18);
            trips.append(household::HouseholdSchemas::trip().fromVariantStrict({ { "id", QStringLiteral("t%1").arg(t) },
                { "name", QStringLiteral("Trip %1").arg(t) }, { "startDate", day(start) }, { "endDate", day(start.addDays(t % 30)) },
                { "budgetCents", 150000 }, { "checklist", travel::TravelRules::defaultChecklist() },
                { "createdAt", stamp }, { "updatedAt", stamp } }));
            // Booking 0 is a hotel that ends with the trip; the rest are activities. A booking
            // falls b days after the trip starts. Bookings 0, 3, 6 and 9 have a null time.
            for (int b = 0; b < 10; ++b)
                bookings.append(household::HouseholdSchemas::booking().fromVariantStrict({
                    { "id", QStringLiteral("b%1-%2").arg(t).arg(b) }, { "tripId", QStringLiteral("t%1").arg(t) },
                    { "kind", b == 0 ? "hotel" : "activity" }, { "title", QStringLiteral("Booking %1").arg(b) },
                    { "date", day(start.addDays(b % 30)) }, { "time", b % 3 ? QVariant("10:00") : QVariant::fromValue(nullptr) },
                    { "endDate", b == 0 ? QVariant(day(start.addDays(t % 30))) : QVariant::fromValue(nullptr) },
                    { "costCents", 10000 + b }, { "createdAt", stamp }, { "updatedAt", stamp } }));
        }
        travelStore.importData(travel::TravelStore::Trips, trips);
        travelStore.importData(travel::TravelStore::Bookings, bookings);

        QList<Record> wishes;
        // Status is bought when w % 5 == 0, otherwise dropped when w % 7 == 0, otherwise wanted.
        // That gives 100 bought, 57 dropped and 343 wanted. Every fourth wish is being saved for.
        for (int w = 0; w < 500; ++w)
            wishes.append(household::HouseholdSchemas::wish().fromVariantStrict({ { "id", QStringLiteral("w%1").arg(w) },
                { "name", QStringLiteral("Wish %1").arg(w) }, { "priceCents", 5000 + w * 100 },
                { "priority", w % 3 ? "medium" : "high" }, { "saving", w % 4 == 0 }, { "savedCents", w * 10 },
                { "link", "shop.example/item" }, { "addedOn", day(first.addDays(w * 7)) },
                { "status", w % 5 == 0 ? "bought" : (w % 7 == 0 ? "dropped" : "wanted") }, { "createdAt", stamp },
                { "updatedAt", stamp } }));
        wishStore.importData(wishlist::WishStore::Wishes, wishes);

        // The pages are built after the imports, so they start from the full data. wishlistPage
        // takes *vaultPage, so vaultPage must exist before it.
        vehiclesPage = std::make_unique<vehicles::VehiclesPage>(vehicleStore, finance, billDialogs, billEditor, router,
            toasts, formats);
        vaultPage = std::make_unique<vault::VaultPage>(vaultStore, toasts, formats, opener);
        wishlistPage = std::make_unique<wishlist::WishlistPage>(wishStore, *vaultPage, vaultDialogs, toasts, formats);
    }
};

Data &shared()
{
    // Data is built on the first call, which comes before that benchmark's timing loop, and it is
    // then shared by every benchmark.
    static Data data;
    return data;
}

void vehiclePage(benchmark::State &state)
{
    Data &data = shared();
    // This counts the logs of all five vehicles, 5,440, not only the busiest one.
    state.counters["log_entries"] = double(data.vehicleStore.logs().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(data.vehiclesPage->vehicle(data.busiest));
}
BENCHMARK(vehiclePage)->Unit(benchmark::kMillisecond);

void vehiclesPageRefresh(benchmark::State &state)
{
    Data &data = shared();
    for (auto _ : state) {
        data.vehiclesPage->refresh();
        benchmark::DoNotOptimize(data.vehiclesPage->inUse());
    }
}
BENCHMARK(vehiclesPageRefresh)->Unit(benchmark::kMillisecond);

void tripsAndItinerary(benchmark::State &state)
{
    Data &data = shared();
    const QString today = data.formats.today();
    // t29 spans 30 calendar days, the longest of any trip, which gives the fullest itinerary.
    const Record longest = data.travelStore.findTrip(QStringLiteral("t29"));
    for (auto _ : state) {
        qint64 sum = 0;
        for (const Record &trip : data.travelStore.trips()) {
            // Each iteration looks up the bookings of all 200 trips.
            const QList<Record> bookings = data.travelStore.bookingsOf(trip.id());
            // Results are added into sum so that the calls cannot be optimised away.
            sum += travel::TravelRules::spending(trip, bookings, {}).totalCents();
            sum += travel::TravelRules::statusText(trip, today).size();
            sum += travel::TravelRules::idWarnings(trip, data.vaultStore.vaultItems()).size();
        }
        const auto days = travel::TravelRules::itinerary(longest, data.travelStore.bookingsOf(longest.id()));
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(days.size());
    }
}
BENCHMARK(tripsAndItinerary)->Unit(benchmark::kMillisecond);

void wishlistRefresh(benchmark::State &state)
{
    Data &data = shared();
    for (auto _ : state) {
        data.wishlistPage->refresh();
        benchmark::DoNotOptimize(data.wishlistPage->subtitle());
    }
}
BENCHMARK(wishlistRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QCoreApplication is enough here because no window is created.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
