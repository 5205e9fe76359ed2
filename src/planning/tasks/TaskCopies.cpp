/*
 * Builds new task records from existing ones. Both nextOccurrence and duplicate copy the whole
 * record, then pass the copy through startFresh, which replaces the id, subtasks, completion,
 * successor, order and both timestamps. Each then sets its own fields: the due date and number for
 * an occurrence, or the title, number and series for a duplicate. The source is taken by const
 * reference and only its copy is changed.
 */
#include "TaskCopies.h"

#include "TaskSchemas.h"

#include "CalendarText.h"
#include "Conventions.h"

namespace quillor::tasks {

using records::Conventions;
using records::Record;
using records::Value;

namespace {

// Fields every new task starts with, whatever it was copied from.
void startFresh(Record &task, double order, qint64 nowMs)
{
    task.set(Id, Conventions::newId());
    // Reads the subtasks still in `task`, which were copied from the source and are untouched by
    // setting the id.
    task.set(Subtasks, TaskCopies::freshSubtasks(task));
    task.set(Completed, false);
    task.set(CompletedAt, nullptr);
    task.set(NextOccurrenceId, nullptr);
    task.set(Order, order);
    task.set(CreatedAt, Value::timestamp(nowMs));
    task.set(UpdatedAt, Value::timestamp(nowMs));
}

} // namespace

records::ValueList TaskCopies::freshSubtasks(const Record &task)
{
    records::ValueList fresh;
    // When the task has no subtask entries, an empty list is returned without reading them.
    if (task.at(Subtasks).listSize() == 0)
        return fresh;
    const records::ValueList subtasks = task.list(Subtasks);
    fresh.reserve(subtasks.size());
    for (const Value &value : subtasks) {
        Record subtask = value.toRecord();
        // Every subtask keeps its title but gets a new id and is reset to not done.
        subtask.set(SubtaskId, Conventions::newId());
        subtask.set(SubtaskDone, false);
        fresh.append(Value(subtask));
    }
    return fresh;
}

Record TaskCopies::nextOccurrence(
    const Record &task, const recurrence::Occurrence &occurrence, double order, qint64 nowMs)
{
    Record next = task;
    startFresh(next, order, nowMs);
    next.set(DueDate, Value::date(occurrence.date));
    // The number comes from the occurrence, so the series count carries on from the completed
    // task.
    next.set(Occurrence, occurrence.number);
    return next;
}

Record TaskCopies::duplicate(const Record &task, double order, qint64 nowMs)
{
    Record copy = task;
    startFresh(copy, order, nowMs);
    // Titles hold at most 200 code units, so the cut falls in the suffix or
    // right after the title, never inside a character.
    copy.set(Title, (task.text(Title) + QStringLiteral(" (copy)")).left(TaskSchemas::TitleLimit));
    copy.set(Occurrence, 1);
    // A task with no rule has no series. A repeating copy starts its own new series at number 1
    // instead of joining the original's.
    if (task.at(Recurrence).isEmptyValue())
        copy.set(SeriesId, nullptr);
    else
        copy.set(SeriesId, Conventions::newId());
    return copy;
}

} // namespace quillor::tasks
