// The Backup & export page in the real application, offscreen, driven like
// a user: a sealed backup saved, brought back with its password (a wrong one
// first), the preview's counts, replace, undo; and screenshots of the page
// and both dialogs.

#include "UiHarness.h"

#include "AppContext.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Theme.h"
#include "Toasts.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;

namespace {

// Depth-first search that checks the item itself before its childItems and returns the first item
// whose objectName matches, or null if none does. Only the visual item tree is walked, so plain
// QObject children such as the file dialogs are never reached; that is why chooseFile looks them
// up with findChild instead.
QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *page(UiHarness &ui)
{
    // Null until the app has navigated to the data page, so callers check the result before using
    // it.
    return findNamed(ui.window()->contentItem(), QStringLiteral("dataPage"));
}

// The user picks a file in the system's file dialog: the dialog the button
// opened is closed and the page gets the chosen file.
bool chooseFile(UiHarness &ui, const char *dialogName, const QString &purpose, const QString &path)
{
    // The page is fetched on each call, so this keeps working after navigation rebuilds the page.
    QQuickItem *root = page(ui);
    if (!root) {
        qWarning("no data page");
        return false;
    }
    // The dialog is a plain QObject child of the page, found through the object tree rather than
    // the visual one.
    QObject *dialog = root->findChild<QObject *>(QLatin1String(dialogName));
    // Waits up to three seconds for the dialog that the last click should have opened. A timeout
    // here means the button did not open the dialog named by dialogName.
    if (!dialog || !QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 3000)) {
        qWarning("the file dialog %s did not open", dialogName);
        return false;
    }
    // The dialog is closed and seen hidden before fileChosen runs. The page then handles the file
    // with no dialog open, as it would after a real pick.
    QMetaObject::invokeMethod(dialog, "close");
    if (!QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 3000))
        return false;
    // The purpose string tells the page which action the file is for, such as "sealed", "import",
    // "calendar" or "csv:tasks". The return value is false if the page has no fileChosen method
    // that takes two QVariants.
    return QMetaObject::invokeMethod(root, "fileChosen", Q_ARG(QVariant, purpose),
                                     Q_ARG(QVariant, QUrl::fromLocalFile(path)));
}

// Selects what the field holds and types over it.
bool retype(UiHarness &ui, const QString &field, const QString &text)
{
    // Returns false if no input with that label shows up within five seconds.
    QQuickItem *input = ui.waitFor(field, 5000, UiHarness::Kind::Input);
    if (!input)
        return false;
    input->forceActiveFocus();
    // Ctrl+A selects the old text, so the typed text replaces it instead of being added to it.
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(text);
    return true;
}

int taskCount(UiHarness &ui)
{
    // Reads the store directly, so the count does not depend on what the page shows.
    return int(ui.context().taskStore().tasks().size());
}

} // namespace

class DataScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sealedBackupReplaceAndUndo();
    void calendarFile();
    void screenshots_data();
    void screenshots();
};

