#pragma once

// The task lists with their open-task counts, as the sidebar's "My lists"
// and the tasks home show them. Roles: listId, name, colour, openCount.
// Follows the store: a change of the lists resets the model, a change of
// the tasks updates the counts in place.

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace quillor::tasks {

class TaskStore;

class ListSummaryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ListIdRole = Qt::UserRole + 1, NameRole, ColourRole, OpenCountRole };

    explicit ListSummaryModel(TaskStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        QString id;
        QString name;
        QString colour;
        int open = 0;
    };
    QList<Row> rowsNow() const;
    void storeChanged();

    TaskStore &m_store;
    QList<Row> m_rows;
};

} // namespace quillor::tasks
