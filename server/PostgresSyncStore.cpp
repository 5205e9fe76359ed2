/*
 * Implements the sync store on PostgreSQL tables shared by several server processes. Every method
 * leases its own pooled connection. Writes run in a PgTransaction that first locks a row of
 * quillor_counters, and that lock orders them across processes. Each stored item carries a number
 * drawn from the 'seq' counter, and pull pages by that number. The 'vault' counter gives the vault
 * strictly rising versions.
 */
#include "PostgresSyncStore.h"

#include <algorithm>

namespace quillor::server {

namespace {

// The column order follows the SELECTs of push and pull: store, id, iv, data, deleted,
// modified_at, device. A deleted item's iv and data are stored as NULL and stay empty here.
WireItem readItem(const PgResult &rows, int row)
{
    WireItem item;
    item.table = rows.bytes(row, 0);
    item.id = rows.bytes(row, 1);
    item.deleted = rows.boolean(row, 4);
    if (!item.deleted) {
        item.iv = rows.bytes(row, 2);
        item.data = rows.bytes(row, 3);
    }
    item.modifiedAt = rows.int64(row, 5);
    item.device = rows.bytes(row, 6);
    return item;
}

} // namespace

PostgresSyncStore::PostgresSyncStore(const std::string &conninfo)
    : m_pool(conninfo)
    , m_description(describeConninfo(conninfo))
{
    auto db = m_pool.acquire();
    // The transaction makes table creation all-or-nothing and holds the advisory lock until
    // commit.
    PgTransaction transaction(*db);
    // Several servers may start together: one creates the tables at a time.
    db->exec("SELECT pg_advisory_xact_lock(7316427512)");
    db->exec("CREATE TABLE IF NOT EXISTS quillor_items("
             " store text NOT NULL, id text NOT NULL, iv bytea, data bytea,"
             " deleted boolean NOT NULL, modified_at bigint NOT NULL, device text NOT NULL,"
             " seq bigint NOT NULL UNIQUE, PRIMARY KEY (store, id));"
             "CREATE TABLE IF NOT EXISTS quillor_vault("
             " id integer PRIMARY KEY CHECK (id = 1), body text NOT NULL,"
             " updated_at bigint NOT NULL);"
             "CREATE TABLE IF NOT EXISTS quillor_counters("
             " name text PRIMARY KEY, value bigint NOT NULL);"
             "INSERT INTO quillor_counters(name, value) VALUES ('seq', 0), ('vault', 0)"
             " ON CONFLICT (name) DO NOTHING;");
    transaction.commit();
}

std::optional<StoredVault> PostgresSyncStore::vault()
{
    auto db = m_pool.acquire();
    // Until the first putVault the table is empty and this returns nullopt.
    const PgResult rows = db->query("SELECT body, updated_at FROM quillor_vault WHERE id = 1");
    if (rows.rows() == 0)
        return std::nullopt;
    return StoredVault { std::string(rows.bytes(0, 0)), rows.int64(0, 1) };
}

int64_t PostgresSyncStore::putVault(std::string_view json, int64_t nowMs)
{
    auto db = m_pool.acquire();
    PgTransaction transaction(*db);
    const PgResult last
        = db->query("SELECT value FROM quillor_counters WHERE name = 'vault' FOR UPDATE");
    // Versions strictly increase even when clocks repeat or go back: now 1000 after a last of 1000
    // gives 1001, while now 2000 gives 2000.
    const int64_t updatedAt = std::max(nowMs, last.int64(0, 0) + 1);
    const std::string version = std::to_string(updatedAt);
    // Numbers travel as text parameters, and PostgreSQL converts them to the column's bigint.
    db->query(
        "UPDATE quillor_counters SET value = $1 WHERE name = 'vault'", { PgParam::text(version) });
    db->query("INSERT INTO quillor_vault(id, body, updated_at) VALUES (1, $1, $2)"
              " ON CONFLICT (id) DO UPDATE SET body = EXCLUDED.body,"
              " updated_at = EXCLUDED.updated_at",
        { PgParam::text(json), PgParam::text(version) });
    transaction.commit();
    return updatedAt;
}

PushResult PostgresSyncStore::push(const std::vector<WireItem> &items)
{
    PushResult result;
    auto db = m_pool.acquire();
    PgTransaction transaction(*db);
    // The row lock on the counter is the single write lock of all servers.
    const PgResult counter
        = db->query("SELECT value FROM quillor_counters WHERE name = 'seq' FOR UPDATE");
    // The lock blocks until any other push or erase in any process commits, so this value is
    // current.
    int64_t seq = counter.int64(0, 0);
    const int64_t firstSeq = seq;
    for (const WireItem &item : items) {
        const PgResult stored = db->query(
            "SELECT store, id, iv, data, deleted, modified_at, device FROM quillor_items"
            " WHERE store = $1 AND id = $2",
            { PgParam::text(item.table), PgParam::text(item.id) });
        // Last write wins by modified_at, and a tie goes to the stored row; that row is returned
        // in current instead, and no number is used.
        if (stored.rows() > 0 && stored.int64(0, 5) >= item.modifiedAt) {
            result.current.push_back(readItem(stored, 0));
            continue;
        }
        const std::string modifiedAt = std::to_string(item.modifiedAt);
        // Each accepted item takes the next number, so an update moves its row to the end of the
        // pull order. For example, counter 10 and three items with the second rejected give
        // numbers 11 and 12, and the counter becomes 12.
        const std::string number = std::to_string(++seq);
        db->query(
            "INSERT INTO quillor_items(store, id, iv, data, deleted, modified_at, device, seq)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"
            " ON CONFLICT (store, id) DO UPDATE SET iv = EXCLUDED.iv, data = EXCLUDED.data,"
            " deleted = EXCLUDED.deleted, modified_at = EXCLUDED.modified_at,"
            " device = EXCLUDED.device, seq = EXCLUDED.seq",
            { PgParam::text(item.table), PgParam::text(item.id),
                item.deleted ? PgParam::none() : PgParam::bytes(item.iv),
                item.deleted ? PgParam::none() : PgParam::bytes(item.data),
                PgParam::text(item.deleted ? "true" : "false"), PgParam::text(modifiedAt),
                PgParam::text(item.device), PgParam::text(number) });
        ++result.accepted;
    }
    // The counter row is written once, and only when an item was accepted.
    if (seq != firstSeq) {
        const std::string number = std::to_string(seq);
        db->query(
            "UPDATE quillor_counters SET value = $1 WHERE name = 'seq'", { PgParam::text(number) });
    }
    // Any exception before this point leaves the PgTransaction to roll back the whole push,
    // counter included.
    transaction.commit();
    return result;
}

PullPage PostgresSyncStore::pull(int64_t since, int limit)
{
    PullPage page;
    page.cursor = since;
    auto db = m_pool.acquire();
    const std::string after = std::to_string(since);
    const std::string count = std::to_string(int64_t(limit) + 1);
    // The sizes first, so that no more rows than the page takes are read:
    // the page ends after the row that reaches the byte budget.
    const PgResult sizes = db->query(
        "SELECT seq, (coalesce(octet_length(iv), 0) + coalesce(octet_length(data), 0))::bigint FROM quillor_items"
        " WHERE seq > $1 ORDER BY seq LIMIT $2",
        { PgParam::text(after), PgParam::text(count) });
    int64_t bytes = 0;
    bool cut = false;
    // Adds up the sizes of up to limit rows. For example, with limit 100, if the budget is reached
    // at row 2 while row 3 exists, limit becomes 3 and cut is set. A first row larger than the
    // budget still forms a page of one, so pulling always moves forward.
    for (int row = 0; row < sizes.rows() && row < limit; ++row) {
        bytes += sizes.int64(row, 1);
        if (bytes >= int64_t(PullPageBytes) && row + 1 < sizes.rows()) {
            limit = row + 1;
            cut = true;
            break;
        }
    }
    // Without a cut, one extra row is fetched to tell whether more follow; with a cut, exactly the
    // page's rows are fetched.
    const std::string taken = std::to_string(int64_t(limit) + (cut ? 0 : 1));
    const PgResult rows = db->query(
        "SELECT store, id, iv, data, deleted, modified_at, device, seq FROM quillor_items"
        " WHERE seq > $1 ORDER BY seq LIMIT $2",
        { PgParam::text(after), PgParam::text(taken) });
    const int n = std::min(rows.rows(), limit);
    page.more = cut || rows.rows() > limit;
    page.items.reserve(size_t(n));
    for (int row = 0; row < n; ++row) {
        page.items.push_back(readItem(rows, row));
        // The cursor ends at the number of the last item handed out.
        page.cursor = rows.int64(row, 7);
    }
    if (n == 0) {
        // A cursor beyond every number ever given out (a database restored
        // from an older backup) is brought back to the last one.
        const PgResult last = db->query("SELECT value FROM quillor_counters WHERE name = 'seq'");
        // For example, since 500 with the counter at 300 gives 300, while since 200 with no newer
        // rows stays 200.
        page.cursor = std::min(since, last.int64(0, 0));
    }
    return page;
}

void PostgresSyncStore::eraseEverything()
{
    auto db = m_pool.acquire();
    PgTransaction transaction(*db);
    // Locking the seq row waits out pushes in progress in any process. Neither counter is reset,
    // so later item numbers and vault versions stay above the ones devices already hold.
    db->exec("SELECT value FROM quillor_counters WHERE name = 'seq' FOR UPDATE;"
             "DELETE FROM quillor_items; DELETE FROM quillor_vault;");
    transaction.commit();
}

std::string PostgresSyncStore::description() const
{
    return m_description;
}

} // namespace quillor::server
