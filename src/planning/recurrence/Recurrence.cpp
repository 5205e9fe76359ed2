/*
 * Steps recurrence rules from one calendar date to the next and builds the texts that describe
 * them. nextRepeatDate() advances one occurrence for each frequency. nextTaskOccurrence() and
 * dueRun() loop over it for at most kMaxSteps steps, numbering the occurrences and stopping at the
 * rule's end through RecurrenceEnd::isPast. startSchedule() sets a schedule's anchor and first
 * date before dueRun() is used on it. The weekday helpers and summary() produce display order,
 * labels and the one-line repeat text.
 */
#include "Recurrence.h"

#include <algorithm>

namespace quillor::recurrence {

namespace {

QDate mondayOf(const QDate &date)
{
    // dayOfWeek is 1 for Monday to 7 for Sunday, so a Wednesday (3) moves back 2 days.
    return date.addDays(1 - date.dayOfWeek());
}

// Anchor-and-clamp: move the first of the month on, then aim for the anchor
// day, cut back to the month's last day when the month is shorter. Starting
// from the first keeps a short month from dragging the series backwards.
QDate clampedToAnchor(const QDate &firstOfMonth, int anchor)
{
    // Anchor 31 landing in February 2023 gives the 28th; the next step from that date, with the
    // anchor still 31, gives March 31.
    return QDate(firstOfMonth.year(), firstOfMonth.month(),
                 std::min(anchor, firstOfMonth.daysInMonth()));
}

// Weekly with weekdays: the first listed weekday after `date` that lies in a
// Monday-based calendar week whose distance from date's week is a multiple of
// the interval. Within the 7i+7 days searched only the rest of date's own week
// (distance 0) and the whole week at distance i can qualify, so those two are
// scanned in order.
QDate nextListedWeekday(const QDate &date, const QList<int> &weekdays, int interval)
{
    // Example: from a Wednesday with weekdays {1, 5}, Friday of the same week is found here.
    for (int weekday = date.dayOfWeek() + 1; weekday <= 7; ++weekday) {
        if (weekdays.contains(weekday))
            return date.addDays(weekday - date.dayOfWeek());
    }
    // Example: from a Friday with weekdays {1, 3} and interval 2, the search jumps to the Monday
    // two weeks after this week's Monday.
    const QDate weekStart = mondayOf(date).addDays(7 * qint64(interval));
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (weekdays.contains(weekday))
            return weekStart.addDays(weekday - 1);
    }
    // Only a list without any valid weekday gets here.
    return date.addDays(7 * qint64(interval));
}

} // namespace

QDate nextRepeatDate(const QDate &date, const RecurrenceRule &rule)
{
    if (!date.isValid())
        return {};
    // An interval below 1 counts as 1.
    const int interval = std::max(1, rule.interval);
    const QDate firstOfMonth(date.year(), date.month(), 1);
    // Without a stored anchor, the current day of the month is aimed for, so a clamped date can
    // shrink later ones.
    const int anchor = rule.anchorDay.value_or(date.day());

    switch (rule.freq) {
    case RecurrenceRule::Frequency::Daily:
        return date.addDays(interval);
    case RecurrenceRule::Frequency::Weekly:
        if (rule.weekdays.isEmpty())
            return date.addDays(7 * qint64(interval));
        return nextListedWeekday(date, rule.weekdays, interval);
    case RecurrenceRule::Frequency::Monthly:
        return clampedToAnchor(firstOfMonth.addMonths(interval), anchor);
    case RecurrenceRule::Frequency::Yearly:
        return clampedToAnchor(firstOfMonth.addYears(interval), anchor);
    }
    return {};
}

std::optional<Occurrence> nextTaskOccurrence(const std::optional<RecurrenceRule> &rule,
                                             const QDate &dueDate, int occurrence,
                                             const QDate &today)
{
    // With no rule or no valid due date, there is no next occurrence.
    if (!rule || !dueDate.isValid())
        return std::nullopt;
    QDate date = dueDate;
    int number = occurrence;
    for (int step = 0; step < kMaxSteps; ++step) {
        date = nextRepeatDate(date, *rule);
        ++number;
        // The end is checked before the date is compared with today, so past occurrences skipped
        // here can still use up an "after n times" count. For example, with count 3 and occurrence
        // 2 long overdue, number 3 lies in the past and number 4 ends the series.
        if (rule->end.isPast(date, number))
            return std::nullopt;
        // An occurrence falling on today itself is accepted.
        if (date >= today)
            return Occurrence{date, number};
    }
    return std::nullopt;
}

RecurrenceSchedule startSchedule(const RecurrenceRule &rule, const QDate &start)
{
    RecurrenceSchedule schedule;
    schedule.recurrence = rule;
    switch (rule.freq) {
    case RecurrenceRule::Frequency::Monthly:
    case RecurrenceRule::Frequency::Yearly:
        // The start's day becomes the anchor, so a series started on 31 January keeps aiming for
        // the 31st after short months.
        schedule.recurrence.anchorDay = start.day();
        break;
    case RecurrenceRule::Frequency::Daily:
    case RecurrenceRule::Frequency::Weekly:
        schedule.recurrence.anchorDay.reset();
        break;
    }

    schedule.nextDate = start;
    // The scan covers the next seven days; when none of them has a listed weekday, nextDate stays
    // at start.
    if (rule.freq == RecurrenceRule::Frequency::Weekly && !rule.weekdays.isEmpty()
        && !rule.weekdays.contains(start.dayOfWeek())) {
        for (int days = 1; days <= 7; ++days) {
            const QDate candidate = start.addDays(days);
            if (rule.weekdays.contains(candidate.dayOfWeek())) {
                schedule.nextDate = candidate;
                break;
            }
        }
    }
    schedule.occurrence = 1;
    schedule.paused = false;
    return schedule;
}

