#pragma once

// The "Backup & export" page (/data) for QML: making a backup (plain or
// sealed) and a SQLite file, reading an import file, the "Unlock backup"
// dialog, the import preview with its plan, applying it with undo, and the
// backup reminder switch. One action runs at a time (`busy`); slow work
// (serialising, sealing, key derivation, reading and parsing files) runs on
// a worker thread, the stores are touched on the GUI thread only.
//
// Files are chosen by the page (FileDialog) and handed over as URLs. Files
// are written with QSaveFile: a cancelled or failed save leaves no partial
// file, and a backup is recorded only once its file is in place.

#include "BackupFile.h"
#include "CalendarFile.h"
#include "DataTransfer.h"
#include "ImportData.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quillor {
class Clock;
class Toasts;
}
namespace quillor::collections {
class CombinedStore;
}
namespace quillor::settings {
class Formats;
class SettingsStore;
}

namespace quillor::portability {

class DataPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // "backup", "sqlite", "read", "unlock", "import", or empty.
    Q_PROPERTY(QString action READ action NOTIFY busyChanged)
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY hasRecordsChanged)
    Q_PROPERTY(QString lastBackupText READ lastBackupText NOTIFY lastBackupChanged)
    Q_PROPERTY(bool reminder READ reminder NOTIFY lastBackupChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmError READ confirmError NOTIFY fieldsChanged)

    // The "Unlock backup" dialog.
    Q_PROPERTY(bool unlockOpen READ unlockOpen NOTIFY unlockChanged)
    Q_PROPERTY(QString unlockFileName READ unlockFileName NOTIFY unlockChanged)
    Q_PROPERTY(QString unlockError READ unlockError NOTIFY unlockChanged)

    // The import preview.
    Q_PROPERTY(bool previewOpen READ previewOpen NOTIFY previewChanged)
    Q_PROPERTY(QString previewDescription READ previewDescription NOTIFY previewChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY previewChanged)
    // {title, added, updated, same, removed} per kind with any count; zeros as "–".
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewChanged)
    Q_PROPERTY(QString skippedText READ skippedText NOTIFY previewChanged)
    Q_PROPERTY(QStringList problems READ problems NOTIFY previewChanged)
    Q_PROPERTY(QString removedText READ removedText NOTIFY previewChanged)
    Q_PROPERTY(QString keptText READ keptText NOTIFY previewChanged)
    Q_PROPERTY(bool nothingToImport READ nothingToImport NOTIFY previewChanged)

    // After an import failed and the data could not be put back.
    Q_PROPERTY(bool recoveryOpen READ recoveryOpen NOTIFY recoveryChanged)
    Q_PROPERTY(QString recoveryMessage READ recoveryMessage NOTIFY recoveryChanged)

    // The calendar section: the number of events the switches give, and
    // that number as the row's label ("12 events").
    Q_PROPERTY(int calendarEvents READ calendarEvents NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarEventsText READ calendarEventsText NOTIFY calendarChanged)

    // The spreadsheet section: its description (which separator) and one
    // row per file: {key, label, rows, rowsText}.
    Q_PROPERTY(QString spreadsheetDescription READ spreadsheetDescription NOTIFY spreadsheetsChanged)
    Q_PROPERTY(QVariantList spreadsheetRows READ spreadsheetRows NOTIFY spreadsheetsChanged)

