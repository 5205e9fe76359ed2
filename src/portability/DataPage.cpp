/*
 * Backs the backup and export page. Each save or read takes copies of the stores and settings on
 * the GUI thread and passes them to run(), which does the slow work on a worker thread through
 * QtConcurrent. A QFutureWatcher then calls done or failed back on this object. m_action names the
 * step that is running, and every entry point returns early while it is set. An import goes
 * readFile, then unlock for sealed files, then showParsed and replan, then applyImport.
 * applyImport hands the work to DataTransfer and offers undo. reset bumps m_generation so that
 * results still in flight are dropped.
 */
#include "DataPage.h"

#include "Catalogue.h"
#include "Clock.h"
#include "CombinedStore.h"
#include "Error.h"
#include "Formats.h"
#include "ImportPlan.h"
#include "LockController.h"
#include "MoneyFormatter.h"
#include "SecretText.h"
#include "SettingsStore.h"
#include "SqliteFile.h"
#include "Spreadsheets.h"
#include "Toasts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

namespace quillor::portability {

namespace {

// Writes the whole file or nothing: a temporary file, synced, renamed into
// place. Backups hold everything, so only the user may read them.
void writeFile(const QUrl &url, const QByteArray &bytes)
{
    // A URL that is not a local file falls back to its full string as the path.
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QSaveFile file(path);
    // The empty message lets callers fall back to their own text, as messageOf does.
    if (!file.open(QIODevice::WriteOnly))
        throw Error::general(QString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or a failed commit both throw. An uncommitted QSaveFile discards its temporary
    // file on destruction, so the target stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error::general(QString());
}

// Rethrows the captured exception only to test its type. An Error with a non-empty message gives
// that message, and anything else gives the fallback. readFile passes an empty fallback, so the
// toast falls back to its own text.
QString messageOf(std::exception_ptr failure, const QString &fallback)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return error.message().isEmpty() ? fallback : error.message();
    } catch (...) {
    }
    return fallback;
}

// Zero is shown as an en dash so that empty cells stand out in the preview table: 0 gives "–", 3
// gives "3".
QString dash(int count)
{
    return count == 0 ? QStringLiteral("–") : QString::number(count);
}

} // namespace

