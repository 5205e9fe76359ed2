// Checklist schedules: starting one from a rule, when it has ended, and which
// run is due on a given day.

#include "Recurrence.h"
#include "TestRules.h"

#include <QTest>

using namespace quillor;
using namespace quillor::testing;

class TestRecurrenceSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startSchedule_data();
    void startSchedule();
    void scheduleEnded_data();
    void scheduleEnded();
    void dueRun_data();
    void dueRun();
    void lastRunOfAnEndingSeries();
    void weeklyScheduleWithMissedWeeksAndPause();
};

// anchorDay 0 in this table means the started schedule has no anchor. Monthly and yearly replace
// any given anchor with the start's day of the month (5 becomes 31), while daily and weekly clear
// it. Weekly moves nextDate to the first listed weekday on or after the start, with weekdays
// numbered 1 for Monday to 7 for Sunday.
void TestRecurrenceSchedule::startSchedule_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("nextDate");
    QTest::addColumn<int>("anchorDay"); // 0: none

    // 2024-01-02 is a Tuesday.
    QTest::newRow("monthly takes the start's day as anchor")
        << R"({"freq":"monthly","interval":1,"anchorDay":5})" << "2024-01-31" << "2024-01-31" << 31;
    QTest::newRow("yearly takes the start's day as anchor")
        << R"({"freq":"yearly","interval":1})" << "2024-02-29" << "2024-02-29" << 29;
    QTest::newRow("daily drops an anchor")
        << R"({"freq":"daily","interval":2,"anchorDay":12})" << "2024-01-02" << "2024-01-02" << 0;
    // Starting on Tuesday 2 January with Monday (1) and Thursday (4) listed, Thursday the 4th
    // comes first, ahead of Monday the 8th. The anchor of 3 is dropped.
    QTest::newRow("weekly on Mon and Thu from a Tuesday: that Thursday")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,4],"anchorDay":3})" << "2024-01-02"
        << "2024-01-04" << 0;
    // Interval 2 does not delay the first run: the next Monday, the 8th, is chosen, not a Monday
    // two weeks later.
    QTest::newRow("weekly on Monday from a Tuesday: the next Monday")
        << R"({"freq":"weekly","interval":2,"weekdays":[1]})" << "2024-01-02" << "2024-01-08" << 0;
    QTest::newRow("weekly with the start's weekday listed: the start")
        << R"({"freq":"weekly","interval":1,"weekdays":[2,5]})" << "2024-01-02" << "2024-01-02" << 0;
    // With an empty weekday list, the start date itself becomes nextDate.
    QTest::newRow("weekly without weekdays: the start")
        << R"({"freq":"weekly","interval":1})" << "2024-01-02" << "2024-01-02" << 0;
}

// A fresh schedule is at occurrence 1 and not paused.
void TestRecurrenceSchedule::startSchedule()
{
    QFETCH(QString, rule);
    QFETCH(QString, start);
    QFETCH(QString, nextDate);
    QFETCH(int, anchorDay);

    const RecurrenceRule parsed = testing::rule(rule);
    const RecurrenceSchedule schedule = recurrence::startSchedule(parsed, date(start));
    QCOMPARE(text(schedule.nextDate), nextDate);
    QCOMPARE(schedule.recurrence.anchorDay.value_or(0), anchorDay);
    QCOMPARE(schedule.occurrence, 1);
    QCOMPARE(schedule.paused, false);
    // Everything but the anchor comes from the rule as given.
    RecurrenceRule withoutAnchor = schedule.recurrence;
    withoutAnchor.anchorDay = parsed.anchorDay;
    QCOMPARE(withoutAnchor, parsed);
}

// Schedules are built directly from a nextDate and an occurrence number. With a count of 3 the
// schedule counts as ended only once occurrence reaches 4. With an end date it ends only once
// nextDate passes that date, whatever the occurrence (7 on the end date is still running). Never
// ends neither at 999 nor in 2090.
void TestRecurrenceSchedule::scheduleEnded_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("nextDate");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("ended");

    const QString afterThree
        = R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})";
    const QString untilFifth
        = R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-01-05"}})";
    QTest::newRow("never") << R"({"freq":"daily","interval":1})" << "2090-01-01" << 999 << false;
    QTest::newRow("count reached") << afterThree << "2024-01-03" << 3 << false;
    QTest::newRow("count passed") << afterThree << "2024-01-04" << 4 << true;
    QTest::newRow("on the end date") << untilFifth << "2024-01-05" << 7 << false;
    QTest::newRow("after the end date") << untilFifth << "2024-01-06" << 1 << true;
}

