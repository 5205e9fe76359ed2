#pragma once

// One sync pass and the stored sync progress and configuration. Everything
// here is synchronous and thread-safe on the database, so the engine runs it
// on a worker thread.

#include "Crypto.h"
#include "SyncClient.h"

#include <QCborMap>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillor {
class Clock;
namespace storage {
class LocalDatabase;
}
}

namespace quillor::sync {

inline constexpr int PushBatchSize = 200;
inline constexpr int MirrorBatchSize = 200;
// Push and readable-copy requests are cut by size as well: a request holds
// items up to this many bytes of JSON, well under the server's body limit
// (32 MiB). An item larger than that alone (a record carrying a 5 MB file
// as a data address is about 9.4 MB on the wire) goes in a request of its
// own, which still fits.
inline constexpr qsizetype RequestBudgetBytes = 8 * 1024 * 1024;
inline constexpr int PullPageSize = 500;

struct SyncConfig {
    QString url;
    QString token;
    QString deviceName;
    bool mirror = false;
};

struct SyncProgress {
    qint64 cursor = 0;
    QString lastSyncAt; // ISO text, empty: never
    QJsonValue vaultUpdatedAt; // Undefined: nothing seen yet
    bool mirrorNeedsFull = false;
    bool vaultDirty = false;
};

// What a pass did.
struct PassResult {
    int sent = 0;
    int received = 0;
    // Server items that were no deletion yet carried no readable row; the
    // local row was left as it was.
    int skipped = 0;
    QStringList stores; // changed stores, each once
    QStringList addresses; // changed record addresses
    bool passwordChanged = false;
};

// Everything a pass needs, copied so it can run off the GUI thread.
struct PassContext {
    storage::LocalDatabase *database = nullptr;
    const Clock *clock = nullptr;
    crypto::VaultKeyPtr key;
    crypto::WrappedKey localWrapped;
    SyncConfig config;
    int timeoutMs = RequestTimeoutMs;
    std::function<bool()> offline;
};

namespace meta {
inline const QString Config = QStringLiteral("syncConfig");
inline const QString State = QStringLiteral("syncState");
inline const QString DeviceId = QStringLiteral("deviceId");
inline const QString VaultKey = QStringLiteral("vaultKey");
inline const QString PendingVaultKey = QStringLiteral("pendingVaultKey");
}

SyncProgress readProgress(const storage::LocalDatabase &database);
// Merges the given members into the stored progress.
void updateProgress(storage::LocalDatabase &database, const QCborMap &changes);
QCborMap progressReset(const QJsonValue &vaultUpdatedAt); // cursor 0, lastSyncAt nothing

// Nothing when missing or when it does not decrypt under key.
std::optional<SyncConfig> readConfig(const storage::LocalDatabase &database, const crypto::VaultKeyPtr &key);
void writeConfig(storage::LocalDatabase &database, const crypto::VaultKeyPtr &key, const SyncConfig &config);

// The device id, made the first time it is asked for.
QString deviceId(storage::LocalDatabase &database);

// Compact JSON text of the transport form, member order kept.
bool sameWrappedKey(const crypto::WrappedKey &a, const crypto::WrappedKey &b);

// A sync pass: the wrapped key, push, pull; then the readable copy when it
// is on. Throws the first failure (change entries not yet accepted stay).
PassResult runPass(const PassContext &context);

} // namespace quillor::sync
