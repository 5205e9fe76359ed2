#pragma once

// Dreams & Goals in the application shell: the goals page ("/goals"), a
// goal's page ("/goals/<id>"), dreams, letters and achievements, the goal
// dialog the palette's quick add opens, the palette's goal and dream
// results, the dream pictures' image source and the singletons `Goals`,
// `Dreams`, `GoalDialogs` and `Motion`.

#include <QObject>

#include <memory>

class QSettings;

namespace quillor {
class Toasts;
}
namespace quillor::collections {
class CombinedStore;
}
namespace quillor::shell {
class DialogController;
class ModuleRegistry;
class Router;
class TodayCondition;
}
namespace quillor::tasks {
class TaskStore;
}
namespace quillor::habits {
class HabitStore;
}
namespace quillor::areas {
class AreaStore;
}

namespace quillor::goals {

class DreamsController;
class GoalStore;
class GoalsController;
class MotionPreference;

class GoalsModule : public QObject {
    Q_OBJECT

public:
    GoalsModule(GoalStore &store, tasks::TaskStore &tasks, habits::HabitStore &habits, areas::AreaStore &areas,
                Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules, QSettings *preferences, QObject *parent = nullptr);
    ~GoalsModule() override;

    GoalsController &goals() const { return *m_goals; }
    DreamsController &dreams() const { return *m_dreams; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // The generic stores of the reading log's kinds, once they exist.
    void setReadingStores(const QList<collections::CombinedStore *> &stores);
    void registerQmlSingletons();

private:
    GoalStore &m_store;
    shell::Router &m_router;
    GoalsController *m_goals;
    DreamsController *m_dreams;
    shell::DialogController *m_dialogs;
    MotionPreference *m_motion;
    std::shared_ptr<shell::TodayCondition> m_widget;
};

} // namespace quillor::goals
