#pragma once

// What the task screens do with a click, with the toasts that follow:
// completing and reopening (undo reopens), ticking subtasks, duplicating,
// deleting tasks and lists (undo puts them back under their old ids), quick
// add, reordering, and the palette's "Add task". Also the texts of the two
// delete confirmations. Handed to QML as the singleton "TaskActions"; every
// failure becomes an error toast, no exception reaches QML.

#include "Record.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TaskStore;

class TaskActions : public QObject {
    Q_OBJECT

public:
    using CurrentPath = std::function<QString()>;
    using Navigate = std::function<void(const QString &path)>;

    TaskActions(TaskStore &store, const settings::Formats &formats, Toasts &toasts,
        QObject *parent = nullptr);

    // Where the window is and how to move it: deleting the list whose page is
    // open goes to the Today view.
    void setNavigation(CurrentPath currentPath, Navigate navigate);

    // Completes an open task ("Done! Next one: Tomorrow", undo reopens it) or
    // reopens a completed one ("Marked as not done").
    Q_INVOKABLE bool toggleComplete(const QString &id);
    Q_INVOKABLE bool toggleSubtask(const QString &taskId, const QString &subtaskId);
    Q_INVOKABLE bool duplicate(const QString &id);

    // {"title", "description"} of the confirmation before deleting these tasks.
    Q_INVOKABLE QVariantMap deleteConfirmation(const QStringList &ids) const;
    Q_INVOKABLE bool deleteTasks(const QStringList &ids);
    // {"title", "description"} of the confirmation before deleting the list.
    Q_INVOKABLE QVariantMap listDeleteConfirmation(const QString &listId) const;
    Q_INVOKABLE bool deleteList(const QString &listId);

    // A task from a page's quick add: the page's list and due date
    // ("listId", "dueDate") and the tag filter ("tag") as its only tag.
    // Blank text adds nothing.
    Q_INVOKABLE bool quickAdd(const QString &title, const QVariantMap &presets);
    // The shown tasks' ids in their new sequence.
    Q_INVOKABLE bool reorder(const QStringList &ids);

    // The palette's "Add task “{q}”": an Inbox task titled with the text (cut
    // to 200 characters), with an undo that removes it. Throws quillor::Error
    // when it cannot be written.
    records::Record addToInbox(const QString &text);

private:
    void failed(const std::exception &failure, const QString &fallback);

    TaskStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    CurrentPath m_currentPath;
    Navigate m_navigate;
};

} // namespace quillor::tasks
