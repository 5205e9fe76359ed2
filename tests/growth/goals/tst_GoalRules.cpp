// Goal progress and its parts, check-in due days, time gone and the
// behind-schedule edge, time frame ranges, typed numbers and dream costs,
// letter states, the achievements timeline, and the store operations whose
// undo or side effects are easy to get wrong.

#include "GoalRules.h"
#include "GoalStore.h"
#include "GoalsController.h"
#include "ImageDownscaler.h"
#include "MotionPreference.h"

#include "AreaStore.h"
#include "HabitStore.h"
#include "Router.h"
#include "TaskStore.h"
#include "Toasts.h"

#include "CalendarText.h"
#include "Crypto.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "TaskSchemas.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::goals;
using records::CalendarText;
using records::Record;

namespace {

// Shared creation stamp for most fixture records; done tasks also use it as completedAt, and
// letterStates passes it as a non-null openedAt.
const QString created = QStringLiteral("2026-01-01T09:00:00.000Z");

// Turns a "yyyy-MM-dd" text into the day number that GoalRules works with; the parse result is not
// checked, so every caller here passes a well-formed date.
qint32 day(const QString &text)
{
    qint32 d = 0;
    CalendarText::parseDate(text, d);
    return d;
}

// Builds a task through the strict task schema; a done task gets completedAt set to the creation
// stamp and an open one gets null, and a null listId is how keyResultSources and checkinFlow
// express a task outside any list.
Record task(const QString &id, bool done, const QVariant &listId = QVariant::fromValue(nullptr))
{
    return tasks::TaskSchemas::task().fromVariantStrict({
        { "id", id },
        { "title", "Task " + id },
        { "listId", listId },
        { "completed", done },
        { "completedAt", done ? QVariant(created) : QVariant::fromValue(nullptr) },
        { "createdAt", created },
        { "updatedAt", created },
    });
}

// Builds a habit whose completions are the given day texts; it is created in 2025, so every
// completion date used in these tests lies after its creation.
Record habit(const QString &id, const QStringList &dates)
{
    return habits::HabitSchemas::habit().fromVariantStrict({
        { "id", id },
        { "name", "Habit " + id },
        { "completions", QVariant(dates) },
        { "createdAt", "2025-01-01T00:00:00.000Z" },
        { "updatedAt", "2025-01-01T00:00:00.000Z" },
    });
}

// Fills id "g1", title "Run" and the shared creation stamp when the caller leaves them out, then
// always copies createdAt into updatedAt, so a test that sets createdAt (as checkinDue does) moves
// both.
Record goal(QVariantMap fields)
{
    fields.insert("id", fields.value("id", "g1"));
    fields.insert("title", fields.value("title", "Run"));
    if (!fields.contains("createdAt"))
        fields.insert("createdAt", created);
    fields.insert("updatedAt", fields.value("createdAt"));
    return growth::GrowthSchemas::goal().fromVariantStrict(fields);
}

// A key result as a plain map, so it can sit inside a goal's keyResults list or be read on its
// own; the defaults are a manual source, no reference and weight 1.
QVariantMap keyResult(const QString &id, double start, double target, double current, const QString &source = "manual",
                      const QVariant &refId = QVariant::fromValue(nullptr), double weight = 1)
{
    return { { "id", id }, { "title", "KR " + id }, { "start", start }, { "target", target }, { "current", current },
             { "source", source }, { "refId", refId }, { "weight", weight } };
}

// An empty doneAt becomes null, so an open milestone carries no date.
QVariantMap milestone(const QString &id, bool done, double weight = 1, const QString &doneAt = {})
{
    return { { "id", id }, { "title", "M " + id }, { "done", done },
             { "doneAt", doneAt.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(doneAt) }, { "weight", weight } };
}

// Media goes through the non-strict schema; an empty finishedOn becomes null, as for the
// unfinished book in progress().
Record media(const QString &id, const QString &kind, const QString &status, const QString &finishedOn)
{
    return growth::GrowthSchemas::media().fromVariant({
        { "id", id }, { "kind", kind }, { "title", "Book " + id }, { "status", status },
        { "finishedOn", finishedOn.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(finishedOn) },
        { "createdAt", created }, { "updatedAt", created } });
}

// The reading goal's id is its year and goalId ties it to a goal, which is how progress() finds
// the "reader" goal's yearly target.
Record readingGoal(const QString &year, int target, const QString &goalId)
{
    return growth::GrowthSchemas::readingGoal().fromVariant(
        { { "id", year }, { "target", target }, { "goalId", goalId }, { "createdAt", created }, { "updatedAt", created } });
}

// Members are built in declaration order: the temporary directory before the database inside it,
// and the clock and formats before the store that takes them.
struct Fixture {
    QTemporaryDir dir;
    // Fixed at 2026-12-15 09:00 UTC, so "today" for every store operation in these tests is
    // 2026-12-15.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    settings::Formats formats { clock, settings::Settings {} };
    // One key for the goal store; checkinFlow reuses it to load the task, habit and area stores on
    // the same database.
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    GoalStore store { *db, clock, formats };

