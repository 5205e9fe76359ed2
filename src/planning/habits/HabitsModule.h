#pragma once

// The habit module in the application shell: the /habits screen, its
// dialogs mounted once ("habit": the editor, payload "id" or a preset
// "name"; "deleteHabit": the confirmation, payload "id"), the sidebar and
// bottom-bar count of habits left to do today ("Habits left to do today"),
// kept up to date as habits change and as the day moves on, the palette's
// habit results (name; "Habit" or "Archived habit"; choosing one goes to
// /habits) and its "New habit" entry.

#include "SearchKind.h"

#include <QObject>

namespace quillor::settings {
class Formats;
}
namespace quillor {
class Toasts;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::habits {

class HabitEditorController;
class HabitStore;
class HabitsPage;

class HabitsModule : public QObject {
    Q_OBJECT

public:
    HabitsModule(HabitStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                 shell::ModuleRegistry &modules, QObject *parent = nullptr);

    HabitsPage &page() const { return *m_page; }
    HabitEditorController &editor() const { return *m_editor; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Hands the screen-side objects to QML as singletons of Quillor.Core:
    // Habits (the page), HabitEditor and HabitDialogs.
    void registerQmlSingletons();

    QList<shell::SearchKind::Result> searchHabits(const QString &query) const;

private:
    void updateCount();
    void dialogChanged();

    HabitStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    HabitsPage *m_page = nullptr;
    HabitEditorController *m_editor = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::habits
