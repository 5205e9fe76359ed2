// The formatting bundle: "today" in the configured zone, dates, times,
// relative days, money, moments, due status and the time zone choices.
// Runs with TZ=Europe/Amsterdam (see quillor_add_test).

#include "CalendarDate.h"
#include "Formats.h"
#include "MoneyFormatter.h"
#include "SettingsCatalogue.h"
#include "TimeZones.h"

#include "Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::settings;

// Qt Test runs every private slot below as a test function, in declaration order. A slot ending in
// _data builds a table of named rows, and QTest runs the slot of the same name without the suffix
// once per row, and QFETCH reads that row's columns. initTestCase runs once before all of them.
class TestFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void todayInZone_data();
    void todayInZone();
    void refreshAtMidnight();
    void zoneChangeMovesToday();
    void date_data();
    void date();
    void dateFormatChoices();
    void relativeDay_data();
    void relativeDay();
    void calendarArithmetic();
    void moments();
    void currency_data();
    void currency();
    void currencyCentsAreExact();
    void everyOfferedPairIsUsable();
    void symbolAndPlainAmount_data();
    void symbolAndPlainAmount();
    void dueStatus_data();
    void dueStatus();
    void timeZoneChoices();
};

namespace {

// Parses ISO 8601 text and converts it to UTC, so a row holds one instant whatever offset its text
// carries. Every row here writes "Z" and a full time, so the conversion keeps the wall-clock
// digits as written.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Default settings with only the zone replaced, so every other field, such as the dd-MM-yyyy date
// format that the relativeDay and dueStatus rows expect, stays at its default.
Settings withZone(const QString &zone)
{
    Settings s;
    s.timeZone = zone;
    return s;
}

// ICU writes no-break spaces; rows use "_" for U+00A0 and "~" for U+202F.
QString spaces(QString text)
{
    // The two replacements touch different characters, so their order does not matter:
    // "€_1.234,56" becomes the euro sign, a U+00A0 and "1.234,56". A literal "_" or "~" cannot be
    // written in an expected text this way.
    return text.replace(u'_', QChar(0x00A0)).replace(u'~', QChar(0x202F));
}

} // namespace

void TestFormats::initTestCase()
{
    // Every expected Amsterdam wall-clock time and every device-zone fallback below assumes this
    // zone. In Qt Test a failure in initTestCase stops the remaining test functions, so a wrongly
    // configured run ends here and not in confusing row failures.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Amsterdam"));
}

void TestFormats::todayInZone_data()
{
    // The zone is the stored setting. The now column is the instant the fixed clock reports. The
    // today and time columns are the expected "yyyy-MM-dd" and "HH:mm" texts, and deviceZone says
    // whether Formats should have fallen back to the device's zone.
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("deviceZone");

    // 23:30 in Amsterdam (CET) on 1 March is already 2 March in Kiritimati (UTC+14).
    const QDateTime lateEvening = utc("2024-03-01T22:30:00Z");
    QTest::newRow("far east is a day ahead") << "Pacific/Kiritimati" << lateEvening << "2024-03-02"
                                             << "12:30" << false;
    QTest::newRow("the device's own zone") << "Europe/Amsterdam" << lateEvening << "2024-03-01"
                                           << "23:30" << false;
    // 03:00 UTC on 2 March minus five hours (EST) gives 22:00 on 1 March, so the date lags the UTC
    // date by one.
    QTest::newRow("west is still yesterday")
        << "America/New_York" << utc("2024-03-02T03:00:00Z") << "2024-03-01"
        << "22:00" << false;
    // In July Amsterdam is at UTC+2, so 22:30 UTC is 00:30 the next day. At the winter offset it
    // would still have been 1 July at 23:30.
    QTest::newRow("summer time in the zone")
        << "Europe/Amsterdam" << utc("2024-07-01T22:30:00Z") << "2024-07-02"
        << "00:30" << false;
    // The rows expect the device's Amsterdam results, 23:30 on 1 March, and deviceZone set.
    QTest::newRow("unknown zone falls back to the device")
        << "Mars/Olympus" << lateEvening << "2024-03-01"
        << "23:30" << true;
    QTest::newRow("empty zone falls back to the device") << "" << lateEvening << "2024-03-01"
                                                         << "23:30" << true;
}

