// Applying an import: merge never deletes, replace takes the file's data and
// settings but keeps this device's backup date, undo puts back exactly what
// was there, and a failure puts the data back — or, when even that fails,
// keeps the snapshot for a retry instead of claiming nothing changed.

#include "PortabilityTestSupport.h"

#include "Error.h"

#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

namespace {

// The export time written into every file; it equals the fixture clock's time.
const QString Exported = QStringLiteral("2026-12-15T09:00:00.000Z");

} // namespace

class ApplyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replaceTakesTheFileAndUndoPutsEverythingBack()
    {
        // The file: made on another device with other settings.
        Fixture other;
        other.populate();
        // The file carries its own lastBackupAt, which must not replace this device's.
        other.settings.update(QVariantMap { { "theme", "dark" }, { "displayName", "Sam" },
                                            { "lastBackupAt", "2026-01-01T00:00:00.000Z" } });
        const QByteArray file = BackupFile::writePlain(other.all.snapshotAll(), other.settings.settings(), Exported);

        Fixture f;
        f.tasks.createTask({ { "title", "Only here" } });
        f.settings.update(QVariantMap { { "lastBackupAt", "2026-12-01T08:00:00.000Z" },
                                        { "backupSnoozedUntil", "2026-12-20T08:00:00.000Z" } });
        const auto before = f.current();
        const settings::Settings settingsBefore = f.settings.settings();

        const ParsedImport parsed = parse(file);
        const ImportPlan plan = planImport(f.all.snapshotAll(), parsed, ImportMode::Replace);
        // f holds only "Only here", so replace removes exactly one task.
        QCOMPARE(plan.counts.value("tasks").removed, 1);
        // applyImport returns a function that undoes the import.
        const std::function<void()> undo = f.transfer.applyImport(plan, parsed.settings);
        QCOMPARE(f.current(), Fixture::json(parsed.data));
        QCOMPARE(f.settings.settings().theme, QStringLiteral("dark"));
        QCOMPARE(f.settings.settings().displayName, QStringLiteral("Sam"));
        // The backup date and the snooze stay this device's own, unlike the theme and name.
        QCOMPARE(f.settings.settings().lastBackupAt, settingsBefore.lastBackupAt);
        QCOMPARE(f.settings.settings().backupSnoozedUntil, settingsBefore.backupSnoozedUntil);
        // The deletions and writes are in the change log for sync.
        QVERIFY(f.db->pendingChangeCount() > 0);

        undo();
        // Undo restores the records and all settings, backup fields included.
        QCOMPARE(f.current(), before);
        QCOMPARE(f.settings.settings(), settingsBefore);
    }

    void mergeNeverDeletesAndLeavesSettingsAlone()
    {
        Fixture other;
        other.populate();
        Fixture f;
        f.tasks.createTask({ { "title", "Only here" } });
        f.settings.update(QVariantMap { { "theme", "light" } });
        const ParsedImport parsed = parse(BackupFile::writePlain(other.all.snapshotAll(), other.settings.settings(), Exported));
        f.transfer.applyImport(planImport(f.all.snapshotAll(), parsed, ImportMode::Merge), parsed.settings);
        // Merge adds the file's two tasks to "Only here", making 3.
        QCOMPARE(f.tasks.tasks().size(), 3);
        QCOMPARE(f.settings.settings().theme, QStringLiteral("light"));
        // Replace with a file without settings leaves them alone too.
        ParsedImport bare = parsed;
        // Clearing the optional settings makes the import behave like a file without settings.
        bare.settings.reset();
        f.transfer.applyImport(planImport(f.all.snapshotAll(), bare, ImportMode::Replace), bare.settings);
        // Replace leaves only the file's two tasks.
        QCOMPARE(f.tasks.tasks().size(), 2);
        QCOMPARE(f.settings.settings().theme, QStringLiteral("light"));
    }

    void aFailedImportPutsTheDataBack()
    {
        Fixture other;
        other.populate();
        const ParsedImport parsed = parse(BackupFile::writePlain(other.all.snapshotAll(), other.settings.settings(), Exported));
        Fixture f;
        f.tasks.createTask({ { "title", "Only here" } });
        const auto before = f.current();
        // Triggers make every insert or delete on habits abort, so the replace fails partway
        // through.
        f.failWritesOf("habits");
        const ImportPlan plan = planImport(f.all.snapshotAll(), parsed, ImportMode::Replace);
        const Error error = failureOf([&] { f.transfer.applyImport(plan, parsed.settings); });
        QCOMPARE(error.message(), QStringLiteral("The import failed. Nothing was changed."));
        QCOMPARE(f.current(), before);
    }

    void whenPuttingBackFailsTooTheSnapshotIsKept()
    {
        Fixture other;
        other.populate();
        const ParsedImport parsed = parse(BackupFile::writePlain(other.all.snapshotAll(), other.settings.settings(), Exported));
        Fixture f;
        // Populated, f has habits of its own, which replace must delete. That delete fails, and
        // putting the habits back fails too, so ReplacedAndFailed carries the snapshot and
        // settings.
        f.populate();
        f.tasks.createTask({ { "title", "Only here" } });
        const auto before = f.current();
        // Habits can be neither removed nor written: the replace fails after
        // the tasks were cleared, and so does the repair.
        f.failWritesOf("habits");
        const ImportPlan plan = planImport(f.all.snapshotAll(), parsed, ImportMode::Replace);
        bool caught = false;
        try {
            f.transfer.applyImport(plan, parsed.settings);
        } catch (const DataTransfer::ReplacedAndFailed &failure) {
            caught = true;
            QVERIFY(failure.message.contains("after your data was replaced"));
            QCOMPARE(Fixture::json(failure.snapshot), before);
            // Once writes work again, restoreSnapshot brings back exactly the earlier data.
            f.healWrites("habits");
            f.transfer.restoreSnapshot(failure.snapshot, failure.settings);
        }
        QVERIFY(caught);
        QCOMPARE(f.current(), before);
    }

    void recordingABackup()
    {
        Fixture f;
        f.settings.update(QVariantMap { { "backupSnoozedUntil", "2026-12-20T08:00:00.000Z" } });
        // recordBackup stamps the clock's time and clears any snooze.
        f.transfer.recordBackup();
        QCOMPARE(f.settings.settings().lastBackupAt, std::optional<QString>(QStringLiteral("2026-12-15T09:00:00.000Z")));
        QVERIFY(!f.settings.settings().backupSnoozedUntil);
    }

    void everyStoredRecordComesBackThroughBothFormats()
    {
        // Whatever the stores hold (including seeded defaults) survives a
        // sealed backup and a SQLite export into an empty device.
        Fixture f;
        f.populate();
        const RecordsByKind data = f.all.snapshotAll();
        const QByteArray sealed = BackupFile::seal(BackupFile::writePlain(data, f.settings.settings(), Exported),
                                                   QStringLiteral("pw-12345678"), Exported, 1000);
        // Each file, sealed backup then SQLite export, is read; a sealed outcome still needs the
        // password, and the other is already parsed.
        for (const QByteArray &file : { sealed, SqliteFile::write(data, Exported) }) {
            BackupFile::Outcome outcome = BackupFile::readBytes(file);
            const ParsedImport parsed = outcome.sealed ? BackupFile::openSealed(*outcome.sealed, QStringLiteral("pw-12345678"))
                                                       : *outcome.parsed;
            Fixture fresh;
            // Each file is applied to a new Fixture with replace, and the result must match the
            // source exactly.
            fresh.transfer.applyImport(planImport(fresh.all.snapshotAll(), parsed, ImportMode::Replace), parsed.settings);
            QCOMPARE(fresh.current(), f.current());
        }
    }
};

QTEST_GUILESS_MAIN(ApplyTest)
#include "tst_Apply.moc"
