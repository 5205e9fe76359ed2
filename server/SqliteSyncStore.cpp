/*
 * Implements the sync store on one SQLite file in WAL mode. A single writer connection, serialised
 * by the write mutex, does every write, and vault reads and pulls use a small pool of reader
 * connections. Concurrent pushes queue up, and one waiting thread writes the whole queue in one
 * transaction, each push inside its own savepoint. After each write commits, noteWrite flags the
 * background thread, which runs the WAL checkpoints, since automatic checkpoints are off.
 */
#include "SqliteSyncStore.h"

#include "Database.h"
#include "Error.h"
#include "Statement.h"
#include "Transaction.h"

#include <QString>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace quillor::server {

using storage::Database;
using storage::Statement;
using storage::Transaction;

namespace {

constexpr int SchemaVersion = 1;

QByteArrayView view(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

std::string text(QByteArrayView bytes)
{
    return std::string(bytes.data(), size_t(bytes.size()));
}

std::unique_ptr<Database> openConnection(const std::string &path)
{
    // WAL lets readers see the last commit while the writer works, and synchronous=FULL syncs the
    // log at each commit.
    auto db
        = std::make_unique<Database>(QString::fromStdString(path), Database::Mode::ReadWriteCreate);
    // Checkpoints are the checkpoint thread's (see the header).
    db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;");
    return db;
}

// The column order is store, id, iv, data, deleted, modified_at, device; a deleted item's iv and
// data stay empty.
WireItem readItem(const Statement &row)
{
    WireItem item;
    item.table = text(row.columnTextUtf8(0));
    item.id = text(row.columnTextUtf8(1));
    item.deleted = row.columnInt(4) != 0;
    if (!item.deleted) {
        item.iv = text(row.columnBlobView(2));
        item.data = text(row.columnBlobView(3));
    }
    item.modifiedAt = row.columnInt(5);
    item.device = text(row.columnTextUtf8(6));
    return item;
}

} // namespace

SqliteSyncStore::SqliteSyncStore(const std::string &path)
    : m_path(path)
{
    // The file holds only encrypted rows, but its owner alone reads it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // open applies mode 0600 only when it creates the file, and an existing file keeps its own
    // mode. The descriptor is closed at once because SQLite opens the file itself.
    if (fd < 0)
        throw Error::storage(
            QStringLiteral("Could not open %1.").arg(QString::fromStdString(path)));
    ::close(fd);

    m_writer = openConnection(path);
    Transaction transaction(*m_writer);
    // The check and the creation share one transaction, so a failure leaves the version at 0 and
    // the next start tries again.
    if (m_writer->queryInt("PRAGMA user_version") < SchemaVersion) {
        m_writer->exec(
            "CREATE TABLE IF NOT EXISTS items("
            " store TEXT NOT NULL, id TEXT NOT NULL, iv BLOB, data BLOB,"
            " deleted INTEGER NOT NULL, modified_at INTEGER NOT NULL, device TEXT NOT NULL,"
            " seq INTEGER NOT NULL UNIQUE, PRIMARY KEY(store, id)) WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS vault("
            " id INTEGER PRIMARY KEY CHECK (id = 1), body TEXT NOT NULL,"
            " updated_at INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS counters("
            " name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
            "INSERT OR IGNORE INTO counters(name, value) VALUES ('seq', 0), ('vault', 0);"
            "PRAGMA user_version = 1;");
    }
    transaction.commit();
    // The thread starts only after the schema commits; if anything above throws, the destructor
    // does not run and there is no thread to join.
    m_checkpointer = std::thread([this] { checkpointLoop(); });
}

SqliteSyncStore::~SqliteSyncStore()
{
    {
        std::lock_guard lock(m_checkpointMutex);
        // Set under the mutex so the wait's predicate cannot miss it.
        m_stopping = true;
    }
    m_checkpointWake.notify_all();
    // join returns after the loop's final TRUNCATE checkpoint.
    m_checkpointer.join();
}

void SqliteSyncStore::checkpointLoop()
{
    std::unique_ptr<Database> db;
    std::unique_lock lock(m_checkpointMutex);
    for (;;) {
        // Wakes every 500 ms, or at once when stopping.
        m_checkpointWake.wait_for(lock, std::chrono::milliseconds(500), [&] { return m_stopping; });
        const bool stopping = m_stopping;
        if (!m_written && !stopping)
            continue;
        // Cleared before the checkpoint, so a write that commits meanwhile sets it again and gets
        // another pass.
        m_written = false;
        // The mutex is released while checkpointing, so noteWrite does not block writers.
        lock.unlock();
        try {
            if (!db)
                db = openConnection(m_path);
            // PASSIVE never waits for the writer or readers; the last one
            // before stopping leaves an empty log behind.
            db->exec(
                stopping ? "PRAGMA wal_checkpoint(TRUNCATE)" : "PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const Error &) {
            // Retried after the next write; the log only grows meanwhile.
            db.reset();
        }
        lock.lock();
        if (stopping)
            return;
    }
}

void SqliteSyncStore::noteWrite()
{
    std::lock_guard lock(m_checkpointMutex);
    m_written = true;
}

std::unique_ptr<Database> SqliteSyncStore::takeReader()
{
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_readers.empty()) {
            auto reader = std::move(m_readers.back());
            m_readers.pop_back();
            return reader;
        }
    }
    auto reader = openConnection(m_path);
    // Pulls read pages straight from the file's mapping instead of copying
    // each one out of the page cache with a system call.
    reader->exec("PRAGMA mmap_size = 268435456");
    return reader;
}

