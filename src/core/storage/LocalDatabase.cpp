/*
 * Keeps the app's encrypted records, the sync change log and metadata in one SQLite file. One
 * write connection is guarded by writeMutex, and read-only connections come from a pool. Mutating
 * methods take writeMutex and run Private::write, so each is one transaction whose storage
 * failures become "Could not save your changes (...)". Reads borrow a Reader through
 * Private::read. Record payloads are encrypted by RecordCipher with the record's address as
 * context. Every logged record write adds or replaces an entry in the changes table, which sync
 * reads and later clears. Listeners hear of committed record writes. reencryptAll records
 * old-to-new key successions so that writes still holding a retired key use its replacement.
 */
#include "LocalDatabase.h"

#include "Database.h"
#include "Error.h"
#include "Statement.h"
#include "StoreNames.h"
#include "Transaction.h"
#include "WrappedKeyMeta.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillor::storage {

namespace {

const QString VaultKeyMeta = QStringLiteral("vaultKey");
const QString SyncConfigMeta = QStringLiteral("syncConfig");

QByteArray quoted(const QString &store)
{
    // Table names cannot be bound as parameters, so a store name goes into the SQL as a
    // double-quoted identifier. Callers check the name with requireRecordStore() first.
    return '"' + store.toUtf8() + '"';
}

QString withReason(const QString &sentence, const QString &reason)
{
    // Example: "Could not save your changes" with reason "database or disk is full" gives "Could
    // not save your changes (database or disk is full)."; an empty reason gives the sentence and a
    // period.
    return reason.isEmpty() ? sentence + QLatin1Char('.')
                            : QStringLiteral("%1 (%2).").arg(sentence, reason);
}

[[noreturn]] void throwSaveError(const Error &error)
{
    throw Error::storage(
        withReason(QStringLiteral("Could not save your changes"), error.message()));
}

[[noreturn]] void throwReadError(const Error &error)
{
    throw Error::storage(withReason(QStringLiteral("Could not read your data"), error.message()));
}

void requireRecordStore(const QString &store)
{
    if (!isRecordStore(store))
        throw Error::storage(QStringLiteral("There is no store named “%1”.").arg(store));
}

QString systemError()
{
    // errno must be read right after the failing call, before anything else can overwrite it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder and the file are private to the user. The file is created here
// with mode 0600 rather than by SQLite (which would use 0644 less the umask),
// and SQLite gives its -wal and -shm files the mode of the database file.
void preparePrivateFile(const QString &folder, const QString &path)
{
    const QFileInfo folderInfo(folder);
    // A file sitting where the folder should be is reported plainly, rather than as a failure of
    // mkpath.
    if (folderInfo.exists() && !folderInfo.isDir())
        throw Error::storage(QStringLiteral("%1 is not a folder").arg(folder));
    if (!QDir().mkpath(folder))
        throw Error::storage(QStringLiteral("the folder %1 could not be created").arg(folder));
    const QByteArray folderPath = QFile::encodeName(folder);
    // The mode is set even when the folder already existed, so a folder left with wider rights is
    // narrowed to the owner.
    if (::chmod(folderPath.constData(), 0700) != 0)
        throw Error::storage(systemError());

    const QByteArray filePath = QFile::encodeName(path);
    // O_CREAT without O_TRUNC opens an existing database untouched, and fchmod then narrows its
    // mode too.
    const int fd = ::open(filePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error::storage(systemError());
    const int changed = ::fchmod(fd, 0600);
    // The reason is captured before close(), which can change errno.
    const QString reason = changed == 0 ? QString() : systemError();
    ::close(fd);
    if (changed != 0)
        throw Error::storage(reason);
}

void createMissingStores(Database &db)
{
    // Creation and the version bump share one transaction, so a failed open leaves no half-made
    // set of stores.
    Transaction transaction(db);
    const qint64 version = db.queryInt("PRAGMA user_version");
    // Versions only ever add stores: whatever is missing is created empty and
    // existing data stays as it is.
    for (const StoreIntroduction &store : StoreHistory) {
        const QByteArray name = quoted(store.name);
        // meta and changes have their own shapes. Every other store holds only an id and the
        // encrypted iv and data, so nothing but the id is readable without the key.
        if (store.name == MetaStore) {
            db.exec(
                "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID");
        } else if (store.name == ChangesStore) {
            db.exec(
                "CREATE TABLE IF NOT EXISTS changes (key TEXT PRIMARY KEY, tbl TEXT NOT NULL,"
                " id TEXT NOT NULL, deleted INTEGER NOT NULL, at INTEGER NOT NULL) WITHOUT ROWID");
        } else {
            db.exec("CREATE TABLE IF NOT EXISTS " + name
                + " (id TEXT PRIMARY KEY, iv BLOB NOT NULL, data BLOB NOT NULL) WITHOUT ROWID");
        }
    }
    // A database from a newer version keeps its number: it has all our stores.
    if (version < SchemaVersion)
        db.exec("PRAGMA user_version = " + QByteArray::number(SchemaVersion));
    transaction.commit();
}

struct EncryptedPut {
    QString store;
    QString id;
    crypto::EncryptedRecord row;
};

// Listeners live apart from the database so that a Subscription can outlive
// it; entries are shared so a notification in progress keeps the one it is
// calling alive while it unsubscribes.
struct ListenerRegistry {
    struct Entry {
        std::function<void()> callback;
        bool active = true;
    };

    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;

    // The entries are copied under the lock, and the callbacks run without it, so a listener can
    // subscribe or unsubscribe without deadlocking on the mutex.
    void notify()
    {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = entries;
        }
        for (const auto &entry : snapshot) {
            {
                std::lock_guard lock(mutex);
                // active is checked again for each entry, so a listener unsubscribed by an earlier
                // callback in this same pass is not called.
                if (!entry->active)
                    continue;
            }
            // The change is committed whatever a listener does; one that
            // throws must not keep the others from running or make the
            // caller believe its write failed.
            try {
                entry->callback();
            } catch (...) {
            }
        }
    }
};

} // namespace

struct LocalDatabase::Private {
    explicit Private(const Clock &clock)
        : clock(clock)
    {
    }