public:
    DataPage(AllCollections &collections, settings::SettingsStore &settings, const settings::Formats &formats,
             const Clock &clock, Toasts &toasts, QObject *parent = nullptr);
    ~DataPage() override;

    // Follows the store for hasRecords.
    void watch(collections::CombinedStore *store);

    bool busy() const { return !m_action.isEmpty(); }
    QString action() const { return m_action; }
    bool hasRecords() const { return m_hasRecords; }
    QString lastBackupText() const;
    bool reminder() const;
    QString passwordError() const { return m_passwordError; }
    QString confirmError() const { return m_confirmError; }
    bool unlockOpen() const { return m_sealed != nullptr; }
    QString unlockFileName() const { return m_fileName; }
    QString unlockError() const { return m_unlockError; }
    bool previewOpen() const { return m_parsed != nullptr; }
    QString previewDescription() const;
    QString mode() const;
    QVariantList previewRows() const;
    QString skippedText() const;
    QStringList problems() const;
    QString removedText() const;
    QString keptText() const;
    bool nothingToImport() const { return m_plan.isEmpty(); }
    bool recoveryOpen() const { return m_recovery != nullptr; }
    QString recoveryMessage() const;
    int calendarEvents() const;
    QString calendarEventsText() const;
    QString spreadsheetDescription() const;
    QVariantList spreadsheetRows() const;

    // Password rules of the sealed backup; sets the field messages. True when fine.
    Q_INVOKABLE bool checkBackupPassword(const QString &password, const QString &confirmation);
    // The file name offered when saving: "backup", "sealed" or "sqlite".
    Q_INVOKABLE QString suggestedFileName(const QString &kind) const;
    // That name in the user's documents folder, for the save dialog.
    Q_INVOKABLE QUrl suggestedFile(const QString &purpose) const;

    Q_INVOKABLE void saveBackup(const QUrl &file, bool sealed, const QString &password);
    Q_INVOKABLE void saveSqlite(const QUrl &file);
    Q_INVOKABLE void readFile(const QUrl &file);
    Q_INVOKABLE void unlock(const QString &password);
    Q_INVOKABLE void cancelUnlock();
    Q_INVOKABLE void setMode(const QString &mode);
    Q_INVOKABLE void applyImport();
    Q_INVOKABLE void cancelPreview();
    Q_INVOKABLE void setReminder(bool on);
    // Recovery after a failed import: try putting the data back again, or
    // save it as a plain backup first.
    Q_INVOKABLE void retryRestore();
    Q_INVOKABLE void saveRecovery(const QUrl &file);

    // The calendar switches by key ("tasks", "bills", "deadlines",
    // "vehicles", "home", "travel"), all on until changed.
    Q_INVOKABLE bool calendarChoice(const QString &key) const;
    Q_INVOKABLE void setCalendarChoice(const QString &key, bool on);
    Q_INVOKABLE void saveCalendar(const QUrl &file);
    // Saves one spreadsheet file by its key ("tasks", "bills", ...).
    Q_INVOKABLE void saveSpreadsheet(const QString &key, const QUrl &file);

    // Closes the dialogs and forgets the file read (on lock).
    void reset();

Q_SIGNALS:
    void busyChanged();
    void hasRecordsChanged();
    void lastBackupChanged();
    void fieldsChanged();
    // The backup's password fields should be emptied (after a backup, on lock).
    void clearPasswords();
    void unlockChanged();
    void previewChanged();
    void recoveryChanged();
    void calendarChanged();
    void spreadsheetsChanged();

private:
    void setAction(const QString &action);
    void updateHasRecords();
    void showParsed(ParsedImport parsed);
    void replan();
    // Runs work on a worker thread, then done (or failed with the error) here.
    void run(const QString &action, std::function<void()> work, std::function<void()> done,
             std::function<void(std::exception_ptr)> failed);

    AllCollections &m_collections;
    settings::SettingsStore &m_settings;
    const settings::Formats &m_formats;
    const Clock &m_clock;
    Toasts &m_toasts;
    DataTransfer m_transfer;

    QString m_action;
    bool m_hasRecords = false;
    QString m_passwordError;
    QString m_confirmError;
    QString m_fileName;
    QString m_unlockError;
    std::unique_ptr<BackupFile::Sealed> m_sealed;
    std::unique_ptr<ParsedImport> m_parsed;
    ImportPlan m_plan;
    std::unique_ptr<DataTransfer::ReplacedAndFailed> m_recovery;
    CalendarChoices m_calendar;
    // The event count, worked out again after a store or switch changed.
    mutable int m_calendarEvents = -1;

    // Bumped by reset(): work finishing after it is dropped.
    int m_generation = 0;
};

} // namespace quillor::portability
