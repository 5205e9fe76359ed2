/*
 * Computes the Today page's counts and texts from records, settings and an injected moment, with
 * no stored state. summary counts tasks by due day and asks the habit and bill rules for their
 * counts. chips and the tasks texts turn that summary into strings and links, while greeting and
 * backupReminder depend only on their arguments.
 */
#include "TodayRules.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarText.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "TaskSchemas.h"

#include <QVariantMap>

namespace quillor::today {

using records::Record;
using records::Value;

DaySummary TodayRules::summary(const QList<Record> &tasks, const QList<Record> &habits, const QList<Record> &bills,
    const QDate &today, int weekStartsOn)
{
    DaySummary summary;
    const qint32 day = records::CalendarText::daysFromDate(today);
    for (const Record &task : tasks) {
        const Value &due = task.at(tasks::DueDate);
        // Tasks whose due value is not a date are ignored entirely, even when completed.
        if (due.kind() != Value::Kind::Date)
            continue;
        const qint32 dueDay = due.dateDays();
        // A completed task counts only when due today, and completed tasks due on other days count
        // nowhere. Open tasks due in the future are not counted either.
        if (task.boolean(tasks::Completed)) {
            if (dueDay == day)
                ++summary.tasksDoneToday;
        } else if (dueDay < day) {
            ++summary.tasksOverdue;
        } else if (dueDay == day) {
            ++summary.tasksDue;
        }
    }
    // Habits get the same day number and week start as the page's habit rows, so both agree on
    // what is due.
    summary.habitsLeft = habits::HabitRules::leftToday(habits, day, weekStartsOn);
    const bills::BillCounts counts = bills::BillRules::counts(bills, today);
    summary.billsOverdue = counts.overdue;
    summary.billsDue = counts.dueSoon;
    return summary;
}

QString TodayRules::greeting(int hour, const QString &displayName)
{
    // For example, hour 4 gives "Good night", 12 gives "Good afternoon" and 18 gives "Good
    // evening".
    QString text = hour < 5 ? QStringLiteral("Good night")
        : hour < 12         ? QStringLiteral("Good morning")
        : hour < 18         ? QStringLiteral("Good afternoon")
                            : QStringLiteral("Good evening");
    const QString name = displayName.trimmed();
    if (!name.isEmpty())
        text += QStringLiteral(", ") + name;
    return text;
}

QString TodayRules::counted(int count, const QString &word)
{
    // Adds a plain "s" except for exactly 1: counted(0, "task") gives "0 tasks" and counted(1,
    // "task") gives "1 task".
    return QString::number(count) + QLatin1Char(' ') + word + (count == 1 ? QString() : QStringLiteral("s"));
}

QVariantList TodayRules::chips(const DaySummary &summary)
{
    QVariantList chips;
    const auto chip = [&chips](const QString &text, const char *link, bool danger) {
        chips.append(QVariantMap { { QStringLiteral("text"), text }, { QStringLiteral("link"), QLatin1String(link) },
                                   { QStringLiteral("danger"), danger } });
    };
    if (summary.tasksOverdue > 0)
        chip(counted(summary.tasksOverdue, QStringLiteral("overdue task")), "/tasks/overdue", true);
    // The today chip always appears, with its own text when zero. The other chips appear only for
    // positive counts, and only the overdue ones are marked danger.
    chip(summary.tasksDue > 0 ? counted(summary.tasksDue, QStringLiteral("task")) + QStringLiteral(" today")
                              : QStringLiteral("No tasks due today"),
         "/tasks/today", false);
    if (summary.habitsLeft > 0)
        chip(counted(summary.habitsLeft, QStringLiteral("habit")) + QStringLiteral(" to go"), "/habits", false);
    if (summary.billsOverdue > 0)
        chip(counted(summary.billsOverdue, QStringLiteral("overdue bill")), "/finance/bills", true);
    if (summary.billsDue > 0)
        chip(counted(summary.billsDue, QStringLiteral("bill")) + QStringLiteral(" due this week"), "/finance/bills",
             false);
    return chips;
}

std::optional<QString> TodayRules::backupReminder(
    const settings::Settings &settings, const std::optional<QDateTime> &oldestRecord, const QDateTime &now)
{
    // No reminder when it is switched off or when there is no valid oldest record of the person's
    // own.
    if (!settings.backupReminder || !oldestRecord || !oldestRecord->isValid())
        return std::nullopt;
    if (settings.backupSnoozedUntil) {
        const QDateTime snoozed = QDateTime::fromString(*settings.backupSnoozedUntil, Qt::ISODateWithMs);
        // A snooze value that does not parse is ignored, as is one already in the past.
        if (snoozed.isValid() && snoozed > now)
            return std::nullopt;
    }
    constexpr qint64 DayMs = 24LL * 60 * 60 * 1000;
    std::optional<QDateTime> last;
    if (settings.lastBackupAt) {
        const QDateTime backup = QDateTime::fromString(*settings.lastBackupAt, Qt::ISODateWithMs);
        if (backup.isValid())
            last = backup;
    }
    // Elapsed time runs from the last valid backup, or otherwise from the oldest record.
    const QDateTime since = last.value_or(*oldestRecord);
    const qint64 elapsed = since.msecsTo(now);
    // The threshold is thirty whole days in milliseconds, so a backup 29 days and 23 hours ago
    // still gives nothing.
    if (elapsed < 30 * DayMs)
        return std::nullopt;
    // Days are truncated, so 45.9 days since the backup reads "45 days ago". Without a valid
    // backup the text says none was made yet.
    const QString first = last ? QStringLiteral("Your last backup was %1 days ago.").arg(std::max<qint64>(0, elapsed / DayMs))
                               : QStringLiteral("You haven't backed up your data yet.");
    return first + QStringLiteral(" Your data only lives on this device.");
}

QString TodayRules::tasksSubtitle(const DaySummary &summary)
{
    // With 0 overdue, 0 due and 3 done this gives "All done · 3 completed today". Otherwise, 2
    // overdue, 1 due and 0 done gives "2 overdue · 1 due today".
    if (summary.tasksOverdue == 0 && summary.tasksDue == 0 && summary.tasksDoneToday > 0)
        return QStringLiteral("All done · %1 completed today").arg(summary.tasksDoneToday);
    QStringList parts;
    if (summary.tasksOverdue > 0)
        parts.append(QStringLiteral("%1 overdue").arg(summary.tasksOverdue));
    parts.append(QStringLiteral("%1 due today").arg(summary.tasksDue));
    if (summary.tasksDoneToday > 0)
        parts.append(QStringLiteral("%1 done").arg(summary.tasksDoneToday));
    return parts.join(QStringLiteral(" · "));
}

QString TodayRules::tasksEmptyText(const DaySummary &summary)
{
    return summary.tasksDoneToday > 0 ? QStringLiteral("Everything for today is done. Nice work!")
                                      : QStringLiteral("Nothing due today.");
}

QString TodayRules::tasksMoreText(int total)
{
    // With TaskRows 6, a total of 9 gives "+ 3 more", and 6 or fewer gives empty text.
    return total > TaskRows ? QStringLiteral("+ %1 more").arg(total - TaskRows) : QString();
}

QString TodayRules::tasksMoreLink(const DaySummary &summary)
{
    // Leads to the overdue list only when the overdue tasks alone exceed the shown rows.
    return summary.tasksOverdue > TaskRows ? QStringLiteral("/tasks/overdue") : QStringLiteral("/tasks/today");
}

} // namespace quillor::today