    QString path;
    const Clock &clock;

    // Every write method, and each lookup of the current key, takes this mutex, so writes run one
    // at a time on the single writer.
    std::mutex writeMutex; // guards writer and successions
    std::unique_ptr<Database> writer;
    // Keys retired by reencryptAll and the key that replaced each. Held
    // weakly: once nobody holds an old key, no write can carry it.
    std::vector<
        std::pair<std::weak_ptr<const crypto::VaultKey>, std::weak_ptr<const crypto::VaultKey>>>
        successions;

    std::mutex readersMutex;
    // Read-only connections that Readers have returned. open() and eraseDatabase() empty the pool
    // so that later reads open fresh connections.
    std::vector<std::unique_ptr<Database>> idleReaders;

    // Shared so that Subscriptions can hold it weakly and still unsubscribe safely after the
    // database is gone.
    std::shared_ptr<ListenerRegistry> listeners = std::make_shared<ListenerRegistry>();

    // A read-only connection borrowed for one read, returned to the pool.
    class Reader {
    public:
        explicit Reader(Private &owner)
            : m_owner(owner)
        {
            {
                // The lock covers only taking from the pool; opening a new connection below
                // happens outside it.
                std::lock_guard lock(owner.readersMutex);
                if (!owner.idleReaders.empty()) {
                    m_db = std::move(owner.idleReaders.back());
                    owner.idleReaders.pop_back();
                }
            }
            if (!m_db) {
                // A new reader opens the current path read-only and throws Error::storage when it
                // cannot.
                m_db = std::make_unique<Database>(owner.path, Database::Mode::ReadOnly);
                // Whole-store reads walk every page: mapping the file saves a
                // system call and a copy per page.
                m_db->exec("PRAGMA mmap_size = 268435456");
            }
        }
        ~Reader()
        {
            std::lock_guard lock(m_owner.readersMutex);
            // The destructor returns the connection to the pool even when the read threw.
            m_owner.idleReaders.push_back(std::move(m_db));
        }
        Database &db() { return *m_db; }

    private:
        Private &m_owner;
        std::unique_ptr<Database> m_db;
    };

    void requireOpen() const
    {
        // isOpen() is false before open() and after an open() that failed.
        if (!writer)
            throw Error::storage(QStringLiteral("the database is not open"));
    }

    // Must be called with writeMutex held.
    crypto::VaultKeyPtr currentKey(crypto::VaultKeyPtr key)
    {
        // A null key means the vault is locked.
        if (!key)
            throw Error::locked();
        // Follows retired-to-successor links, so a key retired twice still reaches the newest.
        // With successions A→B and B→C, key A becomes B on the first pass and C on the second. The
        // number of passes is bounded by the number of successions, so a cycle cannot loop
        // forever. A successor that nobody holds any more throws locked.
        for (std::size_t hops = 0; hops <= successions.size(); ++hops) {
            bool moved = false;
            for (const auto &[retired, successor] : successions) {
                if (retired.lock() == key) {
                    key = successor.lock();
                    if (!key)
                        throw Error::locked();
                    moved = true;
                    break;
                }
            }
            if (!moved)
                break;
        }
        return key;
    }