void TestRecurrenceSchedule::scheduleEnded()
{
    QFETCH(QString, rule);
    QFETCH(QString, nextDate);
    QFETCH(int, occurrence);
    QFETCH(bool, ended);

    // The braces fill recurrence, nextDate, occurrence and paused, in that order.
    const RecurrenceSchedule schedule{testing::rule(rule), date(nextDate), occurrence, false};
    QCOMPARE(recurrence::scheduleEnded(schedule), ended);
}

// An empty runDate means no run is reported and the schedule comes back unchanged. Otherwise
// runDate is the one run reported: the latest due date not after today and within the end.
// advancedDate and advancedOccurrence describe the schedule after stepping one past that run.
void TestRecurrenceSchedule::dueRun_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("nextDate");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("runDate"); // empty: no run, schedule unchanged
    QTest::addColumn<QString>("advancedDate");
    QTest::addColumn<int>("advancedOccurrence");

    const QString daily = R"({"freq":"daily","interval":1})";
    const QString sundays = R"({"freq":"weekly","interval":1,"weekdays":[7]})";

    QTest::newRow("due today")
        << sundays << "2024-01-07" << 1 << false << "2024-01-07" << "2024-01-07" << "2024-01-14" << 2;
    // Sundays the 7th and the 14th are both due by Tuesday the 16th, but only the 14th runs.
    // Occurrence goes from 1 to 3 because the skipped 7th still counts, and the next run is the
    // 21st.
    QTest::newRow("two missed Sundays, checked on Tuesday: the latest one runs")
        << sundays << "2024-01-07" << 1 << false << "2024-01-16" << "2024-01-14" << "2024-01-21" << 3;
    // With a count of 3 from 1 January, the runs fall on the 1st, 2nd and 3rd. Checked on the
    // 10th, only the 3rd is reported, leaving occurrence 4, which scheduleEnded treats as
    // finished.
    QTest::newRow("daily after 3 times, first checked on day ten")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})"
        << "2024-01-01" << 1 << false << "2024-01-10" << "2024-01-03" << "2024-01-04" << 4;
    // From the 3rd at occurrence 1, the 3rd, 4th and 5th are due. The 5th is reported because the
    // end date itself still runs, and occurrence ends at 4 with the 6th next.
    QTest::newRow("until a date: the end date itself still runs")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-01-05"}})"
        << "2024-01-03" << 1 << false << "2024-01-10" << "2024-01-05" << "2024-01-06" << 4;
    // Anchor 31 is cut to the month's length: 31 January, 29 February 2024, 31 March, 30 April. On
    // 15 April, 31 March is the latest due run and 30 April comes next, while the anchor stays 31.
    QTest::newRow("monthly catch-up keeps the anchor")
        << R"({"freq":"monthly","interval":1,"anchorDay":31})" << "2024-01-31" << 1 << false
        << "2024-04-15" << "2024-03-31" << "2024-04-30" << 4;

    // Paused wins even though ten days are due: no run and no change.
    QTest::newRow("paused") << daily << "2024-01-01" << 1 << true << "2024-01-10" << "" << "" << 0;
    // nextDate is after today, so nothing is due yet.
    QTest::newRow("not due yet")
        << daily << "2024-01-11" << 1 << false << "2024-01-10" << "" << "" << 0;
    QTest::newRow("ended by count")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})"
        << "2024-01-04" << 4 << false << "2024-01-10" << "" << "" << 0;
    QTest::newRow("ended by date")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-01-05"}})"
        << "2024-01-06" << 4 << false << "2024-01-10" << "" << "" << 0;

    // 2000-01-01 to 2030-01-01 is more than 5000 daily steps: the loop stops
    // at the bound and advances one step past the run it reports.
    const QDate far(2000, 1, 1);
    // Starting at occurrence 1, the 5000 steps reach far+5000, which is reported as the run. One
    // more step gives far+5001 as nextDate and occurrence 1 + 5000 + 1 = 5002, although today lies
    // years later.
    QTest::newRow("5000-step bound")
        << daily << text(far) << 1 << false << "2030-01-01" << text(far.addDays(5000))
        << text(far.addDays(5001)) << 5002;
}

