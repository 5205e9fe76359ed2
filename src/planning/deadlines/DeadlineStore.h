#pragma once

// Deadlines (store `deadlines`): open before done, then by date, then by
// title. Each operation reads the current record by id ("That deadline no
// longer exists." when it is gone) and writes through the edit pattern of
// every collection store.

#include "CombinedStore.h"

#include <QDate>
#include <QVariantMap>

namespace quillor::deadlines {

class DeadlineStore : public collections::CombinedStore {
    Q_OBJECT

public:
    DeadlineStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &deadlines() const { return items(0); }
    records::Record findDeadline(const QString &id) const { return find(0, id); }

    // Fields by name; normalised (see DeadlineRules::normalise).
    records::Record create(const QVariantMap &fields);
    // Merged over the record and normalised; a change that moves the date
    // to another day opens a done deadline again.
    records::Record update(const QString &id, const QVariantMap &changes);
    struct Marked {
        records::Record before;
        records::Record after;
    };
    // Logs the current date in the history; a repeating deadline moves to
    // its next date, a one-off one becomes done. "This deadline is already
    // done." for a done one.
    Marked markDone(const QString &id);
    // Open again; history entries of the current date removed.
    records::Record reopen(const QString &id);
    // A saved version back (the undo of mark done).
    void restoreVersion(const records::Record &deadline);
    records::Record linkNote(const QString &id, const QString &noteId);
    records::Record linkTask(const QString &id, const QString &taskId);
    collections::ChangeSet remove(const QStringList &ids);

    int openCount() const;

private:
    records::Record link(const QString &id, const QString &field, const QString &linked);
};

} // namespace quillor::deadlines