void SqliteSyncStore::returnReader(std::unique_ptr<Database> reader)
{
    std::lock_guard lock(m_readersMutex);
    // At most 16 idle readers are kept; any other returned reader is closed when it goes out of
    // scope here.
    if (m_readers.size() < 16)
        m_readers.push_back(std::move(reader));
}

class SqliteSyncStore::ReaderLease {
public:
    explicit ReaderLease(SqliteSyncStore &store)
        : m_store(store)
        , m_db(store.takeReader())
    {
    }
    ~ReaderLease()
    {
        // A reader still inside a transaction, as when an exception cut a read short, is closed
        // instead of pooled.
        if (!m_db->inTransaction())
            m_store.returnReader(std::move(m_db));
    }
    Database &operator*() { return *m_db; }

private:
    SqliteSyncStore &m_store;
    std::unique_ptr<Database> m_db;
};

std::optional<StoredVault> SqliteSyncStore::vault()
{
    ReaderLease db(*this);
    Statement query(*db, "SELECT body, updated_at FROM vault WHERE id = 1");
    // There is no row until the first putVault.
    if (!query.step())
        return std::nullopt;
    return StoredVault { text(query.columnTextUtf8(0)), query.columnInt(1) };
}

int64_t SqliteSyncStore::putVault(std::string_view json, int64_t nowMs)
{
    // The write mutex keeps this off the writer connection while a push group or an erase uses it.
    std::lock_guard lock(m_writeMutex);
    Transaction transaction(*m_writer);
    const int64_t last = m_writer->queryInt("SELECT value FROM counters WHERE name = 'vault'");
    // The same rule as in PostgreSQL: the last version 1000 with now 1000 gives 1001.
    const int64_t updatedAt = std::max(nowMs, last + 1);
    {
        Statement update(*m_writer, "UPDATE counters SET value = ?1 WHERE name = 'vault'");
        update.bind(1, qint64(updatedAt));
        update.run();
        Statement write(
            *m_writer, "INSERT OR REPLACE INTO vault(id, body, updated_at) VALUES (1, ?1, ?2)");
        write.bindText(1, view(json));
        write.bind(2, qint64(updatedAt));
        write.run();
    }
    transaction.commit();
    noteWrite();
    return updatedAt;
}

// One caller's push while it waits in the queue. items points at the caller's vector, which stays
// valid because push does not return before done. Whichever thread writes the group fills in
// result and failure, and done is changed only under the queue mutex.
struct SqliteSyncStore::PendingPush {
    const std::vector<WireItem> *items = nullptr;
    PushResult result;
    std::exception_ptr failure;
    bool done = false;
};

// Writes one group in one transaction. The caller holds the write mutex.
void SqliteSyncStore::writeGroup(const std::vector<PendingPush *> &group)
{
    try {
        Transaction transaction(*m_writer);
        // The counter is read once for the whole group, and numbers run on across its pushes.
        int64_t seq = m_writer->queryInt("SELECT value FROM counters WHERE name = 'seq'");
        const int64_t firstSeq = seq;
        // Both statements are prepared once per group and reset after each use.
        Statement find(*m_writer,
            "SELECT store, id, iv, data, deleted, modified_at, device FROM items"
            " WHERE store = ?1 AND id = ?2");
        Statement write(*m_writer,
            "INSERT OR REPLACE INTO items(store, id, iv, data, deleted, modified_at,"
            " device, seq) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (PendingPush *push : group) {
            const int64_t seqBefore = seq;
            try {
                // The savepoint lets one failing push be undone while the group's transaction goes
                // on.
                m_writer->exec("SAVEPOINT push");
                for (const WireItem &item : *push->items) {
                    find.bindText(1, view(item.table));
                    find.bindText(2, view(item.id));
                    // A stored row with the same or a later modified_at wins: stored 500 against
                    // incoming 500 keeps the server's row.
                    if (find.step() && find.columnInt(5) >= item.modifiedAt) {
                        // Equal times go to the server's copy.
                        push->result.current.push_back(readItem(find));
                        find.reset();
                        continue;
                    }
                    find.reset();
                    write.bindText(1, view(item.table));
                    write.bindText(2, view(item.id));
                    if (item.deleted) {
                        write.bindNull(3);
                        write.bindNull(4);
                    } else {
                        write.bindBlob(3, view(item.iv));
                        write.bindBlob(4, view(item.data));
                    }
                    write.bind(5, qint64(item.deleted ? 1 : 0));
                    write.bind(6, qint64(item.modifiedAt));
                    write.bindText(7, view(item.device));
                    // Each written item takes the next number, which becomes its row's seq for
                    // pull.
                    write.bind(8, qint64(++seq));
                    write.run();
                    ++push->result.accepted;
                }
                m_writer->exec("RELEASE push");
            } catch (...) {
                // This push alone is undone; the others of the group go on.
                find.reset();
                write.reset();
                m_writer->exec("ROLLBACK TO push; RELEASE push");
                // Numbers given out by the undone push are reused by the next one.
                seq = seqBefore;
                push->result = {};
                push->failure = std::current_exception();
            }
        }
        // The counter is stored once per group, and only if some item was written.
        if (seq != firstSeq) {
            Statement update(*m_writer, "UPDATE counters SET value = ?1 WHERE name = 'seq'");
            update.bind(1, qint64(seq));
            update.run();
        }
        transaction.commit();
        noteWrite();
    } catch (...) {
        // Nothing of the group is stored: every push of it fails.
        for (PendingPush *push : group) {
            // Results of pushes whose savepoints succeeded are cleared too, since their rows were
            // never committed.
            push->result = {};
            push->failure = std::current_exception();
        }
    }
}

