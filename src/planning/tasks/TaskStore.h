#pragma once

// The task store: tasks (store `tasks`) and task lists (store `lists`) in one
// combined collection store, with the module's operations. Screens, the
// Today dashboard, goals, deadlines, career reminders and the palette read
// and create tasks through it.
//
// Every operation follows the edit pattern of the collection stores: the
// locked error without a vault key, strict validation before anything
// changes, memory first, then one transaction for every record the operation
// touches (completing a repeating task writes the completed task and its
// next occurrence together), and memory put back when the write fails.
//
// Tasks are held in the manual order (`order`, then `createdAt`), lists by
// `order`. "Today" is the date of the clock's now in the settings' time zone,
// taken when an operation runs.

#include "TaskSchemas.h"
#include "TaskViews.h"

#include "CombinedStore.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TaskStore : public collections::CombinedStore {
    Q_OBJECT

public:
    // Kind indexes of this store.
    enum Kind { TasksKind = 0, ListsKind = 1 };

    // What toggleComplete did.
    struct Completion {
        records::Record task; // the task as stored now
        bool completed = false; // whether it is now completed
        records::Record next; // the next occurrence created, or null
        bool seriesEnded = false; // it repeats, but no occurrence follows
        records::Record removedNext; // reopening: the open successor that was deleted, or null
    };

    // What deleteList removed, for restoreList.
    struct RemovedList {
        records::Record list;
        QList<records::Record> tasks;
    };

    // Also registers the task and list schemas in the catalogue of kinds.
    TaskStore(storage::LocalDatabase &database, const Clock &clock,
        const settings::Formats &formats, QObject *parent = nullptr);

    const QList<records::Record> &tasks() const { return items(TasksKind); }
    const QList<records::Record> &lists() const { return items(ListsKind); }
    records::Record findTask(const QString &id) const { return find(TasksKind, id); }
    records::Record findList(const QString &id) const { return find(ListsKind, id); }

    // The date of now in the settings' time zone.
    QDate today() const;

    // --- tasks -----------------------------------------------------------------

    // A new task from editable fields (title, notes, listId, priority, tags,
    // dueDate, dueTime, recurrence, subtasks; others are ignored): tags
    // normalised, subtasks trimmed with empty ones dropped and new ones given
    // ids, no time without a date, a new id, `order` after every task, a new
    // series when it repeats. Returns the stored task.
    records::Record createTask(const QVariantMap &fields);
    // Merges the editable fields over the task, normalised as above. A task
    // that now repeats and did not gets a new series; one that no longer
    // repeats goes back to occurrence 1 and keeps its series id.
    // "That task no longer exists." for an unknown id.
    records::Record updateTask(const QString &id, const QVariantMap &changes);
    // Completes an open task (creating its next occurrence when it repeats
    // and one follows) or reopens a completed one (deleting its successor
    // when that still exists and is open).
    Completion toggleComplete(const QString &id);
    // Flips one subtask's `done`. "That subtask no longer exists." when the
    // task has no such subtask.
    records::Record toggleSubtask(const QString &taskId, const QString &subtaskId);
    // Removes the tasks (each id must exist) and returns them whole, for undo.
    QList<records::Record> deleteTasks(const QStringList &ids);
    // Puts removed tasks back, unchanged, under their old ids.
    void restoreTasks(const QList<records::Record> &tasks);
    // The shown tasks' ids in their new sequence: the tasks' own `order`
    // values, sorted, are handed out again in that sequence, so tasks that
    // are not shown keep theirs. Shown tasks whose values tie (added offline
    // on two devices, imported keeping their order) would stay tied and the
    // drag would change nothing; such a subset is renumbered so that the new
    // sequence holds, keeping as many values as possible (ManualOrder).
    // Writes and returns only the tasks whose value changed.
    QList<records::Record> reorderTasks(const QStringList &ids);
    // A copy of the task, placed last (see TaskCopies::duplicate).
    records::Record duplicateTask(const QString &id);

    // --- lists -----------------------------------------------------------------

    // A new list, placed last. Without a colour it takes the offered one.
    // "You already have a list with this name." when another list has the
    // same trimmed name ignoring case.
    records::Record createList(const QString &name, const QString &color = {});
    // Changes name and/or color. "That list no longer exists." for an unknown id.
    records::Record updateList(const QString &id, const QVariantMap &changes);
    // Removes the list and every task in it, open or completed.
    RemovedList deleteList(const QString &id);
    void restoreList(const records::Record &list, const QList<records::Record> &tasks);
    // The colour offered to a new list: (number of lists) modulo 8.
    QString offeredListColor() const { return TaskSchemas::offeredListColor(lists().size()); }

    // --- whole store -------------------------------------------------------------

    // Writes lists and tasks under their own ids, in one transaction; of
    // records sharing an id the last wins, and held records with those ids
    // are replaced. Without keepOrder the imported tasks get `order` values
    // counting up from the next free task order, the lists likewise.
    void importData(const QList<records::Record> &lists, const QList<records::Record> &tasks,
        bool keepOrder = false);
    using CombinedStore::clearAll;

    // --- reading -----------------------------------------------------------------

    QList<records::Record> select(const TaskFilter &filter, TaskSearch *search = nullptr) const;
    ViewCounts counts() const { return TaskViews::counts(tasks(), today()); }
    QStringList allTags() const;

    void reset() override;

protected:
    // Folds every task's search text while loading, off the GUI thread.
    std::unique_ptr<Prepared> prepare(const std::vector<const QList<records::Record> *> &kinds) const override;
    void adoptPrepared(std::unique_ptr<Prepared> prepared) override;

private:
    QVariantMap editableTaskFields(const QVariantMap &fields) const;
    void requireUniqueListName(const QString &name, const QString &exceptId) const;

    const settings::Formats &m_formats;
    // The search texts folded at the last load; searches take what still fits.
    std::shared_ptr<const TaskSearch::Prepared> m_preparedSearch;
};

} // namespace quillor::tasks