// m_transfer works on the same collections, settings and clock as the page.
DataPage::DataPage(AllCollections &collections, settings::SettingsStore &settings,
                   const settings::Formats &formats, const Clock &clock, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_collections(collections)
    , m_settings(settings)
    , m_formats(formats)
    , m_clock(clock)
    , m_toasts(toasts)
    , m_transfer(collections, settings, clock)
{
    // Settings changes and the day rolling over both alter the "N days ago" text. A format change
    // also changes the date format and the spreadsheet separator text.
    connect(&settings, &settings::SettingsStore::changed, this, &DataPage::lastBackupChanged);
    connect(&formats, &settings::Formats::todayChanged, this, &DataPage::lastBackupChanged);
    connect(&formats, &settings::Formats::changed, this, &DataPage::lastBackupChanged);
    connect(&formats, &settings::Formats::changed, this, &DataPage::spreadsheetsChanged);
}

DataPage::~DataPage() = default;

void DataPage::watch(collections::CombinedStore *store)
{
    // Any item change drops the cached calendar count (-1) so the next read recounts it. It also
    // refreshes the spreadsheet row counts.
    connect(store, &collections::CombinedStore::itemsChanged, this, &DataPage::updateHasRecords);
    connect(store, &collections::CombinedStore::itemsChanged, this, [this] {
        m_calendarEvents = -1;
        Q_EMIT calendarChanged();
        Q_EMIT spreadsheetsChanged();
    });
    connect(store, &collections::CombinedStore::stateChanged, this, &DataPage::updateHasRecords);
    // Reads the store's current state once, since no signal may come before the page is shown.
    updateHasRecords();
}

void DataPage::updateHasRecords()
{
    const bool has = m_collections.hasAnyRecord();
    // Emits only on an actual change, so repeated store signals cost nothing in QML.
    if (has == m_hasRecords)
        return;
    m_hasRecords = has;
    Q_EMIT hasRecordsChanged();
}

// The day count comes from the backup's date in the user's zone against today. A backup two days
// before today gives "Last backup 2 days ago (date)". An invalid difference, or a backup dated
// after today, counts as 0 and reads "today".
QString DataPage::lastBackupText() const
{
    const std::optional<QString> &last = m_settings.settings().lastBackupAt;
    if (!last)
        return QStringLiteral("You have not made a backup yet");
    const QString date = m_formats.dateOfMoment(*last);
    const QVariant days = m_formats.daysBetween(date, m_formats.today());
    const int count = days.isValid() ? days.toInt() : 0;
    QString when;
    if (count <= 0)
        when = QStringLiteral("today");
    else if (count == 1)
        when = QStringLiteral("yesterday");
    else
        when = QStringLiteral("%1 days ago").arg(count);
    return QStringLiteral("Last backup %1 (%2)").arg(when, m_formats.date(date));
}

bool DataPage::reminder() const
{
    return m_settings.settings().backupReminder;
}

void DataPage::setAction(const QString &action)
{
    // Both the busy and action properties share busyChanged, so it fires only when the text
    // actually changes.
    if (m_action == action)
        return;
    m_action = action;
    Q_EMIT busyChanged();
}

// Callers check busy() before calling run(); run() itself does not. The worker stores any
// exception in a shared exception_ptr, and the finished handler reads it on this object's thread.
// An exception thrown by done is also routed to failed. So failed runs for a worker error or a
// done error, and done runs only after the work succeeded.
void DataPage::run(const QString &action, std::function<void()> work, std::function<void()> done,
                   std::function<void(std::exception_ptr)> failed)
{
    setAction(action);
    const int generation = m_generation;
    auto failure = std::make_shared<std::exception_ptr>();
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [=, this] {
        watcher->deleteLater();
        // reset() has already cleared the action and the dialogs. Running done here would reopen
        // them or show a toast after the lock.
        if (generation != m_generation)
            return; // locked meanwhile: the result is not wanted any more
        setAction(QString());
        if (*failure) {
            failed(*failure);
            return;
        }
        try {
            done();
        } catch (...) {
            failed(std::current_exception());
        }
    });
    watcher->setFuture(QtConcurrent::run([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
}

// The confirmation is checked only when the password itself passes, so at most one of the two
// field messages is set.
bool DataPage::checkBackupPassword(const QString &password, const QString &confirmation)
{
    m_passwordError = lock::LockController::passwordProblem(password);
    m_confirmError = m_passwordError.isEmpty() ? lock::LockController::confirmationProblem(password, confirmation)
                                               : QString();
    Q_EMIT fieldsChanged();
    return m_passwordError.isEmpty() && m_confirmError.isEmpty();
}

// A "csv:" kind names the file after its suffix: "csv:tasks" gives "quillor-tasks-" plus today
// plus ".csv". Any kind that is not matched, including "backup", gets the plain backup name. Only
// "sealed" exactly gets the sealed name.
QString DataPage::suggestedFileName(const QString &kind) const
{
    if (kind.startsWith(QLatin1String("csv:")))
        return QStringLiteral("quillor-") + kind.mid(4) + QLatin1Char('-') + m_formats.today() + QStringLiteral(".csv");
    if (kind == QLatin1String("calendar"))
        return QStringLiteral("quillor-calendar-") + m_formats.today() + QStringLiteral(".ics");
    if (kind == QLatin1String("sqlite"))
        return SqliteFile::fileName(m_formats.today());
    return BackupFile::fileName(m_formats.today(), kind == QLatin1String("sealed"));
}

QUrl DataPage::suggestedFile(const QString &purpose) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or is not a directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(suggestedFileName(purpose)));
}

void DataPage::saveBackup(const QUrl &file, bool sealed, const QString &password)
{
    if (busy() || file.isEmpty())
        return;
    // The password is passed as its own confirmation, so only the password rules apply here.
    if (sealed && !checkBackupPassword(password, password))
        return;
    // Copies are taken here because the stores are touched on the GUI thread only. The worker sees
    // this snapshot and never the live stores.
    auto data = std::make_shared<RecordsByKind>(m_collections.snapshotAll());
    const settings::Settings settings = m_settings.settings();
    const QString exportedAt = m_clock.nowIso();
    auto secret = std::make_shared<crypto::SecretText>(password);
    run(QStringLiteral("backup"),
        [=] {
            QByteArray plain = BackupFile::writePlain(*data, settings, exportedAt);
            if (sealed) {
                // The password is held in a SecretText shared with the worker so that it can be
                // wiped once sealing has used it.
                const QByteArray sealedBytes = BackupFile::seal(plain, secret->text(), exportedAt);
                // Overwrites the plaintext copy in memory before the sealed bytes go to disk.
                plain.fill('\0');
                secret->wipe();
                writeFile(file, sealedBytes);
            } else {
                writeFile(file, plain);
            }
        },
        [=, this] {
            // The backup is recorded only in done, that is after commit() put the file in place.
            m_transfer.recordBackup();
            m_toasts.success(sealed ? QStringLiteral("Encrypted backup saved")
                                    : QStringLiteral("Backup saved (not encrypted)"));
            Q_EMIT clearPasswords();
        },
        [this](std::exception_ptr) { m_toasts.error(QStringLiteral("Could not make the backup.")); });
}

void DataPage::saveSqlite(const QUrl &file)
{
    if (busy() || file.isEmpty())
        return;
    auto data = std::make_shared<RecordsByKind>(m_collections.snapshotAll());
    const QString exportedAt = m_clock.nowIso();
    run(QStringLiteral("sqlite"), [=] { writeFile(file, SqliteFile::write(*data, exportedAt)); },
        [this] {
            // A SQLite export also counts as a backup for the reminder.
            m_transfer.recordBackup();
            m_toasts.success(QStringLiteral("SQLite database saved"));
        },
        [this](std::exception_ptr) { m_toasts.error(QStringLiteral("Could not make the SQLite file.")); });
}

namespace {

// Maps a switch key to its field. An unknown key gives nullptr, which the getter reads as off and
// the setter ignores.
bool *choiceOf(CalendarChoices &choices, QStringView key)
{
    if (key == u"tasks")
        return &choices.tasks;
    if (key == u"bills")
        return &choices.bills;
    if (key == u"deadlines")
        return &choices.deadlines;
    if (key == u"vehicles")
        return &choices.vehicles;
    if (key == u"home")
        return &choices.home;
    if (key == u"travel")
        return &choices.travel;
    return nullptr;
}

QString eventsText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" event") : QStringLiteral(" events"));
}

} // namespace

