/*
 * Keeps the sync state shown to the user on the GUI thread and hands each network pass to a worker
 * through runOnWorker, whose done callback comes back to this object's thread. syncNow starts a
 * pass through startPass, or sets m_again while one runs, so finishPass chains at most one more
 * pass; endLoop then clears m_running and runs the callbacks queued by whenIdle. reset bumps
 * m_generation, so a pass still running when it is called is dropped by finishPass. The user
 * operations (connect, disconnect, mirror, erase) share m_operation as a one-at-a-time guard, wait
 * for the pass loop through whenIdle where they change the config, and report through the finished
 * signal.
 */
#include "SyncEngine.h"

#include "Clock.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "LockController.h"
#include "SyncAddress.h"
#include "Toasts.h"
#include "WrappedKeyMeta.h"

#include <QCborMap>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace quillor::sync {

namespace {

constexpr int EveryMinuteMs = 60000;
// Single-shot delay that each local change restarts, so a burst of edits leads to one pass 2.5 s
// after the last edit.
constexpr int AfterChangeMs = 2500;
// Single-shot delay before a quiet retry after a failed pass; finishPass starts it only while
// triggers are on.
constexpr int RetryMs = 10000;
// Compared with the trimmed name; the message in deviceNameProblem quotes the same 60.
constexpr int MaxDeviceNameLength = 60;
// Minimum trimmed token length; the message in tokenProblem states the same 32.
constexpr int MinTokenLength = 32;

// Shared by startPass, when a pass that is not quiet finds no key, and by connectServer, when the
// key or the stored wrapped key is missing.
const QString LockedText = QStringLiteral("Quillor is locked.");

// Turns a captured failure into the message to show and, when asked, the kind that finished
// carries: wrongPassword, sync or general. An exception that is not an Error gives general and an
// empty message, which finishPass replaces with "Sync failed.".
QString messageOf(const std::exception_ptr &failure, QString *kind = nullptr)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        if (kind) {
            *kind = error.kind() == Error::Kind::WrongPassword ? QStringLiteral("wrongPassword")
                : error.kind() == Error::Kind::Sync           ? QStringLiteral("sync")
                                                               : QStringLiteral("general");
        }
        return error.message();
    } catch (...) {
        if (kind)
            *kind = QStringLiteral("general");
        return {};
    }
}

// The sub-kind of a Sync error, such as "offline", or empty for every other failure; finishPass
// uses it to choose between the offline and error statuses.
QString syncKindOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return error.kind() == Error::Kind::Sync ? error.subKind() : QString();
    } catch (...) {
        return {};
    }
}

// Runs work on a worker thread, then done on the receiver's thread with
// the failure, if any.
template<typename Result>
void runOnWorker(QObject *receiver, std::function<Result()> work,
    std::function<void(std::optional<Result>, std::exception_ptr)> done)
{
    // The worker lambda and the finished handler each hold a copy of these shared pointers: the
    // worker writes them, and the handler reads them after the worker has ended.
    auto outcome = std::make_shared<std::optional<Result>>();
    auto failure = std::make_shared<std::exception_ptr>();
    // The watcher is a child of receiver, so its finished signal is handled on the receiver's
    // thread, and if receiver is destroyed first, the watcher goes with it and done never runs.
    auto *watcher = new QFutureWatcher<void>(receiver);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, receiver, [=] {
        // deleteLater rather than delete, because the watcher is still emitting this signal.
        watcher->deleteLater();
        // done gets an empty optional when work threw, because outcome was never assigned.
        done(std::move(*outcome), *failure);
    });
    watcher->setFuture(QtConcurrent::run([=] {
        try {
            *outcome = work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
}

} // namespace

SyncEngine::SyncEngine(storage::LocalDatabase &database, lock::LockController &lock, Toasts &toasts,
    const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_lock(lock)
    , m_toasts(toasts)
    , m_clock(clock)
{
    // All three timers start the same quiet pass; syncNow drops it when there is no config and
    // folds it into m_again while a pass runs.
    m_everyMinute.setInterval(EveryMinuteMs);
    connect(&m_everyMinute, &QTimer::timeout, this, [this] { syncNow(true); });
    m_afterChange.setSingleShot(true);
    m_afterChange.setInterval(AfterChangeMs);
    connect(&m_afterChange, &QTimer::timeout, this, [this] { syncNow(true); });
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { syncNow(true); });
    // qGuiApp is null when the application object is not a QGuiApplication, so the foreground
    // trigger is wired only when one exists.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Coming to the foreground starts a pass only while triggers are on, so it never
            // starts one while sync is off or during a disconnect or erase.
            if (state == Qt::ApplicationActive && m_triggersOn)
                syncNow(true);
        });
    }
}

