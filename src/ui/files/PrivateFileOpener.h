#pragma once

// Opens a stored file for viewing without leaving a readable copy behind:
// the bytes go to a folder only this user can enter (0700, in the runtime
// folder, which lives in memory on most systems), as a file readable only by
// this user (0600), under a safe name whose extension comes from the stored
// type. Only a short list of types is opened this way (PDF, PNG, JPEG, GIF,
// WebP, plain text); everything else is only ever saved where the user
// chooses. The folder is emptied on clear() (the lock) and removed with the
// opener (the quit).
//
// Saving a copy goes through save(): QSaveFile, so a failed write leaves
// the target as it was.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace quillor::files {

class PrivateFileOpener : public QObject {
    Q_OBJECT

public:
    // `launch` hands the written file to the desktop (QDesktopServices by
    // default; tests record the path instead).
    using Launcher = std::function<bool(const QString &path)>;

    explicit PrivateFileOpener(QObject *parent = nullptr);
    ~PrivateFileOpener() override;

    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }
    // The folder the copies go to; by default a new folder in the user's
    // runtime folder (else the temporary folder).
    void setBaseFolder(const QString &folder) { m_base = folder; }

    static bool canOpen(const QString &mediaType);

    // Writes and opens; returns the path, or "" when the type is not
    // opened this way or writing failed (`error` says why).
    QString open(const QString &name, const QString &mediaType, const QByteArray &bytes, QString *error = nullptr);
    // Writes `bytes` to `path` atomically; false with `error` on failure.
    static bool save(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // Removes every copy written so far (the folder stays for later opens).
    Q_INVOKABLE void clear();
    // The private folder, "" before the first open.
    QString folder() const;

private:
    bool ensureFolder(QString *error);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
    Launcher m_launch;
};

} // namespace quillor::files