    void forgetExpiredSuccessions()
    {
        // A pair whose retired key is gone can never match a write again.
        std::erase_if(successions, [](const auto &pair) { return pair.first.expired(); });
    }

    // Runs body inside one write transaction; any storage failure becomes
    // "Could not save your changes (...)" and the transaction rolls back.
    template <typename Body> void write(Body &&body)
    {
        try {
            requireOpen();
            // Transaction rolls back in its destructor unless commit() ran, so an exception from
            // body undoes everything it wrote.
            Transaction transaction(*writer);
            body(*writer);
            transaction.commit();
        } catch (const Error &error) {
            // Errors of other kinds, such as locked, pass through unchanged.
            if (error.kind() != Error::Kind::Storage)
                throw;
            throwSaveError(error);
        }
    }

    // The return type is whatever body returns, so read() can yield rows, counts or optionals.
    template <typename Body> auto read(Body &&body) -> decltype(body(std::declval<Database &>()))
    {
        try {
            requireOpen();
            // The Reader goes back to the pool when this scope ends, whether body returns or
            // throws.
            Reader reader(*this);
            return body(reader.db());
        } catch (const Error &error) {
            if (error.kind() != Error::Kind::Storage)
                throw;
            throwReadError(error);
        }
    }
};

namespace {

void putRow(Database &db, const QString &store, const QString &id, const QByteArray &iv,
    const QByteArray &data)
{
    // The prepared statement comes from the connection's pool for each call; StoreWriter below
    // keeps its statements for a whole run instead.
    Statement put(
        db, "INSERT OR REPLACE INTO " + quoted(store) + " (id, iv, data) VALUES (?1, ?2, ?3)");
    put.bind(1, id);
    put.bindBlob(2, iv);
    put.bindBlob(3, data);
    put.run();
}

void deleteRow(Database &db, const QString &store, const QString &id)
{
    Statement remove(db, "DELETE FROM " + quoted(store) + " WHERE id = ?1");
    remove.bind(1, id);
    remove.run();
}

void putMetaRow(Database &db, const QString &key, const QByteArray &cbor)
{
    Statement put(db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
    put.bind(1, key);
    put.bindBlob(2, cbor);
    put.run();
}

void deleteMetaRow(Database &db, const QString &key)
{
    Statement remove(db, "DELETE FROM meta WHERE key = ?1");
    remove.bind(1, key);
    remove.run();
}

void emptyStore(Database &db, const QString &store)
{
    db.exec("DELETE FROM " + quoted(store));
}

// Writes the rows and change entries of one store, keeping its prepared
// statements for the whole run instead of fetching them per row.
class StoreWriter {
public:
    StoreWriter(Database &db, const QString &store)
        : m_store(store)
        , m_prefix(store + QLatin1Char(':'))
        , m_put(
              db, "INSERT OR REPLACE INTO " + quoted(store) + " (id, iv, data) VALUES (?1, ?2, ?3)")
        , m_remove(db, "DELETE FROM " + quoted(store) + " WHERE id = ?1")
        , m_log(db,
              "INSERT OR REPLACE INTO changes (key, tbl, id, deleted, at) VALUES (?1, ?2, ?3, ?4, "
              "?5)")
        , m_unlog(db, "DELETE FROM changes WHERE key = ?1")
    {
        // The store column of the log entry is bound once here rather than for each row.
        m_log.bind(2, store);
    }

    const QString &store() const { return m_store; }

    void put(const QString &id, const QByteArray &iv, const QByteArray &data)
    {
        m_put.bind(1, id);
        m_put.bindBlob(2, iv);
        m_put.bindBlob(3, data);
        m_put.run();
    }

    void remove(const QString &id)
    {
        m_remove.bind(1, id);
        m_remove.run();
    }

    void log(const QString &id, bool deleted, qint64 at)
    {
        // The change key is the store, a colon and the id; for example, record "abc" in "tasks"
        // gets "tasks:abc".
        m_log.bind(1, m_prefix + id);
        m_log.bind(3, id);
        // The deleted flag is stored as 0 or 1.
        m_log.bind(4, qint64(deleted));
        m_log.bind(5, at);
        m_log.run();
    }

    void unlog(const QString &id)
    {
        m_unlog.bind(1, m_prefix + id);
        m_unlog.run();
    }

private:
    QString m_store;
    QString m_prefix;
    Statement m_put;
    Statement m_remove;
    Statement m_log;
    Statement m_unlog;
};

StoredRow storedRow(const Statement &query)
{
    // The column order matches each SELECT that uses it: id, iv, data.
    return { query.columnText(0), query.columnBlob(1), query.columnBlob(2) };
}

} // namespace

LocalDatabase::LocalDatabase(const Clock &clock)
    : d(std::make_unique<Private>(clock))
{
}

LocalDatabase::LocalDatabase(const QString &folder, const Clock &clock)
    : LocalDatabase(clock)
{
    // Any failure in open() propagates, so this constructor either opens the database or throws.
    open(folder);
}

bool LocalDatabase::isOpen() const
{
    return d->writer != nullptr;
}

void LocalDatabase::open(const QString &folder)
{
    // writeMutex is held so that no write runs against a connection that is being replaced.
    std::lock_guard writeLock(d->writeMutex);
    {
        std::lock_guard lock(d->readersMutex);
        // Readers of the previous file are dropped before the path changes.
        d->idleReaders.clear();
    }
    d->writer.reset();
    d->path = QDir(folder).filePath(FileName);
    try {
        preparePrivateFile(folder, d->path);
        d->writer = std::make_unique<Database>(d->path, Database::Mode::ReadWriteCreate);
        // SQLite can fall back to a read-only connection when the file is not writable, so this is
        // checked explicitly.
        if (d->writer->isReadOnly())
            throw Error::storage(QStringLiteral("the file is read-only"));
        // The first statement to read the file: a file that is not a database
        // fails here.
        Statement journal(*d->writer, "PRAGMA journal_mode = WAL");
        if (!journal.step()
            || journal.columnText(0).compare(QLatin1StringView("wal"), Qt::CaseInsensitive) != 0)
            throw Error::storage(QStringLiteral("write-ahead logging is not available"));
        journal.reset();
        d->writer->exec("PRAGMA synchronous = FULL");
        // What is deleted is overwritten with zeros, not left in free space.
        d->writer->exec("PRAGMA secure_delete = ON");
        createMissingStores(*d->writer);
    } catch (const Error &error) {
        // The writer is dropped so that isOpen() reports false. The message wraps the reason, for
        // example "Could not open the database at /data/x (the file is read-only)."
        d->writer.reset();
        throw Error::storage(withReason(QStringLiteral("Could not open the database at %1")
                                            .arg(QDir::toNativeSeparators(d->path)),
            error.message()));
    }
}

LocalDatabase::~LocalDatabase()
{
    // Readers are closed before the writer.
    d->idleReaders.clear();
    d->writer.reset();
}

const QString &LocalDatabase::filePath() const
{
    return d->path;
}

std::optional<QCborValue> LocalDatabase::readMeta(const QString &key) const
{
    const std::optional<QByteArray> bytes = d->read([&](Database &db) -> std::optional<QByteArray> {
        Statement query(db, "SELECT value FROM meta WHERE key = ?1");
        query.bind(1, key);
        if (!query.step())
            return std::nullopt;
        return query.columnBlob(0);
    });
    // A missing key returns nullopt; a stored value that fails to parse as CBOR throws with the
    // key's name.
    if (!bytes)
        return std::nullopt;
    QCborParserError error;
    QCborValue value = QCborValue::fromCbor(*bytes, &error);
    if (error.error != QCborError::NoError)
        throw Error::storage(
            QStringLiteral("Could not read your data (the stored “%1” is damaged).").arg(key));
    return value;
}

void LocalDatabase::writeMeta(const QString &key, const QCborValue &value)
{
    WriteBatch batch;
    batch.putMeta(key, value);
    // A null key is fine here because a cipher is only made for record puts.
    writeBatch(nullptr, batch);
}

void LocalDatabase::deleteMeta(const QStringList &keys)
{
    WriteBatch batch;
    for (const QString &key : keys)
        batch.removeMeta(key);
    writeBatch(nullptr, batch);
}

void LocalDatabase::writeRecords(
    const crypto::VaultKeyPtr &key, const QString &store, const QList<RecordData> &records)
{
    WriteBatch batch;
    batch.reserve(records.size());
    for (const RecordData &record : records)
        batch.put(store, record.id, record.json);
    writeBatch(key, batch);
}

void LocalDatabase::deleteRecords(const QString &store, const QStringList &ids)
{
    WriteBatch batch;
    batch.reserve(ids.size());
    for (const QString &id : ids)
        batch.remove(store, id);
    writeBatch(nullptr, batch);
}

void LocalDatabase::writeBatch(const crypto::VaultKeyPtr &key, const WriteBatch &batch)
{
    // An empty batch touches nothing and notifies no one.
    if (batch.isEmpty())
        return;
    using Action = WriteBatch::Action;
    // Records are written sorted by store and id: inserting in key order keeps
    // the B-tree pages at hand and makes large writes several times faster.
    // The sort is stable, so operations on one record keep their order;
    // operations on different records, and meta rows, are independent.
    std::vector<const WriteBatch::Operation *> records;
    std::vector<const WriteBatch::Operation *> meta;
    for (const WriteBatch::Operation &operation : batch.operations()) {
        if (operation.action == Action::Put || operation.action == Action::PutUnlogged
            || operation.action == Action::Remove) {
            // An unknown store throws here, before any lock is taken or anything is written.
            requireRecordStore(operation.store);
            records.push_back(&operation);
        } else {
            meta.push_back(&operation);
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const auto *a, const auto *b) {
        const int byStore = a->store.compare(b->store);
        // Ordering is by store, then by record key; stability keeps a put and a later remove of
        // one record in batch order.
        return byStore != 0 ? byStore < 0 : a->key < b->key;
    });
    // CBOR is encoded before the lock is taken. metaValues lines up with meta by index, and a
    // removal gets an empty placeholder.
    std::vector<QByteArray> metaValues;
    for (const WriteBatch::Operation *operation : meta)
        metaValues.push_back(
            operation->action == Action::PutMeta ? operation->value.toCbor() : QByteArray());

    {
        std::lock_guard lock(d->writeMutex);
        // Encrypt first, under the write lock: a reencryptAll running on
        // another thread has then either finished (and this write is encrypted
        // under the key that replaced ours) or not started.
        std::vector<crypto::EncryptedRecord> encrypted(records.size());
        std::unique_ptr<crypto::RecordCipher> cipher;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i]->action == Action::Remove)
                continue;
            // The cipher is made lazily, so a batch of only removals and meta entries needs no key
            // and accepts a null one.
            if (!cipher)
                cipher = std::make_unique<crypto::RecordCipher>(d->currentKey(key));
            // The record's address is passed as the cipher's context, so the ciphertext is bound
            // to this store and id.
            encrypted[i] = cipher->encrypt(
                records[i]->json, recordAddress(records[i]->store, records[i]->key).toUtf8());
        }

