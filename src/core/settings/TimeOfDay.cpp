/*
 * Turns typed times into the stored "HH:mm" form and turns stored times back into display text.
 * parse lower-cases the input, drops every blank, matches one pattern, then checks the ranges and
 * converts a 12-hour suffix. format only reworks text that isValid accepts, so the output of parse
 * is exactly the input format expects.
 */
#include "TimeOfDay.h"

#include <QRegularExpression>

namespace quillor::settings {

namespace {

QString twoDigits(int value)
{
    // Pads to two digits with zeros: 9 becomes "09", so 9:05 is written "09:05".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TimeOfDay::Result TimeOfDay::parse(const QString &text)
{
    QString s;
    // Dropping all white space lets "9 : 30 pm" parse the same as "9:30pm".
    for (QChar c : text.toLower()) {
        if (!c.isSpace())
            s.append(c);
    }
    if (s.isEmpty())
        return { Status::Empty, {} };

    // Greedy hours that give back a digit when the minutes need it: "930" is
    // 9:30 and "1230" is 12:30. A separator is allowed only before minutes.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})(?:[:.]?([0-9]{2}))?(am|pm)?$"));
    const QRegularExpressionMatch match = pattern.match(s);
    if (!match.hasMatch())
        return { Status::Invalid, {} };

    int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const QString suffix = match.captured(3);
    if (minutes > 59)
        return { Status::Invalid, {} };
    if (suffix.isEmpty()) {
        if (hours > 23)
            return { Status::Invalid, {} };
    } else {
        // With a suffix the hour must be 1-12. "12am" becomes 0, "12pm" stays 12 and "9pm" becomes
        // 21, which gives "21:00".
        if (hours < 1 || hours > 12)
            return { Status::Invalid, {} };
        if (suffix == QLatin1String("am"))
            hours = hours == 12 ? 0 : hours;
        else
            hours = hours == 12 ? 12 : hours + 12;
    }
    return { Status::Valid, twoDigits(hours) + u':' + twoDigits(minutes) };
}

bool TimeOfDay::isValid(const QString &time)
{
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return pattern.match(time).hasMatch();
}

QString TimeOfDay::format(const QString &time, const QString &timeFormat)
{
    if (!isValid(time) || timeFormat != QLatin1String("12h"))
        return time;
    const int hours = time.left(2).toInt();
    // Hours 0 and 12 both show as 12: 00:30 becomes "12:30 AM" and 12:05 becomes "12:05 PM".
    const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
    return QString::number(hour12) + time.mid(2)
        + (hours < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
}

} // namespace quillor::settings