SyncEngine::~SyncEngine()
{
    // Stops the timers and drops the database and password subscriptions, so no callback reaches a
    // destroyed engine.
    stopTriggers();
}

QString SyncEngine::serverShown() const
{
    return m_config ? SyncAddress::shown(m_config->url) : QString();
}

void SyncEngine::watchNetwork()
{
    // The backend is loaded and the signal connected at most once; later calls return here.
    if (m_networkWatched)
        return;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return; // no backend: request failures tell
    // Set only after a backend loaded; platformOffline and passContext rely on it.
    m_networkWatched = true;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
        [this](QNetworkInformation::Reachability reachability) {
            if (!m_triggersOn)
                return;
            // Disconnected changes the shown status only between passes, so a running pass reports
            // its own outcome; any known reachable state starts a pass, and Unknown does nothing.
            if (reachability == QNetworkInformation::Reachability::Disconnected) {
                if (!m_running)
                    setState(QStringLiteral("offline"));
            } else if (reachability != QNetworkInformation::Reachability::Unknown) {
                syncNow(true);
            }
        });
}

bool SyncEngine::platformOffline() const
{
    // Without a watched backend the platform is never reported offline, and requests fail on their
    // own instead.
    if (!m_networkWatched || !QNetworkInformation::instance())
        return false;
    return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
}

void SyncEngine::setState(const QString &status, const QString &error)
{
    // Status and error change together under one notification; error defaults to empty, so a new
    // status clears the old message.
    m_status = status;
    m_error = error;
    Q_EMIT stateChanged();
}

void SyncEngine::setOperation(const QString &operation)
{
    m_operation = operation;
    Q_EMIT operationChanged();
}

void SyncEngine::recount()
{
    try {
        // A failed count keeps the previous m_pending; stateChanged is emitted either way.
        m_pending = int(m_database.pendingChangeCount());
    } catch (const Error &) {
    }
    Q_EMIT stateChanged();
}

// --- life cycle ------------------------------------------------------------------

void SyncEngine::init()
{
    // Reads the config (under the lock's current key), the last sync time and the pending count;
    // an Error from any of them leaves sync off with one toast.
    try {
        m_config = readConfig(m_database, m_lock.key());
        m_lastSyncAt = readProgress(m_database).lastSyncAt;
        m_pending = int(m_database.pendingChangeCount());
        setState(m_config ? QStringLiteral("idle") : QStringLiteral("off"));
    } catch (const Error &) {
        m_config.reset();
        setState(QStringLiteral("off"));
        m_toasts.error(QStringLiteral("Could not start sync."));
        return;
    }
    // Only a stored config turns the triggers on and starts a first quiet pass.
    if (m_config) {
        startTriggers();
        syncNow(true);
    }
}

void SyncEngine::reset()
{
    stopTriggers();
    ++m_generation; // a pass still running reports to nobody
    m_running = false;
    m_again = false;
    m_config.reset();
    m_lastSyncAt.clear();
    m_pending = 0;
    m_lastResult.reset();
    // Waiting callbacks run although no pass finished, so operations waiting in whenIdle are not
    // left hanging; the list is moved out first, so callbacks that queue new ones add to a fresh
    // list.
    auto callbacks = std::move(m_idleCallbacks);
    m_idleCallbacks.clear();
    setState(QStringLiteral("off"));
    for (auto &callback : callbacks)
        callback();
}