        // One timestamp covers every change entry in the batch.
        const qint64 at = d->clock.nowMs();
        d->write([&](Database &db) {
            std::optional<StoreWriter> writer;
            for (std::size_t i = 0; i < records.size(); ++i) {
                const WriteBatch::Operation &operation = *records[i];
                // Because records are sorted by store, a new StoreWriter is built once per store
                // rather than once per row.
                if (!writer || writer->store() != operation.store)
                    writer.emplace(db, operation.store);
                if (operation.action == Action::Remove)
                    writer->remove(operation.key);
                else
                    writer->put(operation.key, encrypted[i].iv, encrypted[i].data);
                // PutUnlogged clears any pending change entry for the record instead of adding
                // one. Put and Remove log an entry, with deleted set for Remove.
                if (operation.action == Action::PutUnlogged)
                    writer->unlog(operation.key);
                else
                    writer->log(operation.key, operation.action == Action::Remove, at);
            }
            for (std::size_t i = 0; i < meta.size(); ++i) {
                if (meta[i]->action == Action::PutMeta)
                    putMetaRow(db, meta[i]->key, metaValues[i]);
                else
                    deleteMetaRow(db, meta[i]->key);
            }
        });
    }
    // Listeners run after the lock is released and only when records changed; a batch of only meta
    // entries notifies no one.
    if (batch.touchesRecords())
        d->listeners->notify();
}

