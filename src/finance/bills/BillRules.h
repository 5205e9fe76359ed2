#pragma once

// The date and money rules of bills: the next due date after a date (the
// anchor-and-clamp month arithmetic of the recurrence rules), the anchor day
// a bill keeps, the due list up to a date, the monthly cost, and the counts
// of overdue and due-soon bills.

#include "Record.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

namespace quillor::bills {

struct DueEntry {
    records::Record bill;
    QDate date;
};

struct BillCounts {
    int overdue = 0;
    int dueSoon = 0; // today up to today + 7 days
};

class BillRules {
public:
    // Dates per bill in the due list.
    static constexpr int MaxDatesPerBill = 500;

    // The due date that follows `date` on the bill's frequency; none for a
    // one-off bill.
    static std::optional<QDate> nextDueAfter(const records::Record &bill, const QDate &date);
    // The anchor day a bill with this frequency and due date keeps: the day
    // of the month for month and year steps, else none.
    static std::optional<int> anchorFor(const QString &frequency, const QString &customUnit, const QDate &due);
    // Active unpaid bills' due dates on or before `until`, by date then name.
    static QList<DueEntry> dueList(const QList<records::Record> &bills, const QDate &until);
    // 0 for one-off bills; else the amount per month, rounded to cents.
    static qint64 monthlyCostCents(const records::Record &bill);
    static BillCounts counts(const QList<records::Record> &bills, const QDate &today);
    // Active and not paid.
    static bool isOpen(const records::Record &bill);
    // Each bill's latest payment (latest paid date, then latest creation),
    // by bill id, in one pass over the payments.
    static QHash<QString, records::Record> latestPayments(const QList<records::Record> &payments);
};

} // namespace quillor::bills
