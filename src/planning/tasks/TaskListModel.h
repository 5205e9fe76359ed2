#pragma once

// The tasks one task page shows, as a list model for QML: a smart view, a
// list's open tasks or a list's completed tasks, with the page's search text
// and tag filter (see TaskViews::select).
//
// Roles: the task's fields by name, "record" (the whole task as a map), and
// "listName", "listColor" (empty for Inbox tasks or a list that is gone),
// "overdue" (open with a due date before today), "subtasksDone" and
// "subtasksTotal".
//
// The model follows the store: after every edit it selects again and moves
// to the new rows with row-level removes, moves and inserts when only a few
// rows differ (a view keeps its place while tasks are ticked off or dragged),
// and with a reset after a larger change (a load, an import). It selects
// again when the day changes, through refresh().

#include "TaskSearch.h"
#include "TaskViews.h"

#include "Record.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TaskStore;

class TaskListModel : public QAbstractListModel {
    Q_OBJECT
    // "today", "upcoming", "overdue", "all", "inbox", "completed", or "list"
    // and "listCompleted" with listId, or "dashboard" (Today's widget).
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY filterChanged)
    Q_PROPERTY(QString listId READ listId WRITE setListId NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY filterChanged)
    // False for a view name that is not one of the six, or a list the store
    // does not hold once it is ready: the page shows "List not found".
    Q_PROPERTY(bool known READ known NOTIFY knownChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY filterChanged)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // At most this many rows (0: all); total counts every selected task.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY filterChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)

public:
    // Rows follow `store`; with `formats`, they are selected again when the
    // day changes.
    explicit TaskListModel(
        TaskStore *store, const settings::Formats *formats = nullptr, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString view() const { return m_view; }
    void setView(const QString &view);
    QString listId() const { return m_filter.listId; }
    void setListId(const QString &listId);
    QString query() const { return m_filter.query; }
    void setQuery(const QString &query);
    QString tag() const { return m_filter.tag; }
    void setTag(const QString &tag);
    bool known() const;
    bool searching() const;
    bool reorderable() const;
    int count() const { return int(m_rows.size()); }
    int limit() const { return m_limit; }
    void setLimit(int limit);
    int total() const { return m_total; }

    const TaskFilter &filter() const { return m_filter; }
    const QList<records::Record> &rows() const { return m_rows; }

    // The task at this row as a map; empty for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row of the task with this id, or -1.
    Q_INVOKABLE int rowOf(const QString &id) const;
    // The shown tasks' ids in row order.
    Q_INVOKABLE QStringList ids() const;
    // The ids in row order after moving the task at `from` to row `to`: what
    // a drop hands to reorderTasks.
    Q_INVOKABLE QStringList idsAfterMove(int from, int to) const;
    // Runs of equal due date: [{"dueDate", "first", "count"}].
    Q_INVOKABLE QVariantList groups() const;
    // Selects again (the day changed, or a caller wants it).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void filterChanged();
    void countChanged();
    void knownChanged();
    void totalChanged();

private:
    enum ExtraRole {
        RecordRole,
        ListNameRole,
        ListColorRole,
        OverdueRole,
        SubtasksDoneRole,
        SubtasksTotalRole
    };

    void applyFilterChange();
    void storeChanged(int kind);
    void dayChanged();
    // Announces a change of the roles that do not live in the task record.
    void announce(const QList<int> &roles);
    void update(const QList<records::Record> &next);
    bool updateRowByRow(const QList<records::Record> &next);
    int extraRole(ExtraRole role) const { return m_firstExtraRole + int(role); }

    QPointer<TaskStore> m_store;
    QString m_view = QStringLiteral("all");
    bool m_viewKnown = true;
    TaskFilter m_filter;
    TaskSearch m_search;
    QList<records::Record> m_rows;
    QHash<int, QByteArray> m_roles;
    int m_firstExtraRole = 0;
    int m_limit = 0;
    int m_total = 0;
};

} // namespace quillor::tasks
