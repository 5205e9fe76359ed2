// The palette over the real modules, in the running application offscreen:
// a record of every kind found with its heading, subtitle and destination;
// the module switches taking their kinds, create entries and pages away; the
// quick-create list and its conditions; a booking found by its confirmation
// number; "milk" added to the shopping list and undone, like a user does;
// screenshots with results from many kinds, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "BooksStore.h"
#include "ChecklistStore.h"
#include "DialogController.h"
#include "EducationStore.h"
#include "FinanceStore.h"
#include "GoalStore.h"
#include "HabitStore.h"
#include "HomeStore.h"
#include "JournalStore.h"
#include "MealsStore.h"
#include "MediaStore.h"
#include "MeterStore.h"
#include "ModuleRegistry.h"
#include "NoteStore.h"
#include "Palette.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskStore.h"
#include "Theme.h"
#include "TravelStore.h"
#include "VaultModule.h"
#include "VaultStore.h"
#include "VehicleStore.h"
#include "WishStore.h"
#include "DeadlineStore.h"

#include <QQuickItem>
#include <QTest>
#include <QUuid>

using quillor::test::UiHarness;
using namespace quillor;
using quillor::shell::Palette;

namespace {

// The search field's placeholder; waiting for it shows the palette is open, and its absence shows
// it closed.
const QString PaletteField = QStringLiteral("Search everything, or type to create…");
// A fixed timestamp, so seeded records do not depend on the clock.
const QString Stamp = QStringLiteral("2026-12-01T09:00:00.000Z");

// Puts one record of a store's kind from loose values (defaults filled), or
// fails with the field at fault.
QString put(collections::CombinedStore &store, int kind, QVariantMap values)
{
    // Only a missing id is generated, so callers that need a known id, to link or route to the
    // record, pass their own.
    if (!values.contains(QStringLiteral("id")))
        values.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The timestamps are always overwritten, so the caller's values never set them.
    values.insert(QStringLiteral("createdAt"), Stamp);
    values.insert(QStringLiteral("updatedAt"), Stamp);
    records::Issue issue;
    // The kind's schema checks the loose values and fills defaults; a null record means a value
    // was rejected, and issue names the field and the reason.
    const records::Record record = store.kind(kind).schema.fromVariant(values, &issue);
    // Failure reads "store field: message", so a warning points at the exact value to correct.
    if (record.isNull())
        return store.kind(kind).store + QLatin1Char(' ') + issue.path + QStringLiteral(": ") + issue.message;
    // Imported as a list of one record; an empty string returned means success.
    store.importData(kind, {record});
    return {};
}

// The ids the tests route to, and the first seeding failure, empty when every record was put.
struct Seeded
{
    // Shared by the trip and its booking, and used to build the expected trip path.
    QString tripId;
    QString applianceId;
    QString failure;
};

// One "Harbour" record of every kind, and a booking with a confirmation
// number. Found by the title, except where the kind's title is a date.
Seeded seedEveryKind(AppContext &app)
{
    Seeded seeded;
    seeded.tripId = QStringLiteral("trip-harbour");
    seeded.applianceId = QStringLiteral("appliance-harbour");
    const QString listId = QStringLiteral("list-harbour");
    // Each entry is a store, a kind index within it and loose values; a store with one kind uses
    // index 0.
    const QList<std::tuple<collections::CombinedStore *, int, QVariantMap>> rows{
        {&app.taskStore(), tasks::TaskStore::ListsKind, {{"id", listId}, {"name", "Harbour jobs"}, {"order", 1}}},
        {&app.taskStore(), tasks::TaskStore::TasksKind,
         {{"title", "Harbour permit form"}, {"listId", listId}, {"dueDate", "2026-12-20"}, {"order", 1}}},
        {&app.habitStore(), 0, {{"name", "Harbour walk"}, {"schedule", QVariantMap{{"type", "daily"}}}, {"order", 1}}},
        {&app.goalStore(), goals::GoalStore::Goals, {{"title", "Harbour swim"}, {"deadline", "2027-06-01"}}},
        {&app.noteStore(), notes::NoteStore::Notes, {{"title", "Harbour ideas"}, {"body", "Boats and a long quay."}}},
        {&app.journalStore(), 0, {{"id", "2026-12-14"}, {"text", "Walked along the harbour at dusk."}}},
        {&app.financeStore(), bills::FinanceStore::BillsKind,
         {{"name", "Harbour berth"}, {"amountCents", 12000}, {"frequency", "monthly"}, {"nextDueDate", "2026-12-28"}}},
        {&app.deadlineStore(), 0, {{"title", "Harbour licence"}, {"date", "2027-01-10"}}},
        {&app.mediaStore(), media::MediaStore::Items,
         {{"kind", "book"}, {"title", "Harbour lights"}, {"creator", "Ann Vos"}, {"status", "want"}}},
        {&app.checklistStore(), checklists::ChecklistStore::Templates, {{"name", "Harbour trip packing"}}},
        {&app.vehicleStore(), vehicles::VehicleStore::Vehicles,
         {{"name", "Harbour van"}, {"plate", "VX-123-B"}, {"make", "Ford"}, {"model", "Transit"}, {"fuelType", "diesel"}}},
        {&app.mealsStore(), meals::MealsStore::Recipes,
         {{"title", "Harbour fish stew"}, {"servings", 4}, {"prepMinutes", 15}, {"cookMinutes", 30}}},
        {&app.vaultStore(), vault::VaultStore::Items,
         {{"kind", "insurance"}, {"title", "Harbour boat insurance"}, {"expiryDate", "2027-03-01"}}},
        {&app.homeStore(), home::HomeStore::Jobs,
         {{"title", "Harbour gutter clean"}, {"every", 1}, {"unit", "year"}, {"nextDue", "2027-02-01"}}},
        {&app.homeStore(), home::HomeStore::Appliances,
         {{"id", seeded.applianceId}, {"name", "Harbour heat pump"}, {"brand", "Daikin"}, {"model", "Altherma"}}},
        {&app.homeStore(), home::HomeStore::Contracts,
         {{"provider", "Harbour Energy"}, {"kind", "energy"}, {"description", "Green power"}}},
        {&app.travelStore(), travel::TravelStore::Trips,
         {{"id", seeded.tripId}, {"name", "Harbour towns"}, {"destination", "Zeeland"}, {"startDate", "2027-05-01"},
          {"endDate", "2027-05-08"}}},
        {&app.travelStore(), travel::TravelStore::Bookings,
         {{"tripId", seeded.tripId}, {"kind", "hotel"}, {"title", "Hotel De Kaai"}, {"date", "2027-05-01"},
          {"location", "Veere"}, {"confirmation", "QX7-4411"}}},
        {&app.wishStore(), 0, {{"name", "Harbour print"}, {"priority", "medium"}, {"addedOn", "2026-11-01"}}},
        {&app.booksStore(), business::BooksStore::Clients, {{"name", "Harbour Studio BV"}}},
        {&app.booksStore(), business::BooksStore::Invoices,
         {{"number", "2026-001"}, {"year", 2026}, {"sequence", 1}, {"clientName", "Harbour Studio BV"},
          {"issueDate", "2026-12-01"}, {"dueDate", "2026-12-31"}, {"status", "sent"}, {"sentAt", Stamp}}},
        {&app.educationStore(), education::EducationStore::Activities,
         {{"activity", "Harbour safety course"}, {"provider", "Port academy"}, {"date", "2026-11-20"}, {"hours", 3}}},
        {&app.educationStore(), education::EducationStore::Courses,
         {{"title", "Harbour master certificate"}, {"kind", "certification"}, {"provider", "Port academy"},
          {"status", "completed"}, {"expiryDate", "2029-11-20"}}},
    };
    // Seeding stops at the first failure, so later records are not put and the failure text names
    // the record that failed.
    for (const auto &[store, kind, values] : rows) {
        seeded.failure = put(*store, kind, values);
        if (!seeded.failure.isEmpty())
            return seeded;
    }
    // The checklist run comes after the loop and after the template it shares a name with; this
    // last put's result becomes the final failure.
    seeded.failure = put(app.checklistStore(), checklists::ChecklistStore::Runs,
                         {{"name", "Harbour trip packing"}, {"status", "open"}, {"startedAt", Stamp}});
    return seeded;
}

QStringList groupItems(const Palette &palette, const QString &group)
{
    QStringList items;
    for (int row = 0; row < palette.rowCount(); ++row) {
        const QModelIndex index = palette.index(row);
        // Compares the role values directly with strings, unlike the unit tests' helpers, but
        // reads the same rows.
        if (index.data(Palette::KindRole) == QLatin1String("item") && index.data(Palette::GroupRole) == group)
            items << index.data(Palette::TextRole).toString();
    }
    return items;
}

QStringList headings(const Palette &palette)
{
    QStringList list;
    for (int row = 0; row < palette.rowCount(); ++row) {
        if (palette.index(row).data(Palette::KindRole) == QLatin1String("heading"))
            list << palette.index(row).data(Palette::TextRole).toString();
    }
    return list;
}

// Matching the group as well as the text matters here: the same title can appear under two groups,
// such as a checklist template and its run.
int rowOf(const Palette &palette, const QString &group, const QString &text)
{
    for (int row = 0; row < palette.rowCount(); ++row) {
        const QModelIndex index = palette.index(row);
        if (index.data(Palette::GroupRole) == group && index.data(Palette::TextRole) == text
            && index.data(Palette::KindRole) == QLatin1String("item"))
            return row;
    }
    return -1;
}

QString subtitleOf(const Palette &palette, const QString &group, const QString &text)
{
    const int row = rowOf(palette, group, text);
    // A missing row yields "<missing>", so a failed comparison shows that the row was not found
    // rather than an empty subtitle.
    return row < 0 ? QStringLiteral("<missing>") : palette.index(row).data(Palette::SubtitleRole).toString();
}

// The quick-create list without the career module's own entry, which that
// module adds when it is built.
QStringList quickCreate(const Palette &palette)
{
    // The career entry is removed whatever the switches, so the expected lists below do not depend
    // on it.
    QStringList items = groupItems(palette, QStringLiteral("Quick create"));
    items.removeAll(QStringLiteral("New job application"));
    return items;
}

void setAllSwitches(AppContext &app, bool on)
{
    QVariantMap changes;
    // The seven module flags; flags outside this list are not touched.
    for (const char *flag : {"businessEnabled", "mealsEnabled", "goalsEnabled", "homeEnabled", "travelEnabled",
                             "wishlistEnabled", "careerEnabled"})
        changes.insert(QLatin1String(flag), on);
    // A refused update is only logged, not failed, so a caller relying on the switches sees the
    // failure later in its own checks.
    const QString failure = app.settings().updateOrError(changes);
    if (!failure.isEmpty())
        qWarning("switches not set: %s", qPrintable(failure));
}

// A new vault with every module on and a record of every kind.
bool startSeeded(UiHarness &ui, Seeded &seeded)
{
    // A new vault first, since the records need an open store; switches go on before seeding so no
    // kind is hidden.
    if (!ui.startWithNewVault())
        return false;
    setAllSwitches(ui.context(), true);
    seeded = seedEveryKind(ui.context());
    if (!seeded.failure.isEmpty())
        qWarning("not seeded: %s", qPrintable(seeded.failure));
    return seeded.failure.isEmpty();
}

} // namespace

class PaletteAppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKindIsFoundAndLeadsToItsRecord()
    {
        UiHarness ui;
        Seeded seeded;
        QVERIFY(startSeeded(ui, seeded));
        AppContext &app = ui.context();

        Palette &palette = app.palette();
        // One query that every seeded title or text contains, so every kind shows a heading.
        palette.show();
        palette.setQuery(QStringLiteral("harbour"));
        const QStringList shown = headings(palette);
        for (const char *heading :
             {"Tasks", "Lists", "Habits", "Goals", "Notes", "Journal", "Bills", "Deadlines", "Reading & Media",
              "Checklist templates", "Checklists", "Vehicles", "Recipes", "Vault", "Home maintenance", "Appliances",
              "Contracts", "Trips", "Wishlist", "Clients", "Invoices", "Courses & certifications", "Education log"})
            QVERIFY2(shown.contains(QLatin1String(heading)), heading);

        // Each kind's subtitle, in the date format of the settings.
        const QList<std::tuple<QString, QString, QString>> subtitles{
            {"Tasks", "Harbour permit form", "Due 20-12-2026 · Harbour jobs"},
            {"Lists", "Harbour jobs", "Task list"},
            {"Habits", "Harbour walk", "Habit"},
            {"Goals", "Harbour swim", "Deadline 01-06-2027"},
            {"Journal", "Journal: 14-12-2026", "Walked along the harbour at dusk."},
            {"Bills", "Harbour berth", "Next due 28-12-2026"},
            {"Deadlines", "Harbour licence", "Due 10-01-2027"},
            {"Reading & Media", "Harbour lights", "Book · Ann Vos · Want to read"},
            {"Checklist templates", "Harbour trip packing", "Template · 0 items"},
            {"Checklists", "Harbour trip packing", "In progress"},
            {"Vehicles", "Harbour van", "VX-123-B · Ford Transit"},
            {"Recipes", "Harbour fish stew", "45 min · serves 4"},
            {"Vault", "Harbour boat insurance", "Expires 01-03-2027"},
            {"Home maintenance", "Harbour gutter clean", "Due 01-02-2027"},
            {"Appliances", "Harbour heat pump", "Daikin Altherma"},
            {"Contracts", "Harbour Energy", "Green power"},
            {"Trips", "Harbour towns", "01-05-2027 – 08-05-2027"},
            {"Wishlist", "Harbour print", "Wanted"},
            {"Clients", "Harbour Studio BV", "Client"},
            {"Invoices", "2026-001 · Harbour Studio BV", "Sent · 01-12-2026"},
            {"Courses & certifications", "Harbour master certificate",
             "Certification · Port academy · expires 20-11-2029"},
            {"Education log", "Harbour safety course", "20-11-2026 · 3 h · Port academy"},
        };
        for (const auto &[group, title, subtitle] : subtitles)
            QCOMPARE(subtitleOf(palette, group, title), subtitle);

        // The journal entry is found by its text: its title is its day.
        palette.setQuery(QStringLiteral("dusk"));
        QCOMPARE(groupItems(palette, QStringLiteral("Journal")), QStringList{"Journal: 14-12-2026"});
        palette.activate(rowOf(palette, QStringLiteral("Journal"), QStringLiteral("Journal: 14-12-2026")));
        QCOMPARE(app.router().path(), QStringLiteral("/journal/2026-12-14"));

        // Where results lead.
        const QList<std::tuple<QString, QString, QString, QString>> destinations{
            {"harbour", "Appliances", "Harbour heat pump", "/home/appliances/" + seeded.applianceId},
            {"harbour", "Contracts", "Harbour Energy", "/home/contracts"},
            {"harbour", "Home maintenance", "Harbour gutter clean", "/home/maintenance"},
            {"harbour", "Trips", "Harbour towns", "/travel/" + seeded.tripId},
            {"veere", "Bookings", "Hotel De Kaai", "/travel/" + seeded.tripId},
            {"harbour", "Wishlist", "Harbour print", "/wishlist"},
            {"harbour", "Clients", "Harbour Studio BV", "/business/clients"},
            {"harbour", "Habits", "Harbour walk", "/habits"},
        };
        // Activating closes the palette, so it is shown again and queried again before each check.
        for (const auto &[query, group, title, path] : destinations) {
            palette.show();
            palette.setQuery(query);
            const int row = rowOf(palette, group, title);
            QVERIFY2(row >= 0, qPrintable(title));
            palette.activate(row);
            QCOMPARE(app.router().path(), path);
        }
        // A vault item opens its editor over the vault.
        palette.show();
        // A vault item routes to the vault page and also opens the item editor there, seen through
        // the vault module's dialog kind.
        palette.setQuery(QStringLiteral("harbour"));
        palette.activate(rowOf(palette, QStringLiteral("Vault"), QStringLiteral("Harbour boat insurance")));
        QCOMPARE(app.router().path(), QStringLiteral("/vault"));
        QCOMPARE(app.vaultModule().dialogs().kind(), QStringLiteral("item"));
    }

    void switchesTakeTheirKindsEntriesAndPagesAway()
    {
        UiHarness ui;
        Seeded seeded;
        QVERIFY(startSeeded(ui, seeded));
        AppContext &app = ui.context();
        Palette &palette = app.palette();

        // The seeded records stay in their stores; only their kinds leave the results.
        setAllSwitches(app, false);
        palette.show();
        palette.setQuery(QStringLiteral("harbour"));
        const QStringList shown = headings(palette);
        for (const char *heading :
             {"Goals", "Recipes", "Home maintenance", "Appliances", "Contracts", "Trips", "Bookings", "Wishlist",
              "Clients", "Invoices", "Job applications", "Courses & certifications", "Education log"})
            QVERIFY2(!shown.contains(QLatin1String(heading)), heading);
        // The core kinds stay.
        for (const char *heading : {"Tasks", "Notes", "Vault", "Vehicles", "Bills"})
            QVERIFY2(shown.contains(QLatin1String(heading)), heading);
        // With every switch off only the core create entries remain, in their fixed order.
        QCOMPARE(groupItems(palette, QStringLiteral("Create")),
                 (QStringList{"Add task “harbour”", "New note “harbour”", "New deadline “harbour”",
                              "Add to Reading & Media “harbour”", "New checklist template “harbour”"}));

        // With an empty query the palette shows destinations, quick create and the App group.
        palette.setQuery(QString());
        const QStringList pages = groupItems(palette, QStringLiteral("Go to"));
        for (const char *page : {"Goals", "Recipes", "Meal plan", "Shopping list", "Career: job applications",
                                 "Career: education log", "Career: courses & certifications", "Home", "Appliances",
                                 "Meter readings", "Contracts", "Wishlist", "Travel", "Business", "Invoices",
                                 "Time tracking", "Clients", "Business expenses", "BTW & hours overview",
                                 "Business profile"})
            QVERIFY2(!pages.contains(QLatin1String(page)), page);
        QVERIFY(pages.contains(QStringLiteral("Vault")));
        QVERIFY(pages.contains(QStringLiteral("Vehicles")));
        // "Log fuel or charging" is listed because the seeded van is an active vehicle.
        QCOMPARE(quickCreate(palette),
                 (QStringList{"New task", "New note", "Write today's journal", "New habit",
                              "Add a book, film, series or podcast", "New deadline", "New checklist template",
                              "New bill or subscription", "Log fuel or charging", "New vault item", "New vehicle"}));
        QCOMPARE(groupItems(palette, QStringLiteral("App")), QStringList{"Lock Quillor"});
    }

    void createEntriesFollowTheirSwitches_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("queryEntries");
        QTest::addColumn<QStringList>("quickEntries");
        QTest::newRow("goals") << "goalsEnabled" << QStringList{"New goal “tea”"} << QStringList{"New goal"};
        QTest::newRow("meals") << "mealsEnabled"
                               << QStringList{"New recipe “tea”", "Add “tea” to the shopping list"}
                               << QStringList{"New recipe"};
        QTest::newRow("career") << "careerEnabled" << QStringList{} << QStringList{"Log education hours"};
        QTest::newRow("home") << "homeEnabled" << QStringList{}
                              << QStringList{"New home maintenance job", "New meter reading"};
        QTest::newRow("wishlist") << "wishlistEnabled" << QStringList{} << QStringList{"New wish"};
        QTest::newRow("travel") << "travelEnabled" << QStringList{} << QStringList{"New trip"};
        QTest::newRow("business") << "businessEnabled" << QStringList{}
                                  << QStringList{"Start a timer or add hours", "New invoice"};
    }

    void createEntriesFollowTheirSwitches()
    {
        QFETCH(QString, flag);
        QFETCH(QStringList, queryEntries);
        QFETCH(QStringList, quickEntries);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        AppContext &app = ui.context();
        // A meter, so that a reading can be logged.
        QVERIFY(put(app.meterStore(), meters::MeterStore::Meters, {{"name", "Power"}, {"kind", "electricity"}})
                    .isEmpty());
        Palette &palette = app.palette();
        // Each flag is checked off then on, with every other switch off, so an entry's presence is
        // tied to this flag alone.
        for (const bool on : {false, true}) {
            setAllSwitches(app, false);
            QCOMPARE(app.settings().updateOrError({{flag, on}}), QString());
            palette.show();
            palette.setQuery(QStringLiteral("tea"));
            // The lists are captured before closing, because closing clears the query and the
            // rows.
            const QStringList create = groupItems(palette, QStringLiteral("Create"));
            palette.setQuery(QString());
            const QStringList quick = quickCreate(palette);
            palette.close();
            // Flags with no query entries leave this loop empty and check only the quick list.
            for (const QString &entry : queryEntries)
                QCOMPARE(create.contains(entry), on);
            for (const QString &entry : quickEntries)
                QCOMPARE(quick.contains(entry), on);
        }
    }

    void quickCreateInItsOrderWithEverythingOn()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        AppContext &app = ui.context();
        setAllSwitches(app, true);
        QVERIFY(put(app.meterStore(), meters::MeterStore::Meters, {{"name", "Power"}, {"kind", "electricity"}})
                    .isEmpty());
        Palette &palette = app.palette();
        palette.show();
        // No vehicle yet: nothing to log fuel for.
        QVERIFY(!quickCreate(palette).contains(QStringLiteral("Log fuel or charging")));
        // An archived vehicle does not count: the fuel entry stays hidden until an active one
        // exists.
        QVERIFY(put(app.vehicleStore(), vehicles::VehicleStore::Vehicles,
                    {{"name", "Old car"}, {"fuelType", "petrol"}, {"archived", true}})
                    .isEmpty());
        // Availability is read on opening, so the palette is closed and opened again after each
        // change.
        palette.close();
        palette.show();
        QVERIFY(!quickCreate(palette).contains(QStringLiteral("Log fuel or charging")));
        QVERIFY(put(app.vehicleStore(), vehicles::VehicleStore::Vehicles, {{"name", "Zoe"}, {"fuelType", "electric"}})
                    .isEmpty());
        palette.close();
        palette.show();
        QCOMPARE(quickCreate(palette),
                 (QStringList{"New task", "New note", "Write today's journal", "New habit", "New goal",
                              "Add a book, film, series or podcast", "New deadline", "New checklist template",
                              "New bill or subscription", "Log fuel or charging", "Log education hours", "New recipe",
                              "New vault item", "New home maintenance job", "New meter reading", "New wish",
                              "New trip", "New vehicle", "Start a timer or add hours", "New invoice"}));
        // Today's journal is the clock's day.
        palette.activate(rowOf(palette, QStringLiteral("Quick create"), QStringLiteral("Write today's journal")));
        QCOMPARE(app.router().path(), QStringLiteral("/journal/2026-12-15"));
        // A preset title reaches the editor that opens.
        palette.show();
        palette.setQuery(QStringLiteral("Dune"));
        // The query becomes the preset title of the media editor that opens.
        palette.activate(rowOf(palette, QStringLiteral("Create"), QStringLiteral("Add to Reading & Media “Dune”")));
        QVERIFY(ui.waitFor(QStringLiteral("Add to Reading & Media")));
        // The editor fills its field after it appears, so the check polls until it matches.
        QTRY_COMPARE(ui.fieldText(QStringLiteral("Title")), QStringLiteral("Dune"));
    }

    void findABookingByItsConfirmationNumber()
    {
        UiHarness ui;
        Seeded seeded;
        QVERIFY(startSeeded(ui, seeded));
        AppContext &app = ui.context();
        // The real shortcut opens the palette through the window, as a user would.
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(PaletteField));
        // Lower case still finds the confirmation number, since matching folds case.
        ui.type(QStringLiteral("qx7-4411"));
        QVERIFY(ui.waitFor(QStringLiteral("Hotel De Kaai")));
        QCOMPARE(subtitleOf(app.palette(), QStringLiteral("Bookings"), QStringLiteral("Hotel De Kaai")),
                 QStringLiteral("01-05-2027 · QX7-4411"));
        // Return activates the current row, here the booking, which routes to its trip's page; the
        // trip's name on screen shows the page loaded.
        ui.press(Qt::Key_Return);
        QTRY_COMPARE(app.router().path(), QStringLiteral("/travel/") + seeded.tripId);
        QVERIFY(ui.waitUntilGone(PaletteField));
        QVERIFY(ui.waitFor(QStringLiteral("Harbour towns")));
    }

    void addMilkToTheShoppingListAndUndo()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        AppContext &app = ui.context();
        setAllSwitches(app, true);
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(PaletteField));
        ui.type(QStringLiteral("milk"));
        // With no results, the line above the create entries appears before the shopping entry.
        QVERIFY(ui.waitFor(QStringLiteral("No results for “milk”. Create it instead:")));
        QQuickItem *entry = ui.waitFor(QStringLiteral("Add “milk” to the shopping list"));
        QVERIFY(entry);
        ui.click(entry);
        // The toast names the item, and the palette closes after the entry runs.
        QCOMPARE(ui.toastSaid(QStringLiteral("“milk” added to the shopping list")),
                 QStringLiteral("“milk” added to the shopping list"));
        QVERIFY(ui.waitUntilGone(PaletteField));
        QCOMPARE(app.mealsStore().items(meals::MealsStore::Grocery).size(), 1);
        // The toast's Undo removes the grocery item again, leaving the list empty.
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Removed")), QStringLiteral("Removed"));
        QCOMPARE(app.mealsStore().items(meals::MealsStore::Grocery).size(), 0);
    }

    // The harness supplies the rows: dark or light, and a width.
    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        Seeded seeded;
        QVERIFY(startSeeded(ui, seeded));
        ui.resize(width, 900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(PaletteField));
        ui.type(QStringLiteral("harbour"));
        QVERIFY(ui.waitFor(QStringLiteral("Harbour permit form")));
        // Toasts are dismissed so none covers the results in the screenshot.
        ui.dismissToasts();
        QTest::qWait(200);
        QVERIFY(!ui.screenshot(QStringLiteral("palette-results-") + suffix).isEmpty());
        // Further down: the kinds with lower best results.
        for (int step = 0; step < 14; ++step)
            ui.press(Qt::Key_Down);
        QTest::qWait(200);
        QVERIFY(!ui.screenshot(QStringLiteral("palette-results-further-") + suffix).isEmpty());
        // Escape closes the palette; opening it again with an empty query shows the destinations
        // first.
        ui.press(Qt::Key_Escape);
        QVERIFY(ui.waitUntilGone(PaletteField));
        ui.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui.waitFor(QStringLiteral("Today (dashboard)")));
        // Past the 43 destinations to the quick-create list.
        for (int step = 0; step < 46; ++step)
            ui.press(Qt::Key_Down);
        QVERIFY(ui.waitFor(QStringLiteral("Write today's journal")));
        QTest::qWait(200);
        QVERIFY(!ui.screenshot(QStringLiteral("palette-quick-create-") + suffix).isEmpty());
    }
};

QTEST_MAIN(PaletteAppTest)
#include "tst_PaletteApp.moc"
