/*
 * Builds the education store over a real task store and a career-files store on one database,
 * loaded in the order the store needs. Members are initialised in declaration order, so the
 * folder, clock and key must come before the database, and the database before the stores. The
 * constructor loads the tasks and files first, then points the education store at the file store,
 * and only then loads the education store. The helpers create records through the same stores the
 * tests inspect afterwards.
 */
#pragma once

// Shared pieces of the education tests: the education store over a task
// store and a career-files store on one database in a temporary folder,
// with a fixed clock on Tuesday 15 December 2026 and a cheap vault key.

#include "EducationStore.h"

#include "CollectionStore.h"
#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "TaskStore.h"

#include <QTemporaryDir>

#include <memory>

namespace quillor::education::testing {

using records::Record;
using quillor::testing::failureOf;

struct Fixture {
    // Only the number locale varies between tests; the default "nl-NL" gives a decimal comma,
    // which the page tests expect in texts such as "15,5 h".
    explicit Fixture(const QString &numberLocale = QStringLiteral("nl-NL"))
        : formats(clock, settingsWith(numberLocale))
    {
        tasks.load(key);
        files.load(key);
        // The file store is set before the education store loads, so any certificate lookups
        // during load already have a store to use.
        store.setFileStore(&files);
        store.load(key);
    }

    // Returns a default settings object with just the number locale replaced, so every other
    // setting stays at its default.
    static settings::Settings settingsWith(const QString &numberLocale)
    {
        settings::Settings s;
        s.numberLocale = numberLocale;
        return s;
    }

    // Declared first so that the database path below is built inside a folder that already exists
    // and is removed with the fixture.
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    // Held by pointer and created after the folder and clock, which it needs; the stores below
    // take a reference to it.
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    // Initialised in the constructor's list from the clock declared above it, with the locale
    // passed to the fixture.
    settings::Formats formats;
    tasks::TaskStore tasks { *db, clock, formats };
    collections::CollectionStore files { *db, clock,
                                         collections::CollectionKind(QStringLiteral("careerFiles"),
                                                                     growth::GrowthSchemas::careerFile()) };
    EducationStore store { *db, clock, formats, tasks };

    Record file(const QString &name)
    {
        // Stores a small PDF-typed record directly in the career-files store, bypassing the page's
        // upload path.
        return files.create({ { "name", name }, { "type", "application/pdf" }, { "size", 3 }, { "data", "YWJj" } });
    }
    Record logged(const QString &activity, const QString &date, double hours, const QVariantMap &more = {})
    {
        QVariantMap fields { { "activity", activity }, { "date", date }, { "hours", hours } };
        // Extra fields are merged over the three required ones, so a caller can add a category,
        // provider, notes or certificate id.
        fields.insert(more);
        // An empty id makes the store create a new activity rather than update one.
        return store.saveActivity(QString(), fields);
    }
};

} // namespace quillor::education::testing
