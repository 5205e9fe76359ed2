#pragma once

#include "PgConnection.h"
#include "SyncStore.h"

namespace quillor::server {

// The shared back end: the same tables as the SQLite file (prefixed
// "quillor_"), in a PostgreSQL database that several server processes use at
// once. A push locks the sequence counter's row first, so pushes from all
// processes commit one after another in the order of their numbers.
class PostgresSyncStore final : public SyncStore {
public:
    // Connects and creates the tables when missing. Throws Error::storage.
    explicit PostgresSyncStore(const std::string &conninfo);

    std::optional<StoredVault> vault() override;
    int64_t putVault(std::string_view json, int64_t nowMs) override;
    PushResult push(const std::vector<WireItem> &items) override;
    PullPage pull(int64_t since, int limit) override;
    void eraseEverything() override;
    std::string description() const override;

private:
    PgPool m_pool;
    std::string m_description;
};

} // namespace quillor::server
