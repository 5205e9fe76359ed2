/*
 * Gathers the registered combined stores into one view of every record kind. find resolves a store
 * name to the first store, in registration order, that reports a kind index for it. The reading
 * methods walk the stores or the catalogue. The clearing methods take their snapshot before
 * emptying anything, so the caller can hand it back to restoreAll. Writes visit kinds in
 * restoreOrder, either as one import per kind or, in commitTogether, as one edit per store passed
 * to a single combined commit. addGenericStores fills catalogue gaps with plain collection stores,
 * which the caller owns while this set keeps raw pointers to them.
 */
#include "AllCollections.h"

#include "Catalogue.h"
#include "CollectionStore.h"

namespace quillor::portability {

void AllCollections::addStore(collections::CombinedStore *store)
{
    // A null pointer or a store already present is ignored, so no store is walked twice. The set
    // keeps raw pointers and deletes none of them, so each store must outlive this object.
    if (store && !m_stores.contains(store))
        m_stores.append(store);
}

AllCollections::Slot AllCollections::find(QStringView storeName) const
{
    // Linear search in registration order: the first store whose kindIndex is non-negative wins,
    // so an earlier store shadows a later one that claims the same name.
    for (collections::CombinedStore *store : m_stores) {
        const int kind = store->kindIndex(storeName);
        if (kind >= 0)
            return {store, kind};
    }
    // No match gives a Slot with a null store and kind -1, which the callers test through store.
    return {};
}

bool AllCollections::has(QStringView storeName) const
{
    return find(storeName).store != nullptr;
}

QList<records::Record> AllCollections::records(QStringView storeName) const
{
    const Slot slot = find(storeName);
    return slot.store ? slot.store->items(slot.kind) : QList<records::Record>();
}

bool AllCollections::hasAnyRecord() const
{
    // Returns false both when no store is registered and when every kind of every store is empty;
    // stops at the first non-empty kind.
    for (collections::CombinedStore *store : m_stores) {
        for (int kind = 0; kind < store->kindCount(); ++kind) {
            if (!store->items(kind).isEmpty())
                return true;
        }
    }
    return false;
}

std::optional<QDateTime> AllCollections::oldestCreatedAt() const
{
    std::optional<qint64> oldest;
    for (collections::CombinedStore *store : m_stores) {
        for (int kind = 0; kind < store->kindCount(); ++kind) {
            // Only kinds whose schema has a createdAt column take part, and that column position
            // indexes straight into each record of the kind.
            const int position = store->kind(kind).schema.indexOf(u"createdAt");
            if (position < 0)
                continue;
            for (const records::Record &record : store->items(kind)) {
                const records::Value &created = record.at(position);
                // Null or non-timestamp values are passed over, so a record without a usable
                // createdAt never counts.
                if (created.kind() != records::Value::Kind::Timestamp)
                    continue;
                const qint64 ms = created.timestampMs();
                // The cheap comparison runs first, so isDefaultRecord is asked only about a record
                // that would become the new minimum. With oldest at 1000, a record at 1500 is
                // skipped without the lookup, while one at 800 is checked and, unless it is a
                // seeded default, becomes the new oldest.
                if (oldest && ms >= *oldest)
                    continue;
                if (store->isDefaultRecord(kind, record.id()))
                    continue;
                oldest = ms;
            }
        }
    }
    if (!oldest)
        return std::nullopt;
    // The minimum is kept as epoch milliseconds and turned into a UTC date only once, at the end.
    return QDateTime::fromMSecsSinceEpoch(*oldest, Qt::UTC);
}

RecordsByKind AllCollections::snapshotAll() const
{
    RecordsByKind snapshot;
    // Walks the catalogue's import order rather than the stores, so only catalogue kinds that have
    // a store appear; a kind with a store but no records still gets an empty entry.
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        const Slot slot = find(kind.storeName);
        if (slot.store)
            snapshot.insert(kind.storeName, slot.store->items(slot.kind));
    }
    return snapshot;
}

RecordsByKind AllCollections::clearAllCollections(const QStringList &keep)
{
    // The snapshot is taken before any store is touched, so it holds the data as it was before
    // clearing.
    RecordsByKind snapshot = snapshotAll();
    for (collections::CombinedStore *store : m_stores) {
        // keepAny chooses between one clearAll for the whole store and per-kind clearing when at
        // least one of its kinds must survive.
        bool keepAny = false;
        for (int kind = 0; kind < store->kindCount(); ++kind)
            keepAny = keepAny || keep.contains(store->kind(kind).store);
        if (!keepAny) {
            store->clearAll();
            continue;
        }
        // A combined store empties all its kinds at once; clear the others
        // one by one instead.
        for (int kind = 0; kind < store->kindCount(); ++kind) {
            if (!keep.contains(store->kind(kind).store))
                store->clearKind(kind);
        }
    }
    return snapshot;
}

RecordsByKind AllCollections::clearKinds(const QStringList &storeNames)
{
    // All snapshots are taken before the first clear. A name without a store is left out of the
    // snapshot, and a name listed twice is snapshotted twice and queued twice.
    RecordsByKind snapshot;
    QList<Slot> slots;
    for (const QString &name : storeNames) {
        const Slot slot = find(name);
        if (!slot.store)
            continue;
        snapshot.insert(name, slot.store->items(slot.kind));
        slots.append(slot);
    }
    for (const Slot &slot : std::as_const(slots)) {
        // A kind already empty is not cleared; this also covers the second visit of a duplicated
        // name.
        if (!slot.store->items(slot.kind).isEmpty())
            slot.store->clearKind(slot.kind);
    }
    return snapshot;
}