void TestFormats::todayInZone()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, now);
    QFETCH(QString, today);
    QFETCH(QString, time);
    QFETCH(bool, deviceZone);

    // Formats takes its "now" from this clock, which is what lets each row pin the moment exactly.
    // The differing results per row depend on it.
    const FixedClock clock(now);
    const Formats formats(clock, withZone(zone));
    QCOMPARE(formats.today(), today);
    QCOMPARE(formats.currentTime(), time);
    QCOMPARE(formats.usingDeviceZone(), deviceZone);
    // Even after a fallback, timeZone() returns the stored text unchanged, "Mars/Olympus" or the
    // empty string. The fallback only affects the computed dates and times.
    QCOMPARE(formats.timeZone(), zone);
}

void TestFormats::refreshAtMidnight()
{
    // Default settings leave the zone empty, so Formats works in the device zone, Amsterdam at
    // UTC+1 in March.
    FixedClock clock(utc("2024-03-01T22:59:00Z")); // 23:59 in Amsterdam
    Formats formats(clock, Settings());
    // The spies count emissions from here on, so anything emitted during construction is not
    // counted.
    QSignalSpy today(&formats, &Formats::todayChanged);
    QSignalSpy time(&formats, &Formats::currentTimeChanged);

    // Thirty seconds later it is 23:59:30. The date and the "HH:mm" text are unchanged, so
    // refresh() must emit neither signal.
    clock.advanceMs(30'000);
    formats.refresh();
    QCOMPARE(today.count(), 0);
    QCOMPARE(time.count(), 0);

    // Another thirty seconds reaches exactly 00:00 on 2 March. Both the day and the minute text
    // change, and each signal is expected exactly once.
    clock.advanceMs(30'000);
    formats.refresh();
    QCOMPARE(today.count(), 1);
    QCOMPARE(time.count(), 1);
    QCOMPARE(formats.today(), QStringLiteral("2024-03-02"));
    QCOMPARE(formats.currentTime(), QStringLiteral("00:00"));
    // relativeDay measures against the refreshed today, so 1 March, which was "Today" a minute
    // earlier, is now one day back.
    QCOMPARE(formats.relativeDay(QStringLiteral("2024-03-01")), QStringLiteral("Yesterday"));
}

void TestFormats::zoneChangeMovesToday()
{
    // 22:30 UTC is 23:30 on 1 March in Amsterdam but 07:30 on 2 March in Tokyo (UTC+9). Moving the
    // zone therefore moves today across a date line.
    const FixedClock clock(utc("2024-03-01T22:30:00Z"));
    Formats formats(clock, Settings());
    QSignalSpy changed(&formats, &Formats::changed);
    QSignalSpy today(&formats, &Formats::todayChanged);

    // One real change is expected to emit changed and todayChanged once each and to leave
    // revision() at 1.
    formats.setSettings(withZone(QStringLiteral("Asia/Tokyo")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(today.count(), 1);
    QCOMPARE(formats.today(), QStringLiteral("2024-03-02"));
    QCOMPARE(formats.revision(), 1);

    // The same settings again change nothing.
    formats.setSettings(withZone(QStringLiteral("Asia/Tokyo")));
    // Settings equal to the current ones must not emit changed again.
    QCOMPARE(changed.count(), 1);
}

void TestFormats::date_data()
{
    // The format column uses Qt date-format letters: dd and MM are zero-padded, d is unpadded and
    // MMM is the short month name.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dd-MM-yyyy") << "dd-MM-yyyy"
                                << "2024-03-05"
                                << "05-03-2024";
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "2024-03-05"
                                << "05/03/2024";
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                << "2024-03-05"
                                << "03/05/2024";
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd"
                                << "2024-03-05"
                                << "2024-03-05";
    QTest::newRow("d MMM yyyy") << "d MMM yyyy"
                                << "2024-03-05"
                                << "5 Mar 2024";
    QTest::newRow("d MMM yyyy, two-digit day") << "d MMM yyyy"
                                               << "2024-12-25"
                                               << "25 Dec 2024";
    QTest::newRow("leap day") << "dd-MM-yyyy"
                              << "2024-02-29"
                              << "29-02-2024";
    // 2023 is not a leap year, so this input is not a real date, and the rows expect it back
    // unchanged rather than rolled over to 1 March.
    QTest::newRow("not a date: no leap day") << "dd-MM-yyyy"
                                             << "2023-02-29"
                                             << "2023-02-29";
    QTest::newRow("not a date: text") << "d MMM yyyy"
                                      << "someday"
                                      << "someday";
    // Only a bare yyyy-MM-dd date is reformatted. Input with a time part, free text or an empty
    // string comes back exactly as given.
    QTest::newRow("not a date: timestamp") << "dd-MM-yyyy"
                                           << "2024-03-05T10:00"
                                           << "2024-03-05T10:00";
    QTest::newRow("empty") << "dd-MM-yyyy"
                           << ""
                           << "";
}

void TestFormats::date()
{
    QFETCH(QString, format);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    // English month names whatever the system locale says.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    Settings s;
    s.dateFormat = format;
    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, s);
    QCOMPARE(formats.date(input), expected);
    // Restores the default locale, so later test functions do not run under the Dutch one.
    QLocale::setDefault(QLocale::c());
}

void TestFormats::dateFormatChoices()
{
    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, Settings());
    // Each choice is a QVariant holding a map whose "label" entry shows the clock's today in that
    // format. After two spaces comes the pattern in lower case.
    QStringList labels;
    for (const QVariant &choice : formats.dateFormatChoices())
        labels.append(choice.toMap().value(QStringLiteral("label")).toString());
    // The five choices appear in the same order as the first five date_data rows, each applied to
    // 1 March 2024.
    QCOMPARE(labels,
        (QStringList { "01-03-2024  (dd-mm-yyyy)", "01/03/2024  (dd/mm/yyyy)",
            "03/01/2024  (mm/dd/yyyy)", "2024-03-01  (yyyy-mm-dd)", "1 Mar 2024  (d mmm yyyy)" }));
}

void TestFormats::relativeDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");

    // Today is Friday 1 March 2024.
    QTest::newRow("today") << "2024-03-01"
                           << "Today";
    QTest::newRow("tomorrow") << "2024-03-02"
                              << "Tomorrow";
    QTest::newRow("yesterday") << "2024-02-29"
                               << "Yesterday";
    // Days two to six ahead show the weekday name. Friday 1 March plus two days is Sunday, and
    // plus six days is Thursday.
    QTest::newRow("2 days ahead") << "2024-03-03"
                                  << "Sunday";
    QTest::newRow("6 days ahead") << "2024-03-07"
                                  << "Thursday";
    // A week or more ahead shows the date in the default dd-MM-yyyy format.
    QTest::newRow("7 days ahead") << "2024-03-08"
                                  << "08-03-2024";
    // Only yesterday gets a word in the past. Two or more days back is a plain date.
    QTest::newRow("2 days back") << "2024-02-28"
                                 << "28-02-2024";
    QTest::newRow("not a date") << "soon"
                                << "soon";
}

void TestFormats::relativeDay()
{
    QFETCH(QString, date);
    QFETCH(QString, expected);
    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, Settings());
    QCOMPARE(formats.relativeDay(date), expected);
}

