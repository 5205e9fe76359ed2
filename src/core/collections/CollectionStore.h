#pragma once

// The generic collection store: the decrypted, validated, sorted records of
// one kind, kept in memory while Quillor is unlocked. Built from the kind's
// store name, schema and sort order; screens read items() (or a
// RecordListModel over it) and module operations edit through it.
//
//     CollectionStore notes(database, clock,
//                           {QStringLiteral("notes"), noteSchema(), byUpdatedDesc,
//                           QStringLiteral("note")});
//     notes.load(key);                        // or the lock loads every store at once
//     Record note = notes.create({{"title", "Groceries"}});
//     notes.update(note.id(), {{"title", "Shopping"}});
//     ChangeSet removed = notes.deleteRecords({note.id()});
//     toasts.undoable("Note deleted", notes.restoreStep(removed), "Note restored");
//
// Every write needs the vault key of the last load (Error::locked() after
// reset), validates strictly before anything changes, and puts memory back
// when the database write fails (see CombinedStore).

#include "CombinedStore.h"

namespace quillor::collections {

class CollectionStore : public CombinedStore {
    Q_OBJECT

public:
    CollectionStore(storage::LocalDatabase &database, const Clock &clock, CollectionKind kind,
        QObject *parent = nullptr);

    const CollectionKind &kind() const { return CombinedStore::kind(0); }
    const QList<Record> &items() const { return CombinedStore::items(0); }
    // The record with this id, or a null record.
    Record find(const QString &id) const { return CombinedStore::find(0, id); }
    // The record with this id, or "That <thing> no longer exists." (the
    // locked error while there is no key).
    Record get(const QString &id) const { return require(0, id); }

    // --- the store's contract ---------------------------------------------------

    // Validates every record strictly (any failure: nothing changes), replaces
    // the records with the same ids, adds the others, and writes them. An
    // empty list does nothing.
    void put(const QList<Record> &records);
    // Removes the records with these ids that are held and returns them whole,
    // for undo; ids not held are ignored, and when none is held nothing is
    // written and the list is empty.
    QList<Record> remove(const QStringList &ids);
    // Drops duplicate ids (the last record wins), then put.
    void importData(const QList<Record> &records) { CombinedStore::importData(0, records); }
    using CombinedStore::importData;

    // --- the edit pattern ---------------------------------------------------------

    Record create(const QVariantMap &values) { return createIn(0, values); }
    Record create(Record draft) { return createIn(0, std::move(draft)); }
    Record update(const QString &id, const QVariantMap &changes)
    {
        return updateIn(0, id, changes);
    }
    Record update(const QString &id, const std::function<void(Record &)> &change)
    {
        return updateIn(0, id, change);
    }
    // Every id must be held (else "That <thing> no longer exists." and
    // nothing changes); returns what restore() or restoreStep() puts back.
    ChangeSet deleteRecords(const QStringList &ids) { return deleteIn(0, ids); }
    // The undo step of a delete for Toasts::undoable: puts the removed records
    // back with importData, unchanged, under their old ids. It fails with the
    // locked error once the store is gone or locked.
    std::function<void()> restoreStep(ChangeSet removed);
};

} // namespace quillor::collections
