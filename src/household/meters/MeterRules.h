#pragma once

// Meter readings: the checks a new or changed reading must pass against the
// meter's other readings, the value on a day (linear between readings,
// counted in whole calendar days so a clock change never bends the line)
// and the use per calendar month with the same month a year before.

#include "Record.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillor::meters {

class MeterRules {
public:
    struct Point {
        qint64 day; // Julian day number
        double value;
    };
    // The readings of one meter as points, by day ascending.
    static QList<Point> points(const QList<records::Record> &readings);

    // The first failing check's message, or "" (dates "yyyy-MM-dd", values
    // plain). `others` are the meter's other readings, in any order.
    static QString check(const QList<records::Record> &others, const QString &date, double value);

    static std::optional<double> valueOn(const QList<Point> &points, qint64 day);
    // The use of the month ("yyyy-MM"): value on its first day to value on
    // the next month's first day, two decimals, never below 0.
    static std::optional<double> useIn(const QList<Point> &points, int year, int month);

    struct Month {
        QString month; // "yyyy-MM"
        std::optional<double> use;
        std::optional<double> lastYear;
    };
    // `count` months ending with `current` ("yyyy-MM"), oldest first.
    static QList<Month> monthlyUse(const QList<records::Record> &readings, const QString &current, int count = 12);

    // The kind's label, default unit and colour.
    static QString kindLabel(const QString &kind);
    static QString defaultUnit(const QString &kind);
    static QString kindColour(const QString &kind);
};

} // namespace quillor::meters