bool DataPage::calendarChoice(const QString &key) const
{
    // Copies the choices because this method is const and choiceOf takes a non-const reference.
    CalendarChoices choices = m_calendar;
    const bool *choice = choiceOf(choices, key);
    return choice && *choice;
}

void DataPage::setCalendarChoice(const QString &key, bool on)
{
    bool *choice = choiceOf(m_calendar, key);
    if (!choice || *choice == on)
        return;
    *choice = on;
    // Drops the cached count so that the next calendarEvents() read recounts with the new
    // switches.
    m_calendarEvents = -1;
    Q_EMIT calendarChanged();
}

int DataPage::calendarEvents() const
{
    // Counts lazily from a full snapshot on the GUI thread, at most once after each invalidation.
    if (m_calendarEvents < 0)
        m_calendarEvents = countCalendarEvents(m_collections.snapshotAll(), m_calendar);
    return m_calendarEvents;
}

QString DataPage::calendarEventsText() const
{
    return eventsText(calendarEvents());
}

void DataPage::saveCalendar(const QUrl &file)
{
    if (busy() || file.isEmpty())
        return;
    auto data = std::make_shared<RecordsByKind>(m_collections.snapshotAll());
    auto events = std::make_shared<int>(0);
    // The switches, zone, money format and current time are captured at the click, so later
    // changes do not affect a save already running.
    const CalendarChoices choices = m_calendar;
    const QTimeZone zone = m_formats.zone();
    const settings::MoneyFormatter money = m_formats.money();
    const QDateTime now = m_clock.now();
    run(QStringLiteral("calendar"),
        [=] {
            const CalendarFile calendar = buildCalendarFile(*data, choices, zone, money, now);
            *events = calendar.events;
            writeFile(file, calendar.bytes);
        },
        [=, this] { m_toasts.success(QStringLiteral("Calendar file saved with ") + eventsText(*events)); },
        [this](std::exception_ptr) { m_toasts.error(QStringLiteral("Could not make the calendar file.")); });
}

