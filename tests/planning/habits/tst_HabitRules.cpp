// Scheduled and due days, streaks and the 30-day rate over the three kinds
// of schedule, as tables of done days around a fixed today; schedule texts.

#include "HabitRules.h"
#include "HabitSchemas.h"

#include "CalendarText.h"

#include <QTest>

using namespace quillor;
using namespace quillor::habits;
using records::CalendarText;

namespace {

qint32 day(const char *text)
{
    return CalendarText::daysFromDate(QDate::fromString(QLatin1String(text), Qt::ISODate));
}

// A plan from a schedule and done days given as offsets from `today`
// (0 today, -1 yesterday), created `createdDaysAgo` days before today.
Plan plan(const QVariantMap &schedule, qint32 today, const QList<int> &doneOffsets, int createdDaysAgo = 400)
{
    const QString created = CalendarText::formatDate(today - createdDaysAgo) + QStringLiteral("T08:00:00.000Z");
    QVariantList completions;
    QList<int> sorted = doneOffsets;
    std::sort(sorted.begin(), sorted.end());
    for (int offset : sorted)
        completions.append(CalendarText::formatDate(today + offset));
    const records::Record habit = HabitSchemas::habit().fromVariantStrict({
        { "id", "h" },
        { "name", "Habit" },
        { "schedule", HabitSchemas::normaliseSchedule(schedule) },
        { "completions", completions },
        { "createdAt", created },
        { "updatedAt", created },
    });
    return Plan::of(habit);
}

const QVariantMap Daily { { "type", "daily" } };
const QVariantMap MonWedFri { { "type", "weekdays" }, { "days", QVariantList { 1, 3, 5 } } };
QVariantMap perWeek(int times)
{
    return { { "type", "perWeek" }, { "times", times } };
}

} // namespace

class HabitRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weekdaysAndWeeks();
    void streaks_data();
    void streaks();
    void rates_data();
    void rates();
    void dueAndDoneThisWeek();
    void scheduleTexts_data();
    void scheduleTexts();
};

void HabitRulesTest::weekdaysAndWeeks()
{
    QCOMPARE(HabitRules::isoWeekday(day("1970-01-01")), 4);
    QCOMPARE(HabitRules::isoWeekday(day("2026-12-15")), 2);
    QCOMPARE(HabitRules::isoWeekday(day("1969-12-28")), 7);
    QCOMPARE(HabitRules::weekOf(day("2026-12-15"), 1), day("2026-12-14"));
    QCOMPARE(HabitRules::weekOf(day("2026-12-15"), 0), day("2026-12-13"));
    QCOMPARE(HabitRules::weekOf(day("2026-12-13"), 1), day("2026-12-07"));
    QCOMPARE(HabitRules::weekOf(day("2026-12-13"), 0), day("2026-12-13"));
    // A week across the year's end.
    QCOMPARE(HabitRules::weekOf(day("2027-01-01"), 1), day("2026-12-28"));
}