void LocalDatabase::clearStores(const QStringList &stores)
{
    if (stores.isEmpty())
        return;
    // Every name is checked before anything is written.
    for (const QString &store : stores)
        requireRecordStore(store);
    {
        std::lock_guard lock(d->writeMutex);
        const qint64 at = d->clock.nowMs();
        d->write([&](Database &db) {
            for (const QString &store : stores) {
                // Before the store is emptied, each of its rows gets a deletion entry built in SQL
                // from the rows' own ids. REPLACE overwrites any earlier put entry for the same
                // record.
                Statement log(db,
                    "INSERT OR REPLACE INTO changes (key, tbl, id, deleted, at)"
                    " SELECT ?1 || id, ?2, id, 1, ?3 FROM "
                        + quoted(store));
                log.bind(1, store + QLatin1Char(':'));
                log.bind(2, store);
                log.bind(3, at);
                log.run();
                emptyStore(db, store);
            }
        });
    }
    d->listeners->notify();
}

StoreContents LocalDatabase::readAllRecords(
    const crypto::VaultKeyPtr &key, const QString &store) const
{
    requireRecordStore(store);
    crypto::VaultKeyPtr effectiveKey;
    {
        // Only the short key lookup needs the write lock; the reading itself
        // runs beside writes and other reads.
        std::lock_guard lock(d->writeMutex);
        effectiveKey = d->currentKey(key);
    }
    crypto::RecordCipher cipher(effectiveKey);
    const QByteArray prefix = store.toUtf8() + ':';

    return d->read([&](Database &db) {
        StoreContents contents;
        Statement query(db, "SELECT id, iv, data FROM " + quoted(store) + " ORDER BY id");
        QByteArray context = prefix;
        QByteArray plaintext;
        while (query.step()) {
            const QByteArrayView id = query.columnTextUtf8(0);
            const QByteArrayView iv = query.columnBlobView(1);
            const QByteArrayView data = query.columnBlobView(2);
            // The context buffer is reused: it is cut back to the "store:" prefix and the id
            // appended, so no buffer is allocated per row.
            context.truncate(prefix.size());
            context.append(id);
            // A row that fails to decrypt is reported in unreadableIds instead of failing the
            // whole read.
            if (cipher.decrypt(iv.data(), iv.size(), data.data(), data.size(), context, plaintext))
                contents.records.append({ QString::fromUtf8(id), plaintext });
            else
                contents.unreadableIds.append(QString::fromUtf8(id));
        }
        return contents;
    });
}