    // The store is loaded before any test touches it.
    Fixture() { store.load(key); }
};

} // namespace

class TestGoalRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progress_data();
    void progress();
    void keyResultSources();
    void checkinDue_data();
    void checkinDue();
    void timeGone_data();
    void timeGone();
    void behindSchedule();
    void periodRange_data();
    void periodRange();
    void numbers_data();
    void numbers();
    void costs_data();
    void costs();
    void letterStates();
    void timelineOrder();
    void statusUndoKeepsAchievedAt();
    void dreamIntoGoal();
    void checkinUpdatesManualKeyResults();
    void letterOpenedOnce();
    void checkinFlow();
    void pictures();
    void reducedMotion_data();
    void reducedMotion();
};

void TestGoalRules::progress_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("missing");

    // With no tasks, habits, key results, milestones or reading goal there is nothing to average,
    // and the result is 0 rather than a division by zero.
    QTest::newRow("nothing linked") << QVariantMap {} << 0 << 0;
    // A key result that has reached its target still gives 0 when the total weight is 0. In the
    // tasks-and-habit row the found parts are done 1, open 0 and the 30-day habit 1, so 2 of 3
    // gives 67, while the deleted task adds to missing and not to the average.
    QTest::newRow("all weights 0") << QVariantMap { { "keyResults", QVariantList { keyResult("k", 0, 10, 10, "manual", {}, 0) } } }
                                   << 0 << 0;
    // Done task (1), open task (0), habit every day of the last 30 (1), one deleted task.
    QTest::newRow("tasks and habit, one deleted")
        << QVariantMap { { "taskIds", QStringList { "done", "open", "gone" } }, { "habitIds", QStringList { "daily" } } }
        << 67 << 1;
    // Lower is better: 80 → 70, now 75 is half way; weight 3 against a done milestone of weight 1.
    QTest::newRow("lower is better, weighted")
        << QVariantMap { { "keyResults", QVariantList { keyResult("k", 80, 70, 75, "manual", {}, 3) } },
                         { "milestones", QVariantList { milestone("m", true) } } }
        << 63 << 0;
    // A target equal to the start has no range, so the fraction is all or nothing: 0 below it and
    // 100 when met. In the row above, (75 − 80) / (70 − 80) = 0.5 times weight 3 plus the done
    // milestone's 1 is 2.5 of 4, or 62.5, expected as 63.
    QTest::newRow("target equal to start, not met") << QVariantMap { { "keyResults", QVariantList { keyResult("k", 5, 5, 4) } } } << 0 << 0;
    QTest::newRow("target equal to start, met") << QVariantMap { { "keyResults", QVariantList { keyResult("k", 5, 5, 5) } } } << 100 << 0;
    // Reading goals of 2025 (target 2, 2 done) and 2026 (target 4, 1 done): the latest year counts.
    QTest::newRow("reading goal of the latest year") << QVariantMap { { "id", "reader" } } << 25 << 0;
    // A habit id with no habit behind it counts as missing and adds nothing. In the reading row
    // above, the only book finished in 2026 is b3, since f1 is a film and b4 is unfinished, so 1
    // of the target 4 gives 25.
    QTest::newRow("deleted habit counted missing") << QVariantMap { { "habitIds", QStringList { "nope" } } } << 0 << 1;
}

void TestGoalRules::progress()
{
    QFETCH(QVariantMap, fields);
    QFETCH(int, percent);
    QFETCH(int, missing);
    // Thirty completions, one for each day from 2026-12-15 back to 2026-11-16, so the "daily"
    // habit scores full over the last 30 days.
    QStringList daily;
    for (int i = 0; i < 30; ++i)
        daily.append(CalendarText::formatDate(day("2026-12-15") - i));
    // The last argument is today's day number; the reading goals for 2025 and 2026 both point at
    // the goal id "reader".
    const GoalContext context({ task("done", true), task("open", false) }, { habit("daily", daily) },
                              { media("b1", "book", "done", "2025-03-01"), media("b2", "book", "done", "2025-04-01"),
                                media("b3", "book", "done", "2026-02-01"), media("f1", "film", "done", "2026-02-01"),
                                media("b4", "book", "inProgress", "") },
                              { readingGoal("2025", 2, "reader"), readingGoal("2026", 4, "reader") }, day("2026-12-15"));
    const GoalProgress result = GoalRules::progress(goal(fields), context);
    QCOMPARE(result.percent, percent);
    QCOMPARE(result.missing, missing);
    // Only the "reader" row has a reading summary, and it must name 2026, the latest year, with
    // one book done.
    if (fields.value("id") == "reader") {
        QVERIFY(result.reading);
        QCOMPARE(result.reading->year, QStringLiteral("2026"));
        QCOMPARE(result.reading->done, 1);
    }
}

