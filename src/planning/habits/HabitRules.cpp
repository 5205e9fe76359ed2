/*
 * Answers schedule, due, streak and rate questions from a Plan, which is a flattened copy of a
 * habit record. Plan::of reads the schedule into a type plus either a weekday bitmask or a weekly
 * target. It reads the completions into a sorted, repeat-free vector of day numbers. Each
 * HabitRules function then works on those integers, finding done days by binary search and weeks
 * through weekOf, so a Plan read once can answer many questions.
 */
#include "HabitRules.h"

#include "HabitSchemas.h"
#include "Recurrence.h"

#include <QMap>

#include <algorithm>

namespace quillor::habits {

using records::Record;
using records::Value;

Plan Plan::of(const Record &habit)
{
    Plan plan;
    const QVariantMap schedule = habit.at(Schedule).toVariant().toMap();
    const QString type = schedule.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("weekdays")) {
        plan.type = ScheduleType::Weekdays;
        for (const QVariant &day : schedule.value(QStringLiteral("days")).toList()) {
            const int weekday = day.toInt();
            // Days outside 1 to 7 are skipped; ISO weekday n sets bit n-1, so Monday, Wednesday
            // and Friday give 0x15.
            if (weekday >= 1 && weekday <= 7)
                plan.weekdays |= quint8(1u << (weekday - 1));
        }
    } else if (type == QLatin1String("perWeek")) {
        plan.type = ScheduleType::PerWeek;
        // Out-of-range targets are pulled into 1..7, so a missing or 0 target reads as once a week
        // and 9 as seven times.
        plan.times = std::clamp(schedule.value(QStringLiteral("times")).toInt(), 1, 7);
    }
    const qsizetype count = habit.at(Completions).listSize();
    if (count > 0) {
        plan.done.reserve(size_t(count));
        for (const Value &day : habit.list(Completions))
            plan.done.push_back(day.dateDays());
        // Stored sorted; a record from elsewhere may not be.
        if (!std::is_sorted(plan.done.begin(), plan.done.end()))
            std::sort(plan.done.begin(), plan.done.end());
        // Duplicates are dropped after sorting because isDone and doneBetween rely on a sorted
        // vector, and doneBetween would otherwise count a repeated day twice.
        plan.done.erase(std::unique(plan.done.begin(), plan.done.end()), plan.done.end());
    }
    // The date part of `createdAt` as written (UTC).
    const qint64 createdMs = habit.at(CreatedAt).timestampMs();
    // Floor division puts instants before 1970 on the earlier day: -1 ms gives (-1 - 86399999) /
    // 86400000 = -1, where plain division would give 0.
    plan.createdDay = qint32(createdMs >= 0 ? createdMs / 86400000 : (createdMs - 86399999) / 86400000);
    plan.archived = habit.boolean(Archived);
    return plan;
}

bool Plan::isDone(qint32 day) const
{
    return std::binary_search(done.begin(), done.end(), day);
}

int Plan::doneBetween(qint32 from, qint32 to) const
{
    if (to < from)
        return 0;
    const auto first = std::lower_bound(done.begin(), done.end(), from);
    // The search for the end starts at `first` and both ends are included, so done days 10, 12, 14
    // with from 12 and to 14 give 2.
    const auto last = std::upper_bound(first, done.end(), to);
    return int(last - first);
}

// Adding 7 keeps the remainder non-negative for days before 1970: day -1 gives (-1 + 7 + 3) % 7 +
// 1 = 3, a Wednesday.
int HabitRules::isoWeekday(qint32 day)
{
    // 1970-01-01 was a Thursday.
    return int(((day % 7) + 7 + 3) % 7) + 1;
}

qint32 HabitRules::weekOf(qint32 day, int weekStartsOn)
{
    const int firstWeekday = weekStartsOn == 1 ? 1 : 7;
    // Steps back to the latest week-start weekday; any weekStartsOn other than 1 is treated as
    // Sunday. Day 0 is a Thursday, so it gives day -3 when weeks start on Monday and day -4 when
    // they start on Sunday.
    return day - (isoWeekday(day) - firstWeekday + 7) % 7;
}

bool HabitRules::scheduledOn(const Plan &plan, qint32 day)
{
    if (plan.type != ScheduleType::Weekdays)
        return true;
    return plan.weekdays & (1u << (isoWeekday(day) - 1));
}

int HabitRules::doneInWeek(const Plan &plan, qint32 day, int weekStartsOn)
{
    const qint32 first = weekOf(day, weekStartsOn);
    return plan.doneBetween(first, first + 6);
}

bool HabitRules::dueOn(const Plan &plan, qint32 day, int weekStartsOn)
{
    // With a target of 3 and Monday and Tuesday done, Wednesday is due; once Wednesday is done,
    // Thursday is not due, while Wednesday stays due.
    if (plan.type == ScheduleType::PerWeek)
        return plan.isDone(day) || doneInWeek(plan, day, weekStartsOn) < plan.times;
    return scheduledOn(plan, day);
}

