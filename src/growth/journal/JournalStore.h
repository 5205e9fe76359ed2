#pragma once

// Journal entries (store `journal`, one per day, keyed by the date, newest
// first), in memory while unlocked, with the edit pattern of every store.

#include "CombinedStore.h"

#include <QVariantMap>

namespace quillor::journal {

class JournalStore : public collections::CombinedStore {
    Q_OBJECT

public:
    JournalStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &entries() const { return items(0); }
    records::Record entry(const QString &date) const { return find(0, date); }

    // Writes the whole entry of `date`: gratitude lines trimmed with blank
    // ones dropped, createdAt kept from the entry of that day (or now),
    // updatedAt now. `review` is null or a map of the four prompts.
    records::Record saveEntry(const QString &date, const QVariant &mood, const QStringList &gratitude,
                              const QString &text, const QVariant &review);
    // The autosave: like saveEntry, except that nothing is written for a day
    // without an entry when the value is empty. Returns the stored entry, or
    // a null record when nothing was written.
    records::Record autosaveEntry(const QString &date, const QVariant &mood, const QStringList &gratitude,
                                  const QString &text, const QVariant &review);
    // Removes the entry; the change set puts it back unchanged (undo).
    collections::ChangeSet deleteEntry(const QString &date);

    using CombinedStore::clearAll;
    using CombinedStore::restore;
    void importEntries(const QList<records::Record> &entries) { importData(0, entries); }

private:
    records::Record draft(const QString &date, const QVariant &mood, const QStringList &gratitude, const QString &text,
                          const QVariant &review) const;
};

} // namespace quillor::journal