// CalendarDate works on "yyyy-MM-dd" texts, not on instants. addDays returns an empty string for
// an invalid input, and daysBetween returns nullopt in that case.
void TestFormats::calendarArithmetic()
{
    // Across the change to summer time (31 March 2024 in Amsterdam) and a leap day.
    QCOMPARE(CalendarDate::addDays(QStringLiteral("2024-03-30"), 2), QStringLiteral("2024-04-01"));
    QCOMPARE(CalendarDate::addDays(QStringLiteral("2024-02-28"), 1), QStringLiteral("2024-02-29"));
    QCOMPARE(CalendarDate::addDays(QStringLiteral("2024-01-01"), -1), QStringLiteral("2023-12-31"));
    QCOMPARE(CalendarDate::addDays(QStringLiteral("2024-13-01"), 1), QString());
    QCOMPARE(CalendarDate::daysBetween(QStringLiteral("2024-03-30"), QStringLiteral("2024-04-02")),
        std::optional<qint64>(3));
    // The result is signed: the second date is earlier, giving -365. In the leap year 2024, 1
    // January to 31 December spans 365 days.
    QCOMPARE(CalendarDate::daysBetween(QStringLiteral("2024-12-31"), QStringLiteral("2024-01-01")),
        std::optional<qint64>(-365));
    QCOMPARE(CalendarDate::daysBetween(QStringLiteral("2024-03-01"), QStringLiteral("tomorrow")),
        std::nullopt);

    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, Settings());
    // Formats wraps the same count in a QVariant holding a qint64, and returns a null QVariant
    // where CalendarDate gives nullopt.
    QCOMPARE(formats.daysBetween(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-11")),
        QVariant(qint64(10)));
    QVERIFY(formats.daysBetween(QStringLiteral("x"), QStringLiteral("2024-03-11")).isNull());
}

