#pragma once

// What the Today page says about the day: the day summary behind the
// greeting's chips, the greeting by the hour, the backup reminder, and the
// texts of the tasks widget. Pure functions of the records, the settings
// and an injected moment.

#include "Record.h"
#include "Settings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace quillor::today {

struct DaySummary {
    int tasksOverdue = 0;
    int tasksDue = 0;
    int tasksDoneToday = 0; // completed tasks whose due date is today
    int habitsLeft = 0;
    int billsOverdue = 0;
    int billsDue = 0; // today up to today + 7 days
};

class TodayRules {
public:
    static DaySummary summary(const QList<records::Record> &tasks, const QList<records::Record> &habits,
        const QList<records::Record> &bills, const QDate &today, int weekStartsOn);

    // "Good night" before 5, "Good morning" before 12, "Good afternoon"
    // before 18, else "Good evening"; ", " and the trimmed name when set.
    static QString greeting(int hour, const QString &displayName);

    // The chips of the day at a glance, in order: [{"text", "link", "danger"}].
    static QVariantList chips(const DaySummary &summary);

    // The reminder's text when it is due, else nothing. `oldestRecord` is the
    // oldest createdAt of the person's own records (seeded defaults left out).
    static std::optional<QString> backupReminder(const settings::Settings &settings,
        const std::optional<QDateTime> &oldestRecord, const QDateTime &now);

    // The tasks widget's subtitle and its empty text.
    static QString tasksSubtitle(const DaySummary &summary);
    static QString tasksEmptyText(const DaySummary &summary);
    // "+ {n} more" and where it leads, for `total` tasks of which 6 are shown;
    // empty text when all fit.
    static constexpr int TaskRows = 6;
    static QString tasksMoreText(int total);
    static QString tasksMoreLink(const DaySummary &summary);

    // "1 task", "2 tasks".
    static QString counted(int count, const QString &word);
};

} // namespace quillor::today