QList<StoredRow> LocalDatabase::readRows(const QString &store) const
{
    requireRecordStore(store);
    return d->read([&](Database &db) {
        QList<StoredRow> rows;
        Statement query(db, "SELECT id, iv, data FROM " + quoted(store) + " ORDER BY id");
        while (query.step())
            rows.append(storedRow(query));
        return rows;
    });
}

QList<StoredRow> LocalDatabase::sampleRows(const QString &store, int limit) const
{
    requireRecordStore(store);
    return d->read([&](Database &db) {
        QList<StoredRow> rows;
        // Spread over the store: ids are random, so the first rows after a
        // few evenly spaced hexadecimal prefixes are rows from all over it.
        for (int i = 0; i < limit; ++i) {
            // Example: a limit of 4 gives the start points "", "4", "8" and "c", and the first row
            // at or after each is taken. A limit above 16 repeats start points, and a small store
            // can return the same row twice; duplicates are skipped, so fewer than limit rows may
            // come back.
            const QString from = i == 0 ? QString() : QString::number(i * 16 / limit, 16);
            Statement query(db, "SELECT id, iv, data FROM " + quoted(store) + " WHERE id >= ?1 ORDER BY id LIMIT 1");
            query.bind(1, from);
            if (!query.step())
                continue;
            StoredRow row = storedRow(query);
            const bool already = std::any_of(rows.cbegin(), rows.cend(), [&row](const StoredRow &seen) { return seen.id == row.id; });
            if (!already)
                rows.append(std::move(row));
        }
        return rows;
    });
}

std::optional<StoredRow> LocalDatabase::readRow(const QString &store, const QString &id) const
{
    requireRecordStore(store);
    return d->read([&](Database &db) -> std::optional<StoredRow> {
        Statement query(db, "SELECT id, iv, data FROM " + quoted(store) + " WHERE id = ?1");
        query.bind(1, id);
        if (!query.step())
            return std::nullopt;
        return storedRow(query);
    });
}

Subscription LocalDatabase::onLocalChange(std::function<void()> listener)
{
    // The entry is shared between the registry and the Subscription, so either can mark it
    // inactive.
    auto entry = std::make_shared<ListenerRegistry::Entry>();
    entry->callback = std::move(listener);
    {
        std::lock_guard lock(d->listeners->mutex);
        d->listeners->entries.push_back(entry);
    }
    // Held weakly, so a Subscription does not keep the registry alive. Once the registry is gone,
    // unsubscribing does nothing.
    std::weak_ptr<ListenerRegistry> registry = d->listeners;
    return Subscription([registry, entry] {
        if (const auto listeners = registry.lock()) {
            std::lock_guard lock(listeners->mutex);
            // active is cleared under the lock, so a notify pass in progress skips this entry even
            // though it holds a copy.
            entry->active = false;
            std::erase(listeners->entries, entry);
        }
    });
}

