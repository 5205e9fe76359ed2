#pragma once

// The journal's rules, free of the store: when an entry counts as empty, the
// mood scale, the week of a day, the week summary (days written, mean mood,
// tasks done by their local completion day, habit check-ins) and the writing
// streak. Days are counted as days since 1970-01-01 (CalendarText).

#include "Record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace quillor::journal {

struct Mood {
    int value = 0;
    QString symbol;
    QString label;
    QString color;
};

// The days that have an entry, with the entry's mood (0 without one).
using JournalDays = QHash<qint32, int>;

struct WeekSummary {
    qint32 start = 0; // first day of the week
    qint32 end = 0; // the seventh day
    int daysWritten = 0;
    std::optional<double> averageMood;
    int nearestMood = 0; // the mean rounded half up, 0 without moods
    std::array<int, 7> moods {}; // 0: no mood that day
    int tasksDone = 0;
    int habitCheckins = 0;
};

class JournalRules {
public:
    // The scale row for 1..5, nothing otherwise.
    static std::optional<Mood> mood(int value);
    static const QList<Mood> &moods();

    // No mood, every gratitude line blank, blank text and no review or one
    // with only blank prompts.
    static bool isEmpty(const records::Record &entry);

    static JournalDays daysOf(const QList<records::Record> &entries);

    // First day of the week holding `day`; weekStartsOn 0 is Sunday, 1 Monday.
    static qint32 weekStart(qint32 day, int weekStartsOn);
    static bool isEndOfWeek(qint32 day, int weekStartsOn) { return weekStart(day, weekStartsOn) + 6 == day; }

    // Tasks count when completed with a completion time inside the week's
    // local days in `zone`; habits by every completion date in the week.
    static WeekSummary weekSummary(qint32 day, int weekStartsOn, const QTimeZone &zone, const JournalDays &days,
                                   const QList<records::Record> &tasks, const QList<records::Record> &habits);

    // From today when today has an entry, else from yesterday, back while
    // every day has one.
    static int streak(const JournalDays &days, qint32 today);
};

} // namespace quillor::journal
