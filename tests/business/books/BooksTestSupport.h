/*
 * Builds one loaded books store per test over a local database in a temporary folder. Members are
 * built in declaration order, so the folder, clock and key exist before the database and store
 * that take them, and the constructor loads the store with the key. reloaded opens a second store
 * on the same database, so tests can check what was written rather than what one store holds in
 * memory. client and hours save new records through the store.
 */
#pragma once

// A loaded books store on a database in a temporary folder, with a fixed
// clock on Tuesday 15 December 2026 and a cheap vault key.

#include "BooksStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::business::testing {

using quillor::testing::failureOf;
using records::Record;

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats { clock, settings::Settings {} };
    BooksStore store { *db, clock, formats };

    Fixture() { store.load(key); }

    std::unique_ptr<BooksStore> reloaded()
    {
        auto fresh = std::make_unique<BooksStore>(*db, clock, formats);
        fresh->load(key);
        return fresh;
    }

    Record client(const QString &name, QVariant rate = {})
    {
        QVariantMap fields { { "name", name }, { "address", "Dorpsstraat 1\n1234 AB Ergens" },
                             { "btwNumber", "NL123456789B01" } };
        if (rate.isValid())
            fields.insert("hourlyRateCents", rate);
        return store.saveClient({}, fields);
    }

    Record hours(const QString &clientId, const QString &date, int minutes, const QString &project = {})
    {
        // An empty client id is stored as null, giving an entry without a client.
        return store.saveTimeEntry({}, { { "clientId", clientId.isEmpty() ? QVariant::fromValue(nullptr) : clientId },
                                         { "date", date },
                                         { "minutes", minutes },
                                         { "project", project } });
    }
};

} // namespace quillor::business::testing
