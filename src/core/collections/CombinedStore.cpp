/*
 * Holds the records of several kinds under one state and one commit path. read() builds a
 * KindsLoaded from the database away from the GUI thread. adopt() then hands each kind's snapshot
 * to its RecordList, sets the state to "ready" and seeds defaults. Every write goes through
 * commitWith: stage validates and fills a WriteBatch without touching memory, applyStaged changes
 * the lists, and the batch goes to the database. If anything throws, revertStaged replays the
 * saved undos. RecordList callbacks come back through the private Observer overrides and are
 * re-emitted as the row signals.
 */
#include "CombinedStore.h"

#include "Conventions.h"
#include "Error.h"
#include "LoadCompanions.h"
#include "LocalDatabase.h"
#include "ManualOrder.h"
#include "WriteBatch.h"

#include <QSet>

#include <algorithm>

namespace quillor::collections {

using records::Record;

// The combined result of read(): one snapshot per kind in m_kinds order, one unreadable total over
// all kinds, one flag per m_defaults entry, and what prepare() and LoadCompanions produced.
struct CombinedStore::KindsLoaded : Loaded {
    std::vector<RecordList::Snapshot> kinds;
    int unreadable = 0;
    std::vector<bool> flagsSet; // per entry of m_defaults
    std::unique_ptr<Prepared> prepared;
    LoadCompanions::Prepared companions;
};

CombinedStore::CombinedStore(storage::LocalDatabase &database, const Clock &clock,
    QList<CollectionKind> kinds, QObject *parent)
    : CollectionStoreBase(parent)
    , m_database(database)
    , m_clock(clock)
{
    // A kind's position in m_kinds is the kind number its RecordList reports to this observer.
    // m_idPositions and m_lists stay parallel to m_kinds.
    m_kinds.reserve(size_t(kinds.size()));
    for (CollectionKind &kind : kinds) {
        const int index = int(m_kinds.size());
        m_kinds.push_back(std::move(kind));
        m_idPositions.push_back(m_kinds.back().schema.indexOf(u"id"));
        m_lists.push_back(
            std::make_unique<RecordList>(m_kinds.back(), index, static_cast<Observer *>(this)));
    }
}

CombinedStore::~CombinedStore() = default;

int CombinedStore::kindIndex(QStringView store) const
{
    // Linear scan in kind order. If two kinds share a store name, the first one wins.
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds[i].store == store)
            return int(i);
    }
    return -1;
}

QStringList CombinedStore::storeNames() const
{
    QStringList names;
    for (const CollectionKind &kind : m_kinds)
        names.append(kind.store);
    return names;
}

void CombinedStore::addDefaults(DefaultRecords defaults)
{
    Q_ASSERT(defaults.kind >= 0 && defaults.kind < kindCount());
    m_defaults.push_back(std::move(defaults));
}

bool CombinedStore::isDefaultRecord(int kind, QStringView id) const
{
    // A kind that no defaults name answers false without building or caching anything.
    bool seeds = false;
    for (const DefaultRecords &defaults : m_defaults)
        seeds = seeds || defaults.kind == kind;
    if (!seeds)
        return false;
    // Each kind's ids are made once, by calling every matching make(), and cached in the mutable
    // m_defaultIds. Later calls only look them up.
    auto ids = m_defaultIds.find(kind);
    if (ids == m_defaultIds.end()) {
        QSet<QString> made;
        for (const DefaultRecords &defaults : m_defaults) {
            if (defaults.kind != kind || !defaults.make)
                continue;
            for (const Record &record : defaults.make())
                made.insert(record.id());
        }
        ids = m_defaultIds.insert(kind, made);
    }
    return ids->contains(id.toString());
}

// --- loading -------------------------------------------------------------------------