void HabitRulesTest::streaks_data()
{
    QTest::addColumn<QVariantMap>("schedule");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QList<int>>("done");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("best");

    // Tuesday 15 December 2026 unless a row says otherwise.
    QTest::newRow("nothing done") << Daily << "2026-12-15" << QList<int> {} << 1 << 0 << 0;
    QTest::newRow("daily, five days, not yet today")
        << Daily << "2026-12-15" << QList<int> { -5, -4, -3, -2, -1 } << 1 << 5 << 5;
    QTest::newRow("daily, today done too") << Daily << "2026-12-15" << QList<int> { -2, -1, 0 } << 1 << 3 << 3;
    QTest::newRow("daily, a gap: best before it")
        << Daily << "2026-12-15" << QList<int> { -9, -8, -7, -6, -2, -1 } << 1 << 2 << 4;
    QTest::newRow("daily, yesterday missed") << Daily << "2026-12-15" << QList<int> { -4, -3, -2 } << 1 << 0 << 3;
    // Mon/Wed/Fri, today Tuesday: its last six scheduled days done.
    QTest::newRow("weekdays, six scheduled days")
        << MonWedFri << "2026-12-15" << QList<int> { -1, -4, -6, -8, -11, -13 } << 1 << 6 << 6;
    QTest::newRow("weekdays, a missed Wednesday breaks it")
        << MonWedFri << "2026-12-15" << QList<int> { -1, -4, -8, -11, -13 } << 1 << 2 << 3;
    // A Sunday done on a Mon/Wed/Fri habit counts for nothing.
    QTest::newRow("weekdays, an unscheduled day done")
        << MonWedFri << "2026-12-15" << QList<int> { -1, -2, -4 } << 1 << 2 << 2;
    // 3 a week: Tuesday to Thursday in each of the last 4 weeks, and this
    // week's Monday so far (today, Tuesday, not yet).
    QTest::newRow("per week, target in four weeks")
        << perWeek(3) << "2026-12-15"
        << QList<int> { -1, -7, -6, -5, -14, -13, -12, -21, -20, -19, -28, -27, -26 } << 1 << 4 << 4;
    // The same a day later with the third of this week done.
    QTest::newRow("per week, this week reaches it")
        << perWeek(3) << "2026-12-16"
        << QList<int> { -2, -1, 0, -8, -7, -6, -15, -14, -13, -22, -21, -20, -29, -28, -27 } << 1 << 5 << 5;
    QTest::newRow("per week, target met early in the week")
        << perWeek(2) << "2026-12-16" << QList<int> { -2, -1, -7, -8 } << 1 << 2 << 2;
    // Last week fell short: nothing current, three weeks before it.
    QTest::newRow("per week, a short week breaks it")
        << perWeek(2) << "2026-12-15" << QList<int> { -1, -8, -15, -14, -22, -21, -29, -28 } << 1 << 0 << 3;
    // Weeks from Sunday: Sunday the 13th starts this week.
    QTest::newRow("per week, weeks from Sunday")
        << perWeek(2) << "2026-12-15" << QList<int> { -2, -1, -4, -5 } << 0 << 2 << 2;
    // Across a leap day and a year's end.
    QTest::newRow("daily over a leap day")
        << Daily << "2028-03-01" << QList<int> { -3, -2, -1 } << 1 << 3 << 3;
    QTest::newRow("daily over the new year")
        << Daily << "2027-01-02" << QList<int> { -3, -2, -1, 0 } << 1 << 4 << 4;
}

void HabitRulesTest::streaks()
{
    QFETCH(QVariantMap, schedule);
    QFETCH(QString, today);
    QFETCH(QList<int>, done);
    QFETCH(int, weekStartsOn);
    QFETCH(int, current);
    QFETCH(int, best);
    const qint32 t = day(qPrintable(today));
    const Streak streak = HabitRules::streak(plan(schedule, t, done), t, weekStartsOn);
    QCOMPARE(streak.current, current);
    QCOMPARE(streak.best, best);
    QCOMPARE(streak.weeks, schedule.value("type") == QLatin1String("perWeek"));
}

void HabitRulesTest::rates_data()
{
    QTest::addColumn<QVariantMap>("schedule");
    QTest::addColumn<QList<int>>("done");
    QTest::addColumn<int>("createdDaysAgo");
    QTest::addColumn<double>("rate");

    QList<int> lastTen;
    for (int i = 0; i > -10; --i)
        lastTen << i;
    QList<int> lastThirty;
    for (int i = 0; i > -30; --i)
        lastThirty << i;
    QTest::newRow("created ten days ago, all done") << Daily << lastTen << 9 << 1.0;
    QTest::newRow("daily, ten of thirty") << Daily << lastTen << 400 << 10 / 30.0;
    QTest::newRow("nothing expected yet") << Daily << QList<int> {} << -1 << 0.0;
    QTest::newRow("seven a week, thirty of thirty") << perWeek(7) << lastThirty << 400 << 1.0;
    QTest::newRow("three a week, capped at one") << perWeek(3) << lastThirty << 400 << 1.0;
    // 30 days hold 30 * 3 / 7 expected; 9 done.
    QTest::newRow("three a week, nine done") << perWeek(3) << QList<int> { 0, -1, -2, -7, -8, -9, -14, -15, -16 }
                                             << 400 << 9 / (30 * 3 / 7.0);
    // Today Tuesday: the last 30 days hold 13 Mon/Wed/Fri; a Sunday counts for nothing.
    QTest::newRow("weekdays, unscheduled day ignored") << MonWedFri << QList<int> { -1, -2, -4 } << 400 << 2 / 13.0;
    // A day before creation still counts when it was done.
    QTest::newRow("done before creation") << Daily << QList<int> { -5, 0 } << 2 << 2 / 4.0;
}

