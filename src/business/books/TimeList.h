#pragma once

// The time list as a model for a ListView: one row per time entry, grouped
// by the week start of its date (newest week first, the entries of a week
// in store order), the week as the section. Rows hold only the record; the
// texts of a row are made when the view asks for it, so a refresh over ten
// years of hours costs a walk and a sort, and the view builds only the rows
// on screen. A refresh keeps the view where it is: an unchanged list
// changes its data in place, one entry added or removed moves only that
// row. The running entry's minutes and its week's total follow `refreshLive`.

#include "Record.h"

#include <QAbstractListModel>
#include <QHash>

#include <functional>

namespace quillor::business {

class BooksStore;

class TimeList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Changes whenever a week total may have changed.
    Q_PROPERTY(int totalsRevision READ totalsRevision NOTIFY totalsChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, DetailRole, MinutesRole, RunningRole, InvoicedRole, WeekRole };

    TimeList(const BooksStore &store, std::function<QString(const QString &)> clientLabel, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int totalsRevision() const { return m_totalsRevision; }
    // "Week of " + the week start (a section's key, "yyyy-MM-dd").
    Q_INVOKABLE QString weekHeading(const QString &week) const;
    // The week's effective minutes in H:MM + " h".
    Q_INVOKABLE QString weekTotal(const QString &week) const;

    void refresh();
    void refreshLive();

Q_SIGNALS:
    void countChanged();
    void totalsChanged();

private:
    struct Row {
        records::Record entry;
        qint64 week = 0; // Julian day of the week start
        bool running = false;
    };
    QList<Row> build() const;
    void countTotals();

    const BooksStore &m_store;
    std::function<QString(const QString &)> m_clientLabel;
    QList<Row> m_rows;
    QHash<qint64, qint64> m_totals;
    int m_totalsRevision = 0;
};

} // namespace quillor::business
