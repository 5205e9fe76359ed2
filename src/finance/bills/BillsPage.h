#pragma once

// What the Bills page shows and does, for QML (singleton `Bills`): the bills
// after the page's search and filters (kept in the route as q, kind and
// category), in their order (open bills first, then by due date, then by
// name), as rows with their status pill and texts; the subtitle with the
// monthly total; the empty states; quick pay, pause and resume with their
// toasts. `rowsFor` gives the same rows to other screens (Today).

#include "Record.h"

#include <QAbstractListModel>
#include <QDate>
#include <QObject>
#include <QVariantList>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::bills {

class FinanceStore;

class BillRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    const QVariantMap &at(int row) const { return m_rows.at(row); }
    void update(QList<QVariantMap> rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<QVariantMap> m_rows;
    QList<QByteArray> m_roles;
};

class BillsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasBills READ hasBills NOTIFY changed)
    Q_PROPERTY(int inactiveCount READ inactiveCount NOTIFY changed)
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY filterChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY filterChanged)
    Q_PROPERTY(bool showInactive READ showInactive WRITE setShowInactive NOTIFY filterChanged)

public:
    BillsPage(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QAbstractItemModel *rows() const { return m_rows; }
    BillRows &rowModel() const { return *m_rows; }
    QString subtitle() const { return m_subtitle; }
    bool hasBills() const;
    int inactiveCount() const { return m_inactiveCount; }
    QVariantList categoryChoices() const;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString category() const { return m_category; }
    void setCategory(const QString &category);
    bool showInactive() const { return m_showInactive; }
    void setShowInactive(bool show);
    // Clears search and filters and shows paused and paid bills too.
    Q_INVOKABLE void clearFilters();
    // The page address for the filters ("/finance/bills?q=…&kind=…").
    Q_INVOKABLE QString location() const;

    // One bill as a row: {billId, name, kind, amount, categoryColor, line, category,
    // method, lastPaid, pill, tone (paid, paused, overdue, today, soon,
    // later), canPay, active, paid}.
    Q_INVOKABLE QVariantMap row(const QString &id) const;
    // "Paid" (today, the bill's amount) with the undoable toast.
    Q_INVOKABLE void quickPay(const QString &id);
    Q_INVOKABLE void setActive(const QString &id, bool active);
    Q_INVOKABLE void reload();
    // The delete confirmation's texts, and the delete with its undo toast.
    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteBill(const QString &id);

    // "Due today", "Overdue by 3 days", "Due in 5 days", "Due 22-01-2027", "Paid", "Paused".
    QString pill(const records::Record &bill, QString *tone) const;

Q_SIGNALS:
    void changed();
    void filterChanged();

private:
    void refresh();
    QVariantMap rowOf(const records::Record &bill) const;

    FinanceStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    BillRows *m_rows = nullptr;
    QString m_subtitle;
    int m_inactiveCount = 0;
    QString m_query;
    QString m_kind = QStringLiteral("all");
    QString m_category;
    bool m_showInactive = false;
};

} // namespace quillor::bills