void TestFormats::moments()
{
    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    // The moment texts are UTC timestamps with milliseconds. dateOfMoment and timeOfMoment render
    // them in the configured zone.
    Formats formats(clock, withZone(QStringLiteral("Asia/Tokyo")));
    // 20:30 UTC is 05:30 the next morning in Tokyo.
    QCOMPARE(formats.dateOfMoment(QStringLiteral("2024-03-01T20:30:00.000Z")),
        QStringLiteral("2024-03-02"));
    QCOMPARE(
        formats.timeOfMoment(QStringLiteral("2024-03-01T20:30:00.000Z")), QStringLiteral("05:30"));
    // When the text after the date part does not parse, dateOfMoment still yields the leading
    // date. timeOfMoment has nothing to show, and gives an empty string.
    QCOMPARE(
        formats.dateOfMoment(QStringLiteral("2024-03-01Tgarbage")), QStringLiteral("2024-03-01"));
    QCOMPARE(formats.timeOfMoment(QStringLiteral("garbage")), QString());

    // After setSettings the same instant is read in Amsterdam at UTC+1: 20:30 UTC is 21:30 on the
    // same day, so the zone change applies to later calls on the same object.
    formats.setSettings(withZone(QStringLiteral("Europe/Amsterdam")));
    QCOMPARE(formats.dateOfMoment(QStringLiteral("2024-03-01T20:30:00.000Z")),
        QStringLiteral("2024-03-01"));
    QCOMPARE(
        formats.timeOfMoment(QStringLiteral("2024-03-01T20:30:00.000Z")), QStringLiteral("21:30"));
}

void TestFormats::currency_data()
{
    // The locale and currency columns become the number locale and currency settings. The expected
    // text is for the double amount, and the same text must come from the cents path.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nl-NL EUR") << "nl-NL"
                               << "EUR" << 1234.56 << spaces("€_1.234,56");
    QTest::newRow("nl-NL USD") << "nl-NL"
                               << "USD" << 1234.56 << spaces("US$_1.234,56");
    QTest::newRow("en-GB GBP") << "en-GB"
                               << "GBP" << 1234.56 << "£1,234.56";
    QTest::newRow("en-US USD") << "en-US"
                               << "USD" << 1234.56 << "$1,234.56";
    QTest::newRow("en-US EUR") << "en-US"
                               << "EUR" << 12.5 << "€12.50";
    QTest::newRow("de-DE EUR") << "de-DE"
                               << "EUR" << 1234.56 << spaces("1.234,56_€");
    QTest::newRow("de-DE CHF") << "de-DE"
                               << "CHF" << 1234.56 << spaces("1.234,56_CHF");
    QTest::newRow("fr-FR EUR") << "fr-FR"
                               << "EUR" << 1234.56 << spaces("1~234,56_€");
    QTest::newRow("en-GB MAD") << "en-GB"
                               << "MAD" << 1234.56 << spaces("MAD_1,234.56");
    QTest::newRow("nl-NL TRY") << "nl-NL"
                               << "TRY" << 1234.56 << spaces("TRY_1.234,56");
    // The yen has no minor unit.
    QTest::newRow("en-US JPY") << "en-US"
                               << "JPY" << 1234.56 << "¥1,235";
    QTest::newRow("nl-NL JPY") << "nl-NL"
                               << "JPY" << 1234.0 << spaces("JP¥_1.234");
    // In nl-NL the minus sign sits between the symbol and the digits, not before the symbol.
    QTest::newRow("negative") << "nl-NL"
                              << "EUR" << -5.0 << spaces("€_-5,00");
    // Not usable: the code, a space and two decimals with a point.
    QTest::newRow("unknown currency") << "nl-NL"
                                      << "ABC" << 12.5 << "ABC 12.50";
    // The fallback form has no grouping, as the malformed-locale row shows with "1234.50".
    QTest::newRow("unknown locale") << "xx-YY"
                                    << "EUR" << 12.5 << "EUR 12.50";
    QTest::newRow("malformed locale") << "!!"
                                      << "EUR" << 1234.5 << "EUR 1234.50";
    // The fallback always prints two decimals, even for a currency whose usable form has none.
    QTest::newRow("fallback keeps two decimals for yen") << "zz"
                                                         << "JPY" << 1234.0 << "JPY 1234.00";
}

