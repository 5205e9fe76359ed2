// The one-line repeat text and the weekday labels in week-start order.

#include "Recurrence.h"
#include "TestRules.h"

#include <QTest>

using namespace quillor;
using namespace quillor::testing;

class TestRecurrenceSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary_data();
    void summary();
    void weekdayLabels_data();
    void weekdayLabels();
};

// weekStartsOn is 0 for Sunday and 1 for Monday, unlike the weekday values, where Sunday is 7. The
// expected text is a frequency phrase, then the weekdays in week-start order whatever their stored
// order ([5,1] gives Mon, Fri). A monthly anchor follows as "on day N"; yearly never shows its
// day. The end comes last as ", N time(s)", singular for 1, or as ", until" and a date.
void TestRecurrenceSummary::summary_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QString>("expected");

    const int monday = 1;
    const int sunday = 0;

    QTest::newRow("every 2 weeks on two days until a date")
        << R"({"freq":"weekly","interval":2,"weekdays":[5,1],"end":{"type":"onDate","date":"2025-12-31"}})"
        << monday << "Every 2 weeks on Mon, Fri, until 31-12-2025";
    QTest::newRow("weeks starting on Sunday put Sunday first")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,7]})" << sunday << "Every week on Sun, Mon";
    QTest::newRow("weeks starting on Monday put Sunday last")
        << R"({"freq":"weekly","interval":1,"weekdays":[7,1]})" << monday << "Every week on Mon, Sun";
    QTest::newRow("every day of the week, Sunday first")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,2,3,4,5,6,7]})" << sunday
        << "Every week on Sun, Mon, Tue, Wed, Thu, Fri, Sat";
    QTest::newRow("weekly without weekdays")
        << R"({"freq":"weekly","interval":1})" << monday << "Every week";

    QTest::newRow("every day") << R"({"freq":"daily","interval":1})" << monday << "Every day";
    QTest::newRow("once")
        << R"({"freq":"daily","interval":3,"end":{"type":"afterCount","count":1}})" << monday
        << "Every 3 days, 1 time";
    QTest::newRow("several times")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":10}})" << monday
        << "Every day, 10 times";

    QTest::newRow("monthly with anchor")
        << R"({"freq":"monthly","interval":1,"anchorDay":31})" << monday << "Every month on day 31";
    QTest::newRow("monthly without anchor")
        << R"({"freq":"monthly","interval":1})" << monday << "Every month";
    QTest::newRow("every 2 months with anchor and count")
        << R"({"freq":"monthly","interval":2,"anchorDay":15,"end":{"type":"afterCount","count":4}})"
        << monday << "Every 2 months on day 15, 4 times";
    QTest::newRow("yearly never shows the day")
        << R"({"freq":"yearly","interval":1,"anchorDay":29})" << monday << "Every year";
    QTest::newRow("every 2 years until a date")
        << R"({"freq":"yearly","interval":2,"end":{"type":"onDate","date":"2030-01-05"}})" << sunday
        << "Every 2 years, until 05-01-2030";
}

void TestRecurrenceSummary::summary()
{
    QFETCH(QString, rule);
    QFETCH(int, weekStartsOn);
    QFETCH(QString, expected);

    // End dates appear in the summary exactly as this caller-supplied formatter writes them, so
    // 2025-12-31 shows as 31-12-2025.
    const auto format = [](const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    QCOMPARE(recurrence::summary(testing::rule(rule), weekStartsOn, format), expected);
}

// order lists the weekday numbers (1 Monday to 7 Sunday) in display order, so a Sunday start puts
// 7 first. labels gives the matching three-letter names in the same order.
void TestRecurrenceSummary::weekdayLabels_data()
{
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("Monday") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7}
                            << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("Sunday") << 0 << QList<int>{7, 1, 2, 3, 4, 5, 6}
                            << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

void TestRecurrenceSummary::weekdayLabels()
{
    QFETCH(int, weekStartsOn);
    QFETCH(QList<int>, order);
    QFETCH(QStringList, labels);

    // weekdayOrder and weekdayLabels must agree position by position for the same week start.
    QCOMPARE(recurrence::weekdayOrder(weekStartsOn), order);
    QCOMPARE(recurrence::weekdayLabels(weekStartsOn), labels);
}

QTEST_GUILESS_MAIN(TestRecurrenceSummary)
#include "tst_RecurrenceSummary.moc"
