#pragma once

// A whole data set on a database in a temporary folder: the task, habit and
// finance stores, a generic store for every other kind that has a schema,
// the settings, and the AllCollections over them; fixed clock on Tuesday
// 15 December 2026, a cheap key.

#include "AllCollections.h"
#include "BackupFile.h"
#include "DataTransfer.h"
#include "ImportPlan.h"
#include "SqliteFile.h"

#include "CollectionStore.h"
#include "Crypto.h"
#include "Database.h"
#include "FailureOf.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "HabitStore.h"
#include "LocalDatabase.h"
#include "SettingsStore.h"
#include "TaskStore.h"

#include "../../fuzz/FuzzKinds.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::portability::testing {

using quillor::testing::failureOf;
using records::Record;

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::SettingsStore settings { *db };
    settings::Formats formats { clock, settings };
    tasks::TaskStore tasks { *db, clock, formats };
    habits::HabitStore habits { *db, clock, formats };
    bills::FinanceStore finance { *db, clock, formats };
    AllCollections all;
    std::vector<std::unique_ptr<collections::CollectionStore>> generic;
    DataTransfer transfer { all, settings, clock };

    Fixture()
    {
        quillor::fuzz::registerAllKinds();
        settings.load();
        all.addStore(&tasks);
        all.addStore(&habits);
        all.addStore(&finance);
        generic = all.addGenericStores(*db, clock);
        tasks.load(key);
        habits.load(key);
        finance.load(key);
        for (const auto &store : generic)
            store->load(key);
    }

    // A few records of the kinds with their own modules.
    void populate()
    {
        const Record list = tasks.createList(QStringLiteral("Home"));
        tasks.createTask({ { "title", "Water the plants" }, { "listId", list.id() } });
        tasks.createTask({ { "title", "Call the plumber" }, { "priority", "high" } });
        habits.createHabit(QStringLiteral("Read"), QStringLiteral("📚"), QStringLiteral("#30D158"),
                           { { "type", "daily" } });
        const Record rent = finance.createBill({ { "name", "Rent" }, { "amountCents", 120000 },
                                                 { "frequency", "monthly" }, { "nextDueDate", "2026-12-01" } });
        finance.markPaid(rent.id());
    }

    // Every kind's records as canonical JSON, for comparing whole data sets.
    static QHash<QString, QByteArrayList> json(const RecordsByKind &data)
    {
        QHash<QString, QByteArrayList> out;
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it->isEmpty())
                continue;
            QByteArrayList list;
            for (const Record &record : *it)
                list.append(record.toJson());
            out.insert(it.key(), list);
        }
        return out;
    }
    QHash<QString, QByteArrayList> current() const { return json(all.snapshotAll()); }

    // A second connection on the database file, for what the product never does.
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
};

// The parsed import of a file's bytes (no password).
inline ParsedImport parse(QByteArray bytes)
{
    BackupFile::Outcome outcome = BackupFile::readBytes(std::move(bytes));
    return outcome.parsed ? std::move(*outcome.parsed) : ParsedImport {};
}

} // namespace quillor::portability::testing
