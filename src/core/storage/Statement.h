#pragma once

// One use of a prepared SQLite statement: bind, step through the rows, read
// the columns. The prepared statement itself stays cached in its Database;
// the destructor resets it, so a half-read query never keeps a read
// transaction open. Bound values are copied, so temporaries are safe.
// Indexes of parameters start at 1, of columns at 0 (as in SQLite).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;

namespace quillor::storage {

class Database;

class Statement {
public:
    Statement(Database &db, const QByteArray &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, qint64 value);
    void bind(int index, const QString &text);
    void bindText(int index, QByteArrayView utf8);
    void bindBlob(int index, QByteArrayView bytes);
    void bindNull(int index);

    // Advances to the next row: true while there is one. Throws on failure.
    bool step();
    // Steps a statement that returns no rows to its end, then resets it.
    void run();
    // Makes the statement ready to run again; bindings are kept.
    void reset();

    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    QString columnText(int column) const;
    // Views stay valid until the next step or reset.
    QByteArrayView columnTextUtf8(int column) const;
    QByteArrayView columnBlobView(int column) const;
    QByteArray columnBlob(int column) const;

private:
    Database &m_db;
    QByteArray m_sql;
    sqlite3_stmt *m_statement;
};

} // namespace quillor::storage
