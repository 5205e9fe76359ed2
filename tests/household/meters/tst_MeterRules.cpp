// Meter readings: decimal numbers as typed, the checks against the other
// readings both ways, values by day between readings, monthly use with the
// year before, and readings that go down never giving a negative use.

#include "DecimalNumber.h"
#include "HouseholdSchemas.h"
#include "MeterRules.h"

#include <QTest>

#include <string>

using namespace quillor;
using namespace quillor::meters;
using namespace quillor::household;
using records::Record;

namespace {

// Builds a reading for meter m1 through the strict schema conversion. The id defaults to "r-" plus
// the date, so two readings built for the same date get the same id unless one is passed.
Record reading(const QString &date, double value, const QString &id = {})
{
    return HouseholdSchemas::meterReading().fromVariantStrict({ { "id", id.isEmpty() ? "r-" + date : id },
        { "meterId", "m1" }, { "date", date }, { "value", value }, { "createdAt", "2026-01-01T00:00:00.000Z" } });
}

// Turns an optional result into a QVariant so QCOMPARE can tell "no value" (an invalid QVariant)
// apart from a real number, including 0.
QVariant use(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

class MeterRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decimals_data();
    void decimals();
    void checks_data();
    void checks();
    void interpolation();
    void monthlyUseAndLastYear();
    void readingsThatGoDown();
};

// Each row pairs typed text with the number it must parse to, or with an invalid QVariant where
// DecimalNumber::parse must refuse the text.
void MeterRulesTest::decimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("comma decimal") << "1234,5" << QVariant(1234.5);
    // "12.345,6" has dots before a comma, so the dots group thousands and the comma is the
    // decimal: 12345.6.
    QTest::newRow("dots group, comma decimal") << "12.345,6" << QVariant(12345.6);
    QTest::newRow("commas group, point decimal") << "12,345.6" << QVariant(12345.6);
    // With a point and no comma, the point is the decimal, so "12.345" reads as 12.345 and not as
    // twelve thousand.
    QTest::newRow("lone point is decimal") << "12.345" << QVariant(12.345);
    QTest::newRow("spaces dropped") << " 12 345 " << QVariant(12345.0);
    QTest::newRow("two commas: the first is the decimal") << "1,2,3" << QVariant();
    QTest::newRow("negative") << "-5" << QVariant();
    QTest::newRow("empty") << "  " << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("no digits before") << ",5" << QVariant();
    QTest::newRow("trailing separator") << "12," << QVariant();
    QTest::newRow("exponent") << "1e5" << QVariant();
    // The expected value for 300 nines comes from std::stod on the same digits, so the test takes
    // the standard library's rounding as correct and only needs the result to be finite.
    QTest::newRow("huge but finite") << QString(300, QLatin1Char('9')) << QVariant(std::stod(std::string(300, '9')));
}

void MeterRulesTest::decimals()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const std::optional<double> parsed = DecimalNumber::parse(text);
    // Presence is compared first, and the values are compared only when both sides have one.
    QCOMPARE(parsed.has_value(), value.isValid());
    if (parsed)
        QCOMPARE(*parsed, value.toDouble());
}

void MeterRulesTest::checks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("value");
    // An empty message means the reading is accepted.
    QTest::addColumn<QString>("message");
    QTest::newRow("same day") << "2026-06-01" << 1000.0 << "There is already a reading on that day. Edit that one instead.";
    // 900 on 2026-07-01 is below the 1000 read on 2026-06-01, so the message names that earlier
    // date and value.
    QTest::newRow("lower than an earlier reading") << "2026-07-01" << 900.0
                                                   << "Meter readings only go up: on 2026-06-01 it already read 1000.";
    // 1100 on 2026-05-01 is above the later 1000 on 2026-06-01, so the check also looks forward in
    // time.
    QTest::newRow("higher than a later reading") << "2026-05-01" << 1100.0
                                                 << "Meter readings only go up: a later reading on 2026-06-01 is only 1000.";
    QTest::newRow("between, fitting") << "2026-07-01" << 1200.5 << "";
    // A reading equal to the one before is accepted: only a drop is refused, not a flat meter.
    QTest::newRow("equal to the one before") << "2026-07-01" << 1000.0 << "";
    QTest::newRow("above the last") << "2026-09-01" << 1500.25 << "";
}

void MeterRulesTest::checks()
{
    QFETCH(QString, date);
    QFETCH(double, value);
    // The other readings are listed August first, so check must not depend on their order.
    const QList<Record> others { reading("2026-08-01", 1400.75), reading("2026-06-01", 1000) };
    QTEST(MeterRules::check(others, date, value), "message");
    // 1400 after 1400.75 is refused, and the message keeps the earlier value's two decimals
    // instead of rounding them.
    QCOMPARE(MeterRules::check({ reading("2026-08-01", 1400.75) }, "2026-09-01", 1400),
        QStringLiteral("Meter readings only go up: on 2026-08-01 it already read 1400.75."));
}

