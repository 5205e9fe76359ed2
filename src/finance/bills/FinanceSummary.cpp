/*
 * Works out the finance figures from plain record lists on each call, keeping no state between
 * calls. Months are "yyyy-MM" texts. monthTotals and categoryRows turn them into day numbers
 * through monthStarts, then place each payment by its paid date and each entry of
 * BillRules::dueList by its due date with monthIndex. budgetBar scales one category row into bar
 * shares. overview adds up the week ahead, the overdue entries and the monthly cost of open bills,
 * and copies this month's amounts from a month total the caller already has.
 */
#include "FinanceSummary.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarText.h"

#include <QHash>

#include <vector>

#include <algorithm>

namespace quillor::bills {

using records::CalendarText;
using records::Record;

namespace {

// The first day of each month, as days since 1970, and the day after the
// last month: payments are placed by comparing numbers, not texts.
std::vector<qint32> monthStarts(const QStringList &months)
{
    std::vector<qint32> starts;
    for (const QString &month : months)
        starts.push_back(CalendarText::daysFromDate(QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate)));
    // With no months there is no last month to close the list, so monthIndex finds fewer than two
    // starts and places nothing.
    if (!months.isEmpty())
        starts.push_back(CalendarText::daysFromDate(FinanceSummary::lastDayOf(months.constLast())) + 1);
    return starts;
}

// The month a day falls in, or -1 outside the months (which follow each other).
qsizetype monthIndex(const std::vector<qint32> &starts, qint32 day)
{
    // A day before the first start, or on or after the closing number, belongs to no month.
    if (starts.size() < 2 || day < starts.front() || day >= starts.back())
        return -1;
    // upper_bound finds the first start after the day, and the month is the one before it. With
    // starts 100, 131 and 159, day 131 gives position 2 and so month 1, while day 130 gives
    // position 1 and so month 0.
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), day) - starts.begin()) - 1;
}

} // namespace

QString FinanceSummary::monthOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

QStringList FinanceSummary::monthWindow(const QDate &today)
{
    // Counting from the first of the month keeps addMonths from clamping a late day, so each
    // offset lands on its own month.
    const QDate first(today.year(), today.month(), 1);
    QStringList months;
    for (int offset = -5; offset <= 6; ++offset)
        months.append(monthOf(first.addMonths(offset)));
    return months;
}

QDate FinanceSummary::lastDayOf(const QString &month)
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    // One month on from the first, less a day, is the month's last day whether it has 28 or 31
    // days. A month that cannot be parsed gives an invalid date.
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

QList<MonthTotal> FinanceSummary::monthTotals(const QStringList &months, const QList<Record> &bills,
                                              const QList<Record> &payments)
{
    QList<MonthTotal> totals;
    for (const QString &month : months)
        totals.append({ month, 0, 0 });
    // Returning here keeps constLast away from an empty list.
    if (months.isEmpty())
        return totals;
    const std::vector<qint32> starts = monthStarts(months);
    for (const Record &payment : payments) {
        const qsizetype at = monthIndex(starts, payment.at(PaidDate).dateDays());
        if (at >= 0)
            totals[at].paidCents += payment.integer(PaymentAmountCents);
    }
    // Due entries are listed up to the window's last day. Entries before the first month get -1
    // and are left out, like payments outside the window.
    for (const DueEntry &entry : BillRules::dueList(bills, lastDayOf(months.constLast()))) {
        const qsizetype at = monthIndex(starts, CalendarText::daysFromDate(entry.date));
        if (at >= 0)
            totals[at].dueCents += entry.bill.integer(AmountCents);
    }
    return totals;
}