// When a run is reported, the rule must be untouched and paused false. When none is, the whole
// schedule must compare equal to the input.
void TestRecurrenceSchedule::dueRun()
{
    QFETCH(QString, rule);
    QFETCH(QString, nextDate);
    QFETCH(int, occurrence);
    QFETCH(bool, paused);
    QFETCH(QString, today);
    QFETCH(QString, runDate);
    QFETCH(QString, advancedDate);
    QFETCH(int, advancedOccurrence);

    const RecurrenceSchedule schedule{testing::rule(rule), date(nextDate), occurrence, paused};
    const recurrence::DueRun due = recurrence::dueRun(schedule, date(today));

    if (runDate.isEmpty()) {
        QVERIFY(!due.runDate);
        QCOMPARE(due.schedule, schedule);
        return;
    }
    QVERIFY(due.runDate);
    QCOMPARE(text(*due.runDate), runDate);
    QCOMPARE(text(due.schedule.nextDate), advancedDate);
    QCOMPARE(due.schedule.occurrence, advancedOccurrence);
    QCOMPARE(due.schedule.recurrence, schedule.recurrence);
    QCOMPARE(due.schedule.paused, false);
}

void TestRecurrenceSchedule::lastRunOfAnEndingSeries()
{
    // Daily, three times, from 1 January; the program is first opened on the
    // 10th: one run dated the 3rd, then the schedule has finished for good.
    const RecurrenceRule rule
        = testing::rule(R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":3}})");
    const RecurrenceSchedule started = recurrence::startSchedule(rule, date("2024-01-01"));

    const recurrence::DueRun first = recurrence::dueRun(started, date("2024-01-10"));
    QVERIFY(first.runDate);
    QCOMPARE(*first.runDate, date("2024-01-03"));
    // The schedule returned with that one run is already ended.
    QVERIFY(recurrence::scheduleEnded(first.schedule));

    // Calling again on the same day or later gives no run and no change, so reopening the program
    // cannot repeat the last run.
    for (const QString &later : {QStringLiteral("2024-01-10"), QStringLiteral("2024-02-01")}) {
        const recurrence::DueRun again = recurrence::dueRun(first.schedule, date(later));
        QVERIFY2(!again.runDate, qPrintable(later));
        QCOMPARE(again.schedule, first.schedule);
    }
}

void TestRecurrenceSchedule::weeklyScheduleWithMissedWeeksAndPause()
{
    // Weekly on Sunday, saved on Wednesday 3 January 2024.
    RecurrenceSchedule schedule = recurrence::startSchedule(
        testing::rule(R"({"freq":"weekly","interval":1,"weekdays":[7]})"), date("2024-01-03"));
    // From Wednesday the 3rd, the first listed Sunday on or after the start is the 7th.
    QCOMPARE(schedule.nextDate, date("2024-01-07"));

    // Saturday the 6th is before nextDate, so nothing runs.
    QVERIFY(!recurrence::dueRun(schedule, date("2024-01-06")).runDate);

    recurrence::DueRun due = recurrence::dueRun(schedule, date("2024-01-07"));
    QCOMPARE(due.runDate, std::optional<QDate>(date("2024-01-07")));
    schedule = due.schedule;
    // dueRun does not change its argument. Only after the returned schedule is stored does a
    // second check on the same day find nothing due.
    QVERIFY(!recurrence::dueRun(schedule, date("2024-01-07")).runDate);

    // Paused through three Sundays: nothing runs and nothing moves.
    schedule.paused = true;
    // The loop covers Sundays 14, 21 and 28 January. While paused, every day returns the stored
    // schedule unchanged.
    for (QDate day = date("2024-01-08"); day <= date("2024-02-02"); day = day.addDays(1)) {
        due = recurrence::dueRun(schedule, day);
        QVERIFY2(!due.runDate, qPrintable(text(day)));
        QCOMPARE(due.schedule, schedule);
    }

    // Resumed on Friday 2 February: one run, for the latest Sunday (28 January).
    schedule.paused = false;
    // Occurrence 2 was the 14th, 3 the 21st and 4 the 28th, which is the one reported. Occurrence
    // 5 on 4 February comes next, and a second call the same day finds nothing.
    due = recurrence::dueRun(schedule, date("2024-02-02"));
    QCOMPARE(due.runDate, std::optional<QDate>(date("2024-01-28")));
    QCOMPARE(due.schedule.nextDate, date("2024-02-04"));
    QCOMPARE(due.schedule.occurrence, 5);
    QVERIFY(!recurrence::dueRun(due.schedule, date("2024-02-02")).runDate);
}

QTEST_GUILESS_MAIN(TestRecurrenceSchedule)
#include "tst_RecurrenceSchedule.moc"
