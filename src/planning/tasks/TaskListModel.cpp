/*
 * Keeps the tasks one page shows in step with the store. Store item changes, filter and limit
 * setters and a new day all end in refresh(), which selects, trims to the limit and passes the
 * rows to update(). update() plans removes, moves and inserts on task ids and replays them with
 * Qt's row signals, then replaces changed records in place; a plan longer than RowByRowLimit
 * becomes a model reset. data() reads schema fields by role position and computes the extra roles
 * on each call.
 */
#include "TaskListModel.h"

#include "TaskSchemas.h"
#include "TaskStore.h"
#include "TextFolding.h"

#include "CalendarText.h"
#include "Formats.h"

#include <algorithm>
#include <QSet>

namespace quillor::tasks {

using records::Record;
using records::Value;

namespace {

// Row operations that take the shown rows to the new ones, planned on ids
// before anything is announced, so that a large change can become a reset.
struct RowOp {
    enum Type { Remove, Move, Insert } type;
    int row; // Remove: the row; Move: from; Insert: the row in the new list
    int to = 0; // Move: the row it ends at (always above `row`)
};

// A plan with more operations than this is dropped, and update() resets the model instead.
constexpr int RowByRowLimit = 64;

// Replays each op on its own copy of current, so every recorded row is valid at the moment that op
// runs. Example: [a, b, c, d] to [b, d, e] gives Remove 2, Remove 0, Insert 2. On false, ops holds
// only part of a plan.
bool plan(QStringList current, const QStringList &next, QList<RowOp> &ops)
{
    const QSet<QString> kept(next.cbegin(), next.cend());
    // Bottom up, so a removal never shifts the rows above it that are still to be checked.
    for (qsizetype row = current.size() - 1; row >= 0; --row) {
        if (kept.contains(current[row]))
            continue;
        ops.append({ RowOp::Remove, int(row) });
        current.removeAt(row);
        if (ops.size() > RowByRowLimit)
            return false;
    }
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (row < current.size() && current[row] == next[row])
            continue;
        // Rows above already match next, so the search starts below and a found id always moves
        // up, as beginMoveRows expects. Example: [a, b, c] to [c, a, b] is one Move from 2 to 0.
        const qsizetype from = current.indexOf(next[row], row + 1);
        if (from >= 0) {
            ops.append({ RowOp::Move, int(from), int(row) });
            current.move(from, row);
        } else {
            ops.append({ RowOp::Insert, int(row) });
            current.insert(row, next[row]);
        }
        if (ops.size() > RowByRowLimit)
            return false;
    }
    return true;
}

QStringList idsOf(const QList<Record> &tasks)
{
    QStringList ids;
    ids.reserve(tasks.size());
    for (const Record &task : tasks)
        ids.append(task.text(Id));
    return ids;
}

} // namespace

