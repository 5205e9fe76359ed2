/*
 * Backs the finance overview page. refresh recomputes everything from the store whenever its items
 * or state, the day, the formats or the chosen period change. It builds four cards from
 * FinanceSummary::overview, the upcoming bills of the period with their total, this month's budget
 * bars, and a twelve-month chart with its table, ticks and a reference line at the summed budgets.
 * Amounts stay in cents until shown, and the chart gets them in currency units. QML re-reads it
 * all on changed.
 */
#include "FinanceOverview.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "ChartScale.h"
#include "FinanceStore.h"
#include "FinanceSummary.h"
#include "Formats.h"

#include <QLocale>

#include <cmath>

namespace quillor::budgets {

using bills::BillRules;
using bills::FinanceSummary;
using records::Record;

namespace {

QString billCount(int n)
{
    // A single bill reads in the singular.
    return n == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(n);
}

QString monthName(const QString &month)
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(first, QStringLiteral("MMMM yyyy"));
}

} // namespace

FinanceOverview::FinanceOverview(bills::FinanceStore &store, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
{
    connect(&m_store, &bills::FinanceStore::itemsChanged, this, &FinanceOverview::refresh);
    connect(&m_store, &bills::FinanceStore::stateChanged, this, &FinanceOverview::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &FinanceOverview::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &FinanceOverview::refresh);
    refresh();
}

QString FinanceOverview::state() const
{
    const QString status = m_store.status();
    // The store's error state is passed through; any status other than error or ready shows as
    // loading.
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString FinanceOverview::errorText() const
{
    // A fallback message for when the store gives no error text.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

QString FinanceOverview::subtitle() const
{
    return monthName(FinanceSummary::monthOf(m_store.today()));
}

bool FinanceOverview::hasBills() const
{
    return !m_store.bills().isEmpty();
}

void FinanceOverview::setPeriod(int days)
{
    // Only 7 and 30 days are periods; any other value becomes 7.
    const int period = days == 30 ? 30 : 7;
    if (period == m_period)
        return;
    m_period = period;
    refresh();
}

// Shared with the budgets page so that both show bars alike. The text reads spent, then "of" the
// budget when there is one, then "over" when it is exceeded.
QVariantMap FinanceOverview::budgetBar(const QString &name, const QString &color, qint64 paid, qint64 due,
                                       const std::optional<qint64> &budget, const settings::Formats &formats)
{
    bills::CategoryRow row;
    row.name = name;
    row.paidCents = paid;
    row.dueCents = due;
    row.budgetCents = budget;
    const bills::BudgetBar bar = FinanceSummary::budgetBar(row);
    QString text = formats.currencyCents(bar.spentCents);
    if (bar.budgetCents > 0)
        text += QStringLiteral(" of ") + formats.currencyCents(bar.budgetCents);
    if (bar.over)
        text += QStringLiteral(" · over");
    return {
        { QStringLiteral("name"), name },
        { QStringLiteral("color"), color },
        { QStringLiteral("text"), text },
        { QStringLiteral("over"), bar.over },
        { QStringLiteral("paidShare"), bar.paidShare },
        { QStringLiteral("dueShare"), bar.dueShare },
    };
}

void FinanceOverview::refresh()
{
    m_figures.clear();
    m_upcoming.clear();
    m_budgetBars.clear();
    m_chartBars.clear();
    m_chartTicks.clear();
    m_chartTable.clear();
    // -1 means no reference line, and it stays so unless some budget exists.
    m_chartReference = -1;
    m_upcomingTotal.clear();
    // When not ready, every list stays empty and QML is still told.
    if (!m_store.isReady()) {
        Q_EMIT changed();
        return;
    }
    const QDate today = m_store.today();
    const QList<Record> &bills = m_store.bills();
    const QList<Record> &payments = m_store.payments();

    const QString thisMonth = FinanceSummary::monthOf(today);
    const QList<bills::MonthTotal> totals = FinanceSummary::monthTotals(FinanceSummary::monthWindow(today), bills, payments);
    // The window always holds today's month, so the loop replaces these zeros with its totals.
    bills::MonthTotal current { thisMonth, 0, 0 };
    for (const bills::MonthTotal &month : totals) {
        if (month.month == thisMonth)
            current = month;
    }
    const bills::OverviewFigures figures = FinanceSummary::overview(today, bills, current);
    const auto card = [](const QString &title, const QString &value, const QString &caption, bool danger) {
        return QVariantMap { { QStringLiteral("title"), title }, { QStringLiteral("value"), value },
                             { QStringLiteral("caption"), caption }, { QStringLiteral("danger"), danger } };
    };
    m_figures = {
        card(QStringLiteral("Due next 7 days"), m_formats.currencyCents(figures.dueWeekCents), billCount(figures.dueWeekCount), false),
        card(QStringLiteral("Overdue"), m_formats.currencyCents(figures.overdueCents),
             figures.overdueCount > 0 ? billCount(figures.overdueCount) : QStringLiteral("Nothing overdue"), figures.overdueCount > 0),
        card(QStringLiteral("Paid this month"), m_formats.currencyCents(figures.paidThisMonthCents),
             m_formats.currencyCents(figures.dueThisMonthCents) + QStringLiteral(" still to pay"), false),
        card(QStringLiteral("Fixed costs per month"), m_formats.currencyCents(figures.fixedMonthlyCents),
             m_formats.currencyCents(figures.subscriptionsMonthlyCents) + QStringLiteral(" subscriptions"), false),
    };

    // Upcoming bills of the period, overdue ones included.
    qint64 total = 0;
    for (const bills::DueEntry &entry : BillRules::dueList(bills, today.addDays(m_period))) {
        const QString iso = settings::CalendarDate::fromDate(entry.date);
        const QString relative = m_formats.relativeDay(iso);
        // A relative day that starts with a letter is a word and is shown as it is. One that
        // starts with a digit, or an empty one, gives way to a day and short month name.
        const bool word = !relative.isEmpty() && !relative.at(0).isDigit();
        const qint64 amount = entry.bill.integer(bills::AmountCents);
        total += amount;
        // canPay is true only for the entry on the bill's next due date; entries on any other date
        // of that bill cannot be paid from here.
        m_upcoming.append(QVariantMap {
            { QStringLiteral("billId"), entry.bill.id() },
            { QStringLiteral("name"), entry.bill.text(bills::Name) },
            { QStringLiteral("amount"), m_formats.currencyCents(amount) },
            { QStringLiteral("date"), word ? relative : QLocale(QLocale::English).toString(entry.date, QStringLiteral("d MMM")) },
            { QStringLiteral("overdue"), entry.date < today },
            { QStringLiteral("canPay"), entry.date == entry.bill.at(bills::NextDueDate).toDate() },
        });
    }
    m_upcomingTotal = m_formats.currencyCents(total);

    // This month's budgets.
    for (const bills::CategoryRow &row : FinanceSummary::categoryRows(thisMonth, bills, payments, m_store.categories())) {
        // Categories with no budget and nothing paid or due are left off.
        if (!row.budgetCents && row.paidCents == 0 && row.dueCents == 0)
            continue;
        m_budgetBars.append(budgetBar(row.name, row.color, row.paidCents, row.dueCents, row.budgetCents, m_formats));
    }

    // Monthly totals of the window.
    qint64 budgetTotal = 0;
    // The summed budgets set both the chart's reference line and a floor for its scale.
    for (const Record &category : m_store.categories())
        budgetTotal += category.integer(bills::BudgetCents);
    qint64 largest = budgetTotal;
    for (const bills::MonthTotal &month : totals) {
        // The scale's top is the larger of the budget total and the largest month total, so the
        // reference line always fits.
        largest = std::max(largest, month.paidCents + month.dueCents);
        const QDate first = QDate::fromString(month.month + QStringLiteral("-01"), Qt::ISODate);
        const bool current = month.month == thisMonth;
        const QString tip = monthName(month.month) + QStringLiteral("\nPaid: ") + m_formats.currencyCents(month.paidCents)
            + QStringLiteral("\nStill to pay: ") + m_formats.currencyCents(month.dueCents) + QStringLiteral("\nTotal: ")
            + m_formats.currencyCents(month.paidCents + month.dueCents);
        // Each bar gets two values in currency units, paid first, then still to pay.
        m_chartBars.append(QVariantMap {
            { QStringLiteral("label"), QLocale(QLocale::English).toString(first, QStringLiteral("MMM")) },
            { QStringLiteral("strong"), current },
            { QStringLiteral("values"), QVariantList { double(month.paidCents) / 100.0, double(month.dueCents) / 100.0 } },
            { QStringLiteral("tip"), tip },
        });
        m_chartTable.append(QVariantMap {
            { QStringLiteral("cells"), QStringList { monthName(month.month), m_formats.currencyCents(month.paidCents),
                                                      m_formats.currencyCents(month.dueCents),
                                                      m_formats.currencyCents(month.paidCents + month.dueCents) } },
            { QStringLiteral("strong"), current },
        });
    }
    // ChartScale::ticks gets the largest value in currency units, and each tick's label is rounded
    // to a whole amount.
    for (double value : ui::ChartScale::ticks(double(largest) / 100.0)) {
        m_chartTicks.append(QVariantMap { { QStringLiteral("value"), value },
                                          { QStringLiteral("label"), m_formats.currencyWhole(qint64(std::llround(value))) } });
    }
    // A budget total of 150000 cents puts the line at 1500.0.
    m_chartReference = budgetTotal > 0 ? double(budgetTotal) / 100.0 : -1;
    Q_EMIT changed();
}

} // namespace quillor::budgets
