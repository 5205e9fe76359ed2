#pragma once

// Record kinds of the planning area kept here until their modules are built:
// deadlines (store `deadlines`).
//
// Fields are addressed by position; each enum follows its schema's field
// order and ends with Count, the number of fields.

#include "Record.h"
#include "Schema.h"

#include <QStringList>

namespace quillor::planning {

namespace DeadlineField {
enum Position : int {
    Id,
    Title,
    Notes,
    Category,
    Date,
    RepeatUnit,
    RepeatInterval,
    AnchorDay,
    ReminderDays,
    NoteIds,
    TaskIds,
    Done,
    History,
    CreatedAt,
    UpdatedAt,
    Count
};
}

// One entry of a deadline's history: the due date that was done and when.
namespace DeadlineDoneField {
enum Position : int { DueDate, DoneAt, Count };
}

class PlanningSchemas {
public:
    static constexpr int DeadlineTitleLimit = 120;
    static constexpr int DeadlineNotesLimit = 2000;
    static constexpr int MaxRepeatInterval = 99;
    static constexpr int MaxReminderDays = 365;
    static constexpr int MaxReminders = 8;

    static records::Schema deadline();
    static records::Schema deadlineDone();

    // Fills the `deadlines` slot of the catalogue of kinds.
    static void registerKinds();

    // "tax", "insurance", ... "other", in the order offered.
    static const QStringList &deadlineCategories();
    // "none", "week", "month", "year".
    static const QStringList &repeatUnits();
    // The reminder offsets offered, in days before the date: 0 ... 90.
    static const QList<int> &standardReminderDays();
};

} // namespace quillor::planning