int AllCollections::unreadable(const QStringList &storeNames) const
{
    // Several kinds can share one combined store, and the unreadable count belongs to the store.
    // Each store is therefore counted once: two names resolving to one store with 3 unreadable
    // rows give 3, not 6.
    QList<collections::CombinedStore *> counted;
    int total = 0;
    for (const QString &name : storeNames) {
        const Slot slot = find(name);
        if (!slot.store || counted.contains(slot.store))
            continue;
        counted.append(slot.store);
        total += slot.store->unreadable();
    }
    return total;
}

void AllCollections::restoreAll(const RecordsByKind &data)
{
    // restoreOrder drives the loop, so keys of data that are not in that list are never written
    // back.
    for (const QString &storeName : restoreOrder()) {
        const QList<records::Record> list = data.value(storeName);
        // An empty or absent list is skipped, so no import call is made for a kind with nothing to
        // restore.
        if (list.isEmpty())
            continue;
        const Slot slot = find(storeName);
        if (slot.store)
            slot.store->importData(slot.kind, list);
    }
}

void AllCollections::commitTogether(const RecordsByKind &puts, const QHash<QString, QStringList> &removes)
{
    // Builds at most one Edit per store, gathering the puts and removes of all its kinds, then
    // passes the whole list to the static CombinedStore::commitTogether in a single call.
    QList<collections::CombinedStore::Edit> edits;
    // Returns a reference into edits that an append may invalidate, which is why each put and
    // remove below calls editOf again rather than keeping the reference.
    const auto editOf = [&edits](collections::CombinedStore *store) -> collections::ChangeSet & {
        for (collections::CombinedStore::Edit &edit : edits) {
            if (edit.store == store)
                return edit.changes;
        }
        edits.append(collections::CombinedStore::Edit { store, {} });
        return edits.last().changes;
    };
    for (const QString &storeName : restoreOrder()) {
        const Slot slot = find(storeName);
        if (!slot.store)
            continue;
        const QList<records::Record> list = puts.value(storeName);
        const QStringList ids = removes.value(storeName);
        // For the same kind, puts are queued before removes. Names outside restoreOrder are never
        // read from puts or removes.
        if (!list.isEmpty())
            editOf(slot.store).put(slot.kind, list);
        if (!ids.isEmpty())
            editOf(slot.store).remove(slot.kind, ids);
    }
    collections::CombinedStore::commitTogether(edits);
}

std::vector<std::unique_ptr<collections::CollectionStore>> AllCollections::addGenericStores(
    storage::LocalDatabase &database, const Clock &clock)
{
    // Kinds that lack a schema, or that a registered store already holds, are skipped. The
    // returned vector owns the new stores while this set keeps raw pointers, so the caller must
    // keep the vector alive as long as the set is used.
    std::vector<std::unique_ptr<collections::CollectionStore>> stores;
    for (const records::KindInfo &kind : records::Catalogue::kinds()) {
        const records::Schema schema = records::Catalogue::schema(kind.storeName);
        if (schema.isNull() || has(kind.storeName))
            continue;
        stores.push_back(std::make_unique<collections::CollectionStore>(
            database, clock, collections::CollectionKind(kind.storeName, schema, {}, kind.singular)));
        addStore(stores.back().get());
    }
    return stores;
}

const QStringList &AllCollections::restoreOrder()
{
    // Function-local static built once, on the first call. Only the store names listed here are
    // visited by restoreAll and commitTogether.
    static const QStringList order {
        QStringLiteral("lists"), QStringLiteral("tasks"),
        QStringLiteral("bills"), QStringLiteral("payments"), QStringLiteral("categories"),
        QStringLiteral("habits"), QStringLiteral("journal"), QStringLiteral("lifeAreas"),
        QStringLiteral("dreams"), QStringLiteral("goals"), QStringLiteral("wheelRatings"),
        QStringLiteral("goalCheckins"), QStringLiteral("futureLetters"), QStringLiteral("yearThemes"),
        QStringLiteral("noteFolders"), QStringLiteral("notes"), QStringLiteral("deadlines"),
        QStringLiteral("media"), QStringLiteral("readingGoals"),
        QStringLiteral("checklistTemplates"), QStringLiteral("checklistRuns"),
        QStringLiteral("vehicles"), QStringLiteral("vehicleLogs"), QStringLiteral("vehicleReminders"),
        QStringLiteral("recipes"), QStringLiteral("mealPlan"), QStringLiteral("groceryItems"),
        QStringLiteral("attachments"), QStringLiteral("vaultItems"),
        QStringLiteral("homeAppliances"), QStringLiteral("homeMaintenance"), QStringLiteral("meters"),
        QStringLiteral("meterReadings"), QStringLiteral("homeContracts"),
        QStringLiteral("trips"), QStringLiteral("tripBookings"), QStringLiteral("packingTemplates"),
        QStringLiteral("wishItems"), QStringLiteral("careerFiles"), QStringLiteral("careerApplications"),
        QStringLiteral("peActivities"), QStringLiteral("courses"), QStringLiteral("careerSettings"),
        QStringLiteral("bizFiles"), QStringLiteral("bizProfile"), QStringLiteral("bizClients"),
        QStringLiteral("bizTimeEntries"), QStringLiteral("bizInvoices"), QStringLiteral("bizExpenses"),
    };
    return order;
}

} // namespace quillor::portability
