#pragma once

// The readable copy: decrypted records sent by clients that have it switched
// on, kept in the MIRROR_DATABASE_URL database as one table per record store
// (named after the store: "tasks", "noteFolders", ...), each with `id` (the
// primary key), `data` (the record as jsonb) and `updated_at`. A request is
// one transaction: with replaceAll every store table is emptied first.

#include "PgConnection.h"
#include "WireFormat.h"

#include <atomic>

namespace quillor::server {

class MirrorWriter {
public:
    // Connects lazily: a mirror database that is down does not stop the
    // encrypted sync from starting.
    explicit MirrorWriter(const std::string &conninfo);

    // Throws Error::storage.
    void apply(const MirrorRequest &request);
    // Empties every store table (erasing the server copy).
    void eraseEverything();
    // Connects and creates the tables (for --check-config). Throws.
    void check();
    std::string description() const { return m_description; }

private:
    void ensureTables(PgConnection &db);

    PgPool m_pool;
    std::string m_description;
    std::atomic<bool> m_tablesReady { false };
};

} // namespace quillor::server