TaskListModel::TaskListModel(TaskStore *store, const settings::Formats *formats, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    // Fields take consecutive roles from Qt::UserRole + 1 and the extra roles follow them; a
    // three-field schema would put "record" at UserRole + 4.
    const records::Schema schema = TaskSchemas::task();
    m_roles = schema.roleNames(Qt::UserRole + 1);
    m_firstExtraRole = Qt::UserRole + 1 + schema.fieldCount();
    m_roles.insert(extraRole(RecordRole), "record");
    m_roles.insert(extraRole(ListNameRole), "listName");
    m_roles.insert(extraRole(ListColorRole), "listColor");
    m_roles.insert(extraRole(OverdueRole), "overdue");
    m_roles.insert(extraRole(SubtasksDoneRole), "subtasksDone");
    m_roles.insert(extraRole(SubtasksTotalRole), "subtasksTotal");

    if (store) {
        connect(
            store, &collections::CombinedStore::itemsChanged, this, &TaskListModel::storeChanged);
        connect(store, &collections::CollectionStoreBase::stateChanged, this,
            &TaskListModel::knownChanged);
    }
    if (formats)
        connect(formats, &settings::Formats::todayChanged, this, &TaskListModel::dayChanged);
    refresh();
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Record &task = m_rows.at(index.row());
    const int position = role - (Qt::UserRole + 1);
    // Roles from UserRole + 1 up to m_firstExtraRole map straight to record fields. Any other role
    // is read as an offset from m_firstExtraRole, and a role that matches no case gets an empty
    // variant.
    if (position >= 0 && role < m_firstExtraRole)
        return task.variant(position);

    switch (ExtraRole(role - m_firstExtraRole)) {
    case RecordRole:
        return task.toVariantMap();
    case ListNameRole:
    case ListColorRole: {
        // Inbox tasks have an empty ListId and skip the lookup; they, and tasks whose list is
        // gone, get an empty string.
        const Record list = m_store && !task.at(ListId).isEmptyValue()
            ? m_store->findList(task.text(ListId))
            : Record();
        if (list.isNull())
            return QString();
        return role == extraRole(ListNameRole) ? list.text(ListName) : list.text(ListColor);
    }
    case OverdueRole: {
        const Value &due = task.at(DueDate);
        // Day numbers are compared, so a task due today is not overdue but one due yesterday is;
        // completed or undated tasks give false.
        return !task.boolean(Completed) && m_store && due.kind() == Value::Kind::Date
            && due.dateDays() < records::CalendarText::daysFromDate(m_store->today());
    }
    case SubtasksDoneRole: {
        int done = 0;
        if (task.at(Subtasks).listSize() > 0) {
            for (const Value &subtask : task.list(Subtasks))
                done += subtask.toRecord().boolean(SubtaskDone) ? 1 : 0;
        }
        return done;
    }
    case SubtasksTotalRole:
        return int(task.at(Subtasks).listSize());
    }
    return {};
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return m_roles;
}

void TaskListModel::setView(const QString &view)
{
    if (view == m_view)
        return;
    m_view = view;
    // An unknown name clears m_viewKnown and leaves the old scope in m_filter; refresh() then
    // empties the rows.
    m_viewKnown = true;
    if (view == u"list") {
        m_filter.scope = TaskFilter::Scope::List;
    } else if (view == u"listCompleted") {
        m_filter.scope = TaskFilter::Scope::ListCompleted;
    } else if (view == u"dashboard") {
        m_filter.scope = TaskFilter::Scope::Dashboard;
    } else if (const std::optional<SmartView> smart = SmartViews::fromId(view)) {
        m_filter.scope = TaskFilter::Scope::View;
        m_filter.view = *smart;
    } else {
        m_viewKnown = false;
    }
    applyFilterChange();
}

void TaskListModel::setLimit(int limit)
{
    // Negative limits clamp to 0, which means no limit.
    limit = std::max(0, limit);
    if (limit == m_limit)
        return;
    m_limit = limit;
    Q_EMIT filterChanged();
    refresh();
}

void TaskListModel::setListId(const QString &listId)
{
    if (listId == m_filter.listId)
        return;
    m_filter.listId = listId;
    applyFilterChange();
}

void TaskListModel::setQuery(const QString &query)
{
    if (query == m_filter.query)
        return;
    m_filter.query = query;
    applyFilterChange();
}

void TaskListModel::setTag(const QString &tag)
{
    if (tag == m_filter.tag)
        return;
    m_filter.tag = tag;
    applyFilterChange();
}

bool TaskListModel::known() const
{
    if (!m_viewKnown)
        return false;
    if (m_filter.scope == TaskFilter::Scope::View || m_filter.scope == TaskFilter::Scope::Dashboard)
        return true;
    // Until the store has loaded, a list cannot be said to be gone.
    return !m_store || !m_store->isReady() || !m_store->findList(m_filter.listId).isNull();
}

bool TaskListModel::searching() const
{
    return !TextFolding::terms(m_filter.query).isEmpty();
}

bool TaskListModel::reorderable() const
{
    return m_viewKnown && TaskViews::allowsReorder(m_filter);
}

void TaskListModel::applyFilterChange()
{
    Q_EMIT filterChanged();
    refresh();
}

