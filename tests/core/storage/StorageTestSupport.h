#pragma once

// Shared pieces of the storage tests: a private temporary folder, a fixed
// clock, fresh vault keys, and a second SQLite connection on the same file to
// set up old schemas, tamper with rows and inject faults the way a damaged or
// full disk would.

#include "Clock.h"
#include "Crypto.h"
#include "Database.h"
#include "LocalDatabase.h"
#include "Statement.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace quillor::storage {

// Readable failure output for QCOMPARE.
inline char *toString(const RecordData &record)
{
    return QTest::toString(QStringLiteral("%1 %2").arg(record.id, QString::fromUtf8(record.json)));
}

inline char *toString(const StoredRow &row)
{
    return QTest::toString(QStringLiteral("%1 iv=%2 data=%3")
                               .arg(row.id, QString::fromLatin1(row.iv.toHex()),
                                   QString::fromLatin1(row.data.toHex())));
}

inline char *toString(const ChangeEntry &entry)
{
    return QTest::toString(QStringLiteral("%1 (%2/%3) deleted=%4 at=%5")
                               .arg(entry.key, entry.table, entry.id)
                               .arg(entry.deleted)
                               .arg(entry.at));
}

} // namespace quillor::storage

namespace quillor::storage::testing {

inline crypto::VaultKeyPtr newKey()
{
    QByteArray raw = crypto::randomBytes(crypto::KeyLength);
    return crypto::VaultKey::fromRawBytes(raw);
}

inline QDateTime startTime()
{
    return QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
}

inline QByteArray recordJson(const QString &id, const QString &title)
{
    return QStringLiteral(R"({"id":"%1","title":"%2"})").arg(id, title).toUtf8();
}

// A second connection on the database file, for what the product never does.
class RawFile {
public:
    explicit RawFile(const QString &path)
        : m_db(path, Database::Mode::ReadWriteCreate)
    {
    }
    void exec(const QByteArray &sql) { m_db.exec(sql); }
    qint64 queryInt(const QByteArray &sql) { return m_db.queryInt(sql); }
    QString queryText(const QByteArray &sql)
    {
        Statement query(m_db, sql);
        return query.step() ? query.columnText(0) : QString();
    }
    bool hasTable(const QString &name)
    {
        Statement query(
            m_db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        query.bind(1, name);
        return query.step() && query.columnInt(0) == 1;
    }
    // Makes every later insert into `table` whose id is `id` fail, as a real
    // failure half-way through a transaction.
    void failInsertsOf(const QByteArray &table, const QByteArray &id)
    {
        exec("CREATE TRIGGER fault_" + table + " BEFORE INSERT ON \"" + table + "\" WHEN NEW.id = '"
            + id + "' BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    }

private:
    Database m_db;
};

// A full disk, for real: while it lives, this process cannot grow any file
// beyond `bytes` (writes past it fail with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

struct StorageFixture {
    QTemporaryDir dir;
    FixedClock clock { startTime() };
    crypto::VaultKeyPtr key = newKey();
    std::unique_ptr<LocalDatabase> db;

    StorageFixture() { reopen(); }
    QString folder() const { return dir.filePath(QStringLiteral("data")); }
    void reopen()
    {
        db.reset();
        db = std::make_unique<LocalDatabase>(folder(), clock);
    }
    RawFile raw() { return RawFile(db->filePath()); }
};

} // namespace quillor::storage::testing
