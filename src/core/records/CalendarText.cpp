/*
 * Parses and formats the exact date, time-of-day and timestamp texts declared in CalendarText.h,
 * converting them to and from day, minute and millisecond counts. Each public parse overload
 * passes its UTF-16 units or UTF-8 bytes to one shared template, so both encodings go through the
 * same checks. The format functions fill a stack buffer through the matching write function, which
 * rebuilds the text from the number with civilFromDays and put.
 */
#include "CalendarText.h"

namespace quillor::records {

namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil), exact for every year we accept.
qint32 daysFromCivil(int y, int m, int d)
{
    // Counts years from March, so January and February belong to the previous year and the leap
    // day falls last; for example 2000-03-01 gives era 5, yoe 0, doy 0 and returns 730485 - 719468
    // = 11017.
    y -= m <= 2;
    // Floor division for negative years: 0000-01-15 makes y = -1, which must land in era -1 and
    // not era 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint32 z, int &y, int &m, int &d)
{
    // Moves day 0 from 1970-01-01 to 0000-03-01, the start of the March-based era.
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Removes the extra days of 4-, 100- and 400-year leap cycles before dividing by 365.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month (0 = March) back into 1 to 12; the year is then raised for
    // January and February.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

int daysInMonth(int y, int m)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return lengths[m - 1];
}

template <typename Char>
bool digits(const Char *p, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const auto c = p[i];
        // Compares code units, so any non-digit, including a non-ASCII UTF-16 unit, fails the
        // parse.
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + int(c - '0');
    }
    return true;
}

template <typename Char>
bool parseDateChars(const Char *p, qsizetype size, qint32 &days)
{
    int y, m, d;
    // The size check comes first so the fixed indexes below never read past the text.
    if (size != 10 || p[4] != '-' || p[7] != '-' || !digits(p, 4, y) || !digits(p + 5, 2, m)
        || !digits(p + 8, 2, d))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    days = daysFromCivil(y, m, d);
    return true;
}

template <typename Char>
bool parseTimeChars(const Char *p, qsizetype size, qint32 &minutes)
{
    int h, m;
    if (size != 5 || p[2] != ':' || !digits(p, 2, h) || !digits(p + 3, 2, m) || h > 23 || m > 59)
        return false;
    minutes = h * 60 + m;
    return true;
}

template <typename Char>
bool parseTimestampChars(const Char *p, qsizetype size, qint64 &ms)
{
    qint32 days;
    int h, mi, s, f;
    // The first ten characters must form a valid date, and the fraction must have exactly three
    // digits followed by Z.
    if (size != 24 || !parseDateChars(p, 10, days) || p[10] != 'T' || p[13] != ':'
        || p[16] != ':' || p[19] != '.' || p[23] != 'Z' || !digits(p + 11, 2, h)
        || !digits(p + 14, 2, mi) || !digits(p + 17, 2, s) || !digits(p + 20, 3, f))
        return false;
    if (h > 23 || mi > 59 || s > 59)
        return false;
    // Example: "1970-01-02T00:00:01.500Z" gives 86400000 + 1000 + 500 = 86401500.
    ms = qint64(days) * CalendarText::MsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + f;
    return true;
}

void put(char *out, int value, int width)
{
    // Fills from the right, padding with zeros, so 7 with width 2 becomes "07".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

QString latin1(const char *text, int size)
{
    return QString::fromLatin1(text, size);
}

} // namespace

bool CalendarText::parseDate(QStringView text, qint32 &days)
{
    return parseDateChars(text.utf16(), text.size(), days);
}

bool CalendarText::parseDate(std::string_view utf8, qint32 &days)
{
    return parseDateChars(utf8.data(), qsizetype(utf8.size()), days);
}

bool CalendarText::parseTime(QStringView text, qint32 &minutes)
{
    return parseTimeChars(text.utf16(), text.size(), minutes);
}

bool CalendarText::parseTime(std::string_view utf8, qint32 &minutes)
{
    return parseTimeChars(utf8.data(), qsizetype(utf8.size()), minutes);
}

bool CalendarText::parseTimestamp(QStringView text, qint64 &ms)
{
    return parseTimestampChars(text.utf16(), text.size(), ms);
}

bool CalendarText::parseTimestamp(std::string_view utf8, qint64 &ms)
{
    return parseTimestampChars(utf8.data(), qsizetype(utf8.size()), ms);
}

int CalendarText::writeDate(char *out, qint32 days)
{
    int y, m, d;
    civilFromDays(days, y, m, d);
    put(out, y, 4);
    out[4] = '-';
    put(out + 5, m, 2);
    out[7] = '-';
    put(out + 8, d, 2);
    return 10;
}

int CalendarText::writeTime(char *out, qint32 minutes)
{
    put(out, minutes / 60, 2);
    out[2] = ':';
    put(out + 3, minutes % 60, 2);
    return 5;
}

int CalendarText::writeTimestamp(char *out, qint64 ms)
{
    // Division truncates toward zero, so negative moments need this correction; ms = -1 gives days
    // -1 and rest 86399999, which is 1969-12-31T23:59:59.999Z.
    qint64 days = ms / MsPerDay;
    qint64 rest = ms % MsPerDay;
    if (rest < 0) {
        rest += MsPerDay;
        --days;
    }
    writeDate(out, qint32(days));
    const int total = int(rest);
    out[10] = 'T';
    put(out + 11, total / 3600000, 2);
    out[13] = ':';
    put(out + 14, total / 60000 % 60, 2);
    out[16] = ':';
    put(out + 17, total / 1000 % 60, 2);
    out[19] = '.';
    put(out + 20, total % 1000, 3);
    out[23] = 'Z';
    return 24;
}

QString CalendarText::formatDate(qint32 days)
{
    // The buffer has no terminator; the length that writeDate returns bounds the copy.
    char buffer[10];
    return latin1(buffer, writeDate(buffer, days));
}

QString CalendarText::formatTime(qint32 minutes)
{
    char buffer[5];
    return latin1(buffer, writeTime(buffer, minutes));
}

QString CalendarText::formatTimestamp(qint64 ms)
{
    char buffer[24];
    return latin1(buffer, writeTimestamp(buffer, ms));
}

} // namespace quillor::records