void TestGoalRules::keyResultSources()
{
    // Done on 1, 2 and 10 December; the goal starts on 2 December.
    const Record running = habit("run", { "2026-11-20", "2026-12-01", "2026-12-02", "2026-12-10" });
    // Tasks a, b and c are in list1 (two done), and d is done with no list; of the books, b1 falls
    // in 2027 and b2 in 2026.
    const GoalContext context({ task("a", true, "list1"), task("b", true, "list1"), task("c", false, "list1"),
                                task("d", true) },
                              { running }, { media("b1", "book", "done", "2027-01-05"), media("b2", "book", "done", "2026-06-01") },
                              {}, day("2026-12-15"));
    // The start date limits habitCount to completions on or after 2 December, and the deadline's
    // year picks the year for the books source.
    const Record owner = goal({ { "startDate", "2026-12-02" }, { "deadline", "2027-06-30" } });
    struct Case {
        QVariantMap keyResult;
        double expected;
    };
    // habitRate "run": 4 completions from 2026-11-16 to 12-15 give 4/30 = 13.3, expected as 13.
    // habitCount "run": only 12-02 and 12-10 are on or after the start, so 2. listDone "list1": a
    // and b, so 2. listDone with no reference: only d, so 1. A reference to a missing habit keeps
    // the stored current value of 9.
    const QList<Case> cases {
        { keyResult("m", 0, 10, 4), 4 },
        { keyResult("r", 0, 100, 9, "habitRate", "run"), 13 }, // 4 of the last 30 days
        { keyResult("r2", 0, 100, 9, "habitRate", "deleted"), 9 },
        { keyResult("c", 0, 10, 9, "habitCount", "run"), 2 },
        { keyResult("c2", 0, 10, 9, "habitCount", "deleted"), 9 },
        { keyResult("l", 0, 10, 0, "listDone", "list1"), 2 },
        { keyResult("i", 0, 10, 0, "listDone"), 1 },
        { keyResult("b", 0, 10, 0, "books"), 1 }, // the deadline's year, 2027
    };
    // Each case goes through the strict key-result schema before its current value is worked out
    // against the same goal and context.
    for (const Case &c : cases) {
        const Record kr = growth::GrowthSchemas::keyResult().fromVariantStrict(c.keyResult);
        QCOMPARE(GoalRules::keyResultCurrent(kr, owner, context), c.expected);
    }
    // Arguments are start, target, current: (75 − 80) / (70 − 80) = 0.5 also works when lower is
    // better.
    QCOMPARE(GoalRules::keyResultFraction(80, 70, 75), 0.5);
    // Going past the target is capped: 20 of 0 → 10 would be 2.0 but gives 1.0.
    QCOMPARE(GoalRules::keyResultFraction(0, 10, 20), 1.0);
}

void TestGoalRules::checkinDue_data()
{
    // Each row gives the goal's creation stamp, its check-in weekday, today and the latest
    // check-in day, where an empty text means none yet.
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<int>("checkinDay");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("due");

    // 2026-12-09 is a Wednesday; the Monday after is 2026-12-14.
    QTest::newRow("created Wednesday, Monday check-in, Thursday") << "2026-12-09T10:00:00.000Z" << 1 << "2026-12-10" << "" << false;
    // Due from the first check-in weekday after creation, and on the creation day itself when that
    // day is the check-in weekday, as two rows below.
    QTest::newRow("that Monday") << "2026-12-09T10:00:00.000Z" << 1 << "2026-12-14" << "" << true;
    QTest::newRow("Tuesday after, no check-in") << "2026-12-09T10:00:00.000Z" << 1 << "2026-12-15" << "" << true;
    // A check-in on the most recent check-in weekday clears the due state for the days after it;
    // one made the day before that weekday does not.
    QTest::newRow("checked in that Monday") << "2026-12-09T10:00:00.000Z" << 1 << "2026-12-15" << "2026-12-14" << false;
    QTest::newRow("checked in the Sunday before") << "2026-12-09T10:00:00.000Z" << 1 << "2026-12-15" << "2026-12-13" << true;
    QTest::newRow("created on the check-in day") << "2026-12-14T10:00:00.000Z" << 1 << "2026-12-14" << "" << true;
    // Weekday 0 is Sunday and 6 is Saturday here. On Sunday 13 December the latest check-in is
    // from the Sunday before, so it is due; on Friday 11 December the Saturday check-in of 5
    // December still covers the week.
    QTest::newRow("Sunday check-in, on Sunday") << "2026-12-01T10:00:00.000Z" << 0 << "2026-12-13" << "2026-12-06" << true;
    QTest::newRow("Saturday check-in, on Friday") << "2026-12-01T10:00:00.000Z" << 6 << "2026-12-11" << "2026-12-05" << false;
}

