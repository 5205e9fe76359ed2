#pragma once

// Everything the task screens call, in one QML-facing object (registered as
// the singleton "Tasks"): the store's operations under their own names, the
// smart views, the sidebar counts, the tag list, the list colours and
// priorities, the repeat summary and day headings, and view models.
//
// Operations take and return plain maps and lists. Every operation answers a
// map with "ok": true and its result, or "ok": false with "error" (the
// user-facing message), "kind" ("validation", "notFound", "locked",
// "storage" or "general") and, for validation, "field" (the path of the
// failing field, "title" or "subtasks.0.title"). No exception reaches QML.

#include "ListSummaryModel.h"
#include "TaskListModel.h"
#include "TaskPageController.h"
#include "TaskStore.h"

#include "RecordListModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TasksFacade : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int unreadable READ unreadable NOTIFY stateChanged)
    // [{"id", "title", "color", "emptyTitle", "emptyText", "reorderable"}] in display order.
    Q_PROPERTY(QVariantList smartViews READ smartViews CONSTANT)
    // {"today": n, "upcoming": n, "overdue": n, "all": n, "inbox": n,
    //  "completed": n, "lists": {listId: open tasks}}
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY countsChanged)
    // Every tag in use, one writing per tag, alphabetical.
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList listColors READ listColors CONSTANT)
    Q_PROPERTY(QString offeredListColor READ offeredListColor NOTIFY listsChanged)
    // [{"id": "none", "label": "None", "color": ""}, ...]
    Q_PROPERTY(QVariantList priorities READ priorities CONSTANT)
    // The lists in their order; roles are the list fields and "record".
    Q_PROPERTY(QAbstractItemModel *lists READ listsModel CONSTANT)
    // The lists with their open-task counts: roles listId, name, colour, openCount.
    Q_PROPERTY(QAbstractItemModel *listSummaries READ listSummaries CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY countsChanged)
    Q_PROPERTY(int listCount READ listCount NOTIFY listsChanged)

public:
    TasksFacade(TaskStore &store, const settings::Formats &formats, QObject *parent = nullptr);

    QString status() const { return m_store.status(); }
    QString error() const { return m_store.error(); }
    int unreadable() const { return m_store.unreadable(); }
    QVariantList smartViews() const;
    QVariantMap counts() const;
    QStringList tags() const;
    QStringList listColors() const { return TaskSchemas::listColors(); }
    QString offeredListColor() const { return m_store.offeredListColor(); }
    QVariantList priorities() const;
    QAbstractItemModel *listsModel() { return &m_lists; }
    ListSummaryModel *listSummaries() { return &m_listSummaries; }
    int taskCount() const { return int(m_store.tasks().size()); }
    int listCount() const { return int(m_store.lists().size()); }

    // --- operations ------------------------------------------------------------------

    // {"task"}
    Q_INVOKABLE QVariantMap createTask(const QVariantMap &fields);
    // {"task"}
    Q_INVOKABLE QVariantMap updateTask(const QString &id, const QVariantMap &changes);
    // {"task", "completed", "next" (map or null), "seriesEnded"}
    Q_INVOKABLE QVariantMap toggleComplete(const QString &id);
    // {"task"}
    Q_INVOKABLE QVariantMap toggleSubtask(const QString &taskId, const QString &subtaskId);
    // {"removed": [tasks]} for restoreTasks
    Q_INVOKABLE QVariantMap deleteTasks(const QStringList &ids);
    Q_INVOKABLE QVariantMap restoreTasks(const QVariantList &tasks);
    // {"changed": number of tasks written}
    Q_INVOKABLE QVariantMap reorderTasks(const QStringList &ids);
    // {"task"}
    Q_INVOKABLE QVariantMap duplicateTask(const QString &id);
    // {"list"}
    Q_INVOKABLE QVariantMap createList(const QString &name, const QString &color = QString());
    Q_INVOKABLE QVariantMap updateList(const QString &id, const QVariantMap &changes);
    // {"list", "tasks"} for restoreList
    Q_INVOKABLE QVariantMap deleteList(const QString &id);
    Q_INVOKABLE QVariantMap restoreList(const QVariantMap &list, const QVariantList &tasks);
    // Records read leniently: {"lists": n, "tasks": n, "skipped": n}.
    Q_INVOKABLE QVariantMap importData(
        const QVariantList &lists, const QVariantList &tasks, bool keepOrder = false);
    Q_INVOKABLE QVariantMap clearAll();
    // Loads the store again with its key after a failed load ("Reload").
    Q_INVOKABLE QVariantMap reload();

    // --- reading -----------------------------------------------------------------------

    // The record as a map, or an empty map.
    Q_INVOKABLE QVariantMap task(const QString &id) const;
    Q_INVOKABLE QVariantMap list(const QString &id) const;
    // The smart view's texts (as in smartViews), or an empty map.
    Q_INVOKABLE QVariantMap smartView(const QString &id) const;
    // "Every 2 weeks on Mon, Fri, until 31-12-2025"; empty for no rule or one that does not read.
    Q_INVOKABLE QString repeatSummary(const QVariant &rule) const;
    // Heading of a day group: {"title": relative day, "date": formatted date
    // when it differs from the title, else ""}.
    Q_INVOKABLE QVariantMap dayHeading(const QString &dueDate) const;
    // A new model of a page's tasks; QML owns it (it has no parent).
    Q_INVOKABLE quillor::tasks::TaskListModel *createViewModel(
        const QString &view, const QString &listId = QString()) const;

    // A new controller of one task page (a smart view id, or an empty view
    // and a list id); QML owns it (it has no parent).
    Q_INVOKABLE quillor::tasks::TaskPageController *createPage(
        const QString &view, const QString &listId = QString()) const;

    TaskStore &store() const { return m_store; }

Q_SIGNALS:
    void stateChanged();
    void countsChanged();
    void tagsChanged();
    void listsChanged();

private:
    QVariantMap attempt(const std::function<QVariantMap()> &work);
    void itemsChanged(int kind);

    TaskStore &m_store;
    const settings::Formats &m_formats;
    collections::RecordListModel m_lists;
    ListSummaryModel m_listSummaries;
    // Both are worked out when first read after a change.
    mutable bool m_tagsStale = true;
    mutable QStringList m_tags;
    mutable bool m_countsStale = true;
    mutable QVariantMap m_counts;
};

} // namespace quillor::tasks
