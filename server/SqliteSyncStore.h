#pragma once

#include "SyncStore.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillor::storage {
class Database;
}

namespace quillor::server {

// The embedded back end: one SQLite file in WAL mode with full synchronous
// commits (a push that was answered is on disk). One write connection behind
// a mutex; pulls and vault reads use a small pool of read connections and
// run beside a write.
class SqliteSyncStore final : public SyncStore
{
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
    std::unique_ptr<storage::Database> takeReader();
    void returnReader(std::unique_ptr<storage::Database> reader);

    std::string m_path;
    std::mutex m_writeMutex;
    std::unique_ptr<storage::Database> m_writer;
    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<storage::Database>> m_readers;
};

} // namespace quillor::server
