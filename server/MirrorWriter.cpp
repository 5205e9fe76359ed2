/*
 * Writes the readable copy into PostgreSQL through a pool that keeps up to eight idle connections.
 * Each call leases a connection and makes sure the per-store tables exist once per process. It
 * then applies a request's truncation, deletes and upserts inside one transaction, so a failure
 * leaves the mirror as it was.
 */
#include "MirrorWriter.h"

namespace quillor::server {

namespace {

// Store names are from the fixed list (checked by the body reader), so
// quoting them is all an identifier needs.
std::string quoted(const std::string &store)
{
    return '"' + store + '"';
}

} // namespace

MirrorWriter::MirrorWriter(const std::string &conninfo)
    : m_pool(conninfo, 8)
    , m_description(describeConninfo(conninfo))
{
}

void MirrorWriter::ensureTables(PgConnection &db)
{
    // The flag is read without a lock, so two first calls may both run the creation; the advisory
    // lock and IF NOT EXISTS make that harmless.
    if (m_tablesReady.load())
        return;
    // The transaction-scoped lock makes processes that start together create the tables one at a
    // time, and it is released at commit.
    std::string sql = "SELECT pg_advisory_xact_lock(7316427513);";
    for (const std::string &store : storeNames()) {
        sql += "CREATE TABLE IF NOT EXISTS " + quoted(store)
            + " (id text PRIMARY KEY, data jsonb NOT NULL,"
              " updated_at timestamptz NOT NULL DEFAULT now());";
    }
    PgTransaction transaction(db);
    db.exec(sql.c_str());
    transaction.commit();
    m_tablesReady = true;
}

void MirrorWriter::check()
{
    auto db = m_pool.acquire();
    ensureTables(*db);
}

void MirrorWriter::apply(const MirrorRequest &request)
{
    auto db = m_pool.acquire();
    ensureTables(*db);
    PgTransaction transaction(*db);
    if (request.replaceAll) {
        std::string sql = "TRUNCATE ";
        for (const std::string &store : storeNames())
            sql += quoted(store) + (&store == &storeNames().back() ? "" : ", ");
        db->exec(sql.c_str());
    }
    for (const MirrorDelete &removal : request.deletes) {
        const std::string sql = "DELETE FROM " + quoted(removal.table) + " WHERE id = $1";
        db->query(sql.c_str(), { PgParam::text(removal.id) });
    }
    for (const MirrorUpsert &upsert : request.upserts) {
        const std::string sql = "INSERT INTO " + quoted(upsert.table)
            + " (id, data, updated_at) VALUES ($1, $2::jsonb, now())"
              " ON CONFLICT (id) DO UPDATE SET data = EXCLUDED.data,"
              " updated_at = EXCLUDED.updated_at";
        db->query(sql.c_str(), { PgParam::text(upsert.id), PgParam::text(upsert.json) });
    }
    transaction.commit();
}

void MirrorWriter::eraseEverything()
{
    // An empty request with replaceAll set only truncates, in one transaction like any other
    // request.
    apply(MirrorRequest { {}, {}, true });
}

} // namespace quillor::server
