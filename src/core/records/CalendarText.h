#pragma once

// The three text forms of time that records carry, and their compact numbers.
//
// A calendar date "yyyy-MM-dd" is held as whole days since 1970-01-01, a time
// of day "HH:mm" as minutes after midnight, and a moment
// "yyyy-MM-ddTHH:mm:ss.sssZ" as milliseconds since 1970-01-01T00:00:00Z. Only
// the exact forms are accepted (years 0000 to 9999, real calendar days, hours
// 00 to 23), so a number always formats back to the very text it came from,
// and numbers order the same way as the texts do.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <string_view>

namespace quillor::records {

class CalendarText
{
public:
    static bool parseDate(QStringView text, qint32 &days);
    static bool parseDate(std::string_view utf8, qint32 &days);
    static bool parseTime(QStringView text, qint32 &minutes);
    static bool parseTime(std::string_view utf8, qint32 &minutes);
    static bool parseTimestamp(QStringView text, qint64 &ms);
    static bool parseTimestamp(std::string_view utf8, qint64 &ms);

    static QString formatDate(qint32 days);
    static QString formatTime(qint32 minutes);
    static QString formatTimestamp(qint64 ms);

    // Write the text form into out (10, 5 or 24 ASCII characters); return the length.
    static int writeDate(char *out, qint32 days);
    static int writeTime(char *out, qint32 minutes);
    static int writeTimestamp(char *out, qint64 ms);

    static qint32 daysFromDate(QDate date) { return qint32(date.toJulianDay() - EpochJulianDay); }
    static QDate dateFromDays(qint32 days) { return QDate::fromJulianDay(days + EpochJulianDay); }
    static qint64 msFromDateTime(const QDateTime &moment) { return moment.toMSecsSinceEpoch(); }
    static QDateTime dateTimeFromMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

    static constexpr qint64 EpochJulianDay = 2440588;
    static constexpr qint64 MsPerDay = 86400000;
};

} // namespace quillor::records
