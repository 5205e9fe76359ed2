#pragma once

// Date stepping and the other algorithms of the recurrence rule, shared by
// tasks (next occurrence on completion) and checklist schedules (start, end,
// due runs). Dates are plain calendar days; "today" is always passed in by
// the caller, taken in the settings' time zone, never read here.

#include "RecurrenceRule.h"
#include "RecurrenceSchedule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillor::recurrence {

// Stepping loops (task catch-up, schedule due runs) stop after this many steps.
inline constexpr int kMaxSteps = 5000;

// One occurrence of a series: its date and its number, counted from 1.
struct Occurrence
{
    QDate date;
    int number = 1;

    friend bool operator==(const Occurrence &, const Occurrence &) = default;
};

// The result of checking a checklist schedule on a day: the date of the run to
// start (none when nothing is due) and the schedule as it stands afterwards.
struct DueRun
{
    std::optional<QDate> runDate;
    RecurrenceSchedule schedule;
};

// The date of the occurrence that follows `date`. Weekly rules with weekdays
// count weeks from Monday whatever the week-start setting; monthly and yearly
// rules aim for `anchorDay` (else the day of `date`) and clamp it to the length
// of the month. An invalid date gives an invalid date.
QDate nextRepeatDate(const QDate &date, const RecurrenceRule &rule);

// The occurrence created when a task's current occurrence (`dueDate`, number
// `occurrence`) is completed on `today`. Occurrences before today are skipped
// but still count towards an "after n times" end; none when there is no rule,
// no due date, the series has ended, or kMaxSteps steps do not reach today.
std::optional<Occurrence> nextTaskOccurrence(const std::optional<RecurrenceRule> &rule,
                                             const QDate &dueDate, int occurrence,
                                             const QDate &today);

// A schedule started afresh from `rule` on `start`: monthly and yearly rules
// take the start's day as their anchor, daily and weekly rules drop it; the
// first date is the start itself, or for weekly rules with weekdays that do
// not include it, the first listed weekday after it. Occurrence 1, not paused.
RecurrenceSchedule startSchedule(const RecurrenceRule &rule, const QDate &start);

// Whether the schedule's next occurrence already lies beyond its end.
bool scheduleEnded(const RecurrenceSchedule &schedule);

// The run a schedule is due for on `today`: at most one, the latest occurrence
// on or before today, with the earlier missed ones skipped but counted. The
// last permitted occurrence of an ending series still runs. A paused or ended
// schedule, or one whose next date lies after today, is returned unchanged
// without a run.
DueRun dueRun(const RecurrenceSchedule &schedule, const QDate &today);

// ISO weekdays (1 = Monday ... 7 = Sunday) in display order: Monday to Sunday
// when `weekStartsOn` is 1, Sunday to Saturday otherwise.
QList<int> weekdayOrder(int weekStartsOn);
// "Mon" ... "Sun" for ISO weekdays 1 to 7; empty for anything else.
QString weekdayAbbreviation(int isoWeekday);
// The weekday picker's toggle labels, in weekdayOrder().
QStringList weekdayLabels(int weekStartsOn);

// "day"/"days", "week"/"weeks", "month"/"months", "year"/"years".
QString unitWord(RecurrenceRule::Frequency freq, bool plural);

// The one-line repeat text, e.g. "Every 2 weeks on Mon, Fri, until 31-12-2025".
// `formatDate` is the settings' date formatter, used for an end date.
QString summary(const RecurrenceRule &rule, int weekStartsOn,
                const std::function<QString(const QDate &)> &formatDate);

} // namespace quillor::recurrence
