#pragma once

// The record kinds of the task module: tasks (store `tasks`) with their
// subtasks and recurrence rule, and task lists (store `lists`).
//
// Fields are addressed by position; the enums below follow the schemas'
// field order exactly. The recurrence rule is held as a nested record whose
// shape the schema checks; its bounds are those of RecurrenceRule, checked
// by a whole-record rule that reports the rule's own message at
// "recurrence.<field>".

#include "RecurrenceRule.h"

#include "Record.h"
#include "Schema.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::tasks {

enum TaskField {
    Id,
    Title,
    Notes,
    ListId,
    Priority,
    Tags,
    DueDate,
    DueTime,
    Recurrence,
    SeriesId,
    Occurrence,
    NextOccurrenceId,
    Subtasks,
    Completed,
    CompletedAt,
    Order,
    CreatedAt,
    UpdatedAt,
};

enum SubtaskField { SubtaskId, SubtaskTitle, SubtaskDone };

enum ListField { ListRecordId, ListName, ListColor, ListOrder, ListCreatedAt, ListUpdatedAt };

class TaskSchemas {
public:
    static constexpr int TitleLimit = 200;
    static constexpr int NotesLimit = 5000;
    static constexpr int ListNameLimit = 60;

    static records::Schema task();
    static records::Schema subtask();
    static records::Schema list();
    // The nested recurrence rule: freq, interval, weekdays, anchorDay, end.
    static records::Schema rule();

    // Fills the `tasks` and `lists` slots of the catalogue of kinds.
    static void registerKinds();

    // The task's rule, or nothing when it has none (or it does not read).
    static std::optional<RecurrenceRule> ruleOf(const records::Record &task);
    // The nested record of a rule, in the schema's field order.
    static records::Record ruleRecord(const RecurrenceRule &rule);

    // The list colours offered, in order; a new list is offered the one at
    // (number of lists) modulo 8.
    static const QStringList &listColors();
    static QString defaultListColor() { return listColors().constFirst(); }
    static QString offeredListColor(qsizetype existingLists);

    // "none", "low", "medium", "high" with their labels and colours ("" for none).
    static const QStringList &priorities();
    static QString priorityLabel(QStringView priority);
    static QString priorityColor(QStringView priority);
};

} // namespace quillor::tasks