qint64 LocalDatabase::pendingChangeCount() const
{
    return d->read([](Database &db) { return db.queryInt("SELECT count(*) FROM changes"); });
}

QList<ChangeEntry> LocalDatabase::readChanges(qsizetype limit) const
{
    return d->read([&](Database &db) {
        QList<ChangeEntry> entries;
        Statement query(db, "SELECT key, tbl, id, deleted, at FROM changes ORDER BY key LIMIT ?1");
        // A negative limit becomes -1, which SQLite's LIMIT treats as no limit.
        query.bind(1, qint64(limit < 0 ? -1 : limit));
        while (query.step()) {
            entries.append({ query.columnText(0), query.columnText(1), query.columnText(2),
                query.columnInt(3) != 0, query.columnInt(4) });
        }
        return entries;
    });
}

void LocalDatabase::markAllChanged()
{
    std::lock_guard lock(d->writeMutex);
    const qint64 at = d->clock.nowMs();
    d->write([&](Database &db) {
        for (const QString &store : recordStoreNames()) {
            // IGNORE keeps existing entries as they are, including deletion entries and their
            // timestamps; only records without an entry get a new "changed" entry.
            Statement mark(db,
                "INSERT OR IGNORE INTO changes (key, tbl, id, deleted, at)"
                " SELECT ?1 || id, ?2, id, 0, ?3 FROM "
                    + quoted(store));
            mark.bind(1, store + QLatin1Char(':'));
            mark.bind(2, store);
            mark.bind(3, at);
            mark.run();
        }
    });
}

int LocalDatabase::deleteChangesIfUnchanged(const QList<ChangeEntry> &sent)
{
    if (sent.isEmpty())
        return 0;
    int removed = 0;
    std::lock_guard lock(d->writeMutex);
    d->write([&](Database &db) {
        // removed is reset inside the body as well as before it.
        removed = 0;
        for (const ChangeEntry &entry : sent) {
            // An entry is removed only if its time and deleted flag still match what was sent. A
            // record edited again since then carries a newer time and stays pending.
            Statement remove(db, "DELETE FROM changes WHERE key = ?1 AND at = ?2 AND deleted = ?3");
            remove.bind(1, entry.key);
            remove.bind(2, entry.at);
            remove.bind(3, qint64(entry.deleted));
            remove.run();
            removed += db.changes();
        }
    });
    return removed;
}

void LocalDatabase::deleteChanges(const QStringList &addresses)
{
    if (addresses.isEmpty())
        return;
    std::lock_guard lock(d->writeMutex);
    d->write([&](Database &db) {
        for (const QString &address : addresses) {
            Statement remove(db, "DELETE FROM changes WHERE key = ?1");
            remove.bind(1, address);
            remove.run();
        }
    });
}

ApplyResult LocalDatabase::applyServerItems(const QList<ServerItem> &items)
{
    ApplyResult result;
    // Items for tables that are not record stores are dropped without error.
    QList<const ServerItem *> known;
    for (const ServerItem &item : items) {
        if (isRecordStore(item.table))
            known.append(&item);
    }
    if (known.isEmpty())
        return result;

    std::lock_guard lock(d->writeMutex);
    d->write([&](Database &db) {
        // The result is reset inside the body as well as before it.
        result = {};
        // The local entries as they were before this batch: two items for one
        // record are both judged against the local change, not each other.
        QHash<QString, qint64> localAt;
        for (const ServerItem *item : std::as_const(known)) {
            const QString address = recordAddress(item->table, item->id);
            Statement query(db, "SELECT at FROM changes WHERE key = ?1");
            query.bind(1, address);
            if (query.step())
                localAt.insert(address, query.columnInt(0));
        }
        QSet<QString> stores;
        for (const ServerItem *item : std::as_const(known)) {
            const QString address = recordAddress(item->table, item->id);
            const auto local = localAt.constFind(address);
            if (local != localAt.cend()) {
                // A local change newer than the server's item wins: the item is skipped and the
                // local entry stays to be sent. Otherwise the server wins and the pending entry is
                // dropped. Example: local at 500 against modifiedAt 400 is skipped; against
                // modifiedAt 500 the item is applied, so ties go to the server.
                if (*local > item->modifiedAt)
                    continue;
                Statement remove(db, "DELETE FROM changes WHERE key = ?1");
                remove.bind(1, address);
                remove.run();
            }
            // A deleted flag, or a missing iv or data, removes the local row. Otherwise the
            // server's iv and data are stored as given. No change entry is logged and listeners
            // are not notified.
            if (item->deleted || item->iv.isEmpty() || item->data.isEmpty())
                deleteRow(db, item->table, item->id);
            else
                putRow(db, item->table, item->id, item->iv, item->data);
            ++result.applied;
            // Each touched store is listed once, in the order first seen.
            if (!stores.contains(item->table)) {
                stores.insert(item->table);
                result.stores.append(item->table);
            }
            result.addresses.append(address);
        }
    });
    return result;
}

