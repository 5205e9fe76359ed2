#pragma once

// The whole-data operations behind the Backup & export page: applying an
// import plan with its undo, and recording that a backup was made.

#include "AllCollections.h"

#include <functional>

namespace quillor {
class Clock;
}
namespace quillor::settings {
class SettingsStore;
}

namespace quillor::portability {

class DataTransfer {
public:
    DataTransfer(AllCollections &collections, settings::SettingsStore &settings, const Clock &clock);

    // Thrown by applyImport when the import failed and putting the data back
    // failed too: the device may hold part of the file. The snapshot taken
    // before the import is carried so it can be restored (retry()) or saved
    // as a backup.
    struct ReplacedAndFailed {
        RecordsByKind snapshot;
        settings::Settings settings;
        QString message;
    };

    // Applies the plan: snapshot; in replace mode clear (but the kinds the
    // plan keeps); restore the plan's records; in replace mode with file
    // settings make them current, keeping this device's backup date and
    // snooze. On a failure the snapshot is put back and "The import failed.
    // Nothing was changed." is thrown; if that repair fails too,
    // ReplacedAndFailed is thrown. Returns the undo step: the data and
    // settings as they were before.
    std::function<void()> applyImport(const ImportPlan &plan, const std::optional<settings::Settings> &fileSettings);

    // Clears every store and writes the snapshot and settings back.
    void restoreSnapshot(const RecordsByKind &snapshot, const settings::Settings &settings);

    // lastBackupAt = now, backupSnoozedUntil cleared.
    void recordBackup();

private:
    AllCollections &m_collections;
    settings::SettingsStore &m_settings;
    const Clock &m_clock;
};

} // namespace quillor::portability
