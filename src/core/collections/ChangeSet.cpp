/*
 * Holds, for each kind index, the records to write and the ids to delete. The vector grows when an
 * index is first written to. Reading an index that was never written returns a shared empty list,
 * so kindCount() can be lower than the number of kinds a store has.
 */
#include "ChangeSet.h"

namespace quillor::collections {

namespace {

const QList<records::Record> NoRecords;
const QStringList NoIds;

} // namespace

ChangeSet::Kind &ChangeSet::at(int kind)
{
    Q_ASSERT(kind >= 0);
    // For example, put(3, …) on an empty set resizes the vector to 4, and kinds 0 to 2 stay empty.
    if (size_t(kind) >= m_kinds.size())
        m_kinds.resize(size_t(kind) + 1);
    return m_kinds[size_t(kind)];
}

void ChangeSet::put(int kind, const records::Record &record)
{
    at(kind).puts.append(record);
}

void ChangeSet::put(int kind, const QList<records::Record> &records)
{
    at(kind).puts.append(records);
}

void ChangeSet::remove(int kind, const QString &id)
{
    at(kind).removes.append(id);
}

void ChangeSet::remove(int kind, const QStringList &ids)
{
    at(kind).removes.append(ids);
}

// Kinds created only by resizing hold empty lists, so a set that has grown can still be empty.
bool ChangeSet::isEmpty() const
{
    for (const Kind &kind : m_kinds) {
        if (!kind.puts.isEmpty() || !kind.removes.isEmpty())
            return false;
    }
    return true;
}

const QList<records::Record> &ChangeSet::puts(int kind) const
{
    return size_t(kind) < m_kinds.size() ? m_kinds[size_t(kind)].puts : NoRecords;
}

const QStringList &ChangeSet::removes(int kind) const
{
    return size_t(kind) < m_kinds.size() ? m_kinds[size_t(kind)].removes : NoIds;
}

} // namespace quillor::collections
