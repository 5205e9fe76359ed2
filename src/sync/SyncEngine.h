#pragma once

// The sync engine: one per application, on the GUI thread. It keeps the
// state the sync page and the sidebar show, runs one pass at a time on a
// worker thread (further requests during a pass collapse into one more
// pass), starts passes from its triggers (a minute's timer, a local change,
// a password change, the network coming back, the window shown, a retry
// after a failure) and carries out connect, disconnect, the readable copy
// switch, erasing the server copy and the first-run set-up from a server.
//
// Handed to QML as the `Sync` singleton.

#include "Crypto.h"
#include "Subscription.h"
#include "SyncPass.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>

namespace quillor {
class Clock;
class Toasts;
namespace storage {
class LocalDatabase;
}
namespace lock {
class LockController;
}
}

namespace quillor::sync {

class SyncEngine : public QObject {
    Q_OBJECT
    // "off", "idle", "syncing", "offline" or "error".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int pending READ pending NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
    Q_PROPERTY(QString lastSyncAt READ lastSyncAt NOTIFY stateChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY stateChanged)
    Q_PROPERTY(QString serverShown READ serverShown NOTIFY stateChanged)
    Q_PROPERTY(bool mirror READ mirror NOTIFY stateChanged)
    // The running user operation: "connect", "mirror", "disconnect", "erase" or "".
    Q_PROPERTY(QString operation READ operation NOTIFY operationChanged)

public:
    SyncEngine(storage::LocalDatabase &database, lock::LockController &lock, Toasts &toasts, const Clock &clock,
        QObject *parent = nullptr);
    ~SyncEngine() override;

    QString status() const { return m_status; }
    QString error() const { return m_error; }
    int pending() const { return m_pending; }
    bool connected() const { return m_config.has_value(); }
    QString lastSyncAt() const { return m_lastSyncAt; }
    QString deviceName() const { return m_config ? m_config->deviceName : QString(); }
    QString serverShown() const;
    bool mirror() const { return m_config && m_config->mirror; }
    QString operation() const { return m_operation; }
    int passCount() const { return m_passCount; }
    const std::optional<PassResult> &lastResult() const { return m_lastResult; }

    // Tests shorten the request time-out; the default is 30 seconds.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Follows the platform's network state where Qt has a backend for it.
    void watchNetwork();
    // Reloads the collection stores that hold the given store names.
    void setReloader(std::function<void(const QStringList &)> reload) { m_reload = std::move(reload); }

    // When the unlocked application starts and ends.
    void init();
    void reset();

    // A pass now; quiet passes show no toast.
    Q_INVOKABLE void syncNow(bool quiet = false);
    // Answered by finished("connect", result, errorKind, message), result
    // "connected", "joined", "needsServerPassword" or "" on failure;
    // errorKind "wrongPassword", "sync" or "general".
    Q_INVOKABLE void connectServer(const QString &address, const QString &token, const QString &deviceName,
        const QString &serverPassword = QString());
    Q_INVOKABLE void disconnectServer();
    Q_INVOKABLE void setMirror(bool on);
    Q_INVOKABLE void eraseServer();

    // Field checks of the connect form: the message, or empty.
    Q_INVOKABLE static QString addressProblem(const QString &address);
    Q_INVOKABLE static QString tokenProblem(const QString &token);
    Q_INVOKABLE static QString deviceNameProblem(const QString &name);
    Q_INVOKABLE static QString defaultDeviceName();
    // "Not synced yet", "Just now", "<n> min ago" or the date and time.
    Q_INVOKABLE QString lastSyncText() const;
    // Used by the last-sync text; the settings' formats when set.
    void setDateTimeText(std::function<QString(const QDateTime &)> text) { m_dateTimeText = std::move(text); }

    // First run: sets this device up from the server's data and password.
    // done runs on the GUI thread with nothing or the failure; on a failure
    // the device is back at first run.
    void joinFromServer(const QString &address, const QString &token, const QString &password,
        const QString &deviceName, std::function<void(std::exception_ptr)> done);

    // Runs once no pass is running (at once when none is).
    void whenIdle(std::function<void()> callback);

Q_SIGNALS:
    void stateChanged();
    void operationChanged();
    void finished(const QString &operation, const QString &result, const QString &errorKind, const QString &message);
    // After every pass, ok or not.
    void passFinished(bool ok);

private:
    void setState(const QString &status, const QString &error = QString());
    void recount();
    void startTriggers();
    void stopTriggers();
    void startPass();
    // The loop of passes is over: callbacks waiting for it run.
    void endLoop();
    void finishPass(quint64 generation, const std::optional<PassResult> &result, const std::exception_ptr &failure);
    void setOperation(const QString &operation);
    void scheduleSoon();
    bool platformOffline() const;
    PassContext passContext(const crypto::VaultKeyPtr &key) const;
    std::optional<crypto::WrappedKey> localWrappedKey() const;
    void failOperation(const QString &operation, const std::exception_ptr &failure);
    void disconnectNow();

    storage::LocalDatabase &m_database;
    lock::LockController &m_lock;
    Toasts &m_toasts;
    const Clock &m_clock;
    std::function<void(const QStringList &)> m_reload;
    std::function<QString(const QDateTime &)> m_dateTimeText;

    std::optional<SyncConfig> m_config;
    QString m_status = QStringLiteral("off");
    QString m_error;
    QString m_lastSyncAt;
    int m_pending = 0;
    QString m_operation;
    int m_timeoutMs = RequestTimeoutMs;

    bool m_running = false;
    bool m_again = false;
    bool m_loopQuiet = true;
    quint64 m_generation = 0;
    int m_passCount = 0;
    std::optional<PassResult> m_lastResult;
    std::vector<std::function<void()>> m_idleCallbacks;

    bool m_triggersOn = false;
    QTimer m_everyMinute;
    QTimer m_afterChange;
    QTimer m_retry;
    storage::Subscription m_localChange;
    std::function<void()> m_passwordListener;
    bool m_networkWatched = false;
};

} // namespace quillor::sync
