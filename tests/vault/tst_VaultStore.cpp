// The vault store and the page's file actions: the 5 MB limit checked before
// reading, attached-file records as stored, deleting an item with its files
// in one transaction (and its undo under the old ids), the expiring list,
// and the files panel's attach and remove steps with their undo.

#include "VaultTestSupport.h"

#include "Formats.h"
#include "PrivateFileOpener.h"
#include "Settings.h"
#include "Toasts.h"
#include "VaultPage.h"

#include <QTest>
#include <QUrl>

using namespace quillor;
using namespace quillor::vault;
using namespace quillor::vault::testing;

class VaultStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeLimit_data();
    void sizeLimit();
    void attachedFileRecord();
    void deleteWithFilesAndUndo();
    void failedDeleteKeepsItemAndFiles();
    void expiringList();
    void attachSeveralStopsAtFailureKeepingEarlierFiles();
    void removeFileAndUndoRestoresPlace();
};

namespace {

// Copies the item's attachment ids out as strings, in stored order, so whole lists can be
// compared.
QStringList idsOf(const Record &item)
{
    QStringList ids;
    for (const records::Value &id : item.list(VaultItemField::AttachmentIds))
        ids.append(id.toString());
    return ids;
}

// Builds the fields of an ID-kind item; without an expiry, the expiryDate key is left out entirely
// rather than stored empty.
QVariantMap paper(const QString &title, const QString &expiry = {})
{
    QVariantMap fields { { "kind", "id" }, { "title", title } };
    if (!expiry.isEmpty())
        fields.insert("expiryDate", expiry);
    return fields;
}

} // namespace

void VaultStoreTest::sizeLimit_data()
{
    // Each row pairs a file size with the expected failure message; an empty message means the
    // attach must succeed.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("failure");
    QTest::newRow("empty file") << qint64(0) << "";
    QTest::newRow("exactly 5 MiB") << qint64(VaultSchemas::AttachmentLimit) << "";
    // One byte over the limit is the first size refused.
    QTest::newRow("one byte more") << qint64(VaultSchemas::AttachmentLimit + 1) << "That file is larger than 5 MB.";
}

void VaultStoreTest::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, failure);
    Fixture f;
    // The fixture writes a file of this many bytes, which the check below expects to be all 'x'.
    const QString path = f.file(QStringLiteral("scan.pdf"), size);
    if (failure.isEmpty()) {
        const Record file = f.store.attachFile(path, QStringLiteral("application/pdf"));
        QCOMPARE(file.integer(AttachmentField::Size), size);
        // Reading through a reloaded store shows the bytes were persisted, not only kept in
        // memory.
        QCOMPARE(f.reloaded()->fileBytes(file.id()), QByteArray(size, 'x'));
    } else {
        QCOMPARE(failureOf([&] { f.store.attachFile(path); }).message(), failure);
        // A refused file leaves no attachment record behind.
        QVERIFY(f.store.attachments().isEmpty());
    }
}

void VaultStoreTest::attachedFileRecord()
{
    Fixture f;
    // The type of the chosen file goes into the data address; a parameter
    // or anything else that is not a plain media type does not.
    const Record png = f.store.attachBytes(QStringLiteral("photo.png"), QStringLiteral("image/png"), "\x89PNG");
    QCOMPARE(png.text(AttachmentField::DataUrl), QStringLiteral("data:image/png;base64,iVBORw=="));
    // An empty name falls back to "file", and a type carrying a parameter is replaced by
    // application/octet-stream.
    const Record odd = f.store.attachBytes(QString(), QStringLiteral("text/html;x=\"a,b\""), "hi");
    QCOMPARE(odd.text(AttachmentField::Name), QStringLiteral("file"));
    QCOMPARE(odd.text(AttachmentField::Type), QStringLiteral("application/octet-stream"));
    // A 300-character name is cut to 200 characters.
    const Record longName = f.store.attachBytes(QString(300, QLatin1Char('n')), QString(), "x");
    QCOMPARE(longName.text(AttachmentField::Name).size(), 200);
    // The odd type changes only the record; the stored bytes stay as given.
    QCOMPARE(f.store.fileBytes(odd.id()), QByteArray("hi"));

    QCOMPARE(failureOf([&] { f.store.attachFile(f.dir.filePath("missing.pdf")); }).message(),
        QStringLiteral("That file could not be read."));

    // After reset the store counts as locked, so attaching fails with the Locked kind instead of a
    // message.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.store.attachBytes("a", "text/plain", "x"); }).kind(), Error::Kind::Locked);
}

