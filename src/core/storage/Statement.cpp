/*
 * Wraps one use of a prepared SQLite statement that the Database checks out of its cache by SQL
 * text and gets back in the destructor. Values are bound through the SQLite C API with
 * SQLITE_TRANSIENT, so SQLite keeps its own copy. step() walks the rows, and the column readers
 * read the current row. A failed bind, or a failed step, turns the connection's last message into
 * an exception. Callers bind, then step or run, then read columns before the next step or reset.
 */
#include "Statement.h"

#include "Database.h"
#include "Error.h"

#include <sqlite3.h>

namespace quillor::storage {

Statement::Statement(Database &db, const QByteArray &sql)
    : m_db(db)
    , m_sql(sql)
    , m_statement(db.checkOut(sql))
{
}

Statement::~Statement()
{
    // m_sql is kept so the statement goes back under the same key it was checked out with.
    m_db.checkIn(m_sql, m_statement);
}

void Statement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_db.throwLastError();
}

void Statement::bind(int index, const QString &text)
{
    bindText(index, text.toUtf8());
}

void Statement::bindText(int index, QByteArrayView utf8)
{
    // A null view would bind SQL NULL; an empty text is still a text.
    const char *data = utf8.data() ? utf8.data() : "";
    if (sqlite3_bind_text64(
            m_statement, index, data, sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK)
        m_db.throwLastError();
}

void Statement::bindBlob(int index, QByteArrayView bytes)
{
    // A null view binds a zero-length blob instead of SQL NULL, so an empty byte array is stored
    // as a blob and not as NULL.
    const int rc = bytes.data() ? sqlite3_bind_blob64(m_statement, index, bytes.data(),
                       sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT)
                                : sqlite3_bind_zeroblob(m_statement, index, 0);
    if (rc != SQLITE_OK)
        m_db.throwLastError();
}

void Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_db.throwLastError();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The connection's message describes this failure; reading it before the
    // reset keeps it from being replaced.
    const QString reason = m_db.lastError();
    // Resetting after a failed step leaves the statement ready to run again, so a later use of the
    // cached statement does not continue a broken run.
    sqlite3_reset(m_statement);
    throw Error::storage(reason);
}

void Statement::run()
{
    // Rows that come back are thrown away. Only the stepping to SQLITE_DONE, or an exception,
    // matters here.
    while (step()) { }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::columnText(int column) const
{
    return QString::fromUtf8(columnTextUtf8(column));
}

QByteArrayView Statement::columnTextUtf8(int column) const
{
    // The text is fetched before the byte count, so the length matches the UTF-8 form that was
    // just produced.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return { text, sqlite3_column_bytes(m_statement, column) };
}

QByteArrayView Statement::columnBlobView(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return { bytes, sqlite3_column_bytes(m_statement, column) };
}

QByteArray Statement::columnBlob(int column) const
{
    const QByteArrayView view = columnBlobView(column);
    // An empty or NULL blob column gives a non-null empty QByteArray instead of a null one.
    return view.isEmpty() ? QByteArray("") : view.toByteArray();
}

} // namespace quillor::storage
