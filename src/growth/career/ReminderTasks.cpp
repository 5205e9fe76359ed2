/*
 * Turns a career record's wish for a reminder, a title and a due date, into at most one task-store
 * action, carries it out, and can undo it. plan only reads: it compares the existing task's title
 * and due date with the cut title and ISO due text, and picks None, Keep, Delete, Update or
 * Create. apply looks up the stored id, runs plan, makes the matching store call, and records in
 * Applied what revert needs. revert takes that Applied after the caller's own write has failed,
 * and it swallows every error.
 */
#include "ReminderTasks.h"

#include "TaskSchemas.h"
#include "TaskStore.h"

namespace quillor::career {

using records::Record;
using Plan = ReminderTasks::Plan;

Plan ReminderTasks::plan(const Record &existing, const QString &title, const QDate &due, const QString &notes)
{
    Plan result;
    // The due text only matters when the date is valid, because wanted already requires a valid
    // date.
    const QString dueText = due.isValid() ? due.toString(Qt::ISODate) : QString();
    const bool wanted = !title.isEmpty() && due.isValid();
    if (!existing.isNull()) {
        const bool completed = existing.boolean(tasks::Completed);
        if (!wanted) {
            if (completed) {
                result.action = Plan::Keep;
                result.resultId = existing.id();
            } else {
                result.action = Plan::Delete;
                result.deleteId = existing.id();
            }
            return result;
        }
        const QString cutTitle = title.left(TitleLimit);
        // The stored title is compared with the cut title, so a 250-character title whose first
        // 200 characters match counts as the same and causes no update.
        const bool same = existing.text(tasks::Title) == cutTitle && existing.text(tasks::DueDate) == dueText;
        // An open task is updated in place with only the title and due date. Its notes, tags and
        // priority stay as they are.
        if (!completed) {
            result.resultId = existing.id();
            if (same) {
                result.action = Plan::Keep;
            } else {
                result.action = Plan::Update;
                result.fields = { { QStringLiteral("title"), cutTitle }, { QStringLiteral("dueDate"), dueText } };
            }
            return result;
        }
        // A completed task whose title or date differs falls through to Create. The completed task
        // is left alone, and a new task is made beside it.
        if (same) {
            result.action = Plan::Keep;
            result.resultId = existing.id();
            return result;
        }
    }
    // With no existing task and nothing wanted, the action stays None and every id stays empty.
    if (!wanted)
        return result;
    result.action = Plan::Create;
    result.fields = {
        { QStringLiteral("title"), title.left(TitleLimit) },
        { QStringLiteral("notes"), notes },
        { QStringLiteral("priority"), QStringLiteral("none") },
        { QStringLiteral("tags"), QStringList { QStringLiteral("career") } },
        { QStringLiteral("dueDate"), dueText },
    };
    return result;
}

ReminderTasks::Applied ReminderTasks::apply(tasks::TaskStore &tasks, const QString &existingId, const QString &title,
                                            const QDate &due, const QString &notes)
{
    // An empty id skips the store lookup. plan then sees a null record and treats it as no task.
    const Record existing = existingId.isEmpty() ? Record() : tasks.findTask(existingId);
    const Plan plan = ReminderTasks::plan(existing, title, due, notes);
    Applied applied;
    switch (plan.action) {
    case Plan::None:
        break;
    case Plan::Keep:
        applied.taskId = plan.resultId;
        break;
    case Plan::Delete:
        // previous keeps what deleteTasks returns, so revert can restore the deleted task.
        applied.previous = tasks.deleteTasks({ plan.deleteId });
        break;
    case Plan::Update:
        tasks.updateTask(plan.resultId, plan.fields);
        // existing was read before the update, so it still holds the old title and date for revert
        // to put back.
        applied.previous = { existing };
        applied.taskId = plan.resultId;
        break;
    case Plan::Create:
        // Create's fields carry no id. The id comes from the record that createTask returns, and
        // it becomes both createdId and taskId.
        applied.createdId = tasks.createTask(plan.fields).id();
        applied.taskId = applied.createdId;
        break;
    }
    return applied;
}

void ReminderTasks::revert(tasks::TaskStore &tasks, const Applied &applied)
{
    try {
        // The created task is deleted only if it still exists, so a repeated revert does not issue
        // a delete for a task that is already gone.
        if (!applied.createdId.isEmpty() && !tasks.findTask(applied.createdId).isNull())
            tasks.deleteTasks({ applied.createdId });
        // Deleted or changed tasks are restored after the created one is removed.
        if (!applied.previous.isEmpty())
            tasks.restoreTasks(applied.previous);
    } catch (...) {
        // The record's own failure is what the user is told about.
    }
}

} // namespace quillor::career
