/*
 * Wraps libpq for the stores. PgConnection runs statements and parameterised queries and turns any
 * failed status into Error::storage carrying only PostgreSQL's primary message. PgResult owns a
 * returned result and decodes binary-format columns. PgPool hands out connections through a Lease,
 * which puts a healthy connection back on the idle list when it goes out of scope. PgTransaction
 * ties BEGIN, COMMIT and ROLLBACK to an object's lifetime. When both are used, the transaction
 * must be destroyed before its lease, so the rollback runs before the lease decides whether to
 * keep the connection.
 */
#include "PgConnection.h"

#include "Error.h"

#include <QString>

#include <libpq-fe.h>

#include <endian.h>

#include <cstring>

namespace quillor::server {

namespace {

// Trims surrounding whitespace, such as the newline that ends libpq's messages.
QString messageOf(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

} // namespace

PgResult::~PgResult()
{
    PQclear(m_result);
}

int PgResult::rows() const
{
    return PQntuples(m_result);
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

std::string_view PgResult::bytes(int row, int column) const
{
    return { PQgetvalue(m_result, row, column), size_t(PQgetlength(m_result, row, column)) };
}

int64_t PgResult::int64(int row, int column) const
{
    uint64_t raw = 0;
    // Results are requested in binary form, where a bigint is eight bytes in network order, so any
    // other length is refused; for example, bytes 00 00 00 00 00 00 00 2A give 42.
    if (PQgetlength(m_result, row, column) != 8)
        throw Error::storage(QStringLiteral("PostgreSQL answered with an unexpected number."));
    std::memcpy(&raw, PQgetvalue(m_result, row, column), 8);
    return int64_t(be64toh(raw));
}

bool PgResult::boolean(int row, int column) const
{
    // A binary boolean is one byte, nonzero for true; any other length, including the empty value
    // of a NULL, reads as false.
    return PQgetlength(m_result, row, column) == 1 && PQgetvalue(m_result, row, column)[0] != 0;
}

PgConnection::PgConnection(const std::string &conninfo)
{
    m_conn = PQconnectdb(conninfo.c_str());
    // PQconnectdb returns an object even when it fails, so it is freed here; the destructor does
    // not run when the constructor throws.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = messageOf(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
        throw Error::storage(QStringLiteral("Could not connect to PostgreSQL: %1").arg(reason));
    }
    // Quiet notices ("relation already exists, skipping") stay out of the log.
    PQsetNoticeProcessor(
        m_conn, [](void *, const char *) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

// Takes ownership of the result and clears it before throwing; without a result, the connection's
// own message is used.
void PgConnection::fail(pg_result *result)
{
    // The primary message only: details may quote values from a request.
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString reason = messageOf(primary ? primary : PQerrorMessage(m_conn));
    PQclear(result);
    throw Error::storage(QStringLiteral("PostgreSQL: %1").arg(reason));
}

void PgConnection::exec(const char *sql)
{
    // With several statements, PQexec returns the last one's result; a command gives COMMAND_OK
    // and a SELECT gives TUPLES_OK, and both count as success.
    pg_result *result = PQexec(m_conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result);
    PQclear(result);
}

PgResult PgConnection::query(const char *sql, const std::vector<PgParam> &params)
{
    std::vector<const char *> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        // A NULL parameter gets a null pointer, and an empty view may have no data, so it points
        // at an empty string instead.
        values[i]
            = params[i].null ? nullptr : (params[i].value.data() ? params[i].value.data() : "");
        // libpq reads lengths only for binary parameters; text ones are read up to their NUL.
        lengths[i] = int(params[i].value.size());
        formats[i] = params[i].binary ? 1 : 0;
    }
    // Text parameters must end with a NUL: copy the ones that are views.
    std::vector<std::string> copies;
    // Reserving first keeps the vector from reallocating, which would move the strings and leave
    // the c_str pointers taken earlier dangling.
    copies.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        if (!params[i].null && !params[i].binary) {
            copies.emplace_back(params[i].value);
            values[i] = copies.back().c_str();
        }
    }
    pg_result *result = PQexecParams(
        m_conn, sql, int(params.size()), nullptr, values.data(), lengths.data(), formats.data(), 1);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result);
    return PgResult(result);
}

bool PgConnection::isBroken() const
{
    // A connection still inside a transaction, even an aborted one, counts as broken, so no later
    // lease inherits its state.
    return PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

PgPool::PgPool(std::string conninfo, size_t maxIdle)
    : m_conninfo(std::move(conninfo))
    , m_maxIdle(maxIdle)
{
}

PgPool::Lease PgPool::acquire()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // A new connection is opened outside the mutex, so a slow connect does not hold up other
    // leases; it throws when the server cannot be reached.
    return Lease(*this, std::make_unique<PgConnection>(m_conninfo));
}

PgPool::Lease::~Lease()
{
    // A broken connection is not pooled, and its unique_ptr closes it; when m_maxIdle connections
    // are already idle, the surplus one is closed the same way.
    if (!m_connection || m_connection->isBroken())
        return;
    std::lock_guard lock(m_pool.m_mutex);
    if (m_pool.m_idle.size() < m_pool.m_maxIdle)
        m_pool.m_idle.push_back(std::move(m_connection));
}

PgTransaction::PgTransaction(PgConnection &connection)
    : m_connection(connection)
{
    m_connection.exec("BEGIN");
}

PgTransaction::~PgTransaction()
{
    if (m_done)
        return;
    try {
        // Undoes a transaction that an exception left uncommitted. A ROLLBACK that fails is
        // swallowed because a destructor must not throw during unwinding, and isBroken then keeps
        // the connection out of the pool.
        m_connection.exec("ROLLBACK");
    } catch (const Error &) {
        // The connection is broken; the pool drops it.
    }
}

void PgTransaction::commit()
{
    m_connection.exec("COMMIT");
    // m_done is set only after COMMIT succeeds, so a COMMIT that throws still gets a ROLLBACK
    // attempt from the destructor.
    m_done = true;
}

std::string describeConninfo(const std::string &conninfo)
{
    // Accepts both keyword strings and URLs and returns null when the text cannot be parsed; only
    // host, port and dbname are copied out below.
    PQconninfoOption *options = PQconninfoParse(conninfo.c_str(), nullptr);
    if (!options)
        return "PostgreSQL (the connection string cannot be read)";
    std::string host, port, dbname;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        if (std::strcmp(option->keyword, "host") == 0)
            host = option->val;
        else if (std::strcmp(option->keyword, "port") == 0)
            port = option->val;
        else if (std::strcmp(option->keyword, "dbname") == 0)
            dbname = option->val;
    }
    PQconninfoFree(options);
    // For example, "host=db port=5433 dbname=sync" gives: PostgreSQL database "sync" on db port
    // 5433.
    std::string text = "PostgreSQL database \""
        + (dbname.empty() ? std::string("(default)") : dbname) + "\" on "
        + (host.empty() ? std::string("the local socket") : host);
    if (!port.empty())
        text += " port " + port;
    return text;
}

} // namespace quillor::server
