// Stepping from one occurrence to the next, and the next occurrence a task
// gets when it is completed (catch-up, ends, the step bound).

#include "Recurrence.h"
#include "TestRules.h"

#include <QTest>

using namespace quillor;
using namespace quillor::testing;

class TestRecurrenceNext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextRepeatDate_data();
    void nextRepeatDate();
    void malformedRules();
    void nextTaskOccurrence_data();
    void nextTaskOccurrence();
};

// Each row steps repeatedly from the start date, and the expected list holds the results one step
// at a time.
void TestRecurrenceNext::nextRepeatDate_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("expected"); // the following dates, one step each

    QTest::newRow("daily")
        << R"({"freq":"daily","interval":1})" << "2024-12-30"
        << QStringList{"2024-12-31", "2025-01-01"};
    QTest::newRow("every 10 days through a leap February")
        << R"({"freq":"daily","interval":10})" << "2024-02-25"
        << QStringList{"2024-03-06", "2024-03-16"};

    // Anchor day 31 clamps to the month's last day and goes back to 31 whenever the month has one.
    QTest::newRow("monthly on the 31st clamps and recovers")
        << R"({"freq":"monthly","interval":1,"anchorDay":31})" << "2024-01-31"
        << QStringList{"2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"};
    QTest::newRow("monthly on the 31st in a common year")
        << R"({"freq":"monthly","interval":1,"anchorDay":31})" << "2023-01-31"
        << QStringList{"2023-02-28", "2023-03-31"};
    QTest::newRow("every 3 months on the 30th over the year end")
        << R"({"freq":"monthly","interval":3,"anchorDay":30})" << "2024-11-30"
        << QStringList{"2025-02-28", "2025-05-30"};
    // Without an anchor, the clamped 29 becomes the day used for the next step, so March falls on
    // the 29th.
    QTest::newRow("monthly without anchor drifts to the clamped day")
        << R"({"freq":"monthly","interval":1})" << "2024-01-31"
        << QStringList{"2024-02-29", "2024-03-29"};

    // With anchor 29, the date clamps to 28 February in common years and returns to the 29th in
    // 2028. Without the anchor, the next row stays on the 28th.
    QTest::newRow("yearly from the leap day with anchor 29")
        << R"({"freq":"yearly","interval":1,"anchorDay":29})" << "2024-02-29"
        << QStringList{"2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"};
    QTest::newRow("yearly from the leap day without anchor")
        << R"({"freq":"yearly","interval":1})" << "2024-02-29"
        << QStringList{"2025-02-28", "2026-02-28", "2027-02-28", "2028-02-28"};
    QTest::newRow("every 4 years from the leap day")
        << R"({"freq":"yearly","interval":4,"anchorDay":29})" << "2024-02-29"
        << QStringList{"2028-02-29", "2032-02-29"};

    // With no weekdays, each step adds interval × 7 days, which is 14 here.
    QTest::newRow("every 2 weeks without weekdays keeps the weekday")
        << R"({"freq":"weekly","interval":2})" << "2024-01-03"
        << QStringList{"2024-01-17", "2024-01-31"};
    // From Wednesday 3 Jan: that week's Friday, then the Monday two weeks
    // after that week's Monday (1 Jan).
    QTest::newRow("every 2 weeks on Mon and Fri from a Wednesday")
        << R"({"freq":"weekly","interval":2,"weekdays":[5,1]})" << "2024-01-03"
        << QStringList{"2024-01-05", "2024-01-15", "2024-01-19", "2024-01-29"};
    QTest::newRow("weekly on Sunday from a Sunday")
        << R"({"freq":"weekly","interval":1,"weekdays":[7]})" << "2024-01-07"
        << QStringList{"2024-01-14", "2024-01-21"};
    // Weeks start on Monday here, so the Sunday after a Monday is in the same
    // week (distance 0) and qualifies even though the interval is 2.
    QTest::newRow("every 2 weeks on Sunday from a Monday")
        << R"({"freq":"weekly","interval":2,"weekdays":[7]})" << "2024-01-01"
        << QStringList{"2024-01-07", "2024-01-21"};
    // Thursday the 4th is the last listed day in the week of Monday the 1st. The next week allowed
    // is the week of Monday 1 January plus 21 days, that is 22 January, giving Tue 23 and Thu 25,
    // and then the week of 12 February gives Tue 13.
    QTest::newRow("every 3 weeks on Tue and Thu from a Thursday")
        << R"({"freq":"weekly","interval":3,"weekdays":[2,4]})" << "2024-01-04"
        << QStringList{"2024-01-23", "2024-01-25", "2024-02-13"};
    // Friday 27 December is in the week of Monday the 23rd, and two weeks later is Monday 6
    // January.
    QTest::newRow("every 2 weeks on Monday over the year end")
        << R"({"freq":"weekly","interval":2,"weekdays":[1]})" << "2024-12-27"
        << QStringList{"2025-01-06", "2025-01-20"};
    QTest::newRow("weekly on every day")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,2,3,4,5,6,7]})" << "2024-01-06"
        << QStringList{"2024-01-07", "2024-01-08"};
}

// Each result is fed back in as the next start, so a lost anchor or week would show up later in
// the chain.
void TestRecurrenceNext::nextRepeatDate()
{
    QFETCH(QString, rule);
    QFETCH(QString, start);
    QFETCH(QStringList, expected);

    const RecurrenceRule parsed = testing::rule(rule);
    QDate current = date(start);
    QStringList got;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        current = recurrence::nextRepeatDate(current, parsed);
        got.append(text(current));
    }
    QCOMPARE(got, expected);
}

