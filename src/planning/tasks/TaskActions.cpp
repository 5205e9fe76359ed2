/*
 * Carries out the task and list actions the views trigger, each through the store and each ending
 * in a toast. Failures are caught per action and shown as an error toast with a fallback text, and
 * the action returns false; addToInbox is the exception and lets failures through. Deletions and
 * completions come with undo closures that call back into the store.
 */
#include "TaskActions.h"

#include "TaskSchemas.h"
#include "TaskStore.h"

#include "Error.h"
#include "Formats.h"
#include "Toasts.h"

namespace quillor::tasks {

using records::Record;

namespace {

// Gives the suffix for counts: empty for exactly 1 and "s" otherwise, so a count of 3 reads
// "tasks".
QString plural(qsizetype count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

} // namespace

TaskActions::TaskActions(
    TaskStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
}

void TaskActions::setNavigation(CurrentPath currentPath, Navigate navigate)
{
    // deleteList skips navigation when either hook is unset.
    m_currentPath = std::move(currentPath);
    m_navigate = std::move(navigate);
}

void TaskActions::failed(const std::exception &failure, const QString &fallback)
{
    // An Error gives the toast its own details along with the fallback; any other exception shows
    // only the fallback.
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        m_toasts.error(*error, fallback);
    else
        m_toasts.error(QString(), fallback);
}

bool TaskActions::toggleComplete(const QString &id)
{
    try {
        const TaskStore::Completion done = m_store.toggleComplete(id);
        // Reopening a task gets a plain toast with no undo.
        if (!done.completed) {
            m_toasts.success(QStringLiteral("Marked as not done"));
            return true;
        }
        QString message = QStringLiteral("Task completed");
        // Completing a recurring task may produce a next occurrence. Its due date is read back as
        // text and formatted by the settings' relativeDay.
        if (!done.next.isNull()) {
            const QString due
                = done.next.toVariantMap().value(QStringLiteral("dueDate")).toString();
            message = QStringLiteral("Done! Next one: %1").arg(m_formats.relativeDay(due));
        } else if (done.seriesEnded) {
            message = QStringLiteral("Done! That was the last one in this series.");
        }
        // Undo reopens the task, which also takes back the next occurrence
        // while that is still open; a task reopened meanwhile stays as it is.
        m_toasts.undoable(
            message,
            [this, id] {
                // The closure keeps the id rather than the record, so undo acts on the task as it
                // stands when undo is pressed.
                const Record task = m_store.findTask(id);
                if (task.isNull())
                    throw Error::notFound(QStringLiteral("task"));
                if (task.boolean(Completed))
                    m_store.toggleComplete(id);
            },
            QStringLiteral("Marked as not done"));
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not update the task."));
        return false;
    }
}

bool TaskActions::toggleSubtask(const QString &taskId, const QString &subtaskId)
{
    try {
        m_store.toggleSubtask(taskId, subtaskId);
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not update the subtask."));
        return false;
    }
}

bool TaskActions::duplicate(const QString &id)
{
    try {
        m_store.duplicateTask(id);
        m_toasts.success(QStringLiteral("Task duplicated"));
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not duplicate the task."));
        return false;
    }
}

QVariantMap TaskActions::deleteConfirmation(const QStringList &ids) const
{
    // Any count other than one, zero included, gets the counted wording without looking up titles.
    if (ids.size() != 1) {
        return {
            { QStringLiteral("title"), QStringLiteral("Delete %1 tasks?").arg(ids.size()) },
            { QStringLiteral("description"), QStringLiteral("These tasks will be deleted.") },
        };
    }
    const Record task = m_store.findTask(ids.constFirst());
    // If the task is gone, the quotes are left empty rather than the call failing.
    QString description
        = QStringLiteral("“%1” will be deleted.").arg(task.isNull() ? QString() : task.text(Title));
    // A task for which ruleOf finds a recurrence gets the extra note about occurrences.
    if (!task.isNull() && TaskSchemas::ruleOf(task))
        description
            += QStringLiteral(" Only this occurrence is removed; earlier completed ones stay.");
    return {
        { QStringLiteral("title"), QStringLiteral("Delete this task?") },
        { QStringLiteral("description"), description },
    };
}

bool TaskActions::deleteTasks(const QStringList &ids)
{
    // An empty id list counts as success, with no store call and no toast.
    if (ids.isEmpty())
        return true;
    try {
        const QList<Record> removed = m_store.deleteTasks(ids);
        // The message counts the records the store removed, while the failure text below goes by
        // the number of ids asked for.
        const QString message = removed.size() == 1
            ? QStringLiteral("Task deleted")
            : QStringLiteral("%1 tasks deleted").arg(removed.size());
        m_toasts.undoable(
            message, [this, removed] { m_store.restoreTasks(removed); },
            QStringLiteral("Task restored"));
        return true;
    } catch (const std::exception &failure) {
        failed(failure,
            ids.size() == 1 ? QStringLiteral("Could not delete the task.")
                            : QStringLiteral("Could not delete the tasks."));
        return false;
    }
}

QVariantMap TaskActions::listDeleteConfirmation(const QString &listId) const
{
    const Record list = m_store.findList(listId);
    const QString name = list.isNull() ? QString() : list.text(ListName);
    qsizetype tasks = 0;
    for (const Record &task : m_store.tasks()) {
        // Counts every task in the list, completed ones included, unlike ListSummaryModel's open
        // count. For example, 3 tasks give "This list and its 3 tasks will be deleted." and 1 task
        // gives "its 1 task".
        if (task.at(ListId).textView() == listId)
            ++tasks;
    }
    return {
        { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(name) },
        { QStringLiteral("description"),
            tasks == 0 ? QStringLiteral("This empty list will be deleted.")
                       : QStringLiteral("This list and its %1 task%2 will be deleted.")
                             .arg(tasks)
                             .arg(plural(tasks)) },
    };
}

bool TaskActions::deleteList(const QString &listId)
{
    try {
        const TaskStore::RemovedList removed = m_store.deleteList(listId);
        const QString name = removed.list.text(ListName);
        // Only the deleted list's own page is left, and it is left before the toast shows; other
        // pages stay where they are.
        if (m_currentPath && m_navigate
            && m_currentPath() == QStringLiteral("/tasks/list/") + listId)
            m_navigate(QStringLiteral("/tasks/today"));
        m_toasts.undoable(
            QStringLiteral("List “%1” deleted").arg(name),
            [this, removed] { m_store.restoreList(removed.list, removed.tasks); },
            QStringLiteral("List restored"));
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not delete the list."));
        return false;
    }
}

bool TaskActions::quickAdd(const QString &title, const QVariantMap &presets)
{
    const QString trimmed = title.trimmed();
    // A blank title returns false with no toast and no store call.
    if (trimmed.isEmpty())
        return false;
    QVariantMap fields { { QStringLiteral("title"), trimmed } };
    const QString listId = presets.value(QStringLiteral("listId")).toString();
    // Each preset is added only when non-empty, so an absent preset leaves that field out of the
    // new task.
    if (!listId.isEmpty())
        fields.insert(QStringLiteral("listId"), listId);
    const QString dueDate = presets.value(QStringLiteral("dueDate")).toString();
    if (!dueDate.isEmpty())
        fields.insert(QStringLiteral("dueDate"), dueDate);
    const QString tag = presets.value(QStringLiteral("tag")).toString();
    // The tag is checked trimmed but sent as given, as a one-item tags list.
    if (!tag.trimmed().isEmpty())
        fields.insert(QStringLiteral("tags"), QStringList { tag });
    try {
        m_store.createTask(fields);
        m_toasts.success(QStringLiteral("Task added"));
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not add the task."));
        return false;
    }
}

bool TaskActions::reorder(const QStringList &ids)
{
    try {
        m_store.reorderTasks(ids);
        return true;
    } catch (const std::exception &failure) {
        failed(failure, QStringLiteral("Could not save the new order."));
        return false;
    }
}

Record TaskActions::addToInbox(const QString &text)
{
    // Trimming again after the cut drops any blank the cut leaves at the end.
    const QString title = text.trimmed().left(TaskSchemas::TitleLimit).trimmed();
    // With no list id the task lands in the Inbox view. Errors from the store are not caught here
    // and reach the caller.
    const Record task = m_store.createTask({ { QStringLiteral("title"), title } });
    const QString id = task.id();
    m_toasts.undoable(
        QStringLiteral("Task “%1” added to Inbox").arg(task.text(Title)),
        [this, id] { m_store.deleteTasks({ id }); }, QStringLiteral("Task removed"));
    return task;
}

} // namespace quillor::tasks
