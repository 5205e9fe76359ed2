#pragma once

// What a habit's schedule and done days say, for a day and the week-start
// setting: whether it is scheduled and due, how often it was done this week,
// its current and best streak (days, or weeks for a weekly target), the
// share of expected days done in the last 30 days, and its schedule text.
//
// Days are whole days since 1970-01-01 (CalendarText), so walking five years
// of history is a loop over integers. A Plan is read from the record once
// per refresh and answers every question from there.

#include "Record.h"

#include <QList>
#include <QString>

#include <vector>

namespace quillor::habits {

enum class ScheduleType { Daily, Weekdays, PerWeek };

struct Plan {
    ScheduleType type = ScheduleType::Daily;
    quint8 weekdays = 0; // bit (ISO weekday - 1) for Weekdays
    int times = 1; // PerWeek
    std::vector<qint32> done; // sorted, no repeats
    qint32 createdDay = 0;
    bool archived = false;

    static Plan of(const records::Record &habit);
    bool isDone(qint32 day) const;
    // Done days from `from` to `to`, both included.
    int doneBetween(qint32 from, qint32 to) const;
};

struct Streak {
    int current = 0;
    int best = 0;
    bool weeks = false; // the unit: weeks ("wk") for a weekly target, else days ("d")
};

class HabitRules {
public:
    // 1 (Monday) to 7 (Sunday).
    static int isoWeekday(qint32 day);
    // The first day of the day's week; weekStartsOn 1 is Monday, 0 Sunday.
    static qint32 weekOf(qint32 day, int weekStartsOn);

    static bool scheduledOn(const Plan &plan, qint32 day);
    // A weekly target stops being due once reached, except on a day already done.
    static bool dueOn(const Plan &plan, qint32 day, int weekStartsOn);
    static int doneInWeek(const Plan &plan, qint32 day, int weekStartsOn);
    // Today not (yet) done never breaks a streak.
    static Streak streak(const Plan &plan, qint32 today, int weekStartsOn);
    // Done / expected over `today` and the 29 days before, at most 1; days
    // before the habit was created count only when done.
    static double rate(const Plan &plan, qint32 today, int days = 30);

    // "Every day", "Weekdays", "Weekends", "Mon, Wed, Fri", "Once a week",
    // "3 times a week".
    static QString scheduleText(const Plan &plan, int weekStartsOn);
    static QString scheduleText(const records::Record &habit, int weekStartsOn);

    // Active habits due today and not done today (the sidebar's count).
    static int leftToday(const QList<records::Record> &habits, qint32 today, int weekStartsOn);
};

} // namespace quillor::habits
