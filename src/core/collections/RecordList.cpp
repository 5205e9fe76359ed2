/*
 * Maintains one kind's records as a sorted list plus an index by id, applying each edit row by row
 * or by a full rebuild. apply picks the path by edit size. applyInPlace removes first, then lets
 * replace settle the changed records, then inserts new ones by upper_bound. Every row step
 * notifies the observer around the change and appends an Undo entry. revert replays those entries
 * newest first with the inverse step and no undo, restoring both list and index.
 */
#include "RecordList.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace quillor::collections {

namespace {

// A kind without lessThan gets an order where every record ties. In that order equal_range in
// rowOf spans the whole list and upper_bound appends new records at the end.
SortOrder effectiveOrder(const CollectionKind &kind)
{
    if (kind.lessThan)
        return kind.lessThan;
    return [](const records::Record &, const records::Record &) { return false; };
}

// A null schema gives -1, which the assertion rejects in debug builds.
int idPosition(const CollectionKind &kind)
{
    const int position = kind.schema.isNull() ? -1 : kind.schema.indexOf(u"id");
    Q_ASSERT_X(position >= 0, "RecordList", "a collection kind needs an id field");
    return position;
}

} // namespace

RecordList::RecordList(const CollectionKind &kind, int index, Observer *observer)
    : m_kind(kind)
    , m_less(effectiveOrder(kind))
    , m_idPosition(idPosition(kind))
    , m_index(index)
    , m_observer(observer)
{
}

void RecordList::sort(const CollectionKind &kind, QList<Record> &items)
{
    if (!kind.lessThan)
        return;
    // Without a sort key, the records are sorted stably by the comparator alone.
    if (!kind.sortKey) {
        std::stable_sort(items.begin(), items.end(), kind.lessThan);
        return;
    }
    // Computes each record's key once, then sorts small entries by key and, on equal keys, by
    // lessThan; ties keep their original order.
    struct Entry {
        SortKey key;
        qsizetype index;
    };
    const QList<Record> &records = items;
    std::vector<Entry> entries;
    entries.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        entries.push_back({ kind.sortKey(records[i]), i });
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return kind.lessThan(records[a.index], records[b.index]);
    });
    QList<Record> sorted;
    sorted.reserve(items.size());
    // Records are moved out of items by original index; items is then replaced whole, so the
    // moved-from slots are never read.
    for (const Entry &entry : entries)
        sorted.append(std::move(items[entry.index]));
    items = std::move(sorted);
}

RecordList::Snapshot RecordList::build(const CollectionKind &kind, QList<Record> items)
{
    Snapshot snapshot;
    sort(kind, items);
    const int position = idPosition(kind);
    snapshot.byId.reserve(items.size());
    for (const Record &record : std::as_const(items))
        snapshot.byId.insert(record.at(position).toString(), record);
    snapshot.items = std::move(items);
    return snapshot;
}

// Both containers change between beginReset and endReset, so views never see a half-swapped list.
void RecordList::adopt(Snapshot snapshot)
{
    m_observer->beginReset(m_index);
    m_items = std::move(snapshot.items);
    m_byId = std::move(snapshot.byId);
    m_observer->endReset(m_index);
}

void RecordList::clear()
{
    m_observer->beginReset(m_index);
    m_items.clear();
    m_byId.clear();
    m_observer->endReset(m_index);
}

int RecordList::rowOf(const Record &current) const
{
    // equal_range narrows the search to records that tie with current; isSharedWith then decides
    // which of them is current.
    const auto [first, last] = std::equal_range(m_items.cbegin(), m_items.cend(), current, m_less);
    for (auto it = first; it != last; ++it) {
        if (it->isSharedWith(current))
            return int(it - m_items.cbegin());
    }
    // Only an order that is not a strict weak order gets here.
    const QString id = idOf(current);
    // Linear fallback comparing the id field's text in each row.
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items[row].at(m_idPosition).textView() == id)
            return int(row);
    }
    return -1;
}

void RecordList::insertAt(int row, const Record &record, Undo *undo)
{
    m_observer->beginInsert(m_index, row);
    m_items.insert(row, record);
    m_byId.insert(idOf(record), record);
    m_observer->endInsert(m_index, row);
    // The row is the one at this moment; revert replays entries in reverse so these rows stay
    // valid.
    if (undo)
        undo->m_entries.push_back({ Undo::Type::Inserted, row, 0, {}, {}, {} });
}

RecordList::Record RecordList::removeAt(int row, Undo *undo)
{
    m_observer->beginRemove(m_index, row);
    Record record = m_items.takeAt(row);
    m_byId.remove(idOf(record));
    m_observer->endRemove(m_index, row);
    if (undo)
        undo->m_entries.push_back({ Undo::Type::Removed, row, 0, record, {}, {} });
    return record;
}

