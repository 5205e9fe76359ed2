#pragma once

// The arithmetic of the business books, free of storage: durations and
// their H:MM form, invoice numbers, effective minutes of running entries,
// client rates, unbilled entries, the hours summary and the expected hours
// by a day, line amounts and BTW totals, display statuses, lines made from
// time entries, the time-entry links an invoice change needs, quarter
// reports and the numbering check.

#include "BusinessSchemas.h"
#include "Record.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace quillor::business {

struct BtwGroup {
    bool reverseCharge = false;
    double rate = 0;
    qint64 baseCents = 0;
    qint64 btwCents = 0;
};

struct InvoiceTotals {
    QList<BtwGroup> groups; // highest rate first, reverse charge last
    qint64 netCents = 0;
    qint64 btwCents = 0;
    qint64 grossCents = 0;
    bool reverseCharge = false;
};

struct HoursSummary {
    qint64 totalMinutes = 0;
    qint64 billableMinutes = 0;
    std::array<qint64, 12> monthMinutes {};
};

struct QuarterReport {
    QDate from;
    QDate to;
    QList<BtwGroup> groups;
    qint64 btwChargedCents = 0;
    qint64 reverseChargeTurnoverCents = 0;
    qint64 spentCents = 0;
    qint64 btwPaidCents = 0;
    qint64 balanceCents = 0; // charged - paid: positive to pay
    int invoiceCount = 0;
    int expenseCount = 0;
};

struct NumberingCheck {
    QList<int> duplicates;
    QList<int> missing;
};

class BooksRules {
public:
    // Minutes as hours, a colon and two-digit minutes: 90 -> "1:30".
    static QString hoursMinutes(qint64 minutes);
    // "1:30", "1h30m", "90m", "1,5", "8u", "90" (hours); nothing otherwise.
    static std::optional<int> parseDuration(const QString &text);

    // The format with {YYYY}, {YY} and every {N...} replaced.
    static QString invoiceNumber(const QString &format, int year, int sequence);

    // Stored minutes plus, while running, the whole minutes since the start.
    static qint64 effectiveMinutes(const records::Record &entry, qint64 nowMs);
    // The minutes a stop at `nowMs` stores: elapsed rounded up, at least 1,
    // the total capped at a week.
    static int stoppedMinutes(const records::Record &entry, qint64 nowMs);
    static qint64 clientRate(const records::Record &client, const records::Record &profile);
    // Billable, not invoiced, not running, above 0 minutes, of this client
    // (empty id: no client), oldest date first.
    static QList<records::Record> unbilledEntries(const QList<records::Record> &entries, const QString &clientId);
    static HoursSummary hoursSummary(const QList<records::Record> &entries, int year, qint64 nowMs);
    static qint64 expectedMinutes(int targetHours, const QDate &today);

    // quantity x price, halves away from zero, with a tolerance for
    // products that fall a hair short of a half cent.
    static qint64 roundCents(double value);
    static qint64 lineAmount(double quantity, qint64 unitPriceCents);
    static qint64 lineAmount(const records::Record &line);
    static InvoiceTotals totals(const QList<records::Record> &lines);
    static InvoiceTotals totals(const records::Record &invoice);

    // "draft", "sent", "overdue", "paid" or "credited". A credit invoice is
    // never overdue.
    static QString displayStatus(const records::Record &invoice, const QDate &today);
    // An invoice (not a credit) that is sent and waits for its money.
    static bool isOpen(const records::Record &invoice);
    // The open invoices by due date (ties: the store's order).
    static QList<records::Record> openByDueDate(const QList<records::Record> &invoices);
    static bool isCredit(const records::Record &invoice);
    static bool isDraft(const records::Record &invoice);

    // One line per project group of the (oldest first) entries.
    static QList<records::Record> linesFromTime(const QList<records::Record> &entries, qint64 priceCents,
                                                double rate);
    static records::Record newLine(double rate, qint64 priceCents = 0);
    static double defaultRate(const records::Record &profile);

    static QSet<QString> listedEntries(const records::Record &invoice);
    // The entries whose link must change when `before` becomes `after`
    // (either may be null; the id is that of whichever is set), with the new
    // `invoiceId` set and `updatedAt` = nowMs.
    static QList<records::Record> relinked(const QList<records::Record> &entries, const records::Record &after,
                                           const records::Record &before, qint64 nowMs);

    static QuarterReport quarterReport(const QList<records::Record> &invoices, const QList<records::Record> &expenses,
                                       int year, int quarter);
    static int quarterOf(const QDate &date) { return (date.month() - 1) / 3 + 1; }
    static NumberingCheck numberingCheck(const QList<records::Record> &invoices, int year);
    // The BTW held in a gross amount at a rate: amount x rate / (100 + rate).
    static qint64 btwPart(qint64 amountCents, double rate);
};

} // namespace quillor::business
