#pragma once

#include "SyncStore.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillor::storage {
class Database;
}

namespace quillor::server {

// The embedded back end: one SQLite file in WAL mode with full synchronous
// commits (a push that was answered is on disk). One write connection behind
// a mutex; pulls and vault reads use a small pool of read connections and
// run beside a write.
//
// Group commit: pushes that arrive while another is being written wait and
// are then written together by one of them, each inside its own savepoint,
// and committed with a single sync to disk. A push is still stored whole or
// not at all, and none is answered before its commit; many devices pushing at
// once then share the cost of the sync instead of queueing behind it.
//
// Checkpoints (copying the write-ahead log into the database file) run on a
// thread of their own twice a second after writes, so no push waits for one.
class SqliteSyncStore final : public SyncStore {
public:
    // Opens or creates the file (mode 0600). Throws Error::storage.
    explicit SqliteSyncStore(const std::string &path);
    ~SqliteSyncStore() override;

    std::optional<StoredVault> vault() override;
    int64_t putVault(std::string_view json, int64_t nowMs) override;
    PushResult push(const std::vector<WireItem> &items) override;
    PullPage pull(int64_t since, int limit) override;
    void eraseEverything() override;
    std::string description() const override;

private:
    class ReaderLease;
    struct PendingPush;
    void writeGroup(const std::vector<PendingPush *> &group);

    std::unique_ptr<storage::Database> takeReader();
    void returnReader(std::unique_ptr<storage::Database> reader);

    std::string m_path;
    std::mutex m_writeMutex; // the write connection
    std::unique_ptr<storage::Database> m_writer;
    std::mutex m_queueMutex; // the pushes waiting for the writer
    std::condition_variable m_queueChanged;
    std::vector<PendingPush *> m_queue;
    bool m_writing = false;

    void checkpointLoop();
    void noteWrite();
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointWake;
    bool m_stopping = false;
    bool m_written = false;
    std::thread m_checkpointer;
    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<storage::Database>> m_readers;
};

} // namespace quillor::server