Streak HabitRules::streak(const Plan &plan, qint32 today, int weekStartsOn)
{
    Streak result;
    result.weeks = plan.type == ScheduleType::PerWeek;
    if (plan.done.empty())
        return result;
    const qint32 first = plan.done.front();

    if (result.weeks) {
        const qint32 firstWeek = weekOf(first, weekStartsOn);
        const qint32 currentWeek = weekOf(today, weekStartsOn);
        int run = 0;
        for (qint32 week = firstWeek; week <= currentWeek; week += 7) {
            // This forward pass finds the best run; a current week still short of its target
            // leaves the run unchanged instead of resetting it.
            if (plan.doneBetween(week, week + 6) >= plan.times) {
                result.best = std::max(result.best, ++run);
            } else if (week != currentWeek) {
                run = 0;
            }
        }
        // This backward pass counts met weeks from this one back and stops at the first earlier
        // week that missed. Target 2 met in the last three weeks but not yet this week gives
        // current 2.
        for (qint32 week = currentWeek; week >= firstWeek; week -= 7) {
            if (plan.doneBetween(week, week + 6) >= plan.times)
                ++result.current;
            else if (week != currentWeek)
                break;
        }
    } else {
        int run = 0;
        auto next = plan.done.begin();
        // Walks day by day from the first done day, and only scheduled days take part. A
        // Mon/Wed/Fri habit done on each of those days keeps its run across the days in between.
        for (qint32 day = first; day <= today; ++day) {
            // The done days come in order: walk them alongside.
            while (next != plan.done.end() && *next < day)
                ++next;
            if (!scheduledOn(plan, day))
                continue;
            if (next != plan.done.end() && *next == day)
                result.best = std::max(result.best, ++run);
            else if (day != today)
                run = 0;
        }
        for (qint32 day = today; day >= first; --day) {
            if (!scheduledOn(plan, day))
                continue;
            if (plan.isDone(day))
                ++result.current;
            else if (day != today)
                break;
        }
    }
    result.best = std::max(result.best, result.current);
    return result;
}

double HabitRules::rate(const Plan &plan, qint32 today, int days)
{
    double expected = 0;
    double doneCount = 0;
    for (qint32 day = today - days + 1; day <= today; ++day) {
        const bool done = plan.isDone(day);
        // Days before creation are skipped unless done, so a habit created yesterday is not scored
        // against earlier empty days.
        if (day < plan.createdDay && !done)
            continue;
        if (plan.type == ScheduleType::PerWeek) {
            // A weekly target expects times/7 per day: 30 days at 3 a week expect about 12.9, and
            // 10 done days give about 0.78.
            expected += plan.times / 7.0;
            if (done)
                doneCount += 1;
        } else if (scheduledOn(plan, day)) {
            expected += 1;
            if (done)
                doneCount += 1;
        }
    }
    // The rate is capped at 1 because done days can outnumber the expected count; when nothing is
    // expected the rate is 0.
    return expected > 0 ? std::min(1.0, doneCount / expected) : 0.0;
}

QString HabitRules::scheduleText(const Plan &plan, int weekStartsOn)
{
    switch (plan.type) {
    case ScheduleType::Daily:
        return QStringLiteral("Every day");
    case ScheduleType::PerWeek:
        return plan.times == 1 ? QStringLiteral("Once a week") : QStringLiteral("%1 times a week").arg(plan.times);
    case ScheduleType::Weekdays:
        break;
    }
    // ISO weekday n is bit n-1: 0x1f is Monday to Friday, 0x60 Saturday and Sunday, 0x7f all
    // seven.
    constexpr quint8 All = 0x7f;
    constexpr quint8 MondayToFriday = 0x1f;
    constexpr quint8 Weekend = 0x60;
    if (plan.weekdays == All)
        return QStringLiteral("Every day");
    if (plan.weekdays == MondayToFriday)
        return QStringLiteral("Weekdays");
    if (plan.weekdays == Weekend)
        return QStringLiteral("Weekends");
    QStringList names;
    // Any other set lists short day names in week-start order, so Sunday comes first when weeks
    // start on Sunday.
    for (int weekday : recurrence::weekdayOrder(weekStartsOn)) {
        if (plan.weekdays & (1u << (weekday - 1)))
            names.append(recurrence::weekdayAbbreviation(weekday));
    }
    return names.join(QStringLiteral(", "));
}

QString HabitRules::scheduleText(const Record &habit, int weekStartsOn)
{
    return scheduleText(Plan::of(habit), weekStartsOn);
}

int HabitRules::leftToday(const QList<Record> &habits, qint32 today, int weekStartsOn)
{
    int left = 0;
    for (const Record &habit : habits) {
        if (habit.boolean(Archived))
            continue;
        const Plan plan = Plan::of(habit);
        if (dueOn(plan, today, weekStartsOn) && !plan.isDone(today))
            ++left;
    }
    return left;
}

} // namespace quillor::habits
