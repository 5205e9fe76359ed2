#pragma once

// The habits (store `habits`), in memory while unlocked, sorted by `order`
// then `createdAt`; every operation follows the edit pattern (strict
// validation, memory first, one transaction, memory restored when the write
// fails, the locked error without a key, "That habit no longer exists." for
// an id it does not hold).

#include "CombinedStore.h"

#include <QDate>

namespace quillor::settings {
class Formats;
}

namespace quillor::habits {

class HabitStore : public collections::CombinedStore {
    Q_OBJECT

public:
    HabitStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
               QObject *parent = nullptr);

    const QList<records::Record> &habits() const { return items(0); }
    records::Record findHabit(const QString &id) const { return find(0, id); }

    // `schedule` as the editor gives it ({"type": "weekdays", "days": [...]}).
    records::Record createHabit(const QString &name, const QString &icon, const QString &color,
                                const QVariantMap &schedule);
    // Changes by field name (name, icon, color, schedule, archived).
    records::Record updateHabit(const QString &id, const QVariantMap &changes);
    // Adds the day when absent, else removes it; true when it is now done.
    bool toggleDay(const QString &id, const QDate &day);
    records::Record deleteHabit(const QString &id);
    void restoreHabit(const records::Record &habit);
    QList<records::Record> deleteHabits(const QStringList &ids);
    // The habits' current order values, sorted, handed out in this sequence;
    // only habits whose value changed are written.
    QList<records::Record> reorderHabits(const QStringList &ids);
    // The last record of an id wins; held records with those ids are replaced.
    void importData(const QList<records::Record> &habits);
    using CombinedStore::clearAll;

    // "Today" in the configured zone, as days since 1970-01-01, and the
    // week-start setting (1 Monday, 0 Sunday).
    qint32 today() const;
    int weekStartsOn() const;
    // Habits left to do today (the sidebar badge).
    int leftToday() const;

private:
    const settings::Formats &m_formats;
};

} // namespace quillor::habits
