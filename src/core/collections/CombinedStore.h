#pragma once

// A collection store over one or more record kinds that share one state
// (status, error, unreadable, key) and one commit. The generic store
// (CollectionStore) is the one-kind case; the tasks, bills and habits stores
// derive from this directly and name their operations after their domain.
//
// The edit path, the same for every store:
//   1. the vault key comes from the store's own state (set by load/adopt);
//      without one every write fails with Error::locked() and nothing
//      changes;
//   2. every record to write is validated strictly (Error::validation, and
//      nothing changes);
//   3. memory changes at once, row by row, so screens show the edit;
//   4. the writes and deletes of every kind go to the database in ONE
//      transaction (LocalDatabase::writeBatch): all of it is stored or none;
//   5. if that fails, every list returns to what it was and the
//      quillor::Error is passed on; the QML-facing layer shows it as a toast.
//
// Loading reads each kind's store (readAllRecords: decrypted JSON in
// ascending id order), validates every record leniently straight from the
// bytes, counts undecryptable rows and invalid records in `unreadable`, and
// sorts stably. read() does this without touching the store, on any thread;
// adopt() takes the result on the GUI thread and seeds default records.
//
// List models follow the store through the row signals below (kind = index
// of the kind in this store); itemsChanged(kind) follows every change for
// readers that recompute from the whole list.

#include "ChangeSet.h"
#include "CollectionKind.h"
#include "CollectionStoreBase.h"
#include "DefaultRecords.h"
#include "RecordList.h"

#include "Clock.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace quillor::storage {
class LocalDatabase;
class WriteBatch;
}

namespace quillor::collections {

class CombinedStore : public CollectionStoreBase, private RecordList::Observer {
    Q_OBJECT

public:
    using Record = records::Record;

    CombinedStore(storage::LocalDatabase &database, const Clock &clock, QList<CollectionKind> kinds,
        QObject *parent = nullptr);
    ~CombinedStore() override;

    // What a store prepares while loading (see prepare() below).
    struct Prepared {
        virtual ~Prepared() = default;
    };

    int kindCount() const { return int(m_kinds.size()); }
    const CollectionKind &kind(int index) const { return m_kinds[size_t(index)]; }
    // -1 when no kind of this store lives in that record store.
    int kindIndex(QStringView store) const;
    QStringList storeNames() const;

    // The records of a kind, always in the kind's sort order.
    const QList<Record> &items(int kind) const { return m_lists[size_t(kind)]->items(); }
    // The record of a kind with this id, or a null record.
    Record find(int kind, const QString &id) const { return m_lists[size_t(kind)]->find(id); }

    // Seeds these records when the kind is empty after a load and its meta
    // flag is not set; a kind that is not empty just gets the flag.
    void addDefaults(DefaultRecords defaults);
    // True when the id is one of the kind's seeded default records (fixed
    // ids every device creates for itself), whatever became of it since.
    bool isDefaultRecord(int kind, QStringView id) const;
    // The meta flags of those defaults (a failed first run removes them
    // together with the seeded records).
    QStringList seedFlags() const override;

    std::unique_ptr<Loaded> read(const crypto::VaultKeyPtr &key) const override;
    void adopt(const crypto::VaultKeyPtr &key, std::unique_ptr<Loaded> loaded) override;
    void reset() override;

    // Writes the records under their own ids: duplicates in the list are
    // dropped (the last one wins), then they are put like any edit. Used for
    // undo, restore, sample data and file import.
    void importData(int kind, const QList<Record> &records);
    // Empties every store of this store (each record gets a deletion change
    // entry), then memory. Needs the key.
    void clearAll();
    // The same for one kind of this store.
    void clearKind(int kind);
    // Puts back what a commit removed (the undo of a delete), unchanged and
    // under the old ids, in one transaction.
    void restore(const ChangeSet &removed);
    // Removes the records of a kind with these ids that are held; ids it
    // does not hold are ignored (unlike deleteIn). One transaction; returns
    // the removed records for restore().
    ChangeSet removeIds(int kind, const QStringList &ids);