void VaultStoreTest::deleteWithFilesAndUndo()
{
    Fixture f;
    const Record scan = f.store.attachBytes("front.jpg", "image/jpeg", "front");
    const Record back = f.store.attachBytes("back.jpg", "image/jpeg", "back");
    const Record other = f.store.attachBytes("manual.pdf", "application/pdf", "manual");
    // The title is stored trimmed, and a new item gets 180 remind days when none is given.
    const Record passport = f.store.createVaultItem(paper("  Passport  ", "2030-01-01"));
    QCOMPARE(passport.text(VaultItemField::Title), QStringLiteral("Passport"));
    QCOMPARE(passport.integer(VaultItemField::RemindDays), 180);
    f.store.updateVaultItem(passport.id(), { { "attachmentIds", QStringList { scan.id(), back.id() } } });

    // The returned change set is what restoreVaultItem needs to undo the delete.
    const collections::ChangeSet removed = f.store.deleteVaultItem(passport.id());
    QVERIFY(f.store.findItem(passport.id()).isNull());
    // Only the attachment not linked to the passport survives the delete.
    QCOMPARE(f.store.attachments().size(), 1);
    QCOMPARE(f.reloaded()->attachments().size(), 1);
    QVERIFY(!f.store.findAttachment(other.id()).isNull());

    f.store.restoreVaultItem(removed);
    const auto again = f.reloaded();
    // Restore keeps the original item id and the order of its attachment ids.
    QCOMPARE(idsOf(again->findItem(passport.id())), (QStringList { scan.id(), back.id() }));
    QCOMPARE(again->fileBytes(back.id()), QByteArray("back"));
    QCOMPARE(again->attachments().size(), 3);

    QCOMPARE(failureOf([&] { f.store.deleteVaultItem("nope"); }).message(),
        QStringLiteral("That item no longer exists."));
}

void VaultStoreTest::failedDeleteKeepsItemAndFiles()
{
    Fixture f;
    const Record scan = f.store.attachBytes("front.jpg", "image/jpeg", "front");
    const Record passport = f.store.createVaultItem(paper("Passport"));
    f.store.updateVaultItem(passport.id(), { { "attachmentIds", QStringList { scan.id() } } });
    // The files go first; the item's delete then fails: neither may be lost.
    f.failWritesOf("vaultItems");
    QCOMPARE(failureOf([&] { f.store.deleteVaultItem(passport.id()); }).kind(), Error::Kind::Storage);
    QVERIFY(!f.store.findAttachment(scan.id()).isNull());
    QVERIFY(!f.store.findItem(passport.id()).isNull());
    // Writes are healed before reloading, and the reload confirms storage still holds both item
    // and file.
    f.healWrites("vaultItems");
    const auto again = f.reloaded();
    QVERIFY(!again->findAttachment(scan.id()).isNull());
    QCOMPARE(idsOf(again->findItem(passport.id())), QStringList { scan.id() });
}