void TestGoalRules::checkinDue()
{
    QFETCH(QString, createdAt);
    QFETCH(int, checkinDay);
    QFETCH(QString, today);
    QFETCH(QString, latest);
    QFETCH(bool, due);
    const Record g = goal({ { "createdAt", createdAt }, { "checkinDay", checkinDay } });
    // An empty latest text becomes std::nullopt, meaning the goal has never been checked in.
    const std::optional<qint32> last = latest.isEmpty() ? std::nullopt : std::optional<qint32>(day(latest));
    QCOMPARE(GoalRules::isCheckinDue(g, last, day(today)), due);
    // An archived goal is never due, even with no check-in at all.
    const Record dropped = goal({ { "createdAt", createdAt }, { "checkinDay", checkinDay }, { "status", "archived" } });
    QVERIFY(!GoalRules::isCheckinDue(dropped, std::nullopt, day(today)));
}

void TestGoalRules::timeGone_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("date");
    // -1 in this column stands for std::nullopt, the result when a goal has no deadline.
    QTest::addColumn<int>("gone"); // -1: none

    QTest::newRow("no deadline") << QVariantMap {} << "2026-06-01" << -1;
    // When the start equals the deadline the span is zero days, so the result jumps from 0 the day
    // before to 100 on that day.
    QTest::newRow("deadline on start, before") << QVariantMap { { "startDate", "2026-06-01" }, { "deadline", "2026-06-01" } } << "2026-05-31" << 0;
    QTest::newRow("deadline on start, on it") << QVariantMap { { "startDate", "2026-06-01" }, { "deadline", "2026-06-01" } } << "2026-06-01" << 100;
    // 2026-06-01 to 06-11 is 10 days; on 06-06, 5 have passed, giving 50.
    QTest::newRow("half way") << QVariantMap { { "startDate", "2026-06-01" }, { "deadline", "2026-06-11" } } << "2026-06-06" << 50;
    // With no start date the span runs from the createdAt day, 2026-01-01: 1 of 10 days to 01-11
    // gives 10.
    QTest::newRow("from createdAt") << QVariantMap { { "deadline", "2026-01-11" } } << "2026-01-02" << 10;
    // Dates after the deadline or before the start are clamped to 100 and 0.
    QTest::newRow("clamped after") << QVariantMap { { "startDate", "2026-06-01" }, { "deadline", "2026-06-11" } } << "2027-01-01" << 100;
    QTest::newRow("clamped before") << QVariantMap { { "startDate", "2026-06-01" }, { "deadline", "2026-06-11" } } << "2026-01-01" << 0;
}

void TestGoalRules::timeGone()
{
    QFETCH(QVariantMap, fields);
    QFETCH(QString, date);
    QFETCH(int, gone);
    const auto result = GoalRules::timeGonePercent(goal(fields), day(date));
    QCOMPARE(result ? *result : -1, gone);
}

void TestGoalRules::behindSchedule()
{
    // 60 % of the time gone on 2026-06-07.
    const QVariantMap period { { "startDate", "2026-06-01" }, { "deadline", "2026-06-11" } };
    const qint32 today = day("2026-06-07");
    // 6 of the 10 days have passed on 06-07, giving 60.
    QCOMPARE(*GoalRules::timeGonePercent(goal(period), today), 60);
    // With 60 % of the time gone, progress 44 (16 points behind) counts as behind schedule and 45
    // (15 behind) does not.
    QVERIFY(GoalRules::isBehindSchedule(goal(period), 44, today));
    QVERIFY(!GoalRules::isBehindSchedule(goal(period), 45, today));
    // A health of atRisk or offTrack turns the behind-schedule mark off even at 0 % progress.
    for (const char *health : { "atRisk", "offTrack" }) {
        QVariantMap fields = period;
        fields.insert("health", health);
        QVERIFY(!GoalRules::isBehindSchedule(goal(fields), 0, today));
    }
    QVariantMap achieved = period;
    achieved.insert("status", "achieved");
    // An achieved goal is never behind schedule.
    QVERIFY(!GoalRules::isBehindSchedule(goal(achieved), 0, today));
}

void TestGoalRules::periodRange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // A quarter is three whole months taken from the date's month: May falls in April to June.
    QTest::newRow("quarter of 15 May") << "quarter" << "2026-05-15" << "2026-04-01" << "2026-06-30";
    QTest::newRow("first quarter") << "quarter" << "2026-01-01" << "2026-01-01" << "2026-03-31";
    QTest::newRow("last quarter") << "quarter" << "2026-12-31" << "2026-10-01" << "2026-12-31";
    // The month range ends on the month's real last day, here 29 February in the leap year 2028.
    QTest::newRow("leap February") << "month" << "2028-02-10" << "2028-02-01" << "2028-02-29";
    QTest::newRow("year") << "year" << "2026-07-04" << "2026-01-01" << "2026-12-31";
}

void TestGoalRules::periodRange()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The range comes back as a pair of day numbers, first and last, both inside the period.
    const auto range = GoalRules::periodRange(kind, day(date));
    QCOMPARE(CalendarText::formatDate(range.first), first);
    QCOMPARE(CalendarText::formatDate(range.second), last);
}