void SyncEngine::startTriggers()
{
    // Stopping first makes a second call replace the subscriptions instead of stacking them.
    stopTriggers();
    m_triggersOn = true;
    m_everyMinute.start();
    m_localChange = m_database.onLocalChange([this] {
        // The work is posted to this object's thread, so recount and the timer run there whatever
        // thread reports the change; the m_triggersOn check drops posts that arrive after
        // stopTriggers.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_triggersOn)
                return;
            recount();
            // start restarts the single-shot timer, so changes 1 s apart keep pushing the pass
            // back until 2.5 s pass without one.
            m_afterChange.start();
        });
    });
    // A password change sets vaultDirty in the stored progress before the quiet pass starts, so
    // the flag is already stored when that pass runs.
    m_passwordListener = m_lock.onPasswordChanged([this](const crypto::WrappedKey &) {
        QCborMap changes;
        changes.insert(QStringLiteral("vaultDirty"), true);
        updateProgress(m_database, changes);
        syncNow(true);
    });
}

void SyncEngine::stopTriggers()
{
    // Cleared first, so queued local-change posts and the network and foreground handlers that
    // arrive later do nothing.
    m_triggersOn = false;
    m_everyMinute.stop();
    m_afterChange.stop();
    m_retry.stop();
    m_localChange.unsubscribe();
    // The stored function ends the password listening; it is called once and then cleared, so a
    // second stopTriggers skips it.
    if (m_passwordListener) {
        m_passwordListener();
        m_passwordListener = nullptr;
    }
}

// --- passes ----------------------------------------------------------------------

std::optional<crypto::WrappedKey> SyncEngine::localWrappedKey() const
{
    // No stored vault key means no password was set yet; startPass and connectServer treat that as
    // not ready.
    const std::optional<QCborValue> stored = m_database.readMeta(meta::VaultKey);
    if (!stored)
        return std::nullopt;
    return storage::wrappedKeyFromMeta(*stored);
}

PassContext SyncEngine::passContext(const crypto::VaultKeyPtr &key) const
{
    // Builds a plain value that is copied into the worker lambda: pointers to the database and
    // clock, the key, the config when there is one, and the time-out.
    PassContext context;
    context.database = &m_database;
    context.clock = &m_clock;
    context.key = key;
    if (m_config)
        context.config = *m_config;
    context.timeoutMs = m_timeoutMs;
    if (m_networkWatched) {
        // Read on the worker; the flag is refreshed from the GUI thread.
        auto offline = std::make_shared<std::atomic_bool>(platformOffline());
        context.offline = [offline] { return offline->load(); };
    }
    return context;
}

void SyncEngine::syncNow(bool quiet)
{
    // No config means sync is off; the request is dropped, not queued.
    if (!m_config)
        return;
    if (m_running) {
        // Any number of requests during a pass fold into one more pass; the quiet flag is not
        // recorded, so the loop keeps the quietness of the call that started it.
        m_again = true;
        return;
    }
    m_loopQuiet = quiet;
    startPass();
}

void SyncEngine::whenIdle(std::function<void()> callback)
{
    if (!m_running) {
        // With no pass running, the callback runs at once, before whenIdle returns.
        callback();
        return;
    }
    m_idleCallbacks.push_back(std::move(callback));
}

