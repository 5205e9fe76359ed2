// The travel screens in the real application, offscreen, driven like a
// user: planning a trip with a booking and a ticket, the itinerary, copying
// a packing template (twice, then undo) and ticking items, the passport
// warning from the vault, deleting the trip with its ticket and undoing
// it; screenshots of the trips page and a trip, light and dark, wide and
// narrow.

#include "UiHarness.h"

#include "Formats.h"
#include "Settings.h"

#include "AppContext.h"
#include "HouseholdSchemas.h"
#include "Theme.h"
#include "TravelModule.h"
#include "TravelPage.h"
#include "TravelStore.h"
#include "VaultStore.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::household;

namespace {

// Money as the settings write it (the currency sign and a no-break space).
QString money(qint64 cents)
{
    // Drives the real application offscreen through the UI harness, by clicking labels, typing
    // into fields and waiting for text to appear. The tests check each visible step against the
    // stores behind the pages. planTripWithBookingAndPacking goes through one trip from creation
    // to deletion and undo, with a booking, a ticket file, a packing template, packing items and a
    // passport warning from the vault. screenshots seeds trips, bookings, a template and an ID,
    // then captures the trips list and one trip for each theme and width row. money() formats an
    // amount with default settings and a fixed clock, so the expected text matches what the pages
    // show.
    return quillor::settings::Formats(quillor::FixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)),
        quillor::settings::Settings {}).currencyCents(cents);
}

} // namespace

class TravelScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void planTripWithBookingAndPacking();
    void screenshots_data();
    void screenshots();
};

