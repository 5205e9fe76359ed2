// What people type for money and times of day, and what it becomes.

#include "AmountParser.h"
#include "TimeOfDay.h"

#include <QTest>

using namespace quillor::settings;

// Two static parsers are tested through data-driven rows: AmountParser::parse, which gives a
// status and a number of cents, and TimeOfDay::parse and TimeOfDay::format, which give a status
// and an "HH:mm" text.
class TestParsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amount_data();
    void amount();
    void timeOfDay_data();
    void timeOfDay();
    void timeFormat_data();
    void timeFormat();
};

namespace {
// Negative sentinels in the cents column, which cannot clash with a real result because a valid
// amount is never negative.
constexpr qint64 Invalid = -1;
constexpr qint64 Empty = -2;
} // namespace

void TestParsers::amount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents"); // Invalid, Empty or the amount

    // decimal comma and point
    QTest::newRow("12,50") << "12,50" << qint64(1250);
    QTest::newRow("12.5") << "12.5" << qint64(1250);
    // A single decimal digit counts as tenths: "0,5" is 50 cents and "12.5" is 1250.
    QTest::newRow("one decimal comma") << "0,5" << qint64(50);
    QTest::newRow("whole") << "89" << qint64(8900);
    // both separators: the last one is the decimal mark
    QTest::newRow("1.234,56") << "1.234,56" << qint64(123456);
    QTest::newRow("1,234.56") << "1,234.56" << qint64(123456);
    QTest::newRow("1.234.567,8") << "1.234.567,8" << qint64(123456780);
    // After "1.234" the comma is the decimal mark, so a second comma has no valid reading.
    QTest::newRow("decimal mark twice") << "1.234,56,7" << Invalid;
    // a single separator followed by groups of three is grouping
    QTest::newRow("1.234") << "1.234" << qint64(123400);
    QTest::newRow("1,234") << "1,234" << qint64(123400);
    QTest::newRow("1,234,567") << "1,234,567" << qint64(123456700);
    QTest::newRow("1.234.567") << "1.234.567" << qint64(123456700);
    // Four digits after the separator fit neither a group of three nor at most two decimals.
    QTest::newRow("1,2345") << "1,2345" << Invalid;
    // Three digits after a single separator count as grouping only when the part before it is a
    // valid leading group of at most three digits. "1234" is not, and three decimals are not
    // allowed either.
    QTest::newRow("1234,567") << "1234,567" << Invalid;
    QTest::newRow("three decimals with a point") << "1.2345" << Invalid;
    QTest::newRow("1234.567 is not grouping") << "1234.567" << Invalid;
    // symbols, codes and white space
    QTest::newRow("€ 89,50") << "€ 89,50" << qint64(8950);
    // The currency code is matched in any case and may follow the amount.
    QTest::newRow("code after, any case") << "12,50 eur" << qint64(1250);
    QTest::newRow("dollar") << "$1,234.56" << qint64(123456);
    // Symbols are ignored wherever they stand, even two different ones, leaving 5 whole units.
    QTest::newRow("pound and yen") << "£5 ¥" << qint64(500);
    // U+00A0 and U+202F count as white space, so "1 234,56" reads as grouping with a comma
    // decimal.
    QTest::newRow("no-break spaces") << "1\u00a0234,56\u202f€" << qint64(123456);
    // Letters other than the accepted symbols and codes make the whole text invalid.
    QTest::newRow("other letters") << "12 CHF" << Invalid;
    // never negative, never empty
    QTest::newRow("-5") << "-5" << Invalid;
    // A minus sign is rejected even when it follows a symbol.
    QTest::newRow("minus after a symbol") << "€ -5" << Invalid;
    QTest::newRow("empty") << "" << Empty;
    QTest::newRow("blank") << "   " << Empty;
    QTest::newRow("symbol alone") << "€" << Invalid;
    QTest::newRow("point without digits before") << ".5" << Invalid;
    QTest::newRow("trailing point") << "5." << Invalid;
    QTest::newRow("letters") << "twelve" << Invalid;
    // exact decimal arithmetic, and no wrapping of huge amounts
    QTest::newRow("0.29 stays exact") << "0,29" << qint64(29);
    QTest::newRow("largest exact") << "90071992547409.91" << qint64(9007199254740991);
    // Amounts above the largest exact value are rejected, not rounded or wrapped, even by a single
    // cent.
    QTest::newRow("one cent beyond") << "90071992547409.92" << Invalid;
    QTest::newRow("far too large") << "99999999999999999999999" << Invalid;
}

void TestParsers::amount()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    // Only a Valid result is checked for its cents. For Empty and Invalid the status alone is
    // compared.
    const AmountParser::Result result = AmountParser::parse(text);
    if (cents == Empty) {
        QCOMPARE(result.status, AmountParser::Status::Empty);
    } else if (cents == Invalid) {
        QCOMPARE(result.status, AmountParser::Status::Invalid);
    } else {
        QCOMPARE(result.status, AmountParser::Status::Valid);
        QCOMPARE(result.cents, cents);
    }
}

