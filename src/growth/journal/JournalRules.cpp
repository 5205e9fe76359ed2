/*
 * Pure rules over day counts and records; nothing here touches the store. daysOf turns entries
 * into a day-to-mood map that streak and weekSummary read. mood() indexes the fixed five-row scale
 * by value minus one. isEmpty decides whether a draft for a day with no entry is worth writing.
 */
#include "JournalRules.h"

#include "CalendarText.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "TaskSchemas.h"

#include <QDateTime>

#include <cmath>

namespace quillor::journal {

using records::CalendarText;

namespace J = growth::JournalField;
using records::Record;
using records::Value;

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Uses the zone's local midnight rather than day × 86,400,000, so week bounds stay right across
// days of 23 or 25 hours.
qint64 startOfDayMs(qint32 day, const QTimeZone &zone)
{
    return QDateTime(CalendarText::dateFromDays(day), QTime(0, 0), zone).toMSecsSinceEpoch();
}

} // namespace

const QList<Mood> &JournalRules::moods()
{
    static const QList<Mood> scale {
        { 1, QStringLiteral("😞"), QStringLiteral("Awful"), QStringLiteral("#FF453A") },
        { 2, QStringLiteral("🙁"), QStringLiteral("Bad"), QStringLiteral("#FF9F0A") },
        { 3, QStringLiteral("😐"), QStringLiteral("Okay"), QStringLiteral("#FFD60A") },
        { 4, QStringLiteral("🙂"), QStringLiteral("Good"), QStringLiteral("#30D158") },
        { 5, QStringLiteral("😄"), QStringLiteral("Great"), QStringLiteral("#0A84FF") },
    };
    return scale;
}

// Value 3 reads row 2, the "Okay" row; anything outside 1..5 gives nothing.
std::optional<Mood> JournalRules::mood(int value)
{
    if (value < 1 || value > 5)
        return std::nullopt;
    return moods().at(value - 1);
}

// Returns false at the first field that holds something. A review that is present but has only
// blank prompts still counts as empty.
bool JournalRules::isEmpty(const Record &entry)
{
    if (!entry.at(J::Mood).isEmptyValue())
        return false;
    for (const Value &line : entry.list(J::Gratitude)) {
        if (!blank(line.toString()))
            return false;
    }
    if (!blank(entry.text(J::Text)))
        return false;
    const Value &review = entry.at(J::Review);
    if (review.isEmptyValue())
        return true;
    const Record prompts = review.toRecord();
    for (int i = 0; i < growth::ReviewField::Count; ++i) {
        if (!blank(prompts.text(i)))
            return false;
    }
    return true;
}

// Entries whose id does not parse as a date are skipped; if two entries share a day, the later one
// in the list wins.
JournalDays JournalRules::daysOf(const QList<Record> &entries)
{
    JournalDays days;
    days.reserve(entries.size());
    for (const Record &entry : entries) {
        qint32 day = 0;
        if (CalendarText::parseDate(entry.at(growth::JournalField::Id).textView(), day))
            days.insert(day, entry.at(J::Mood).isEmptyValue() ? 0 : int(entry.integer(J::Mood)));
    }
    return days;
}

qint32 JournalRules::weekStart(qint32 day, int weekStartsOn)
{
    // 1970-01-01 was a Thursday: day 0 has weekday 4 (0 = Sunday).
    const int weekday = int(((day % 7) + 7 + 4) % 7);
    // Any weekStartsOn other than 0 is treated as Monday. Day 0 is a Thursday (weekday 4), so with
    // a Monday start back = (4 - 1 + 7) % 7 = 3 and the week starts on day -3. For day -1, ((-1 %
    // 7) + 7 + 4) % 7 = 3, a Wednesday.
    const int back = (weekday - (weekStartsOn == 0 ? 0 : 1) + 7) % 7;
    return day - back;
}

WeekSummary JournalRules::weekSummary(qint32 day, int weekStartsOn, const QTimeZone &zone, const JournalDays &days,
                                      const QList<Record> &tasks, const QList<Record> &habits)
{
    WeekSummary summary;
    summary.start = weekStart(day, weekStartsOn);
    summary.end = summary.start + 6;
    int moodSum = 0;
    int moodCount = 0;
    // A day with an entry but no mood counts as written, keeps 0 in moods and is left out of the
    // mean.
    for (int i = 0; i < 7; ++i) {
        const auto found = days.constFind(summary.start + i);
        if (found == days.constEnd())
            continue;
        ++summary.daysWritten;
        summary.moods[size_t(i)] = found.value();
        if (found.value() > 0) {
            moodSum += found.value();
            ++moodCount;
        }
    }
    if (moodCount > 0) {
        const double mean = double(moodSum) / moodCount;
        summary.averageMood = mean;
        // Rounds half up: a mean of 3.5 gives 4, a mean of 3.4 gives 3.
        summary.nearestMood = int(std::floor(mean + 0.5));
    }

    const qint64 from = startOfDayMs(summary.start, zone);
    // The midnight after the seventh day, used as an exclusive bound, so a task completed at that
    // midnight belongs to the next week.
    const qint64 until = startOfDayMs(summary.end + 1, zone);
    for (const Record &task : tasks) {
        if (!task.boolean(tasks::Completed))
            continue;
        const Value &at = task.at(tasks::CompletedAt);
        if (at.kind() != Value::Kind::Timestamp)
            continue;
        const qint64 ms = at.timestampMs();
        if (ms >= from && ms < until)
            ++summary.tasksDone;
    }
    for (const Record &habit : habits) {
        for (const Value &date : habit.list(habits::Completions)) {
            // Only Date values are counted; the range is inclusive at both ends, start to end.
            const qint32 d = date.kind() == Value::Kind::Date ? date.dateDays() : 0;
            if (date.kind() == Value::Kind::Date && d >= summary.start && d <= summary.end)
                ++summary.habitCheckins;
        }
    }
    return summary;
}

// Today with no entry does not break the streak: entries yesterday and the day before give 2, and
// an entry today as well gives 3. With no entry today or yesterday the result is 0.
int JournalRules::streak(const JournalDays &days, qint32 today)
{
    qint32 day = days.contains(today) ? today : today - 1;
    int count = 0;
    while (days.contains(day)) {
        ++count;
        --day;
    }
    return count;
}

} // namespace quillor::journal
