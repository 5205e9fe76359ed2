#pragma once

// A small RAII layer over the SQLite C API: Database (one connection),
// Statement (one use of a prepared statement) and Transaction (BEGIN
// IMMEDIATE ... COMMIT, rolled back unless committed).
//
// SQLite's own header stays inside this directory; code elsewhere reaches the
// local database through LocalDatabase, and builds other SQLite files (the
// SQLite export) through these three classes. Every failure throws
// quillor::Error of kind Storage whose message is SQLite's reason
// ("database or disk is full"); callers put it into a sentence for the user.
//
// A connection is used by one thread at a time; LocalDatabase guards its
// write connection with a mutex and hands each reading thread its own.

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace quillor::storage {

class Database {
public:
    enum class Mode {
        ReadWriteCreate, // creates the file when it does not exist
        ReadOnly,
    };

    // Opens the file at path. Throws Error::storage with SQLite's reason.
    Database(const QString &path, Mode mode);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs one or more statements that return no rows.
    void exec(const QByteArray &sql);
    // The first column of the first row of a query returning a number
    // (PRAGMA user_version, count(*)); 0 when it returns no row.
    qint64 queryInt(const QByteArray &sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    bool isReadOnly() const;
    bool inTransaction() const;
    const QString &path() const { return m_path; }

    // SQLite's message for the last failure on this connection.
    QString lastError() const;
    [[noreturn]] void throwLastError() const;

private:
    friend class Statement;
    // Prepared statements are kept per SQL text and lent out one use at a
    // time; a second simultaneous use of the same text gets its own copy.
    sqlite3_stmt *checkOut(const QByteArray &sql);
    void checkIn(const QByteArray &sql, sqlite3_stmt *statement);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

} // namespace quillor::storage
