// The vehicles' rules: whole kilometres as typed, statistics and per-stop
// figures (single kind, one entry, hybrids), cost per month, the odometer
// check both ways with same-day entries, reminder stepping across month
// ends, badges, and the upcoming list without archived vehicles.

#include "VehicleRules.h"

#include "HouseholdSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::vehicles;
using namespace quillor::household;
using records::Record;

namespace {

// Checks the pure vehicle rules against hand-built records: each test builds log entries,
// reminders or vehicles through the household schemas and passes them straight to a VehicleRules
// function, with no store or database. The three helpers share counter, which gives every entry
// and reminder a fresh id, so records made in one test never collide in the maps the rules return.
// Expected figures are worked out by hand from the inputs, so a changed rounding, ordering or
// filtering rule shows up as a mismatched number.
int counter = 0;

Record entry(const QString &date, qint64 km, double amount, qint64 cents, const QString &kind = QStringLiteral("fuel"),
    const QString &vehicleId = QStringLiteral("v1"))
{
    // The created time takes its seconds from counter modulo 60, so up to 60 consecutive entries
    // get distinct timestamps. Fuel entries are placed at a station and every other kind at home.
    const QVariantMap values { { "id", QStringLiteral("e%1").arg(++counter) }, { "vehicleId", vehicleId }, { "date", date },
        { "odometer", km }, { "kind", kind }, { "amount", amount }, { "costCents", cents },
        { "location", kind == QLatin1String("fuel") ? "station" : "home" },
        { "createdAt", QStringLiteral("2026-01-01T00:00:%1.000Z").arg(counter % 60, 2, 10, QLatin1Char('0')) },
        { "updatedAt", "2026-01-01T00:00:00.000Z" } };
    return HouseholdSchemas::vehicleLog().fromVariantStrict(values);
}

Record reminder(const QString &vehicleId, const QString &due, int repeat, bool done = false)
{
    return HouseholdSchemas::vehicleReminder().fromVariantStrict(QVariantMap { { "id", QStringLiteral("r%1").arg(++counter) },
        { "vehicleId", vehicleId }, { "kind", "tyres" }, { "dueDate", due }, { "repeatMonths", repeat }, { "done", done },
        { "createdAt", "2026-01-01T00:00:00.000Z" }, { "updatedAt", "2026-01-01T00:00:00.000Z" } });
}

Record vehicle(const QString &id, bool archived)
{
    return HouseholdSchemas::vehicle().fromVariantStrict(QVariantMap { { "id", id }, { "name", id }, { "archived", archived },
        { "createdAt", "2026-01-01T00:00:00.000Z" }, { "updatedAt", "2026-01-01T00:00:00.000Z" } });
}

} // namespace

class VehicleRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeKilometres_data();
    void wholeKilometres();
    void statistics();
    void perStop();
    void costPerMonth();
    void odometerCheck();
    void reminderStepping_data();
    void reminderStepping();
    void badgesAndUpcoming();
    void normalisedVehicle();
};

void VehicleRulesTest::wholeKilometres_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("km"); // -1: not a number
    QTest::newRow("digits") << "41200" << qint64(41200);
    // Points, spaces and commas are accepted only as thousands separators. When they appear, every
    // later group has exactly three digits and the first at most three, so 41.200 and 1,234,567
    // parse while 41.2, 41.2000 and 4120.000 do not.
    QTest::newRow("points") << "41.200" << qint64(41200);
    QTest::newRow("space") << " 41 200 " << qint64(41200);
    QTest::newRow("commas") << "1,234,567" << qint64(1234567);
    QTest::newRow("decimal-looking") << "41.2" << qint64(-1);
    QTest::newRow("group of four") << "41.2000" << qint64(-1);
    QTest::newRow("leading group too long") << "4120.000" << qint64(-1);
    // Trailing text, a sign, an empty string or a separator with nothing after it all give no
    // value.
    QTest::newRow("mixed junk") << "41.200km" << qint64(-1);
    QTest::newRow("negative") << "-5" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("separator at end") << "41." << qint64(-1);
}

void VehicleRulesTest::wholeKilometres()
{
    QFETCH(QString, text);
    QFETCH(qint64, km);
    const std::optional<qint64> parsed = VehicleRules::parseKm(text);
    // value_or(-1) maps a missing result onto the -1 rows, so one comparison covers both the
    // parsed and the refused cases.
    QCOMPARE(parsed.value_or(-1), km);
}