// One task exists before the backup and one more is added after it. A replace must then drop
// exactly the later task, and undo must bring it back.
void DataScreensTest::sealedBackupReplaceAndUndo()
{
    QTemporaryDir files;
    const QString backup = files.filePath(QStringLiteral("quillor-backup-2026-12-15-encrypted.json"));
    UiHarness ui;
    // Each test starts from a new, empty vault, so the task counts below start at zero.
    QVERIFY(ui.startWithNewVault());
    ui.context().taskStore().createTask({ { "title", "Pay the rent" } });
    ui.go(QStringLiteral("/data"));
    QVERIFY(ui.waitFor(QStringLiteral("Backup & export")));
    QVERIFY(ui.waitFor(QStringLiteral("You have not made a backup yet")));

    // Mismatched passwords stop at the field.
    QVERIFY(ui.typeInto(QStringLiteral("Backup password"), QStringLiteral("a backup secret")));
    // The confirmation differs from the password only in its last character.
    QVERIFY(ui.typeInto(QStringLiteral("Confirm password"), QStringLiteral("a backup secrex")));
    QVERIFY(ui.click(QStringLiteral("Download encrypted backup")));
    QVERIFY(ui.waitFor(QStringLiteral("The passwords don't match.")));
    QVERIFY(retype(ui, QStringLiteral("Confirm password"), QStringLiteral("a backup secret")));
    QVERIFY(ui.click(QStringLiteral("Download encrypted backup")));
    // The purpose "sealed" tells the page to write the encrypted backup to this path.
    QVERIFY(chooseFile(ui, "saveFileDialog", QStringLiteral("sealed"), backup));
    QCOMPARE(ui.toastSaid(QStringLiteral("Encrypted backup saved"), 20000), QStringLiteral("Encrypted backup saved"));
    QVERIFY(QFile::exists(backup));
    // Masks the file's group and other read bits and expects none of them to be set.
    QCOMPARE(QFile(backup).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // The expected date is the harness's fixed today. It is the same day that appears in the
    // backup's file name.
    QVERIFY(ui.waitFor(QStringLiteral("Last backup today (15-12-2026)")));
    // After a successful save the password field is empty again.
    QCOMPARE(ui.fieldText(QStringLiteral("Backup password")), QString());

    // Another task after the backup: a replace will remove it.
    ui.context().taskStore().createTask({ { "title", "Only after the backup" } });
    // Two tasks: the one in the backup and the one added after it.
    QCOMPARE(taskCount(ui), 2);
    // Clears the save toast so that later toast checks cannot match it.
    ui.dismissToasts();
    QVERIFY(ui.click(QStringLiteral("Choose file…")));
    QVERIFY(chooseFile(ui, "openFileDialog", QStringLiteral("import"), backup));
    // The chosen file is seen as encrypted, so the unlock dialog opens instead of the preview.
    QVERIFY(ui.waitFor(QStringLiteral("Unlock backup"), 10000));
    QVERIFY(ui.waitFor(QStringLiteral("“quillor-backup-2026-12-15-encrypted.json” is encrypted with AES-256. Enter the password you chose when you made it.")));
    // Unlocking with an empty field only asks for the password. It does not try to decrypt.
    QVERIFY(ui.click(QStringLiteral("Unlock")));
    QVERIFY(ui.waitFor(QStringLiteral("Enter the password of this backup.")));
    QVERIFY(ui.typeInto(QStringLiteral("Password of this backup"), QStringLiteral("not the one")));
    QVERIFY(ui.click(QStringLiteral("Unlock")));
    // The long timeout leaves time for the decryption attempt with the wrong password to fail.
    QVERIFY(ui.waitFor(QStringLiteral("That password is not correct for this backup."), 20000));
    QVERIFY(retype(ui, QStringLiteral("Password of this backup"), QStringLiteral("a backup secret")));
    QVERIFY(ui.click(QStringLiteral("Unlock")));

    QVERIFY(ui.waitFor(QStringLiteral("Import preview"), 20000));
    // The unlock dialog closes once the preview is shown.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Unlock backup")));
    QVERIFY(ui.find(QStringLiteral("Tasks")));
    // Merge: the newer task stays, the backup's one is already here.
    QVERIFY(ui.waitFor(QStringLiteral("You already have everything in this backup. There is nothing to import.")));
    QVERIFY(ui.click(QStringLiteral("Replace")));
    QVERIFY(ui.waitFor(QStringLiteral("Removed")));
    // The one item to be removed is the task created after the backup.
    QVERIFY(ui.waitFor(QStringLiteral("1 item you have now will be removed. You can undo this right after.")));
    ui.screenshot(QStringLiteral("data-preview-replace"));
    QVERIFY(ui.click(QStringLiteral("Replace my data")));
    QVERIFY2(ui.waitUntilGone(QStringLiteral("Import preview")), "the preview stays open");
    // The result toast arrives asynchronously after the preview closes, so it is polled for.
    QTRY_VERIFY(ui.context().toasts().lastMessage().startsWith(QStringLiteral("Restored ")));
    QVERIFY(ui.context().toasts().lastMessage().contains(QStringLiteral("1 task")));
    QCOMPARE(taskCount(ui), 1);
    // Only the task from the backup is left.
    QCOMPARE(ui.context().taskStore().tasks().first().text(tasks::Title), QStringLiteral("Pay the rent"));

    // Runs the undo action on the restore toast, which brings back the state before the replace.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Import undone, your data is back as it was")),
             QStringLiteral("Import undone, your data is back as it was"));
    QCOMPARE(taskCount(ui), 2);
}

