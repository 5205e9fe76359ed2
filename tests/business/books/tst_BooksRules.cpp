// The arithmetic of the books as tables: durations, H:MM, invoice numbers,
// expected hours by a day, timer stops, line amounts and BTW totals, lines
// made from time, display statuses, quarters with credits across them and
// the numbering check.

#include "BooksRules.h"

#include "Conventions.h"

#include <QTest>

using namespace quillor;
using namespace quillor::business;
using records::Record;
using records::Value;
using records::ValueList;

Q_DECLARE_METATYPE(std::optional<int>)

class BooksRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void durations_data();
    void durations();
    void hoursMinutes();
    void invoiceNumbers_data();
    void invoiceNumbers();
    void expectedMinutes_data();
    void expectedMinutes();
    void timerStops();
    void lineAmounts_data();
    void lineAmounts();
    void totalsGroupPerRate();
    void linesFromTimeGroupByProject();
    void creditInvoicesAreNeverOverdue();
    void relinkKeepsOtherInvoicesLinks();
    void quarterWithCreditAcrossIt();
    void numberingGapsAndDuplicates();
    void btwPart();
};

namespace {

// newLine takes the rate before the price, the reverse of this helper's order; quantity and the
// reverse-charge flag are then set on the line it returns.
Record line(double quantity, qint64 price, double rate, bool reverse = false)
{
    Record l = BooksRules::newLine(rate, price);
    l.set(InvoiceLineField::Quantity, quantity);
    l.set(InvoiceLineField::ReverseCharge, reverse);
    return l;
}

// Builds a time entry with a fresh id; an empty invoiceId is stored as a null value, not an empty
// string, which is how a released entry looks in the relink test.
Record entry(const QString &date, int minutes, const QString &project = {}, const QString &invoiceId = {})
{
    Record e = BusinessSchemas::timeEntry().blank();
    e.set(TimeEntryField::Id, records::Conventions::newId());
    e.set(TimeEntryField::Date, Value::date(QDate::fromString(date, Qt::ISODate)));
    e.set(TimeEntryField::Minutes, minutes);
    e.set(TimeEntryField::Project, project);
    e.set(TimeEntryField::InvoiceId, invoiceId.isEmpty() ? Value(nullptr) : Value(invoiceId));
    return e;
}

// The due date equals the issue date, so a sent invoice is overdue on any later day; year and
// sequence are set only for a non-zero year, leaving the invoice unnumbered otherwise.
Record invoice(const QString &kind, const QString &status, const QString &issueDate, QList<Record> lines,
               int year = 0, int sequence = 0)
{
    Record i = BusinessSchemas::invoice().blank();
    i.set(InvoiceField::Id, records::Conventions::newId());
    i.set(InvoiceField::Kind, kind);
    i.set(InvoiceField::Status, status);
    i.set(InvoiceField::IssueDate, Value::date(QDate::fromString(issueDate, Qt::ISODate)));
    i.set(InvoiceField::DueDate, Value::date(QDate::fromString(issueDate, Qt::ISODate)));
    ValueList values;
    for (const Record &l : lines)
        values.append(Value(l));
    i.set(InvoiceField::Lines, values);
    if (year) {
        i.set(InvoiceField::Year, year);
        i.set(InvoiceField::Sequence, sequence);
    }
    return i;
}

} // namespace

void BooksRulesTest::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes"); // -1: no result
    // A bare number counts as hours: "90" is 90 × 60 = 5400 minutes, "0.25" is 15, and a comma
    // serves as a decimal point. After a colon the minutes need two digits below 60, so "1:5" and
    // "1:60" give nothing, as do "1h30", a sign and blank text.
    const std::pair<const char *, int> cases[] = {
        { "1:30", 90 }, { "0:45", 45 }, { "1h30m", 90 }, { "1 h 30 min", 90 }, { "2h", 120 }, { "90m", 90 },
        { "90 MIN", 90 }, { "1,5", 90 }, { "1.5", 90 }, { "0.25", 15 }, { "8u", 480 }, { "90", 5400 },
        { "200", 12000 }, { "1h30", -1 }, { "1:60", -1 }, { "1,333", -1 }, { "1000:00", -1 }, { "", -1 },
        { "   ", -1 }, { "h", -1 }, { "-1", -1 }, { "1:5", -1 },
    };
    for (const auto &[text, minutes] : cases)
        QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << minutes;
}

void BooksRulesTest::durations()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    const auto parsed = BooksRules::parseDuration(text);
    QCOMPARE(parsed.value_or(-1), minutes);
}