void TestGoalRules::numbers_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QVariant marks a text that must not parse at all.
    QTest::addColumn<QVariant>("value"); // invalid: unreadable
    // The rows expect one mark followed by exactly three digits to be a thousands separator (5.000
    // is 5000) unless the whole part is 0 (0,500 is 0.5); with fewer digits after it, the mark is
    // decimal.
    QTest::newRow("grouped point") << "5.000" << QVariant(5000.0);
    QTest::newRow("decimal comma") << "1,5" << QVariant(1.5);
    // With both marks present, the later one is the decimal mark in either order; spaces are
    // ignored, and a repeated decimal mark or a separator after the decimal mark makes the text
    // unreadable.
    QTest::newRow("both") << "1.234,5" << QVariant(1234.5);
    QTest::newRow("both, English") << "1,234.5" << QVariant(1234.5);
    QTest::newRow("decimal point") << "72.35" << QVariant(72.35);
    QTest::newRow("leading zero") << "0,500" << QVariant(0.5);
    QTest::newRow("negative") << "-2,5" << QVariant(-2.5);
    QTest::newRow("spaces") << " 10 000 " << QVariant(10000.0);
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("two decimals marks") << "1,2,3" << QVariant();
    QTest::newRow("mixed misplaced") << "1.23,4.5" << QVariant();
}

void TestGoalRules::numbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const auto parsed = GoalRules::parseNumber(text);
    QCOMPARE(parsed.has_value(), value.isValid());
    if (parsed)
        QCOMPARE(*parsed, value.toDouble());
}

void TestGoalRules::costs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    // Costs are whole cents, with -1 meaning no cost, and "readable" is what the ok flag reports.
    QTest::addColumn<qint64>("cents"); // -1: no cost
    // A currency sign and space are skipped; 2.500 is read as 2500, so 250000 cents.
    QTest::newRow("€ 2.500") << "€ 2.500" << true << qint64(250000);
    QTest::newRow("5.000") << "5.000" << true << qint64(500000);
    QTest::newRow("2500,50") << "2500,50" << true << qint64(250050);
    QTest::newRow("2.500,5") << "2.500,5" << true << qint64(250050);
    // 12,5 has one digit after the comma, so it is decimal, giving 1250 cents; 1,234 has three, so
    // it is grouping, giving 123400.
    QTest::newRow("12,5") << "12,5" << true << qint64(1250);
    QTest::newRow("1,234") << "1,234" << true << qint64(123400);
    QTest::newRow("2,50,00") << "2,50,00" << false << qint64(-1);
    // Blank text is readable but has no cost, unlike words or 2,50,00, which set ok to false.
    QTest::newRow("empty") << "  " << true << qint64(-1);
    QTest::newRow("words") << "a lot" << false << qint64(-1);
}

void TestGoalRules::costs()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint64, cents);
    bool ok = false;
    const auto parsed = GoalRules::parseCost(text, &ok);
    QCOMPARE(ok, readable);
    QCOMPARE(parsed ? *parsed : -1, cents);
    // costText of the parsed cents must parse back to the same value, with no ok flag asked for.
    if (parsed) // what the dialog shows reads back the same
        QCOMPARE(GoalRules::parseCost(GoalRules::costText(*parsed), nullptr), parsed);
}

void TestGoalRules::letterStates()
{
    // The zone of the settings decides "today": 23:30 UTC on 14 December is
    // already 15 December in Amsterdam.
    FixedClock clock { QDateTime(QDate(2026, 12, 14), QTime(23, 30), Qt::UTC) };
    settings::Settings amsterdam;
    amsterdam.timeZone = QStringLiteral("Europe/Amsterdam");
    const settings::Formats formats { clock, amsterdam };
    QCOMPARE(formats.today(), QStringLiteral("2026-12-15"));
    const auto letter = [](const QVariant &openedAt) {
        return growth::GrowthSchemas::letter().fromVariantStrict({ { "id", "l" }, { "title", "Dear me" }, { "body", "Hi" },
                                                                    { "openOn", "2026-12-15" }, { "openedAt", openedAt },
                                                                    { "createdAt", created }, { "updatedAt", created } });
    };
    // Before openOn an unopened letter is sealed, on openOn it is ready, and once openedAt is set
    // it counts as opened whatever the day.
    QCOMPARE(GoalRules::letterState(letter(QVariant::fromValue(nullptr)), day("2026-12-14")), LetterState::Sealed);
    QCOMPARE(GoalRules::letterState(letter(QVariant::fromValue(nullptr)), day(formats.today())), LetterState::Ready);
    QCOMPARE(GoalRules::letterState(letter(created), day(formats.today())), LetterState::Opened);
}

