// The finance overview without QML: the four cards, the upcoming bills of 7
// and 30 days (a weekly bill four or five times, pay only on its first
// entry), this month's budget bars, and the chart's bars, axis and line.

#include "FinanceOverview.h"

#include "BillSchemas.h"
#include "BillsTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;
using quillor::budgets::FinanceOverview;

class FinanceOverviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsUpcomingBudgetsAndChart()
    {
        Fixture f;
        FinanceOverview overview(f.store, f.formats);
        // The overview keeps reading the fixture's store, so the bills and budget created below
        // appear in its later results without building a new overview. Before any bill exists, the
        // subtitle already names the fixed clock's month and hasBills is false.
        QCOMPARE(overview.subtitle(), QStringLiteral("December 2026"));
        QVERIFY(!overview.hasBills());
        // Gym is a weekly subscription with no category, due 16 December. Rent is already past due
        // in December and sits in Housing. Housing then gets a budget of 90000 cents, less than
        // the rent's 100000, so it is over budget.
        f.store.createBill({ { "name", "Gym" }, { "amountCents", 1000 }, { "frequency", "weekly" },
                             { "nextDueDate", "2026-12-16" }, { "kind", "subscription" } });
        f.store.createBill({ { "name", "Rent" }, { "amountCents", 100000 }, { "nextDueDate", "2026-12-01" },
                             { "categoryId", "default-housing" } });
        f.store.updateCategory(QStringLiteral("default-housing"), { { "budgetCents", 90000 } });

        // Only card 0's caption, card 1's value and danger flag, and card 3's caption are checked.
        // Card 1 shows the overdue rent's 100000 cents and is marked as danger.
        const QVariantList cards = overview.figures();
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards.at(0).toMap().value("caption").toString(), QStringLiteral("1 bill"));
        QCOMPARE(cards.at(1).toMap().value("value").toString(), f.formats.currencyCents(100000));
        QVERIFY(cards.at(1).toMap().value("danger").toBool());
        QCOMPARE(cards.at(3).toMap().value("caption").toString(),
                 f.formats.currencyCents(4348) + QStringLiteral(" subscriptions"));

        // The default window is 7 days, so it holds only the overdue rent and the next Gym entry,
        // and the overdue entry sorts first.
        QCOMPARE(overview.upcoming().size(), 2); // Rent overdue, Gym tomorrow
        QVERIFY(overview.upcoming().first().toMap().value("overdue").toBool());
        overview.setPeriod(30);
        int gym = 0;
        int payable = 0;
        // In the 30-day window, each weekly Gym due date becomes its own entry. Adding the bool
        // canPay to an int counts 1 per payable entry, and only one entry should count.
        for (const QVariant &entry : overview.upcoming()) {
            if (entry.toMap().value("name") == QLatin1String("Gym")) {
                ++gym;
                payable += entry.toMap().value("canPay").toBool();
            }
        }
        QCOMPARE(gym, 5); // 16, 23, 30 December, 6 and 13 January
        QCOMPARE(payable, 1);

        // The bar's text puts the spent amount before the budget and ends with an over marker,
        // because 100000 cents is more than 90000.
        const QVariantList bars = overview.budgetBars();
        QCOMPARE(bars.size(), 2); // Housing (over its budget) and No category for the gym
        QCOMPARE(bars.first().toMap().value("text").toString(),
                 f.formats.currencyCents(100000) + QStringLiteral(" of ") + f.formats.currencyCents(90000)
                     + QStringLiteral(" · over"));

        // With twelve bars, index 5 is December, the month being viewed, and it is the only one
        // checked for the strong flag and the tooltip prefix.
        QCOMPARE(overview.chartBars().size(), 12);
        QVERIFY(overview.chartBars().at(5).toMap().value("strong").toBool());
        QVERIFY(overview.chartBars().at(5).toMap().value("tip").toString().startsWith(QStringLiteral("December 2026\nPaid: ")));
        // 900.0 is the 90000-cent Housing budget in whole currency units, the only budget set
        // here.
        QCOMPARE(overview.chartReference(), 900.0);
        const QVariantList ticks = overview.chartTicks();
        // The lowest tick is labelled as zero in whole units. The highest tick is only required to
        // reach at least 1040, not to match it exactly.
        QVERIFY(ticks.last().toMap().value("value").toDouble() >= 1040.0);
        QCOMPARE(ticks.first().toMap().value("label").toString(), f.formats.currencyWhole(0));
        // The table's row 5 matches chart bar 5, and its first cell is the month name.
        QCOMPARE(overview.chartTable().at(5).toMap().value("cells").toStringList().first(), QStringLiteral("December 2026"));
    }
};

QTEST_GUILESS_MAIN(FinanceOverviewTest)
#include "tst_FinanceOverview.moc"