void BooksRulesTest::hoursMinutes()
{
    // Hours are not padded and minutes take two digits: 5 gives "0:05", 600 gives "10:00".
    QCOMPARE(BooksRules::hoursMinutes(90), QStringLiteral("1:30"));
    QCOMPARE(BooksRules::hoursMinutes(5), QStringLiteral("0:05"));
    QCOMPARE(BooksRules::hoursMinutes(600), QStringLiteral("10:00"));
    QCOMPARE(BooksRules::hoursMinutes(0), QStringLiteral("0:00"));
}

void BooksRulesTest::invoiceNumbers_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("number");
    // {YYYY} is the full year, {YY} its last two digits, and a run of N pads the sequence with
    // zeros to the run's length: 7 in {NNN} is "007". A longer sequence is not cut, and an unknown
    // token such as {X} is copied as it stands.
    QTest::newRow("default") << "{YYYY}-{NNN}" << 2026 << 7 << "2026-007";
    QTest::newRow("short year") << "F{YY}{NNNN}" << 2026 << 7 << "F260007";
    QTest::newRow("longer than token") << "F{YY}{NN}" << 2026 << 123 << "F26123";
    QTest::newRow("every occurrence") << "{N}/{YYYY}/{N}" << 2026 << 4 << "4/2026/4";
    QTest::newRow("other text kept") << "INV {YY}-{NNN} {X}" << 2007 << 12 << "INV 07-012 {X}";
}

void BooksRulesTest::invoiceNumbers()
{
    QFETCH(QString, format);
    QFETCH(int, year);
    QFETCH(int, sequence);
    QFETCH(QString, number);
    QCOMPARE(BooksRules::invoiceNumber(format, year, sequence), number);
}

void BooksRulesTest::expectedMinutes_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("target");
    QTest::addColumn<qint64>("minutes");
    // 1225 h over 365 days: one day is 201.37 minutes.
    QTest::newRow("1 January") << QDate(2026, 1, 1) << 1225 << qint64(201);
    // The day itself counts: 2 January is 2 × 201.37 = 402.74, rounded to 403, and 1 July, day
    // 182, is 36649.3, giving 36649.
    QTest::newRow("2 January") << QDate(2026, 1, 2) << 1225 << qint64(403);
    QTest::newRow("1 July") << QDate(2026, 7, 1) << 1225 << qint64(36649);
    QTest::newRow("31 December") << QDate(2026, 12, 31) << 1225 << qint64(73500);
    // 2028 has 366 days, so the share per day shrinks and 31 December still reaches the full 1225
    // × 60 = 73500.
    QTest::newRow("leap year end") << QDate(2028, 12, 31) << 1225 << qint64(73500);
    QTest::newRow("no target") << QDate(2026, 7, 1) << 0 << qint64(0);
}

void BooksRulesTest::expectedMinutes()
{
    QFETCH(QDate, today);
    QFETCH(int, target);
    QFETCH(qint64, minutes);
    QCOMPARE(BooksRules::expectedMinutes(target, today), minutes);
}

void BooksRulesTest::timerStops()
{
    const qint64 start = QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    Record running = entry(QStringLiteral("2026-12-15"), 0);
    running.set(TimeEntryField::StartedAt, Value::timestamp(start));
    // stored is Minutes before stopping, after the milliseconds past StartedAt, saved the
    // stoppedMinutes result and live the effectiveMinutes result.
    struct Case {
        int stored;
        qint64 after;
        int saved;
        qint64 live;
    };
    // Stopping rounds part of a minute up and adds at least one minute, even with no time passed
    // (30 becomes 31); the live value counts whole elapsed minutes only, so 61 seconds is saved as
    // 2 but shown as 1.
    const Case cases[] = {
        { 0, 10 * 1000, 1, 0 }, // ten seconds: 0:00 while running, one minute saved
        { 0, 60 * 1000, 1, 1 },
        { 0, 61 * 1000, 2, 1 },
        { 30, 0, 31, 30 },
        { 0, -5000, 1, 0 }, // a clock behind the start never counts back
        { 10000, 2 * 3600 * 1000, 10080, 10120 }, // capped at a week
    };
    for (const Case &c : cases) {
        // The same running entry is reused; only its stored minutes change per case, and StartedAt
        // stays at the start.
        running.set(TimeEntryField::Minutes, c.stored);
        QCOMPARE(BooksRules::stoppedMinutes(running, start + c.after), c.saved);
        // The live value is not capped at a week: 10000 + 120 gives 10120, while the saved value
        // stops at 7 × 24 × 60 = 10080.
        QCOMPARE(BooksRules::effectiveMinutes(running, start + c.after), c.live);
    }
}

