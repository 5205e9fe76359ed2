/*
 * Turns Values and Records into compact UTF-8 JSON by hand. The static append functions encode
 * into a caller's QByteArray: appendValue() dispatches on the value kind, appendRecord() writes a
 * record's present fields using keys prepared by its schema, and appendString() and appendNumber()
 * handle escaping and JavaScript-style numbers. A JsonWriter instance wraps one byte array for
 * building nested documents; begin and end calls must pair up, and separate() uses a stack of
 * first-item flags plus an after-key flag to place commas.
 */
#include "JsonWriter.h"

#include "CalendarText.h"
#include "Record.h"
#include "RecordsInternal_p.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quillor::records {

namespace {

constexpr char Hex[] = "0123456789abcdef";

char *writeUnicodeEscape(char *p, char16_t c)
{
    *p++ = '\\';
    *p++ = 'u';
    *p++ = Hex[(c >> 12) & 0xF];
    *p++ = Hex[(c >> 8) & 0xF];
    *p++ = Hex[(c >> 4) & 0xF];
    *p++ = Hex[c & 0xF];
    return p;
}

} // namespace

void JsonWriter::appendString(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // Worst case: six bytes per code unit (\u00xx), plus the quotes.
    out.resize(start + text.size() * 6 + 2);
    char *p = out.data() + start;
    *p++ = '"';
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            // Printable ASCII other than quote and backslash is copied as one byte, the common
            // path.
            if (c >= 0x20 && c != '"' && c != '\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            default:
                p = writeUnicodeEscape(p - 1, c);
                break;
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form, and its \u escape would make
            // the whole record unreadable to our parser: write U+FFFD.
            *p++ = char(0xEF);
            *p++ = char(0xBF);
            *p++ = char(0xBD);
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    // Shrinks the array to the bytes actually written.
    out.resize(p - out.constData());
}

void JsonWriter::appendInteger(QByteArray &out, qint64 number)
{
    // 24 bytes covers the longest qint64, -9223372036854775808, at 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr - buffer);
}

void JsonWriter::appendNumber(QByteArray &out, double number)
{
    if (!std::isfinite(number)) {
        out.append("null");
        return;
    }
    // Also catches -0.0, which compares equal to 0, so it is written as 0 without a sign.
    if (number == 0) {
        out.append('0');
        return;
    }
    // Shortest round-trip digits and exponent, then laid out as JavaScript
    // lays out numbers.
    char buffer[40];
    // Scientific to_chars with no precision gives the shortest digits that read back to the same
    // double, as d.ddde±XX; the loop below keeps only the digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const char *p = buffer;
    const char *end = result.ptr;
    if (*p == '-') {
        out.append('-');
        ++p;
    }
    char digits[24];
    int k = 0;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits[k++] = *p;
        ++p;
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; p points at the 'e'.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // Example: 1.5 gives digits "15", exponent 0, n 1; 100 gives digits "1", exponent 2, n 3.
    const int n = exponent + 1; // position of the decimal point after the first digit
    // Integer form: 100 becomes "1" followed by two zeros.
    if (k <= n && n <= 21) {
        out.append(digits, k);
        out.append(n - k, '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, n);
        out.append('.');
        out.append(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        out.append("0.");
        out.append(-n, '0');
        out.append(digits, k);
    } else {
        out.append(digits[0]);
        if (k > 1) {
            out.append('.');
            out.append(digits + 1, k - 1);
        }
        out.append('e');
        out.append(n - 1 < 0 ? '-' : '+');
        appendInteger(out, std::abs(n - 1));
    }
}

void JsonWriter::appendValue(QByteArray &out, const Value &value)
{
    // Shared by the date, time and timestamp cases; the CalendarText writers return the length
    // they wrote.
    char buffer[24];
    switch (value.kind()) {
    case Value::Kind::Absent:
    case Value::Kind::Null:
        out.append("null");
        break;
    case Value::Kind::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case Value::Kind::Int:
        appendInteger(out, value.m_u.i);
        break;
    case Value::Kind::Double:
        appendNumber(out, value.m_u.d);
        break;
    case Value::Kind::Text:
        appendString(out, value.textView());
        break;
    case Value::Kind::Date:
        out.append('"');
        out.append(buffer, CalendarText::writeDate(buffer, qint32(value.m_u.i)));
        out.append('"');
        break;
    case Value::Kind::Time:
        out.append('"');
        out.append(buffer, CalendarText::writeTime(buffer, qint32(value.m_u.i)));
        out.append('"');
        break;
    case Value::Kind::Timestamp:
        out.append('"');
        out.append(buffer, CalendarText::writeTimestamp(buffer, value.m_u.i));
        out.append('"');
        break;
    case Value::Kind::List: {
        out.append('[');
        bool first = true;
        for (const Value &item : value.toList()) {
            if (!first)
                out.append(',');
            first = false;
            appendValue(out, item);
        }
        out.append(']');
        break;
    }
    case Value::Kind::Record:
        appendRecord(out, value.toRecord());
        break;
    // Entries are written in the map's iteration order, and absent entries are skipped as in
    // records rather than written as null.
    case Value::Kind::Map: {
        out.append('{');
        bool first = true;
        const ValueMap &map = value.m_u.map->map;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value().isAbsent())
                continue;
            if (!first)
                out.append(',');
            first = false;
            appendString(out, it.key());
            out.append(':');
            appendValue(out, it.value());
        }
        out.append('}');
        break;
    }
    }
}

void JsonWriter::appendRecord(QByteArray &out, const Record &record)
{
    if (record.isNull()) {
        out.append("null");
        return;
    }
    // Fetched once outside the loop; jsonKeys[i] is appended as it stands and no ':' follows, so
    // each entry already holds the quoted name with its colon.
    const detail::SchemaData *schema = record.schema().data();
    out.append('{');
    bool first = true;
    for (int i = 0; i < record.size(); ++i) {
        const Value &value = record.at(i);
        if (value.isAbsent())
            continue;
        if (!first)
            out.append(',');
        first = false;
        out.append(schema->jsonKeys[i]);
        appendValue(out, value);
    }
    out.append('}');
}

// Decides whether a comma precedes the next item: none straight after a key, none for the first
// item in the innermost open object or array, and none at top level where the stack is empty.
void JsonWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.isEmpty()) {
        if (!m_first.last())
            m_out.append(',');
        m_first.last() = false;
    }
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_first.append(true);
}