    // An edit of one store: puts and removes by kind index of that store.
    struct Edit {
        CombinedStore *store = nullptr;
        ChangeSet changes;
    };
    // Commits edits of several stores of one database as ONE transaction:
    // every store validates its records first (any failure: nothing
    // changes), memory changes store by store, then all writes go to the
    // database together; when that fails every store returns to what it
    // was. Each store needs the key. Returns the removed records of each
    // edit, in the order given.
    static QList<ChangeSet> commitTogether(const QList<Edit> &edits);

Q_SIGNALS:
    void recordAboutToBeInserted(int kind, int row);
    void recordInserted(int kind, int row);
    void recordAboutToBeRemoved(int kind, int row);
    void recordRemoved(int kind, int row);
    // `to` is the row the record has after the move.
    void recordAboutToBeMoved(int kind, int from, int to);
    void recordMoved(int kind, int from, int to);
    void recordChanged(int kind, int row);
    void kindAboutToBeReset(int kind);
    void kindReset(int kind);
    void itemsChanged(int kind);

protected:
    // Work a store does on the loading thread with the records it just read,
    // sorted (an index, folded search texts), handed back on the GUI thread
    // when the records are adopted. Both run for every load.
    virtual std::unique_ptr<Prepared> prepare(const std::vector<const QList<Record> *> &kinds) const
    {
        Q_UNUSED(kinds)
        return nullptr;
    }
    virtual void adoptPrepared(std::unique_ptr<Prepared> prepared) { Q_UNUSED(prepared) }

    const Clock &clock() const { return m_clock; }
    storage::LocalDatabase &database() const { return m_database; }

    // The key, or Error::locked().
    crypto::VaultKeyPtr requireKey() const;
    // The record, or Error::notFound with the kind's thing; Error::locked()
    // first when there is no key (after a lock the lists are empty, and the
    // user is told why rather than that the record is gone).
    Record require(int kind, const QString &id) const;

    // Applies an edit as described at the top. Puts of one kind are
    // deduplicated (the last wins); removes of ids the store does not hold,
    // or that the same set puts, are ignored. Returns the removed records,
    // whole and as they were, as a change set that restore() puts back.
    ChangeSet commit(const ChangeSet &changes);

    // The edit pattern's record operations on one kind:
    // Create: a new record from form values (or a draft record), with a new
    // UUID unless the values carry an id (kinds with a natural key),
    // createdAt = updatedAt = now; texts trimmed and every field checked by
    // strict validation; put. Returns the stored record.
    Record createIn(int kind, const QVariantMap &values);
    Record createIn(int kind, Record draft);
    // Update: the current record (or "That <thing> no longer exists."), the
    // changed fields merged over it (an invalid QVariant leaves an optional
    // field out), updatedAt = now, strict validation, put. The id and
    // createdAt never change.
    Record updateIn(int kind, const QString &id, const QVariantMap &changes);
    Record updateIn(int kind, const QString &id, const std::function<void(Record &)> &change);
    // Delete: every id must exist ("That <thing> no longer exists." and
    // nothing changes otherwise); returns the removed records for undo.
    ChangeSet deleteIn(int kind, const QStringList &ids);
    // Manual order: the records with these ids (each once, every one must
    // exist) take the sequence given, handing over their existing `order`
    // values (ManualOrder::reorder); the records whose value changed get
    // updatedAt = now and are written. Returns them.
    QList<Record> reorderIn(int kind, const QStringList &ids, int orderPosition, int updatedAtPosition);

private:
    struct KindsLoaded;

    void beginInsert(int kind, int row) override;
    void endInsert(int kind, int row) override;
    void beginRemove(int kind, int row) override;
    void endRemove(int kind, int row) override;
    void beginMove(int kind, int from, int to) override;
    void endMove(int kind, int from, int to) override;
    void changed(int kind, int row) override;
    void beginReset(int kind) override;
    void endReset(int kind) override;

    void seed(const std::vector<bool> &flagsSet);
    // The commit itself. Seeding writes its puts without change entries and
    // sets its meta flag in the same transaction.
    struct Seeding {
        QString metaFlag;
    };
    ChangeSet commitWith(const ChangeSet &changes, const Seeding *seeding);
    // The steps of a commit: validate and build the writes, change memory,
    // put memory back.
    struct Staged;
    void stage(const ChangeSet &changes, const Seeding *seeding, Staged &out, storage::WriteBatch &batch) const;
    void applyStaged(Staged &staged);
    void revertStaged(Staged &staged);
    void notifyStaged(const Staged &staged);

    storage::LocalDatabase &m_database;
    const Clock &m_clock;
    std::vector<CollectionKind> m_kinds;
    std::vector<int> m_idPositions;
    std::vector<std::unique_ptr<RecordList>> m_lists;
    std::vector<DefaultRecords> m_defaults;
    // Kind -> the ids its defaults seed, made once on first use.
    mutable QHash<int, QSet<QString>> m_defaultIds;
};

} // namespace quillor::collections
