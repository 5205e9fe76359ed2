// The vehicle screens in the real application, offscreen, driven like a
// user: adding an electric car, logging three charges (whole kilometres and
// decimal amounts as typed, the odometer check in the dialog), the averages
// and the chart with its table, an APK reminder marked done; a road tax
// bill linked from its preset; screenshots of the vehicles page and a
// vehicle's page, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "BillSchemas.h"
#include "FinanceStore.h"
#include "HouseholdSchemas.h"
#include "Theme.h"
#include "VehicleStore.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::household;

// Drives the real application offscreen through UiHarness, clicking and typing by visible text,
// then checks both what the screen shows and what VehicleStore or FinanceStore holds. Each test
// starts a new vault. Some steps write straight into the stores to set up a case before the
// screens react to it. Text on screen follows the application's formats: dates as dd-MM-yyyy,
// thousands grouped with points and decimals with commas. Stored values stay as ISO dates and
// plain numbers. The screenshot test seeds one dataset for each theme and width row.
class VehicleScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void electricCarWithChargesAndReminder();
    void roadTaxBillIsLinked();
    void screenshots_data();
    void screenshots();
};

namespace {

// Returns false at the first step that fails and skips the rest. It does not wait for the outcome,
// so the caller checks the toast or error that follows.
bool logCharge(UiHarness &ui, const QString &km, const QString &kwh, const QString &cost)
{
    if (!ui.click(QStringLiteral("Log charge")) || !ui.waitFor(QStringLiteral("Log a charge")))
        return false;
    return ui.typeInto(QStringLiteral("Odometer (km)"), km) && ui.typeInto(QStringLiteral("Energy (kWh)"), kwh)
        && ui.typeInto(QStringLiteral("Cost"), cost) && ui.click(QStringLiteral("Add entry"));
}

// The log dialog's hint text. Waiting for it to disappear is how the tests know the dialog closed
// after a save.
const QString LogText = QStringLiteral("Enter what went in at this stop. Consumption is worked out from one stop to the next.");

} // namespace