void MeterRulesTest::interpolation()
{
    // 10 a day in January–February, 20 a day in February–March.
    const QList<Record> readings { reading("2026-03-15", 1870), reading("2026-01-15", 1000), reading("2026-02-15", 1310) };
    // The readings are listed out of date order, yet the values below come out as if they were
    // sorted: 310 over the 31 days from 15 January to 15 February, then 560 over 28 days.
    const auto points = MeterRules::points(readings);
    // 1 February is 17 days after 15 January: 1000 + 17 × 10 = 1170.
    QCOMPARE(use(MeterRules::valueOn(points, QDate(2026, 2, 1).toJulianDay())), QVariant(1170.0));
    // 1 March is 14 days after 15 February: 1310 + 14 × 20 = 1590.
    QCOMPARE(use(MeterRules::valueOn(points, QDate(2026, 3, 1).toJulianDay())), QVariant(1590.0));
    // A day before the first reading gets no value, so there is no extrapolation backwards.
    QCOMPARE(use(MeterRules::valueOn(points, QDate(2026, 1, 14).toJulianDay())), QVariant());
    // February's use is the value on 1 March minus the value on 1 February: 1590 − 1170 = 420.
    QCOMPARE(use(MeterRules::useIn(points, 2026, 2)), QVariant(420.0));
    // January would need 1 January, which is before the first reading, so there is no use.
    QCOMPARE(use(MeterRules::useIn(points, 2026, 1)), QVariant());
    // March would need 1 April, which is after the last reading.
    QCOMPARE(use(MeterRules::useIn(points, 2026, 3)), QVariant());

    // The month of the spring clock change counts whole days.
    const auto march = MeterRules::points({ reading("2026-03-01", 0), reading("2026-04-01", 310) });
    // 310 over the 31 days of March is 10 a day, so the short day of the clock change takes no
    // fraction off the result.
    QCOMPARE(use(MeterRules::useIn(march, 2026, 3)), QVariant(310.0));
    // 30 March is 29 days in: 29 × 10 = 290.
    QCOMPARE(use(MeterRules::valueOn(march, QDate(2026, 3, 30).toJulianDay())), QVariant(290.0));
    QCOMPARE(use(MeterRules::useIn(MeterRules::points({ reading("2026-01-01", 500), reading("2026-02-01", 800) }), 2026, 1)),
        QVariant(300.0));
}

void MeterRulesTest::monthlyUseAndLastYear()
{
    const QList<Record> readings { reading("2025-03-01", 100), reading("2025-04-01", 200), reading("2026-03-01", 1000),
        reading("2026-04-01", 1112) };
    // The result holds the twelve months that end with the given month, oldest first.
    const QList<MeterRules::Month> months = MeterRules::monthlyUse(readings, "2026-12");
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first().month, QStringLiteral("2026-01"));
    QCOMPARE(months.last().month, QStringLiteral("2026-12"));
    const MeterRules::Month &march = months.at(2);
    QCOMPARE(march.month, QStringLiteral("2026-03"));
    // March 2026 runs from 1000 to 1112, so the use is 112.
    QCOMPARE(use(march.use), QVariant(112.0));
    // March 2025 runs from 100 to 200, so last year's figure is 100.
    QCOMPARE(use(march.lastYear), QVariant(100.0));
    // Between the two years the line runs on; the current month has no
    // reading after it.
    QVERIFY(months.at(0).use.has_value());
    // April 2026 would need a value on 1 May, which is after the last reading.
    QCOMPARE(use(months.at(3).use), QVariant());
    QCOMPARE(use(months.at(11).use), QVariant());
}

void MeterRulesTest::readingsThatGoDown()
{
    // Imported readings may go down (a meter was replaced): no negative use.
    const auto points = MeterRules::points({ reading("2026-01-01", 5000), reading("2026-02-01", 20), reading("2026-03-01", 80) });
    // In January the reading drops from 5000 to 20; that use is clamped to 0 instead of −4980.
    QCOMPARE(use(MeterRules::useIn(points, 2026, 1)), QVariant(0.0));
    // From 20 to 80 the use is 60, so the drop does not disturb the months after it.
    QCOMPARE(use(MeterRules::useIn(points, 2026, 2)), QVariant(60.0));
}

// The rules need no GUI, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(MeterRulesTest)
#include "tst_MeterRules.moc"
