#pragma once

// Shared pieces of the checklist tests: a loaded checklist store on a
// database in a temporary folder, with a fixed clock on Tuesday 15 December
// 2026 (10:00 in Amsterdam) and a cheap vault key.

#include "ChecklistSchemas.h"
#include "ChecklistStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::checklists::testing {

using records::Record;
using quillor::testing::failureOf;

inline QVariantMap item(const QString &text)
{
    return { { "text", text } };
}

inline QVariantMap section(const QString &title, const QStringList &items)
{
    QVariantList list;
    for (const QString &text : items)
        list.append(item(text));
    return { { "title", title }, { "items", list } };
}

struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats { clock, settings::Settings {} };
    ChecklistStore store { *db, clock, formats };

    Fixture() { store.load(key); }

    Record packing()
    {
        return store.createTemplate(QStringLiteral("Packing"), {},
                                    { section(QString(), { QStringLiteral("Passport"), QStringLiteral("Charger") }) });
    }
    std::unique_ptr<ChecklistStore> reloaded()
    {
        auto fresh = std::make_unique<ChecklistStore>(*db, clock, formats);
        fresh->load(key);
        return fresh;
    }
};

} // namespace quillor::checklists::testing