QVariantMap TaskListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).toVariantMap();
}

int TaskListModel::rowOf(const QString &id) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].at(Id).textView() == id)
            return int(row);
    }
    return -1;
}

QStringList TaskListModel::ids() const
{
    return idsOf(m_rows);
}

QStringList TaskListModel::idsAfterMove(int from, int to) const
{
    // Out-of-range rows leave the order unchanged. Example: [a, b, c] with from 0 and to 2 gives
    // [b, c, a].
    QStringList result = ids();
    if (from >= 0 && from < result.size() && to >= 0 && to < result.size())
        result.move(from, to);
    return result;
}

QVariantList TaskListModel::groups() const
{
    QVariantList result;
    for (const DueGroup &group : TaskViews::groupByDueDate(m_rows)) {
        result.append(QVariantMap {
            { QStringLiteral("dueDate"), group.dueDate },
            { QStringLiteral("first"), int(group.first) },
            { QStringLiteral("count"), int(group.count) },
        });
    }
    return result;
}

void TaskListModel::refresh()
{
    // No store, an unknown view or a store that is still loading give no rows and a total of 0.
    if (!m_store || !m_viewKnown || !m_store->isReady()) {
        // Folded texts are record text: they go with the records.
        m_search.clear();
        update({});
        if (m_total != 0) {
            m_total = 0;
            Q_EMIT totalChanged();
        }
        return;
    }
    QList<Record> rows = m_store->select(m_filter, &m_search);
    // Total is counted before trimming: 30 selected tasks with limit 5 show 5 rows and a total of
    // 30.
    const int total = int(rows.size());
    if (m_limit > 0 && rows.size() > m_limit)
        rows.resize(m_limit);
    update(rows);
    if (total != m_total) {
        m_total = total;
        Q_EMIT totalChanged();
    }
}

void TaskListModel::storeChanged(int kind)
{
    refresh();
    // A list rename or recolor leaves task records as they are, so the row diff finds nothing; the
    // list roles are announced on every row instead.
    if (kind == TaskStore::ListsKind)
        announce({ extraRole(ListNameRole), extraRole(ListColorRole) });
}

void TaskListModel::dayChanged()
{
    refresh();
    // Overdue follows today, not the record, so it is announced on all rows.
    announce({ extraRole(OverdueRole) });
}

void TaskListModel::announce(const QList<int> &roles)
{
    // Skipped on an empty model, where index(0) is invalid.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
}

void TaskListModel::update(const QList<Record> &next)
{
    const qsizetype before = m_rows.size();
    if (!updateRowByRow(next)) {
        beginResetModel();
        m_rows = next;
        endResetModel();
    }
    if (m_rows.size() != before)
        Q_EMIT countChanged();
    // Always emitted: known() depends on the store's readiness and its lists, which can change
    // while the rows stay the same.
    Q_EMIT knownChanged();
}

bool TaskListModel::updateRowByRow(const QList<Record> &next)
{
    QList<RowOp> ops;
    if (!plan(idsOf(m_rows), idsOf(next), ops))
        return false;
    for (const RowOp &op : ops) {
        switch (op.type) {
        case RowOp::Remove:
            beginRemoveRows({}, op.row, op.row);
            m_rows.removeAt(op.row);
            endRemoveRows();
            break;
        case RowOp::Move:
            beginMoveRows({}, op.row, op.row, {}, op.to);
            m_rows.move(op.row, op.to);
            endMoveRows();
            break;
        case RowOp::Insert:
            beginInsertRows({}, op.row, op.row);
            m_rows.insert(op.row, next[op.row]);
            endInsertRows();
            break;
        }
    }
    // After the ops the ids match next row for row. A row whose record isSharedWith the new one is
    // kept; any other is replaced and announced for all roles.
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (m_rows[row].isSharedWith(next[row]))
            continue;
        m_rows[row] = next[row];
        const QModelIndex at = index(int(row));
        Q_EMIT dataChanged(at, at);
    }
    return true;
}

} // namespace quillor::tasks