QList<CategoryRow> FinanceSummary::categoryRows(const QString &month, const QList<Record> &bills,
                                                const QList<Record> &payments, const QList<Record> &categories)
{
    QList<CategoryRow> rows;
    QHash<QString, qsizetype> at;
    for (const Record &category : categories) {
        at.insert(category.id(), rows.size());
        CategoryRow row { category.id(), category.text(CategoryName), category.text(CategoryColor), std::nullopt, 0, 0 };
        // An empty budget stays nullopt, so a row can tell "no budget" from a budget of zero.
        if (!category.at(BudgetCents).isEmptyValue())
            row.budgetCents = category.integer(BudgetCents);
        rows.append(row);
    }
    // Gathers amounts whose category id is empty or matches none of the given categories.
    CategoryRow none { QString(), QStringLiteral("No category"), QStringLiteral("#8E8E93"), std::nullopt, 0, 0 };
    // Returns a reference into rows or to none. This stays valid because rows only grows after
    // both loops have finished.
    const auto rowFor = [&](const records::Value &categoryId) -> CategoryRow & {
        if (!categoryId.isEmptyValue()) {
            const auto it = at.constFind(categoryId.toString());
            if (it != at.cend())
                return rows[*it];
        }
        return none;
    };
    // A one-month list makes index 0 the only match, so a payment counts only when it was paid
    // within that month.
    const std::vector<qint32> starts = monthStarts({ month });
    for (const Record &payment : payments) {
        if (monthIndex(starts, payment.at(PaidDate).dateDays()) == 0)
            rowFor(payment.at(PaymentCategoryId)).paidCents += payment.integer(PaymentAmountCents);
    }
    // Due amounts go to the bill's current category, while the payments above use the category
    // stored on each payment.
    for (const DueEntry &entry : BillRules::dueList(bills, lastDayOf(month))) {
        if (monthOf(entry.date) == month)
            rowFor(entry.bill.at(CategoryId)).dueCents += entry.bill.integer(AmountCents);
    }
    // The "No category" row comes last, and only when something was paid or due in it.
    if (none.paidCents > 0 || none.dueCents > 0)
        rows.append(none);
    return rows;
}

BudgetBar FinanceSummary::budgetBar(const CategoryRow &row)
{
    BudgetBar bar;
    bar.spentCents = row.paidCents + row.dueCents;
    bar.budgetCents = row.budgetCents.value_or(0);
    bar.over = bar.budgetCents > 0 && bar.spentCents > bar.budgetCents;
    // Scaling by the larger of budget and spent keeps both shares within the bar, and the 1 avoids
    // dividing by zero. A budget of 10000 with 3000 paid and 2000 due gives shares of 0.3 and 0.2.
    // With no budget the scale is 5000, giving 0.6 and 0.4.
    const double scale = double(std::max({ bar.budgetCents, bar.spentCents, qint64(1) }));
    bar.paidShare = double(row.paidCents) / scale;
    bar.dueShare = double(row.dueCents) / scale;
    return bar;
}

OverviewFigures FinanceSummary::overview(const QDate &today, const QList<Record> &bills, const MonthTotal &thisMonth)
{
    OverviewFigures figures;
    const QDate week = today.addDays(7);
    // Looks seven days ahead. Entries dated before today count as overdue, and the rest, today
    // included, count as due this week.
    for (const DueEntry &entry : BillRules::dueList(bills, week)) {
        const qint64 amount = entry.bill.integer(AmountCents);
        if (entry.date < today) {
            figures.overdueCents += amount;
            ++figures.overdueCount;
        } else {
            figures.dueWeekCents += amount;
            ++figures.dueWeekCount;
        }
    }
    figures.paidThisMonthCents = thisMonth.paidCents;
    figures.dueThisMonthCents = thisMonth.dueCents;
    // Fixed costs add the monthly cost of each open bill, and subscriptions are the part whose
    // kind is "subscription".
    for (const Record &bill : bills) {
        if (!BillRules::isOpen(bill))
            continue;
        const qint64 monthly = BillRules::monthlyCostCents(bill);
        figures.fixedMonthlyCents += monthly;
        if (bill.text(Kind) == QLatin1String("subscription"))
            figures.subscriptionsMonthlyCents += monthly;
    }
    return figures;
}

} // namespace quillor::bills
