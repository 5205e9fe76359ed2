// The bill rules as tables: the next due date for every frequency (month
// ends, anchors on the 29th to 31st, leap years, custom steps), the anchor
// day, the monthly cost, the due list with its bound, and the counts.

#include "BillRules.h"
#include "BillsTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;

// Table-driven checks of BillRules; the _data slots feed rows to the slot of the same name.
class BillRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nextDueDates_data();
    void nextDueDates();
    void anchorDays();
    void monthlyCosts_data();
    void monthlyCosts();
    void dueListAndCounts();
};

// Each row gives bill fields, a start date and the expected next due date in ISO form; an empty
// string means there is none.
void BillRulesTest::nextDueDates_data()
{
    QTest::addColumn<QVariantMap>("bill");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");

    // Defaults: no anchor day, an interval of 1 and the unit "month"; makeBill fills in every
    // other field.
    const auto bill = [](const char *frequency, QVariant anchor = QVariant::fromValue(nullptr),
                         int interval = 1, const char *unit = "month") {
        return QVariantMap { { "frequency", frequency }, { "anchorDay", anchor }, { "customInterval", interval },
                             { "customUnit", unit } };
    };
    QTest::newRow("one-off") << bill("once") << "2026-12-15" << "";
    QTest::newRow("weekly") << bill("weekly") << "2026-12-29" << "2027-01-05";
    QTest::newRow("every 2 weeks") << bill("biweekly") << "2026-12-15" << "2026-12-29";
    // The anchor 31 is cut down to the month's last day: 31 January 2024 goes to 29 February, and
    // from there back to 31 March, because the anchor, not the current day, sets the target.
    QTest::newRow("monthly from the 31st into a leap February") << bill("monthly", 31) << "2024-01-31" << "2024-02-29";
    QTest::newRow("monthly back to the 31st") << bill("monthly", 31) << "2024-02-29" << "2024-03-31";
    QTest::newRow("monthly on the 30th into February") << bill("monthly", 30) << "2027-01-30" << "2027-02-28";
    QTest::newRow("monthly on the 29th, leap year") << bill("monthly", 29) << "2028-01-29" << "2028-02-29";
    QTest::newRow("monthly without an anchor") << bill("monthly") << "2026-12-15" << "2027-01-15";
    // 31 December 2026 plus two months lands in February 2027, which has only 28 days.
    QTest::newRow("every 2 months") << bill("bimonthly", 31) << "2026-12-31" << "2027-02-28";
    QTest::newRow("quarterly over the year end") << bill("quarterly", 30) << "2026-11-30" << "2027-02-28";
    QTest::newRow("every 6 months") << bill("halfyearly", 31) << "2026-08-31" << "2027-02-28";
    // A yearly bill anchored on the 29th moves from a leap day to 28 February in a normal year.
    QTest::newRow("yearly from a leap day") << bill("yearly", 29) << "2024-02-29" << "2025-02-28";
    // 25 December plus 10 days crosses the year end to 4 January.
    QTest::newRow("custom 10 days") << bill("custom", QVariant::fromValue(nullptr), 10, "day") << "2026-12-25" << "2027-01-04";
    QTest::newRow("custom 3 weeks") << bill("custom", QVariant::fromValue(nullptr), 3, "week") << "2026-12-15" << "2027-01-05";
    QTest::newRow("custom 18 months") << bill("custom", 31, 18, "month") << "2026-01-31" << "2027-07-31";
    // Two years from 29 February 2024 is 28 February 2026, again clamped.
    QTest::newRow("custom 2 years") << bill("custom", 29, 2, "year") << "2024-02-29" << "2026-02-28";
}

// A bill with no next date gives an empty string, to match the empty expected value.
void BillRulesTest::nextDueDates()
{
    QFETCH(QVariantMap, bill);
    QFETCH(QString, from);
    QFETCH(QString, next);
    const std::optional<QDate> step = BillRules::nextDueAfter(makeBill(bill), QDate::fromString(from, Qt::ISODate));
    QCOMPARE(step ? step->toString(Qt::ISODate) : QString(), next);
}

// An anchor day comes back for monthly and yearly bills and for custom bills counted in years;
// weekly and one-off bills and custom bills counted in weeks get none.
void BillRulesTest::anchorDays()
{
    const QDate day31(2026, 12, 31);
    QCOMPARE(BillRules::anchorFor("monthly", "month", day31), std::optional<int>(31));
    QCOMPARE(BillRules::anchorFor("yearly", "month", day31), std::optional<int>(31));
    QCOMPARE(BillRules::anchorFor("custom", "year", day31), std::optional<int>(31));
    QCOMPARE(BillRules::anchorFor("custom", "week", day31), std::nullopt);
    QCOMPARE(BillRules::anchorFor("weekly", "month", day31), std::nullopt);
    QCOMPARE(BillRules::anchorFor("once", "month", day31), std::nullopt);
}

