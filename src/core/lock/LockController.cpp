/*
 * Drives the vault through its statuses (loading, setup, locked, unlocked, error) and holds the
 * key while unlocked. Slow operations go through runInBackground: work runs on a worker thread,
 * done runs back on this object's thread, and finish reports the outcome through finished with an
 * error kind. Setup and unlock split loading into readAllCollections, which decrypts every
 * registered store in parallel off the GUI thread, and adoptAllCollections, which hands the
 * results to the stores on the GUI thread. The wrapped key, a pending key from sync and the data
 * version are meta entries in the local database.
 */
#include "LockController.h"

#include "CollectionStoreBase.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "SecretText.h"
#include "SettingsStore.h"
#include "StoreNames.h"
#include "WrappedKeyMeta.h"

#include <QCborMap>
#include <QDir>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

namespace quillor::lock {

namespace {

// Meta keys the controller reads, writes and discards in the local database.
const QString VaultKeyMeta = QStringLiteral("vaultKey");
const QString PendingVaultKeyMeta = QStringLiteral("pendingVaultKey");
const QString DataVersionMeta = QStringLiteral("dataVersion");
const QString SyncConfigMeta = QStringLiteral("syncConfig");
const QString SyncStateMeta = QStringLiteral("syncState");

// Maps an error to the kind string carried by finished; every kind other than the two named ones
// is reported as general.
QString kindName(const Error &error)
{
    switch (error.kind()) {
    case Error::Kind::WrongPassword:
        return QStringLiteral("wrongPassword");
    case Error::Kind::Validation:
        return QStringLiteral("validation");
    default:
        return QStringLiteral("general");
    }
}

// A password handed to a worker: one buffer shared by every copy of the
// closure, wiped right after use and, whatever happens, when the last
// copy goes.
std::shared_ptr<crypto::SecretText> secretOf(const QString &password)
{
    return std::make_shared<crypto::SecretText>(password);
}

} // namespace

// What every store's thread-safe read produced, in store order.
struct LockController::Loaded
{
    // One slot per registered store, filled by the parallel read and moved out during adopt.
    std::vector<std::unique_ptr<collections::CollectionStoreBase::Loaded>> results;
};

LockController::LockController(storage::LocalDatabase &database, const QString &dataDir,
                               settings::SettingsStore &settings, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_dataDir(dataDir)
    , m_settings(settings)
{
}

LockController::~LockController() = default;

// Registration order is the order stores are read, adopted and asked for seed flags; only raw
// pointers are kept, and the controller never deletes them.
void LockController::addCollection(collections::CollectionStoreBase *store)
{
    m_collections.push_back(store);
}

// A later call for the same version replaces the earlier step; the step for version n runs when
// upgrading from n - 1.
void LockController::setMigration(int version, Migration step)
{
    m_migrations[version] = std::move(step);
}

// Returns an unsubscribe function; ids only grow, so a removed listener's id is never reused. The
// function captures this and must not be called after the controller is gone.
std::function<void()> LockController::onPasswordChanged(PasswordListener listener)
{
    const int id = m_nextListenerId++;
    m_passwordListeners.emplace(id, std::move(listener));
    return [this, id] { m_passwordListeners.erase(id); };
}

// Lengths count UTF-16 code units, as QString::size does.
QString LockController::passwordProblem(const QString &password)
{
    if (password.size() < MinPasswordLength)
        return QStringLiteral("Use at least 8 characters.");
    if (password.size() > MaxPasswordLength)
        return QStringLiteral("That password is too long.");
    return {};
}

QString LockController::confirmationProblem(const QString &password, const QString &confirmation)
{
    return password == confirmation ? QString() : QStringLiteral("The passwords don't match.");
}

// --- state ---------------------------------------------------------------------

void LockController::setStatus(const QString &status, const QString &error)
{
    // Taken before the assignment so moves into and out of unlocked can be detected.
    const bool wasUnlocked = m_status == QLatin1String("unlocked");
    // Setting the same status and error emits nothing; a changed error alone emits only
    // statusChanged.
    if (status == m_status && error == m_error)
        return;
    m_status = status;
    m_error = error;
    Q_EMIT statusChanged();
    // unlocked fires only on entering that status and locked only on leaving it, e.g. going from
    // unlocked to error emits locked.
    if (status == QLatin1String("unlocked") && !wasUnlocked)
        Q_EMIT unlocked();
    else if (wasUnlocked && status != QLatin1String("unlocked"))
        Q_EMIT locked();
}

void LockController::setOperation(const QString &operation)
{
    if (operation == m_operation)
        return;
    m_operation = operation;
    Q_EMIT busyChanged();
}

// The operation is cleared first so busy() is already false when listeners see finished. Errors of
// the program's own type carry their kind and message; other std::exception types report general
// with no message.
void LockController::finish(const QString &operation, const std::exception_ptr &failure)
{
    setOperation(QString());
    if (!failure) {
        Q_EMIT finished(operation, true, QString(), QString());
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        Q_EMIT finished(operation, false, kindName(error), error.message());
    } catch (const std::exception &) {
        Q_EMIT finished(operation, false, QStringLiteral("general"), QString());
    }
}

// work runs on the global pool and must not touch state owned by this thread; done runs here only
// when work did not throw. An exception from either is stored in the shared slot and reported once
// through finish.
void LockController::runInBackground(const QString &operation, std::function<void()> work,
                                     std::function<void()> done)
{
    setOperation(operation);
    // Shared by both closures: the worker writes it, and the finished handler reads it only after
    // the worker has completed.
    auto failure = std::make_shared<std::exception_ptr>();
    auto *watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so a future that completes at once still delivers finished.
    connect(watcher, &QFutureWatcher<void>::finished, this, [=, this] {
        watcher->deleteLater();
        if (!*failure) {
            try {
                done();
            } catch (...) {
                *failure = std::current_exception();
            }
        }
        finish(operation, *failure);
    });
    watcher->setFuture(QtConcurrent::run([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
}

// --- start-up ----------------------------------------------------------------------

void LockController::init()
{
    // A request made while any operation runs is dropped without a finished signal.
    if (busy())
        return;
    setOperation(QStringLiteral("init"));
    // Deferred to the event loop, so init returns at once with busy() already true.
    QTimer::singleShot(0, this, [this] {
        setStatus(QStringLiteral("loading"));
        // Opening is quick; doing it here keeps the database on the GUI thread.
        try {
            initNow();
            finish(QStringLiteral("init"), nullptr);
        } catch (...) {
            finish(QStringLiteral("init"), std::current_exception());
        }
    });
}

// Returns to a known state before choosing between locked and setup: stores emptied, key dropped,
// database opened if needed, settings loaded. Only whether a wrapped key exists matters here; its
// contents are not checked until unlock.
void LockController::initNow()
{
    resetAllCollections();
    m_key.reset();
    try {
        if (!m_database.isOpen())
            m_database.open(m_dataDir);
        m_settings.load();
        bool present = false;
        storedWrappedKey(VaultKeyMeta, &present);
        setStatus(present ? QStringLiteral("locked") : QStringLiteral("setup"));
    } catch (const Error &failure) {
        const QString reason = failure.message().isEmpty() ? QStringLiteral("Something went wrong.") : failure.message();
        setStatus(QStringLiteral("error"),
                  QStringLiteral("Quillor could not open its local database. ") + reason
                      + QStringLiteral(" Check that the folder %1 can be read and written.")
                            .arg(QDir::toNativeSeparators(m_dataDir)));
        // Rethrown after the error status is set, so the caller also gets the failure through
        // finished.
        throw;
    }
}

// present tells a missing entry, which callers treat as first run, apart from one that exists;
// callers that only need presence ignore the returned record. present must not be null.
crypto::WrappedKey LockController::storedWrappedKey(const QString &metaKey, bool *present) const
{
    const std::optional<QCborValue> stored = m_database.readMeta(metaKey);
    *present = stored.has_value();
    if (!stored)
        return {};
    // A damaged record unwraps with nothing: the wrong-password error.
    return storage::wrappedKeyFromMeta(*stored).value_or(crypto::WrappedKey{});
}

// --- first run ---------------------------------------------------------------------

crypto::CreatedVaultKey LockController::storeNewKey(const QString &password)
{
    // Refuses when any wrapped key exists, so first run can never replace a device's real key. The
    // wrapped key and data version go into one batch, so neither is written without the other.
    bool present = false;
    storedWrappedKey(VaultKeyMeta, &present);
    if (present)
        throw Error::general(QStringLiteral("A password has already been set."));
    crypto::CreatedVaultKey created = crypto::createVaultKey(password, m_iterations);
    storage::WriteBatch batch;
    batch.putMeta(VaultKeyMeta, storage::wrappedKeyToMeta(created.wrapped));
    batch.putMeta(DataVersionMeta, QCborValue(CurrentDataVersion));
    m_database.writeBatch(nullptr, batch);
    return created;
}

// Each store's seed flag names, in store order, so a failed first run can drop them with
// everything else.
QStringList LockController::seedFlags() const
{
    QStringList flags;
    for (const collections::CollectionStoreBase *store : m_collections)
        flags += store->seedFlags();
    return flags;
}

void LockController::forgetNewKey()
{
    // Back to first run: the device must be able to try again, and nothing
    // written under the key that is now forgotten may stay (default records
    // seeded during the load, and their flags). There was no key before, so
    // no record could be read anyway. Safe on a worker thread; the caller
    // resets the stores on the GUI thread.
    m_database.discardAllRecords(QStringList{VaultKeyMeta, DataVersionMeta} + seedFlags());
}

void LockController::setup(const QString &password)
{
    if (busy())
        return;
    // Heap-shared because the worker closure produces them and the done closure consumes them.
    auto created = std::make_shared<crypto::CreatedVaultKey>();
    auto loaded = std::make_shared<std::shared_ptr<Loaded>>();
    runInBackground(
        QStringLiteral("setup"),
        [this, created, loaded, secret = secretOf(password)] {
            *created = storeNewKey(secret->text());
            // Wiped as soon as the wrapped key is stored; if storeNewKey throws, the last closure
            // copy to go wipes it instead.
            secret->wipe();
            // A read failure after the key was stored would leave a password with no loaded data;
            // forgetting the key returns the device to first run.
            try {
                *loaded = readAllCollections(created->key);
            } catch (...) {
                forgetNewKey();
                throw;
            }
        },
        [this, created, loaded] {
            // On failure the stores are emptied on this thread before the key records are
            // discarded.
            try {
                adoptAllCollections(created->key, **loaded);
            } catch (...) {
                resetAllCollections();
                forgetNewKey();
                throw;
            }
            becomeUnlocked(created->key);
        });
}

// Synchronous form of setup: loadAllCollections reads and adopts on the calling thread.
void LockController::setupNow(const QString &password)
{
    const crypto::CreatedVaultKey created = storeNewKey(password);
    try {
        loadAllCollections(created.key); // resets the stores itself on failure
    } catch (...) {
        forgetNewKey();
        throw;
    }
    becomeUnlocked(created.key);
}

void LockController::setupFromServer(const QString &server, const QString &token, const QString &password,
                                     const QString &deviceName)
{
    if (busy())
        return;
    // Taken only when a server setup handler is installed and the device is still in first run;
    // the handler's completion callback ends the operation through finish.
    if (m_serverSetup && m_status == QLatin1String("setup")) {
        const QString operation = QStringLiteral("setupFromServer");
        setOperation(operation);
        m_serverSetup(server, token, password, deviceName,
                      [this, operation](std::exception_ptr failure) { finish(operation, failure); });
        return;
    }
    Q_EMIT finished(QStringLiteral("setupFromServer"), false, QStringLiteral("general"),
                    QStringLiteral("Sync is not available in this version of Quillor yet."));
}

// Installs a key obtained elsewhere; step receives it before the stores load. The two meta entries
// are written separately, and any failure after them resets the stores and discards the key, sync
// and version entries plus the seed flags.
void LockController::setupWith(const crypto::VaultKeyPtr &key, const crypto::WrappedKey &wrapped,
                               const SetupStep &step)
{
    bool present = false;
    storedWrappedKey(VaultKeyMeta, &present);
    if (present)
        throw Error::general(QStringLiteral("A password has already been set on this device."));
    m_database.writeMeta(VaultKeyMeta, storage::wrappedKeyToMeta(wrapped));
    m_database.writeMeta(DataVersionMeta, QCborValue(CurrentDataVersion));
    try {
        step(key);
        loadAllCollections(key);
    } catch (...) {
        resetAllCollections();
        m_database.discardAllRecords(
            QStringList{VaultKeyMeta, SyncStateMeta, SyncConfigMeta, PendingVaultKeyMeta, DataVersionMeta}
            + seedFlags());
        throw;
    }
    becomeUnlocked(key);
}

// --- unlock ----------------------------------------------------------------------

crypto::VaultKeyPtr LockController::unwrapForUnlock(const QString &password, bool *adoptPending) const
{
    *adoptPending = false;
    // The stored key is tried first; only a wrong-password failure falls through to the pending
    // record, so every other error surfaces as it is.
    bool present = false;
    const crypto::WrappedKey stored = storedWrappedKey(VaultKeyMeta, &present);
    try {
        return crypto::unwrapKey(stored, password);
    } catch (const Error &failure) {
        if (failure.kind() != Error::Kind::WrongPassword)
            throw;
        bool pendingPresent = false;
        const crypto::WrappedKey pending = storedWrappedKey(PendingVaultKeyMeta, &pendingPresent);
        if (!pendingPresent)
            throw;
        crypto::VaultKeyPtr key = crypto::unwrapKey(pending, password);
        // The pending record comes from the sync server. It replaces
        // "vaultKey" only when it wraps the key this device's data is under:
        // otherwise the one wrapped copy of the real key would be lost.
        if (!keyFitsStoredData(key))
            throw Error::wrongPassword();
        *adoptPending = true;
        return key;
    }
}

bool LockController::keyFitsStoredData(const crypto::VaultKeyPtr &key) const
{
    // A few rows from across the stores, not one: a single damaged row must
    // not refuse the right key. Adopted when any of them opens; refused only
    // when something is stored and nothing opens.
    constexpr int RowsPerStore = 3;
    // Rows counted across stores, e.g. with 3 per store the cap of 12 is reached after four full
    // stores; it is checked per store, so one store's sample can take the count slightly past it.
    constexpr int MostRowsTried = 12;
    int tried = 0;
    for (const QString &store : storage::recordStoreNames()) {
        if (tried >= MostRowsTried)
            break;
        for (const storage::StoredRow &row : m_database.sampleRows(store, RowsPerStore)) {
            ++tried;
            try {
                // The address is the associated data, so a row opens only under the right key with
                // its own store and id.
                crypto::decryptRecord(*key, {row.iv, row.data}, storage::recordAddress(store, row.id));
                return true;
            } catch (const Error &) {
            }
        }
    }
    // The sync configuration is tried too, under its fixed address, so a device with empty stores
    // but sync set up is still checked.
    if (const std::optional<QCborValue> config = m_database.readMeta(SyncConfigMeta)) {
        ++tried;
        const QCborMap map = config->toMap();
        try {
            crypto::decryptRecord(*key, {map.value(QStringLiteral("iv")).toByteArray(),
                                         map.value(QStringLiteral("data")).toByteArray()},
                                  QStringLiteral("meta:syncConfig"));
            return true;
        } catch (const Error &) {
        }
    }
    // True only when nothing was sampled: a device with no stored data accepts any key that
    // unwrapped.
    return tried == 0;
}

// noKey marks a device without a wrapped key, where unlock returns to setup instead of failing.
// When the pending record is the one that opened, it replaces vaultKey and is removed in one
// batch.
crypto::VaultKeyPtr LockController::openVault(const QString &password, bool *noKey)
{
    bool present = false;
    storedWrappedKey(VaultKeyMeta, &present);
    *noKey = !present;
    if (!present)
        return nullptr;
    bool adoptPending = false;
    crypto::VaultKeyPtr key = unwrapForUnlock(password, &adoptPending);
    if (adoptPending) {
        bool pendingPresent = false;
        // Read again rather than passed back; pendingPresent goes unchecked because adoptPending
        // is set only after this record was read.
        const crypto::WrappedKey pending = storedWrappedKey(PendingVaultKeyMeta, &pendingPresent);
        storage::WriteBatch batch;
        batch.putMeta(VaultKeyMeta, storage::wrappedKeyToMeta(pending));
        batch.removeMeta(PendingVaultKeyMeta);
        m_database.writeBatch(nullptr, batch);
    }
    return key;
}

void LockController::unlock(const QString &password)
{
    // Unlock starts only from locked; any other status is ignored without a finished signal.
    if (busy() || m_status != QLatin1String("locked"))
        return;
    auto key = std::make_shared<crypto::VaultKeyPtr>();
    auto loaded = std::make_shared<std::shared_ptr<Loaded>>();
    auto noKey = std::make_shared<bool>(false);
    runInBackground(
        QStringLiteral("unlock"),
        [this, key, loaded, noKey, secret = secretOf(password)] {
            *key = openVault(secret->text(), noKey.get());
            secret->wipe();
            if (!*noKey)
                *loaded = readAllCollections(*key);
        },
        [this, key, loaded, noKey] {
            // No wrapped key was found on the worker: the status returns to setup and the
            // operation still finishes as a success.
            if (*noKey) {
                setStatus(QStringLiteral("setup"));
                return;
            }
            try {
                adoptAllCollections(*key, **loaded);
            } catch (...) {
                resetAllCollections();
                throw;
            }
            becomeUnlocked(*key);
        });
}

void LockController::unlockNow(const QString &password)
{
    bool noKey = false;
    const crypto::VaultKeyPtr key = openVault(password, &noKey);
    if (noKey) {
        setStatus(QStringLiteral("setup"));
        return;
    }
    loadAllCollections(key);
    becomeUnlocked(key);
}

// The key is stored before the status change, so handlers of unlocked already see it.
void LockController::becomeUnlocked(const crypto::VaultKeyPtr &key)
{
    m_key = key;
    setStatus(QStringLiteral("unlocked"));
}

// Replaces whatever the stores hold with data read under key, all on the calling thread.
void LockController::adoptKey(const crypto::VaultKeyPtr &key)
{
    resetAllCollections();
    loadAllCollections(key);
    becomeUnlocked(key);
}

// --- loading ----------------------------------------------------------------------

void LockController::checkDataVersion(const crypto::VaultKeyPtr &key)
{
    // A missing or non-integer version counts as 1.
    const std::optional<QCborValue> stored = m_database.readMeta(DataVersionMeta);
    const qint64 version = stored && stored->isInteger() ? stored->toInteger() : 1;
    if (version > CurrentDataVersion)
        throw Error::general(
            QStringLiteral("This data was saved by a newer version of Quillor. Please update the app."));
    // Each step runs its migration, if one is registered, and records the new version at once, so
    // a failure part-way resumes at that step next time. E.g. stored 1 and current 3 run steps 2
    // then 3.
    for (qint64 next = version + 1; next <= CurrentDataVersion; ++next) {
        if (const auto it = m_migrations.find(int(next)); it != m_migrations.end())
            it->second(key);
        m_database.writeMeta(DataVersionMeta, QCborValue(next));
    }
}

std::shared_ptr<LockController::Loaded> LockController::readAllCollections(const crypto::VaultKeyPtr &key) const
{
    // Migrations run before any store is read.
    const_cast<LockController *>(this)->checkDataVersion(key);
    auto loaded = std::make_shared<Loaded>();
    // results and failures are indexed by store, so each parallel task writes only its own slot.
    loaded->results.resize(m_collections.size());
    std::vector<std::exception_ptr> failures(m_collections.size());
    std::vector<size_t> indexes(m_collections.size());
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = i;
    // A pool of our own: this may run on a thread of the global pool, which
    // must not wait on itself.
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    QtConcurrent::blockingMap(&pool, indexes, [&](size_t i) {
        try {
            loaded->results[i] = m_collections[i]->read(key);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    });
    // The first failure in store order is rethrown; any others are dropped.
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return loaded;
}

void LockController::adoptAllCollections(const crypto::VaultKeyPtr &key, Loaded &loaded)
{
    // Runs per store in registration order; a throw leaves earlier stores loaded, which callers
    // clear with resetAllCollections.
    for (size_t i = 0; i < m_collections.size(); ++i) {
        m_collections[i]->beginLoad(key);
        m_collections[i]->adopt(key, std::move(loaded.results[i]));
    }
}

void LockController::loadAllCollections(const crypto::VaultKeyPtr &key)
{
    try {
        std::shared_ptr<Loaded> loaded = readAllCollections(key);
        adoptAllCollections(key, *loaded);
    } catch (...) {
        resetAllCollections();
        throw;
    }
}

void LockController::resetAllCollections()
{
    for (collections::CollectionStoreBase *store : m_collections)
        store->reset();
}

// --- lock, password, erase ----------------------------------------------------------

void LockController::lock()
{
    // Deferred, so a lock requested from inside a handler runs after that handler returns.
    QTimer::singleShot(0, this, &LockController::lockNow);
}

// aboutToLock fires while the stores still hold data; they are then emptied and the key dropped
// before setStatus emits locked.
void LockController::lockNow()
{
    if (m_status != QLatin1String("unlocked"))
        return;
    Q_EMIT aboutToLock();
    resetAllCollections();
    m_key.reset();
    setStatus(QStringLiteral("locked"));
}

// Re-wraps the same vault key under the new password and drops any pending record in one batch, so
// an older pending record cannot be adopted on a later unlock.
crypto::WrappedKey LockController::storeRewrapped(const QString &currentPassword, const QString &newPassword)
{
    bool present = false;
    const crypto::WrappedKey stored = storedWrappedKey(VaultKeyMeta, &present);
    if (!present)
        throw Error::general(QStringLiteral("No password has been set yet."));
    crypto::WrappedKey record = crypto::rewrapKey(stored, currentPassword, newPassword, m_iterations);
    storage::WriteBatch batch;
    batch.putMeta(VaultKeyMeta, storage::wrappedKeyToMeta(record));
    batch.removeMeta(PendingVaultKeyMeta);
    m_database.writeBatch(nullptr, batch);
    return record;
}

void LockController::notifyPasswordChanged(const crypto::WrappedKey &record)
{
    // Copied first, so a listener may unsubscribe itself or others while the loop runs.
    const auto listeners = m_passwordListeners;
    for (const auto &[id, listener] : listeners)
        listener(record);
}

// Only done notifies listeners, so they run on this thread after the new record is stored.
void LockController::changePassword(const QString &currentPassword, const QString &newPassword)
{
    if (busy())
        return;
    auto record = std::make_shared<crypto::WrappedKey>();
    runInBackground(
        QStringLiteral("changePassword"),
        [this, record, current = secretOf(currentPassword), fresh = secretOf(newPassword)] {
            *record = storeRewrapped(current->text(), fresh->text());
            current->wipe();
            fresh->wipe();
        },
        [this, record] { notifyPasswordChanged(*record); });
}

void LockController::changePasswordNow(const QString &currentPassword, const QString &newPassword)
{
    notifyPasswordChanged(storeRewrapped(currentPassword, newPassword));
}

// Deferred like init, so busy() is already true when eraseEverything returns.
void LockController::eraseEverything()
{
    if (busy())
        return;
    setOperation(QStringLiteral("erase"));
    QTimer::singleShot(0, this, [this] {
        try {
            eraseEverythingNow();
            finish(QStringLiteral("erase"), nullptr);
        } catch (...) {
            finish(QStringLiteral("erase"), std::current_exception());
        }
    });
}

// Stores and key are cleared before the database is erased; settings are reloaded afterwards.
void LockController::eraseEverythingNow()
{
    resetAllCollections();
    m_key.reset();
    m_database.eraseDatabase();
    m_settings.load();
    setStatus(QStringLiteral("setup"));
}

} // namespace quillor::lock