std::unique_ptr<CollectionStoreBase::Loaded> CombinedStore::read(
    const crypto::VaultKeyPtr &key) const
{
    auto loaded = std::make_unique<KindsLoaded>();
    loaded->kinds.reserve(m_kinds.size());
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        const CollectionKind &kind = m_kinds[k];
        const int idPosition = m_idPositions[k];
        // Rows that fail to decrypt are reported by id. Their count adds to one total over all
        // kinds.
        storage::StoreContents contents = m_database.readAllRecords(key, kind.store);
        loaded->unreadable += int(contents.unreadableIds.size());
        QList<Record> items;
        items.reserve(contents.records.size());
        for (storage::RecordData &row : contents.records) {
            Record record = kind.schema.read(row.json);
            // The JSON is not needed any more: freeing it as we go keeps the
            // peak of a large unlock low.
            row.json = QByteArray();
            // A record whose own id is not its row's id would stand for
            // another record; it is counted like one that does not validate.
            if (record.isNull() || record.at(idPosition).textView() != row.id) {
                ++loaded->unreadable;
                continue;
            }
            items.append(std::move(record));
        }
        // Drops the emptied rows and the unreadable id list before the sorted snapshot is built.
        contents = {};
        loaded->kinds.push_back(RecordList::build(kind, std::move(items)));
    }
    // One flag per m_defaults entry, in the same order, so seed() can pair them by index. A
    // missing flag, or any value other than true, counts as unset.
    for (const DefaultRecords &defaults : m_defaults) {
        const std::optional<QCborValue> flag = m_database.readMeta(defaults.metaFlag);
        loaded->flagsSet.push_back(flag && flag->isTrue());
    }
    // These pointers point into loaded->kinds, which is fully built and not resized afterwards, so
    // they stay valid for prepare() and prepareAll().
    std::vector<const QList<Record> *> kinds;
    for (const RecordList::Snapshot &snapshot : loaded->kinds)
        kinds.push_back(&snapshot.items);
    loaded->prepared = prepare(kinds);
    loaded->companions = LoadCompanions::prepareAll(this, kinds);
    return loaded;
}

void CombinedStore::adopt(const crypto::VaultKeyPtr &key, std::unique_ptr<Loaded> loaded)
{
    // A result of another type, or one with a different kind count, is refused before any list
    // changes.
    auto *kinds = dynamic_cast<KindsLoaded *>(loaded.get());
    if (!kinds || kinds->kinds.size() != m_kinds.size())
        throw Error::general(QStringLiteral("Could not load your data."));
    for (size_t k = 0; k < m_kinds.size(); ++k)
        m_lists[k]->adopt(std::move(kinds->kinds[k]));
    adoptPrepared(std::move(kinds->prepared));
    LoadCompanions::adoptAll(this, std::move(kinds->companions));
    // The state turns "ready" before the itemsChanged signals, so readers reacting to them already
    // see the new key and unreadable count.
    setState(QStringLiteral("ready"), QString(), kinds->unreadable, key);
    for (size_t k = 0; k < m_kinds.size(); ++k)
        Q_EMIT itemsChanged(int(k));
    // Seeding runs last because commitWith needs the key that setState has just stored.
    seed(kinds->flagsSet);
}

void CombinedStore::seed(const std::vector<bool> &flagsSet)
{
    // Stops at the shorter of m_defaults and flagsSet, so defaults added after read() are not
    // seeded by this load.
    for (size_t i = 0; i < m_defaults.size() && i < flagsSet.size(); ++i) {
        if (flagsSet[i])
            continue;
        const DefaultRecords &defaults = m_defaults[i];
        // Records are seeded only into an empty kind that has a make function. For example, with
        // the flag unset and three records held, only the flag is written, in the else branch.
        if (items(defaults.kind).isEmpty() && defaults.make) {
            // Records, no change entries (every device seeds the same ids:
            // these are never uploaded) and the flag: one transaction.
            ChangeSet changes;
            changes.put(defaults.kind, defaults.make());
            const Seeding seeding { defaults.metaFlag };
            commitWith(changes, &seeding);
        } else {
            // This is a direct meta write outside any batch; no records go with it.
            m_database.writeMeta(defaults.metaFlag, QCborValue(true));
        }
    }
}

QStringList CombinedStore::seedFlags() const
{
    QStringList flags;
    for (const DefaultRecords &defaults : m_defaults)
        flags.append(defaults.metaFlag);
    return flags;
}

void CombinedStore::reset()
{
    // Mirrors adopt(): the lists are cleared first, then the state becomes idle with no key and an
    // unreadable count of 0, then itemsChanged is emitted for each kind.
    for (const auto &list : m_lists)
        list->clear();
    setState(QStringLiteral("idle"), QString(), 0, nullptr);
    for (size_t k = 0; k < m_kinds.size(); ++k)
        Q_EMIT itemsChanged(int(k));
}

// --- writing -------------------------------------------------------------------------

crypto::VaultKeyPtr CombinedStore::requireKey() const
{
    if (!key())
        throw Error::locked();
    return key();
}

Record CombinedStore::require(int kind, const QString &id) const
{
    requireKey();
    Record record = find(kind, id);
    if (record.isNull())
        throw Error::notFound(m_kinds[size_t(kind)].thing);
    return record;
}