void RecordList::apply(const QList<Record> &puts, const QStringList &removeIds, Undo &undo)
{
    // E.g. 100 puts and 29 removals make 129 > 128, so the whole list is rebuilt and a single
    // Reset entry is recorded.
    if (puts.size() + removeIds.size() > LargeEdit)
        applyRebuild(puts, removeIds, undo);
    else
        applyInPlace(puts, removeIds, undo);
}

void RecordList::applyInPlace(const QList<Record> &puts, const QStringList &removeIds, Undo &undo)
{
    // Removing records never disturbs the order of the others.
    QList<int> rows;
    rows.reserve(removeIds.size());
    for (const QString &id : removeIds)
        rows.append(rowOf(m_byId.value(id)));
    // Removing from the highest row down keeps every remaining row number valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : std::as_const(rows))
        removeAt(row, &undo);

    QList<Record> replaced;
    QList<Record> added;
    for (const Record &record : puts)
        (m_byId.contains(idOf(record)) ? replaced : added).append(record);
    if (!replaced.isEmpty())
        replace(replaced, undo);

    // New records come after every record they tie with, in the order given.
    for (const Record &record : std::as_const(added)) {
        // upper_bound places each new record after all its equals, so new records that tie keep
        // the given order.
        const auto at = std::upper_bound(m_items.cbegin(), m_items.cend(), record, m_less);
        insertAt(int(at - m_items.cbegin()), record, &undo);
    }
}

void RecordList::replace(const QList<Record> &replaced, Undo &undo)
{
    struct Change {
        int row;
        Record record;
    };
    std::vector<Change> changes;
    changes.reserve(size_t(replaced.size()));
    // Rows are looked up with the stored records, before anything changes.
    for (const Record &record : replaced)
        changes.push_back({ rowOf(m_byId.value(idOf(record))), record });
    std::sort(changes.begin(), changes.end(),
        [](const Change &a, const Change &b) { return a.row < b.row; });

    // When every replaced record still fits between its (new) neighbours the
    // list stays sorted, and a stable sort would leave it as it is.
    const auto recordAt = [&](int row) -> const Record & {
        // recordAt shows the list with every replacement already in place, searching the changes
        // sorted by row.
        const auto it = std::lower_bound(changes.begin(), changes.end(), row,
            [](const Change &change, int r) { return change.row < r; });
        return (it != changes.end() && it->row == row) ? it->record : m_items[row];
    };
    const int count = int(m_items.size());
    // Each replaced record must not sort before the row above nor after the row below, both taken
    // with the replacements applied.
    const bool stays = std::all_of(changes.begin(), changes.end(), [&](const Change &change) {
        return (change.row == 0 || !less(change.record, recordAt(change.row - 1)))
            && (change.row + 1 == count || !less(recordAt(change.row + 1), change.record));
    });
    // Fast path: each record is overwritten in place and logged as Changed with its old record.
    if (stays) {
        for (const Change &change : changes) {
            undo.m_entries.push_back(
                { Undo::Type::Changed, change.row, 0, m_items[change.row], {}, {} });
            m_items[change.row] = change.record;
            m_byId.insert(idOf(change.record), change.record);
            m_observer->changed(m_index, change.row);
        }
        return;
    }

    // Where a stable sort puts each replaced record: after every other record
    // that sorts before it, and among its equals by its previous row. The list
    // (old records in place) is sorted by (order, row), so the records that
    // come before a replaced one form a prefix found by binary search; the
    // replaced rows inside that prefix are not part of the others.
    std::vector<int> oldRows;
    for (const Change &change : changes)
        oldRows.push_back(change.row);
    struct Target {
        int change;
        int othersBefore;
    };
    std::vector<Target> targets;
    for (int c = 0; c < int(changes.size()); ++c) {
        const Record &record = changes[size_t(c)].record;
        const int oldRow = changes[size_t(c)].row;
        // Finds the first row that is not "before" the new record: rows that sort lower, or tie
        // and sit above its old row. E.g. rows 0–2 lower, rows 3–6 tying (old record included),
        // old row 5: rows 3 and 4 count as before, so low ends at 5.
        int low = 0;
        int high = count;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            const Record &other = m_items[middle];
            const bool before = less(other, record) || (!less(record, other) && middle < oldRow);
            if (before)
                low = middle + 1;
            else
                high = middle;
        }
        // low counted replaced rows too; subtracting the ones before it leaves the record's
        // position among the records that are not replaced.
        const int replacedBefore
            = int(std::lower_bound(oldRows.begin(), oldRows.end(), low) - oldRows.begin());
        targets.push_back({ c, low - replacedBefore });
    }
    // Ranks the replaced records in their final order, by new record and then by old row, matching
    // the stable sort.
    std::stable_sort(targets.begin(), targets.end(), [&](const Target &a, const Target &b) {
        const Change &x = changes[size_t(a.change)];
        const Change &y = changes[size_t(b.change)];
        if (less(x.record, y.record))
            return true;
        if (less(y.record, x.record))
            return false;
        return x.row < y.row;
    });

    // One change needs no remove and insert: it becomes either a change in place or a single move.
    if (changes.size() == 1) {
        const int from = changes.front().row;
        // With one replaced record, othersBefore is exactly its final row.
        const int to = targets.front().othersBefore;
        if (from == to) {
            undo.m_entries.push_back({ Undo::Type::Changed, from, 0, m_items[from], {}, {} });
            m_items[from] = changes.front().record;
            m_byId.insert(idOf(changes.front().record), changes.front().record);
            m_observer->changed(m_index, from);
            return;
        }
        // The old record is kept so revert can move the row back from to to row and restore it.
        undo.m_entries.push_back({ Undo::Type::Moved, from, to, m_items[from], {}, {} });
        m_observer->beginMove(m_index, from, to);
        m_items.move(from, to);
        m_items[to] = changes.front().record;
        m_byId.insert(idOf(changes.front().record), changes.front().record);
        m_observer->endMove(m_index, from, to);
        m_observer->changed(m_index, to);
        return;
    }

    // Removes all replaced rows bottom up, then inserts them in rank order. Each lands at
    // othersBefore plus the count of replaced records already inserted ahead of it.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        removeAt(it->row, &undo);
    for (int rank = 0; rank < int(targets.size()); ++rank)
        insertAt(targets[size_t(rank)].othersBefore + rank,
            changes[size_t(targets[size_t(rank)].change)].record, &undo);
}

