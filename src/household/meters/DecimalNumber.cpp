/*
 * Reads meter readings typed with either separator convention, and writes numbers back in a plain,
 * point-separated form.
 */
#include "DecimalNumber.h"

#include <cmath>

namespace quillor::meters {

std::optional<double> DecimalNumber::parse(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            s.append(c);
    }
    // A leading minus is rejected outright.
    if (s.isEmpty() || s.startsWith(u'-'))
        return std::nullopt;
    const qsizetype comma = s.lastIndexOf(u',');
    const qsizetype point = s.lastIndexOf(u'.');
    // The later separator is the decimal one: "1.234,5" and "1,234.5" both become "1234.5".
    if (comma >= 0 && point >= 0) {
        if (comma > point) {
            s.remove(u'.');
            s.replace(u',', u'.');
        } else {
            s.remove(u',');
        }
    } else if (comma >= 0) {
        // Only the first comma becomes a point, so "1,2,3" turns into "1.2,3" and fails the digit
        // check below.
        const qsizetype first = s.indexOf(u',');
        s[first] = u'.';
    }
    // Digits, optionally a point and more digits.
    qsizetype i = 0;
    qsizetype digitsBefore = 0;
    while (i < s.size() && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') {
        ++i;
        ++digitsBefore;
    }
    if (digitsBefore == 0)
        return std::nullopt;
    if (i < s.size()) {
        if (s.at(i) != u'.')
            return std::nullopt;
        ++i;
        qsizetype digitsAfter = 0;
        while (i < s.size() && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') {
            ++i;
            ++digitsAfter;
        }
        if (digitsAfter == 0 || i != s.size())
            return std::nullopt;
    }
    bool ok = false;
    const double value = s.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// plain(1234.5) gives "1234.5". With 3 decimals, -0.0001 rounds to "-0.000", which is trimmed to
// "-0" and then shown as "0".
QString DecimalNumber::plain(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace quillor::meters
