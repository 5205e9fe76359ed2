#pragma once

// Shared pieces of the habit tests: a loaded habit store on a database in a
// temporary folder, with a fixed clock on Tuesday 15 December 2026 (10:00 in
// Amsterdam) and a cheap vault key.

#include "HabitSchemas.h"
#include "HabitStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::habits::testing {

using records::Record;

using quillor::testing::failureOf;

struct Fixture {
    QTemporaryDir dir;
    // 10:00 in Amsterdam on Tuesday 15 December 2026.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats { clock, settings::Settings {} };
    HabitStore store { *db, clock, formats };

    Fixture() { store.load(key); }

    Record add(const QString &name, const QVariantMap &schedule = { { "type", "daily" } })
    {
        return store.createHabit(name, HabitSchemas::icons().first(), HabitSchemas::colors().first(), schedule);
    }
    QStringList doneDays(const QString &id) const
    {
        QStringList days;
        for (const records::Value &day : store.findHabit(id).list(Completions))
            days.append(day.toString());
        return days;
    }
    std::unique_ptr<HabitStore> reloaded()
    {
        auto fresh = std::make_unique<HabitStore>(*db, clock, formats);
        fresh->load(key);
        return fresh;
    }
};

} // namespace quillor::habits::testing
