/*
 * Wraps CombinedStore for a single kind, which is always at index 0. Each write builds a ChangeSet
 * for index 0 and passes it to commit().
 */
#include "CollectionStore.h"

#include "Error.h"

#include <QPointer>

namespace quillor::collections {

CollectionStore::CollectionStore(
    storage::LocalDatabase &database, const Clock &clock, CollectionKind kind, QObject *parent)
    : CombinedStore(database, clock, { std::move(kind) }, parent)
{
}

void CollectionStore::put(const QList<Record> &records)
{
    requireKey();
    ChangeSet changes;
    changes.put(0, records);
    commit(changes);
}

QList<CollectionStore::Record> CollectionStore::remove(const QStringList &ids)
{
    requireKey();
    ChangeSet changes;
    changes.remove(0, ids);
    // This returns the records that commit() gives back under puts(0), the removed records the
    // header promises for undo.
    return commit(changes).puts(0);
}

std::function<void()> CollectionStore::restoreStep(ChangeSet removed)
{
    // The QPointer becomes null once the store is destroyed, so a late undo throws the locked
    // error instead of using a freed store.
    return [store = QPointer<CollectionStore>(this), removed = std::move(removed)] {
        if (!store)
            throw Error::locked();
        store->restore(removed);
    };
}

} // namespace quillor::collections
