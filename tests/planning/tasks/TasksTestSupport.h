#pragma once

// Shared pieces of the task tests: tasks built from a few fields, and a
// loaded task store on a database in a temporary folder, with a fixed clock
// on 15 March 2024 in Amsterdam, a cheap vault key and write failures
// injected through a second SQLite connection.

#include "TaskSchemas.h"
#include "TaskStore.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillor::tasks::testing {

using records::Record;

inline QString stamp()
{
    return QStringLiteral("2024-03-01T09:00:00.000Z");
}

// A valid task: every field not given takes its default; id "t-<title>".
inline Record makeTask(QVariantMap fields)
{
    if (!fields.contains(QStringLiteral("title")))
        fields.insert(QStringLiteral("title"), QStringLiteral("Task"));
    if (!fields.contains(QStringLiteral("id")))
        fields.insert(QStringLiteral("id"),
            QStringLiteral("t-") + fields.value(QStringLiteral("title")).toString());
    if (!fields.contains(QStringLiteral("createdAt")))
        fields.insert(QStringLiteral("createdAt"), stamp());
    if (!fields.contains(QStringLiteral("updatedAt")))
        fields.insert(QStringLiteral("updatedAt"), stamp());
    return TaskSchemas::task().fromVariantStrict(fields);
}

inline Record makeList(const QString &id, const QString &name, double order = 0)
{
    return TaskSchemas::list().fromVariantStrict({ { "id", id }, { "name", name },
        { "order", order }, { "createdAt", stamp() }, { "updatedAt", stamp() } });
}

inline QStringList titlesOf(const QList<Record> &tasks)
{
    QStringList titles;
    for (const Record &task : tasks)
        titles.append(task.text(Title));
    return titles;
}

inline QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id());
    return ids;
}

inline QVariantMap daily(int interval = 1)
{
    return { { "freq", "daily" }, { "interval", interval } };
}

using quillor::testing::failureOf;

struct StoreFixture {
    QTemporaryDir dir;
    // 11:00 in Amsterdam on Friday 15 March 2024.
    FixedClock clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats { clock, settings::Settings {} };
    TaskStore store { *db, clock, formats };

    StoreFixture() { store.load(key); }

    Record add(const QVariantMap &fields) { return store.createTask(fields); }

    void sql(const QByteArray &statement)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec(statement);
    }
    // Every later write fails inside its transaction, as a full disk would.
    void failWrites()
    {
        sql("CREATE TRIGGER fail_changes BEFORE INSERT ON changes "
            "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    // Ids as stored in the database, read back.
    QStringList storedIds(const QString &store = QStringLiteral("tasks"))
    {
        QStringList ids;
        for (const storage::RecordData &row : db->readAllRecords(key, store).records)
            ids.append(row.id);
        ids.sort();
        return ids;
    }
    // A store loaded afresh from the database.
    std::unique_ptr<TaskStore> reloaded()
    {
        auto fresh = std::make_unique<TaskStore>(*db, clock, formats);
        fresh->load(key);
        return fresh;
    }
};

} // namespace quillor::tasks::testing