// The export sections. The calendar section counts the events of the chosen groups as the user
// switches them and as records change, and saves only through the dialog.
void DataScreensTest::calendarFile()
{
    QTemporaryDir files;
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 2000);
    // Only tasks with a due date become events, so "Someday" adds none and the count starts at
    // one.
    ui.context().taskStore().createTask({ { "title", "Dentist, 9:00" }, { "dueDate", "2026-12-20" } });
    ui.context().taskStore().createTask({ { "title", "Someday" } });
    ui.go(QStringLiteral("/data"));
    QVERIFY(ui.waitFor(QStringLiteral("Calendar (.ics)")));
    QVERIFY(ui.waitFor(QStringLiteral("1 event")));

    // The group is a toggle: the first click excludes it, which gives zero events and disables the
    // download button.
    QVERIFY(ui.click(QStringLiteral("Open tasks with a due date")));
    QVERIFY(ui.waitFor(QStringLiteral("0 events")));
    QVERIFY(!ui.named(QStringLiteral("downloadCalendar"))->isEnabled());
    QVERIFY(ui.click(QStringLiteral("Open tasks with a due date")));
    QVERIFY(ui.waitFor(QStringLiteral("1 event")));
    // A record created while the page is open updates the count without navigating again.
    ui.context().taskStore().createTask({ { "title", "Renew passport" }, { "dueDate", "2027-01-05" } });
    QVERIFY(ui.waitFor(QStringLiteral("2 events")));

    // Closing the save dialog without a file writes nothing and says nothing.
    const QString before = ui.context().toasts().lastMessage();
    QVERIFY(ui.clickNamed(QStringLiteral("downloadCalendar")));
    QObject *dialog = page(ui)->findChild<QObject *>(QStringLiteral("saveFileDialog"));
    QVERIFY(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 3000));
    // The dialog proposes a dated default file name for the calendar export.
    QCOMPARE(dialog->property("currentFile").toUrl().fileName(), QStringLiteral("quillor-calendar-2026-12-15.ics"));
    // Cancels the dialog as a user would, without choosing a file.
    QMetaObject::invokeMethod(dialog, "reject");
    // Nothing is meant to happen here, so there is no condition to poll. A short fixed wait gives
    // any stray reaction time to show.
    QTest::qWait(200);
    QCOMPARE(ui.context().toasts().lastMessage(), before);
    QVERIFY(QDir(files.path()).isEmpty());

    const QString path = files.filePath(QStringLiteral("quillor-calendar-2026-12-15.ics"));
    QVERIFY(ui.clickNamed(QStringLiteral("downloadCalendar")));
    QVERIFY(chooseFile(ui, "saveFileDialog", QStringLiteral("calendar"), path));
    QCOMPARE(ui.toastSaid(QStringLiteral("Calendar file saved with 2 events"), 10000),
             QStringLiteral("Calendar file saved with 2 events"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One VEVENT for each of the two tasks with a due date.
    QCOMPARE(bytes.count("BEGIN:VEVENT"), 2);
    // Checks the calendar format's text escaping: the comma in the title is written as a backslash
    // and a comma, and the line ends with CR LF.
    QVERIFY(bytes.contains("SUMMARY:Dentist\\, 9:00\r\n"));
    ui.dismissToasts();

    // One spreadsheet file: a module without records cannot be saved.
    QVERIFY(ui.waitFor(QStringLiteral("Spreadsheets (CSV)")));
    QVERIFY(ui.waitFor(QStringLiteral("Opens in Excel, Numbers or Google Sheets. Columns are separated by semicolons with decimal commas, following your number format.")));
    // Three rows, one for each task now in the store.
    QVERIFY(ui.waitFor(QStringLiteral("3 rows")));
    // The journal has no records, so its CSV button is disabled.
    QVERIFY(!ui.named(QStringLiteral("csv:journal"))->isEnabled());
    const QString csv = files.filePath(QStringLiteral("tasks.csv"));
    QVERIFY(ui.clickNamed(QStringLiteral("csv:tasks")));
    // The same save dialog object is reused, and its proposed name now follows the chosen module.
    QCOMPARE(dialog->property("currentFile").toUrl().fileName(), QStringLiteral("quillor-tasks-2026-12-15.csv"));
    QVERIFY(chooseFile(ui, "saveFileDialog", QStringLiteral("csv:tasks"), csv));
    QCOMPARE(ui.toastSaid(QStringLiteral("Tasks saved as CSV"), 10000), QStringLiteral("Tasks saved as CSV"));
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    // The file must start with this exact byte prefix, followed by the semicolon-separated header
    // row.
    QVERIFY(table.readAll().startsWith("\xEF\xBB\xBFTitle;List;Due date;"));
    ui.dismissToasts();

    ui.resize(1280, 3200);
    ui.screenshot(QStringLiteral("data-exports-light-wide"));
    // The theme switches while the page stays open, so the second screenshot shows the same state
    // in dark mode.
    ui.context().theme().setMode(QStringLiteral("dark"));
    ui.resize(420, 4000);
    ui.screenshot(QStringLiteral("data-exports-dark-narrow"));
}

void DataScreensTest::screenshots_data()
{
    // The rows come from the harness, and each one supplies the dark and width columns that
    // screenshots fetches.
    UiHarness::addScreenshotRows(420);
}

void DataScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    QTemporaryDir files;
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    ui.resize(width, 900);
    ui.context().taskStore().createTask({ { "title", "Pay the rent" } });
    ui.go(QStringLiteral("/data"));
    QVERIFY(ui.waitFor(QStringLiteral("Backup & export")));
    // The row's data tag becomes the screenshot name suffix, which keeps each row's images apart.
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    ui.screenshot(QStringLiteral("data-page-") + suffix);

    // A plain backup, then its preview.
    QVERIFY(ui.click(QStringLiteral("Encrypt the backup")));
    QVERIFY(ui.waitFor(QStringLiteral("Anyone who gets the file can read everything in it.")));
    const QString plain = files.filePath(QStringLiteral("plain.json"));
    QVERIFY(ui.click(QStringLiteral("Download backup (not encrypted)")));
    // The purpose "backup" makes the page write the unencrypted file, unlike "sealed".
    QVERIFY(chooseFile(ui, "saveFileDialog", QStringLiteral("backup"), plain));
    QCOMPARE(ui.toastSaid(QStringLiteral("Backup saved (not encrypted)"), 10000), QStringLiteral("Backup saved (not encrypted)"));
    ui.dismissToasts();
    ui.screenshot(QStringLiteral("data-page-plain-") + suffix);
    QVERIFY(ui.click(QStringLiteral("Choose file…")));
    QVERIFY(chooseFile(ui, "openFileDialog", QStringLiteral("import"), plain));
    QVERIFY(ui.waitFor(QStringLiteral("Import preview"), 10000));
    ui.screenshot(QStringLiteral("data-preview-") + suffix);
    // Cancel closes the preview without importing anything.
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Import preview")));
}

QTEST_MAIN(DataScreensTest)
#include "tst_DataScreens.moc"