void TestParsers::timeOfDay_data()
{
    QTest::addColumn<QString>("text");
    // Hours may have one or two digits, and the result is always zero-padded.
    QTest::addColumn<QString>("expected"); // "invalid", "" for no time, or "HH:mm"

    QTest::newRow("hours only") << "9"
                                << "09:00";
    QTest::newRow("colon") << "9:30"
                           << "09:30";
    QTest::newRow("point") << "21.15"
                           << "21:15";
    // Three digits run together read as one hour digit and two minute digits, four as two and two.
    QTest::newRow("digits run together, 3") << "930"
                                            << "09:30";
    QTest::newRow("digits run together, 4") << "1230"
                                            << "12:30";
    QTest::newRow("0730") << "0730"
                          << "07:30";
    // 12am is midnight and 12pm is noon. Any other pm hour gets 12 added, so "9.30 PM" becomes
    // 21:30.
    QTest::newRow("12am") << "12am"
                          << "00:00";
    QTest::newRow("12pm") << "12pm"
                          << "12:00";
    QTest::newRow("pm adds 12") << "9.30 PM"
                                << "21:30";
    QTest::newRow("am keeps") << "7:05am"
                              << "07:05";
    // Spaces are removed everywhere before parsing, even inside a number, so "1 0" reads as 10.
    QTest::newRow("spaces anywhere") << " 1 0 : 4 5 "
                                     << "10:45";
    QTest::newRow("midnight") << "0:00"
                              << "00:00";
    QTest::newRow("last minute") << "23:59"
                                 << "23:59";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "  "
                           << "";
    // After a separator the minutes need two digits, so "7.5" is not read as 07:05 or 07:30.
    QTest::newRow("7.5") << "7.5"
                         << "invalid";
    QTest::newRow("24:00") << "24:00"
                           << "invalid";
    QTest::newRow("minutes 60") << "12:60"
                                << "invalid";
    // With am or pm the hour must be 1 to 12, so both 13pm and 0am are invalid.
    QTest::newRow("13pm") << "13pm"
                          << "invalid";
    QTest::newRow("0am") << "0am"
                         << "invalid";
    QTest::newRow("separator without minutes") << "9:"
                                               << "invalid";
    // Five digits run together fit neither the three- nor the four-digit reading.
    QTest::newRow("three digit hours") << "12345"
                                       << "invalid";
    QTest::newRow("seconds") << "10:30:00"
                             << "invalid";
    QTest::newRow("words") << "noon"
                           << "invalid";
}

void TestParsers::timeOfDay()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const TimeOfDay::Result result = TimeOfDay::parse(text);
    // In the table an empty expected text stands for Status::Empty, and "invalid" stands for
    // Status::Invalid. Any other value is the "HH:mm" a Valid result must carry.
    if (expected.isEmpty()) {
        QCOMPARE(result.status, TimeOfDay::Status::Empty);
    } else if (expected == QLatin1String("invalid")) {
        QCOMPARE(result.status, TimeOfDay::Status::Invalid);
    } else {
        QCOMPARE(result.status, TimeOfDay::Status::Valid);
        QCOMPARE(result.time, expected);
    }
}

void TestParsers::timeFormat_data()
{
    QTest::addColumn<QString>("time");
    // The format is "24h" or "12h". In 12h form the hour has no leading zero and an AM or PM
    // suffix follows.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("24h unchanged") << "13:05"
                                   << "24h"
                                   << "13:05";
    QTest::newRow("afternoon") << "13:05"
                               << "12h"
                               << "1:05 PM";
    // Hour 0 shows as 12 AM, and hour 12 as 12 PM.
    QTest::newRow("just after midnight") << "00:30"
                                         << "12h"
                                         << "12:30 AM";
    QTest::newRow("noon") << "12:00"
                          << "12h"
                          << "12:00 PM";
    QTest::newRow("morning") << "09:45"
                             << "12h"
                             << "9:45 AM";
    QTest::newRow("late evening") << "23:59"
                                  << "12h"
                                  << "11:59 PM";
    // Text that is not a valid time, whether out of range or free text, comes back unchanged
    // rather than empty.
    QTest::newRow("not a time stays") << "25:00"
                                      << "12h"
                                      << "25:00";
    QTest::newRow("free text stays") << "soon"
                                     << "12h"
                                     << "soon";
}

void TestParsers::timeFormat()
{
    QFETCH(QString, time);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(TimeOfDay::format(time, format), expected);
}

QTEST_GUILESS_MAIN(TestParsers)
#include "tst_Parsers.moc"