void HabitRulesTest::rates()
{
    QFETCH(QVariantMap, schedule);
    QFETCH(QList<int>, done);
    QFETCH(int, createdDaysAgo);
    QFETCH(double, rate);
    const qint32 t = day("2026-12-15");
    QVERIFY(qAbs(HabitRules::rate(plan(schedule, t, done, createdDaysAgo), t) - rate) < 1e-9);
}

void HabitRulesTest::dueAndDoneThisWeek()
{
    const qint32 tuesday = day("2026-12-15");
    // 3 a week with one done this week (Monday): due today and every day.
    Plan weekly = plan(perWeek(3), tuesday, { -1 });
    QVERIFY(HabitRules::dueOn(weekly, tuesday, 1));
    QCOMPARE(HabitRules::doneInWeek(weekly, tuesday, 1), 1);
    // Target reached: not due on the other days, still "due" on a ticked one.
    weekly = plan(perWeek(3), tuesday, { -1, 0, 1 });
    QVERIFY(!HabitRules::dueOn(weekly, tuesday + 2, 1));
    QVERIFY(HabitRules::dueOn(weekly, tuesday, 1));
    QCOMPARE(HabitRules::doneInWeek(weekly, tuesday + 5, 1), 3);
    // Next week starts afresh.
    QVERIFY(HabitRules::dueOn(weekly, tuesday + 6, 1));

    const Plan mwf = plan(MonWedFri, tuesday, {});
    QVERIFY(!HabitRules::dueOn(mwf, tuesday, 1));
    QVERIFY(HabitRules::dueOn(mwf, tuesday + 1, 1));
    QVERIFY(HabitRules::scheduledOn(mwf, tuesday - 1));
}

void HabitRulesTest::scheduleTexts_data()
{
    QTest::addColumn<QVariantMap>("schedule");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QString>("text");

    const auto days = [](QVariantList list) { return QVariantMap { { "type", "weekdays" }, { "days", list } }; };
    QTest::newRow("daily") << Daily << 1 << "Every day";
    QTest::newRow("once") << perWeek(1) << 1 << "Once a week";
    QTest::newRow("three") << perWeek(3) << 1 << "3 times a week";
    QTest::newRow("all seven") << days({ 7, 1, 2, 3, 4, 5, 6 }) << 1 << "Every day";
    QTest::newRow("workdays") << days({ 5, 4, 3, 2, 1 }) << 1 << "Weekdays";
    QTest::newRow("weekend") << days({ 6, 7 }) << 0 << "Weekends";
    QTest::newRow("some, Monday first") << days({ 7, 1, 3 }) << 1 << "Mon, Wed, Sun";
    QTest::newRow("some, Sunday first") << days({ 7, 1, 3 }) << 0 << "Sun, Mon, Wed";
}

void HabitRulesTest::scheduleTexts()
{
    QFETCH(QVariantMap, schedule);
    QFETCH(int, weekStartsOn);
    QFETCH(QString, text);
    QCOMPARE(HabitRules::scheduleText(plan(schedule, day("2026-12-15"), {}), weekStartsOn), text);
}

QTEST_GUILESS_MAIN(HabitRulesTest)
#include "tst_HabitRules.moc"