QString DataPage::spreadsheetDescription() const
{
    // Only the description depends on this check. For example "," gives "semicolons with decimal
    // commas". The actual separator is chosen by Spreadsheets::build from the same
    // decimalSeparator value.
    const bool comma = m_formats.decimalSeparator() == QLatin1String(",");
    return QStringLiteral("Opens in Excel, Numbers or Google Sheets. Columns are separated by ")
        + (comma ? QStringLiteral("semicolons with decimal commas") : QStringLiteral("commas"))
        + QStringLiteral(", following your number format.");
}

QVariantList DataPage::spreadsheetRows() const
{
    // Rebuilt from a fresh snapshot on every read, with one map per file in the order of
    // Spreadsheets::files(). A count of 0 reads "Nothing to export yet", 1 reads "1 row" and 5
    // reads "5 rows".
    const RecordsByKind data = m_collections.snapshotAll();
    QVariantList rows;
    for (const SpreadsheetFile &file : Spreadsheets::files()) {
        const int count = Spreadsheets::rowCount(data, file.key);
        rows.append(QVariantMap {
            { QStringLiteral("key"), file.key },
            { QStringLiteral("label"), file.label },
            { QStringLiteral("rows"), count },
            { QStringLiteral("rowsText"),
              count == 0 ? QStringLiteral("Nothing to export yet")
                         : QString::number(count) + (count == 1 ? QStringLiteral(" row") : QStringLiteral(" rows")) },
        });
    }
    return rows;
}

void DataPage::saveSpreadsheet(const QString &key, const QUrl &file)
{
    // An unknown key has an empty label, so the call does nothing.
    const QString label = Spreadsheets::label(key);
    if (busy() || file.isEmpty() || label.isEmpty())
        return;
    auto data = std::make_shared<RecordsByKind>(m_collections.snapshotAll());
    const QString decimalSeparator = m_formats.decimalSeparator();
    run(QStringLiteral("csv"), [=] { writeFile(file, Spreadsheets::build(*data, key, decimalSeparator)); },
        [=, this] { m_toasts.success(label + QStringLiteral(" saved as CSV")); },
        [this](std::exception_ptr) { m_toasts.error(QStringLiteral("Could not make the CSV file.")); });
}

void DataPage::readFile(const QUrl &file)
{
    if (busy() || file.isEmpty())
        return;
    // The path is taken the same way as in writeFile.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    auto outcome = std::make_shared<BackupFile::Outcome>();
    run(QStringLiteral("read"), [=] { *outcome = BackupFile::readFile(path); },
        [=, this] {
            // The file name is kept for both outcomes. It titles the unlock dialog and begins the
            // preview description.
            m_fileName = QFileInfo(path).fileName();
            // A sealed file only opens the unlock dialog and waits for a password. A plain file
            // goes straight to the preview.
            if (outcome->sealed) {
                m_sealed = std::make_unique<BackupFile::Sealed>(std::move(*outcome->sealed));
                m_unlockError.clear();
                Q_EMIT unlockChanged();
                return;
            }
            showParsed(std::move(*outcome->parsed));
        },
        [this](std::exception_ptr failure) {
            m_toasts.error(messageOf(failure, QString()), QStringLiteral("Could not read that file."));
        });
}

void DataPage::unlock(const QString &password)
{
    if (busy() || !m_sealed)
        return;
    // An empty password is rejected inline without starting a worker run.
    if (password.isEmpty()) {
        m_unlockError = QStringLiteral("Enter the password of this backup.");
        Q_EMIT unlockChanged();
        return;
    }
    m_unlockError.clear();
    Q_EMIT unlockChanged();
    auto secret = std::make_shared<crypto::SecretText>(password);
    // Copies the sealed data so that the worker never reads m_sealed, which cancelUnlock or reset
    // could clear meanwhile.
    const BackupFile::Sealed sealed = *m_sealed;
    auto parsed = std::make_shared<ParsedImport>();
    run(QStringLiteral("unlock"),
        [=] {
            *parsed = BackupFile::openSealed(sealed, secret->text());
            secret->wipe();
        },
        [=, this] {
            // The dialog closes only on success. After any failure m_sealed stays, so the user can
            // try again.
            m_sealed.reset();
            Q_EMIT unlockChanged();
            showParsed(std::move(*parsed));
        },
        [this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const Error &error) {
                // A wrong password keeps the dialog open with an inline message. Any other Error
                // becomes a toast.
                if (error.kind() == Error::Kind::WrongPassword) {
                    m_unlockError = QStringLiteral("That password is not correct for this backup.");
                    Q_EMIT unlockChanged();
                    return;
                }
                m_toasts.error(error.message(), QStringLiteral("Could not open this backup."));
                return;
            } catch (...) {
            }
            m_toasts.error(QString(), QStringLiteral("Could not open this backup."));
        });
}

