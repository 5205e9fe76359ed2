/*
 * Converts between the records' "yyyy-MM-dd" text and QDate, and builds day arithmetic, pattern
 * formatting and English names on that round trip. Every function first parses with toDate, so
 * malformed text or an impossible day such as month 13 becomes an invalid QDate. That in turn
 * becomes empty text, nullopt or the unchanged input.
 */
#include "CalendarDate.h"

#include <QRegularExpression>

#include <array>

namespace quillor::settings {

QDate CalendarDate::toDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {};
    // QDate itself rejects days that do not exist, such as day 30 of month 2, so the shape check
    // plus this constructor is the whole validation.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString CalendarDate::fromDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString CalendarDate::addDays(const QString &date, qint64 days)
{
    return fromDate(toDate(date).addDays(days));
}

std::optional<qint64> CalendarDate::daysBetween(const QString &from, const QString &to)
{
    const QDate a = toDate(from);
    const QDate b = toDate(to);
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return a.daysTo(b);
}

QString CalendarDate::format(const QString &date, const QString &pattern)
{
    const QDate d = toDate(date);
    if (!d.isValid())
        return date;

    QString out;
    qsizetype i = 0;
    // The pattern is read in runs of one repeated character, and a token matches only its exact
    // run length: "ddd" or "yy" are copied literally, and matching is case-sensitive.
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == u'd' && run <= 2)
            out += QString::number(d.day()).rightJustified(run, u'0');
        else if (c == u'M' && run == 2)
            out += QString::number(d.month()).rightJustified(2, u'0');
        else if (c == u'M' && run == 3)
            out += monthAbbreviation(d.month());
        else if (c == u'y' && run == 4)
            out += QString::number(d.year()).rightJustified(4, u'0');
        else
            out += pattern.mid(i, run);
        i += run;
    }
    return out;
}

QString CalendarDate::weekdayName(int dayOfWeek)
{
    static const std::array<const char *, 7> names { "Monday", "Tuesday", "Wednesday", "Thursday",
        "Friday", "Saturday", "Sunday" };
    // Out-of-range numbers give empty text instead of indexing past the table.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return QLatin1String(names[dayOfWeek - 1]);
}

QString CalendarDate::monthAbbreviation(int month)
{
    static const std::array<const char *, 12> names { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(names[month - 1]);
}

} // namespace quillor::settings