void TestFormats::currency()
{
    QFETCH(QString, locale);
    QFETCH(QString, currency);
    QFETCH(double, amount);
    QFETCH(QString, expected);

    Settings s;
    s.numberLocale = locale;
    s.currency = currency;
    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, s);
    QCOMPARE(formats.currency(amount), expected);
    // Cents are divided by 100 first.
    QCOMPARE(formats.currencyCents(qRound64(amount * 100)), expected);
}

void TestFormats::currencyCentsAreExact()
{
    // MoneyFormatter is used directly here with a locale and a currency code, without going
    // through Formats or Settings.
    const MoneyFormatter money(QStringLiteral("en-US"), QStringLiteral("USD"));
    // The largest cent count this project treats as exact must print every digit. Dividing it by
    // 100 in a double would lose the last cent.
    QCOMPARE(money.formatCents(9007199254740991LL), QStringLiteral("$90,071,992,547,409.91"));
    // 29 cents must read "$0.29" exactly, which a binary 0.29 does not represent.
    QCOMPARE(money.formatCents(29), QStringLiteral("$0.29"));
    const MoneyFormatter fallback(QStringLiteral("en-US"), QStringLiteral("XYZ"));
    // The fallback puts the minus after the code and pads the cents to two digits: -5 cents reads
    // "-0.05".
    QCOMPARE(fallback.formatCents(-5), QStringLiteral("XYZ -0.05"));
}

// Every number format crossed with every currency offered by the catalogue must be usable, so a
// person picking any pair never sees the fallback form. A failure message names the pair.
void TestFormats::everyOfferedPairIsUsable()
{
    for (const auto &locale : SettingsCatalogue::numberFormats()) {
        for (const auto &currency : SettingsCatalogue::currencies()) {
            const MoneyFormatter money(locale.value, currency.value);
            QVERIFY2(money.isUsable(), qPrintable(locale.value + u' ' + currency.value));
        }
    }
}

void TestFormats::symbolAndPlainAmount_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("symbol");
    // The decimal column is the locale's decimal separator. The symbol falls back to the code
    // where the locale has none, as for CHF in en-GB, or where the currency or locale is unknown.
    QTest::addColumn<QString>("plain"); // 123450 cents after editing
    QTest::addColumn<QString>("decimal");

    QTest::newRow("nl-NL EUR") << "nl-NL"
                               << "EUR"
                               << "€"
                               << "1234,50"
                               << ",";
    QTest::newRow("en-US USD") << "en-US"
                               << "USD"
                               << "$"
                               << "1234.50"
                               << ".";
    QTest::newRow("nl-NL USD") << "nl-NL"
                               << "USD"
                               << "US$"
                               << "1234,50"
                               << ",";
    QTest::newRow("fr-FR GBP") << "fr-FR"
                               << "GBP"
                               << "£GB"
                               << "1234,50"
                               << ",";
    QTest::newRow("en-GB CHF, no symbol") << "en-GB"
                                          << "CHF"
                                          << "CHF"
                                          << "1234.50"
                                          << ".";
    QTest::newRow("unknown currency") << "de-DE"
                                      << "ABC"
                                      << "ABC"
                                      << "1234,50"
                                      << ",";
    QTest::newRow("unknown locale") << "zz"
                                    << "EUR"
                                    << "EUR"
                                    << "1234.50"
                                    << ".";
}

void TestFormats::symbolAndPlainAmount()
{
    QFETCH(QString, locale);
    QFETCH(QString, currency);
    QFETCH(QString, symbol);
    QFETCH(QString, plain);
    QFETCH(QString, decimal);

    const MoneyFormatter money(locale, currency);
    QCOMPARE(money.symbol(), symbol);
    // plainAmount has no grouping and no symbol, only the locale's decimal mark: 123450 cents
    // becomes "1234,50" or "1234.50".
    QCOMPARE(money.plainAmount(123450), plain);
    QCOMPARE(money.decimalSeparator(), decimal);
}

