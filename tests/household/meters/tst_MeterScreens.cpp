// The meters page in the real application, offscreen, driven like a user:
// adding a meter, readings refused and accepted, last month's use against a
// year before, the table, deleting a reading and the meter with undo, and
// quick add; the last month line's colour by kind; screenshots light and
// dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "CreateEntry.h"
#include "ModuleRegistry.h"
#include "HomeModule.h"
#include "HomePage.h"
#include "HouseholdSchemas.h"
#include "MeterModule.h"
#include "MeterPage.h"
#include "MeterStore.h"
#include "Theme.h"

#include <QDate>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cmath>

using quillor::test::UiHarness;
using namespace quillor;

class MeterScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addMeterReadingsAndSeeTheMonth();
    void lastMonthLine_data();
    void lastMonthLine();
    void screenshots_data();
    void screenshots();
};

// One vault carries the whole flow, so each step relies on the state left by the steps before it:
// the meter id, the count of readings and the toasts that were shown.
void MeterScreensTest::addMeterReadingsAndSeeTheMonth()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    // Through the store the test checks what the UI saved and adds readings without going through
    // the dialog.
    meters::MeterStore &store = ui.context().meterStore();

    ui.go(QStringLiteral("/home/meters"));
    QVERIFY(ui.waitFor(QStringLiteral("No meters yet")));
    // While there are no meters, no item labelled "Reading" is shown.
    QVERIFY(!ui.find(QStringLiteral("Reading")));
    QVERIFY(ui.click(QStringLiteral("Add a meter")));
    QVERIFY(ui.waitFor(QStringLiteral("Enter the meter's total each time you read it. Monthly use is worked out for you.")));
    // The unit starts at kWh before any kind is chosen.
    QCOMPARE(ui.fieldText(QStringLiteral("Unit")), QStringLiteral("kWh"));
    QVERIFY(ui.click(QStringLiteral("Add meter")));
    // Saving with no name shows the validation message and leaves the dialog open.
    QVERIFY(ui.waitFor(QStringLiteral("Give the meter a name.")));
    // Choosing a kind sets its unit and fills the empty name.
    QVERIFY(ui.find(QStringLiteral("Type")));
    ui.click(ui.find(QStringLiteral("Type")));
    QVERIFY(ui.waitFor(QStringLiteral("Gas")));
    ui.click(ui.find(QStringLiteral("Gas")));
    // QTRY polls, because the unit field takes its new value after the choice is made.
    QTRY_COMPARE(ui.fieldText(QStringLiteral("Unit")), QStringLiteral("m³"));
    QCOMPARE(ui.fieldText(QStringLiteral("Name")), QStringLiteral("Gas"));
    QVERIFY(ui.click(QStringLiteral("Add meter")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Meter added")), QStringLiteral("Meter added"));
    QCOMPARE(store.meters().size(), 1);
    // The id is kept so the readings can be looked up across delete and undo, which must bring
    // back the same meter.
    const QString meterId = store.meters().first().id();
    QVERIFY(ui.waitFor(QStringLiteral("Gas · no readings yet")));
    // The home overview's tile counts it.
    bool counted = false;
    // The home page's tiles are searched for one labelled Meters whose value is "1".
    for (const QVariant &tile : ui.context().homeModule().page().tiles()) {
        const QVariantMap map = tile.toMap();
        counted = counted || (map.value("label").toString() == QLatin1String("Meters") && map.value("value").toString() == QLatin1String("1"));
    }
    QVERIFY(counted);
    QVERIFY(ui.waitFor(QStringLiteral("Add at least two readings, a few weeks apart, to see your monthly use.")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Enter the meter's total each time you read it. Monthly use is worked out for you.")));

    // Last year's November used 250; this year's first reading in October.
    store.saveReading({}, meterId, QStringLiteral("2025-11-01"), 400, {});
    store.saveReading({}, meterId, QStringLiteral("2025-12-01"), 650, {});
    store.saveReading({}, meterId, QStringLiteral("2026-10-15"), 1000, QStringLiteral("New meter fitted"));

    // The summary shows the date as day-month-year and groups thousands with a dot.
    QVERIFY(ui.waitFor(QStringLiteral("Gas · last read 15-10-2026: 1.000 m³")));
    QTest::qWait(50);

    // Today's reading: not a number, then lower than before, then right.
    QVERIFY(ui.click(QStringLiteral("Reading for Gas")));
    QVERIFY(ui.waitFor(QStringLiteral("The total on the meter's display.")));
    QVERIFY(ui.find(QStringLiteral("Reading (m³)")));
    // The dialog opened from the meter's own button has no meter chooser.
    QVERIFY(!ui.find(QStringLiteral("Meter")));
    QVERIFY(ui.typeInto(QStringLiteral("Reading (m³)"), QStringLiteral("12a")));
    QVERIFY(ui.click(QStringLiteral("Add reading")));
    QVERIFY(ui.waitFor(QStringLiteral("Enter the reading as a number, like 12345 or 1234,5.")));
    ui.find(QStringLiteral("Reading (m³)"), UiHarness::Kind::Input)->setProperty("text", QString());
    QVERIFY(ui.typeInto(QStringLiteral("Reading (m³)"), QStringLiteral("900")));
    QVERIFY(ui.click(QStringLiteral("Add reading")));
    // The refusal names the latest earlier reading, 1000 on 2026-10-15, with an ISO date.
    QVERIFY(ui.waitFor(QStringLiteral("Meter readings only go up: on 2026-10-15 it already read 1000.")));
    ui.find(QStringLiteral("Reading (m³)"), UiHarness::Kind::Input)->setProperty("text", QString());
    // "1.610,0" parses as 1610, with dots grouping and a comma as the decimal.
    QVERIFY(ui.typeInto(QStringLiteral("Reading (m³)"), QStringLiteral("1.610,0")));
    QVERIFY(ui.click(QStringLiteral("Add reading")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Reading saved")), QStringLiteral("Reading saved"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("The total on the meter's display.")));
    QCOMPARE(store.readingsOf(meterId).size(), 4);
    // first() is the 1610 reading, so readingsOf returns the newest reading first.
    QCOMPARE(store.readingsOf(meterId).first().number(household::MeterReadingField::Value), 1610.0);

    // 1000 on 15 October to 1610 on 15 December is 10 a day: November used
    // 300, 20 % more than the 250 of a year before, which is bad news for gas.
    QVERIFY(ui.waitFor(QStringLiteral("300,0 m³ in November")));
    QQuickItem *percent = ui.waitFor(QStringLiteral("(+20% vs last year)"));
    QVERIFY(percent);
    // The +20 % is drawn in the theme's danger colour because for gas more use is the bad
    // direction.
    QCOMPARE(percent->property("color").value<QColor>(), ui.context().theme().danger());
    // One item's text gives the month, this year's use and last year's use on separate lines.
    QVERIFY(ui.find(QStringLiteral("November 2026\nThis year: 300,0 m³\nLast year: 250,0 m³")));
    QVERIFY(ui.click(QStringLiteral("Show as table")));
    QVERIFY(ui.waitFor(QStringLiteral("Monthly use of Gas")));
    QVERIFY(ui.find(QStringLiteral("November 2026")));
    // Last year's 250 appears in the table as well.
    QVERIFY(ui.find(QStringLiteral("250,0 m³")));
    QVERIFY(ui.click(QStringLiteral("Show chart")));

    // All readings; one deleted and brought back.
    QVERIFY(ui.click(QStringLiteral("All readings (4)")));
    // Values in the list show three decimals, followed by the reading's note.
    QVERIFY(ui.waitFor(QStringLiteral("1.000,000 m³ · New meter fitted")));
    // Each reading's delete button is named by its date as displayed.
    QVERIFY(ui.click(QStringLiteral("Delete reading of 15-10-2026")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Reading deleted")), QStringLiteral("Reading deleted"));
    QCOMPARE(store.readingsOf(meterId).size(), 3);
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Reading restored")), QStringLiteral("Reading restored"));
    QCOMPARE(store.readingsOf(meterId).size(), 4);
    // Toasts are cleared so that later toast checks and Undo clicks meet only new toasts.
    ui.dismissToasts();

    // Editing a reading shows its value without grouping.
    QVERIFY(ui.waitFor(QStringLiteral("Edit reading of 15-12-2026")));
    ui.click(ui.find(QStringLiteral("Edit reading of 15-12-2026")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit reading")));
    // The edit field shows the plain value "1610", not the grouped "1.610,000" of the list.
    QCOMPARE(ui.fieldText(QStringLiteral("Reading (m³)")), QStringLiteral("1610"));
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit reading")));

    // The meter and its readings go in one step and come back with undo.
    QVERIFY(ui.click(QStringLiteral("Actions for Gas")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete meter")));
    ui.click(ui.find(QStringLiteral("Delete meter")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete “Gas”?")));
    // The confirmation counts the readings that go with the meter.
    QVERIFY(ui.find(QStringLiteral("The meter and its 4 readings are deleted.")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Gas deleted")), QStringLiteral("Gas deleted"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Gas”?")));
    QVERIFY(store.meters().isEmpty());
    QVERIFY(store.readings().isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Meter restored")), QStringLiteral("Meter restored"));
    QCOMPARE(store.meters().size(), 1);
    // Undo brings the readings back under the same meter id.
    QCOMPARE(store.readingsOf(meterId).size(), 4);
    ui.dismissToasts();

    // Quick add opens the reading dialog for the only meter.
    const auto &entries = ui.context().modules().createEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
        [](const shell::CreateEntry &e) { return e.quickLabel == QLatin1String("New meter reading"); });
    QVERIFY(entry != entries.end());
    // The entry is available now that a meter exists.
    QVERIFY(entry->available());
    entry->run(QString());
    QVERIFY(ui.waitFor(QStringLiteral("New meter reading")));
    // With only one meter, the dialog is bound to it and shows its unit in the field label.
    QVERIFY(ui.find(QStringLiteral("Reading (m³)")));
}

// Each row gives the kind, the November use of each year, the expected percent text and whether
// the change counts as good.
void MeterScreensTest::lastMonthLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("lastYear");
    QTest::addColumn<double>("thisYear");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("good");
    // For solar, producing more is good, so +12 % is good.
    QTest::newRow("solar up") << "solar" << 100.0 << 112.0 << "(+12% vs last year)" << true;
    // For electricity, using more is bad.
    QTest::newRow("electricity up") << "electricity" << 100.0 << 112.0 << "(+12% vs last year)" << false;
    QTest::newRow("water down") << "water" << 100.0 << 88.0 << "(-12% vs last year)" << true;
    QTest::newRow("solar even") << "solar" << 100.0 << 100.0 << "(0% vs last year)" << true;
    // No change counts as good even for a kind where an increase is bad.
    QTest::newRow("electricity even") << "electricity" << 100.0 << 100.0 << "(0% vs last year)" << true;
    // When last year used nothing, no percent is shown, so percentGood is not checked.
    QTest::newRow("last year nothing") << "gas" << 0.0 << 50.0 << "" << true;
}

// November of both years, from readings on the first of the month.
void MeterScreensTest::lastMonthLine()
{
    QFETCH(QString, kind);
    QFETCH(double, lastYear);
    QFETCH(double, thisYear);
    QFETCH(QString, percent);
    QFETCH(bool, good);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    meters::MeterStore &store = ui.context().meterStore();
    // Every kind gets the unit kWh, so the text of the line has the same form in each row.
    const QString id = store.saveMeter({}, { { "name", "Meter" }, { "kind", kind }, { "unit", "kWh" } }).id();
    store.saveReading({}, id, QStringLiteral("2025-11-01"), 1000, {});
    store.saveReading({}, id, QStringLiteral("2025-12-01"), 1000 + lastYear, {});
    store.saveReading({}, id, QStringLiteral("2026-11-01"), 2000, {});
    // November 2026 runs from 2000 to 2000 + thisYear, so its use is thisYear; for example, 112
    // gives "112,0 kWh in November".
    store.saveReading({}, id, QStringLiteral("2026-12-01"), 2000 + thisYear, {});
    // The first card is read from the page's model, with no navigation.
    const QVariantMap card = ui.context().meterModule().page().cards().first().toMap();
    QCOMPARE(card.value("lastMonth").toString(), QStringLiteral("%1,0 kWh in November").arg(int(thisYear)));
    QCOMPARE(card.value("percent").toString(), percent);
    if (!percent.isEmpty())
        QCOMPARE(card.value("percentGood").toBool(), good);
}

void MeterScreensTest::screenshots_data()
{
    // The harness supplies the rows, with dark and width fetched below.
    UiHarness::addScreenshotRows();
}

void MeterScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1100);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    meters::MeterStore &store = ui.context().meterStore();
    const QString power = store.saveMeter({}, { { "name", "Electricity" }, { "kind", "electricity" }, { "unit", "kWh" } }).id();
    const QString solar = store.saveMeter({}, { { "name", "Solar panels" }, { "kind", "solar" }, { "unit", "kWh" } }).id();
    // Water gets no readings, so its card shows the empty state next to two full charts.
    store.saveMeter({}, { { "name", "Water" }, { "kind", "water" }, { "unit", "m³" } });
    // Weekly readings for two years: more use in winter, more sun in summer.
    double used = 10000;
    double made = 2000;
    // Readings are weekly from 3 December 2024 through 15 December 2026.
    for (QDate day(2024, 12, 3); day <= QDate(2026, 12, 15); day = day.addDays(7)) {
        // |month − 6.5| / 5.5 is 1 in January and December and about 0.09 in June and July, so use
        // peaks in winter and solar output (1 − winter) peaks in summer.
        const double winter = std::abs(day.month() - 6.5) / 5.5;
        // The extra 6 a week in 2026 makes this year's use higher than last year's.
        used += 40 + 50 * winter + (day.year() == 2026 ? 6 : 0);
        made += 10 + 70 * (1 - winter);
        const QString iso = day.toString(Qt::ISODate);
        // Values are rounded to one decimal before they are saved.
        store.saveReading({}, power, iso, std::round(used * 10) / 10, {});
        store.saveReading({}, solar, iso, std::round(made * 10) / 10, {});
    }
    // The suffix is built from the mode and width; for example, dark at 700 or less gives
    // "dark-narrow".
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
    ui.go(QStringLiteral("/home/meters"));
    QVERIFY(ui.waitFor(QStringLiteral("Solar panels")));
    QVERIFY(ui.waitFor(QStringLiteral("Water · no readings yet")));
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("meters-%1").arg(suffix)).isEmpty());
    // With several meters, the dialog from the page's button offers a meter chooser.
    QVERIFY(ui.clickNamed(QStringLiteral("newReading")));
    QVERIFY(ui.waitFor(QStringLiteral("New meter reading")));
    QVERIFY(ui.find(QStringLiteral("Meter")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("meters-reading-%1").arg(suffix)).isEmpty());
}

// A full GUI application is needed, because the real QML pages are loaded.
QTEST_MAIN(MeterScreensTest)
#include "tst_MeterScreens.moc"
