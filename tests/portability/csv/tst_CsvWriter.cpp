// The spreadsheet file writer: separator and decimal mark per number
// locale, amounts and measurements, the formula guard (and the negative
// numbers it lets through), quoting, byte-order mark and CR LF line ends.

#include "CsvWriter.h"

#include <QTest>

using quillor::csv::CsvWriter;

// The constructor takes the decimal mark: "," gives a ';' separator and "." gives a ',' separator.
class CsvWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void separatorAndNumbersFollowTheLocale()
    {
        const CsvWriter comma(QStringLiteral(","));
        QCOMPARE(comma.separator(), QLatin1Char(';'));
        // amount() takes cents, with no thousands grouping: 123456 gives "1234,56" and -5 gives
        // "-0,05".
        QCOMPARE(comma.amount(123456), QStringLiteral("1234,56"));
        QCOMPARE(comma.amount(-5), QStringLiteral("-0,05"));
        QCOMPARE(comma.amount(0), QStringLiteral("0,00"));
        // amountOf() rounds to two decimals; adding 1e-9 makes 1.005 round up to 1,01.
        QCOMPARE(comma.amountOf(1.005 + 1e-9), QStringLiteral("1,01"));
        // measurement() takes a maximum number of decimals and drops trailing zeros. 2.25 at one
        // decimal gives 2,3, and -0.01 rounds to "0", with no minus sign.
        QCOMPARE(comma.measurement(1.50, 2), QStringLiteral("1,5"));
        QCOMPARE(comma.measurement(3.0, 3), QStringLiteral("3"));
        QCOMPARE(comma.measurement(2.25, 1), QStringLiteral("2,3"));
        QCOMPARE(comma.measurement(-0.01, 1), QStringLiteral("0"));

        const CsvWriter point(QStringLiteral("."));
        QCOMPARE(point.separator(), QLatin1Char(','));
        QCOMPARE(point.amount(123456), QStringLiteral("1234.56"));
        // The smallest qint64 number of cents is formatted in full, sign and all.
        QCOMPARE(point.amount(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758.08"));
        QCOMPARE(point.measurement(12.3456, 3), QStringLiteral("12.346"));
    }

    void fields_data()
    {
        // semicolonFile is the result from the "," writer, and commaFile the result from the "."
        // writer.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("semicolonFile");
        QTest::addColumn<QString>("commaFile");
        QTest::newRow("nothing") << QVariant() << "" << "";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "" << "";
        QTest::newRow("true") << QVariant(true) << "yes" << "yes";
        QTest::newRow("false") << QVariant(false) << "no" << "no";
        QTest::newRow("number -5") << QVariant(-5) << "-5" << "-5";
        QTest::newRow("number 2.5") << QVariant(2.5) << "2.5" << "2.5";
        // A leading =, +, @, tab or CR gets a ' prefix; a CR also forces quotes.
        QTest::newRow("formula") << QVariant("=SUM(A1:A9)") << "'=SUM(A1:A9)" << "'=SUM(A1:A9)";
        QTest::newRow("plus") << QVariant("+31 6 1234") << "'+31 6 1234" << "'+31 6 1234";
        QTest::newRow("at") << QVariant("@home") << "'@home" << "'@home";
        QTest::newRow("tab") << QVariant("\tx") << "'\tx" << "'\tx";
        QTest::newRow("carriage return") << QVariant("\rx") << "\"'\rx\"" << "\"'\rx\"";
        // A leading minus gets the prefix unless the whole text reads as a negative number with
        // either decimal mark. "-3,5" then needs quotes only where ',' is the separator.
        QTest::newRow("minus text") << QVariant("-abc") << "'-abc" << "'-abc";
        QTest::newRow("negative text, comma") << QVariant("-3,5") << "-3,5" << "\"-3,5\"";
        QTest::newRow("negative text, point") << QVariant("-12.25") << "-12.25" << "-12.25";
        QTest::newRow("negative then text") << QVariant("-1+1") << "'-1+1" << "'-1+1";
        // Quotes inside a field are doubled and the field is quoted.
        QTest::newRow("quote") << QVariant("say \"hi\"") << "\"say \"\"hi\"\"\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << QVariant("a\nb") << "\"a\nb\"" << "\"a\nb\"";
        // Only the file's own separator forces quotes.
        QTest::newRow("semicolon") << QVariant("a;b") << "\"a;b\"" << "a;b";
        QTest::newRow("comma") << QVariant("a,b") << "a,b" << "\"a,b\"";
        QTest::newRow("equals inside") << QVariant("a=b") << "a=b" << "a=b";
    }
    void fields()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, semicolonFile);
        QFETCH(QString, commaFile);
        QCOMPARE(CsvWriter(QStringLiteral(",")).field(value), semicolonFile);
        QCOMPARE(CsvWriter(QStringLiteral(".")).field(value), commaFile);
    }

    void fileBytes()
    {
        CsvWriter writer(QStringLiteral(","));
        writer.addRow(QStringList { QStringLiteral("Name"), QStringLiteral("Amount") });
        writer.addRow(QVariantList { QStringLiteral("Café"), writer.amount(1250) });
        QCOMPARE(writer.rowCount(), 2);
        // The bytes open with the UTF-8 byte-order mark, and every row ends in CR LF, the last one
        // too.
        QCOMPARE(writer.bytes(), QByteArray("\xEF\xBB\xBFName;Amount\r\nCaf\xC3\xA9;12,50\r\n"));
        // The file name is "quillor-", then the given name, then the ISO date and ".csv".
        QCOMPARE(CsvWriter::fileName(QStringLiteral("peActivities"), QDate(2026, 12, 15)),
                 QStringLiteral("quillor-peActivities-2026-12-15.csv"));
    }
};

QTEST_GUILESS_MAIN(CsvWriterTest)
#include "tst_CsvWriter.moc"
