#pragma once

// Every record kind of the app as one data set: a snapshot of all records,
// emptying every store, and writing a whole data set back. Backups, imports,
// exports and the settings page's erase work through it. It knows the
// collection stores only through their contract (CombinedStore), looked up by
// store name; a catalogue kind without a store counts as empty.

#include "ImportData.h"

#include <QDateTime>
#include <QList>

#include <optional>

#include <memory>
#include <vector>

namespace quillor {
class Clock;
}
namespace quillor::collections {
class CollectionStore;
class CombinedStore;
}
namespace quillor::storage {
class LocalDatabase;
}

namespace quillor::portability {

class AllCollections {
public:
    void addStore(collections::CombinedStore *store);

    // The collection store that holds the kind, or null.
    collections::CombinedStore *storeOf(QStringView storeName) const { return find(storeName).store; }
    // True when the kind has a store.
    bool has(QStringView storeName) const;
    // The kind's records in its store's order; empty without a store.
    QList<records::Record> records(QStringView storeName) const;
    // True when any kind holds a record.
    bool hasAnyRecord() const;
    // The oldest createdAt over every record of every kind, the seeded
    // default records (bill categories, life areas) left out; nothing when
    // there is no such record.
    std::optional<QDateTime> oldestCreatedAt() const;

    // All records of all kinds, keyed by store name (task lists and tasks in
    // their manual order, every kind in its store's order).
    RecordsByKind snapshotAll() const;
    // Takes a snapshot, then empties every store (each record gets a deletion
    // change entry). Returns the snapshot. Kinds named in `keep` are left as
    // they are.
    RecordsByKind clearAllCollections(const QStringList &keep = {});
    // Takes a snapshot of the named kinds only, then empties them (each
    // record gets a deletion change entry); every other kind is left as it
    // is. Returns the snapshot, which restoreAll writes back.
    RecordsByKind clearKinds(const QStringList &storeNames);
    // The number of unreadable rows of the stores that hold the named kinds
    // (a combined store counted once).
    int unreadable(const QStringList &storeNames) const;
    // Writes every kind back through its store's importData, kind by kind in
    // the restore order (lists before tasks, bills with their payments and
    // categories, ...). Kinds without records are skipped. Throws the first
    // failure.
    void restoreAll(const RecordsByKind &data);
    // Writes these records and removes these ids (ids not held are ignored)
    // over every kind, all in ONE transaction: either every store changes or
    // none does. Kinds without a store are skipped. Throws the failure.
    void commitTogether(const RecordsByKind &puts, const QHash<QString, QStringList> &removes = {});

    // The restore order as store names.
    static const QStringList &restoreOrder();

    // A generic store for every catalogue kind that has a schema but no
    // store here yet (kinds whose module is not built), added to this set.
    std::vector<std::unique_ptr<collections::CollectionStore>> addGenericStores(storage::LocalDatabase &database,
                                                                                const Clock &clock);

private:
    struct Slot {
        collections::CombinedStore *store = nullptr;
        int kind = -1;
    };
    Slot find(QStringView storeName) const;

    QList<collections::CombinedStore *> m_stores;
};

} // namespace quillor::portability
