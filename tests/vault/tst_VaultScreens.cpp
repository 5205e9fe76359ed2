// The vault in the real application, offscreen, driven like a user: adding
// a passport, attaching a scan, opening it (a private copy that the lock
// removes), deleting the item and undoing; screenshots of the page and the
// editor with files, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "DialogController.h"
#include "LockController.h"
#include "PrivateFileOpener.h"
#include "Theme.h"
#include "VaultModule.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::vault;

namespace {

// Encodes a plain 64×48 image filled with one colour as PNG bytes, so a real image can be attached
// without a fixture file on disk.
QByteArray pngBytes(const QColor &colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the bytes under the given name in the temporary folder and returns the full path for use
// as a chosen-file URL.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// What the file chooser hands the panel when the user picks files.
bool choose(UiHarness &ui, const QList<QUrl> &urls)
{
    // Each open popup is searched; inside one, the last visible item that declares
    // attachRequested(QVariant) becomes the panel, and the signal is emitted on it with the URL
    // list. Returns false when no popup holds such a visible item, so the caller's QVERIFY fails
    // instead of silently attaching nothing.
    for (QObject *popup : ui.openPopups()) {
        QObject *panel = nullptr;
        const QList<QQuickItem *> items = popup->findChildren<QQuickItem *>();
        for (QQuickItem *item : items) {
            if (item->metaObject()->indexOfSignal("attachRequested(QVariant)") >= 0 && item->isVisible())
                panel = item;
        }
        if (panel)
            return QMetaObject::invokeMethod(panel, "attachRequested", Q_ARG(QVariant, QVariant::fromValue(urls)));
    }
    return false;
}

} // namespace

class VaultScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passportWithScanOpenLockDeleteUndo();
    void screenshots_data();
    void screenshots();
};

