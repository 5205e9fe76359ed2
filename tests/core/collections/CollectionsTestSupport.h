#pragma once

// Shared pieces of the collection tests: a small note-like kind sorted by a
// hand-set `order` (ties on purpose), a database in a temporary folder with a
// fixed clock and a cheap vault key, and real write faults injected through a
// second SQLite connection on the same file.

#include "CollectionStore.h"
#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "Schema.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillor::collections::testing {

using records::Record;
using records::Schema;
using records::Type;

enum NoteField { Id, Title, Order, CreatedAt, UpdatedAt };

inline Schema noteSchema()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title",
            Type::text()
                .trimmed()
                .min(1, "Give the note a title.")
                .max(60, "Keep the title under 60 characters.") },
        { "order", Type::number().withDefault(0) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

inline bool byOrder(const Record &a, const Record &b)
{
    return a.number(Order) < b.number(Order);
}

inline CollectionKind noteKind()
{
    return { QStringLiteral("notes"), noteSchema(), byOrder, QStringLiteral("note") };
}

inline QString stamp()
{
    return QStringLiteral("2024-03-01T09:30:00.000Z");
}

inline Record note(const QString &id, const QString &title, double order = 0)
{
    return noteSchema().fromVariantStrict({ { "id", id }, { "title", title }, { "order", order },
        { "createdAt", stamp() }, { "updatedAt", stamp() } });
}

inline QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.text(Id));
    return ids;
}

inline crypto::VaultKeyPtr newKey()
{
    return crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
}

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC) };
    crypto::VaultKeyPtr key = newKey();
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);

    // A second connection on the database file, for what the product never does.
    void sql(const QByteArray &statement)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec(statement);
    }
    // From now on every write to the change log fails, as a real failure
    // inside the transaction: no record can be written or deleted.
    void failAllWrites() { failWritesOf("changes"); }
    // Every insert into and delete from this table fails.
    void failWritesOf(const QByteArray &table)
    {
        sql("CREATE TRIGGER fail_insert_" + table + " BEFORE INSERT ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
              "CREATE TRIGGER fail_delete_"
            + table + " BEFORE DELETE ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    void healWrites(const QByteArray &table = "changes")
    {
        sql("DROP TRIGGER fail_insert_" + table + "; DROP TRIGGER fail_delete_" + table + ";");
    }
    // The records as stored, read back through the database.
    QStringList storedIds(const QString &store = QStringLiteral("notes"))
    {
        QStringList ids;
        for (const storage::RecordData &record : db->readAllRecords(key, store).records)
            ids.append(record.id);
        return ids;
    }
    QByteArray storedJson(const QString &id, const QString &store = QStringLiteral("notes"))
    {
        for (const storage::RecordData &record : db->readAllRecords(key, store).records) {
            if (record.id == id)
                return record.json;
        }
        return {};
    }
    QStringList changedAddresses()
    {
        QStringList addresses;
        for (const storage::ChangeEntry &entry : db->readChanges())
            addresses.append(entry.key + (entry.deleted ? QStringLiteral(" deleted") : QString()));
        return addresses;
    }
};

// Runs work and answers the quillor::Error it threw (kind General with an
// empty message when it threw nothing).
template <typename Work> Error failureOf(Work &&work)
{
    try {
        work();
    } catch (const Error &error) {
        return error;
    }
    return Error(Error::Kind::General, QString());
}

} // namespace quillor::collections::testing
