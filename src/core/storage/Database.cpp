/*
 * Wraps one SQLite connection: it opens the connection with the flags the mode needs, runs plain
 * SQL, reports the connection's state and pools prepared statements for Statement. A Statement
 * borrows a compiled statement through checkOut() and hands it back through checkIn(). m_idle
 * keeps at most one idle statement per SQL text, and the destructor finalises those before closing
 * the connection. Each failure is thrown as a storage Error carrying SQLite's message.
 */
#include "Database.h"

#include "Error.h"
#include "Statement.h"

#include <sqlite3.h>

namespace quillor::storage {

namespace {

// Long enough to ride out another connection's checkpoint or write; short
// enough that a stuck lock surfaces as an error instead of a hang.
constexpr int BusyTimeoutMs = 5000;

} // namespace

Database::Database(const QString &path, Mode mode)
    : m_path(path)
{
    // NOMUTEX: each connection is used by one thread at a time (see header).
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // sqlite3_open_v2 can return a handle even when it fails. The reason is read from that handle
    // when there is one, and from the bare result code otherwise; the handle is closed either way.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                    : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw Error::storage(reason);
    }
    // Extended result codes give finer error reasons in errmsg, such as which kind of I/O failed.
    sqlite3_extended_result_codes(m_db, 1);
    // A locked database is retried for up to BusyTimeoutMs before the call fails with "database is
    // locked".
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

Database::~Database()
{
    for (sqlite3_stmt *statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void Database::exec(const QByteArray &sql)
{
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwLastError();
}

qint64 Database::queryInt(const QByteArray &sql)
{
    Statement query(*this, sql);
    return query.step() ? query.columnInt(0) : 0;
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void Database::throwLastError() const
{
    throw Error::storage(lastError());
}

sqlite3_stmt *Database::checkOut(const QByteArray &sql)
{
    // take() removes the statement from the pool, so two simultaneous uses of one text never share
    // a statement.
    if (sqlite3_stmt *statement = m_idle.take(sql))
        return statement;
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v3(
        m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throwLastError();
    }
    return statement;
}

void Database::checkIn(const QByteArray &sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // If an idle copy of this text came back first, the extra one made for a simultaneous use is
    // finalised, so the pool keeps one statement per text.
    if (m_idle.contains(sql))
        sqlite3_finalize(statement);
    else
        m_idle.insert(sql, statement);
}

} // namespace quillor::storage
