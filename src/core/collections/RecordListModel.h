#pragma once

// A list model over the records of one kind of a store, for QML views. Its
// roles are the schema's fields (role Qt::UserRole + 1 + position, named
// after the field) plus "record", the whole record as a map. Rows follow the
// store's edits one by one (inserted, removed, moved, changed), and a load or
// a large import as a reset, so a view keeps its place while the user edits.

#include <QAbstractListModel>
#include <QPointer>

namespace quillor::collections {

class CombinedStore;

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RecordListModel(CombinedStore *store, int kind = 0, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    int recordRole() const { return m_recordRole; }
    // The record at this row as a map; empty for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row of the record with this id, or -1.
    Q_INVOKABLE int rowOf(const QString &id) const;

Q_SIGNALS:
    void countChanged();

private:
    QPointer<CombinedStore> m_store;
    int m_kind = 0;
    int m_recordRole = 0;
    QHash<int, QByteArray> m_roles;
};

} // namespace quillor::collections