void TestGoalRules::timelineOrder()
{
    const Record dream = growth::GrowthSchemas::dream().fromVariantStrict(
        { { "id", "d" }, { "title", "Camino" }, { "status", "achieved" }, { "achievedOn", "2026-05-01" },
          { "reflection", "Long walk" }, { "createdAt", created }, { "updatedAt", created } });
    // A dream back at "dreaming" is left out even though it still has an achievedOn day.
    const Record backOnList = growth::GrowthSchemas::dream().fromVariantStrict(
        { { "id", "d2" }, { "title", "Back" }, { "status", "dreaming" }, { "achievedOn", "2026-07-01" },
          { "createdAt", created }, { "updatedAt", created } });
    const Record achieved = goal({ { "id", "g" }, { "status", "achieved" }, { "achievedAt", "2026-05-01T20:00:00.000Z" },
                                   { "milestones", QVariantList { milestone("m1", true, 1, "2026-05-01T08:00:00.000Z"),
                                                                  milestone("m2", false) } } });
    // An archived goal with no achievedAt gives no goal entry, but its done milestone still
    // appears.
    const Record dropped = goal({ { "id", "x" }, { "title", "Dropped" }, { "status", "archived" }, { "achievedAt", QVariant::fromValue(nullptr) },
                                  { "milestones", QVariantList { milestone("m3", true, 1, "2025-02-01T08:00:00.000Z") } } });
    const QList<Achievement> items = GoalRules::timeline({ achieved, dropped }, { dream, backOnList });
    QStringList order;
    for (const Achievement &item : items)
        order.append(item.kind + ":" + item.id + ":" + item.date);
    // Entries are newest day first, and for the shared day 2026-05-01 the expected order is dream,
    // goal, milestone. Goal and milestone stamps are cut to the day, and the unfinished milestone
    // m2 is left out.
    QCOMPARE(order, (QStringList { "dream:d:2026-05-01", "goal:g:2026-05-01", "milestone:m1:2026-05-01",
                                   "milestone:m3:2025-02-01" }));
    // A milestone entry's text is the title of its goal, not the milestone's own title, and goalId
    // points back to that goal.
    QCOMPARE(items.last().text, QStringLiteral("Dropped"));
    QCOMPARE(items.last().goalId, QStringLiteral("x"));
}

void TestGoalRules::statusUndoKeepsAchievedAt()
{
    Fixture f;
    // The title is trimmed and the duplicate task id is dropped, so three ids become two.
    const Record g = f.store.createGoal({ { "title", "  Marathon  " }, { "taskIds", QStringList { "a", "a", "b" } } });
    QCOMPARE(g.text(growth::GoalField::Title), QStringLiteral("Marathon"));
    QCOMPARE(g.list(growth::GoalField::TaskIds).size(), 2);
    const Record achieved = f.store.setGoalStatus(g.id(), "achieved");
    const QVariant achievedAt = achieved.variant(growth::GoalField::AchievedAt);
    QVERIFY(!achievedAt.isNull());
    // Moving the clock three days ahead means a freshly made stamp would differ from the saved
    // one.
    f.clock.advanceMs(86400 * 1000 * 3LL);
    // "Make active again", then its undo.
    const Record active = f.store.setGoalStatus(g.id(), "active");
    QVERIFY(active.at(growth::GoalField::AchievedAt).isEmptyValue());
    // Undo passes back the status and the achievedAt value saved before the change, and the stored
    // stamp becomes exactly that value again.
    const Record undone = f.store.restoreGoalStatus(g.id(), "achieved", achievedAt);
    QCOMPARE(undone.variant(growth::GoalField::AchievedAt), achievedAt);
    // Achieving an achieved goal again keeps its day.
    QCOMPARE(f.store.setGoalStatus(g.id(), "achieved").variant(growth::GoalField::AchievedAt), achievedAt);
    try {
        // An unknown goal id throws an Error carrying a user-facing message rather than returning
        // an empty record.
        f.store.setGoalStatus("missing", "archived");
        QFAIL("no error");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("That goal no longer exists."));
    }
}

void TestGoalRules::dreamIntoGoal()
{
    Fixture f;
    const Record dreaming = f.store.saveDream({}, { { "title", "Camino" }, { "why", "To slow down" }, { "targetYear", 2030 } });
    const Record going = f.store.saveDream({}, { { "title", "Japan" }, { "status", "inProgress" } });
    // A dream in progress gets a lower Order than a dream still being dreamt of, even though it
    // was saved later.
    QVERIFY(going.number(growth::DreamField::Order) < dreaming.number(growth::DreamField::Order));
    // With a target year the new goal ends on 31 December of that year and uses a custom time
    // frame with no start date; the dream's "why" becomes the description, the goal keeps the
    // dream's id, and the dream moves to planning.
    const Record g = f.store.turnDreamIntoGoal(dreaming.id());
    QCOMPARE(g.text(growth::GoalField::Deadline), QStringLiteral("2030-12-31"));
    QCOMPARE(g.text(growth::GoalField::Timeframe), QStringLiteral("custom"));
    QVERIFY(g.at(growth::GoalField::StartDate).isEmptyValue());
    QCOMPARE(g.text(growth::GoalField::Health), QStringLiteral("notStarted"));
    QCOMPARE(g.text(growth::GoalField::Description), QStringLiteral("To slow down"));
    QCOMPARE(g.text(growth::GoalField::DreamId), dreaming.id());
    QCOMPARE(f.store.find(GoalStore::Dreams, dreaming.id()).text(growth::DreamField::Status), QStringLiteral("planning"));
    // With no target year the time frame is "none", the second goal gets the palette's second
    // colour, and a dream already in progress keeps its status.
    const Record second = f.store.turnDreamIntoGoal(going.id());
    QCOMPARE(second.text(growth::GoalField::Timeframe), QStringLiteral("none"));
    QCOMPARE(second.text(growth::GoalField::Color), growth::GrowthSchemas::goalColors().at(1));
    QCOMPARE(f.store.find(GoalStore::Dreams, going.id()).text(growth::DreamField::Status), QStringLiteral("inProgress"));
}

