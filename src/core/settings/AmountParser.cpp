/*
 * Turns typed money into whole cents. It strips whitespace, currency symbols and currency codes,
 * then sorts the comma and point into grouping and decimal marks. The remaining digits must match
 * one strict shape before exact integer arithmetic builds the result. Parsing keeps no state; the
 * regular expressions are compiled once as function statics.
 */
#include "AmountParser.h"

#include <QRegularExpression>

namespace quillor::settings {

namespace {

AmountParser::Result invalid()
{
    return { AmountParser::Status::Invalid, 0 };
}

// Strips white space, currency symbols and the codes we accept in amounts.
QString stripDecorations(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace() || c == QChar(0x20AC) || c == u'$' || c == QChar(0x00A3)
            || c == QChar(0x00A5))
            continue;
        out.append(c);
    }
    static const QRegularExpression codes(
        QStringLiteral("EUR|USD|GBP"), QRegularExpression::CaseInsensitiveOption);
    out.remove(codes);
    return out;
}

} // namespace

AmountParser::Result AmountParser::parse(const QString &text)
{
    if (text.trimmed().isEmpty())
        return { Status::Empty, 0 };

    QString s = stripDecorations(text);
    // A leading minus is refused here, so amounts are never negative; text that was only symbols
    // or codes ends up empty and counts as invalid, not as Empty.
    if (s.isEmpty() || s.startsWith(u'-'))
        return invalid();

    const bool hasComma = s.contains(u',');
    const bool hasPoint = s.contains(u'.');
    if (hasComma && hasPoint) {
        // With both marks present, the one used last is the decimal mark: "1.234,56" loses its
        // points and becomes "1234.56".
        const bool commaIsDecimal = s.lastIndexOf(u',') > s.lastIndexOf(u'.');
        const QChar decimal = commaIsDecimal ? u',' : u'.';
        s.remove(commaIsDecimal ? u'.' : u',');
        s[s.indexOf(decimal)] = u'.';
    } else if (hasComma) {
        static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+$"));
        static const QRegularExpression decimalComma(QStringLiteral("^[0-9]+,[0-9]{1,2}$"));
        if (grouped.match(s).hasMatch())
            s.remove(u',');
        else if (decimalComma.match(s).hasMatch())
            s.replace(u',', u'.');
        else
            return invalid();
    } else if (hasPoint) {
        static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
        // Only exact groups of three count as grouping, so "1.234" becomes 1234 whole units while
        // "12.5" stays a decimal.
        if (grouped.match(s).hasMatch())
            s.remove(u'.');
    }

    static const QRegularExpression amount(QStringLiteral("^([0-9]+)(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = amount.match(s);
    if (!match.hasMatch())
        return invalid();

    // Exact decimal arithmetic on the digits: no binary rounding, and an
    // amount that does not fit is refused rather than wrapped.
    qint64 whole = 0;
    for (QChar digit : match.captured(1)) {
        const int d = digit.unicode() - u'0';
        if (whole > (maxCents / 100 - d) / 10)
            return invalid();
        whole = whole * 10 + d;
    }
    QString fraction = match.captured(2);
    // A one-digit fraction is padded on the right: "12.5" gives whole 12 and minor 50, so 1250
    // cents.
    const qint64 minor = fraction.isEmpty() ? 0 : fraction.leftJustified(2, u'0').toLongLong();
    if (whole > (maxCents - minor) / 100)
        return invalid();
    return { Status::Valid, whole * 100 + minor };
}

} // namespace quillor::settings
