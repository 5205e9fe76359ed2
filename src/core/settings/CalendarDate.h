#pragma once

// Calendar dates as records keep them: "yyyy-MM-dd" text, a plain day with
// no zone. Arithmetic counts whole calendar days, so a daylight-saving
// change never shifts a date. Names of months and weekdays are English
// whatever the system locale.

#include <QDate>
#include <QString>

#include <optional>

namespace quillor::settings {

class CalendarDate {
public:
    // The date of "yyyy-MM-dd" text (exactly that shape), else an invalid QDate.
    static QDate toDate(const QString &text);
    static QString fromDate(const QDate &date);
    static bool isValid(const QString &text) { return toDate(text).isValid(); }

    // "yyyy-MM-dd" n days later (earlier when negative); empty for an invalid date.
    static QString addDays(const QString &date, qint64 days);
    // Whole calendar days from `from` to `to` (positive when `to` is later);
    // nothing when either is not a valid date.
    static std::optional<qint64> daysBetween(const QString &from, const QString &to);

    // Writes a date with a pattern of the tokens "d", "dd", "MM", "MMM"
    // (English three-letter month) and "yyyy"; other characters are copied.
    // Text that is not a valid date is returned unchanged.
    static QString format(const QString &date, const QString &pattern);

    // "Monday" ... "Sunday" (Qt's day numbers, 1 = Monday).
    static QString weekdayName(int dayOfWeek);
    // "Jan" ... "Dec".
    static QString monthAbbreviation(int month);
};

} // namespace quillor::settings
