#pragma once

// What the habits page shows and does, for QML (singleton `Habits`): the
// active and the archived habits as card models (name, icon, colour, the
// schedule line, done today, streak, best and the 30-day rate), the heading's
// subtitle, the calendar grid of one habit, and the actions with their toasts
// (tick today or any past day, archive and restore, reorder).
//
// The cards follow the store and the day: the same habits in the same order
// update in place (a card keeps its focus and its grid), anything else
// resets the model.

#include "Record.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariantList>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::habits {

class HabitStore;

class HabitCards : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        ColorRole,
        ArchivedRole,
        DoneTodayRole,
        ScheduleLineRole,
        StreakRole,
        BestRole,
        UnitRole,
        RateRole,
        RevisionRole,
    };

    struct Card {
        QString id;
        QString name;
        QString icon;
        QString color;
        bool archived = false;
        bool doneToday = false;
        QString scheduleLine;
        int streak = 0;
        int best = 0;
        QString unit;
        int rate = 0;
        int revision = 0;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_cards.size()); }
    const Card &at(int row) const { return m_cards.at(row); }

    void update(QList<Card> cards);

Q_SIGNALS:
    void countChanged();

private:
    QList<Card> m_cards;
};

class HabitsPage : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *active READ active CONSTANT)
    Q_PROPERTY(QAbstractItemModel *archived READ archived CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)

public:
    HabitsPage(HabitStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QAbstractItemModel *active() const { return m_active; }
    QAbstractItemModel *archived() const { return m_archived; }
    HabitCards &activeCards() const { return *m_active; }
    HabitCards &archivedCards() const { return *m_archived; }
    // "{done} of {due} done today" or "Nothing scheduled today"; empty
    // without active habits.
    QString subtitle() const { return m_subtitle; }
    // "No active habits" when archived ones exist, else "Build a habit".
    QString emptyTitle() const;

    // Each shows its toast; failures show "Could not update the habit.".
    Q_INVOKABLE void toggleToday(const QString &id);
    Q_INVOKABLE void toggleDay(const QString &id, const QString &date);
    Q_INVOKABLE void setArchived(const QString &id, bool archived);
    // Moves an active card; failure: "Could not save the new order.".
    Q_INVOKABLE void reorder(int from, int to);
    Q_INVOKABLE void reload();

    // How many week columns fit: between 4 and 26.
    Q_INVOKABLE static int gridColumns(qreal width, qreal columnWidth);
    // The calendar grid: {"rowLabels": [7 texts, "" for unlabelled rows],
    // "columns": [{"label": "Dec" or "", "cells": [{"date", "state" (done,
    // upcoming, before, notDone, notScheduled), "scheduled", "today",
    // "clickable", "label"}, ...7]}, ...]}.
    Q_INVOKABLE QVariantMap grid(const QString &id, int columns) const;

    // The delete confirmation's title and description, and the delete with
    // its undo toast ("{name} deleted", undo "Habit restored").
    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteHabit(const QString &id);

Q_SIGNALS:
    void changed();

private:
    void refresh();
    QString dayText(const QString &date) const;

    HabitStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    HabitCards *m_active = nullptr;
    HabitCards *m_archived = nullptr;
    QString m_subtitle;
    int m_revision = 0;
};

} // namespace quillor::habits
