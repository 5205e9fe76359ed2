/*
 * Stateless functions over one meter's reading records. points turns them into (Julian day, value)
 * pairs sorted by day. valueOn interpolates linearly between neighbouring points, and useIn takes
 * the difference between the first day of a month and the first day of the next. monthlyUse lays
 * those uses out month by month beside the same month a year earlier. check tests a reading
 * against the others, and the last three functions map a kind id to its label, unit and colour,
 * with anything unrecognised falling through to the final return.
 */
#include "MeterRules.h"

#include "DecimalNumber.h"
#include "HouseholdSchemas.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace quillor::meters {

namespace MeterReadingField = household::MeterReadingField;
using records::Record;

QList<MeterRules::Point> MeterRules::points(const QList<Record> &readings)
{
    QList<Point> list;
    list.reserve(readings.size());
    for (const Record &reading : readings) {
        const QDate date = QDate::fromString(reading.at(MeterReadingField::Date).toString(), Qt::ISODate);
        // Readings whose date is not a valid ISO date are dropped, not guessed.
        if (date.isValid())
            list.append({ date.toJulianDay(), reading.number(MeterReadingField::Value) });
    }
    // The sort is stable, so two readings on one day keep their input order.
    std::stable_sort(list.begin(), list.end(), [](const Point &a, const Point &b) { return a.day < b.day; });
    return list;
}

QString MeterRules::check(const QList<Record> &others, const QString &date, double value)
{
    // Newest first, as the store holds them: the first failure wins.
    QList<Record> sorted = others;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record &a, const Record &b) {
        return a.at(MeterReadingField::Date).toString() > b.at(MeterReadingField::Date).toString();
    });
    // Dates are "yyyy-MM-dd" strings, so string order is date order and the comparisons below need
    // no parsing.
    for (const Record &other : sorted) {
        if (other.at(MeterReadingField::Date).toString() == date)
            return QStringLiteral("There is already a reading on that day. Edit that one instead.");
    }
    // Example: others hold 2024-01-10 at 100. A new 2024-01-20 at 90 fails this loop because an
    // earlier reading is higher.
    for (const Record &other : sorted) {
        const QString otherDate = other.at(MeterReadingField::Date).toString();
        const double otherValue = other.number(MeterReadingField::Value);
        if (otherDate < date && otherValue > value) {
            return QStringLiteral("Meter readings only go up: on %1 it already read %2.")
                .arg(otherDate, DecimalNumber::plain(otherValue));
        }
    }
    // Example: others hold 2024-01-10 at 100. A new 2024-01-05 at 120 fails this loop because a
    // later reading is lower.
    for (const Record &other : sorted) {
        const QString otherDate = other.at(MeterReadingField::Date).toString();
        const double otherValue = other.number(MeterReadingField::Value);
        if (otherDate > date && otherValue < value) {
            return QStringLiteral("Meter readings only go up: a later reading on %1 is only %2.")
                .arg(otherDate, DecimalNumber::plain(otherValue));
        }
    }
    return {};
}

std::optional<double> MeterRules::valueOn(const QList<Point> &points, qint64 day)
{
    // No extrapolation: a day before the first or after the last point has no value.
    if (points.isEmpty() || day < points.first().day || day > points.last().day)
        return std::nullopt;
    // The range check above means lower_bound finds a point with day on or after the requested
    // one, so after is never end().
    const auto after = std::lower_bound(points.begin(), points.end(), day,
        [](const Point &p, qint64 d) { return p.day < d; });
    if (after->day == day)
        return after->value;
    const Point &b = *after;
    // When the days differ, the requested day is past the first point, so after is never begin()
    // and after - 1 exists.
    const Point &a = *(after - 1);
    // Example: 100 on day 0 and 150 on day 10 give 100 + 50 × 4 / 10 = 120 on day 4.
    return a.value + (b.value - a.value) * double(day - a.day) / double(b.day - a.day);
}

std::optional<double> MeterRules::useIn(const QList<Point> &points, int year, int month)
{
    const QDate first(year, month, 1);
    const auto from = valueOn(points, first.toJulianDay());
    const auto to = valueOn(points, first.addMonths(1).toJulianDay());
    if (!from || !to)
        return std::nullopt;
    // Rounding to two decimals drops floating-point noise from the interpolation. Example:
    // readings on 15 January and 15 March give a February use, but no January use, because 1
    // January lies before the first point.
    const double use = std::round((*to - *from) * 100.0) / 100.0;
    return std::max(0.0, use);
}

QList<MeterRules::Month> MeterRules::monthlyUse(const QList<Record> &readings, const QString &current, int count)
{
    const QDate currentMonth = QDate::fromString(current + QStringLiteral("-01"), Qt::ISODate);
    QList<Month> months;
    if (!currentMonth.isValid())
        return months;
    const QList<Point> list = points(readings);
    for (int i = count - 1; i >= 0; --i) {
        const QDate m = currentMonth.addMonths(-i);
        // Each month pairs its own use with the same calendar month one year earlier, both found
        // through useIn on the same points.
        months.append({ m.toString(QStringLiteral("yyyy-MM")), useIn(list, m.year(), m.month()),
            useIn(list, m.year() - 1, m.month()) });
    }
    return months;
}

QString MeterRules::kindLabel(const QString &kind)
{
    if (kind == u"electricity")
        return QStringLiteral("Electricity");
    if (kind == u"gas")
        return QStringLiteral("Gas");
    if (kind == u"water")
        return QStringLiteral("Water");
    if (kind == u"solar")
        return QStringLiteral("Solar production");
    return QStringLiteral("Other");
}

QString MeterRules::defaultUnit(const QString &kind)
{
    if (kind == u"electricity" || kind == u"solar")
        return QStringLiteral("kWh");
    if (kind == u"gas" || kind == u"water")
        return QStringLiteral("m³");
    return {};
}

QString MeterRules::kindColour(const QString &kind)
{
    if (kind == u"electricity")
        return QStringLiteral("#FFD60A");
    if (kind == u"gas")
        return QStringLiteral("#FF9F0A");
    if (kind == u"water")
        return QStringLiteral("#0A84FF");
    if (kind == u"solar")
        return QStringLiteral("#30D158");
    return QStringLiteral("#8E8E93");
}

} // namespace quillor::meters
