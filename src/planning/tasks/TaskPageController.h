#pragma once

// One task page ("/tasks/{view}" or "/tasks/list/{listId}"): its tasks, the
// list's completed tasks shown apart on request, and every text and switch
// the page shows around them — heading and count line, overdue banner,
// quick add with its presets, the empty, loading and not-found states, the
// reorder tip, "Clear all", and the route with the page's `q` and `tag`.
//
// Created by the page (TasksFacade::createPage) and owned by it. Everything
// is worked out from the store, the models and "today"; `changed` follows
// each of them.

#include "TaskListModel.h"

#include <QObject>
#include <QVariantMap>

namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TaskStore;

class TaskPageController : public QObject {
    Q_OBJECT
    // A smart view id, or empty with listId set for a list page.
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString listId READ listId WRITE setListId NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted WRITE setShowCompleted NOTIFY changed)

    Q_PROPERTY(quillor::tasks::TaskListModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(quillor::tasks::TaskListModel *completedTasks READ completedTasks CONSTANT)

    // "loading", "error", "notFound" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The load failure's message, or "Something went wrong while reading your data.".
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isList READ isList NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    // "3 open tasks · 15 Dec 2026", "1 result in all tasks", ...
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    // "You have 2 overdue tasks", or empty.
    Q_PROPERTY(QString overdueBanner READ overdueBanner NOTIFY changed)
    Q_PROPERTY(bool showQuickAdd READ showQuickAdd NOTIFY changed)
    Q_PROPERTY(QString quickAddPlaceholder READ quickAddPlaceholder NOTIFY changed)
    // The new-task presets of the page: {"listId", "dueDate"}.
    Q_PROPERTY(QVariantMap presets READ presets NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // "add", "clearSearch", "removeTag" or empty, with its label.
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(QString emptyActionText READ emptyActionText NOTIFY changed)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY changed)
    Q_PROPERTY(QString tip READ tip NOTIFY changed)
    Q_PROPERTY(bool showClearAll READ showClearAll NOTIFY changed)
    // Upcoming without a search shows day groups.
    Q_PROPERTY(bool grouped READ grouped NOTIFY changed)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    // "Show completed (2)" / "Hide completed (2)"; empty off list pages.
    Q_PROPERTY(QString completedToggleText READ completedToggleText NOTIFY changed)

public:
    TaskPageController(
        TaskStore &store, const settings::Formats &formats, QObject *parent = nullptr);

    QString view() const { return m_view; }
    void setView(const QString &view);
    QString listId() const { return m_listId; }
    void setListId(const QString &listId);
    QString query() const { return m_tasks.query(); }
    void setQuery(const QString &query);
    QString tag() const { return m_tasks.tag(); }
    void setTag(const QString &tag);
    bool showCompleted() const { return m_showCompleted; }
    void setShowCompleted(bool show);

    TaskListModel *tasks() { return &m_tasks; }
    TaskListModel *completedTasks() { return &m_completed; }

    QString state() const;
    QString errorText() const;
    bool isList() const { return !m_listId.isEmpty(); }
    QString heading() const;
    QString color() const;
    QString subtitle() const;
    bool searching() const { return m_tasks.searching(); }
    QString overdueBanner() const;
    bool showQuickAdd() const;
    QString quickAddPlaceholder() const;
    QVariantMap presets() const;
    QString emptyTitle() const;
    QString emptyText() const;
    QString emptyAction() const;
    QString emptyActionText() const;
    bool reorderable() const { return state() == QLatin1String("ready") && m_tasks.reorderable(); }
    QString tip() const;
    bool showClearAll() const;
    bool grouped() const;
    int completedCount() const;
    QString completedToggleText() const;

    // Where the page is with another search text and tag filter:
    // "/tasks/today?q=milk&tag=home" (empty values left out).
    Q_INVOKABLE QString location(const QString &query, const QString &tag) const;

Q_SIGNALS:
    void changed();

private:
    void applyScope();
    // The smart view shown, or nothing on a list page or an unknown view.
    std::optional<SmartView> smartView() const;
    records::Record list() const;

    TaskStore &m_store;
    const settings::Formats &m_formats;
    TaskListModel m_tasks;
    TaskListModel m_completed;
    QString m_view;
    QString m_listId;
    bool m_showCompleted = false;
};

} // namespace quillor::tasks