bool scheduleEnded(const RecurrenceSchedule &schedule)
{
    return schedule.recurrence.end.isPast(schedule.nextDate, schedule.occurrence);
}

DueRun dueRun(const RecurrenceSchedule &schedule, const QDate &today)
{
    // The default result is the unchanged schedule with no run, which the early return uses.
    DueRun result{std::nullopt, schedule};
    if (schedule.paused || scheduleEnded(schedule) || !schedule.nextDate.isValid()
        || schedule.nextDate > today)
        return result;

    const RecurrenceRule &rule = schedule.recurrence;
    QDate runDate = schedule.nextDate;
    int number = schedule.occurrence;
    for (int step = 0; step < kMaxSteps; ++step) {
        const QDate next = nextRepeatDate(runDate, rule);
        // The end is checked with the number the next occurrence would get. Example: a daily
        // schedule next on Monday as number 1, checked on Wednesday, moves to Tuesday (2) and
        // Wednesday (3). It stops because Thursday is after today, runs Wednesday, and leaves
        // Thursday as number 4.
        if (next > today || rule.end.isPast(next, number + 1)) {
            result.runDate = runDate;
            result.schedule.nextDate = next;
            result.schedule.occurrence = number + 1;
            return result;
        }
        runDate = next;
        ++number;
    }
    // When the loop runs out of steps, the date it reached runs, even if that date is still before
    // today.
    result.runDate = runDate;
    result.schedule.nextDate = nextRepeatDate(runDate, rule);
    result.schedule.occurrence = number + 1;
    return result;
}

QList<int> weekdayOrder(int weekStartsOn)
{
    // Only 1 gives a week that starts on Monday; any other value gives Sunday first.
    if (weekStartsOn == 1)
        return {1, 2, 3, 4, 5, 6, 7};
    return {7, 1, 2, 3, 4, 5, 6};
}

QString weekdayAbbreviation(int isoWeekday)
{
    static const QStringList names = {
        QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun"),
    };
    if (isoWeekday < 1 || isoWeekday > 7)
        return {};
    return names.at(isoWeekday - 1);
}

QStringList weekdayLabels(int weekStartsOn)
{
    QStringList labels;
    for (int weekday : weekdayOrder(weekStartsOn))
        labels.append(weekdayAbbreviation(weekday));
    return labels;
}

QString unitWord(RecurrenceRule::Frequency freq, bool plural)
{
    switch (freq) {
    case RecurrenceRule::Frequency::Daily:
        return plural ? QStringLiteral("days") : QStringLiteral("day");
    case RecurrenceRule::Frequency::Weekly:
        return plural ? QStringLiteral("weeks") : QStringLiteral("week");
    case RecurrenceRule::Frequency::Monthly:
        return plural ? QStringLiteral("months") : QStringLiteral("month");
    case RecurrenceRule::Frequency::Yearly:
        return plural ? QStringLiteral("years") : QStringLiteral("year");
    }
    return {};
}

QString summary(const RecurrenceRule &rule, int weekStartsOn,
                const std::function<QString(const QDate &)> &formatDate)
{
    // Interval 1 gives "Every week"; interval 3 with daily gives "Every 3 days".
    QString text = rule.interval == 1
        ? QStringLiteral("Every ") + unitWord(rule.freq, false)
        : QStringLiteral("Every %1 %2").arg(rule.interval).arg(unitWord(rule.freq, true));

    if (rule.freq == RecurrenceRule::Frequency::Weekly) {
        // Walking the week in display order sorts the days and shows each once.
        QStringList days;
        for (int weekday : weekdayOrder(weekStartsOn)) {
            if (rule.weekdays.contains(weekday))
                days.append(weekdayAbbreviation(weekday));
        }
        if (!days.isEmpty())
            text += QStringLiteral(" on ") + days.join(QStringLiteral(", "));
    }
    // The anchor day appears only for monthly rules; yearly rules do not mention it.
    if (rule.freq == RecurrenceRule::Frequency::Monthly && rule.anchorDay)
        text += QStringLiteral(" on day %1").arg(*rule.anchorDay);

    switch (rule.end.type) {
    case RecurrenceEnd::Type::Never:
        break;
    case RecurrenceEnd::Type::AfterCount:
        text += rule.end.count == 1 ? QStringLiteral(", 1 time")
                                    : QStringLiteral(", %1 times").arg(rule.end.count);
        break;
    case RecurrenceEnd::Type::OnDate:
        // Without a formatter, the end date is written as yyyy-MM-dd.
        text += QStringLiteral(", until ")
            + (formatDate ? formatDate(rule.end.date)
                          : rule.end.date.toString(QStringLiteral("yyyy-MM-dd")));
        break;
    }
    return text;
}

} // namespace quillor::recurrence
