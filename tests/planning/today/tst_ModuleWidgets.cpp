// The Today cards of the other modules in the real application, offscreen:
// every card with data in its module (and at the edges of what it selects:
// a vehicle reminder 30 days ahead and one 31, a wish just past its
// cooling-off, a credit invoice that is never open, an appliance's vault
// warranty), the next trip during and before it, a letter that becomes ready
// at midnight in the configured zone, Meals switched off; driven like a
// user: stopping the timer, logging a charge, opening a recipe; screenshots.

#include "UiHarness.h"

#include "AppContext.h"
#include "AreaStore.h"
#include "BooksStore.h"
#include "BusinessModule.h"
#include "BusinessScreens.h"
#include "Clock.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GoalsController.h"
#include "GoalsModule.h"
#include "HomePage.h"
#include "HomeModule.h"
#include "HomeStore.h"
#include "HouseholdSchemas.h"
#include "MealsModule.h"
#include "MealsStore.h"
#include "MediaStore.h"
#include "PlanPage.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TodayPage.h"
#include "TravelModule.h"
#include "TravelPage.h"
#include "TravelStore.h"
#include "VaultModule.h"
#include "VaultPage.h"
#include "VaultStore.h"
#include "VehicleStore.h"
#include "VehiclesModule.h"
#include "VehiclesPage.h"
#include "WishStore.h"
#include "WishlistModule.h"
#include "WishlistPage.h"

#include <QCborMap>
#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using records::Record;

namespace {

// Ids from addLife that later checks need: the recipe for the route after a click, the open
// invoice to compare rows, and the car the logged charge must belong to.
struct Life {
    QString recipe;
    QString openInvoice;
    QString car;
};

// A little of everything, on Tuesday 15 December 2026.
Life addLife(AppContext &context)
{
    Life life;
    vehicles::VehicleStore &vehicles = context.vehicleStore();
    // An electric vehicle, so its card offers a charging log in kWh rather than fuel.
    life.car = vehicles.addVehicle({ { "name", "Ioniq" }, { "fuelType", "electric" } }).id();
    // 2027-01-14 is 30 days after 15 December 2026 (16 days left in December plus 14), and the
    // tyres reminder on the 15th is 31 days ahead.
    vehicles.addReminder({ { "vehicleId", life.car }, { "kind", "apk" }, { "dueDate", "2027-01-14" } });
    vehicles.addReminder({ { "vehicleId", life.car }, { "kind", "tyres" }, { "dueDate", "2027-01-15" } });

    business::BooksStore &books = context.booksStore();
    books.saveProfile({ { "companyName", "Studio Wolk" }, { "defaultHourlyRateCents", 9000 } });
    const QString client = books.saveClient({}, { { "name", "Bakkerij De Molen" } }).id();
    // Dated 1 November and issued, so it is open and overdue on 15 December. As the first invoice
    // issued, it later shows as 2026-001.
    const Record late = books.createDraft(QDate(2026, 11, 1), client, { books.newLine() });
    life.openInvoice = books.issue(late.id()).id();
    // Issued yesterday and credited: neither it nor its credit invoice is open.
    const Record mistake = books.createDraft(QDate(2026, 12, 14), client, { books.newLine() });
    books.issue(mistake.id());
    // The credit invoice is issued too, so it is left off the open list by the rule the comment
    // above describes, not by being a draft.
    books.issue(books.makeCredit(mistake.id(), QDate(2026, 12, 14)).id());

    meals::MealsStore &meals = context.mealsStore();
    life.recipe = meals.saveRecipe({}, { { "title", "Pumpkin soup" }, { "servings", 4 } }).id();
    // Today's dinner uses the recipe and breakfast is a free-text meal. The lunch on the 16th is
    // tomorrow and stays off today's card.
    meals.planMeal(QDate(2026, 12, 15), "dinner", life.recipe, {}, 4);
    meals.planMeal(QDate(2026, 12, 15), "breakfast", {}, QStringLiteral("Porridge"), 2);
    meals.planMeal(QDate(2026, 12, 16), "lunch", life.recipe, {}, 2);
    // One item on the shopping list, which the meals card reports as left.
    meals.addTypedItem(QStringLiteral("milk"));

    home::HomeStore &home = context.homeStore();
    // Due 12 December, three days before today, so this job is the home card's overdue one.
    home.saveJob({}, { { "title", "Boiler service" }, { "nextDue", "2026-12-12" } });
    vault::VaultStore &vault = context.vaultStore();
    const QString warranty = vault.createVaultItem({ { "kind", "warranty" }, { "title", "Washer warranty" },
                                                     { "expiryDate", "2027-01-10" } }).id();
    // Its own date is years away; the vault's warranty decides.
    home.saveAppliance({}, { { "name", "Washing machine" }, { "warrantyEnd", "2030-01-01" },
                             { "vaultItemId", warranty } });
    // 2027-03-01 is 76 days away (16 + 31 + 28 + 1), inside its 90 reminder days.
    vault.createVaultItem({ { "kind", "id" }, { "title", "Passport" }, { "holder", "Anna" },
                            { "expiryDate", "2027-03-01" }, { "remindDays", 90 } });

    // Starts 20 December, five days ahead, which gives the travel card's countdown.
    context.travelStore().createTrip({ { "name", "Lisbon" }, { "destination", "Portugal" },
                                       { "startDate", "2026-12-20" }, { "endDate", "2026-12-27" } });

    wishlist::WishStore &wishes = context.wishStore();
    // Added 15 November, exactly 30 days before today, so it is past the 30-day cooling-off. The
    // lamp, added a day later, is not.
    wishes.saveWish({}, { { "name", "Espresso machine" }, { "priority", "high" }, { "priceCents", 45000 },
                          { "savedCents", 15000 } }, QStringLiteral("2026-11-15"));
    wishes.saveWish({}, { { "name", "Lamp" }, { "priority", "low" } }, QStringLiteral("2026-11-16"));

    goals::GoalStore &goals = context.goalStore();
    goals.createGoal({ { "title", "Run a marathon" }, { "color", "#30D158" } });
    // A letter dated today, so the goals card reports it ready to open.
    goals.writeLetter(QStringLiteral("Dear me"), QStringLiteral("Hello"), QStringLiteral("2026-12-15"), {});
    context.areaStore().saveYearTheme(QStringLiteral("2026"), QStringLiteral("Calm"));

    context.mediaStore().createItem({ { "title", "Dune" }, { "creator", "Frank Herbert" }, { "status", "inProgress" } });
    return life;
}

// Collects the "id" field of each widget row, in the page's order.
QStringList widgetIds(const QVariantList &rows)
{
    QStringList ids;
    for (const QVariant &row : rows)
        ids.append(row.toMap().value("id").toString());
    return ids;
}

// Collects one named field from each row, with an empty string for a row that lacks it.
QStringList texts(const QVariantList &rows, const char *field)
{
    QStringList result;
    for (const QVariant &row : rows)
        result.append(row.toMap().value(QLatin1String(field)).toString());
    return result;
}

} // namespace

class ModuleWidgetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyModuleOnToday();
    void nextTripDuringAndBefore();
    void letterReadyAtMidnightInTheZone();
    void switchedOffModules();
    void actionsFromTheCards();
    void screenshots_data();
    void screenshots();
};

// Checks both the module objects' data and the rendered Today texts. For each card, waitFor is
// used on the first text and find on the rest.
void ModuleWidgetsTest::everyModuleOnToday()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 4000);
    AppContext &context = ui.context();
    // Nothing of their own yet: no vehicle, no invoice or client.
    QVERIFY(!widgetIds(context.todayPage().widgets()).contains("vehicles"));
    QVERIFY(!widgetIds(context.todayPage().widgets()).contains("business"));
    const Life life = addLife(context);
    const QStringList shown = widgetIds(context.todayPage().widgets());
    // QVERIFY2 names the widget id that is missing from the list.
    for (const char *id : { "media", "vehicles", "business", "meals", "home", "vault", "travel", "wishlist", "goals" })
        QVERIFY2(shown.contains(QLatin1String(id)), id);
    ui.go(QStringLiteral("/"));

    // Vehicles: 30 days ahead is in, 31 is not.
    QCOMPARE(texts(context.vehiclesModule().page().upcoming(), "heading"), QStringList { "APK (MOT) · Ioniq" });
    QVERIFY(ui.waitFor(QStringLiteral("APK (MOT) · Ioniq")));

    // Business: the late invoice only; the credited one and its credit are not open.
    const QVariantMap open = context.businessModule().screens().openInvoices();
    QCOMPARE(open.value("open").toInt(), 1);
    QCOMPARE(open.value("overdue").toInt(), 1);
    QCOMPARE(texts(open.value("rows").toList(), "id"), QStringList { life.openInvoice });
    QVERIFY(ui.waitFor(QStringLiteral("1 open · 1 overdue")));
    QVERIFY(ui.find(QStringLiteral("2026-001 · Bakkerij De Molen")));
    // The business card also shows the timer's description field that actionsFromTheCards types
    // into.
    QVERIFY(ui.find(QStringLiteral("What are you working on?")));

    // Meals: today's by slot, the shopping list left.
    QCOMPARE(texts(context.mealsModule().plan().todayMeals(), "line"),
             (QStringList { "Breakfast · 2 servings", "Dinner · 4 servings" }));
    QVERIFY(ui.waitFor(QStringLiteral("1 item on the shopping list")));
    QVERIFY(ui.find(QStringLiteral("Open shopping list")));

    // Home: the overdue job and the appliance by its vault warranty.
    QCOMPARE(context.homeModule().page().upcoming().size(), 2);
    QVERIFY(ui.waitFor(QStringLiteral("2 coming up · 1 overdue")));
    QVERIFY(ui.find(QStringLiteral("Washing machine")));

    // Vault: the passport inside its 90 reminder days and the warranty.
    QCOMPARE(texts(context.vaultModule().page().expiringRows(), "title"),
             (QStringList { "Washer warranty", "Passport" }));
    QVERIFY(ui.waitFor(QStringLiteral("2 expiring")));

    // Travel: the countdown, and the passport too close to the trip.
    QVERIFY(ui.waitFor(QStringLiteral("In 5 days")));
    // A new trip starts with the default checklist, nothing ticked.
    QCOMPARE(context.travelModule().page().nextTrip().value("line").toString(),
             QStringLiteral("Portugal · 20-12-2026 – 27-12-2026 · %1 to arrange")
                 .arg(context.travelStore().trips().first().list(household::TripField::Checklist).size()));
    // The trip ends 27 December. Six months later is 27 June 2027, and the passport expires before
    // that, on 1 March.
    QVERIFY(ui.find(QStringLiteral("Passport (Anna) expires 01-03-2027, within 6 months after this trip. "
                                   "Many countries require more validity.")));

    // Wishlist: added 30 days ago is past the 30-day cooling-off, 29 is not.
    QVERIFY(ui.waitFor(QStringLiteral("1 past cooling-off")));
    QVERIFY(ui.find(QStringLiteral("Espresso machine")));

    // Goals: theme, the bar, the letter.
    QVERIFY(ui.waitFor(QStringLiteral("2026: Calm")));
    QVERIFY(ui.find(QStringLiteral("Run a marathon")));
    QVERIFY(ui.find(QStringLiteral("A letter to your future self is ready to open")));

    // Reading: what is in progress.
    QVERIFY(ui.waitFor(QStringLiteral("1 in progress")));
    QVERIFY(ui.find(QStringLiteral("Dune")));
}