ChangeSet CombinedStore::commit(const ChangeSet &changes)
{
    return commitWith(changes, nullptr);
}

struct CombinedStore::Staged {
    struct Kind {
        QList<Record> puts;
        QStringList removes;
    };
    std::vector<Kind> kinds;
    std::vector<RecordList::Undo> undos;
    ChangeSet removed;
    bool any = false;
};

void CombinedStore::stage(const ChangeSet &changes, const Seeding *seeding, Staged &out,
    storage::WriteBatch &batch) const
{
    // stage is const and fills only out and batch. A validation throw therefore leaves every list
    // as it was.
    out.kinds.assign(m_kinds.size(), {});
    out.undos.assign(m_kinds.size(), {});
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        const CollectionKind &kind = m_kinds[k];
        const RecordList &list = *m_lists[k];
        const QList<Record> &puts = changes.puts(int(k));
        Staged::Kind &staged = out.kinds[k];

        // The last record of an id wins and keeps its place in the list.
        QSet<QString> putIds;
        putIds.reserve(puts.size());
        // Walking backwards keeps the last record of each id. Example: puts [A1, B, A2] are taken
        // as A2 and B, with A1 skipped, and reversing gives [B, A2].
        for (qsizetype i = puts.size() - 1; i >= 0; --i) {
            // Every put is validated, including duplicates that are then dropped, so any invalid
            // put throws.
            const Record valid = kind.schema.validateStrict(puts[i]);
            const QString id = list.idOf(valid);
            if (putIds.contains(id))
                continue;
            putIds.insert(id);
            staged.puts.append(valid);
        }
        std::reverse(staged.puts.begin(), staged.puts.end());

        QSet<QString> removeIds;
        for (const QString &id : changes.removes(int(k))) {
            // A remove of an id that the same set also puts is ignored, and a repeated remove
            // counts once.
            if (putIds.contains(id) || removeIds.contains(id))
                continue;
            // Only held records are removed. Their current version goes into removed, which is
            // what restore() writes back.
            const Record current = list.find(id);
            if (current.isNull())
                continue;
            removeIds.insert(id);
            staged.removes.append(id);
            out.removed.put(int(k), current);
        }
    }

    // The batch is filled only in this second pass, after every kind has validated, so a throw in
    // the first pass adds nothing to it.
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        const Staged::Kind &staged = out.kinds[k];
        if (staged.puts.isEmpty() && staged.removes.isEmpty())
            continue;
        out.any = true;
        const RecordList &list = *m_lists[k];
        for (const Record &record : staged.puts) {
            // Seeded puts go through putUnlogged and all other puts through put. Removes are the
            // same either way.
            if (seeding)
                batch.putUnlogged(m_kinds[k].store, list.idOf(record), record.toJson());
            else
                batch.put(m_kinds[k].store, list.idOf(record), record.toJson());
        }
        for (const QString &id : staged.removes)
            batch.remove(m_kinds[k].store, id);
    }
}

void CombinedStore::notifyStaged(const Staged &staged)
{
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        if (!staged.kinds[k].puts.isEmpty() || !staged.kinds[k].removes.isEmpty())
            Q_EMIT itemsChanged(int(k));
    }
}

void CombinedStore::applyStaged(Staged &staged)
{
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        // Kinds with nothing staged are skipped, so their undo stays default-constructed.
        if (!staged.kinds[k].puts.isEmpty() || !staged.kinds[k].removes.isEmpty())
            m_lists[k]->apply(staged.kinds[k].puts, staged.kinds[k].removes, staged.undos[k]);
    }
    notifyStaged(staged);
}

void CombinedStore::revertStaged(Staged &staged)
{
    // Reverts in the reverse of applyStaged's order. Every kind's undo is passed, including kinds
    // that staged nothing.
    for (size_t k = m_kinds.size(); k-- > 0;)
        m_lists[k]->revert(staged.undos[k]);
    notifyStaged(staged);
}

ChangeSet CombinedStore::commitWith(const ChangeSet &changes, const Seeding *seeding)
{
    const crypto::VaultKeyPtr vaultKey = requireKey();
    Staged staged;
    storage::WriteBatch batch;
    stage(changes, seeding, staged, batch);
    // The flag goes into the same batch as the seeded records, so both are stored or neither is.
    if (seeding)
        batch.putMeta(seeding->metaFlag, QCborValue(true));
    // With nothing staged and no seeding, no transaction is made and the empty removed set is
    // returned. This happens, for example, when every remove names an id that is not held.
    if (!staged.any && !seeding)
        return staged.removed;
    try {
        // Memory changes before the database write so screens show the edit at once. If either
        // step throws, the catch puts the lists back.
        applyStaged(staged);
        m_database.writeBatch(vaultKey, batch);
    } catch (...) {
        revertStaged(staged);
        throw;
    }
    return staged.removed;
}