void SyncEngine::startPass()
{
    // Cleared here, so only requests that arrive during this pass ask for the next one.
    m_again = false;
    const crypto::VaultKeyPtr key = m_lock.key();
    // A locked application reports a failed pass without changing the status, then ends the loop
    // so waiting callbacks still run.
    if (!key) {
        if (!m_loopQuiet)
            m_toasts.error(LockedText);
        Q_EMIT passFinished(false);
        endLoop();
        return;
    }
    // Set before the wrapped-key check, so that early failure goes through finishPass and endLoop
    // like any pass.
    m_running = true;
    setState(QStringLiteral("syncing"));
    const std::optional<crypto::WrappedKey> wrapped = localWrappedKey();
    if (!wrapped) {
        // finishPass is called synchronously with the current generation, so a missing password
        // gets the error status, the retry and the toast of any failed pass.
        finishPass(m_generation, std::nullopt,
            std::make_exception_ptr(Error::general(QStringLiteral("No password has been set yet."))));
        return;
    }
    PassContext context = passContext(key);
    context.localWrapped = *wrapped;
    // Captured now, so finishPass can ignore this pass if reset runs before the worker ends.
    const quint64 generation = m_generation;
    // The context, with the key and the wrapped key fixed at start, is copied into the worker; the
    // engine's later changes do not reach a running pass.
    runOnWorker<PassResult>(
        this, [context] { return runPass(context); },
        [this, generation](std::optional<PassResult> result, std::exception_ptr failure) {
            finishPass(generation, result, failure);
        });
}

void SyncEngine::finishPass(quint64 generation, const std::optional<PassResult> &result,
    const std::exception_ptr &failure)
{
    if (generation != m_generation)
        return; // reset (locked) while it ran
    // Counts every pass that reaches this point, failed or not; passes dropped by a generation
    // mismatch are not counted.
    ++m_passCount;
    const bool quiet = m_loopQuiet;
    if (!failure && result) {
        m_lastResult = result;
        // Only the stores the pass changed are reloaded, and only when a reloader was set.
        if (!result->stores.isEmpty() && m_reload)
            m_reload(result->stores);
        if (result->passwordChanged) {
            m_toasts.success(QStringLiteral(
                "Your password was changed on another device. Use the new password next time you unlock."));
        }
        // Reread from the stored progress, which the pass updated.
        m_lastSyncAt = readProgress(m_database).lastSyncAt;
        m_retry.stop();
        m_error.clear();
        // Status and error are set directly rather than through setState; recount then emits the
        // single stateChanged for both.
        m_status = QStringLiteral("idle");
        recount();
        if (!quiet) {
            // For example, sent 3 and received 0 shows "Synced: 3 sent, 0 received"; both zero
            // shows the up-to-date text.
            QString text = result->sent > 0 || result->received > 0
                ? QStringLiteral("Synced: %1 sent, %2 received").arg(result->sent).arg(result->received)
                : QStringLiteral("Everything is up to date");
            m_toasts.success(text);
        }
        // Skipped items are reported even on quiet passes.
        if (result->skipped > 0) {
            m_toasts.error(result->skipped == 1
                    ? QStringLiteral("1 item from the sync server could not be read and was skipped.")
                    : QStringLiteral("%1 items from the sync server could not be read and were skipped.")
                          .arg(result->skipped));
        }
    } else {
        const QString message = messageOf(failure);
        // Only a Sync error with sub-kind offline shows as offline; every other failure shows
        // error, and an empty message becomes "Sync failed.".
        const bool offline = syncKindOf(failure) == QLatin1String("offline");
        m_status = offline ? QStringLiteral("offline") : QStringLiteral("error");
        m_error = message.isEmpty() ? QStringLiteral("Sync failed.") : message;
        recount();
        // The retry starts only while triggers are on, so a failure during a disconnect or erase
        // does not restart syncing.
        if (m_triggersOn)
            m_retry.start();
        if (!quiet)
            m_toasts.error(m_error);
    }
    Q_EMIT passFinished(!failure);
    // A request made during the pass starts the next pass at once with m_running still true, so
    // idle callbacks wait for the whole loop; without a config the loop ends instead.
    if (m_again && m_config) {
        startPass();
        return;
    }
    endLoop();
}

void SyncEngine::endLoop()
{
    m_running = false;
    // Moved out first, so a callback that calls whenIdle or syncNow adds to a fresh list and does
    // not disturb this loop.
    auto callbacks = std::move(m_idleCallbacks);
    m_idleCallbacks.clear();
    for (auto &callback : callbacks)
        callback();
}