void TestGoalRules::checkinUpdatesManualKeyResults()
{
    Fixture f;
    const Record g = f.store.createGoal({ { "title", "Save" },
                                          { "keyResults", QVariantList { keyResult("m", 0, 5000, 100),
                                                                         keyResult("h", 0, 100, 3, "habitRate", "x") } } });
    // krValues are applied only to manual key results: "m" becomes 2500 while the habitRate result
    // "h" stays at 3 and its 90 is not kept in the check-in.
    const Record checkin = f.store.saveCheckin(g.id(), { { "confidence", 7 }, { "wentWell", " ok " }, { "progress", 40 },
                                                         { "krValues", QVariantMap { { "m", 2500 }, { "h", 90 } } } });
    const Record stored = f.store.find(GoalStore::Goals, g.id());
    QCOMPARE(stored.list(growth::GoalField::KeyResults).at(0).toRecord().number(growth::KeyResultField::Current), 2500.0);
    QCOMPARE(stored.list(growth::GoalField::KeyResults).at(1).toRecord().number(growth::KeyResultField::Current), 3.0);
    // The check-in date comes from the fixture clock, and wentWell is trimmed.
    QCOMPARE(checkin.text(growth::CheckinField::Date), QStringLiteral("2026-12-15"));
    QCOMPARE(checkin.text(growth::CheckinField::WentWell), QStringLiteral("ok"));
    QCOMPARE(checkin.variant(growth::CheckinField::KrValues).toMap().keys(), QStringList { "m" });
    // A confidence out of range stores nothing, not even the key result.
    QVERIFY_THROWS_EXCEPTION(Error, f.store.saveCheckin(g.id(), { { "confidence", 11 }, { "krValues", QVariantMap { { "m", 1 } } } }));
    QCOMPARE(f.store.find(GoalStore::Goals, g.id()).list(growth::GoalField::KeyResults).at(0).toRecord().number(growth::KeyResultField::Current), 2500.0);
    QCOMPARE(f.store.checkins().size(), 1);
}

void TestGoalRules::letterOpenedOnce()
{
    Fixture f;
    const Record letter = f.store.writeLetter(" Dear me ", "Body", "2026-12-16", {});
    QCOMPARE(letter.text(growth::LetterField::Title), QStringLiteral("Dear me"));
    // Opening a second time a minute later keeps the first openedAt instead of stamping a new one.
    const Record first = f.store.markLetterOpened(letter.id());
    f.clock.advanceMs(60000);
    QCOMPARE(f.store.markLetterOpened(letter.id()).variant(growth::LetterField::OpenedAt),
             first.variant(growth::LetterField::OpenedAt));
    f.store.deleteLetter(letter.id());
    try {
        // Once the letter is deleted, opening it throws with a user-facing message.
        f.store.markLetterOpened(letter.id());
        QFAIL("no error");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("That letter no longer exists."));
    }
}

