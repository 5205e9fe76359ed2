#pragma once

// The habit module in the application shell: the sidebar and bottom-bar
// count of habits left to do today ("Habits left to do today"), kept up to
// date as habits change and as the day moves on, and the palette's habit
// results (name; "Habit" or "Archived habit"; choosing one goes to /habits).

#include "SearchKind.h"

#include <QObject>

namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class ModuleRegistry;
class Router;
}

namespace quillor::habits {

class HabitStore;

class HabitsModule : public QObject {
    Q_OBJECT

public:
    HabitsModule(HabitStore &store, const settings::Formats &formats, shell::Router &router,
                 shell::ModuleRegistry &modules, QObject *parent = nullptr);

    QList<shell::SearchKind::Result> searchHabits(const QString &query) const;

private:
    void updateCount();

    HabitStore &m_store;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
};

} // namespace quillor::habits