// --- connect, disconnect, readable copy, erase -------------------------------------

QString SyncEngine::addressProblem(const QString &address)
{
    return SyncAddress::problem(address);
}

QString SyncEngine::tokenProblem(const QString &token)
{
    // Only the length is checked, after trimming: for example, 31 characters with spaces around
    // them fail.
    return token.trimmed().size() < MinTokenLength
        ? QStringLiteral("The sync token is at least 32 characters. Copy it from the server’s .env file.")
        : QString();
}

QString SyncEngine::deviceNameProblem(const QString &name)
{
    // An empty name passes; trimmedName later turns it into "This device".
    return name.trimmed().size() > MaxDeviceNameLength ? QStringLiteral("Keep the name under 60 characters.")
                                                       : QString();
}

QString SyncEngine::defaultDeviceName()
{
#if defined(Q_OS_IOS)
    return QStringLiteral("iPhone");
#elif defined(Q_OS_ANDROID)
    return QStringLiteral("Android phone");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Mac");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows PC");
#else
    return QStringLiteral("This device");
#endif
}

QString SyncEngine::lastSyncText() const
{
    // An empty or unparsable stored time both read as never synced.
    if (m_lastSyncAt.isEmpty())
        return QStringLiteral("Not synced yet");
    const QDateTime at = QDateTime::fromString(m_lastSyncAt, Qt::ISODateWithMs);
    if (!at.isValid())
        return QStringLiteral("Not synced yet");
    // Seconds from the stored time to the clock's now: 150 gives "2 min ago" by integer division,
    // 3600 or more falls through to the date, and a future time gives a negative count and so
    // "Just now".
    const qint64 seconds = at.secsTo(m_clock.now());
    if (seconds < 60)
        return QStringLiteral("Just now");
    if (seconds < 3600)
        return QStringLiteral("%1 min ago").arg(seconds / 60);
    // The settings' formatter is tried first; an empty answer falls back to the locale's default
    // form of the local time.
    if (m_dateTimeText) {
        const QString text = m_dateTimeText(at);
        if (!text.isEmpty())
            return text;
    }
    return QLocale().toString(at.toLocalTime());
}

void SyncEngine::failOperation(const QString &operation, const std::exception_ptr &failure)
{
    QString kind;
    const QString message = messageOf(failure, &kind);
    // The operation is cleared before the signal, so handlers of finished can start another
    // operation; the result is empty on failure.
    setOperation(QString());
    Q_EMIT finished(operation, QString(), kind, message);
}

namespace {

struct ConnectOutcome {
    QString result; // "connected", "joined", "needsServerPassword"
    // Set only for "joined", to the server's unwrapped key, which the GUI thread hands to the
    // lock.
    crypto::VaultKeyPtr adopted;
};

QString trimmedName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("This device") : trimmed;
}

} // namespace