// Only the travel page's nextTrip map is read, as trips are added and changed around 15 December
// 2026.
void ModuleWidgetsTest::nextTripDuringAndBefore()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    travel::TravelStore &trips = ui.context().travelStore();
    travel::TravelPage &page = ui.context().travelModule().page();
    QCOMPARE(page.nextTrip().value("found").toBool(), false);

    // Cancelled, although it spans today, so it must never be picked.
    trips.createTrip({ { "name", "Cancelled" }, { "startDate", "2026-12-01" }, { "endDate", "2026-12-31" },
                       { "status", "cancelled" } });
    trips.createTrip({ { "name", "Ski week" }, { "startDate", "2027-02-13" }, { "endDate", "2027-02-20" } });
    // One of the two packing items is checked, so the line reads "1/2 packed".
    const Record away = trips.createTrip({ { "name", "Berlin" }, { "startDate", "2026-12-10" }, { "endDate", "2026-12-15" },
                                           { "packing", QVariantList { QVariantMap { { "id", "p1" }, { "text", "Socks" }, { "checked", true } },
                                                                       QVariantMap { { "id", "p2" }, { "text", "Charger" } } } } });
    // One of the two checklist items is not checked, so the line reads "1 to arrange".
    trips.updateTrip(away.id(), { { "checklist", QVariantList { QVariantMap { { "id", "c1" }, { "text", "Plants" } },
                                                               QVariantMap { { "id", "c2" }, { "text", "Visa" }, { "checked", true } } } } });
    // The last day of a trip is still during it.
    QCOMPARE(page.nextTrip().value("name").toString(), QStringLiteral("Berlin"));
    // From 10 to 15 December inclusive is six days, and today is the sixth.
    QCOMPARE(page.nextTrip().value("statusText").toString(), QStringLiteral("Day 6 of 6"));
    QCOMPARE(page.nextTrip().value("line").toString(), QStringLiteral("10-12-2026 – 15-12-2026 · 1/2 packed · 1 to arrange"));

    // Ending the trip on the 14th puts it in the past. The next trip is then the ski week: 16 + 31
    // + 13 = 60 days ahead.
    trips.updateTrip(away.id(), { { "endDate", "2026-12-14" } });
    QCOMPARE(page.nextTrip().value("name").toString(), QStringLiteral("Ski week"));
    QCOMPARE(page.nextTrip().value("statusText").toString(), QStringLiteral("In 60 days"));
    // A trip starting tomorrow comes before the ski week and is phrased "Tomorrow" rather than as
    // a count of days.
    trips.createTrip({ { "name", "Weekend" }, { "startDate", "2026-12-16" }, { "endDate", "2026-12-17" } });
    QCOMPARE(page.nextTrip().value("statusText").toString(), QStringLiteral("Tomorrow"));
}

