// The home screens in the real application, offscreen, driven like a user:
// adding an appliance, putting its warranty in the vault, marking a job done
// with a cost; screenshots of the overview, an appliance and the contracts,
// light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "HomeModule.h"
#include "HomePage.h"
#include "HomeStore.h"
#include "HouseholdSchemas.h"
#include "MeterStore.h"
#include "Theme.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::household;

class HomeScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applianceWarrantyAndJobDone();
    void screenshots_data();
    void screenshots();
};

void HomeScreensTest::applianceWarrantyAndJobDone()
{
    // Each step is wrapped in QVERIFY or QCOMPARE, so the run stops at the first step that doesn't
    // succeed; the store references read back what the clicks saved.
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    home::HomeStore &store = ui.context().homeStore();
    vault::VaultStore &vaultStore = ui.context().vaultStore();

    ui.go(QStringLiteral("/home/appliances"));
    QVERIFY(ui.waitFor(QStringLiteral("No appliances yet")));
    QVERIFY(ui.click(QStringLiteral("Add an appliance")));
    QVERIFY(ui.waitFor(QStringLiteral("New appliance")));
    // Submitting the empty form first shows the name message; no appliance should be saved by that
    // click.
    QVERIFY(ui.click(QStringLiteral("Add appliance")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the appliance a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Boiler")));
    QVERIFY(ui.typeInto(QStringLiteral("Brand"), QStringLiteral("Remeha")));
    QVERIFY(ui.typeInto(QStringLiteral("Serial no."), QStringLiteral("SN-42")));
    QVERIFY(ui.click(QStringLiteral("Add appliance")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Appliance added")), QStringLiteral("Appliance added"));
    // Exactly one appliance must exist, and its id is what the later navigation and the vault link
    // check use.
    QCOMPARE(store.appliances().size(), 1);
    const QString id = store.appliances().first().id();
    // The new row shows no warranty date, and the form's hint about saving first must be gone,
    // which shows the form has closed.
    QVERIFY(ui.waitFor(QStringLiteral("No warranty date")));
    QVERIFY(ui.waitUntilGone(
        QStringLiteral("Add manuals and receipts after saving. A warranty can be stored in the Vault with one tap.")));

    // Its page: put the warranty in the vault with an end date.
    QVERIFY(ui.click(QStringLiteral("Boiler")));
    QVERIFY(ui.waitFor(QStringLiteral("Keep the warranty with its receipt in the Vault, so you're reminded before it ends.")));
    QVERIFY(ui.waitFor(QStringLiteral("No maintenance jobs for this appliance.")));
    QVERIFY(ui.click(QStringLiteral("Add warranty to Vault")));
    QVERIFY(ui.waitFor(QStringLiteral("New vault item")));
    // The vault form opens prefilled from the appliance: its name plus " warranty", the serial
    // number as the number and the brand as the shop.
    QCOMPARE(ui.fieldText(QStringLiteral("Name")), QStringLiteral("Boiler warranty"));
    QCOMPARE(ui.fieldText(QStringLiteral("Number (optional)")), QStringLiteral("SN-42"));
    QCOMPARE(ui.fieldText(QStringLiteral("Shop or brand (optional)")), QStringLiteral("Remeha"));
    QVERIFY(ui.click(QStringLiteral("Add to vault")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Boiler warranty added to the vault")),
        QStringLiteral("Boiler warranty added to the vault"));
    QCOMPARE(vaultStore.vaultItems().size(), 1);
    // QTRY_COMPARE retries until the appliance's vault item id equals the new vault item's id or
    // it times out, since the link is checked through the store rather than the screen.
    QTRY_COMPARE(store.findAppliance(id).at(ApplianceField::VaultItemId).toString(), vaultStore.vaultItems().first().id());
    QVERIFY(ui.waitFor(QStringLiteral("Stored in the Vault as “Boiler warranty”.")));
    // The vault form's attach text must be gone before the expiry date is changed behind the UI's
    // back.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Attach scan or PDF")));

    // The warranty's end, changed in the vault, is what the appliance shows
    // and what places it in the upcoming list and the count.
    vaultStore.updateVaultItem(vaultStore.vaultItems().first().id(), { { "expiryDate", "2026-12-25" } });
    // 25-12-2026 is 10 days after the application's day of 15-12-2026 (the job toast below
    // confirms it), so the overview counts one thing coming up and words the warranty as 10 days
    // away.
    QVERIFY(ui.waitFor(QStringLiteral("25-12-2026")));
    ui.go(QStringLiteral("/home"));
    QVERIFY(ui.waitFor(QStringLiteral("1 thing coming up")));
    QVERIFY(ui.waitFor(QStringLiteral("Warranty ends in 10 days")));

    // A job for it, done today with a cost.
    ui.go(QStringLiteral("/home/appliances/") + id);
    QVERIFY(ui.click(QStringLiteral("Add maintenance job")));
    QVERIFY(ui.waitFor(QStringLiteral("New maintenance job")));
    QVERIFY(ui.typeInto(QStringLiteral("What"), QStringLiteral("Boiler service")));
    QVERIFY(ui.click(QStringLiteral("Add job")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Job added")), QStringLiteral("Job added"));
    QCOMPARE(store.jobs().size(), 1);
    QCOMPARE(store.jobs().first().at(MaintenanceField::ApplianceId).toString(), id);
    // A job added with only a title is due today; marked done today, its next date comes out a
    // year later, 15-12-2027.
    QVERIFY(ui.waitFor(QStringLiteral("Due today")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Use 0 for a one-off job.")));
    QVERIFY(ui.click(QStringLiteral("Mark Boiler service as done")));
    QVERIFY(ui.waitFor(QStringLiteral("Boiler service done")));
    // "abc" is refused with the cost hint, and the field is then emptied through its text
    // property, because typeInto adds to the existing text, as the recipe name in the meals test
    // shows.
    QVERIFY(ui.typeInto(QStringLiteral("Cost (optional)"), QStringLiteral("abc")));
    QVERIFY(ui.click(QStringLiteral("Mark done")));
    QVERIFY(ui.waitFor(QStringLiteral("Enter the cost like 89,50, or leave it empty.")));
    ui.find(QStringLiteral("Cost (optional)"), UiHarness::Kind::Input)->setProperty("text", QString());
    // "89,50" uses a decimal comma and is stored as 8950 cents in the job's single log entry.
    QVERIFY(ui.typeInto(QStringLiteral("Cost (optional)"), QStringLiteral("89,50")));
    QVERIFY(ui.click(QStringLiteral("Mark done")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Boiler service done. Next one 15-12-2027")),
        QStringLiteral("Boiler service done. Next one 15-12-2027"));
    const records::Record job = store.jobs().first();
    QCOMPARE(job.list(MaintenanceField::Log).size(), 1);
    QCOMPARE(job.list(MaintenanceField::Log).first().toRecord().integer(MaintenanceLogField::CostCents), 8950);
    ui.go(QStringLiteral("/home/maintenance"));
    QVERIFY(ui.waitFor(QStringLiteral("Cost log")));
    const QString subtitle = ui.context().homeModule().page().upkeepSubtitle();
    // The subtitle is read from the page model, must begin with the planned count and mention the
    // 89 cost, and the same string must then be visible on screen.
    QVERIFY2(subtitle.startsWith(QStringLiteral("1 planned · ")) && subtitle.contains(QStringLiteral("89")), qPrintable(subtitle));
    QVERIFY(ui.waitFor(subtitle));
}

void HomeScreensTest::screenshots_data()
{
    // Provides the dark and width columns fetched in screenshots().
    UiHarness::addScreenshotRows();
}

// Seeds everything through the stores, then captures four pages; the boiler service due 12 Dec
// shows as "Overdue by 3 days", and Vattenfall ending 20 Jan 2027 with 30 days' notice has 21 Dec
// as its last day, hence "Cancel within 6 days".
void HomeScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 860);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    home::HomeStore &store = ui.context().homeStore();
    const records::Record washer = store.saveAppliance({}, { { "name", "Washing machine" }, { "brand", "Miele" },
        { "model", "W1" }, { "room", "Bathroom" }, { "priceCents", 84900 }, { "warrantyEnd", "2027-01-20" },
        { "purchaseDate", "2024-01-20" }, { "notes", "Drain filter behind the lower flap." } });
    store.saveAppliance({}, { { "name", "Dishwasher" }, { "warrantyEnd", "2029-05-01" } });
    const records::Record service = store.saveJob({}, { { "title", "Boiler service" }, { "area", "Attic" },
        { "every", 1 }, { "unit", "year" }, { "nextDue", "2026-12-12" }, { "supplierName", "Installer Jansen" },
        { "supplierPhone", "+31 20 123 4567" } });
    // Marking the yearly service done on 10 Dec 2025 leaves a 129,00 log entry; the save that
    // follows puts nextDue back to 12 Dec 2026 so the job stays overdue.
    store.markJobDone(service.id(), "2025-12-10", 12900, "Replaced the pressure valve");
    store.saveJob(service.id(), { { "nextDue", "2026-12-12" } });
    store.saveJob({}, { { "title", "Ventilation filters" }, { "every", 3 }, { "unit", "month" }, { "nextDue", "2026-12-28" },
                        { "applianceId", washer.id() } });
    store.saveContract({}, { { "provider", "Vattenfall" }, { "kind", "energy" }, { "monthlyCents", 14500 },
                             { "endDate", "2027-01-20" }, { "noticeDays", 30 } });
    store.saveContract({}, { { "provider", "Ziggo" }, { "kind", "internet" }, { "description", "Fibre 500 Mbit" },
                             { "monthlyCents", 5500 } });
    // The insurer's end of 30 Jun 2026 lies before the application's day, giving the contracts
    // page the "Ended" text that is awaited before that screenshot.
    store.saveContract({}, { { "provider", "Old insurer" }, { "kind", "insurance" }, { "monthlyCents", 2000 },
                             { "endDate", "2026-06-30" } });
    ui.context().meterStore().saveMeter({}, { { "name", "Electricity" }, { "kind", "electricity" }, { "unit", "kWh" } });
    // Screenshot names end in the theme and in "wide" for widths above 700, otherwise "narrow".
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    ui.go(QStringLiteral("/home"));
    QVERIFY(ui.waitFor(QStringLiteral("Contracts per month")));
    QVERIFY(ui.waitFor(QStringLiteral("Overdue by 3 days")));
    QVERIFY(ui.waitFor(QStringLiteral("Cancel within 6 days")));
    // Toasts from the seeding are dismissed and a short wait lets each page settle; each capture
    // must return a non-empty result.
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("home-overview-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/home/maintenance"));
    QVERIFY(ui.waitFor(QStringLiteral("Cost log")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("home-upkeep-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/home/appliances/") + washer.id());
    QVERIFY(ui.waitFor(QStringLiteral("Manuals and files")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("home-appliance-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/home/contracts"));
    QVERIFY(ui.waitFor(QStringLiteral("Ended")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("home-contracts-%1").arg(suffix)).isEmpty());
}

QTEST_MAIN(HomeScreensTest)
#include "tst_HomeScreens.moc"
