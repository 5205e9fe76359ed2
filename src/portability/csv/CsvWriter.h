#pragma once

// Spreadsheet files: UTF-8 with a byte-order mark, a header line, one line
// per record, every line ending in CR LF (the last too).
//
// The separator follows the number locale: ";" when it writes 1.5 with a
// decimal comma, else ","; amounts and measurements then use "," or "." as
// their decimal mark. A value is written as: nothing -> empty field, a
// boolean -> "yes"/"no", a number -> its shortest text, a text -> itself.
// Texts that a spreadsheet would run as a formula (starting with "=", "+",
// "-", "@", a tab or a carriage return) get a "'" in front, unless the whole
// text is a negative number ("-12", "-3,5"). A field holding a double
// quote, CR, LF or the separator is quoted, inner quotes doubled.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariantList>

namespace quillor::csv {

class CsvWriter {
public:
    // `decimalSeparator` is the number locale's decimal mark ("," or ".").
    explicit CsvWriter(const QString &decimalSeparator);

    QChar separator() const { return m_separator; }
    QChar decimalMark() const { return m_decimalMark; }

    // Header line first, then the rows.
    void addRow(const QVariantList &values);
    void addRow(const QStringList &texts);
    int rowCount() const { return m_rows; }

    // Cents / 100 with exactly two decimals, no grouping, no currency sign.
    QString amount(qint64 cents) const;
    // Hours and the like written as an amount: rounded to two decimals.
    QString amountOf(double value) const;
    // Rounded to `decimals`, shortest form (no trailing zeros).
    QString measurement(double value, int decimals) const;

    // One field as it goes into the file (guarded, quoted when needed).
    QString field(const QVariant &value) const;

    // The whole file: byte-order mark and every line so far.
    QByteArray bytes() const;

    // "quillor-{key}-{yyyy-MM-dd}.csv"
    static QString fileName(const QString &key, const QDate &today);

private:
    QString withMark(const QString &pointText) const;

    QChar m_separator;
    QChar m_decimalMark;
    QString m_text;
    int m_rows = 0;
};

} // namespace quillor::csv
