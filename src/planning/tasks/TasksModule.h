#pragma once

// The task module in the application shell: it builds the screen-side
// objects (dialog state, actions, editors) over the task store and plugs
// the module into the shell's registry — routes and screens, the dialogs
// mounted once, the sidebar and bottom-bar counts, the sidebar's lists, the
// palette's task and list results and its "Add task" / "New task" entries,
// and the named actions tasks.newList, tasks.editList, tasks.deleteList.
//
// Dialog kinds of `dialogs()`: "task" (payload "id", or the presets
// "listId", "dueDate", "tags" of a new task), "list" ("id" to edit),
// "deleteTasks" ("ids"), "deleteList" ("id").

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
class SearchIndex;
class ModuleRegistry;
class Router;
} // namespace quillor::shell

namespace quillor::tasks {

class ListEditorController;
class TaskActions;
class TaskEditorController;
class TaskStore;
class TasksFacade;

class TasksModule : public QObject {
    Q_OBJECT

public:
    TasksModule(TaskStore &store, TasksFacade &facade, const settings::Formats &formats,
        Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules,
        QObject *parent = nullptr);
    ~TasksModule() override;

    shell::DialogController &dialogs() const { return *m_dialogs; }
    TaskActions &actions() const { return *m_actions; }
    TaskEditorController &editor() const { return *m_editor; }
    ListEditorController &listEditor() const { return *m_listEditor; }

    // Hands the screen-side objects to QML as singletons of Quillor.Core:
    // TaskActions, TaskEditor, ListEditor and TaskDialogs.
    void registerQmlSingletons();

    // The palette's results for a query (exposed for tests).
    QList<shell::SearchKind::Result> searchTasks(const QString &query) const;
    QList<shell::SearchKind::Result> searchLists(const QString &query) const;

private:
    void registerWithShell();
    void updateCounts();
    void dialogChanged();

    TaskStore &m_store;
    TasksFacade &m_facade;
    const settings::Formats &m_formats;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    shell::DialogController *m_dialogs = nullptr;
    shell::SearchIndex *m_taskIndex = nullptr;
    shell::SearchIndex *m_listIndex = nullptr;
    TaskActions *m_actions = nullptr;
    TaskEditorController *m_editor = nullptr;
    ListEditorController *m_listEditor = nullptr;
};

} // namespace quillor::tasks