void DataPage::cancelUnlock()
{
    // Ignored while an unlock is running, so the result cannot arrive with no dialog to close.
    if (action() == QLatin1String("unlock"))
        return;
    m_sealed.reset();
    m_unlockError.clear();
    Q_EMIT unlockChanged();
}

// Every newly read file starts in merge mode, and its plan is built at once.
void DataPage::showParsed(ParsedImport parsed)
{
    m_parsed = std::make_unique<ParsedImport>(std::move(parsed));
    m_plan = ImportPlan();
    m_plan.mode = ImportMode::Merge;
    replan();
}

void DataPage::replan()
{
    if (!m_parsed)
        return;
    // The plan depends on what the stores hold now, so it is rebuilt from a fresh snapshot each
    // time.
    m_plan = planImport(m_collections.snapshotAll(), *m_parsed, m_plan.mode);
    Q_EMIT previewChanged();
}

void DataPage::setMode(const QString &mode)
{
    if (!m_parsed || busy())
        return;
    // Any value other than "replace" means merge.
    m_plan.mode = mode == QLatin1String("replace") ? ImportMode::Replace : ImportMode::Merge;
    replan();
}

QString DataPage::mode() const
{
    return m_plan.mode == ImportMode::Replace ? QStringLiteral("replace") : QStringLiteral("merge");
}

QString DataPage::previewDescription() const
{
    if (!m_parsed)
        return {};
    QString text = m_fileName;
    if (m_parsed->exportedAt)
        text += QStringLiteral(" · made ") + m_formats.date(m_formats.dateOfMoment(*m_parsed->exportedAt));
    return text + QStringLiteral(" · ") + importTexts::items(m_parsed->recordCount());
}

QVariantList DataPage::previewRows() const
{
    QVariantList rows;
    // Rows follow the catalogue's import order. Kinds that have no entry in the plan's counts are
    // left out.
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        const auto it = m_plan.counts.constFind(kind.storeName);
        if (it == m_plan.counts.constEnd())
            continue;
        rows.append(QVariantMap {
            {QStringLiteral("title"), importTexts::kindTitle(kind.storeName)},
            {QStringLiteral("added"), dash(it->added)},
            {QStringLiteral("updated"), dash(it->updated)},
            {QStringLiteral("same"), dash(it->unchanged)},
            {QStringLiteral("removed"), dash(it->removed)},
        });
    }
    return rows;
}

QString DataPage::skippedText() const
{
    if (!m_parsed)
        return {};
    const int skipped = m_parsed->skippedTotal();
    // Zero gives an empty text so that the line hides. One gives "1 damaged item will be skipped."
    if (skipped == 0)
        return {};
    return QString::number(skipped) + (skipped == 1 ? QStringLiteral(" damaged item") : QStringLiteral(" damaged items"))
        + QStringLiteral(" will be skipped.");
}

QStringList DataPage::problems() const
{
    return m_parsed ? m_parsed->problems : QStringList();
}

QString DataPage::removedText() const
{
    const int removed = m_plan.totalRemoved();
    // Only replace mode removes anything, and only a non-zero total is worth a warning.
    if (m_plan.mode != ImportMode::Replace || removed == 0)
        return {};
    return importTexts::items(removed) + QStringLiteral(" you have now will be removed. You can undo this right after.");
}

QString DataPage::keptText() const
{
    if (m_plan.mode != ImportMode::Replace || m_plan.keep.isEmpty())
        return {};
    QStringList labels;
    for (const QString &store : m_plan.keep)
        labels.append(importTexts::label(store, 2));
    return QStringLiteral("Your %1 stay as they are: that part of the file could not be read.")
        .arg(labels.join(QStringLiteral(", ")));
}