// The weekdays 0 and 9 count as none, so the step keeps the start's weekday and adds two weeks (3
// to 17 January). An interval of 0 still moves forward by one day here, and an invalid date stays
// invalid.
void TestRecurrenceNext::malformedRules()
{
    // Rules that validation would refuse still step forward sensibly.
    RecurrenceRule noValidDay;
    noValidDay.freq = RecurrenceRule::Frequency::Weekly;
    noValidDay.interval = 2;
    noValidDay.weekdays = {0, 9};
    QCOMPARE(recurrence::nextRepeatDate(date("2024-01-03"), noValidDay), date("2024-01-17"));

    RecurrenceRule zeroInterval;
    zeroInterval.interval = 0;
    QCOMPARE(recurrence::nextRepeatDate(date("2024-01-03"), zeroInterval), date("2024-01-04"));

    QVERIFY(!recurrence::nextRepeatDate(QDate(), zeroInterval).isValid());
}

// The next number adds one for every step taken, skipped steps included.
void TestRecurrenceNext::nextTaskOccurrence_data()
{
    QTest::addColumn<QString>("rule"); // empty: the task does not repeat
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("nextDate"); // empty: no next occurrence
    QTest::addColumn<int>("nextNumber");

    const QString daily = R"({"freq":"daily","interval":1})";

    // From the 7th, steps land on the 8th, 9th and 10th. That is three steps, giving number 4 + 3
    // = 7.
    QTest::newRow("daily completed three days late gets today")
        << daily << "2024-03-07" << 4 << "2024-03-10" << "2024-03-10" << 7;
    QTest::newRow("completed on its day gets the following date")
        << daily << "2024-03-10" << 1 << "2024-03-10" << "2024-03-11" << 2;
    // Today is before the due date, so only a single step is taken.
    QTest::newRow("completed early gets simply the following date")
        << R"({"freq":"weekly","interval":1})" << "2024-03-15" << 2 << "2024-03-10"
        << "2024-03-22" << 3;
    // Stepping from 1 March gives 4 March, which is still before the 5th, and then 7 March. Two
    // steps give number 3.
    QTest::newRow("catch-up stops at the first date on or after today")
        << R"({"freq":"daily","interval":3})" << "2024-03-01" << 1 << "2024-03-05"
        << "2024-03-07" << 3;
    // The steps go 31 Jan, 29 Feb, 31 Mar, 30 Apr. Three steps give number 4, with the anchor kept
    // through February's clamp.
    QTest::newRow("monthly catch-up keeps the anchor")
        << R"({"freq":"monthly","interval":1,"anchorDay":31})" << "2024-01-31" << 1
        << "2024-04-15" << "2024-04-30" << 4;

    QTest::newRow("after 1 time: completing the first ends the series")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":1}})"
        << "2024-03-10" << 1 << "2024-03-10" << "" << 0;
    // Catching up from the 6th would need the 7th (#2), 8th (#3), 9th (#4) and 10th (#5). That
    // goes past a count of 3, so the series ends.
    QTest::newRow("after 3 times, four days late: skipped ones use up the count")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})"
        << "2024-03-06" << 1 << "2024-03-10" << "" << 0;
    // From the 8th, the 9th is #2 and the 10th is #3, which is still within the count.
    QTest::newRow("after 3 times, two days late: the last one is today")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})"
        << "2024-03-08" << 1 << "2024-03-10" << "2024-03-10" << 3;
    // The end date is inclusive, so a next date equal to it is still created.
    QTest::newRow("until the computed next date: still created")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-03-11"}})"
        << "2024-03-10" << 1 << "2024-03-10" << "2024-03-11" << 2;
    QTest::newRow("until one day before the next date: ended")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-03-10"}})"
        << "2024-03-10" << 1 << "2024-03-10" << "" << 0;

    QTest::newRow("no rule") << "" << "2024-03-10" << 1 << "2024-03-10" << "" << 0;
    QTest::newRow("no due date") << daily << "" << 1 << "2024-03-10" << "" << 0;

    // At most 5000 steps are taken. The row 5000 days back reaches today in exactly 5000 steps,
    // giving number 1 + 5000, while one day more gives no occurrence.
    const QDate today(2024, 3, 10);
    QTest::newRow("5000 steps reach today")
        << daily << text(today.addDays(-5000)) << 1 << text(today) << text(today) << 5001;
    QTest::newRow("5001 steps needed: no next occurrence")
        << daily << text(today.addDays(-5001)) << 1 << text(today) << "" << 0;
}

void TestRecurrenceNext::nextTaskOccurrence()
{
    QFETCH(QString, rule);
    QFETCH(QString, due);
    QFETCH(int, occurrence);
    QFETCH(QString, today);
    QFETCH(QString, nextDate);
    QFETCH(int, nextNumber);

    std::optional<RecurrenceRule> parsed;
    // An empty rule string stands for a task that does not repeat, so parsed stays empty.
    if (!rule.isEmpty())
        parsed = testing::rule(rule);
    const std::optional<recurrence::Occurrence> next
        = recurrence::nextTaskOccurrence(parsed, date(due), occurrence, date(today));

    if (nextDate.isEmpty()) {
        // On failure, the message shows the date that came back unexpectedly.
        QVERIFY2(!next, qPrintable(next ? text(next->date) : QString()));
        return;
    }
    QVERIFY(next);
    QCOMPARE(text(next->date), nextDate);
    QCOMPARE(next->number, nextNumber);
}

QTEST_GUILESS_MAIN(TestRecurrenceNext)
#include "tst_RecurrenceNext.moc"
