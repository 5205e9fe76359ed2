/*
 * Fills four stores with one seeded data set for the Today benchmarks. Each part is built as
 * records through its schema's strict conversion and handed to its store in a single import call.
 * The stores must already be loaded with a key, as bench_today's Data constructor does before
 * calling fillLargeLife. Random draws run in a fixed order through tasks, habits and bills, so
 * changing one part's draws shifts every later part.
 */
#pragma once

// A large life for the Today benchmarks: 20,000 tasks (a fifth undated, due
// dates spread two months either side of today, a third completed), 50
// habits with five years of history, 2,000 monthly bills due from a month
// ago to two months ahead, and 200 open checklist runs.

#include "BillSchemas.h"
#include "CalendarText.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "FinanceStore.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "TaskSchemas.h"
#include "TaskStore.h"

#include <QDate>
#include <QRandomGenerator>

namespace quillor::bench {

// Today anchors every date, so the same date always produces the same data.
inline void fillLargeLife(const QDate &Today, tasks::TaskStore &tasks, habits::HabitStore &habits,
                          bills::FinanceStore &finance, checklists::ChecklistStore &checklists)
{
    QRandomGenerator random(20261215);
    const QString stamp = QStringLiteral("2024-01-01T09:00:00.000Z");

    QList<records::Record> taskRecords;
    for (int i = 0; i < 20000; ++i) {
        QVariantMap task { { "id", QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0')) },
                           { "title", QStringLiteral("Task %1").arg(i) }, { "order", i + 1 },
                           { "createdAt", stamp }, { "updatedAt", stamp } };
        if (random.bounded(5) != 0)
            task.insert("dueDate", Today.addDays(random.bounded(120) - 60).toString(Qt::ISODate));
        if (random.bounded(3) == 0) {
            task.insert("completed", true);
            task.insert("completedAt", stamp);
        }
        taskRecords.append(tasks::TaskSchemas::task().fromVariantStrict(task));
    }
    // Tasks are imported with no lists.
    tasks.importData({}, taskRecords, true);

    QList<records::Record> habitRecords;
    const qint32 day = records::CalendarText::daysFromDate(Today);
    for (int i = 0; i < 50; ++i) {
        QVariantList done;
        // 1,826 days per habit, with about nine in ten recorded done. Habits where i % 3 == 2 (16
        // of the 50) are three times a week; the rest are daily.
        for (qint32 d = day - 5 * 365; d <= day; ++d) {
            if (random.bounded(10) != 0)
                done.append(records::CalendarText::formatDate(d));
        }
        habitRecords.append(habits::HabitSchemas::habit().fromVariantStrict({
            { "id", QStringLiteral("habit-%1").arg(i) }, { "name", QStringLiteral("Habit %1").arg(i) },
            { "schedule", i % 3 == 2 ? QVariantMap { { "type", "perWeek" }, { "times", 3 } }
                                     : QVariantMap { { "type", "daily" } } },
            { "completions", done }, { "order", i + 1 },
            { "createdAt", "2021-12-15T08:00:00.000Z" }, { "updatedAt", "2021-12-15T08:00:00.000Z" },
        }));
    }
    habits.importData(habitRecords);

    QList<records::Record> billRecords;
    for (int i = 0; i < 2000; ++i) {
        // Due from 30 days before Today to 59 days after; anchorDay is that date's day of the
        // month.
        const QDate due = Today.addDays(random.bounded(90) - 30);
        billRecords.append(bills::BillSchemas::bill().fromVariantStrict({
            { "id", QStringLiteral("bill-%1").arg(i) }, { "name", QStringLiteral("Bill %1").arg(i) },
            { "amountCents", 500 + random.bounded(200000) }, { "frequency", "monthly" },
            { "anchorDay", due.day() }, { "nextDueDate", due.toString(Qt::ISODate) },
            { "createdAt", stamp }, { "updatedAt", stamp },
        }));
    }
    finance.importData(billRecords, {}, {});

    const QVariantList items { QVariantMap { { "id", "a" }, { "text", "One" } },
                               QVariantMap { { "id", "b" }, { "text", "Two" } } };
    QList<records::Record> runs;
    for (int r = 0; r < 200; ++r) {
        // Run r starts r days before Today at 08:00 UTC, so the 200 runs cover the last 200 days.
        // Each has one section holding the same two items.
        const QString started = records::CalendarText::formatTimestamp(
            QDateTime(Today.addDays(-r), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());
        runs.append(checklists::ChecklistSchemas::run().fromVariantStrict({
            { "id", QStringLiteral("run-%1").arg(r) }, { "templateId", "gone" },
            { "name", QStringLiteral("Run %1").arg(r) },
            { "sections", QVariantList { QVariantMap { { "id", "s" }, { "items", items } } } },
            { "status", "open" }, { "startedAt", started }, { "createdAt", started }, { "updatedAt", started },
        }));
    }
    checklists.importRuns(runs);
}

} // namespace quillor::bench