// The expected figures fit a year of 365.25 days: 1000 × 365.25 / 12 / 7 ≈ 4348 for a weekly bill,
// and 100 × 365.25 / 12 / 2 ≈ 1522 for every two days.
void BillRulesTest::monthlyCosts_data()
{
    QTest::addColumn<QVariantMap>("bill");
    QTest::addColumn<qint64>("cents");

    // A one-off bill adds nothing to the monthly cost.
    QTest::newRow("one-off") << QVariantMap { { "frequency", "once" }, { "amountCents", 5000 } } << qint64(0);
    QTest::newRow("10.00 weekly") << QVariantMap { { "frequency", "weekly" }, { "amountCents", 1000 } } << qint64(4348);
    QTest::newRow("every 2 weeks") << QVariantMap { { "frequency", "biweekly" }, { "amountCents", 1000 } } << qint64(2174);
    QTest::newRow("monthly") << QVariantMap { { "frequency", "monthly" }, { "amountCents", 1234 } } << qint64(1234);
    // 1001 / 2 = 500.5, and the expected value rounds it up to 501.
    QTest::newRow("every 2 months") << QVariantMap { { "frequency", "bimonthly" }, { "amountCents", 1001 } } << qint64(501);
    QTest::newRow("300.00 quarterly") << QVariantMap { { "frequency", "quarterly" }, { "amountCents", 30000 } } << qint64(10000);
    QTest::newRow("every 6 months") << QVariantMap { { "frequency", "halfyearly" }, { "amountCents", 6000 } } << qint64(1000);
    QTest::newRow("yearly") << QVariantMap { { "frequency", "yearly" }, { "amountCents", 12000 } } << qint64(1000);
    QTest::newRow("custom 2 days")
        << QVariantMap { { "frequency", "custom" }, { "customInterval", 2 }, { "customUnit", "day" }, { "amountCents", 100 } }
        << qint64(1522);
    // 36000 cents over 36 months gives 1000.
    QTest::newRow("custom 3 years")
        << QVariantMap { { "frequency", "custom" }, { "customInterval", 3 }, { "customUnit", "year" }, { "amountCents", 36000 } }
        << qint64(1000);
}

void BillRulesTest::monthlyCosts()
{
    QFETCH(QVariantMap, bill);
    QFETCH(qint64, cents);
    QCOMPARE(BillRules::monthlyCostCents(makeBill(bill)), cents);
}

// The due list holds each date up to and including the end date, with bills that are paused or
// paid one-offs left out; the counts are per bill, not per date.
void BillRulesTest::dueListAndCounts()
{
    const QList<Record> bills {
        // Overdue by two quarters: two entries before today.
        makeBill({ { "name", "Water" }, { "frequency", "quarterly" }, { "anchorDay", 10 }, { "nextDueDate", "2026-06-10" } }),
        makeBill({ { "name", "Rent" }, { "frequency", "monthly" }, { "anchorDay", 1 }, { "nextDueDate", "2027-01-01" } }),
        makeBill({ { "name", "Gym" }, { "frequency", "weekly" }, { "nextDueDate", "2026-12-20" } }),
        makeBill({ { "name", "Paused" }, { "active", false }, { "nextDueDate", "2026-12-01" } }),
        makeBill({ { "name", "Done" }, { "frequency", "once" }, { "paid", true }, { "nextDueDate", "2026-12-01" } }),
        makeBill({ { "name", "Fee" }, { "frequency", "once" }, { "nextDueDate", "2026-12-20" } }),
    };
    // Each entry is written as "name date" so that the whole list compares as text.
    QStringList seen;
    for (const DueEntry &entry : BillRules::dueList(bills, QDate(2027, 1, 3)))
        seen << entry.bill.text(Name) + QLatin1Char(' ') + entry.date.toString(Qt::ISODate);
    // Water repeats every quarter from June; Gym weekly reaches 3 January because the end date is
    // included; on the 20th Fee comes before Gym although Gym is listed first.
    QCOMPARE(seen, QStringList({ "Water 2026-06-10", "Water 2026-09-10", "Water 2026-12-10", "Fee 2026-12-20",
                                 "Gym 2026-12-20", "Gym 2026-12-27", "Rent 2027-01-01", "Gym 2027-01-03" }));
    const BillCounts counts = BillRules::counts(bills, QDate(2026, 12, 15));
    // Only Water is overdue: Paused is inactive and Done is paid.
    QCOMPARE(counts.overdue, 1);
    QCOMPARE(counts.dueSoon, 2); // Gym and Fee on the 20th; Rent is 17 days away

    // At most 500 dates per bill, however far the list reaches.
    const QList<Record> daily { makeBill({ { "name", "Daily" }, { "frequency", "custom" }, { "customUnit", "day" },
                                          { "nextDueDate", "2020-01-01" } }) };
    // Ten years of daily dates would far exceed the cap, so the list stops at MaxDatesPerBill.
    QCOMPARE(BillRules::dueList(daily, QDate(2030, 1, 1)).size(), BillRules::MaxDatesPerBill);
}

QTEST_GUILESS_MAIN(BillRulesTest)
#include "tst_BillRules.moc"