void BooksRulesTest::lineAmounts_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qint64>("price");
    QTest::addColumn<qint64>("amount");
    // An amount is quantity × price in cents, rounded half away from zero; a product that floating
    // point leaves just short of a whole or a half still counts as one: 1.15 × 100 gives 115,
    // 0.285 × 100 gives 29.
    QTest::newRow("float short of whole") << 1.15 << qint64(100) << qint64(115);
    QTest::newRow("half up") << 0.5 << qint64(1) << qint64(1);
    QTest::newRow("half away from zero") << -0.5 << qint64(1) << qint64(-1);
    QTest::newRow("negative price") << 2.0 << qint64(-1250) << qint64(-2500);
    QTest::newRow("hours") << 1.67 << qint64(8500) << qint64(14195);
    QTest::newRow("below half") << 0.33 << qint64(1) << qint64(0);
    QTest::newRow("float short of half") << 0.285 << qint64(100) << qint64(29);
}

void BooksRulesTest::lineAmounts()
{
    QFETCH(double, quantity);
    QFETCH(qint64, price);
    QFETCH(qint64, amount);
    QCOMPARE(BooksRules::lineAmount(quantity, price), amount);
}

void BooksRulesTest::totalsGroupPerRate()
{
    // The worked example: two 21% lines and a reverse-charge line.
    InvoiceTotals t = BooksRules::totals(
        QList<Record> { line(7, 9000, 21), line(1, 12000, 21), line(12, 7500, 0, true) });
    // The 21% group sums 7 × 9000 + 12000 = 75000 with 15750 BTW; the reverse-charge line, 12 ×
    // 7500 = 90000, is its own group without BTW. Gross is 165000 + 15750 = 180750, and
    // reverseCharge is set because one line has it.
    QCOMPARE(t.groups.size(), 2);
    QCOMPARE(t.groups[0].rate, 21.0);
    QCOMPARE(t.groups[0].baseCents, 75000);
    QCOMPARE(t.groups[0].btwCents, 15750);
    QVERIFY(t.groups[1].reverseCharge);
    QCOMPARE(t.groups[1].baseCents, 90000);
    QCOMPARE(t.groups[1].btwCents, 0);
    QCOMPARE(t.netCents, 165000);
    QCOMPARE(t.btwCents, 15750);
    QCOMPARE(t.grossCents, 180750);
    QVERIFY(t.reverseCharge);

    // BTW over the summed base, not per line: 3 x 0,05 at 9% is 1 cent, not 0.
    t = BooksRules::totals(QList<Record> { line(1, 5, 9), line(1, 5, 9), line(1, 5, 9) });
    // The base is 15 cents; 9% of it is 1.35, rounded to 1.
    QCOMPARE(t.btwCents, 1);

    // A 0% group and a reverse-charge group stay apart; rates highest first.
    t = BooksRules::totals(QList<Record> { line(1, 100, 0), line(1, 100, 0, true), line(1, 100, 9), line(1, 100, 21) });
    QCOMPARE(t.groups.size(), 4);
    QCOMPARE(t.groups[0].rate, 21.0);
    QCOMPARE(t.groups[1].rate, 9.0);
    QCOMPARE(t.groups[2].rate, 0.0);
    // At the same 0% rate the plain group comes before the reverse-charge group.
    QVERIFY(!t.groups[2].reverseCharge);
    QVERIFY(t.groups[3].reverseCharge);

    // Negative amounts (a credit) round away from zero as well.
    t = BooksRules::totals(QList<Record> { line(-1, 250, 21) });
    // -250 × 21% is -52.5, rounded to -53, and gross is -250 - 53 = -303.
    QCOMPARE(t.btwCents, -53);
    QCOMPARE(t.grossCents, -303);

    t = BooksRules::totals(QList<Record> {});
    QVERIFY(t.groups.isEmpty());
    QCOMPARE(t.grossCents, 0);
}