void ModuleWidgetsTest::letterReadyAtMidnightInTheZone()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    AppContext &context = ui.context();
    goals::GoalsController &goals = context.goalsModule().goals();
    context.goalStore().writeLetter(QStringLiteral("Dear me"), QStringLiteral("Hello"), QStringLiteral("2026-12-16"), {});
    // Two letters dated the 16th, so the ready text uses the plural.
    context.goalStore().writeLetter(QStringLiteral("Later"), QStringLiteral("Hello"), QStringLiteral("2026-12-16"), {});

    // 23:59 in Amsterdam is 22:59 UTC: still sealed.
    ui.clock().set(QDateTime(QDate(2026, 12, 15), QTime(22, 59, 59), Qt::UTC));
    // Formats is refreshed after each clock change and before the card is read.
    context.formats().refresh();
    QCOMPARE(goals.todayCard().value("lettersLine").toString(), QString());
    QCOMPARE(goals.todayCard().value("empty").toBool(), true);
    // Midnight in Amsterdam, 23:00 UTC, while it is still the 15th in UTC.
    ui.clock().set(QDateTime(QDate(2026, 12, 15), QTime(23, 0), Qt::UTC));
    context.formats().refresh();
    QCOMPARE(goals.todayCard().value("lettersLine").toString(), QStringLiteral("2 letters are ready to open"));
    QCOMPARE(goals.todayCard().value("empty").toBool(), false);
}

// Settings flags hide a widget from Today even when it has data, while the customise list still
// offers it.
void ModuleWidgetsTest::switchedOffModules()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    AppContext &context = ui.context();
    today::TodayPage &page = context.todayPage();
    QVERIFY(widgetIds(page.widgets()).contains("meals"));
    // Meals and goals are switched off in a single settings update.
    context.settings().update(QCborMap { { QStringLiteral("mealsEnabled"), false },
                                         { QStringLiteral("goalsEnabled"), false } });
    QVERIFY(!widgetIds(page.widgets()).contains("meals"));
    QVERIFY(!widgetIds(page.widgets()).contains("goals"));
    // Still listed, and movable, while customising.
    QVERIFY(widgetIds(page.shownRows()).contains("meals"));
    ui.go(QStringLiteral("/"));
    // The Reading & Media card's title shows the page has rendered before checking that the meals
    // empty text is absent.
    QVERIFY(ui.waitFor(QStringLiteral("Reading & Media")));
    QVERIFY(!ui.find(QStringLiteral("Nothing planned to eat today.")));
    // While customising, the switched-off Meals widget shows its description and a hide action.
    QVERIFY(ui.click(QStringLiteral("Customize")));
    QVERIFY(ui.waitFor(QStringLiteral("Today's planned meals and what's left on the shopping list. Only shown when Meals is on.")));
    QVERIFY(ui.find(QStringLiteral("Hide Meals")));

    // Business with a client but switched off: absent.
    context.booksStore().saveClient({}, { { "name", "Bakkerij De Molen" } });
    // Saving a client alone is enough to bring the business widget back, where the empty vault in
    // everyModuleOnToday had none.
    QVERIFY(widgetIds(page.widgets()).contains("business"));
    context.settings().update(QCborMap { { QStringLiteral("businessEnabled"), false } });
    QVERIFY(!widgetIds(page.widgets()).contains("business"));
}