// Drives the vault only through the harness's visible text, as a user would, and checks the store
// after each step; the order of steps matters because each one waits for the screen the previous
// one opens.
void VaultScreensTest::passportWithScanOpenLockDeleteUndo()
{
    // Private temporary folder for the chosen files, so each run starts from an empty directory.
    QTemporaryDir files;
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    VaultStore &store = ui.context().vaultStore();
    QTemporaryDir runtime;
    files::PrivateFileOpener &opener = ui.context().vaultModule().opener();
    // Pointing the opener at a temporary base folder keeps the private copies where the test can
    // see and check them.
    opener.setBaseFolder(runtime.path());
    QStringList opened;
    // The launcher is replaced by a recorder that returns success, so no outside application is
    // started and the handed-over paths can be checked.
    opener.setLauncher([&](const QString &path) {
        opened.append(path);
        return true;
    });

    ui.go(QStringLiteral("/vault"));
    QVERIFY(ui.waitFor(QStringLiteral("Keep important papers safe")));
    QVERIFY(ui.click(QStringLiteral("Add the first item")));
    QVERIFY(ui.waitFor(QStringLiteral("You can attach scans and PDFs after adding it.")));
    // Submitting with an empty name must be refused with the prompt below, before the real name is
    // typed.
    QVERIFY(ui.click(QStringLiteral("Add to vault")));
    QVERIFY(ui.waitFor(QStringLiteral("Give it a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Passport")));
    QVERIFY(ui.typeInto(QStringLiteral("Document number"), QStringLiteral("NX1234567")));
    QVERIFY(ui.click(QStringLiteral("Add to vault")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Passport added to the vault")), QStringLiteral("Passport added to the vault"));
    QCOMPARE(store.vaultItems().size(), 1);
    const QString id = store.vaultItems().first().id();
    // No reminder was chosen in the form, so 180 is the default the store writes for a new item.
    QCOMPARE(store.vaultItems().first().integer(VaultItemField::RemindDays), 180);
    QVERIFY(ui.waitFor(QStringLiteral("No expiry date")));
    QVERIFY(ui.waitFor(QStringLiteral("No. NX1234567")));

    // Waiting for the add form to close first keeps the next click on the list row instead of the
    // text still showing in the closing form.
    QVERIFY(ui.waitUntilGone(QStringLiteral("You can attach scans and PDFs after adding it.")));
    // Open it again and attach a scan.
    QVERIFY(ui.click(QStringLiteral("Passport")));
    QVERIFY(ui.waitFor(QStringLiteral("Attach scan or PDF")));
    QVERIFY(ui.waitFor(QStringLiteral("Up to 5 MB per file. Stored encrypted on this device.")));
    // Emits the panel's attach signal with one local file URL, as the file chooser would.
    QVERIFY(choose(ui, { QUrl::fromLocalFile(writeFile(files, "passport.png", pngBytes(Qt::darkCyan))) }));
    QCOMPARE(ui.toastSaid(QStringLiteral("File attached")), QStringLiteral("File attached"));
    QVERIFY(ui.waitFor(QStringLiteral("passport.png")));
    // Finding the download control by its label proves the new file row is fully built, not only
    // its name.
    QVERIFY(ui.find(QStringLiteral("Download passport.png")));
    QCOMPARE(store.attachments().size(), 1);
    QCOMPARE(store.findItem(id).list(VaultItemField::AttachmentIds).size(), 1);

    // Opening writes a private copy and hands it over.
    ui.click(ui.waitFor(QStringLiteral("passport.png")));
    // Opening may finish after the click returns, so this retries until the launcher has recorded
    // exactly one path.
    QTRY_COMPARE(opened.size(), 1);
    // The copy keeps the attachment's file name and lies under the base folder set above.
    QVERIFY(opened.first().endsWith(QStringLiteral("/passport.png")));
    QVERIFY(opened.first().startsWith(runtime.path()));
    QVERIFY(QFile::exists(opened.first()));
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitFor(QStringLiteral("1 file")));

    // Delete it with its scan, then undo: both come back under their ids.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Attach scan or PDF")));
    // Read now, because the delete below empties the attachment list; the undo is then checked
    // against this id.
    const QString fileId = store.attachments().first().id();
    QVERIFY(ui.click(QStringLiteral("Actions for Passport")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit and files")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete “Passport”?")));
    QVERIFY(ui.waitFor(QStringLiteral(
        "The item and its attached files are deleted. Links from appliances or purchases are kept but show as missing.")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Passport deleted")), QStringLiteral("Passport deleted"));
    // The item and its attached file both leave the store together.
    QVERIFY(store.vaultItems().isEmpty());
    QVERIFY(store.attachments().isEmpty());
    // The confirmation must be gone before looking for Undo, so the click reaches the toast's
    // action.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Passport”?")));
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Restored")), QStringLiteral("Restored"));
    // Undo brings the item back with the same attachment id in its list, not a new copy.
    QCOMPARE(store.findItem(id).list(VaultItemField::AttachmentIds).first().toString(), fileId);
    QVERIFY(!store.findAttachment(fileId).isNull());
    QVERIFY(ui.waitFor(QStringLiteral("1 file")));

    // The lock removes the opened copy.
    ui.context().lock().lock();
    QTRY_VERIFY(!QFile::exists(opened.first()));
    // The opener's own folder must end up with nothing left, hidden entries included.
    QVERIFY(QDir(opener.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

void VaultScreensTest::screenshots_data()
{
    // The harness supplies the dark and width columns fetched below.
    UiHarness::addScreenshotRows();
}

void VaultScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    QTemporaryDir files;
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The window width comes from the row; 860 is the fixed height for every screenshot.
    ui.resize(width, 860);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    VaultStore &store = ui.context().vaultStore();
    // Items and files are seeded directly through the store so each screenshot shows the same
    // content regardless of the UI flow.
    const records::Record passport = store.createVaultItem({ { "kind", "id" }, { "title", "Passport" },
        { "holder", "Sam" }, { "number", "NX1234567" }, { "expiryDate", "2027-05-14" } });
    store.createVaultItem({ { "kind", "id" }, { "title", "ID card" }, { "holder", "Alex" }, { "expiryDate", "2031-02-01" } });
    store.createVaultItem({ { "kind", "warranty" }, { "title", "Washing machine" }, { "issuer", "Miele" },
        { "expiryDate", "2026-12-14" } });
    store.createVaultItem({ { "kind", "insurance" }, { "title", "Home contents insurance" }, { "number", "HC-88" } });
    store.createVaultItem({ { "kind", "other" }, { "title", "Spare key code" }, { "notes", "Garden shed" } });
    const records::Record scan = store.attachBytes("passport.png", "image/png", pngBytes(Qt::darkCyan));
    // 180000 bytes of filler stand in for a PDF; the editor is later expected to show it as 176
    // KB, that is 180000 / 1024 ≈ 175.8 rounded.
    const records::Record pdf = store.attachBytes("application form.pdf", "application/pdf", QByteArray(180000, 'x'));
    // Both attachments are linked to the passport in this order.
    store.updateVaultItem(passport.id(), { { "attachmentIds", QStringList { scan.id(), pdf.id() } } });
    // For example a dark row at width 1000 gives "dark-wide"; anything up to 700 counts as narrow.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    ui.go(QStringLiteral("/vault"));
    // Of five items, two are counted as expiring; the wording of the two expiry labels depends on
    // the harness's current date.
    QVERIFY(ui.waitFor(QStringLiteral("5 items · 2 expiring soon")));
    QVERIFY(ui.waitFor(QStringLiteral("Ended yesterday")));
    QVERIFY(ui.waitFor(QStringLiteral("Expires in 150 days")));
    // Toasts from seeding are cleared, and the short wait lets the page settle, so they do not
    // appear in the screenshot.
    ui.dismissToasts();
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("vault-%1").arg(suffix)).isEmpty());

    QVERIFY(ui.click(QStringLiteral("Expiring (2)")));
    // The key code has no expiry date, so the Expiring filter must hide it.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Spare key code")));
    // The filter is set back to all items so the search below is checked over every item.
    QVERIFY(ui.click(QStringLiteral("All (5)")));
    // "garden" appears only in the key code's notes, so the search also covers notes and ignores
    // case.
    QVERIFY(ui.typeInto(QStringLiteral("Search the vault"), QStringLiteral("garden")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Passport")));
    QVERIFY(ui.waitFor(QStringLiteral("Spare key code")));
    // Leaves a query that matches no item, so the page shows its no-results message.
    QVERIFY(ui.typeInto(QStringLiteral("Search the vault"), QStringLiteral("x")));
    QVERIFY(ui.waitFor(QStringLiteral("Nothing matches your search.")));

    // The editor is opened straight through the dialog controller with the passport's id, skipping
    // the list.
    ui.context().vaultModule().dialogs().open(QStringLiteral("item"), { { "id", passport.id() } });
    QVERIFY(ui.waitFor(QStringLiteral("Edit vault item")));
    QVERIFY(ui.waitFor(QStringLiteral("application form.pdf")));
    QVERIFY(ui.waitFor(QStringLiteral("176 KB")));
    // The reminder label shown for the passport, which was created without a reminder setting.
    QVERIFY(ui.waitFor(QStringLiteral("6 months before")));
    QTest::qWait(200);
    QVERIFY(!ui.screenshot(QStringLiteral("vault-editor-%1").arg(suffix)).isEmpty());
}

// QTEST_MAIN creates a full application object, which the offscreen UI needs.
QTEST_MAIN(VaultScreensTest)
#include "tst_VaultScreens.moc"
