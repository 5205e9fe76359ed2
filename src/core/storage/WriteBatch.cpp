/*
 * Records each change as an Operation in call order, without touching the database. Record puts
 * and removes also raise the count that touchesRecords() reads.
 */
#include "WriteBatch.h"

namespace quillor::storage {

void WriteBatch::put(const QString &store, const QString &id, QByteArray json)
{
    m_operations.append({ Action::Put, store, id, std::move(json), {} });
    ++m_recordCount;
}

void WriteBatch::putUnlogged(const QString &store, const QString &id, QByteArray json)
{
    m_operations.append({ Action::PutUnlogged, store, id, std::move(json), {} });
    ++m_recordCount;
}

void WriteBatch::remove(const QString &store, const QString &id)
{
    m_operations.append({ Action::Remove, store, id, {}, {} });
    ++m_recordCount;
}

void WriteBatch::putMeta(const QString &key, QCborValue value)
{
    // Meta operations leave the store empty and do not add to the record count, so a batch of only
    // meta changes reports touchesRecords() as false.
    m_operations.append({ Action::PutMeta, {}, key, {}, std::move(value) });
}

void WriteBatch::removeMeta(const QString &key)
{
    m_operations.append({ Action::RemoveMeta, {}, key, {}, {} });
}

} // namespace quillor::storage
