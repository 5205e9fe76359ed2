#pragma once

// The figures of the finance overview and the budgets page, worked out from
// bills, payments and categories when shown (nothing of it is stored): the
// twelve-month window, month totals (paid by payment date, still to pay by
// due date), category rows of a month (a payment in the category it had when
// paid, a due date in the bill's current one, "No category" last), budget
// bars, and the overview's four figures.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace quillor::bills {

struct MonthTotal {
    QString month; // "yyyy-MM"
    qint64 paidCents = 0;
    qint64 dueCents = 0;
};

struct CategoryRow {
    QString categoryId; // empty for "No category"
    QString name;
    QString color;
    std::optional<qint64> budgetCents;
    qint64 paidCents = 0;
    qint64 dueCents = 0;
};

struct BudgetBar {
    qint64 spentCents = 0;
    qint64 budgetCents = 0; // 0 when there is none
    bool over = false;
    double paidShare = 0; // of the bar's width
    double dueShare = 0;
};

struct OverviewFigures {
    qint64 dueWeekCents = 0;
    int dueWeekCount = 0;
    qint64 overdueCents = 0;
    int overdueCount = 0;
    qint64 paidThisMonthCents = 0;
    qint64 dueThisMonthCents = 0;
    qint64 fixedMonthlyCents = 0;
    qint64 subscriptionsMonthlyCents = 0;
};

class FinanceSummary {
public:
    static QString monthOf(const QDate &date);
    // The month five before today's to six after it: twelve "yyyy-MM".
    static QStringList monthWindow(const QDate &today);
    static QDate lastDayOf(const QString &month);

    static QList<MonthTotal> monthTotals(const QStringList &months, const QList<records::Record> &bills,
                                         const QList<records::Record> &payments);
    static QList<CategoryRow> categoryRows(const QString &month, const QList<records::Record> &bills,
                                           const QList<records::Record> &payments,
                                           const QList<records::Record> &categories);
    static BudgetBar budgetBar(const CategoryRow &row);
    // The four cards; this month's paid and still-to-pay amounts come from
    // its month total (the chart's window holds it already).
    static OverviewFigures overview(const QDate &today, const QList<records::Record> &bills,
                                    const MonthTotal &thisMonth);
};

} // namespace quillor::bills