void VehicleRulesTest::statistics()
{
    // Three fill-ups: 1200 km, 78 L after the first, 138,60 after the first.
    const QList<Record> three { entry("2026-03-01", 11200, 42, 7560), entry("2026-01-01", 10000, 40, 7000),
        entry("2026-02-01", 10600, 36, 6300) };
    // The entries are listed out of date order, and stats measures from the earliest reading,
    // 10000. So 78 L / 12 hundred km = 6.5, and 13860 cents / 12 = 1155.
    VehicleRules::Stats s = VehicleRules::stats(three);
    QCOMPARE(s.distance, qint64(1200));
    QCOMPARE(s.consumption.value("fuel"), 6.5);
    QCOMPARE(s.costPer100Cents.value_or(-1), qint64(1155));
    // The total counts every entry, the first included: 7000 + 6300 + 7560 = 20860.
    QCOMPARE(s.totalCents, qint64(20860));
    QCOMPARE(s.lastOdometer.value_or(-1), qint64(11200));
    // The entry count includes the starting entry.
    QCOMPARE(s.entries, 3);

    // One entry only sets the start: no averages, no cost per 100 km.
    s = VehicleRules::stats({ entry("2026-01-01", 10000, 40, 7000) });
    QCOMPARE(s.distance, qint64(0));
    QVERIFY(s.consumption.isEmpty());
    QVERIFY(!s.costPer100Cents);
    // lastOdometer is still reported from the single entry.
    QCOMPARE(s.lastOdometer.value_or(-1), qint64(10000));

    // A hybrid: each kind against the whole distance; a kind seen only in
    // the first entry has no average.
    s = VehicleRules::stats({ entry("2026-01-01", 1000, 30, 5000, "fuel"), entry("2026-01-05", 1200, 10, 300, "charge"),
        entry("2026-01-09", 1400, 8, 240, "charge") });
    // Distance is 1400 - 1000 = 400. The two charges, 10 + 8 = 18 kWh, give 18 / 4 = 4.5. Their
    // 300 + 240 cents give 540 / 4 = 135, with the first entry's 5000 cents left out.
    QCOMPARE(s.distance, qint64(400));
    QCOMPARE(s.consumption.value("charge"), 4.5);
    QVERIFY(!s.consumption.contains("fuel"));
    QCOMPARE(s.costPer100Cents.value_or(-1), qint64(135));

    // Same odometer twice: no distance, nothing to divide by.
    s = VehicleRules::stats({ entry("2026-01-01", 500, 10, 100), entry("2026-01-01", 500, 10, 100) });
    QVERIFY(s.consumption.isEmpty());
    QVERIFY(!s.costPer100Cents);
}

void VehicleRulesTest::perStop()
{
    const Record a = entry("2026-01-01", 10000, 40, 7000);
    const Record b = entry("2026-02-01", 10600, 36, 6300);
    const Record free = entry("2026-03-01", 11000, 20, 0);
    // The stops are given out of order and come back keyed by record id. a, the earliest, has no
    // previous stop, so it has neither distance nor consumption, but its unit price is 7000 / 40 =
    // 175.
    auto stops = VehicleRules::stops({ b, free, a });
    QVERIFY(!stops.value(a.id()).sinceKm);
    QVERIFY(!stops.value(a.id()).consumption);
    QCOMPARE(stops.value(a.id()).unitPriceCents.value_or(-1), qint64(175));
    // b follows a: 10600 - 10000 = 600 km, and 36 L over 600 km is 6.0 per 100 km.
    QCOMPARE(stops.value(b.id()).sinceKm.value_or(-1), qint64(600));
    QCOMPARE(stops.value(b.id()).consumption.value_or(-1), 6.0);
    // A zero cost gives a unit price of 0, not a missing one.
    QCOMPARE(stops.value(free.id()).unitPriceCents.value_or(-1), qint64(0));

    // Mixed kinds: distances, but no consumption per stop.
    const Record charge = entry("2026-02-15", 10800, 30, 900, "charge");
    stops = VehicleRules::stops({ a, b, charge });
    // The charge on 2026-02-15 follows b, so its distance is 10800 - 10600 = 200.
    QCOMPARE(stops.value(charge.id()).sinceKm.value_or(-1), qint64(200));
    QVERIFY(!stops.value(charge.id()).consumption);
    // Once a charge is among the stops, b also loses its consumption, even though it is a fuel
    // stop after a fuel stop.
    QVERIFY(!stops.value(b.id()).consumption);
}