PushResult SqliteSyncStore::push(const std::vector<WireItem> &items)
{
    PendingPush mine;
    mine.items = &items;
    std::unique_lock queue(m_queueMutex);
    // The queue holds a pointer to this stack object, which outlives its use because this thread
    // waits for done.
    m_queue.push_back(&mine);
    // Wait until another writer took this push along, or the writer is free.
    m_queueChanged.wait(queue, [&] { return mine.done || !m_writing; });
    // For example, A finds the writer free and writes [A] while B and C queue. When A finishes it
    // wakes them, B finds the writer free and writes [B, C], and C wakes to find itself done.
    while (!mine.done) {
        // This thread writes every push waiting now, its own among them.
        std::vector<PendingPush *> group;
        group.swap(m_queue);
        m_writing = true;
        // The queue mutex is released during the write so that more pushes can queue for the next
        // group.
        queue.unlock();
        {
            // The write mutex is shared with putVault and eraseEverything.
            std::lock_guard write(m_writeMutex);
            writeGroup(group);
        }
        queue.lock();
        // Marked done under the queue mutex, then every waiter is woken to check its own flag.
        for (PendingPush *push : group)
            push->done = true;
        m_writing = false;
        m_queueChanged.notify_all();
    }
    if (mine.failure)
        std::rethrow_exception(mine.failure);
    return std::move(mine.result);
}

PullPage SqliteSyncStore::pull(int64_t since, int limit)
{
    PullPage page;
    page.cursor = since;
    ReaderLease db(*this);
    Statement query(*db,
        "SELECT store, id, iv, data, deleted, modified_at, device, seq FROM items"
        " WHERE seq > ?1 ORDER BY seq LIMIT ?2");
    query.bind(1, qint64(since));
    // One extra row is asked for, so finding it tells that more follow.
    query.bind(2, qint64(limit) + 1);
    size_t bytes = 0;
    while (query.step()) {
        // For example, limit 2 and three rows: the third step finds two items and sets more. The
        // byte budget only stops a page that already has an item, so a row larger than the budget
        // still forms a page of its own.
        if (int(page.items.size()) == limit || (!page.items.empty() && bytes >= PullPageBytes)) {
            page.more = true;
            break;
        }
        page.items.push_back(readItem(query));
        bytes += page.items.back().iv.size() + page.items.back().data.size();
        // The cursor ends at the number of the last item taken.
        page.cursor = query.columnInt(7);
    }
    if (page.items.empty()) {
        // A cursor beyond every number ever given out (a store restored from
        // an older backup) is brought back to the last one, so that the
        // device sees what is stored from now on.
        const int64_t last = (*db).queryInt("SELECT value FROM counters WHERE name = 'seq'");
        // For example, since 500 with the counter at 300 gives 300, while since 200 with no newer
        // rows stays 200.
        page.cursor = std::min(since, last);
    }
    return page;
}

void SqliteSyncStore::eraseEverything()
{
    std::lock_guard lock(m_writeMutex);
    Transaction transaction(*m_writer);
    // The counters are left as they are, so later item numbers and vault versions keep rising
    // above those devices already hold.
    m_writer->exec("DELETE FROM items; DELETE FROM vault;");
    transaction.commit();
    noteWrite();
}

std::string SqliteSyncStore::description() const
{
    return "SQLite at " + m_path;
}

} // namespace quillor::server
