/*
 * Keeps one row per task list, in the store's list order, with the count of that list's tasks not
 * yet completed. On each change signal, rows are rebuilt in full from the store and compared with
 * the rows already held. A change of lists resets the view; a change of counts alone sends per-row
 * updates.
 */
#include "ListSummaryModel.h"

#include "TaskSchemas.h"
#include "TaskStore.h"

#include <algorithm>

namespace quillor::tasks {

using records::Record;

ListSummaryModel::ListSummaryModel(TaskStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_rows(rowsNow())
{
    // Both the items signal and the state signal lead to the same recount.
    connect(
        &store, &collections::CombinedStore::itemsChanged, this, &ListSummaryModel::storeChanged);
    connect(&store, &collections::CollectionStoreBase::stateChanged, this,
        &ListSummaryModel::storeChanged);
}

int ListSummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ListSummaryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ListIdRole:
        return row.id;
    case NameRole:
    // Plain views get the list name as display text.
    case Qt::DisplayRole:
        return row.name;
    case ColourRole:
        return row.colour;
    case OpenCountRole:
        return row.open;
    default:
        return {};
    }
}

QHash<int, QByteArray> ListSummaryModel::roleNames() const
{
    return { { ListIdRole, "listId" }, { NameRole, "name" }, { ColourRole, "colour" },
        { OpenCountRole, "openCount" } };
}

QList<ListSummaryModel::Row> ListSummaryModel::rowsNow() const
{
    QHash<QString, int> open;
    for (const Record &task : m_store.tasks()) {
        const QString listId = task.text(ListId);
        // Completed tasks and tasks in no list are left out of every count.
        if (!task.boolean(Completed) && !listId.isEmpty())
            ++open[listId];
    }
    QList<Row> rows;
    rows.reserve(m_store.lists().size());
    for (const Record &list : m_store.lists())
        rows.append(
            { list.id(), list.text(ListName), list.text(ListColor), open.value(list.id()) });
    return rows;
}

void ListSummaryModel::storeChanged()
{
    const QList<Row> next = rowsNow();
    // Any difference in id, name or colour at any position counts as a change of lists, and so
    // does a reordering.
    const bool sameLists = next.size() == m_rows.size()
        && std::equal(next.cbegin(), next.cend(), m_rows.cbegin(), [](const Row &a, const Row &b) {
               return a.id == b.id && a.name == b.name && a.colour == b.colour;
           });
    if (!sameLists) {
        const bool countMoved = next.size() != m_rows.size();
        beginResetModel();
        m_rows = next;
        endResetModel();
        // countChanged fires only when the number of rows differs, because a rename keeps the
        // count.
        if (countMoved)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (next[row].open != m_rows[row].open) {
            m_rows[row].open = next[row].open;
            const QModelIndex at = index(int(row));
            Q_EMIT dataChanged(at, at, { OpenCountRole });
        }
    }
}

} // namespace quillor::tasks
