#pragma once

// The local database "quilapp": one SQLite file, quilapp.sqlite, in a folder
// private to the user (file 0600, folder 0700), at schema version 16.
//
// It holds one table per record store (id, iv, data: every record encrypted
// under the vault key with its record address as associated data), the plain
// `meta` rows (values kept as CBOR, so maps keep their member order and bytes
// stay bytes) and the change log `changes`, one entry per record address that
// changed on this device and is not yet accepted by the sync server.
//
// Every operation is synchronous and is one all-or-nothing transaction: a
// failure throws quillor::Error (kind Storage) and leaves rows, change log and
// meta exactly as they were. SQLite runs in WAL mode with synchronous=FULL,
// so a commit that returned is on disk.
//
// Threads: writes are meant for the GUI thread and are serialised on one
// write connection; encryption happens before the transaction opens. Reads
// (readAllRecords, readRows, readMeta, ...) may run on any number of worker
// threads at once: each borrows its own read-only connection from a pool and
// decrypts with its own cipher.
//
// The object must outlive every read and write in progress on other threads.
//
// Local-change listeners run synchronously on the writing thread after the
// commit of writeRecords, deleteRecords, clearStores and a writeBatch that
// touches records, in registration order. Nothing else notifies them.

#include "Clock.h"
#include "Crypto.h"
#include "StorageTypes.h"
#include "Subscription.h"
#include "WriteBatch.h"

#include <QCborValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quillor::storage {

class LocalDatabase {
public:
    static constexpr QLatin1StringView FileName { "quilapp.sqlite" };

    // Opens the database in folder, creating the folder, the file and the
    // stores as needed; an older database gets its missing stores added and
    // keeps its data. Throws Error::storage naming the file when the database
    // cannot be opened (unreadable, not a database, a folder in its place,
    // read-only, full disk). The clock gives every change entry its time.
    LocalDatabase(const QString &folder, const Clock &clock);
    // A closed database: open() later. Every operation on a closed database
    // throws a Storage error. The composition root opens at start-up so that
    // a failure reaches the "Can't open your data" screen.
    explicit LocalDatabase(const Clock &clock);
    // Opens (or re-opens) the database in folder; throws as the constructor
    // and leaves the database closed then. Not to be called while other
    // threads still read.
    void open(const QString &folder);
    bool isOpen() const;
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    const QString &filePath() const;

    // --- meta rows: plain, never logged, notify nobody ---------------------

    // The stored value, or nothing when there is no row.
    std::optional<QCborValue> readMeta(const QString &key) const;
    void writeMeta(const QString &key, const QCborValue &value);
    // Missing rows are no error.
    void deleteMeta(const QStringList &keys);

    // --- records -----------------------------------------------------------

    // Encrypts and writes whole records of one store, each with a change entry
    // (deleted false, one `at` for the call). An empty list does nothing.
    void writeRecords(
        const crypto::VaultKeyPtr &key, const QString &store, const QList<RecordData> &records);
    // Deletes rows (ids without a row are no error) and logs a deletion for
    // every id. An empty list does nothing.
    void deleteRecords(const QString &store, const QStringList &ids);
    // Empties the named stores in order, logging a deletion for every row that
    // was there. Listeners are notified also when the stores were empty.
    void clearStores(const QStringList &stores);
    // Writes puts and removes across stores and meta rows in one transaction.
    // The key may be null when the batch puts no records.
    void writeBatch(const crypto::VaultKeyPtr &key, const WriteBatch &batch);

    // Decrypts every row of a store, in ascending id order. Rows that do not
    // decrypt are listed by id and left in the database. Thread-safe.
    StoreContents readAllRecords(const crypto::VaultKeyPtr &key, const QString &store) const;

    // Rows exactly as stored, for sync and export. Thread-safe.
    QList<StoredRow> readRows(const QString &store) const;
    std::optional<StoredRow> readRow(const QString &store, const QString &id) const;
    // Up to `limit` rows from across the store (not a whole store's read),
    // to check which key the stored data is under. Thread-safe.
    QList<StoredRow> sampleRows(const QString &store, int limit) const;

    // Registers a listener without arguments; the returned handle removes it.
    [[nodiscard]] Subscription onLocalChange(std::function<void()> listener);

    // --- change log --------------------------------------------------------

    qint64 pendingChangeCount() const;
    // Change entries in record-address order; limit < 0 reads them all.
    QList<ChangeEntry> readChanges(qsizetype limit = -1) const;
    // Gives every row without a change entry one (deleted false, now);
    // existing entries stay as they are. Used before a first upload.
    void markAllChanged();
    // Removes the entries of a pushed batch that are still exactly as sent
    // (same `at` and `deleted`); entries changed meanwhile stay for the next
    // pass. Returns how many were removed.
    int deleteChangesIfUnchanged(const QList<ChangeEntry> &sent);
    // Removes the entries of these record addresses (seeded defaults are never
    // uploaded).
    void deleteChanges(const QStringList &addresses);

    // Applies server copies in one transaction over all record stores and the
    // change log, without notifying listeners. Items of unknown stores are
    // ignored. For each item: a local entry newer than the item's modifiedAt
    // wins and the item is skipped; otherwise the local entry is dropped (ties
    // go to the server) and the row is written as stored, or deleted.
    ApplyResult applyServerItems(const QList<ServerItem> &items);

    // --- whole database ----------------------------------------------------

    // Moves every record to another vault key in one transaction: rows that
    // decrypt under oldKey are re-encrypted under newKey, unreadable rows are
    // dropped, newWrapped becomes "vaultKey" and "syncConfig" (encrypted under
    // the old key) is deleted. The change log is untouched and nobody is
    // notified. Writes wait until it has finished; a write that still carries
    // oldKey afterwards is stored under newKey.
    void reencryptAll(const crypto::VaultKeyPtr &oldKey, const crypto::VaultKeyPtr &newKey,
        const crypto::WrappedKey &newWrapped);
    // Empties every record store and the change log and deletes the given
    // meta rows, in one transaction (a failed set-up returns to first run).
    void discardAllRecords(const QStringList &metaKeys);
    // Empties every store, meta and changes included.
    void eraseDatabase();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quillor::storage