void LocalDatabase::reencryptAll(const crypto::VaultKeyPtr &oldKey,
    const crypto::VaultKeyPtr &newKey, const crypto::WrappedKey &newWrapped)
{
    if (!oldKey || !newKey)
        throw Error::locked();
    // The wrapped key is encoded before the lock is taken.
    const QByteArray wrappedMeta = wrappedKeyToMeta(newWrapped).toCbor();

    // The whole move is one transaction under the write lock: no write can
    // land between reading a store and writing it back, and a write waiting
    // for the lock is afterwards encrypted under the new key.
    std::lock_guard lock(d->writeMutex);
    crypto::RecordCipher oldCipher(oldKey);
    crypto::RecordCipher newCipher(newKey);
    d->write([&](Database &db) {
        for (const QString &store : recordStoreNames()) {
            const QByteArray prefix = store.toUtf8() + ':';
            std::vector<StoredRow> rows;
            {
                Statement query(db, "SELECT id, iv, data FROM " + quoted(store));
                QByteArray context;
                QByteArray plaintext;
                while (query.step()) {
                    const QByteArrayView id = query.columnTextUtf8(0);
                    const QByteArrayView iv = query.columnBlobView(1);
                    const QByteArrayView data = query.columnBlobView(2);
                    context = prefix;
                    context.append(id);
                    // Rows the old key cannot open are not collected, so the emptyStore() below
                    // leaves them out of the rewritten store.
                    if (!oldCipher.decrypt(
                            iv.data(), iv.size(), data.data(), data.size(), context, plaintext))
                        continue;
                    // The same address context is used for the new encryption, so readAllRecords
                    // can open the row under the new key.
                    crypto::EncryptedRecord moved = newCipher.encrypt(plaintext, context);
                    rows.push_back(
                        { QString::fromUtf8(id), std::move(moved.iv), std::move(moved.data) });
                }
            }
            // Emptying and rewriting happen inside one transaction, so a failure restores the old
            // rows.
            emptyStore(db, store);
            for (const StoredRow &row : rows)
                putRow(db, store, row.id, row.iv, row.data);
        }
        // The new wrapped key replaces the stored one, and the stored sync configuration is
        // removed in the same transaction.
        putMetaRow(db, VaultKeyMeta, wrappedMeta);
        deleteMetaRow(db, SyncConfigMeta);
    });
    // The succession is recorded only after the commit, because write() throws otherwise.
    // Re-encrypting under the same key records nothing.
    if (oldKey != newKey) {
        d->forgetExpiredSuccessions();
        d->successions.emplace_back(oldKey, newKey);
    }
}

void LocalDatabase::discardAllRecords(const QStringList &metaKeys)
{
    std::lock_guard lock(d->writeMutex);
    d->write([&](Database &db) {
        // Only the listed meta keys are deleted; all other meta rows stay. Listeners are not
        // notified.
        for (const QString &store : recordStoreNames())
            emptyStore(db, store);
        db.exec("DELETE FROM changes");
        for (const QString &key : metaKeys)
            deleteMetaRow(db, key);
    });
}

void LocalDatabase::eraseDatabase()
{
    std::lock_guard lock(d->writeMutex);
    d->write([&](Database &db) {
        for (const QString &store : recordStoreNames())
            emptyStore(db, store);
        db.exec("DELETE FROM changes");
        db.exec("DELETE FROM meta");
    });
    // Deleted rows stay readable in free pages and in the write-ahead log
    // (plain settings, record addresses, old wrapped keys). Rebuilding the
    // file and emptying the log leaves none of them on disk. Pooled readers
    // still map the old, longer file: they go, and new ones map the new one.
    {
        std::lock_guard readersLock(d->readersMutex);
        // Pooled readers are dropped before the file is rebuilt.
        d->idleReaders.clear();
    }
    try {
        d->requireOpen();
        // The first checkpoint moves the log into the file. VACUUM rebuilds the file without free
        // pages and writes through the log in WAL mode. The second checkpoint empties the log
        // again.
        d->writer->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        d->writer->exec("VACUUM");
        d->writer->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const Error &error) {
        throwSaveError(error);
    }
}

} // namespace quillor::storage