void RecordList::applyRebuild(const QList<Record> &puts, const QStringList &removeIds, Undo &undo)
{
    QHash<QString, qsizetype> putIndex;
    putIndex.reserve(puts.size());
    for (qsizetype i = 0; i < puts.size(); ++i)
        putIndex.insert(idOf(puts[i]), i);
    const QSet<QString> removed(removeIds.cbegin(), removeIds.cend());

    QList<Record> next;
    next.reserve(m_items.size() + puts.size());
    // Replaced records take their old row before sorting and new puts go after it, so the stable
    // sort breaks ties as the in-place path does.
    std::vector<bool> used(size_t(puts.size()), false);
    for (const Record &record : std::as_const(m_items)) {
        const QString id = idOf(record);
        if (removed.contains(id))
            continue;
        const auto put = putIndex.constFind(id);
        if (put == putIndex.cend()) {
            next.append(record);
        } else {
            next.append(puts[*put]);
            used[size_t(*put)] = true;
        }
    }
    // Puts whose id was not in the list are appended in the given order.
    for (qsizetype i = 0; i < puts.size(); ++i) {
        if (!used[size_t(i)])
            next.append(puts[i]);
    }
    sort(m_kind, next);

    // The index is edited on a copy, so the old one stays whole for the Reset entry.
    QHash<QString, Record> byId = m_byId;
    for (const QString &id : removeIds)
        byId.remove(id);
    for (const Record &record : puts)
        byId.insert(idOf(record), record);

    Undo::Entry entry { Undo::Type::Reset, 0, 0, {}, {}, {} };
    m_observer->beginReset(m_index);
    // exchange installs the new containers and hands the old ones to the entry that revert
    // restores.
    entry.items = std::exchange(m_items, std::move(next));
    entry.byId = std::exchange(m_byId, std::move(byId));
    m_observer->endReset(m_index);
    undo.m_entries.push_back(std::move(entry));
}

void RecordList::revert(Undo &undo)
{
    // Newest first, so each entry's rows match the list as it was right after that step.
    for (auto it = undo.m_entries.rbegin(); it != undo.m_entries.rend(); ++it) {
        Undo::Entry &entry = *it;
        switch (entry.type) {
        case Undo::Type::Inserted:
            // A null undo makes the reverting steps record nothing.
            removeAt(entry.row, nullptr);
            break;
        case Undo::Type::Removed:
            insertAt(entry.row, entry.record, nullptr);
            break;
        case Undo::Type::Changed:
            m_items[entry.row] = entry.record;
            m_byId.insert(idOf(entry.record), entry.record);
            m_observer->changed(m_index, entry.row);
            break;
        // Moves from to back to row, the inverse of the forward move, and restores the old record
        // there.
        case Undo::Type::Moved:
            m_observer->beginMove(m_index, entry.to, entry.row);
            m_items.move(entry.to, entry.row);
            m_items[entry.row] = entry.record;
            m_byId.insert(idOf(entry.record), entry.record);
            m_observer->endMove(m_index, entry.to, entry.row);
            m_observer->changed(m_index, entry.row);
            break;
        case Undo::Type::Reset:
            m_observer->beginReset(m_index);
            m_items = std::move(entry.items);
            m_byId = std::move(entry.byId);
            m_observer->endReset(m_index);
            break;
        }
    }
    // The entries are spent; Reset entries' containers have already been moved out.
    undo.m_entries.clear();
}

} // namespace quillor::collections
