/*
 * Applies an import plan to the collections and settings, and records backups in the settings.
 * applyImport snapshots the stores and settings first, writes the plan, and on any failure tries
 * to put the snapshot back. It returns an undo closure that holds the same snapshot.
 */
#include "DataTransfer.h"

#include "Clock.h"
#include "Error.h"
#include "SettingsStore.h"

#include <QCborMap>

namespace quillor::portability {

DataTransfer::DataTransfer(AllCollections &collections, settings::SettingsStore &settings, const Clock &clock)
    : m_collections(collections)
    , m_settings(settings)
    , m_clock(clock)
{
}

void DataTransfer::restoreSnapshot(const RecordsByKind &snapshot, const settings::Settings &settings)
{
    // Clears every collection, with no keep list, so the stores end up exactly as in the snapshot.
    m_collections.clearAllCollections();
    m_collections.restoreAll(snapshot);
    m_settings.update(settings.toCbor());
}

std::function<void()> DataTransfer::applyImport(const ImportPlan &plan,
                                                const std::optional<settings::Settings> &fileSettings)
{
    const RecordsByKind snapshot = m_collections.snapshotAll();
    const settings::Settings before = m_settings.settings();
    try {
        // Replace clears everything except the kinds in plan.keep. Merge writes on top of what is
        // there.
        if (plan.mode == ImportMode::Replace)
            m_collections.clearAllCollections(plan.keep);
        m_collections.restoreAll(plan.write);
        if (plan.mode == ImportMode::Replace && fileSettings) {
            settings::Settings next = *fileSettings;
            // The file's backup bookkeeping is replaced with this device's values, so an import
            // does not change the backup reminder.
            next.lastBackupAt = before.lastBackupAt;
            next.backupSnoozedUntil = before.backupSnoozedUntil;
            QCborMap changes = next.toCbor();
            m_settings.update(changes);
        }
    } catch (...) {
        try {
            restoreSnapshot(snapshot, before);
        } catch (...) {
            // The rollback failed too, so the snapshot travels with the exception for the recovery
            // dialog.
            throw ReplacedAndFailed { snapshot, before,
                QStringLiteral("The import failed after your data was replaced, and your data could not be put "
                               "back yet. Nothing is lost: restore it now or save it as a backup.") };
        }
        throw Error::general(QStringLiteral("The import failed. Nothing was changed."));
    }
    // Captures this, so the closure must not be called after this DataTransfer is destroyed.
    return [this, snapshot, before] { restoreSnapshot(snapshot, before); };
}

void DataTransfer::recordBackup()
{
    QCborMap changes;
    changes.insert(QStringLiteral("lastBackupAt"), m_clock.nowIso());
    // A CBOR null clears any snooze, so a new backup restarts the reminder.
    changes.insert(QStringLiteral("backupSnoozedUntil"), QCborValue(nullptr));
    m_settings.update(changes);
}

} // namespace quillor::portability