void VaultStoreTest::expiringList()
{
    Fixture f;
    f.store.createVaultItem(paper("No date"));
    f.store.createVaultItem(paper("Later", "2028-01-01"));
    f.store.createVaultItem(paper("Soon", "2027-03-01"));
    f.store.createVaultItem(paper("Gone", "2026-01-01"));
    QStringList titles;
    // Today is passed explicitly, so the result does not depend on the clock.
    for (const Record &item : f.store.expiringVaultItems("2026-12-15"))
        titles.append(item.text(VaultItemField::Title));
    // The past item and the near one are listed, earliest first; the undated one and the one more
    // than a year away are not.
    QCOMPARE(titles, (QStringList { "Gone", "Soon" }));
    // An item without an expiry date sorts after all dated items in the full list.
    QCOMPARE(f.store.vaultItems().last().text(VaultItemField::Title), QStringLiteral("No date"));
}

void VaultStoreTest::attachSeveralStopsAtFailureKeepingEarlierFiles()
{
    Fixture f;
    Toasts toasts;
    // Formats takes the fixture's clock and default settings; the page needs it but this test
    // checks no formatting.
    settings::Formats formats { f.clock, settings::Settings {} };
    files::PrivateFileOpener opener;
    VaultPage page(f.store, toasts, formats, opener);
    const Record item = f.store.createVaultItem(paper("Passport"));
    const QList<QUrl> chosen { QUrl::fromLocalFile(f.file("a.pdf", 10)),
        QUrl::fromLocalFile(f.file("huge.pdf", VaultSchemas::AttachmentLimit + 1)),
        QUrl::fromLocalFile(f.file("c.pdf", 10)) };
    // Attaching stops at the oversized second file, so only the first is attached and the third is
    // never tried; the count returned is 1.
    QCOMPARE(page.attachFiles(item.id(), chosen), 1);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("That file is larger than 5 MB."));
    QCOMPARE(f.store.attachments().size(), 1);
    // The item's list holds just that one id after reloading.
    QCOMPARE(idsOf(f.reloaded()->findItem(item.id())), QStringList { f.store.attachments().first().id() });

    // Two small files succeed, and the toast counts only files from this call.
    QCOMPARE(page.attachFiles(item.id(), { QUrl::fromLocalFile(f.file("d.png", 4)), QUrl::fromLocalFile(f.file("e.txt", 4)) }), 2);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("2 files attached"));
    // The earlier file and the two new ones together make three.
    QCOMPARE(page.files(page.fileIds(item.id())).size(), 3);
}

void VaultStoreTest::removeFileAndUndoRestoresPlace()
{
    Fixture f;
    Toasts toasts;
    settings::Formats formats { f.clock, settings::Settings {} };
    files::PrivateFileOpener opener;
    VaultPage page(f.store, toasts, formats, opener);
    const Record item = f.store.createVaultItem(paper("Passport"));
    QCOMPARE(page.attachFiles(item.id(),
                 { QUrl::fromLocalFile(f.file("a.pdf", 1)), QUrl::fromLocalFile(f.file("b.pdf", 1)),
                     QUrl::fromLocalFile(f.file("c.pdf", 1)) }),
        3);
    QCOMPARE(toasts.lastMessage(), QStringLiteral("3 files attached"));
    const QStringList before = page.fileIds(item.id());
    // The middle file is removed so the undo can show it returns to its old place, not to the end.
    QVERIFY(page.removeFile(item.id(), before.at(1)));
    QCOMPARE(toasts.lastMessage(), QStringLiteral("b.pdf removed"));
    QCOMPARE(page.fileIds(item.id()), (QStringList { before.at(0), before.at(2) }));
    QVERIFY(f.store.findAttachment(before.at(1)).isNull());

    // The newest toast is the removal's, and running its action is the undo.
    toasts.runAction(toasts.data(toasts.index(toasts.rowCount() - 1), Toasts::IdRole).toInt());
    QCOMPARE(toasts.lastMessage(), QStringLiteral("File restored"));
    QCOMPARE(f.reloaded()->fileBytes(before.at(1)), QByteArray(1, 'x'));
    // After reload the list equals the original three ids in the original order.
    QCOMPARE(idsOf(f.reloaded()->findItem(item.id())), before);
}

// The store and page tests need no window, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(VaultStoreTest)
#include "tst_VaultStore.moc"