void TestFormats::dueStatus_data()
{
    // A date with a window of days in which it counts as "soon". The expected status, the day
    // distance, the attention flag and the text built from the two labels passed to dueStatus.
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<bool>("attention");
    QTest::addColumn<QString>("text");

    // Today is 1 March 2024; labels "Expires" / "Expired".
    QTest::newRow("no date") << "" << 30 << "none" << qint64(0) << false << "No date";
    // For an overdue date, days holds the number of days past, positive, not a negative
    // difference.
    QTest::newRow("yesterday") << "2024-02-29" << 30 << "overdue" << qint64(1) << true
                               << "Expired yesterday";
    QTest::newRow("days ago") << "2024-02-20" << 30 << "overdue" << qint64(10) << true
                              << "Expired 10 days ago";
    QTest::newRow("today") << "2024-03-01" << 30 << "today" << qint64(0) << true << "Expires today";
    QTest::newRow("tomorrow") << "2024-03-02" << 30 << "soon" << qint64(1) << true
                              << "Expires tomorrow";
    // The window includes its last day: 31 March is 30 days away with a window of 30, so it is
    // still "soon".
    QTest::newRow("last day of the window")
        << "2024-03-31" << 30 << "soon" << qint64(30) << true << "Expires in 30 days";
    // Beyond the window there is no attention, and the text is the label followed by the date in
    // the default dd-MM-yyyy format.
    QTest::newRow("just past the window")
        << "2024-04-01" << 30 << "later" << qint64(31) << false << "Expires 01-04-2024";
    // With a window of 0 not even tomorrow counts as soon. Only today and overdue dates still need
    // attention.
    QTest::newRow("no window") << "2024-03-02" << 0 << "later" << qint64(1) << false
                               << "Expires 02-03-2024";
}

void TestFormats::dueStatus()
{
    QFETCH(QString, date);
    QFETCH(int, window);
    QFETCH(QString, status);
    QFETCH(qint64, days);
    QFETCH(bool, attention);
    QFETCH(QString, text);

    const FixedClock clock(utc("2024-03-01T12:00:00Z"));
    const Formats formats(clock, Settings());
    // The result is a map with the keys status, days, needsAttention and text. The two labels are
    // supplied by the caller and joined into the text.
    const QVariantMap result
        = formats.dueStatus(date, window, QStringLiteral("Expires"), QStringLiteral("Expired"));
    QCOMPARE(result.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(result.value(QStringLiteral("days")).toLongLong(), days);
    QCOMPARE(result.value(QStringLiteral("needsAttention")).toBool(), attention);
    QCOMPARE(result.value(QStringLiteral("text")).toString(), text);
}

void TestFormats::timeZoneChoices()
{
    // The platform's own zone list, more than 100 entries, with Amsterdam first and only once.
    const QList<TimeZones::Choice> platform = TimeZones::choices();
    QVERIFY(platform.size() > 100);
    QCOMPARE(platform.first().id, QStringLiteral("Europe/Amsterdam"));
    QCOMPARE(
        std::count_if(platform.cbegin(), platform.cend(),
            [](const TimeZones::Choice &c) { return c.id == QLatin1String("Europe/Amsterdam"); }),
        1);
    for (const TimeZones::Choice &choice : platform) {
        // Each offered id must pass isUsable, and none may be a fixed offset named "UTC+", so
        // every choice is a named zone.
        QVERIFY2(TimeZones::isUsable(choice.id), qPrintable(choice.id));
        QVERIFY2(!choice.id.startsWith(QLatin1String("UTC+")), qPrintable(choice.id));
        // Labels turn each underscore into a space. New York is checked explicitly below.
        QVERIFY(!choice.label.contains(u'_'));
    }
    const auto newYork = std::find_if(platform.cbegin(), platform.cend(),
        [](const TimeZones::Choice &c) { return c.id == QLatin1String("America/New_York"); });
    QVERIFY(newYork != platform.cend());
    QCOMPARE(newYork->label, QStringLiteral("America/New York"));

    // A platform that lists nothing offers four zones.
    QStringList fallback;
    // An empty platform list gives these four zones, in this order.
    for (const TimeZones::Choice &choice : TimeZones::choicesFrom({}))
        fallback.append(choice.id);
    QCOMPARE(
        fallback, (QStringList { "Europe/Amsterdam", "Europe/London", "America/New_York", "UTC" }));

    // Amsterdam is added at the front when the platform lacks it.
    const QList<TimeZones::Choice> added = TimeZones::choicesFrom({ "Asia/Tokyo", "UTC+01:00" });
    // "UTC+01:00" is dropped, so only Tokyo remains, with Amsterdam placed before it, for two
    // entries and not three.
    QCOMPARE(added.size(), 2);
    QCOMPARE(added.at(0).id, QStringLiteral("Europe/Amsterdam"));
    QCOMPARE(added.at(1).id, QStringLiteral("Asia/Tokyo"));

    // An unknown name and the empty string are both rejected. These are the same inputs
    // todayInZone expects to fall back to the device zone.
    QVERIFY(!TimeZones::isUsable(QStringLiteral("Mars/Olympus")));
    QVERIFY(!TimeZones::isUsable(QString()));
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_Formats.moc"