void VehicleScreensTest::electricCarWithChargesAndReminder()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1800);
    vehicles::VehicleStore &store = ui.context().vehicleStore();

    ui.go(QStringLiteral("/vehicles"));
    QVERIFY(ui.waitFor(QStringLiteral("Add your car, motorbike or scooter")));
    QVERIFY(ui.click(QStringLiteral("Add a vehicle")));
    QVERIFY(ui.waitFor(QStringLiteral("New vehicle")));
    // Submitting the empty form first shows that the name is required.
    QVERIFY(ui.click(QStringLiteral("Add vehicle")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the vehicle a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Ioniq")));
    QVERIFY(ui.typeInto(QStringLiteral("Licence plate"), QStringLiteral("ab-123-c")));
    // The battery size is typed with a decimal comma and stored as 77.4. No fuel type is chosen,
    // and the stored value shows the dialog's default is electric.
    QVERIFY(ui.typeInto(QStringLiteral("Battery size (kWh, optional)"), QStringLiteral("77,4")));
    QVERIFY(ui.click(QStringLiteral("Add vehicle")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Ioniq added")), QStringLiteral("Ioniq added"));
    QCOMPARE(store.vehicles().size(), 1);
    const records::Record car = store.vehicles().first();
    QCOMPARE(car.text(VehicleField::FuelType), QStringLiteral("electric"));
    QCOMPARE(car.text(VehicleField::Plate), QStringLiteral("AB-123-C"));
    QCOMPARE(car.number(VehicleField::BatteryKwh), 77.4);
    // Its page opened.
    QVERIFY(ui.waitFor(QStringLiteral("Electric · 77,4 kWh battery")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Only the name is required. The battery or tank size is just for reference.")));
    QVERIFY(ui.waitFor(QStringLiteral("Log your first charge to see the chart.")));

    // First charge: grouped kilometres, three decimals typed.
    QVERIFY(logCharge(ui, QStringLiteral("41.200"), QStringLiteral("38,256"), QStringLiteral("12,50")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Charging session added")), QStringLiteral("Charging session added"));
    QCOMPARE(store.logs().first().integer(VehicleLogField::Odometer), qint64(41200));
    QCOMPARE(store.logs().first().number(VehicleLogField::Amount), 38.26);
    QCOMPARE(store.logs().first().text(VehicleLogField::Location), QStringLiteral("home"));
    QVERIFY(ui.waitUntilGone(LogText));
    // A single entry only sets the starting reading, so the averages ask for a second one.
    QVERIFY(ui.waitFor(QStringLiteral("Needs 2 entries")));

    // 41.2 is not whole kilometres.
    QVERIFY(ui.click(QStringLiteral("Log charge")));
    // The dialog shows the last reading with a point as the thousands separator.
    QVERIFY(ui.waitFor(QStringLiteral("Last reading: 41.200 km")));
    QVERIFY(ui.typeInto(QStringLiteral("Odometer (km)"), QStringLiteral("41.2")));
    QVERIFY(ui.typeInto(QStringLiteral("Energy (kWh)"), QStringLiteral("20")));
    QVERIFY(ui.click(QStringLiteral("Add entry")));
    QVERIFY(ui.waitFor(QStringLiteral("Use whole kilometres, like 41200.")));
    // The text is set on the input directly, replacing the refused 41.2. No cost is entered for
    // this charge.
    ui.find(QStringLiteral("Odometer (km)"), UiHarness::Kind::Input)->setProperty("text", QStringLiteral("41500"));
    QVERIFY(ui.click(QStringLiteral("Add entry")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Charging session added")), QStringLiteral("Charging session added"));
    QVERIFY(ui.waitUntilGone(LogText));

    // A later entry reading lower than what is typed: the dialog refuses in
    // the settings' formats, and nothing is stored.
    store.saveLog({}, { { "vehicleId", car.id() }, { "date", "2026-12-20" }, { "odometer", 42000 }, { "kind", "charge" },
                          { "amount", 10 }, { "costCents", 0 } });
    // The entry written straight into the store reads 42000 and is dated after the new one, so
    // 42100 is refused by the forward check. The log still holds 41200, 41500 and 42000.
    QVERIFY(logCharge(ui, QStringLiteral("42100"), QStringLiteral("25"), QStringLiteral("7,50")));
    QVERIFY(ui.waitFor(QStringLiteral("The odometer can't go backwards: a later entry on 20-12-2026 reads only 42.000 km.")));
    QCOMPARE(store.logs().size(), 3);
    // 41900 sits between 41500 and the later 42000, so it passes and the log grows to four
    // entries.
    ui.find(QStringLiteral("Odometer (km)"), UiHarness::Kind::Input)->setProperty("text", QStringLiteral("41900"));
    QVERIFY(ui.click(QStringLiteral("Add entry")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Charging session added")), QStringLiteral("Charging session added"));
    QCOMPARE(store.logs().size(), 4);
    QVERIFY(ui.waitUntilGone(LogText));

    // 41200 sets the start; 20 + 25 + 10 kWh over 800 km.
    QVERIFY(ui.waitFor(QStringLiteral("6,9 kWh/100 km")));
    QVERIFY(ui.waitFor(QStringLiteral("over 800 km")));
    QVERIFY(ui.waitFor(QStringLiteral("Charging log")));

    // The chart, then its table.
    QVERIFY(ui.click(QStringLiteral("Show as table")));
    QVERIFY(ui.waitFor(QStringLiteral("December 2026")));
    QVERIFY(ui.waitFor(QStringLiteral("Show chart")));

    // An APK reminder, due today, marked done: next one a year on.
    QVERIFY(ui.click(QStringLiteral("Add reminder")));
    QVERIFY(ui.waitFor(QStringLiteral("New reminder")));
    // Submitting the new-reminder dialog untouched gives an APK reminder due today.
    QVERIFY(ui.click(QStringLiteral("Add reminder")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Reminder added")), QStringLiteral("Reminder added"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Shows on Today when it's due within 30 days. When you mark a repeating reminder "
                                            "done, the next one is planned from that day.")));
    QVERIFY(ui.waitFor(QStringLiteral("Due today")));
    // Earlier toasts are cleared so that only the mark-done toast is showing for the next check.
    ui.dismissToasts();
    QVERIFY(ui.click(QStringLiteral("Mark APK (MOT) as done")));
    // Marking done plans the next one a year on from today, 15-12-2026. The store holds it as an
    // ISO date.
    QCOMPARE(ui.toastSaid(QStringLiteral("APK (MOT) done. Next one 15-12-2027")),
        QStringLiteral("APK (MOT) done. Next one 15-12-2027"));
    QCOMPARE(store.reminders().first().at(VehicleReminderField::DueDate).toString(), QStringLiteral("2027-12-15"));
    QVERIFY(ui.waitFor(QStringLiteral("Last done 15-12-2026")));

    // The vehicles page: the card, nothing coming up within 30 days now.
    ui.go(QStringLiteral("/vehicles"));
    // The card shows the last reading, 42.000 km.
    QVERIFY(ui.waitFor(QStringLiteral("1 vehicle")));
    QVERIFY(ui.waitFor(QStringLiteral("42.000 km")));
}

void VehicleScreensTest::roadTaxBillIsLinked()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1800);
    vehicles::VehicleStore &store = ui.context().vehicleStore();
    // The vehicle and an APK reminder due 2026-12-20 go straight into the store. A petrol car's
    // page asks for a fill-up rather than a charge.
    const records::Record car = store.addVehicle({ { "name", "Golf" }, { "fuelType", "petrol" } });
    store.addReminder({ { "vehicleId", car.id() }, { "kind", "apk" }, { "dueDate", "2026-12-20" } });
    ui.go(QStringLiteral("/vehicles/") + car.id());
    QVERIFY(ui.waitFor(QStringLiteral("Log your first fill-up to see the chart.")));
    // The Road tax preset opens the bill dialog with the name built from the vehicle's name.
    // Saving stores the bill as quarterly by direct debit and adds its id to the vehicle's bill
    // ids.
    QVERIFY(ui.click(QStringLiteral("Road tax")));
    QVERIFY(ui.waitFor(QStringLiteral("New bill")));
    QCOMPARE(ui.fieldText(QStringLiteral("Name")), QStringLiteral("Road tax Golf"));
    QVERIFY(ui.typeInto(QStringLiteral("Amount"), QStringLiteral("150")));
    QVERIFY(ui.click(QStringLiteral("Add bill")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Road tax Golf linked to Golf")), QStringLiteral("Road tax Golf linked to Golf"));
    bills::FinanceStore &finance = ui.context().financeStore();
    QCOMPARE(finance.bills().size(), 1);
    QCOMPARE(finance.bills().first().text(bills::Frequency), QStringLiteral("quarterly"));
    QCOMPARE(finance.bills().first().text(bills::PaymentMethod), QStringLiteral("Direct debit"));
    QCOMPARE(store.findVehicle(car.id()).list(VehicleField::BillIds).size(), 1);
    // The bill dialog's button is gone, and the page now offers to unlink the bill.
    QVERIFY(ui.waitFor(QStringLiteral("Unlink Road tax Golf")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Add bill")));

    // Unlinking, then undoing it.
    ui.dismissToasts();
    // Unlinking empties the vehicle's bill ids, and Undo on its toast puts the link back.
    QVERIFY(ui.click(QStringLiteral("Unlink Road tax Golf")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Road tax Golf unlinked from Golf")),
        QStringLiteral("Road tax Golf unlinked from Golf"));
    QVERIFY(store.findVehicle(car.id()).list(VehicleField::BillIds).isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Link restored")), QStringLiteral("Link restored"));
    QCOMPARE(store.findVehicle(car.id()).list(VehicleField::BillIds).size(), 1);

    // Archiving keeps the reminder but takes it out of Coming up.
    ui.go(QStringLiteral("/vehicles"));
    // The reminder due 2026-12-20 is within 30 days, so it shows under Coming up until the vehicle
    // is archived from the store. The reminder itself is kept.
    QVERIFY(ui.waitFor(QStringLiteral("1 vehicle · 1 reminder coming up")));
    QVERIFY(ui.waitFor(QStringLiteral("APK (MOT) · Golf")));
    store.updateVehicle(car.id(), { { "archived", true } });
    QVERIFY(ui.waitUntilGone(QStringLiteral("APK (MOT) · Golf")));
    QVERIFY(ui.waitFor(QStringLiteral("Archived (1)")));
    QCOMPARE(store.reminders().size(), 1);
}

void VehicleScreensTest::screenshots_data()
{
    // Adds the dark and width columns that the screenshot test fetches, one row per theme and
    // width.
    UiHarness::addScreenshotRows();
}

void VehicleScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1400);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    vehicles::VehicleStore &store = ui.context().vehicleStore();
    // A hybrid with both a battery and a tank, plus a second petrol vehicle, fill the vehicles
    // page.
    const records::Record kia = store.addVehicle({ { "name", "Family car" }, { "plate", "AB-123-C" }, { "make", "Kia" },
        { "model", "EV6" }, { "year", 2022 }, { "fuelType", "hybrid" }, { "batteryKwh", 13.8 }, { "tankLitres", 42.0 },
        { "notes", "Winter tyres in the shed." } });
    store.addVehicle({ { "name", "Vespa" }, { "plate", "F-123-XY" }, { "fuelType", "petrol" }, { "year", 2019 } });
    qint64 km = 30000;
    QDate day(2026, 1, 3);
    int i = 0;
    // One entry every 9 days from 3 January to 14 December 2026 gives 39 entries. Every third one
    // (i = 0, 3, …) is a fill-up at a station. The rest are charges, at home for odd i and fast
    // for even i. Each step adds 180 to 299 km, and amounts and costs cycle with i, so the figures
    // vary without randomness.
    while (day <= QDate(2026, 12, 14)) {
        const bool charge = i % 3 != 0;
        km += 180 + (i * 37) % 120;
        store.saveLog({}, { { "vehicleId", kia.id() }, { "date", day.toString(Qt::ISODate) }, { "odometer", km },
                              { "kind", charge ? "charge" : "fuel" }, { "amount", charge ? 18.5 + i % 7 : 30.2 + i % 5 },
                              { "costCents", charge ? 650 + (i % 5) * 90 : 5600 + (i % 4) * 300 },
                              { "location", charge ? (i % 2 ? "home" : "fast") : "station" } });
        day = day.addDays(9);
        ++i;
    }
    // The APK due 2026-12-28 falls within the 30 days and the tyres are further out. The one-time
    // permit is marked done the day after it was due.
    store.addReminder({ { "vehicleId", kia.id() }, { "kind", "apk" }, { "dueDate", "2026-12-28" }, { "repeatMonths", 12 } });
    store.addReminder({ { "vehicleId", kia.id() }, { "kind", "tyres" }, { "dueDate", "2027-04-01" }, { "repeatMonths", 6 } });
    const records::Record once = store.addReminder(
        { { "vehicleId", kia.id() }, { "kind", "other" }, { "title", "Renew parking permit" }, { "dueDate", "2026-11-01" } });
    store.markReminderDone(once.id(), "2026-11-02");
    // A road tax bill is created in the finance store and linked by writing its id into the
    // vehicle's bill ids.
    ui.context().financeStore().createBill({ { "name", "Road tax Family car" }, { "amountCents", 21300 },
        { "frequency", "quarterly" }, { "nextDueDate", "2027-01-01" } });
    store.updateVehicle(kia.id(), { { "billIds", QStringList { ui.context().financeStore().bills().first().id() } } });

    // Screenshot names get a theme and width suffix, for example vehicles-dark-1280.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width);
    ui.go(QStringLiteral("/vehicles"));
    QVERIFY(ui.waitFor(QStringLiteral("Coming up")));
    ui.dismissToasts();
    QVERIFY(!ui.screenshot(QStringLiteral("vehicles-") + suffix).isEmpty());
    ui.go(QStringLiteral("/vehicles/") + kia.id());
    QVERIFY(ui.waitFor(QStringLiteral("Fuel & charging log")));
    QVERIFY(ui.waitFor(QStringLiteral("Average (kWh)")));
    ui.dismissToasts();
    QVERIFY(!ui.screenshot(QStringLiteral("vehicle-") + suffix).isEmpty());
    // The log shows 15 entries until all are asked for.
    if (width == 1280 && !dark) {
        ui.resize(width, 4000);
        QVERIFY(ui.click(QStringLiteral("Show all 39 entries")));
        QVERIFY(ui.waitFor(QStringLiteral("Show fewer")));
    }
}

// A full application object, which the Qt Quick screens need.
QTEST_MAIN(VehicleScreensTest)
#include "tst_VehicleScreens.moc"