void BooksRulesTest::linesFromTimeGroupByProject()
{
    const QList<Record> entries { entry("2026-03-02", 60, "Website"), entry("2026-03-03", 100),
                                  entry("2026-03-09", 45, "Website") };
    // Entries with the same project share one line: the Website line holds 60 + 45 = 105 minutes,
    // 1.75 hours, and its description spans the first and last dates in dd-MM-yyyy.
    const QList<Record> lines = BooksRules::linesFromTime(entries, 8500, 21);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].text(InvoiceLineField::Description), QStringLiteral("Website (02-03-2026 – 09-03-2026)"));
    QCOMPARE(lines[0].number(InvoiceLineField::Quantity), 1.75);
    QCOMPARE(lines[0].list(InvoiceLineField::TimeEntryIds),
             (ValueList { Value(entries[0].id()), Value(entries[2].id()) }));
    // An entry without a project is described as "Werkzaamheden" with its single date; 100 minutes
    // is 1.666… hours, kept as 1.67.
    QCOMPARE(lines[1].text(InvoiceLineField::Description), QStringLiteral("Werkzaamheden (03-03-2026)"));
    QCOMPARE(lines[1].number(InvoiceLineField::Quantity), 1.67); // 100 minutes
    QCOMPARE(lines[1].integer(InvoiceLineField::UnitPriceCents), 8500);
    QCOMPARE(lines[1].number(InvoiceLineField::BtwRate), 21.0);
}

void BooksRulesTest::creditInvoicesAreNeverOverdue()
{
    const QDate today(2026, 12, 15);
    Record sent = invoice("invoice", "sent", "2026-11-01", {});
    // The due date, 1 November, lies before today, so the sent invoice shows as overdue and counts
    // as open; due today, it is not yet overdue.
    QCOMPARE(BooksRules::displayStatus(sent, today), QStringLiteral("overdue"));
    QVERIFY(BooksRules::isOpen(sent));
    sent.set(InvoiceField::DueDate, Value::date(today));
    QCOMPARE(BooksRules::displayStatus(sent, today), QStringLiteral("sent"));

    const Record credit = invoice("credit", "sent", "2026-11-01", {});
    // A credit with the same past due date is shown as sent and is not open; drafts and paid
    // invoices show their stored status.
    QCOMPARE(BooksRules::displayStatus(credit, today), QStringLiteral("sent"));
    QVERIFY(!BooksRules::isOpen(credit));
    QCOMPARE(BooksRules::displayStatus(invoice("invoice", "draft", "2026-01-01", {}), today),
             QStringLiteral("draft"));
    QCOMPARE(BooksRules::displayStatus(invoice("invoice", "paid", "2026-01-01", {}), today), QStringLiteral("paid"));
}

void BooksRulesTest::relinkKeepsOtherInvoicesLinks()
{
    // A, B and C are listed on the line; A and B are linked to this invoice, C to another invoice
    // with id "other".
    Record before = invoice("invoice", "draft", "2026-12-01", {});
    Record l = line(1, 100, 21);
    const Record a = entry("2026-12-01", 60), b = entry("2026-12-02", 60), c = entry("2026-12-03", 60, {}, "other");
    l.set(InvoiceLineField::TimeEntryIds, ValueList { Value(a.id()), Value(b.id()), Value(c.id()) });
    before.set(InvoiceField::Lines, ValueList { Value(l) });
    Record entryA = a, entryB = b;
    entryA.set(TimeEntryField::InvoiceId, before.id());
    entryB.set(TimeEntryField::InvoiceId, before.id());

    // Line now lists only A: B is released; C, billed elsewhere, is left alone.
    Record after = before;
    l.set(InvoiceLineField::TimeEntryIds, ValueList { Value(a.id()) });
    after.set(InvoiceField::Lines, ValueList { Value(l) });
    // relinked returns only entries whose link changes: A is still listed and keeps its link, so
    // only B comes back, with a null invoice id.
    QList<Record> changed = BooksRules::relinked({ entryA, entryB, c }, after, before, 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0].id(), b.id());
    QVERIFY(changed[0].at(TimeEntryField::InvoiceId).isNull());

    // Deleting releases everything it holds.
    changed = BooksRules::relinked({ entryA, entryB, c }, {}, before, 1);
    QCOMPARE(changed.size(), 2);

    // Creating links what is listed and not yet linked.
    changed = BooksRules::relinked({ a, b }, before, {}, 1);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed[0].text(TimeEntryField::InvoiceId), before.id());
}