void JsonWriter::endObject()
{
    // Each end call has to match an earlier begin call.
    Q_ASSERT(!m_first.isEmpty());
    m_first.removeLast();
    m_out.append('}');
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_first.append(true);
}

void JsonWriter::endArray()
{
    Q_ASSERT(!m_first.isEmpty());
    m_first.removeLast();
    m_out.append(']');
}

void JsonWriter::key(QStringView name)
{
    separate();
    appendString(m_out, name);
    m_out.append(':');
    // The next value, begin or raw call skips its comma because of this flag and clears it.
    m_afterKey = true;
}

void JsonWriter::key(const char *latin1Name)
{
    // Converted from Latin-1 and escaped like any other name.
    key(QString::fromLatin1(latin1Name));
}

void JsonWriter::value(const Value &value)
{
    separate();
    appendValue(m_out, value);
}

void JsonWriter::value(const Record &record)
{
    separate();
    appendRecord(m_out, record);
}

void JsonWriter::value(const char *utf8)
{
    // Written as a JSON string, not as raw JSON; raw() is the call for text that is already
    // encoded.
    value(Value(QString::fromUtf8(utf8)));
}

void JsonWriter::raw(QByteArrayView json)
{
    separate();
    m_out.append(json);
}

} // namespace quillor::records
