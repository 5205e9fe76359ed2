// What the Bills page computes at each refresh over 2,000 bills with ten
// years of monthly payments each (240,000 payments): the due list for the
// coming month, the overdue and due-soon counts, and the monthly total of
// the open bills. Each bill's latest payment ("Last paid") is worked out
// once per change of the payments and kept by the store: measured apart.

#include "BillRules.h"
#include "BillSchemas.h"
#include "FinanceSummary.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::bills;

namespace {

const QDate Today(2026, 12, 15);

struct Data {
    QList<records::Record> bills;
    QList<records::Record> payments;
};

const Data &data()
{
    static const Data d = [] {
        Data d;
        QRandomGenerator random(20261215);
        const QStringList frequencies = BillSchemas::frequencies();
        for (int i = 0; i < 2000; ++i) {
            const QString id = QStringLiteral("bill-%1").arg(i);
            const QDate due = Today.addDays(random.bounded(90) - 30);
            d.bills.append(BillSchemas::bill().fromVariantStrict({
                { "id", id },
                { "name", QStringLiteral("Bill %1").arg(i) },
                { "amountCents", 500 + random.bounded(200000) },
                { "frequency", frequencies.at(1 + random.bounded(7)) },
                { "anchorDay", due.day() },
                { "nextDueDate", due.toString(Qt::ISODate) },
                { "active", random.bounded(20) != 0 },
                { "createdAt", "2016-12-01T09:00:00.000Z" },
                { "updatedAt", "2016-12-01T09:00:00.000Z" },
            }));
            for (int month = 120; month > 0; --month) {
                const QDate paid = due.addMonths(-month);
                d.payments.append(BillSchemas::payment().fromVariantStrict({
                    { "id", QStringLiteral("%1-%2").arg(id).arg(month) },
                    { "billId", id },
                    { "billName", QStringLiteral("Bill %1").arg(i) },
                    { "amountCents", 1000 },
                    { "dueDate", paid.toString(Qt::ISODate) },
                    { "paidDate", paid.toString(Qt::ISODate) },
                    { "createdAt", "2016-12-01T09:00:00.000Z" },
                }));
            }
        }
        return d;
    }();
    return d;
}

void BM_BillsPageRefresh(benchmark::State &state)
{
    const Data &d = data();
    qsizetype entries = 0;
    for (auto _ : state) {
        const QList<DueEntry> due = BillRules::dueList(d.bills, Today.addDays(30));
        const BillCounts counts = BillRules::counts(d.bills, Today);
        qint64 monthly = 0;
        for (const records::Record &bill : d.bills) {
            if (BillRules::isOpen(bill))
                monthly += BillRules::monthlyCostCents(bill);
        }
        entries = due.size();
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(monthly);
    }
    state.counters["due"] = double(entries);
}
BENCHMARK(BM_BillsPageRefresh)->Unit(benchmark::kMillisecond);

void BM_DueList(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(BillRules::dueList(d.bills, Today.addDays(30)));
}
BENCHMARK(BM_DueList)->Unit(benchmark::kMillisecond);

void BM_LatestPayments(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(BillRules::latestPayments(d.payments));
}
BENCHMARK(BM_LatestPayments)->Unit(benchmark::kMillisecond);

// The finance overview's figures: the four cards, this month's category
// rows and the twelve months of the chart.
void BM_FinanceOverview(benchmark::State &state)
{
    const Data &d = data();
    const QList<records::Record> noCategories;
    for (auto _ : state) {
        const QList<MonthTotal> totals = FinanceSummary::monthTotals(FinanceSummary::monthWindow(Today), d.bills, d.payments);
        benchmark::DoNotOptimize(FinanceSummary::overview(Today, d.bills, totals.at(5)));
        benchmark::DoNotOptimize(FinanceSummary::categoryRows(FinanceSummary::monthOf(Today), d.bills, d.payments, noCategories));
    }
}
BENCHMARK(BM_FinanceOverview)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
