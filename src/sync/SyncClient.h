#pragma once

// The requests to the sync server. Each call blocks its thread until the
// answer is in (with its own event loop), so the engine runs a whole pass on
// a worker thread; a client belongs to the thread that made it.
//
// Every failure is a quillor::Error of kind Sync with its sub-kind
// ("offline", "notQuillor", "auth", "tooMany", "notFound", "server") and the
// message to show.

#include "Crypto.h"
#include "StorageTypes.h"
#include "SyncWire.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quillor::sync {

inline constexpr int RequestTimeoutMs = 30000;

struct ServerVault {
    crypto::WrappedKey key;
    QJsonValue updatedAt;
};


class SyncClient {
public:
    SyncClient(const QString &url, const QString &token, int timeoutMs = RequestTimeoutMs);
    ~SyncClient();

    // Answers true when the platform reports no network at all; such a
    // request fails before it is sent.
    void setOfflineCheck(std::function<bool()> offline) { m_offline = std::move(offline); }

    // GET /health; fails with "notQuillor" when the answer's app is not ours.
    QJsonObject health();
    // GET /vault; nothing when the server holds no data yet (404).
    std::optional<ServerVault> getVault();
    // PUT /vault; the updatedAt of the stored key.
    QJsonValue putVault(const crypto::WrappedKey &key);
    // POST /push; the server's newer copies (`current`).
    QJsonArray push(const QJsonArray &items);
    PullPage pull(qint64 since, int limit);
    void mirror(const QJsonArray &upserts, const QJsonArray &deletes, bool replaceAll);
    void eraseEverything();

    static QJsonObject toWire(const storage::ChangeEntry &entry, const std::optional<storage::StoredRow> &row,
        const QString &device)
    {
        return wireItem(entry, row, device);
    }
    static WireItem fromWire(const QJsonObject &object) { return readWireItem(object); }

private:
    QJsonObject request(const QByteArray &verb, const QString &path, const QByteArray &body, bool withToken,
        int *status = nullptr);

    QString m_url;
    QByteArray m_token;
    int m_timeoutMs;
    std::function<bool()> m_offline;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace quillor::sync
