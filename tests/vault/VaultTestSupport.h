#pragma once

// A loaded vault store on a database in a temporary folder, fixed clock on
// Tuesday 15 December 2026, a cheap vault key, and a way to make the
// database refuse writes to one table.

#include "VaultSchemas.h"
#include "VaultStore.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::vault::testing {

using quillor::testing::failureOf;
using records::Record;

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    VaultStore store { *db, clock };

    Fixture() { store.load(key); }

    std::unique_ptr<VaultStore> reloaded()
    {
        auto fresh = std::make_unique<VaultStore>(*db, clock);
        fresh->load(key);
        return fresh;
    }
    void sql(const QByteArray &statement)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec(statement);
    }
    void failWritesOf(const QByteArray &table)
    {
        sql("CREATE TRIGGER fail_insert_" + table + " BEFORE INSERT ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
              "CREATE TRIGGER fail_delete_"
            + table + " BEFORE DELETE ON \"" + table + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    void healWrites(const QByteArray &table)
    {
        sql("DROP TRIGGER fail_insert_" + table + "; DROP TRIGGER fail_delete_" + table + ";");
    }
    // A file in the temporary folder with `size` bytes.
    QString file(const QString &name, qint64 size, char fill = 'x')
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(size, fill));
        return path;
    }
};

} // namespace quillor::vault::testing
