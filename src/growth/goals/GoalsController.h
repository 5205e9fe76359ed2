#pragma once

// The goals pages (singleton `Goals`): the goals page's cards, filter counts,
// area chips and due check-ins; one goal's page with all its sections; the
// goal, key result, milestone, plan and check-in dialogs' values and saving;
// status, health, links and deletes with their undo.
//
// Everything is worked out from the stores on each call, against one
// GoalContext per refresh (cached until a store or the day changes). Calls
// return an empty text on success or the message to show under the form;
// actions report through the toasts.

#include "GoalRules.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace quillor {
class Toasts;
}
namespace quillor::collections {
class CombinedStore;
}
namespace quillor::shell {
class Router;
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

class GoalStore;

class GoalsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // Grows with every change of what the pages show; bindings that call the
    // functions below pass it along so they re-run.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    GoalsController(GoalStore &store, tasks::TaskStore &tasks, habits::HabitStore &habits, areas::AreaStore &areas,
                    Toasts &toasts, shell::Router &router, QObject *parent = nullptr);
    ~GoalsController() override;

    // The yearly reading goals and media items, read where they are kept.
    // The stores holding media items and reading goals, with the index of
    // that kind in each.
    void setReadingStores(const collections::CombinedStore *media, const collections::CombinedStore *readingGoals,
                          int mediaKind = 0, int readingGoalsKind = 0);

    QString state() const;
    int revision() const { return m_revision; }
    QString subtitle() const;
    QStringList colors() const;

    // --- goals page ------------------------------------------------------------
    // filter: active, achieved, archived; areaId empty for all areas.
    Q_INVOKABLE QVariantList cards(const QString &filter, const QString &areaId, int revision = 0) const;
    // {active, achieved, archived, any}
    Q_INVOKABLE QVariantMap counts(int revision = 0) const;
    // [{id, label}] of the life areas used by a goal, in area order.
    Q_INVOKABLE QVariantList areaChips(int revision = 0) const;
    // [{id, title}] of the goals whose weekly check-in is due.
    Q_INVOKABLE QVariantList dueGoals(int revision = 0) const;
    // Today's card: {subtitle ("2026: theme" when the year has a theme),
    // goals (the first three active goal cards), checkinLine, lettersLine,
    // empty}.
    Q_INVOKABLE QVariantMap todayCard(int revision = 0) const;
    Q_INVOKABLE void reload();

    // --- goal page ---------------------------------------------------------------
    // Every section of one goal's page; {} when no goal has the id.
    Q_INVOKABLE QVariantMap goal(const QString &id, int revision = 0) const;

    Q_INVOKABLE void setStatus(const QString &id, const QString &status);
    Q_INVOKABLE void setHealth(const QString &id, const QString &health);
    Q_INVOKABLE void deleteGoal(const QString &id, bool leavePage);
    Q_INVOKABLE void unlink(const QString &goalId, const QString &field, const QString &linkId);
    Q_INVOKABLE bool addStep(const QString &goalId, const QString &title);
    Q_INVOKABLE void toggleMilestone(const QString &goalId, const QString &milestoneId);
    Q_INVOKABLE void deleteKeyResult(const QString &goalId, const QString &keyResultId);
    Q_INVOKABLE void deleteMilestone(const QString &goalId, const QString &milestoneId);
    Q_INVOKABLE void deleteCheckin(const QString &checkinId);

    // --- dialogs -----------------------------------------------------------------
    // The goal dialog's values ({} id for a new goal) and its option lists.
    Q_INVOKABLE QVariantMap goalForm(const QString &id, const QString &presetTitle = {}) const;
    // {start, end} of a time frame around a date (today when empty).
    Q_INVOKABLE QVariantMap periodRange(const QString &kind, const QString &around) const;
    // Empty when saved (a new goal's page opens); else the error for the form
    // as {field: message} joined in a map under "errors", or a toast.
    Q_INVOKABLE QVariantMap saveGoal(const QString &id, const QVariantMap &fields);
    Q_INVOKABLE QVariantMap keyResultForm(const QString &goalId, const QString &keyResultId) const;
    Q_INVOKABLE QString saveKeyResult(const QString &goalId, const QString &keyResultId, const QVariantMap &fields);
    Q_INVOKABLE QVariantMap milestoneForm(const QString &goalId, const QString &milestoneId) const;
    Q_INVOKABLE QString saveMilestone(const QString &goalId, const QString &milestoneId, const QVariantMap &fields);
    Q_INVOKABLE QVariantMap planForm(const QString &goalId) const;
    Q_INVOKABLE QString savePlan(const QString &goalId, const QVariantMap &woop, const QVariantMap &smart);
    // [{id, label, hint, value}] of the manual key results.
    Q_INVOKABLE QVariantList checkinFields(const QString &goalId) const;
    // values: key result id → typed text. Empty when saved.
    Q_INVOKABLE QString saveCheckin(const QString &goalId, const QVariantMap &values, int confidence,
                                    const QString &wentWell, const QString &blocker, const QString &nextStep,
                                    bool addTask);

    // For other screens (dreams, letters, the palette).
    QString goalTitle(const QString &id) const;
    const GoalContext &context() const;

Q_SIGNALS:
    void changed();

private:
    void touch();
    void sourcesChanged();
    QVariantMap card(const records::Record &goal) const;
    QString areaLabel(const QVariant &areaId) const;
    QVariantList linkedLetters(const QString &goalId) const;
    records::Record createStepTask(const QString &title, const QString &notes);

    GoalStore &m_store;
    tasks::TaskStore &m_tasks;
    habits::HabitStore &m_habits;
    areas::AreaStore &m_areas;
    Toasts &m_toasts;
    shell::Router &m_router;
    const collections::CombinedStore *m_media = nullptr;
    const collections::CombinedStore *m_readingGoals = nullptr;
    int m_mediaKind = 0;
    int m_readingGoalsKind = 0;
    int m_revision = 0;
    mutable std::unique_ptr<GoalContext> m_context;
    mutable QHash<QString, qint32> m_latestCheckin;
    mutable bool m_latestValid = false;
};

} // namespace quillor::goals