// Runs synchronously on the GUI thread, not through run(), because it writes the stores. The
// action is still set so that the page shows it as busy.
void DataPage::applyImport()
{
    if (!m_parsed || busy() || m_plan.isEmpty())
        return;
    setAction(QStringLiteral("import"));
    // Copies are taken because the members are cleared on success while the message still needs
    // them.
    const ParsedImport parsed = *m_parsed;
    const ImportPlan plan = m_plan;
    try {
        std::function<void()> undo = m_transfer.applyImport(plan, parsed.settings);
        setAction(QString());
        m_parsed.reset();
        m_plan = ImportPlan();
        Q_EMIT previewChanged();
        const QString message = plan.mode == ImportMode::Replace ? importTexts::restored(parsed)
                                                                 : importTexts::merged(plan);
        // The undo closure from DataTransfer puts back the snapshot taken just before the import.
        m_toasts.undoable(message, std::move(undo), QStringLiteral("Import undone, your data is back as it was"));
    } catch (const DataTransfer::ReplacedAndFailed &failure) {
        setAction(QString());
        m_parsed.reset();
        Q_EMIT previewChanged();
        // The stores were replaced and could not be put back. The recovery dialog keeps that
        // snapshot so the user can retry or save it.
        m_recovery = std::make_unique<DataTransfer::ReplacedAndFailed>(failure);
        Q_EMIT recoveryChanged();
    } catch (const Error &error) {
        setAction(QString());
        // The preview stays open after this failure, because the transfer has already rolled the
        // data back.
        m_toasts.error(error.message(), QStringLiteral("The import failed. Nothing was changed."));
    }
    // Called on every path, since the stores may have changed even when the import failed.
    updateHasRecords();
}

void DataPage::cancelPreview()
{
    // Ignored while the import is running.
    if (action() == QLatin1String("import"))
        return;
    m_parsed.reset();
    m_plan = ImportPlan();
    Q_EMIT previewChanged();
}

QString DataPage::recoveryMessage() const
{
    return m_recovery ? m_recovery->message : QString();
}

void DataPage::retryRestore()
{
    if (!m_recovery || busy())
        return;
    try {
        // Runs synchronously. On failure the recovery dialog stays open so the data can still be
        // saved as a backup.
        m_transfer.restoreSnapshot(m_recovery->snapshot, m_recovery->settings);
        m_recovery.reset();
        Q_EMIT recoveryChanged();
        m_toasts.success(QStringLiteral("Your data is back as it was"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not put your data back. Save it as a backup."));
    }
    updateHasRecords();
}

void DataPage::saveRecovery(const QUrl &file)
{
    if (!m_recovery || busy() || file.isEmpty())
        return;
    // Writes the held snapshot and settings rather than the current stores, always unsealed. This
    // does not record a backup.
    auto data = std::make_shared<RecordsByKind>(m_recovery->snapshot);
    const settings::Settings settings = m_recovery->settings;
    const QString exportedAt = m_clock.nowIso();
    run(QStringLiteral("backup"), [=] { writeFile(file, BackupFile::writePlain(*data, settings, exportedAt)); },
        [this] { m_toasts.success(QStringLiteral("Backup saved (not encrypted)")); },
        [this](std::exception_ptr) { m_toasts.error(QStringLiteral("Could not make the backup.")); });
}

void DataPage::setReminder(bool on)
{
    try {
        m_settings.update(QVariantMap {{QStringLiteral("backupReminder"), on}});
        m_toasts.success(on ? QStringLiteral("Backup reminder on") : QStringLiteral("Backup reminder off"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save settings."));
    }
    // Emitted on both outcomes so the switch re-reads the stored value and snaps back after a
    // failed save.
    Q_EMIT lastBackupChanged();
}

void DataPage::reset()
{
    // Bumped first, so any worker result that arrives later is dropped in run(). The calendar
    // switches and their cached count are kept.
    ++m_generation;
    setAction(QString());
    m_sealed.reset();
    m_parsed.reset();
    m_plan = ImportPlan();
    m_recovery.reset();
    m_unlockError.clear();
    m_passwordError.clear();
    m_confirmError.clear();
    Q_EMIT clearPasswords();
    Q_EMIT unlockChanged();
    Q_EMIT previewChanged();
    Q_EMIT recoveryChanged();
    Q_EMIT fieldsChanged();
}

} // namespace quillor::portability