void SyncEngine::connectServer(const QString &address, const QString &token, const QString &deviceName,
    const QString &serverPassword)
{
    // One operation at a time, and connect only while not connected; both cases return without
    // emitting finished.
    if (!m_operation.isEmpty() || m_config)
        return;
    const QString operation = QStringLiteral("connect");
    // The first failing check, in the order address, token, name, is reported as a validation
    // failure before any network work.
    for (const QString &problem : { addressProblem(address), tokenProblem(token), deviceNameProblem(deviceName) }) {
        if (!problem.isEmpty()) {
            Q_EMIT finished(operation, QString(), QStringLiteral("validation"), problem);
            return;
        }
    }
    const crypto::VaultKeyPtr key = m_lock.key();
    const std::optional<crypto::WrappedKey> local = localWrappedKey();
    // Both the unlocked key and the stored wrapped key are needed; if either is missing, the
    // locked message is reported.
    if (!key || !local) {
        Q_EMIT finished(operation, QString(), QStringLiteral("general"), LockedText);
        return;
    }
    setOperation(operation);
    SyncConfig config;
    config.url = SyncAddress::normalise(address);
    config.token = token.trimmed();
    config.deviceName = trimmedName(deviceName);
    // The worker gets a pointer to the database and copies of the config and the time-out, not
    // this.
    storage::LocalDatabase *database = &m_database;
    const int timeoutMs = m_timeoutMs;
    runOnWorker<ConnectOutcome>(
        this,
        [=]() -> ConnectOutcome {
            // The client is made on the worker, because a client belongs to the thread that made
            // it.
            SyncClient client(config.url, config.token, timeoutMs);
            client.health();
            const std::optional<ServerVault> server = client.getVault();
            ConnectOutcome outcome { QStringLiteral("connected"), nullptr };
            QJsonValue updatedAt;
            // Three cases: the server holds a different wrapped key, the same one, or none.
            if (server && !sameWrappedKey(server->key, *local)) {
                // Without the server's password, the worker stops before changing anything; the
                // form is expected to call again with one.
                if (serverPassword.isEmpty())
                    return { QStringLiteral("needsServerPassword"), nullptr };
                // The server key is unwrapped before any local change, so a failure here leaves
                // local data untouched.
                const crypto::VaultKeyPtr serverKey = crypto::unwrapKey(server->key, serverPassword);
                // Local records move from this device's key to the server's and are all marked
                // changed, so the first pass pushes them into the joined vault.
                database->reencryptAll(key, serverKey, server->key);
                database->markAllChanged();
                outcome = { QStringLiteral("joined"), serverKey };
                updatedAt = server->updatedAt;
            } else if (server) {
                updatedAt = server->updatedAt;
            } else {
                // An empty server receives this device's wrapped key, and every local record is
                // marked for upload.
                updatedAt = client.putVault(*local);
                database->markAllChanged();
            }
            // Progress restarts from the server's updatedAt on every path except
            // needsServerPassword, which returned earlier.
            updateProgress(*database, progressReset(updatedAt));
            return outcome;
        },
        [this, operation, config](std::optional<ConnectOutcome> outcome, std::exception_ptr failure) {
            if (failure || !outcome) {
                failOperation(operation, failure);
                return;
            }
            // needsServerPassword ends the operation with nothing stored.
            if (outcome->result == QLatin1String("needsServerPassword")) {
                setOperation(QString());
                Q_EMIT finished(operation, outcome->result, QString(), QString());
                return;
            }
            try {
                // The key is adopted before writeConfig, so the config is written under the key
                // now in force, which is the server's after a join.
                if (outcome->adopted)
                    m_lock.adoptKey(outcome->adopted);
                writeConfig(m_database, m_lock.key(), config);
            } catch (...) {
                failOperation(operation, std::current_exception());
                return;
            }
            // Engine state changes only after the config is stored.
            m_config = config;
            m_lastSyncAt.clear();
            setState(QStringLiteral("idle"));
            recount();
            startTriggers();
            // Copied out because the whenIdle callback may run after this handler returns.
            const QString result = outcome->result;
            // finished is emitted only after the whole pass loop ends, so the form reports done
            // after the first sync, whatever that sync's outcome.
            syncNow(true);
            whenIdle([this, operation, result] {
                setOperation(QString());
                m_toasts.success(result == QLatin1String("joined")
                        ? QStringLiteral("Joined your sync server. Your data is merged.")
                        : QStringLiteral("Connected. Your data is syncing."));
                Q_EMIT finished(operation, result, QString(), QString());
            });
        });
}

void SyncEngine::disconnectNow()
{
    stopTriggers();
    // Only the config and progress meta are deleted; local records stay.
    m_database.deleteMeta({ meta::Config, meta::State });
    m_config.reset();
    m_lastSyncAt.clear();
    m_lastResult.reset();
    setState(QStringLiteral("off"));
    // Emits a second stateChanged, this one with the fresh pending count.
    recount();
}