QList<ChangeSet> CombinedStore::commitTogether(const QList<Edit> &edits)
{
    QList<ChangeSet> removed;
    if (edits.isEmpty())
        return removed;
    // All edits must use this one database, compared by address, because they share one batch.
    storage::LocalDatabase &database = edits.constFirst().store->m_database;
    crypto::VaultKeyPtr vaultKey;
    for (const Edit &edit : edits) {
        if (&edit.store->m_database != &database)
            throw Error::general(QStringLiteral("Could not save your changes."));
        // Each store must hold a key. The batch is written with the key of the last edit.
        vaultKey = edit.store->requireKey();
    }

    // Everything is validated before any list changes.
    std::vector<Staged> staged(size_t(edits.size()));
    storage::WriteBatch batch;
    // Every edit appends to the one shared batch, so all their writes go in a single writeBatch
    // call.
    for (qsizetype i = 0; i < edits.size(); ++i)
        edits[i].store->stage(edits[i].changes, nullptr, staged[size_t(i)], batch);

    // `touched` counts the stores whose memory may have changed, including
    // one that failed half-way.
    qsizetype touched = 0;
    try {
        while (touched < edits.size()) {
            ++touched;
            edits[touched - 1].store->applyStaged(staged[size_t(touched - 1)]);
        }
        // The database write is skipped when touchesRecords() reports false for the batch.
        if (batch.touchesRecords())
            database.writeBatch(vaultKey, batch);
    } catch (...) {
        // Reverts from the last touched store back to the first.
        while (touched-- > 0)
            edits[touched].store->revertStaged(staged[size_t(touched)]);
        throw;
    }
    for (Staged &one : staged)
        removed.append(std::move(one.removed));
    return removed;
}

ChangeSet CombinedStore::removeIds(int kind, const QStringList &ids)
{
    requireKey();
    ChangeSet edit;
    edit.remove(kind, ids);
    return commit(edit);
}

void CombinedStore::importData(int kind, const QList<Record> &records)
{
    ChangeSet changes;
    // Duplicate ids are resolved in stage, where the last record wins.
    changes.put(kind, records);
    commit(changes);
}

void CombinedStore::restore(const ChangeSet &removed)
{
    commit(removed);
}

void CombinedStore::clearAll()
{
    requireKey();
    m_database.clearStores(storeNames());
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        m_lists[k]->clear();
        Q_EMIT itemsChanged(int(k));
    }
}

void CombinedStore::clearKind(int kind)
{
    requireKey();
    m_database.clearStores({ m_kinds[size_t(kind)].store });
    m_lists[size_t(kind)]->clear();
    Q_EMIT itemsChanged(kind);
}

QList<Record> CombinedStore::reorderIn(int kind, const QStringList &ids, int orderPosition, int updatedAtPosition)
{
    requireKey();
    QList<Record> sequence;
    QSet<QString> seen;
    // A repeated id keeps only its first place. require throws for any unknown id before anything
    // changes.
    for (const QString &id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        sequence.append(require(kind, id));
    }
    // reorder returns only the records whose order value changed. When none changed, nothing is
    // written.
    QList<Record> changed = ManualOrder::reorder(sequence, orderPosition);
    if (changed.isEmpty())
        return changed;
    // All changed records get the same timestamp. commit then validates them strictly.
    const records::Value now = records::Value::timestamp(m_clock.nowMs());
    for (Record &record : changed)
        record.set(updatedAtPosition, now);
    ChangeSet changes;
    changes.put(kind, changed);
    commit(changes);
    return changed;
}

// --- the edit pattern ------------------------------------------------------------------

Record CombinedStore::createIn(int kind, const QVariantMap &values)
{
    requireKey();
    QVariantMap record = values;
    const QString id = record.value(QStringLiteral("id")).toString();
    // A blank or whitespace-only id is replaced by a new one. A given id is kept as passed.
    if (id.trimmed().isEmpty())
        record.insert(QStringLiteral("id"), records::Conventions::newId());
    const QString now = m_clock.nowIso();
    // Any createdAt or updatedAt in values is overwritten, and both get the same clock value.
    record.insert(QStringLiteral("createdAt"), now);
    record.insert(QStringLiteral("updatedAt"), now);
    const Record valid = m_kinds[size_t(kind)].schema.fromVariantStrict(record);
    ChangeSet changes;
    changes.put(kind, valid);
    commit(changes);
    return valid;
}

