// Stored files leaving the database: names made safe (separators, "..",
// leading dots, control characters), only a short list of types opened and
// with an extension from the stored type, copies in an owner-only folder
// that clear() empties, and saving through QSaveFile.

#include "PrivateFileOpener.h"
#include "SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillor::files;

class FileOpenerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void safeNames_data();
    void safeNames();
    void openedNames_data();
    void openedNames();
    void opensPrivatelyAndClears();
    void saveReplacesWholeOrNothing();
};

void FileOpenerTest::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "Passport scan.pdf" << "Passport scan.pdf";
    // Leading ".." parts and separators are dropped, and the inner separator becomes "_".
    QTest::newRow("slashes") << "../../etc/passwd" << "etc_passwd";
    QTest::newRow("backslashes") << "..\\..\\boot.ini" << "boot.ini";
    QTest::newRow("only dots") << ".." << "file";
    QTest::newRow("leading dot") << ".bashrc" << "bashrc";
    // The literal is split so that \x01 is not read together with the following "c" as the single
    // escape \x1c.
    QTest::newRow("control characters") << QString("a\nb\x01" "c.txt") << "a_b_c.txt";
    // The right-to-left override is replaced like a control character, so the name cannot show a
    // hidden extension.
    QTest::newRow("right-to-left override") << QString::fromUtf8("invoice\u202Efdp.exe") << "invoice_fdp.exe";
    QTest::newRow("empty") << "" << "file";
    // Trailing dots are stripped, as are leading ones.
    QTest::newRow("trailing dots") << "scan..." << "scan";
}

void FileOpenerTest::safeNames()
{
    QFETCH(QString, name);
    QTEST(SafeFileName::of(name), "safe");
}

void FileOpenerTest::openedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("opened"); // "" when only downloaded
    QTest::newRow("pdf keeps its name") << "scan.pdf" << "application/pdf" << "scan.pdf";
    QTest::newRow("jpeg spelled out") << "photo.JPEG" << "image/jpeg" << "photo.JPEG";
    // The extension comes from the stored type: a name whose extension does not match the type
    // gets the type's extension added.
    QTest::newRow("type decides the extension") << "run.sh" << "text/plain" << "run.sh.txt";
    // The type is matched without regard to case, and the .desktop name still gets .png added.
    QTest::newRow("desktop entry as an image") << "evil.desktop" << "IMAGE/PNG" << "evil.desktop.png";
    // Executable, HTML and unknown types are never opened, only offered for download.
    QTest::newRow("executable type") << "tool.exe" << "application/x-msdownload" << "";
    QTest::newRow("html") << "page.html" << "text/html" << "";
    QTest::newRow("no type") << "notes" << "application/octet-stream" << "";
}

void FileOpenerTest::openedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, opened);
    QTemporaryDir base;
    PrivateFileOpener opener;
    opener.setBaseFolder(base.path());
    QStringList launched;
    // A stub launcher records paths instead of opening anything, so the test can see what would be
    // launched.
    opener.setLauncher([&](const QString &path) {
        launched.append(path);
        return true;
    });
    QString error;
    const QString path = opener.open(name, type, "bytes", &error);
    // canOpen must agree with what open() did for every row.
    QCOMPARE(PrivateFileOpener::canOpen(type), !opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(path.isEmpty());
        QVERIFY(launched.isEmpty());
        QCOMPARE(error, QStringLiteral("This type of file can only be downloaded."));
        // A refused type writes nothing, not even the private folder.
        QVERIFY(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    } else {
        QCOMPARE(QFileInfo(path).fileName(), opened);
        // The launcher is called once, with exactly the path that was returned.
        QCOMPARE(launched, QStringList { path });
    }
}

void FileOpenerTest::opensPrivatelyAndClears()
{
    QTemporaryDir base;
    PrivateFileOpener opener;
    opener.setBaseFolder(base.path());
    opener.setLauncher([](const QString &) { return true; });
    // Two opens of the same name must produce different copies, so the second does not overwrite a
    // file the first one may still be viewing.
    const QString first = opener.open("scan.pdf", "application/pdf", "%PDF-1.7 one");
    const QString second = opener.open("scan.pdf", "application/pdf", "%PDF-1.7 two");
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first != second);
    QVERIFY(QFileInfo(first).absolutePath().startsWith(opener.folder()));
    // Group and other permission bits must be clear on the folder, on each copy's own folder and
    // on the copy itself.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(opener.folder()) & others, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(QFileInfo(first).absolutePath()) & others, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(first) & others, QFileDevice::Permissions());
    QFile read(second);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("%PDF-1.7 two"));
    read.close();

    opener.clear();
    QVERIFY(!QFile::exists(first));
    QVERIFY(!QFile::exists(second));
    // Hidden entries are listed as well, so clear() cannot leave dot files behind.
    QVERIFY(QDir(opener.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    // Still usable after the lock.
    QVERIFY(!opener.open("again.txt", "text/plain", "x").isEmpty());

    // Quitting removes the folder itself.
    const QString folder = opener.folder();
    auto other = std::make_unique<PrivateFileOpener>();
    other->setBaseFolder(base.path());
    other->setLauncher([](const QString &) { return true; });
    QVERIFY(!other->open("x.png", "image/png", "x").isEmpty());
    const QString otherFolder = other->folder();
    QVERIFY(QDir(otherFolder).exists());
    QVERIFY(otherFolder != folder);
    // Destroying an opener removes its folder, and each opener has a folder of its own.
    other.reset();
    QVERIFY(!QDir(otherFolder).exists());
}

void FileOpenerTest::saveReplacesWholeOrNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.pdf");
    QVERIFY(PrivateFileOpener::save(target, "new content"));
    QFile read(target);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("new content"));
    QString error;
    // A target whose parent folder does not exist fails with a fixed message rather than creating
    // the folders.
    QVERIFY(!PrivateFileOpener::save(dir.filePath("missing/folder/copy.pdf"), "x", &error));
    QCOMPARE(error, QStringLiteral("Could not save the file."));
}

QTEST_GUILESS_MAIN(FileOpenerTest)
#include "tst_FileOpener.moc"
