#pragma once

// A small layer over libpq: a pool of connections to one database, a lease
// that returns its connection to the pool, and queries with binary results.
//
// Parameters travel as text unless marked binary (bytea); results come back
// in binary form and are read with the typed accessors. Every failure throws
// quillor::Error (kind Storage) with PostgreSQL's message; a connection that
// broke is dropped instead of going back to the pool.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace quillor::server {

class PgResult {
public:
    explicit PgResult(pg_result *result)
        : m_result(result)
    {
    }
    ~PgResult();
    PgResult(PgResult &&other) noexcept
        : m_result(other.m_result)
    {
        other.m_result = nullptr;
    }
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    std::string_view bytes(int row, int column) const; // text and bytea
    int64_t int64(int row, int column) const; // bigint
    bool boolean(int row, int column) const;

private:
    pg_result *m_result;
};

// One query parameter: text, or raw bytes for a bytea column, or SQL NULL.
struct PgParam {
    std::string_view value;
    bool binary = false;
    bool null = false;

    static PgParam text(std::string_view v) { return { v, false, false }; }
    static PgParam bytes(std::string_view v) { return { v, true, false }; }
    static PgParam none() { return { {}, false, true }; }
};

class PgConnection {
public:
    // Connects with a libpq connection string or URL. Throws Error::storage.
    explicit PgConnection(const std::string &conninfo);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Runs one or more statements without parameters.
    void exec(const char *sql);
    PgResult query(const char *sql, const std::vector<PgParam> &params = {});
    bool isBroken() const;

private:
    [[noreturn]] void fail(pg_result *result);

    pg_conn *m_conn = nullptr;
};

class PgPool {
public:
    explicit PgPool(std::string conninfo, size_t maxIdle = 16);

    class Lease {
    public:
        Lease(PgPool &pool, std::unique_ptr<PgConnection> connection)
            : m_pool(pool)
            , m_connection(std::move(connection))
        {
        }
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        PgConnection *operator->() { return m_connection.get(); }
        PgConnection &operator*() { return *m_connection; }

    private:
        PgPool &m_pool;
        std::unique_ptr<PgConnection> m_connection;
    };

    Lease acquire();

private:
    std::string m_conninfo;
    size_t m_maxIdle;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<PgConnection>> m_idle;
};

// Runs BEGIN on construction and ROLLBACK on destruction unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection &connection);
    ~PgTransaction();
    void commit();

private:
    PgConnection &m_connection;
    bool m_done = false;
};

// A description of a connection string for logs: host, port and database,
// never the user's password.
std::string describeConninfo(const std::string &conninfo);

} // namespace quillor::server
