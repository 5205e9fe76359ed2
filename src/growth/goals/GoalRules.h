#pragma once

// What goals, dreams and letters say for a day, as pure functions of the
// records and an injected today (whole days since 1970-01-01, CalendarText):
// goal progress from linked tasks, habits, key results, milestones and the
// yearly reading goal; the time gone of a goal's period and whether it is
// behind; when the weekly check-in is due; the deadline text; the ranges of
// the time frames; typed numbers and dream costs; letter states and the
// achievements timeline.
//
// GoalContext indexes the other modules' records once per refresh (tasks by
// id, completed tasks per list, each habit's plan and 30-day rate, books
// done per year, the reading goal of each goal), so a page of 200 goals
// costs one pass over 20,000 tasks rather than one per goal.

#include "Record.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quillor::habits {
struct Plan;
}

namespace quillor::goals {

class GoalContext {
public:
    GoalContext(const QList<records::Record> &tasks, const QList<records::Record> &habits,
                const QList<records::Record> &media, const QList<records::Record> &readingGoals, qint32 today);
    ~GoalContext();
    GoalContext(const GoalContext &) = delete;
    GoalContext &operator=(const GoalContext &) = delete;

    qint32 today() const { return m_today; }
    records::Record task(const QString &id) const { return m_tasks.value(id); }
    records::Record habit(const QString &id) const { return m_habits.value(id); }
    // 0..1, the share of expected days done over today and the 29 before.
    double habitRate(const QString &id) const;
    // Completion dates d with from <= d <= to.
    int habitDoneBetween(const QString &id, qint32 from, qint32 to) const;
    // Completed tasks in the list (an empty id: tasks in no list).
    int completedInList(const QString &listId) const { return m_completedByList.value(listId); }
    // Books finished (kind book, status done) whose finishedOn is in the year.
    int booksDone(const QString &year) const { return m_booksByYear.value(year); }
    // The reading goal pointing at the goal; of several, the latest year.
    records::Record readingGoalFor(const QString &goalId) const { return m_readingByGoal.value(goalId); }

private:
    qint32 m_today;
    QHash<QString, records::Record> m_tasks;
    QHash<QString, records::Record> m_habits;
    mutable QHash<QString, habits::Plan *> m_plans;
    mutable QHash<QString, double> m_rates;
    QHash<QString, int> m_completedByList;
    QHash<QString, int> m_booksByYear;
    QHash<QString, records::Record> m_readingByGoal;

    const habits::Plan *plan(const QString &id) const;
};

struct KeyResultProgress {
    QString id;
    double current = 0;
    double fraction = 0;
};

struct ReadingProgress {
    QString year;
    int target = 0;
    int done = 0;
};

struct GoalProgress {
    int percent = 0;
    int tasksDone = 0;
    int tasksLinked = 0; // linked tasks that still exist
    std::optional<int> habitPercent;
    int habitsLinked = 0; // linked habits that still exist
    int missing = 0; // linked task and habit ids whose record is gone
    int milestonesDone = 0;
    int milestonesTotal = 0;
    QList<KeyResultProgress> keyResults;
    std::optional<ReadingProgress> reading;
};

enum class LetterState { Sealed, Ready, Opened };

struct Achievement {
    QString kind; // dream, goal, milestone
    QString date; // yyyy-MM-dd
    QString id;
    QString title;
    QString areaId;
    QString text;
    QString goalId; // a milestone's goal
};

class GoalRules {
public:
    static constexpr int HabitDays = 30;
    static constexpr int BehindPoints = 15;

    static GoalProgress progress(const records::Record &goal, const GoalContext &context);
    static double keyResultCurrent(const records::Record &keyResult, const records::Record &goal,
                                   const GoalContext &context);
    static double keyResultFraction(double start, double target, double current);

    // The day the goal's period starts: startDate, else the date of createdAt.
    static qint32 startDay(const records::Record &goal);
    static std::optional<int> timeGonePercent(const records::Record &goal, qint32 date);
    static bool isBehindSchedule(const records::Record &goal, int percent, qint32 today);
    // 0 = Sunday .. 6 = Saturday.
    static int weekday(qint32 day);
    static qint32 lastCheckinDay(int checkinWeekday, qint32 today);
    // `latestCheckin`: the latest check-in date of this goal, if any.
    static bool isCheckinDue(const records::Record &goal, std::optional<qint32> latestCheckin, qint32 today);
    // Days from today to the deadline; none without one.
    static std::optional<int> deadlineDays(const records::Record &goal, qint32 today);
    // "3 days left", "Deadline today", "1 day past deadline"; empty without a
    // deadline or for an achieved goal.
    static QString deadlineText(const records::Record &goal, qint32 today);
    // year, quarter or month around the date; {date, date} for other kinds.
    static std::pair<qint32, qint32> periodRange(const QString &kind, qint32 date);

    // A typed number with the separators people use: "5.000" is 5000,
    // "1,5" is 1.5, "1.234,5" is 1234.5, "1,234.5" is 1234.5; a leading
    // minus is kept. None for blank or unreadable text.
    static std::optional<double> parseNumber(const QString &text);
    // "5", "2.5", "-1.3": integers as they are, other numbers with one decimal.
    static QString formatNumber(double value);

    // An estimated cost: "€ 2.500" is 250000 cents, "12,5" 1250, "1,234"
    // 123400. `readable` is false for text that is not an amount; an
    // empty text gives no cost and is readable.
    static std::optional<qint64> parseCost(const QString &text, bool *readable);
    // Cents as typed back: 250000 as "2500", 123456 as "1234,56".
    static QString costText(qint64 cents);

    static LetterState letterState(const records::Record &letter, qint32 today);
    // Letters not yet opened whose opening day has come.
    static int readyLetters(const QList<records::Record> &letters, qint32 today);

    // Achieved dreams, achieved goals and reached milestones, newest first;
    // items of one date keep the order they were collected in.
    static QList<Achievement> timeline(const QList<records::Record> &goals, const QList<records::Record> &dreams);
};

} // namespace quillor::goals