void TestGoalRules::checkinFlow()
{
    Fixture f;
    tasks::TaskStore tasks { *f.db, f.clock, f.formats };
    habits::HabitStore habits { *f.db, f.clock, f.formats };
    areas::AreaStore areas { *f.db, f.clock };
    // Every store shares the fixture's database and clock and is loaded with the same key before
    // use.
    for (collections::CombinedStore *store : std::initializer_list<collections::CombinedStore *> { &tasks, &habits, &areas })
        store->load(f.key);
    Toasts toasts;
    shell::Router router;
    // The controller writes to both the goal store and the task store, and reports through toasts;
    // its saveCheckin returns an error text, empty on success.
    GoalsController controller(f.store, tasks, habits, areas, toasts, router);
    const Record done = tasks.createTask({ { "title", "Done" } });
    tasks.toggleComplete(done.id());
    // The goal starts with one done linked task and a manual key result going from 0 to 5000.
    const Record g = f.store.createGoal({ { "title", "Save" }, { "taskIds", QStringList { done.id() } },
                                          { "keyResults", QVariantList { keyResult("m", 0, 5000, 0) } } });

    // An unreadable number stops before anything is stored.
    QCOMPARE(controller.saveCheckin(g.id(), { { "m", "lots" } }, 7, {}, {}, "Call the bank", true),
             QStringLiteral("Enter a number for “KR m”."));
    // The number is checked before the next step is made, so no task is added even though the box
    // is ticked.
    QCOMPARE(tasks.tasks().size(), 1);

    // The next step becomes a task in the Inbox, linked and counted open:
    // done task 1, new task 0, key result 0.5 → 50.
    QCOMPARE(controller.saveCheckin(g.id(), { { "m", "2.500" } }, 8, " fine ", {}, " Call the bank ", true), QString());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Check-in saved and next step added as a task"));
    // 2.500 is read as 2500 under the grouping rule, giving a fraction of 0.5 against the target
    // 5000.
    const Record checkin = f.store.checkins().last();
    QCOMPARE(checkin.number(growth::CheckinField::Progress), 50.0);
    // The step title is trimmed, and the new task has no list.
    const Record step = tasks.findTask(checkin.text(growth::CheckinField::NextTaskId));
    QCOMPARE(step.text(tasks::Title), QStringLiteral("Call the bank"));
    QVERIFY(step.at(tasks::ListId).isEmptyValue());
    QCOMPARE(f.store.find(GoalStore::Goals, g.id()).list(growth::GoalField::TaskIds).size(), 2);

    // Without the box ticked no task is made.
    QCOMPARE(controller.saveCheckin(g.id(), { { "m", "3000" } }, 8, {}, {}, "Later", false), QString());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("Check-in saved"));
    QCOMPARE(tasks.tasks().size(), 2);

    // A check-in that fails after the task was made leaves the task linked.
    QVERIFY(!controller.saveCheckin(g.id(), { { "m", "1" } }, 11, {}, {}, "Open an account", true).isEmpty());
    QCOMPARE(toasts.lastKind(), QStringLiteral("error"));
    QCOMPARE(f.store.checkins().size(), 2);
    QCOMPARE(tasks.tasks().size(), 3);
    QCOMPARE(f.store.find(GoalStore::Goals, g.id()).list(growth::GoalField::TaskIds).size(), 3);
}

void TestGoalRules::pictures()
{
    using ui::ImageDownscaler;
    // A 3000 × 1200 image filled half-transparent, then saved as PNG bytes in memory.
    QImage big(3000, 1200, QImage::Format_ARGB32);
    big.fill(QColor(200, 40, 40, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    // The longer side is brought down to 1000 and the 5:2 ratio kept, so 1000 × 400; JPEG is the
    // default output.
    const auto jpeg = ImageDownscaler::fromBytes(png, 1000);
    QVERIFY(jpeg.dataAddress.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const QImage back = ImageDownscaler::decode(jpeg.dataAddress);
    QCOMPARE(back.size(), QSize(1000, 400));
    // Transparency goes on white in a JPEG.
    QVERIFY(qRed(back.pixel(10, 10)) > 200 && qGreen(back.pixel(10, 10)) > 100);
    // Asking for PNG keeps the alpha channel, here with the long side at 200.
    const auto logo = ImageDownscaler::fromBytes(png, 200, ImageDownscaler::Format::Png);
    QVERIFY(logo.dataAddress.startsWith(QStringLiteral("data:image/png;base64,")));
    QVERIFY(ImageDownscaler::decode(logo.dataAddress).hasAlphaChannel());
    // Bytes that are not an image give the shared not-an-image text as the error.
    QCOMPARE(ImageDownscaler::fromBytes("not a picture", 1000).error, ImageDownscaler::notAnImageText());
    // A data address of a type the decoder does not take gives a null image.
    QVERIFY(ImageDownscaler::decode(QStringLiteral("data:image/heic;base64,AAAA")).isNull());
}

void TestGoalRules::reducedMotion_data()
{
    QTest::addColumn<QString>("gtk");
    QTest::addColumn<QString>("kde");
    QTest::addColumn<bool>("reduced");
    // Each row holds the GTK settings text, the KDE settings text, and whether reduced motion is
    // expected.
    QTest::newRow("nothing set") << "" << "" << false;
    // gtk-enable-animations set to false or 0, with spaces around "=" allowed, means reduced
    // motion; a line starting with "#" is ignored.
    QTest::newRow("gtk off") << "[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations = false\n" << "" << true;
    QTest::newRow("gtk 0") << "[Settings]\ngtk-enable-animations=0\n" << "" << true;
    QTest::newRow("gtk on") << "[Settings]\ngtk-enable-animations=true\n" << "" << false;
    QTest::newRow("gtk commented") << "[Settings]\n#gtk-enable-animations=false\n" << "" << false;
    // A KDE duration factor of exactly 0 means reduced motion; 0.5 only slows animations and does
    // not.
    QTest::newRow("kde instant") << "" << "[KDE]\nAnimationDurationFactor=0\n" << true;
    QTest::newRow("kde slower") << "" << "[KDE]\nAnimationDurationFactor=0.5\n" << false;
}

void TestGoalRules::reducedMotion()
{
    QFETCH(QString, gtk);
    QFETCH(QString, kde);
    QFETCH(bool, reduced);
    QCOMPARE(MotionPreference::reducedFrom(gtk, kde), reduced);
}

// Runs the tests under a QCoreApplication, so no display is needed, not even for the QImage work
// in pictures().
QTEST_GUILESS_MAIN(TestGoalRules)
#include "tst_GoalRules.moc"
