/*
 * Keeps a store's screen-facing state and runs a whole load on the calling thread. beginLoad marks
 * the store "loading", read and adopt do the work, and any exception switches the state to "error"
 * before it is rethrown. setState is the one writer of the four fields, so every change emits
 * stateChanged exactly once.
 */
#include "CollectionStoreBase.h"

#include "Error.h"

namespace quillor::collections {

CollectionStoreBase::CollectionStoreBase(QObject *parent)
    : QObject(parent)
{
}

void CollectionStoreBase::setState(const QString &status, const QString &error, int unreadable,
                                   crypto::VaultKeyPtr key)
{
    m_status = status;
    m_error = error;
    m_unreadable = unreadable;
    m_key = std::move(key);
    Q_EMIT stateChanged();
}

void CollectionStoreBase::beginLoad(const crypto::VaultKeyPtr &key)
{
    // The previous unreadable count is kept while loading.
    setState(QStringLiteral("loading"), QString(), m_unreadable, key);
}

void CollectionStoreBase::failLoad(const QString &message)
{
    // An empty message, such as the one from the catch-all in load(), falls back to the kind's own
    // text. The key and the unreadable count stay as they were.
    setState(QStringLiteral("error"),
             message.isEmpty() ? m_loadFailureText : message, m_unreadable, m_key);
}

void CollectionStoreBase::load(const crypto::VaultKeyPtr &key)
{
    beginLoad(key);
    try {
        adopt(key, read(key));
    } catch (const Error &failure) {
        failLoad(failure.message());
        throw;
    } catch (...) {
        // Anything else (out of memory) must not leave the store "loading".
        failLoad(QString());
        throw;
    }
}

} // namespace quillor::collections
