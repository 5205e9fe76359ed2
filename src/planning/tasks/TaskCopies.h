#pragma once

// New tasks made from existing ones: the next occurrence of a repeating task
// (created when the current one is completed) and a duplicate. Both are
// drafts for the store to validate and write; neither touches the original.

#include "Recurrence.h"

#include "Record.h"

namespace quillor::tasks {

class TaskCopies {
public:
    // The occurrence that follows `task`: the same title, notes, list,
    // priority, tags, due time, rule and series, with a new id, the given due
    // date and number, every subtask copied with a new id and not done, open,
    // no successor, the given order and createdAt = updatedAt = nowMs.
    static records::Record nextOccurrence(const records::Record &task,
        const recurrence::Occurrence &occurrence, double order, qint64 nowMs);

    // A copy titled "<title> (copy)" (cut to 200 characters) with the same
    // notes, list, priority, tags, due date and time and rule, fresh subtasks,
    // open, as occurrence 1 of a new series when it repeats.
    static records::Record duplicate(const records::Record &task, double order, qint64 nowMs);

    // The task's subtasks with new ids and `done` false.
    static records::ValueList freshSubtasks(const records::Record &task);
};

} // namespace quillor::tasks