void SyncEngine::disconnectServer()
{
    if (!m_config || !m_operation.isEmpty())
        return;
    const QString operation = QStringLiteral("disconnect");
    setOperation(operation);
    // Stopping the triggers and clearing m_again lets a running pass end the loop without
    // chaining, and whenIdle then disconnects once that pass finishes.
    stopTriggers();
    m_again = false;
    whenIdle([this, operation] {
        try {
            disconnectNow();
        } catch (...) {
            failOperation(operation, std::current_exception());
            return;
        }
        setOperation(QString());
        m_toasts.success(QStringLiteral("Disconnected. Your data stays on this device."));
        Q_EMIT finished(operation, QStringLiteral("disconnected"), QString(), QString());
    });
}

void SyncEngine::setMirror(bool on)
{
    // Nothing to do when sync is off, another operation runs, or the mirror is already in the
    // asked state.
    if (!m_config || !m_operation.isEmpty() || m_config->mirror == on)
        return;
    const QString operation = QStringLiteral("mirror");
    setOperation(operation);
    const SyncConfig config = *m_config;
    const int timeoutMs = m_timeoutMs;
    // apply runs either at once (turning off) or as the worker's done callback (turning on); its
    // bool is ignored and only failure counts.
    auto apply = [this, operation, on](std::optional<bool>, std::exception_ptr failure) {
        if (!failure) {
            try {
                // Turning on stores mirrorNeedsFull before the config, so the flag is already set
                // by the time the config says the mirror is on.
                if (on) {
                    QCborMap changes;
                    changes.insert(QStringLiteral("mirrorNeedsFull"), true);
                    updateProgress(m_database, changes);
                }
                SyncConfig updated = *m_config;
                updated.mirror = on;
                writeConfig(m_database, m_lock.key(), updated);
                m_config = updated;
                Q_EMIT stateChanged();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            QString kind;
            const QString message = messageOf(failure, &kind);
            setOperation(QString());
            m_toasts.error(message, QStringLiteral("Could not change the PostgreSQL copy."));
            Q_EMIT finished(operation, QString(), kind, message);
            return;
        }
        auto done = [this, operation, on] {
            setOperation(QString());
            m_toasts.success(on ? QStringLiteral("Readable PostgreSQL copy turned on")
                                : QStringLiteral("Readable PostgreSQL copy turned off. Data already there "
                                                 "stays until you clear it on the server."));
            Q_EMIT finished(operation, on ? QStringLiteral("on") : QStringLiteral("off"), QString(), QString());
        };
        // Turning on waits for a pass that runs with the new setting before finishing; turning off
        // finishes at once.
        if (on) {
            syncNow(true);
            whenIdle(done);
        } else {
            done();
        }
    };
    // Turning off needs no server check.
    if (!on) {
        apply(true, nullptr);
        return;
    }
    runOnWorker<bool>(
        this,
        [config, timeoutMs]() -> bool {
            SyncClient client(config.url, config.token, timeoutMs);
            const QJsonValue mirror = client.health().value(QStringLiteral("mirror"));
            // The health answer's mirror field counts as set when it is true, a nonzero number, a
            // non-empty string, or any object or array; a missing or null field does not.
            const bool truthy = mirror.isBool() ? mirror.toBool()
                : mirror.isDouble()             ? mirror.toDouble() != 0
                : mirror.isString()             ? !mirror.toString().isEmpty()
                                                : mirror.isObject() || mirror.isArray();
            if (!truthy)
                throw Error::general(QStringLiteral(
                    "Your sync server has no PostgreSQL copy set up yet. Add MIRROR_DATABASE_URL to its "
                    "settings first (see the setup guide)."));
            return true;
        },
        apply);
}

void SyncEngine::eraseServer()
{
    if (!m_config || !m_operation.isEmpty())
        return;
    const QString operation = QStringLiteral("erase");
    setOperation(operation);
    // As with disconnect, the triggers stop and the chain is cut, so the erase request starts only
    // after any running pass.
    stopTriggers();
    m_again = false;
    whenIdle([this, operation] {
        const SyncConfig config = *m_config;
        const int timeoutMs = m_timeoutMs;
        runOnWorker<bool>(
            this,
            [config, timeoutMs] {
                SyncClient client(config.url, config.token, timeoutMs);
                client.eraseEverything();
                return true;
            },
            [this, operation](std::optional<bool>, std::exception_ptr failure) {
                if (!failure) {
                    try {
                        // The local disconnect happens only after the server confirmed the erase.
                        disconnectNow();
                    } catch (...) {
                        failure = std::current_exception();
                    }
                }
                if (failure) {
                    // On failure the triggers come back if the config is still there, so the
                    // device keeps syncing.
                    if (m_config)
                        startTriggers();
                    QString kind;
                    const QString message = messageOf(failure, &kind);
                    setOperation(QString());
                    m_toasts.error(message, QStringLiteral("Could not erase the server copy."));
                    Q_EMIT finished(operation, QString(), kind, message);
                    return;
                }
                setOperation(QString());
                m_toasts.success(QStringLiteral("Server copy erased. This device is disconnected."));
                Q_EMIT finished(operation, QStringLiteral("erased"), QString(), QString());
            });
    });
}

// --- set-up from a server ----------------------------------------------------------

void SyncEngine::joinFromServer(const QString &address, const QString &token, const QString &password,
    const QString &deviceName, std::function<void(std::exception_ptr)> done)
{
    const QString problems[] = { addressProblem(address), tokenProblem(token), deviceNameProblem(deviceName) };
    for (const QString &problem : problems) {
        if (!problem.isEmpty()) {
            // Validation failures call done at once, on the caller's thread, before any worker
            // starts.
            done(std::make_exception_ptr(Error::validation(problem)));
            return;
        }
    }
    SyncConfig config;
    config.url = SyncAddress::normalise(address);
    config.token = token.trimmed();
    config.deviceName = trimmedName(deviceName);
    struct Joined {
        crypto::VaultKeyPtr key;
        crypto::WrappedKey wrapped;
    };
    // Supplies the database, clock, time-out and offline check; the key is filled in on the worker
    // once unwrapped.
    PassContext context = passContext(nullptr);
    context.config = config;
    storage::LocalDatabase *database = &m_database;
    runOnWorker<Joined>(
        this,
        [context, password, database]() mutable -> Joined {
            SyncClient client(context.config.url, context.config.token, context.timeoutMs);
            // This path gives the client the offline check, so a request fails before it is sent
            // while the platform reports no network.
            client.setOfflineCheck(context.offline);
            client.health();
            const std::optional<ServerVault> server = client.getVault();
            // An empty server cannot be joined, because it holds no vault key to unwrap.
            if (!server)
                throw Error::general(QStringLiteral(
                    "This server has no Quillor data yet. Set up Quillor on your first device, connect it to "
                    "the server, then come back."));
            // A failure to unwrap with the typed password propagates before any progress is
            // written.
            Joined joined { crypto::unwrapKey(server->key, password), server->key };
            // The first pass runs before the password is stored here, so a
            // failure leaves nothing but what the roll-back below removes.
            try {
                updateProgress(*database, progressReset(server->updatedAt));
                context.key = joined.key;
                context.localWrapped = server->key;
                runPass(context);
            } catch (...) {
                // The roll-back drops all records and the listed meta keys, then rethrows, so done
                // gets the original failure.
                database->discardAllRecords({ meta::State, meta::Config, meta::PendingVaultKey });
                throw;
            }
            return joined;
        },
        [this, config, done](std::optional<Joined> joined, std::exception_ptr failure) {
            if (!failure && joined) {
                try {
                    // setupWith receives the key, the server's wrapped key and a callback that
                    // writes the config under the key it is handed; a throw becomes the failure
                    // passed to done.
                    m_lock.setupWith(joined->key, joined->wrapped,
                        [this, config](const crypto::VaultKeyPtr &key) { writeConfig(m_database, key, config); });
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            // done runs on the GUI thread for every outcome; failure is null on success.
            done(failure);
        });
}

} // namespace quillor::sync