Record CombinedStore::createIn(int kind, Record draft)
{
    requireKey();
    const int idPosition = m_idPositions[size_t(kind)];
    // Same rule as the map version, applied at the kind's cached id position.
    if (draft.at(idPosition).toString().trimmed().isEmpty())
        draft.set(idPosition, records::Conventions::newId());
    records::Conventions::stampCreated(draft, m_clock);
    const Record valid = m_kinds[size_t(kind)].schema.validateStrict(draft);
    ChangeSet changes;
    changes.put(kind, valid);
    commit(changes);
    return valid;
}

Record CombinedStore::updateIn(int kind, const QString &id, const QVariantMap &changes)
{
    requireKey();
    const Record current = require(kind, id);
    QVariantMap merged = current.toVariantMap();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        // An invalid QVariant removes the key from the merge. For example, {note: QVariant()}
        // leaves note out of the record.
        if (it.value().isValid())
            merged.insert(it.key(), it.value());
        else
            merged.remove(it.key());
    }
    // The id and createdAt are forced back from the stored record, so changes cannot alter them.
    // An absent createdAt stays absent.
    merged.insert(QStringLiteral("id"), id);
    const records::Value &createdAt = current.value(u"createdAt");
    if (createdAt.isAbsent())
        merged.remove(QStringLiteral("createdAt"));
    else
        merged.insert(QStringLiteral("createdAt"), createdAt.toVariant());
    merged.insert(QStringLiteral("updatedAt"), m_clock.nowIso());
    const Record valid = m_kinds[size_t(kind)].schema.fromVariantStrict(merged);
    ChangeSet edit;
    edit.put(kind, valid);
    commit(edit);
    return valid;
}

Record CombinedStore::updateIn(
    int kind, const QString &id, const std::function<void(Record &)> &change)
{
    requireKey();
    const Record current = require(kind, id);
    Record next = current;
    change(next);
    const int idPosition = m_idPositions[size_t(kind)];
    // Whatever the callback did to the id, and to createdAt when the schema has that field, is
    // overwritten with the stored values.
    next.set(idPosition, id);
    const int createdPosition = m_kinds[size_t(kind)].schema.indexOf(u"createdAt");
    if (createdPosition >= 0)
        next.set(createdPosition, current.at(createdPosition));
    records::Conventions::stampUpdated(next, m_clock);
    const Record valid = m_kinds[size_t(kind)].schema.validateStrict(next);
    ChangeSet edit;
    edit.put(kind, valid);
    commit(edit);
    return valid;
}

ChangeSet CombinedStore::deleteIn(int kind, const QStringList &ids)
{
    requireKey();
    // Every id is checked first, so one unknown id throws before any ChangeSet is built.
    for (const QString &id : ids)
        require(kind, id);
    ChangeSet edit;
    edit.remove(kind, ids);
    return commit(edit);
}

// --- row signals -----------------------------------------------------------------------

void CombinedStore::beginInsert(int kind, int row)
{
    // Each Observer callback from a RecordList is re-emitted unchanged as the matching signal,
    // with the same kind and rows.
    Q_EMIT recordAboutToBeInserted(kind, row);
}

void CombinedStore::endInsert(int kind, int row)
{
    Q_EMIT recordInserted(kind, row);
}

void CombinedStore::beginRemove(int kind, int row)
{
    Q_EMIT recordAboutToBeRemoved(kind, row);
}

void CombinedStore::endRemove(int kind, int row)
{
    Q_EMIT recordRemoved(kind, row);
}

void CombinedStore::beginMove(int kind, int from, int to)
{
    Q_EMIT recordAboutToBeMoved(kind, from, to);
}

void CombinedStore::endMove(int kind, int from, int to)
{
    Q_EMIT recordMoved(kind, from, to);
}

void CombinedStore::changed(int kind, int row)
{
    Q_EMIT recordChanged(kind, row);
}

void CombinedStore::beginReset(int kind)
{
    Q_EMIT kindAboutToBeReset(kind);
}

void CombinedStore::endReset(int kind)
{
    Q_EMIT kindReset(kind);
}

} // namespace quillor::collections
