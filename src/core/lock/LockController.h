#pragma once

// The door to the user's data: opens the database at start-up, decides
// between first run and unlock, turns the password into the vault key,
// loads every collection store, locks (by hand or after inactivity),
// changes the password and erases everything on request.
//
// Handed to QML as the `Lock` singleton. Key derivation and the bulk load
// run on worker threads; QML sees `busy` and `operation` meanwhile and gets
// one finished(operation, ok, errorKind, message) per request. The C++
// operations (setupNow, unlockNow, ...) do the same work synchronously and
// throw quillor::Error; tests and the sync client use them.

#include "Crypto.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quillor {
class Clock;
namespace storage {
class LocalDatabase;
}
namespace settings {
class SettingsStore;
}
namespace collections {
class CollectionStoreBase;
}
}

namespace quillor::lock {

class LockController : public QObject
{
    Q_OBJECT
    // "loading", "setup", "locked", "unlocked" or "error".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString error READ error NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The running operation: "init", "setup", "unlock", "changePassword", "erase", ...
    Q_PROPERTY(QString operation READ operation NOTIFY busyChanged)

public:
    static constexpr int CurrentDataVersion = 1;
    static constexpr int MinPasswordLength = 8;
    static constexpr int MaxPasswordLength = 200;

    using Migration = std::function<void(const crypto::VaultKeyPtr &)>;
    using SetupStep = std::function<void(const crypto::VaultKeyPtr &)>;
    using PasswordListener = std::function<void(const crypto::WrappedKey &)>;
    // Sets up this device from a sync server (address, token, password,
    // device name); calls back on this thread with nothing or the failure.
    using ServerSetup = std::function<void(const QString &, const QString &, const QString &, const QString &,
                                           std::function<void(std::exception_ptr)>)>;

    LockController(storage::LocalDatabase &database, const QString &dataDir,
                   settings::SettingsStore &settings, QObject *parent = nullptr);
    ~LockController() override;

    QString status() const { return m_status; }
    QString error() const { return m_error; }
    bool busy() const { return !m_operation.isEmpty(); }
    QString operation() const { return m_operation; }
    crypto::VaultKeyPtr key() const { return m_key; }

    // Every collection store to load at unlock and empty at lock.
    void addCollection(collections::CollectionStoreBase *store);
    // Migration to `version`, run with the vault key when stored data is older.
    void setMigration(int version, Migration step);
    // Tests use a cheap key derivation; the default is the real count.
    void setIterations(int iterations) { m_iterations = iterations; }
    // Runs after every successful password change with the new wrapped key.
    // The returned function removes the listener.
    std::function<void()> onPasswordChanged(PasswordListener listener);
    // The sync engine's set-up from a server, used by setupFromServer.
    void setServerSetup(ServerSetup setup) { m_serverSetup = std::move(setup); }

    // --- QML: asynchronous, answered by finished() --------------------------
    // Each starts on the next turn of the event loop: the screen that asked
    // may be replaced when the status changes, and must not be destroyed
    // inside its own click handler.
    Q_INVOKABLE void init();
    Q_INVOKABLE void setup(const QString &password);
    Q_INVOKABLE void unlock(const QString &password);
    Q_INVOKABLE void lock();
    Q_INVOKABLE void changePassword(const QString &currentPassword, const QString &newPassword);
    Q_INVOKABLE void eraseEverything();
    // First run from a sync server's data; reports that sync is not
    // available when no server set-up is wired in.
    Q_INVOKABLE void setupFromServer(const QString &server, const QString &token,
                                     const QString &password, const QString &deviceName);

    // The password rules: the message for the password field, or empty.
    Q_INVOKABLE static QString passwordProblem(const QString &password);
    // The message for the confirmation field, or empty.
    Q_INVOKABLE static QString confirmationProblem(const QString &password, const QString &confirmation);

    // --- C++: synchronous, throw quillor::Error -------------------------------
    void initNow();
    void setupNow(const QString &password);
    void unlockNow(const QString &password);
    void changePasswordNow(const QString &currentPassword, const QString &newPassword);
    void eraseEverythingNow();
    void lockNow();
    void adoptKey(const crypto::VaultKeyPtr &key);
    void setupWith(const crypto::VaultKeyPtr &key, const crypto::WrappedKey &wrapped, const SetupStep &step);
    void loadAllCollections(const crypto::VaultKeyPtr &key);
    void resetAllCollections();

Q_SIGNALS:
    void statusChanged();
    void busyChanged();
    // errorKind: "" on success, "wrongPassword", "validation" or "general".
    void finished(const QString &operation, bool ok, const QString &errorKind, const QString &message);
    // Emitted on unlock and lock so the app can arm auto-lock, start sync ...
    void unlocked();
    void locked();
    // Emitted just before a lock empties the collection stores, while they
    // still hold their key: forms write what they have pending.
    void aboutToLock();

private:
    struct Loaded;
    void setStatus(const QString &status, const QString &error = QString());
    void setOperation(const QString &operation);
    void finish(const QString &operation, const std::exception_ptr &failure);
    // Runs work on a worker thread and then done on this thread.
    void runInBackground(const QString &operation, std::function<void()> work, std::function<void()> done);

    void checkDataVersion(const crypto::VaultKeyPtr &key);
    // Thread-safe half of loadAllCollections: every store read at once.
    std::shared_ptr<Loaded> readAllCollections(const crypto::VaultKeyPtr &key) const;
    void adoptAllCollections(const crypto::VaultKeyPtr &key, Loaded &loaded);
    void becomeUnlocked(const crypto::VaultKeyPtr &key);
    crypto::WrappedKey storedWrappedKey(const QString &metaKey, bool *present) const;
    // Whether key opens something this device already stores (a few rows
    // the encrypted sync configuration); true when nothing is stored.
    bool keyFitsStoredData(const crypto::VaultKeyPtr &key) const;
    crypto::VaultKeyPtr unwrapForUnlock(const QString &password, bool *adoptPending) const;
    // The steps shared by the QML and C++ forms of the operations.
    crypto::CreatedVaultKey storeNewKey(const QString &password);
    void forgetNewKey();
    QStringList seedFlags() const;
    crypto::VaultKeyPtr openVault(const QString &password, bool *noKey);
    crypto::WrappedKey storeRewrapped(const QString &currentPassword, const QString &newPassword);
    void notifyPasswordChanged(const crypto::WrappedKey &record);

    storage::LocalDatabase &m_database;
    QString m_dataDir;
    settings::SettingsStore &m_settings;
    QString m_status = QStringLiteral("loading");
    QString m_error;
    QString m_operation;
    crypto::VaultKeyPtr m_key;
    int m_iterations = crypto::DefaultIterations;
    std::vector<collections::CollectionStoreBase *> m_collections;
    std::map<int, Migration> m_migrations;
    std::map<int, PasswordListener> m_passwordListeners;
    int m_nextListenerId = 1;
    ServerSetup m_serverSetup;
};

} // namespace quillor::lock