void VehicleRulesTest::costPerMonth()
{
    // Only the twelve months ending with today's month are kept, 2026-01 to 2026-12, so the
    // entries on 2025-12-31 and 2027-01-01 fall outside. Each month splits its cents by kind, and
    // a kind with no entry that month shows 0.
    const QList<VehicleRules::MonthCost> months = VehicleRules::costPerMonth(
        { entry("2025-12-31", 1, 1, 1000), entry("2026-01-01", 2, 1, 200, "charge"), entry("2026-01-20", 3, 1, 300),
            entry("2026-12-15", 4, 1, 450, "charge"), entry("2027-01-01", 5, 1, 999) },
        "2026-12-15");
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first().month, QStringLiteral("2026-01"));
    QCOMPARE(months.first().chargeCents, qint64(200));
    QCOMPARE(months.first().fuelCents, qint64(300));
    QCOMPARE(months.last().month, QStringLiteral("2026-12"));
    QCOMPARE(months.last().chargeCents, qint64(450));
    QCOMPARE(months.last().fuelCents, qint64(0));
}

void VehicleRulesTest::odometerCheck()
{
    // Two readings share 2026-05-01, 41500 and 41000, so the checks below show which of them
    // counts.
    const QList<Record> others { entry("2026-05-01", 41500, 1, 0), entry("2026-05-01", 41000, 1, 0),
        entry("2026-06-01", 42000, 1, 0), entry("2026-04-01", 40000, 1, 0) };
    // The caller passes in the formatters, so the message carries whatever date and distance
    // formats it uses. These keep dates as stored and append km.
    const auto plain = [](const QString &d) { return d; };
    const auto km = [](qint64 n) { return QString::number(n) + QStringLiteral(" km"); };

    // Dated after 41500: refused with that reading.
    auto problem = VehicleRules::odometerCheck(others, "2026-05-10", 41200);
    QVERIFY(problem);
    QCOMPARE(VehicleRules::odometerMessage(*problem, plain, km),
        QStringLiteral("The odometer can't go backwards: on 2026-05-01 it already read 41500 km."));
    // Dated before a lower later reading.
    problem = VehicleRules::odometerCheck(others, "2026-03-01", 40500);
    QVERIFY(problem);
    QCOMPARE(VehicleRules::odometerMessage(*problem, plain, km),
        QStringLiteral("The odometer can't go backwards: a later entry on 2026-04-01 reads only 40000 km."));
    // The same day is not compared, in either direction.
    QVERIFY(!VehicleRules::odometerCheck(others, "2026-05-01", 40100));
    // 41900 is still under the later 42000, so only same-day readings are skipped.
    QVERIFY(!VehicleRules::odometerCheck(others, "2026-05-01", 41900));
    // A reading equal to the highest earlier one is allowed.
    QVERIFY(!VehicleRules::odometerCheck(others, "2026-05-20", 41500));
    // The last reading on or before a day.
    QCOMPARE(VehicleRules::lastReading(others, "2026-05-01").value_or(-1), qint64(41500));
    QVERIFY(!VehicleRules::lastReading(others, "2026-03-31"));
}

void VehicleRulesTest::reminderStepping_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("doneOn");
    QTest::addColumn<QString>("nextDue");
    QTest::addColumn<bool>("done");
    // The next due date is counted from the day done, not from the old due date: 2026-05-03 plus 6
    // months is 2026-11-03.
    QTest::newRow("tyres from the day done") << "2026-04-30" << 6 << "2026-05-03" << "2026-11-03" << false;
    // When the target month is shorter, the date clamps to its last day. 31 January plus one month
    // is 28 February 2026, 29 February 2028 plus 12 months is 28 February 2029, and 30 November
    // 2027 plus 3 months is 29 February 2028.
    QTest::newRow("month end clamps") << "2026-01-31" << 1 << "2026-01-31" << "2026-02-28" << false;
    QTest::newRow("leap day") << "2028-02-29" << 12 << "2028-02-29" << "2029-02-28" << false;
    QTest::newRow("into a leap February") << "2027-11-30" << 3 << "2027-11-30" << "2028-02-29" << false;
    // A repeat of 0 leaves the due date as it was and marks the reminder done instead.
    QTest::newRow("one-time keeps its date") << "2026-04-30" << 0 << "2026-05-03" << "2026-04-30" << true;
}

