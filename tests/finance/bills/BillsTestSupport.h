#pragma once

// Shared pieces of the bill tests: bills built from a few fields, and a
// loaded finance store on a database in a temporary folder, with a fixed
// clock on Tuesday 15 December 2026 (10:00 in Amsterdam) and a cheap key.

#include "BillSchemas.h"
#include "FinanceStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::bills::testing {

using records::Record;

// A valid bill: every field not given takes its default.
inline Record makeBill(QVariantMap fields)
{
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, QVariant>> {
             { "id", QStringLiteral("b-") + fields.value("name", "Bill").toString() },
             { "name", "Bill" },
             { "amountCents", 1000 },
             { "nextDueDate", "2026-12-15" },
             { "createdAt", "2026-01-01T09:00:00.000Z" },
             { "updatedAt", "2026-01-01T09:00:00.000Z" } }) {
        if (!fields.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), value);
    }
    return BillSchemas::bill().fromVariantStrict(fields);
}

using quillor::testing::failureOf;

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats { clock, settings::Settings {} };
    FinanceStore store { *db, clock, formats };

    Fixture() { store.load(key); }

    std::unique_ptr<FinanceStore> reloaded()
    {
        auto fresh = std::make_unique<FinanceStore>(*db, clock, formats);
        fresh->load(key);
        return fresh;
    }
};

} // namespace quillor::bills::testing
