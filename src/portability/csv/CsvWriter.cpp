/*
 * Builds one CSV file in memory. The constructor picks the separator and decimal mark from the
 * locale's decimal separator. Each addRow turns its values into guarded, quoted fields and appends
 * them with CR LF, and bytes() puts the UTF-8 byte-order mark in front of the text gathered so
 * far. The amount and measurement helpers return plain strings, which rows then pass through field
 * like any other text.
 */
#include "CsvWriter.h"

#include <QRegularExpression>

#include <cmath>

namespace quillor::csv {

namespace {

bool isNegativeNumber(const QString &text)
{
    // Matches "-12", "-3.5" and "-3,5" but not "-1e5" or "-12abc", so only plain negative numbers
    // escape the apostrophe prefix.
    static const QRegularExpression pattern(QStringLiteral("^-[0-9]+([.,][0-9]+)?$"));
    return pattern.match(text).hasMatch();
}

QString numberText(double value)
{
    // NaN and infinity give an empty field.
    if (std::isnan(value) || std::isinf(value))
        return QString();
    // Whole doubles below 1e15 print with no fraction, e.g. 3.0 gives "3". Other values use up to
    // 15 significant digits, e.g. 0.1 gives "0.1".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

} // namespace

// Only exactly "," selects the ";" separator with a comma mark. Any other input, the empty string
// included, gives "," and ".".
CsvWriter::CsvWriter(const QString &decimalSeparator)
    : m_separator(decimalSeparator == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(','))
    , m_decimalMark(decimalSeparator == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.'))
{
}

QString CsvWriter::withMark(const QString &pointText) const
{
    if (m_decimalMark == QLatin1Char('.'))
        return pointText;
    QString text = pointText;
    text.replace(QLatin1Char('.'), m_decimalMark);
    return text;
}

QString CsvWriter::amount(qint64 cents) const
{
    const bool negative = cents < 0;
    // Working out -(cents + 1) + 1 in unsigned arithmetic avoids negating the smallest qint64,
    // which has no positive counterpart. Example: -5 gives magnitude 5 and then "-0.05" (or
    // "-0,05").
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    const QString text = QString::number(magnitude / 100) + m_decimalMark
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString CsvWriter::amountOf(double value) const
{
    return amount(qint64(std::llround(value * 100)));
}

QString CsvWriter::measurement(double value, int decimals) const
{
    // Example with decimals 3: 12.34 prints as "12.340" and loses its trailing zero to give
    // "12.34"; 5.0 becomes "5" once the bare point is dropped; -0.0001 rounds to "-0", which is
    // rewritten as "0".
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return withMark(text);
}

QString CsvWriter::field(const QVariant &value) const
{
    QString text;
    if (!value.isValid() || value.isNull()) {
        return QString();
    } else if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        text = numberText(value.toDouble());
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
               || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
        text = value.toString();
    } else {
        text = value.toString();
        if (!text.isEmpty()) {
            const QChar first = text.front();
            const bool risky = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
                || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
            // "=SUM(A1)" becomes "'=SUM(A1)", while "-3,5" stays as it is.
            if (risky && !isNegativeNumber(text))
                text.prepend(QLatin1Char('\''));
        }
    }
    // With ";" as the separator a comma needs no quotes. He said "hi" becomes "He said ""hi"""
    // with the quotes around it.
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || text.contains(m_separator)) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

void CsvWriter::addRow(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_text += m_separator;
        m_text += field(values[i]);
    }
    // Every row, the last included, ends in CR LF, and the header line counts toward m_rows.
    m_text += QLatin1String("\r\n");
    ++m_rows;
}

void CsvWriter::addRow(const QStringList &texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values.append(text);
    addRow(values);
}

QByteArray CsvWriter::bytes() const
{
    return QByteArray("\xEF\xBB\xBF") + m_text.toUtf8();
}

QString CsvWriter::fileName(const QString &key, const QDate &today)
{
    return QStringLiteral("quillor-%1-%2.csv").arg(key, today.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace quillor::csv