void VehicleRulesTest::reminderStepping()
{
    QFETCH(QString, due);
    QFETCH(int, repeat);
    QFETCH(QString, doneOn);
    QFETCH(QString, nextDue);
    QFETCH(bool, done);
    const QVariantMap changes = VehicleRules::doneOn(reminder("v1", due, repeat), doneOn);
    // dueDate falls back to the old due date, so the one-time row passes whether the changes leave
    // the field out or repeat it. lastDoneDate must be set in every row.
    QCOMPARE(changes.value("dueDate", due).toString(), nextDue);
    QCOMPARE(changes.value("lastDoneDate").toString(), doneOn);
    QCOMPARE(changes.value("done").toBool(), done);
}

void VehicleRulesTest::badgesAndUpcoming()
{
    const auto fmt = [](const QString &d) { return QStringLiteral("<%1>").arg(d); };
    const QString today = "2026-12-15";
    // Today is 2026-12-15. One day back reads in the singular, 30 days ahead (2027-01-14) is still
    // counted in days, and 31 days ahead (2027-01-15) switches to the formatted date. A done
    // reminder reads Done whatever its date.
    const QList<std::pair<Record, QString>> badges {
        { reminder("v1", "2026-12-14", 0), "Overdue by 1 day" }, { reminder("v1", "2026-12-05", 0), "Overdue by 10 days" },
        { reminder("v1", "2026-12-15", 0), "Due today" }, { reminder("v1", "2026-12-16", 0), "Due tomorrow" },
        { reminder("v1", "2027-01-14", 0), "Due in 30 days" }, { reminder("v1", "2027-01-15", 0), "Due <2027-01-15>" },
        { reminder("v1", "2026-01-01", 0, true), "Done" },
    };
    for (const auto &[r, text] : badges)
        QCOMPARE(VehicleRules::badgeText(r, today, fmt), text);

    const Record overdue = reminder("car", "2026-11-01", 12);
    const Record soon = reminder("car", "2026-12-20", 12);
    const Record late = reminder("car", "2027-01-20", 12);
    const Record done = reminder("car", "2026-12-16", 0, true);
    const Record sold = reminder("old", "2026-12-16", 12);
    // Only overdue and soon remain. late is 36 days out, past the 30-day window; done is done;
    // sold belongs to an archived vehicle. The result is ordered by due date, not by input order.
    const QList<Record> list
        = VehicleRules::upcoming({ vehicle("car", false), vehicle("old", true) }, { soon, late, done, sold, overdue }, today, 30);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id(), overdue.id());
    QCOMPARE(list.at(1).id(), soon.id());
    // With a 14-day window, soon, 5 days away, stays in and late stays out.
    QCOMPARE(VehicleRules::upcoming({ vehicle("car", false) }, { soon, late }, today, 14).size(), 1);
}

void VehicleRulesTest::normalisedVehicle()
{
    // An electric vehicle keeps its battery size and drops the tank. The name is trimmed and the
    // plate trimmed and upper-cased. Bill ids lose duplicates and empty ids but keep first-seen
    // order.
    QVariantMap out = VehicleRules::normalised({ { "name", " Golf " }, { "plate", " ab-123-c " }, { "fuelType", "electric" },
        { "batteryKwh", 77 }, { "tankLitres", 50 }, { "billIds", QStringList { "b1", "b2", "b1", "" } } });
    QCOMPARE(out.value("name").toString(), QStringLiteral("Golf"));
    QCOMPARE(out.value("plate").toString(), QStringLiteral("AB-123-C"));
    QCOMPARE(out.value("batteryKwh").toInt(), 77);
    QVERIFY(out.value("tankLitres").isNull());
    QCOMPARE(out.value("billIds").toStringList(), (QStringList { "b1", "b2" }));
    // Diesel does the opposite, and a hybrid keeps both sizes.
    out = VehicleRules::normalised({ { "fuelType", "diesel" }, { "batteryKwh", 77 }, { "tankLitres", 50 } });
    QVERIFY(out.value("batteryKwh").isNull());
    QCOMPARE(out.value("tankLitres").toInt(), 50);
    out = VehicleRules::normalised({ { "fuelType", "hybrid" }, { "batteryKwh", 13 }, { "tankLitres", 40 } });
    QCOMPARE(out.value("batteryKwh").toInt(), 13);
    QCOMPARE(out.value("tankLitres").toInt(), 40);
}

// Runs without a GUI application, since the rules need no windows.
QTEST_GUILESS_MAIN(VehicleRulesTest)
#include "tst_VehicleRules.moc"
