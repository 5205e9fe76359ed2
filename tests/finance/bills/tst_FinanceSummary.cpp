// The finance overview's and budgets page's figures: month windows, month
// totals and category rows as tables (a payment in its own category, a due
// date in the bill's current one, payments on a month's first and last day,
// a deleted category, the window across a year end), budget bars, the four
// overview figures and the suggested categories.

#include "BillsTestSupport.h"
#include "FinanceSummary.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;

namespace {

Record payment(const char *id, const char *billId, qint64 cents, const char *paid, QVariant category = QVariant::fromValue(nullptr))
{
    return BillSchemas::payment().fromVariantStrict({ { "id", id }, { "billId", billId }, { "billName", "x" },
                                                      { "categoryId", category }, { "amountCents", cents },
                                                      { "dueDate", paid }, { "paidDate", paid },
                                                      { "createdAt", "2026-01-01T09:00:00.000Z" } });
}

Record category(const char *id, const char *name, QVariant budget = QVariant::fromValue(nullptr), int order = 1)
{
    return BillSchemas::category().fromVariantStrict({ { "id", id }, { "name", name }, { "budgetCents", budget },
                                                       { "order", order }, { "createdAt", "2026-01-01T09:00:00.000Z" },
                                                       { "updatedAt", "2026-01-01T09:00:00.000Z" } });
}

} // namespace

class FinanceSummaryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windows()
    {
        QCOMPARE(FinanceSummary::monthWindow(QDate(2026, 12, 15)),
                 QStringList({ "2026-07", "2026-08", "2026-09", "2026-10", "2026-11", "2026-12", "2027-01", "2027-02",
                               "2027-03", "2027-04", "2027-05", "2027-06" }));
        QCOMPARE(FinanceSummary::lastDayOf("2028-02"), QDate(2028, 2, 29));
    }

    void monthTotals()
    {
        // 100,00 monthly on the 5th, paid on the 3rd of December: December is
        // paid, January still to pay.
        const QList<Record> paidEarly { makeBill({ { "name", "Rent" }, { "amountCents", 10000 }, { "anchorDay", 5 },
                                                   { "nextDueDate", "2027-01-05" } }) };
        const QList<Record> payments { payment("p1", "b-Rent", 10000, "2026-12-03"),
                                       payment("p0", "b-Rent", 10000, "2026-11-30"),
                                       payment("p2", "gone", 2500, "2026-12-01"), // a deleted bill still counts
                                       payment("p3", "b-Rent", 999, "2026-06-30") }; // outside the window
        QList<MonthTotal> totals = FinanceSummary::monthTotals(FinanceSummary::monthWindow(QDate(2026, 12, 15)), paidEarly, payments);
        QCOMPARE(totals.size(), 12);
        QCOMPARE(totals.at(4).paidCents, 10000); // November
        QCOMPARE(totals.at(5).paidCents, 12500); // December
        QCOMPARE(totals.at(5).dueCents, 0);
        QCOMPARE(totals.at(6).dueCents, 10000); // January
        QCOMPARE(totals.at(11).dueCents, 10000); // June 2027, the window's end
        QCOMPARE(totals.at(0).paidCents, 0);

        // Due two months back, today the 3rd: both earlier months and this one
        // stay to pay; the overview counts 200,00 overdue in 2 bills.
        const QList<Record> behind { makeBill({ { "name", "Rent" }, { "amountCents", 10000 }, { "anchorDay", 5 },
                                                { "nextDueDate", "2026-10-05" } }) };
        totals = FinanceSummary::monthTotals(FinanceSummary::monthWindow(QDate(2026, 12, 3)), behind, {});
        QCOMPARE(totals.at(3).dueCents, 10000);
        QCOMPARE(totals.at(4).dueCents, 10000);
        QCOMPARE(totals.at(5).dueCents, 10000);
        const OverviewFigures figures = FinanceSummary::overview(QDate(2026, 12, 3), behind, totals.at(5));
        QCOMPARE(figures.overdueCents, 20000);
        QCOMPARE(figures.overdueCount, 2);
        QCOMPARE(figures.dueWeekCents, 10000);
        QCOMPARE(figures.dueWeekCount, 1);
        QCOMPARE(figures.dueThisMonthCents, 10000);
        QCOMPARE(figures.fixedMonthlyCents, 10000);
    }

    void categoryRows()
    {
        const QList<Record> categories { category("housing", "Housing", 100000, 1), category("fun", "Fun", QVariant::fromValue(nullptr), 2) };
        // The bill is in Fun now; its December payment was made while it was
        // in Housing; another payment's category was deleted since.
        const QList<Record> bills { makeBill({ { "name", "Gym" }, { "amountCents", 4000 }, { "categoryId", "fun" },
                                               { "anchorDay", 20 }, { "nextDueDate", "2026-12-20" } }) };
        const QList<Record> payments { payment("p1", "b-Gym", 4000, "2026-12-01", "housing"),
                                       payment("p2", "b-Old", 1500, "2026-12-31", "deleted"),
                                       payment("p3", "b-Gym", 4000, "2026-11-30", "housing") };
        const QList<CategoryRow> rows = FinanceSummary::categoryRows("2026-12", bills, payments, categories);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).name, QStringLiteral("Housing"));
        QCOMPARE(rows.at(0).paidCents, 4000);
        QCOMPARE(rows.at(0).dueCents, 0);
        QCOMPARE(rows.at(1).dueCents, 4000);
        QCOMPARE(rows.at(2).name, QStringLiteral("No category"));
        QCOMPARE(rows.at(2).paidCents, 1500);
        // January: only the bill's current category, no "No category" row.
        const QList<CategoryRow> january = FinanceSummary::categoryRows("2027-01", bills, payments, categories);
        QCOMPARE(january.size(), 2);
        QCOMPARE(january.at(1).dueCents, 4000);
    }

    void budgetBars_data()
    {
        QTest::addColumn<QVariant>("budget");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<bool>("over");
        QTest::addColumn<double>("paidShare");
        QTest::addColumn<double>("dueShare");

        QTest::newRow("within") << QVariant(10000) << qint64(2500) << qint64(2500) << false << 0.25 << 0.25;
        QTest::newRow("over") << QVariant(4000) << qint64(3000) << qint64(2000) << true << 0.6 << 0.4;
        QTest::newRow("no budget") << QVariant() << qint64(1000) << qint64(3000) << false << 0.25 << 0.75;
        QTest::newRow("a budget of 0 is none") << QVariant(0) << qint64(1000) << qint64(0) << false << 1.0 << 0.0;
        QTest::newRow("nothing") << QVariant() << qint64(0) << qint64(0) << false << 0.0 << 0.0;
    }

    void budgetBars()
    {
        QFETCH(QVariant, budget);
        QFETCH(qint64, paid);
        QFETCH(qint64, due);
        QFETCH(bool, over);
        QFETCH(double, paidShare);
        QFETCH(double, dueShare);
        CategoryRow row;
        if (budget.isValid())
            row.budgetCents = budget.toLongLong();
        row.paidCents = paid;
        row.dueCents = due;
        const BudgetBar bar = FinanceSummary::budgetBar(row);
        QCOMPARE(bar.over, over);
        QCOMPARE(bar.paidShare, paidShare);
        QCOMPARE(bar.dueShare, dueShare);
        QCOMPARE(bar.spentCents, paid + due);
    }

    void suggestedCategories()
    {
        Fixture f;
        // Keep two of the defaults (one renamed in another case), delete the rest.
        const QList<Record> seededCategories = f.store.categories();
        for (const Record &seeded : seededCategories) {
            if (seeded.text(CategoryName) != QLatin1String("Housing") && seeded.text(CategoryName) != QLatin1String("Taxes"))
                f.store.deleteCategory(seeded.id());
        }
        f.store.updateCategory(QStringLiteral("default-taxes"), { { "name", "TAXES" } });
        const QList<Record> added = f.store.addSuggestedCategories();
        QCOMPARE(added.size(), 6);
        QCOMPARE(f.store.categories().size(), 8);
        QCOMPARE(f.store.categories().last().number(CategoryOrder), 13.0); // 8 to 13 after Housing 1, Taxes 7
        QVERIFY(f.store.addSuggestedCategories().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FinanceSummaryTest)
#include "tst_FinanceSummary.moc"
