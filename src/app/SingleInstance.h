#pragma once

// One Quillor per data folder. Two processes on one database would each keep
// their own decrypted copy in memory and overwrite each other's edits, so the
// first start takes a lock file in the data folder and listens on a local
// socket beside it; a later start finds the lock taken, asks the running one
// to bring its window forward, and ends.
//
// Both files live in the private data folder (0700): nobody else can take
// the lock or knock on the socket. A lock left by a process that died is
// recognised by its process id and taken over.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace quillor {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the folder (and listens for later
    // starts); false when another running Quillor holds it.
    bool claim();
    // From a later start: asks the running instance to show its window.
    // True when it was reached within the time.
    bool activateRunning(int timeoutMs = 3000) const;

    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    // A later start asked for the window.
    void activationRequested();

private:
    QString m_dataDir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace quillor
