/*
 * Runs one sync pass against the server and keeps the pass's stored progress, configuration and
 * device id in the local database's meta entries. runPass settles the wrapped vault key first,
 * then pushes change entries in batches, applies what the server answers through Applier, and
 * pulls pages from the stored cursor. Last, when the config asks for it, it sends the readable
 * copy through sendMirror. Progress lives in one CBOR map under meta::State, and every write to it
 * goes through updateProgress. That function merges members under a shared mutex, so concurrent
 * writers do not drop each other's members.
 */
#include "SyncPass.h"

#include "Clock.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "StoreNames.h"
#include "WrappedKeyMeta.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include <mutex>

namespace quillor::sync {

namespace {

// Serializes updateProgress's read-merge-write of the state map, so two callers never both read
// the old map and then overwrite each other's members.
std::mutex progressMutex;

QString field(const char *name)
{
    return QString::fromLatin1(name);
}

QByteArray jsonText(const QJsonValue &value)
{
    // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
    // array and the brackets are cut off. The string a gives ["a"] and then "a"; true gives [true]
    // and then true.
    QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// The bytes an item adds to a request body (its compact JSON and a comma).
qsizetype requestBytes(const QJsonObject &item)
{
    // For example, {"id":"x"} is 10 bytes of compact JSON and counts as 11.
    return QJsonDocument(item).toJson(QJsonDocument::Compact).size() + 1;
}

// One stored progress member back to the JSON value the server gave.
QJsonValue cborToJson(const QCborValue &value)
{
    // Null and undefined both become Undefined, which SyncProgress reads as nothing seen yet.
    return value.isUndefined() || value.isNull() ? QJsonValue(QJsonValue::Undefined) : value.toJsonValue();
}

// Applies server items to the local database and adds the totals to a PassResult. The stores set
// remembers, across calls, which store names are already in result.stores, so each name appears
// once, in first-seen order.
struct Applier {
    storage::LocalDatabase &database;
    PassResult &result;
    QSet<QString> stores;

    // skipDevice drops the items this device wrote (pull passes its own id); push answers pass an
    // empty string, so nothing is dropped. Damaged items only count as skipped. The rest go to the
    // database in one call, and no call is made when everything was dropped.
    void apply(const QJsonArray &items, const QString &skipDevice)
    {
        QList<storage::ServerItem> batch;
        batch.reserve(items.size());
        for (const QJsonValue &value : items) {
            WireItem wire = SyncClient::fromWire(value.toObject());
            if (!skipDevice.isEmpty() && wire.device == skipDevice)
                continue;
            if (wire.damaged) {
                ++result.skipped;
                continue;
            }
            batch.append(std::move(wire.item));
        }
        if (batch.isEmpty())
            return;
        const storage::ApplyResult applied = database.applyServerItems(batch);
        result.received += applied.applied;
        for (const QString &store : applied.stores) {
            if (!stores.contains(store)) {
                stores.insert(store);
                result.stores.append(store);
            }
        }
        result.addresses += applied.addresses;
    }
};

// Sends the records at the given table:id addresses in readable form. A row still present goes as
// an upsert carrying its decrypted JSON, and a row that is gone goes as a delete. Requests are cut
// at MirrorBatchSize entries or at RequestBudgetBytes, whichever comes first, and only the first
// request carries replaceAll as true.
void sendMirror(SyncClient &client, const PassContext &context, const QStringList &addresses, bool replaceAll)
{
    storage::LocalDatabase &database = *context.database;
    bool first = true;
    auto sendBatch = [&](const QJsonArray &upserts, const QJsonArray &deletes) {
        client.mirror(upserts, deletes, replaceAll && first);
        first = false;
    };
    QJsonArray upserts;
    QJsonArray deletes;
    int inBatch = 0;
    qsizetype bytes = 0;
    // Sends what is gathered when the next item would take the request over
    // its budget; an item alone over it still goes, by itself.
    auto make_room = [&](qsizetype size) {
        // Example: with 7 MiB gathered, a 2 MiB item would make 9 MiB, so the 7 MiB go first and
        // the item starts a new request. With nothing gathered, an item is taken whatever its
        // size, and the next item then sends it out.
        if (inBatch > 0 && bytes + size > RequestBudgetBytes) {
            sendBatch(upserts, deletes);
            upserts = {};
            deletes = {};
            inBatch = 0;
            bytes = 0;
        }
        bytes += size;
    };
    for (const QString &address : addresses) {
        const qsizetype colon = address.indexOf(QLatin1Char(':'));
        // An address with no colon, or one that starts with a colon, has no table part and is
        // passed over.
        if (colon <= 0)
            continue;
        const QString table = address.left(colon);
        const QString id = address.mid(colon + 1);
        const std::optional<storage::StoredRow> row = database.readRow(table, id);
        if (!row) {
            const QJsonObject item { { field("table"), table }, { field("id"), id } };
            make_room(requestBytes(item));
            deletes.append(item);
        } else {
            try {
                const QByteArray plain = crypto::decryptRecord(*context.key, { row->iv, row->data }, address);
                const QJsonDocument record = QJsonDocument::fromJson(plain);
                // A record whose plaintext is not a JSON object is left out, like one that does
                // not decrypt; neither counts toward inBatch.
                if (!record.isObject())
                    continue;
                const QJsonObject item { { field("table"), table }, { field("id"), id },
                    { field("data"), record.object() } };
                make_room(requestBytes(item));
                upserts.append(item);
            } catch (const Error &) {
                continue; // a row that does not open is left out
            }
        }
        // Count cap: every 200 entries go out as a request even when they are far under the byte
        // budget.
        if (++inBatch == MirrorBatchSize) {
            sendBatch(upserts, deletes);
            upserts = {};
            deletes = {};
            inBatch = 0;
            bytes = 0;
        }
    }
    // A full replace goes out once even when nothing was gathered, so an empty set of records
    // still reaches the server as a replace with no items.
    if (inBatch > 0 || (first && replaceAll))
        sendBatch(upserts, deletes);
}

} // namespace

// Missing or non-map state gives the defaults: cursor 0, never synced, vaultUpdatedAt Undefined
// and both flags false. A member missing from the map falls back in the same way.
SyncProgress readProgress(const storage::LocalDatabase &database)
{
    SyncProgress progress;
    const std::optional<QCborValue> stored = database.readMeta(meta::State);
    if (!stored || !stored->isMap())
        return progress;
    const QCborMap map = stored->toMap();
    progress.cursor = map.value(field("cursor")).toInteger(0);
    progress.lastSyncAt = map.value(field("lastSyncAt")).toString();
    progress.vaultUpdatedAt = cborToJson(map.value(field("vaultUpdatedAt")));
    progress.mirrorNeedsFull = map.value(field("mirrorNeedsFull")).toBool(false);
    progress.vaultDirty = map.value(field("vaultDirty")).toBool(false);
    return progress;
}

// Members in changes replace stored members with the same key; every other stored member stays as
// it was.
void updateProgress(storage::LocalDatabase &database, const QCborMap &changes)
{
    std::lock_guard lock(progressMutex);
    const std::optional<QCborValue> stored = database.readMeta(meta::State);
    QCborMap map = stored && stored->isMap() ? stored->toMap() : QCborMap();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        map.insert(it.key(), it.value());
    database.writeMeta(meta::State, map);
}

// Sets only cursor, vaultUpdatedAt and lastSyncAt, so mirrorNeedsFull and vaultDirty keep their
// stored values when the result goes through updateProgress.
QCborMap progressReset(const QJsonValue &vaultUpdatedAt)
{
    QCborMap changes;
    changes.insert(field("cursor"), 0);
    changes.insert(field("vaultUpdatedAt"), QCborValue::fromJsonValue(vaultUpdatedAt));
    changes.insert(field("lastSyncAt"), QCborValue(QCborValue::Null));
    return changes;
}

// Returns nothing when there is no key, no stored map, a record that fails to decrypt, or a
// decrypted config whose url is empty. The label meta:syncConfig used here matches the one
// writeConfig seals with.
std::optional<SyncConfig> readConfig(const storage::LocalDatabase &database, const crypto::VaultKeyPtr &key)
{
    if (!key)
        return std::nullopt;
    const std::optional<QCborValue> stored = database.readMeta(meta::Config);
    if (!stored || !stored->isMap())
        return std::nullopt;
    const QCborMap map = stored->toMap();
    try {
        const QByteArray plain = crypto::decryptRecord(*key,
            { map.value(field("iv")).toByteArray(), map.value(field("data")).toByteArray() },
            QStringLiteral("meta:syncConfig"));
        const QJsonObject object = QJsonDocument::fromJson(plain).object();
        SyncConfig config;
        config.url = object.value(field("url")).toString();
        config.token = object.value(field("token")).toString();
        config.deviceName = object.value(field("deviceName")).toString();
        config.mirror = object.value(field("mirror")).toBool();
        if (config.url.isEmpty())
            return std::nullopt;
        return config;
    } catch (const Error &) {
        return std::nullopt;
    }
}

void writeConfig(storage::LocalDatabase &database, const crypto::VaultKeyPtr &key, const SyncConfig &config)
{
    // Members in their documented order (QJsonDocument would sort them).
    const QByteArray plain = "{\"url\":" + jsonText(config.url) + ",\"token\":" + jsonText(config.token)
        + ",\"deviceName\":" + jsonText(config.deviceName) + ",\"mirror\":" + jsonText(config.mirror) + "}";
    const crypto::EncryptedRecord sealed = crypto::encryptRecord(*key, plain, QStringLiteral("meta:syncConfig"));
    QCborMap map;
    map.insert(field("iv"), sealed.iv);
    map.insert(field("data"), sealed.data);
    database.writeMeta(meta::Config, map);
}

// The static mutex keeps two threads from each finding no id and writing different ones. An empty
// stored string counts as no id and is replaced by a fresh UUID without braces.
QString deviceId(storage::LocalDatabase &database)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::optional<QCborValue> stored = database.readMeta(meta::DeviceId);
    if (stored && stored->isString() && !stored->toString().isEmpty())
        return stored->toString();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    database.writeMeta(meta::DeviceId, id);
    return id;
}

bool sameWrappedKey(const crypto::WrappedKey &a, const crypto::WrappedKey &b)
{
    return a.toTransportJson() == b.toTransportJson();
}

PassResult runPass(const PassContext &context)
{
    storage::LocalDatabase &database = *context.database;
    SyncClient client(context.config.url, context.config.token, context.timeoutMs);
    client.setOfflineCheck(context.offline);
    PassResult result;
    const QString device = deviceId(database);
    SyncProgress progress = readProgress(database);

    // A local key change that is not yet uploaded goes first, and the stored vaultUpdatedAt moves
    // to the server's answer. The getVault check below then sees this device's own upload as
    // already known, not as a password change.
    if (progress.vaultDirty) {
        progress.vaultUpdatedAt = client.putVault(context.localWrapped);
        QCborMap changes;
        changes.insert(field("vaultUpdatedAt"), QCborValue::fromJsonValue(progress.vaultUpdatedAt));
        changes.insert(field("vaultDirty"), false);
        updateProgress(database, changes);
    }
    if (const std::optional<ServerVault> server = client.getVault()) {
        // Only a vault time not seen before is examined. A different wrapped key then keeps the
        // server's key as pending and tells the caller, while the push and pull still run under
        // the current key.
        if (server->updatedAt != progress.vaultUpdatedAt) {
            if (!sameWrappedKey(server->key, context.localWrapped)) {
                database.writeMeta(meta::PendingVaultKey, storage::wrappedKeyToMeta(server->key));
                result.passwordChanged = true;
            }
            QCborMap changes;
            changes.insert(field("vaultUpdatedAt"), QCborValue::fromJsonValue(server->updatedAt));
            updateProgress(database, changes);
        }
    } else {
        // The server was erased (or is new): it gets everything again.
        const QJsonValue updatedAt = client.putVault(context.localWrapped);
        // Every row is marked changed before readChanges below, so the push uploads the whole
        // database again. The cursor goes back to 0 both in storage and in the local copy, so the
        // pull reads everything the server holds.
        database.markAllChanged();
        QCborMap changes;
        changes.insert(field("vaultUpdatedAt"), QCborValue::fromJsonValue(updatedAt));
        changes.insert(field("cursor"), 0);
        updateProgress(database, changes);
        progress.cursor = 0;
    }

    Applier applier { database, result, {} };

    // Push: batches of change entries, cut by count and by size; an entry
    // edited while its batch was under way keeps its newer time and goes in
    // the next pass.
    const QList<storage::ChangeEntry> changes = database.readChanges();
    // Deletion entries skip the row read; a non-deleted entry whose row is gone still passes the
    // empty optional on.
    const auto wireOf = [&](const storage::ChangeEntry &entry) {
        std::optional<storage::StoredRow> row;
        if (!entry.deleted)
            row = database.readRow(entry.table, entry.id);
        return SyncClient::toWire(entry, row, device);
    };
    // Example: 450 small entries go as batches of 200, 200 and 50. A large entry that would
    // overflow the byte budget ends its batch early and opens the next one.
    for (qsizetype start = 0; start < changes.size();) {
        QJsonArray items;
        qsizetype bytes = 0;
        qsizetype end = start;
        while (end < changes.size() && items.size() < PushBatchSize) {
            // An entry without room is read again for the next batch, after
            // this one's answer is applied.
            QJsonObject item = wireOf(changes.at(end));
            const qsizetype size = requestBytes(item);
            if (!items.isEmpty() && bytes + size > RequestBudgetBytes)
                break;
            items.append(item);
            bytes += size;
            ++end;
        }
        const QList<storage::ChangeEntry> batch = changes.mid(start, end - start);
        start = end;
        // If push throws, deleteChangesIfUnchanged is never reached, so the batch's entries stay
        // for the next pass.
        const QJsonArray current = client.push(items);
        // The server's answer is applied right after without skipping any device, so it can write
        // rows back locally.
        database.deleteChangesIfUnchanged(batch);
        applier.apply(current, QString());
        // Pushed addresses join result.addresses, so the readable copy also covers local edits and
        // not only received ones.
        for (const storage::ChangeEntry &entry : batch)
            result.addresses.append(entry.key);
        result.sent += int(batch.size());
    }

    // Pull: pages from the stored cursor, the cursor kept after every page.
    qint64 cursor = progress.cursor;
    // The cursor is stored after each page, so a failure mid-pull resumes from the last page
    // applied. A page that reports more but leaves the cursor unchanged ends the loop rather than
    // asking for the same page forever.
    for (;;) {
        const PullPage page = client.pull(cursor, PullPageSize);
        applier.apply(page.items, device);
        const bool moved = page.cursor != cursor;
        cursor = page.cursor;
        QCborMap changes;
        changes.insert(field("cursor"), cursor);
        updateProgress(database, changes);
        if (!page.more || !moved)
            break;
    }

    QCborMap done;
    // lastSyncAt is written only once push and pull have both finished without throwing.
    done.insert(field("lastSyncAt"), context.clock->nowIso());
    updateProgress(database, done);

    if (context.config.mirror) {
        // Progress is read again from storage rather than taken from the copy made at the start of
        // the pass.
        const SyncProgress now = readProgress(database);
        // mirrorNeedsFull is cleared only after sendMirror returns, so a full send that throws is
        // tried again next pass.
        if (now.mirrorNeedsFull) {
            QStringList all;
            for (const QString &store : storage::recordStoreNames()) {
                for (const storage::StoredRow &row : database.readRows(store))
                    all.append(storage::recordAddress(store, row.id));
            }
            sendMirror(client, context, all, true);
            QCborMap changes;
            changes.insert(field("mirrorNeedsFull"), false);
            updateProgress(database, changes);
        } else if (!result.addresses.isEmpty()) {
            // An address can appear twice, once pushed and once received; duplicates are dropped
            // and first-seen order is kept.
            QStringList unique;
            QSet<QString> seen;
            for (const QString &address : std::as_const(result.addresses)) {
                if (!seen.contains(address)) {
                    seen.insert(address);
                    unique.append(address);
                }
            }
            sendMirror(client, context, unique, false);
        }
    }
    return result;
}

} // namespace quillor::sync
