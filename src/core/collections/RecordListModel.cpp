/*
 * Exposes one kind of a CombinedStore as a Qt list model. It turns the store's per-kind row
 * signals into Qt's begin/end model calls and countChanged. Every slot checks the kind argument,
 * since one store signals for all of its kinds. Rows and data are read straight from the store's
 * list, so the model keeps no copy of the records.
 */
#include "RecordListModel.h"

#include "CombinedStore.h"

namespace quillor::collections {

RecordListModel::RecordListModel(CombinedStore *store, int kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_kind(kind)
{
    Q_ASSERT(store && kind >= 0 && kind < store->kindCount());
    const records::Schema &schema = store->kind(kind).schema;
    // Field roles start at Qt::UserRole + 1 in field order and the record role follows the last
    // one, e.g. 3 fields give UserRole + 1 to + 3 and record UserRole + 4.
    m_roles = schema.roleNames(Qt::UserRole + 1);
    m_recordRole = Qt::UserRole + 1 + schema.fieldCount();
    m_roles.insert(m_recordRole, "record");

    const auto mine = [this](int changedKind) { return changedKind == m_kind; };
    connect(store, &CombinedStore::recordAboutToBeInserted, this, [=, this](int k, int row) {
        if (mine(k))
            beginInsertRows({}, row, row);
    });
    connect(store, &CombinedStore::recordInserted, this, [=, this](int k, int) {
        if (!mine(k))
            return;
        endInsertRows();
        Q_EMIT countChanged();
    });
    connect(store, &CombinedStore::recordAboutToBeRemoved, this, [=, this](int k, int row) {
        if (mine(k))
            beginRemoveRows({}, row, row);
    });
    connect(store, &CombinedStore::recordRemoved, this, [=, this](int k, int) {
        if (!mine(k))
            return;
        endRemoveRows();
        Q_EMIT countChanged();
    });
    // E.g. a move from row 1 to row 3 is given to Qt as destination 4, while a move from row 3 to
    // row 1 stays 1.
    connect(store, &CombinedStore::recordAboutToBeMoved, this, [=, this](int k, int from, int to) {
        // Qt names the destination by the row it goes before, counted in the
        // list as it is before the move.
        if (mine(k))
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    });
    connect(store, &CombinedStore::recordMoved, this, [=, this](int k, int, int) {
        if (mine(k))
            endMoveRows();
    });
    connect(store, &CombinedStore::recordChanged, this, [=, this](int k, int row) {
        if (!mine(k))
            return;
        // Each change covers a single row and all of its roles.
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    });
    connect(store, &CombinedStore::kindAboutToBeReset, this, [=, this](int k) {
        if (mine(k))
            beginResetModel();
    });
    connect(store, &CombinedStore::kindReset, this, [=, this](int k) {
        if (!mine(k))
            return;
        endResetModel();
        Q_EMIT countChanged();
    });
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // m_store is a QPointer, so once the store is destroyed the model reports no rows.
    if (parent.isValid() || !m_store)
        return 0;
    return int(m_store->items(m_kind).size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects out-of-range rows and child indexes before items().at is reached.
    if (!m_store
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const records::Record &record = m_store->items(m_kind).at(index.row());
    if (role == m_recordRole)
        return record.toVariantMap();
    // Maps the role back to a field position; roles outside the field range, including those below
    // UserRole + 1, give an invalid QVariant.
    const int position = role - (Qt::UserRole + 1);
    if (position < 0 || position >= m_recordRole - (Qt::UserRole + 1))
        return {};
    return record.variant(position);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    return m_roles;
}

QVariantMap RecordListModel::get(int row) const
{
    if (!m_store || row < 0 || row >= rowCount())
        return {};
    return m_store->items(m_kind).at(row).toVariantMap();
}

int RecordListModel::rowOf(const QString &id) const
{
    if (!m_store)
        return -1;
    const QList<records::Record> &items = m_store->items(m_kind);
    for (qsizetype row = 0; row < items.size(); ++row) {
        // A linear scan, since rows follow the kind's sort order rather than id order.
        if (items[row].id() == id)
            return int(row);
    }
    return -1;
}

} // namespace quillor::collections