// Drives the cards as a user would, on the data from addLife.
void ModuleWidgetsTest::actionsFromTheCards()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 4000);
    AppContext &context = ui.context();
    const Life life = addLife(context);
    ui.go(QStringLiteral("/"));

    // Stop the timer from the business card.
    business::BooksStore &books = context.booksStore();
    QVERIFY(ui.waitFor(QStringLiteral("What are you working on?")));
    QVERIFY(ui.typeInto(QStringLiteral("What are you working on?"), QStringLiteral("New menu card")));
    QVERIFY(ui.clickNamed(QStringLiteral("startTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Timer started")), QStringLiteral("Timer started"));
    // The test clock moves 45 minutes while the timer runs, which the toast reports as "0:45 h".
    ui.clock().advanceMs(45 * 60 * 1000);
    QVERIFY(ui.clickNamed(QStringLiteral("stopTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Stopped: 0:45 h saved")), QStringLiteral("Stopped: 0:45 h saved"));
    // After stopping, no time entry is left running.
    QVERIFY(books.runningEntry().isNull());

    // Log a charge from the vehicles card.
    QVERIFY(ui.click(QStringLiteral("Log fuel or charging")));
    QVERIFY(ui.waitFor(QStringLiteral("Log a charge")));
    QVERIFY(ui.typeInto(QStringLiteral("Odometer (km)"), QStringLiteral("41200")));
    QVERIFY(ui.typeInto(QStringLiteral("Energy (kWh)"), QStringLiteral("38")));
    QVERIFY(ui.click(QStringLiteral("Add entry")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Charging session added")), QStringLiteral("Charging session added"));
    // Exactly one log, tied to the car's id.
    QCOMPARE(context.vehicleStore().logs().size(), 1);
    QCOMPARE(context.vehicleStore().logs().first().text(household::VehicleLogField::VehicleId), life.car);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Log a charge")));

    // Open the recipe of tonight's dinner; breakfast has none to open.
    QVERIFY(ui.waitFor(QStringLiteral("Dinner · 4 servings")));
    // Breakfast has no recipe, so the dinner's recipe title is the link to click. QTRY_COMPARE
    // polls until the router reaches the recipe's path.
    QVERIFY(ui.click(QStringLiteral("Pumpkin soup")));
    QTRY_COMPARE(context.router().path(), QStringLiteral("/meals/recipes/") + life.recipe);
}

// The harness adds the rows that supply the dark and width columns.
void ModuleWidgetsTest::screenshots_data()
{
    UiHarness::addScreenshotRows();
}

void ModuleWidgetsTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 3600);
    ui.context().settings().update(QCborMap { { QStringLiteral("theme"), dark ? "dark" : "light" } });
    // For example, dark at width 1280 gives "dark-wide". Widths of 700 and below count as narrow.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
    addLife(ui.context());
    ui.go(QStringLiteral("/"));
    // The goals and meals texts are awaited before the first screenshot.
    QVERIFY(ui.waitFor(QStringLiteral("2026: Calm")));
    QVERIFY(ui.waitFor(QStringLiteral("Dinner · 4 servings")));
    ui.dismissToasts();
    QTest::qWait(200);
    QVERIFY(!ui.screenshot(QStringLiteral("today-modules-%1").arg(suffix)).isEmpty());

    // A shorter window for the customising view's screenshot.
    ui.resize(width, 1600);
    QVERIFY(ui.click(QStringLiteral("Customize")));
    QVERIFY(ui.waitFor(QStringLiteral("Drag the handles to reorder. Changes are saved straight away.")));
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("today-modules-customising-%1").arg(suffix)).isEmpty());
}

QTEST_MAIN(ModuleWidgetsTest)
#include "tst_ModuleWidgets.moc"