void BooksRulesTest::quarterWithCreditAcrossIt()
{
    // Q1 holds 10 × 10000 at 21%, 100000 base and 21000 BTW, and counts in its own quarter
    // although later credited; the April credit lowers Q2 by the same amounts, and the draft is
    // counted in neither quarter.
    const Record q1 = invoice("invoice", "credited", "2026-03-20", { line(10, 10000, 21) }, 2026, 1);
    const Record q2credit = invoice("credit", "sent", "2026-04-02", { line(-10, 10000, 21) }, 2026, 2);
    const Record q2 = invoice("invoice", "paid", "2026-05-01", { line(2, 10000, 9), line(1, 50000, 0, true) }, 2026, 3);
    const Record draft = invoice("invoice", "draft", "2026-05-02", { line(1, 99999, 21) });
    Record expense = BusinessSchemas::expense().blank();
    expense.set(ExpenseField::Date, Value::date(QDate(2026, 6, 30)));
    expense.set(ExpenseField::AmountCents, 12100);
    expense.set(ExpenseField::BtwCents, 2100);
    Record outside = expense;
    outside.set(ExpenseField::Date, Value::date(QDate(2026, 7, 1)));
    const QList<Record> invoices { q1, q2credit, q2, draft };

    QuarterReport first = BooksRules::quarterReport(invoices, { expense, outside }, 2026, 1);
    QCOMPARE(first.from, QDate(2026, 1, 1));
    QCOMPARE(first.to, QDate(2026, 3, 31));
    QCOMPARE(first.btwChargedCents, 21000);
    QCOMPARE(first.invoiceCount, 1);
    // The expenses fall on 30 June and 1 July, so the first quarter has none.
    QCOMPARE(first.expenseCount, 0);

    QuarterReport second = BooksRules::quarterReport(invoices, { expense, outside }, 2026, 2);
    QCOMPARE(second.to, QDate(2026, 6, 30));
    QCOMPARE(second.invoiceCount, 2);
    // The three groups are 21% from the credit, 9% from 2 × 10000 = 20000 with 1800 BTW, and the
    // reverse-charge 50000.
    QCOMPARE(second.groups.size(), 3);
    QCOMPARE(second.groups[0].baseCents, -100000); // the credit lowers the later quarter
    QCOMPARE(second.groups[0].btwCents, -21000);
    QCOMPARE(second.groups[1].btwCents, 1800);
    QCOMPARE(second.reverseChargeTurnoverCents, 50000);
    // BTW charged is -21000 + 1800 = -19200; only the 30 June expense counts, so the balance is
    // -19200 - 2100 = -21300.
    QCOMPARE(second.btwChargedCents, -19200);
    QCOMPARE(second.spentCents, 12100);
    QCOMPARE(second.btwPaidCents, 2100);
    QCOMPARE(second.balanceCents, -21300);
    QCOMPARE(BooksRules::quarterOf(QDate(2026, 7, 1)), 3);
}

void BooksRulesTest::numberingGapsAndDuplicates()
{
    // The 2026 numbers are 1, 4, 4, 2 (a credit), 2 and 4; the 2025 invoice and the unnumbered
    // draft are outside the 2026 series.
    const QList<Record> invoices {
        invoice("invoice", "sent", "2026-01-01", {}, 2026, 1), invoice("invoice", "sent", "2026-01-01", {}, 2026, 4),
        invoice("invoice", "sent", "2026-01-01", {}, 2026, 4), invoice("credit", "sent", "2026-01-01", {}, 2026, 2),
        invoice("invoice", "sent", "2026-01-01", {}, 2026, 2), invoice("invoice", "sent", "2026-01-01", {}, 2026, 4),
        invoice("invoice", "sent", "2025-01-01", {}, 2025, 3), invoice("invoice", "draft", "2026-01-01", {}),
    };
    const NumberingCheck check = BooksRules::numberingCheck(invoices, 2026);
    // Credits share the series, so the credit's 2 and an invoice's 2 clash; each repeated number
    // is listed once though 4 appears three times, and the 2025 invoice's 3 does not fill the 2026
    // gap.
    QCOMPARE(check.duplicates, (QList<int> { 4, 2 }));
    QCOMPARE(check.missing, (QList<int> { 3 }));
    QVERIFY(BooksRules::numberingCheck(invoices, 2024).missing.isEmpty());
}

void BooksRulesTest::btwPart()
{
    // The BTW inside a gross amount: 12100 × 21 / 121 = 2100, and 1000 × 9 / 109 = 82.57, rounded
    // to 83.
    QCOMPARE(BooksRules::btwPart(12100, 21), 2100);
    QCOMPARE(BooksRules::btwPart(1000, 9), 83);
    QCOMPARE(BooksRules::btwPart(1000, 0), 0);
}

QTEST_GUILESS_MAIN(BooksRulesTest)
#include "tst_BooksRules.moc"