void TravelScreensTest::planTripWithBookingAndPacking()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The window is made tall so the page's later sections can be found as well.
    ui.resize(1280, 2200);
    travel::TravelStore &store = ui.context().travelStore();
    travel::TravelPage &page = ui.context().travelModule().page();

    ui.go(QStringLiteral("/travel"));
    QVERIFY(ui.waitFor(QStringLiteral("Plan your next trip")));
    QVERIFY(ui.click(QStringLiteral("Plan a trip")));
    QVERIFY(ui.waitFor(QStringLiteral("New trip")));
    // Creating without a name shows a message and creates nothing. The valid attempt that follows
    // makes the only trip.
    QVERIFY(ui.click(QStringLiteral("Create trip")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the trip a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Lisbon")));
    QVERIFY(ui.typeInto(QStringLiteral("Budget (optional)"), QStringLiteral("1000")));
    QVERIFY(ui.click(QStringLiteral("Create trip")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Lisbon added")), QStringLiteral("Lisbon added"));
    QCOMPARE(store.trips().size(), 1);
    const records::Record trip = store.trips().first();
    // No dates were typed, so these dates are the form's defaults.
    QCOMPARE(trip.at(TripField::StartDate).toString(), QStringLiteral("2027-01-14"));
    QCOMPARE(trip.at(TripField::EndDate).toString(), QStringLiteral("2027-01-17"));
    // Its page opened, with the default checklist.
    QVERIFY(ui.waitFor(QStringLiteral("Travel insurance")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("A pre-trip checklist is added for you. Pick a packing template on the trip page.")));
    // The five items counted here are the default pre-trip checklist that every new trip gets.
    QVERIFY(ui.waitFor(QStringLiteral("0 of 5 done")));
    // The typed budget of 1000 is 100000 cents.
    QVERIFY(ui.waitFor((QStringLiteral("of ") + money(100000LL) + QStringLiteral(" budget"))));

    // A stay over the whole trip.
    QVERIFY(ui.click(QStringLiteral("Add booking")));
    QVERIFY(ui.waitFor(QStringLiteral("New booking")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Casa do Bairro")));
    QVERIFY(ui.typeInto(QStringLiteral("Time"), QStringLiteral("19:15")));
    QVERIFY(ui.typeInto(QStringLiteral("Cost"), QStringLiteral("1200")));
    QVERIFY(ui.click(QStringLiteral("Add booking")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Booking added")), QStringLiteral("Booking added"));
    QCOMPARE(store.bookings().size(), 1);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Shown on the day-by-day itinerary and in the calendar export.")));
    const QString bookingId = store.bookings().first().id();
    QCOMPARE(store.bookings().first().at(BookingField::Time).toString(), QStringLiteral("19:15"));
    // The booking is turned into a hotel stay through the store, not the form. It now runs to the
    // trip's last day, and the itinerary shows check-in, continuing and check-out lines.
    store.updateBooking(bookingId, { { "kind", "hotel" }, { "endDate", "2027-01-17" }, { "endTime", "11:00" } });
    QVERIFY(ui.waitFor(QStringLiteral("Check in: Casa do Bairro")));
    QVERIFY(ui.waitFor(QStringLiteral("Casa do Bairro (continues)")));
    QVERIFY(ui.waitFor(QStringLiteral("Check out: Casa do Bairro")));
    // The stay costs 120000 cents against a budget of 100000, so the page shows 20000 over.
    QVERIFY(ui.waitFor((money(20000LL) + QStringLiteral(" over"))));

    // A ticket on the booking, as the files panel hands it over.
    QTemporaryDir dir;
    QFile ticket(dir.filePath(QStringLiteral("ticket.pdf")));
    QVERIFY(ticket.open(QIODevice::WriteOnly));
    ticket.write("%PDF-1.4 boarding pass");
    ticket.close();
    // attachFiles returns how many files it attached, and the booking then lists the new
    // attachment's id.
    QCOMPARE(page.attachFiles(bookingId, { QUrl::fromLocalFile(ticket.fileName()) }), 1);
    QCOMPARE(store.findBooking(bookingId).list(BookingField::AttachmentIds).size(), 1);
    // The hotel kind is labelled "Stay", and the line shows the cost and the file count.
    QVERIFY(ui.waitFor((QStringLiteral("Stay · ") + money(120000LL) + QStringLiteral(" · 1 file"))));

    // A packing template, copied twice: the second copy adds nothing.
    page.saveTemplate({}, QStringLiteral("City weekend"), QStringLiteral("Essentials:\nPassport\nCharger\nClothes:\nSocks"));
    QVERIFY(ui.click(QStringLiteral("Copy template")));
    QCOMPARE(ui.toastSaid(QStringLiteral("City weekend added to the packing list")),
        QStringLiteral("City weekend added to the packing list"));
    QCOMPARE(store.findTrip(trip.id()).list(TripField::Packing).size(), 3);
    // Clearing the toasts makes sure the next toastSaid sees the second copy's toast, not the
    // first one still on screen.
    ui.dismissToasts();
    QVERIFY(ui.click(QStringLiteral("Copy template")));
    QCOMPARE(ui.toastSaid(QStringLiteral("City weekend added to the packing list")),
        QStringLiteral("City weekend added to the packing list"));
    // The second copy shows the same toast but leaves the list at three items.
    QCOMPARE(store.findTrip(trip.id()).list(TripField::Packing).size(), 3);
    QVERIFY(ui.waitFor(QStringLiteral("Essentials")));
    // Clicking an item's text ticks it.
    QVERIFY(ui.click(QStringLiteral("Passport")));
    QVERIFY(ui.waitFor(QStringLiteral("1 of 3 done")));
    QVERIFY(ui.typeInto(QStringLiteral("Add to the packing list"), QStringLiteral("Sunglasses")));
    QVERIFY(ui.click(QStringLiteral("Add packing item")));
    // The new item is added unticked, so one of four is done.
    QVERIFY(ui.waitFor(QStringLiteral("1 of 4 done")));
    QVERIFY(ui.click(QStringLiteral("Untick all")));
    QVERIFY(ui.waitFor(QStringLiteral("0 of 4 done")));

    // A passport that runs out within six months after the trip.
    ui.context().vaultStore().createVaultItem(
        { { "kind", "id" }, { "title", "Passport" }, { "holder", "Sam" }, { "expiryDate", "2027-05-01" } });
    QVERIFY(ui.waitFor(QStringLiteral("Passport (Sam) expires 01-05-2027, within 6 months after this trip. Many countries "
                                      "require more validity.")));
    QVERIFY(ui.waitFor(QStringLiteral("Your ID needs attention, see the warning at the top.")));

    // Deleting the trip takes its booking and ticket; undo brings all back.
    QCOMPARE(ui.context().vaultStore().attachments().size(), 1);
    // Deleting the trip takes the booking and its ticket file with it, and the page falls back to
    // its empty state.
    QVERIFY(page.deleteTrip(trip.id()));
    QVERIFY(store.trips().isEmpty());
    QVERIFY(store.bookings().isEmpty());
    QVERIFY(ui.context().vaultStore().attachments().isEmpty());
    QVERIFY(ui.waitFor(QStringLiteral("Plan your next trip")));
    // The undo brings back the trip, the booking and the file, and the trip's status and ID
    // warning show again.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Trip restored")), QStringLiteral("Trip restored"));
    QCOMPARE(store.bookings().size(), 1);
    QCOMPARE(ui.context().vaultStore().attachments().size(), 1);
    QVERIFY(ui.waitFor(QStringLiteral("In 30 days")));
    QVERIFY(ui.waitFor(QStringLiteral("Check your ID")));
}

void TravelScreensTest::screenshots_data()
{
    // The rows give the dark and width columns that screenshots() fetches.
    UiHarness::addScreenshotRows();
}

void TravelScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1800);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    travel::TravelStore &store = ui.context().travelStore();
    travel::TravelPage &page = ui.context().travelModule().page();
    // The seed data covers a flight the day before the trip, a stay over the whole trip and an
    // untimed activity. The second trip has no status given, and the third is marked done.
    const records::Record lisbon = store.createTrip({ { "name", "Lisbon" }, { "destination", "Portugal" },
        { "startDate", "2026-12-14" }, { "endDate", "2026-12-18" }, { "status", "booked" }, { "budgetCents", 150000 },
        { "notes", "Tram 28 early in the morning." } });
    store.createTrip({ { "name", "Ski week" }, { "destination", "Austria" }, { "startDate", "2027-02-13" },
        { "endDate", "2027-02-20" } });
    store.createTrip({ { "name", "Rome" }, { "startDate", "2026-05-01" }, { "endDate", "2026-05-04" }, { "status", "done" } });
    store.saveBooking({}, { { "tripId", lisbon.id() }, { "kind", "flight" }, { "title", "KL1691 Amsterdam → Lisbon" },
                            { "date", "2026-12-13" }, { "time", "07:15" }, { "endTime", "09:05" }, { "confirmation", "X7Q2LM" },
                            { "costCents", 28900 }, { "location", "Schiphol, departures 2" } });
    store.saveBooking({}, { { "tripId", lisbon.id() }, { "kind", "hotel" }, { "title", "Casa do Bairro" }, { "date", "2026-12-14" },
                            { "time", "15:00" }, { "endDate", "2026-12-18" }, { "endTime", "11:00" }, { "costCents", 64000 } });
    store.saveBooking({}, { { "tripId", lisbon.id() }, { "kind", "activity" }, { "title", "Sintra day trip" },
                            { "date", "2026-12-16" } });
    page.saveTemplate({}, QStringLiteral("City weekend"), QStringLiteral("Essentials:\nPassport\nCharger\nClothes:\nSocks\nRain jacket"));
    // The template is copied by calling the page directly, with the id of the only template there
    // is.
    page.copyTemplate(lisbon.id(), store.templates().first().id());
    // This ID expires 2027-03-01, within six months after the Lisbon trip ends on 2026-12-18, so
    // the trip page shows a warning.
    ui.context().vaultStore().createVaultItem({ { "kind", "id" }, { "title", "Passport" }, { "expiryDate", "2027-03-01" } });

    // The suffix keeps each row's files apart, for example "dark-" followed by the width.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width);
    ui.go(QStringLiteral("/travel"));
    QVERIFY(ui.waitFor(QStringLiteral("Packing templates")));
    // Toasts from the setup are cleared so they do not appear in the screenshot.
    ui.dismissToasts();
    QVERIFY(!ui.screenshot(QStringLiteral("travel-") + suffix).isEmpty());
    ui.go(QStringLiteral("/travel/") + lisbon.id());
    QVERIFY(ui.waitFor(QStringLiteral("Check in: Casa do Bairro")));
    ui.dismissToasts();
    QVERIFY(!ui.screenshot(QStringLiteral("trip-") + suffix).isEmpty());
}

QTEST_MAIN(TravelScreensTest)
#include "tst_TravelScreens.moc"
