#pragma once

// The reminder task of a career record (an application's next action, a
// certificate's renewal): one Inbox task tagged "career", kept in step with
// the record.
//
// Given the task the record points at (or none), a title and a due date:
// - no title or no date: an open task is deleted (result: none); a
//   completed one stays (result: its id);
// - an open task: its title and due date are updated when they differ;
// - a completed task with the same title and date is kept;
// - otherwise a new task: the title cut to 200 characters, the notes, no
//   list, priority none, the tag "career", the due date, nothing else.
// A task id that no longer exists counts as none.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quillor::tasks {
class TaskStore;
}

namespace quillor::career {

class ReminderTasks {
public:
    struct Plan {
        enum Action { None, Keep, Delete, Update, Create };
        Action action = None;
        QString resultId; // Keep and Update: the existing id; Create: filled in when applied
        QString deleteId; // Delete
        QVariantMap fields; // Update: the changes; Create: the new task
    };

    // What the rule does with `existing` (a null record when there is none).
    static Plan plan(const records::Record &existing, const QString &title, const QDate &due, const QString &notes);

    // What applying did, enough to put the tasks back as they were.
    struct Applied {
        QString taskId; // the id to store with the record ("" for none)
        QString createdId; // a task made now
        QList<records::Record> previous; // tasks deleted or changed, as they were
    };

    // Applies the rule through the task store's operations.
    static Applied apply(tasks::TaskStore &tasks, const QString &existingId, const QString &title, const QDate &due,
                         const QString &notes);
    // Undoes `applied` (the record's own write failed): removes a task it
    // made and puts deleted or changed ones back. Never throws.
    static void revert(tasks::TaskStore &tasks, const Applied &applied);

    static constexpr int TitleLimit = 200;
};

} // namespace quillor::career
