/*
 * Writes stored file bytes into a private per-user folder and hands the written path to a
 * launcher, which by default is the desktop's handler for the file URL. ensureFolder creates that
 * folder lazily on the first open, and each open gets its own numbered subfolder inside it.
 * clear() zeroes and deletes the copies but keeps the folder, and the destructor runs it too.
 * save() stands apart as a static helper that writes to a path the user picked, through QSaveFile.
 */
#include "PrivateFileOpener.h"

#include "SafeFileName.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace quillor::files {

PrivateFileOpener::PrivateFileOpener(QObject *parent)
    : QObject(parent)
    , m_launch([](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
}

PrivateFileOpener::~PrivateFileOpener()
{
    // Removes the copies before m_dir and its folder are destroyed along with the object.
    clear();
}

bool PrivateFileOpener::canOpen(const QString &mediaType)
{
    // Uses the same table that open() consults, so a type reported as openable is one that open()
    // will actually write.
    return !SafeFileName::openableExtension(mediaType).isEmpty();
}

QString PrivateFileOpener::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

bool PrivateFileOpener::ensureFolder(QString *error)
{
    // Reuses the folder while it still exists on disk; if it was removed from outside, a fresh one
    // is made.
    if (m_dir && m_dir->isValid() && QDir(m_dir->path()).exists())
        return true;
    // The base is chosen in order: the folder set with setBaseFolder, else the runtime location,
    // else the temporary folder. Assigning the new QTemporaryDir below destroys any previous one
    // held here.
    QString base = m_base;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    // QTemporaryDir makes the folder with owner-only access (0700).
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quillor-open-XXXXXX"));
    if (!m_dir->isValid()) {
        if (error)
            *error = QStringLiteral("Could not open the file.");
        m_dir.reset();
        return false;
    }
    // Owner-only rights are also set explicitly on the new folder.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString PrivateFileOpener::open(const QString &name, const QString &mediaType, const QByteArray &bytes, QString *error)
{
    const QString extension = SafeFileName::openableExtension(mediaType);
    if (extension.isEmpty()) {
        if (error)
            *error = QStringLiteral("This type of file can only be downloaded.");
        return {};
    }
    if (!ensureFolder(error))
        return {};
    // One subfolder per open: two files of the same name never meet, and
    // the name the viewer shows stays the file's own.
    QDir dir(m_dir->path());
    QString sub;
    // Picks the lowest unused number: with "1" and "2" present, the copy goes to "3".
    for (int n = 1;; ++n) {
        sub = QString::number(n);
        if (!dir.exists(sub))
            break;
    }
    if (!dir.mkdir(sub)) {
        if (error)
            *error = QStringLiteral("Could not open the file.");
        return {};
    }
    const QString subPath = dir.filePath(sub);
    QFile::setPermissions(subPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = subPath + QLatin1Char('/') + SafeFileName::withExtension(name, extension);
    QFile file(path);
    // NewOnly refuses a file that already exists, so nothing already in the folder is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = QStringLiteral("Could not open the file.");
        return {};
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On a short write or a failed flush, the partial file is removed before the error is
    // reported.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        if (error)
            *error = QStringLiteral("Could not open the file.");
        return {};
    }
    file.close();
    // If the launcher fails, the written path is still returned with error set. A caller that
    // checks only for an empty path sees success.
    if (!m_launch(path)) {
        if (error)
            *error = QStringLiteral("No program on this device opens this file.");
        return path;
    }
    return path;
}

bool PrivateFileOpener::save(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure at any
    // step leaves the old target in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Could not save the file.");
        return false;
    }
    return true;
}

void PrivateFileOpener::clear()
{
    if (!m_dir)
        return;
    // Overwrite before removing: the runtime folder may be on disk.
    QDir dir(m_dir->path());
    // The top-level entries are normally the numbered subfolders. Anything else found there is
    // deleted without being overwritten first.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            QDir sub(entry.filePath());
            for (const QFileInfo &file : sub.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                QFile f(file.filePath());
                // Symlinks are never opened, so the file they point to is not zeroed; the link
                // itself is still removed.
                if (!file.isSymLink() && f.open(QIODevice::ReadWrite)) {
                    f.write(QByteArray(int(f.size()), '\0'));
                    f.close();
                }
                f.remove();
            }
            // Removes the now empty subfolder and anything left in nested folders.
            sub.removeRecursively();
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

} // namespace quillor::files
