/*
 * Drives the lock controller against a real local database in a temporary folder, covering
 * first-run setup, locking and unlocking, password rules and changes, pending keys written
 * elsewhere, erasing, failures while loading or seeding, the asynchronous unlock signal and the
 * idle auto-lock. Each test builds a Device, which joins a fixed clock, a database, settings and
 * the lock, and registers two ProbeStore collections that record what the lock hands them and can
 * be told to throw. Every test calls initNow before setupNow, unlockNow or lockNow, because the
 * status only moves between setup, unlocked and locked through these calls. failureKind and
 * failureMessage turn a thrown Error into a value a test can compare.
 */
#include "AutoLock.h"
#include "Clock.h"
#include "CollectionStoreBase.h"
#include "CollectionsTestSupport.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "LockController.h"
#include "SettingsStore.h"
#include "WrappedKeyMeta.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillor;

namespace {

// A low key-derivation count keeps every setup, unlock and rewrap in these tests fast.
// changePassword also expects this count back in the record it receives.
constexpr int CheapIterations = 1000;

// A store that remembers what the lock asked of it, and can be told to fail.
class ProbeStore final : public collections::CollectionStoreBase
{
public:
    // read hands this object to the lock, and adopt casts it back to Result to get the row count.
    // This relies on the lock passing adopt the same object that read returned.
    struct Result : Loaded
    {
        // Set by read: 3 when a key was given, 0 when the key is null.
        int rows = 0;
    };
    // When true, read throws before it builds any result. This lets a test fail one store's load
    // during an unlock or a setup.
    bool failRead = false;
    // When true, adopt throws before it touches rows or the state.
    bool failAdopt = false;
    // -1 means nothing has been adopted since construction or the last reset. Tests check for -1
    // to prove that a lock or a failed unlock left no loaded data behind.
    int rows = -1;

    // Only builds a result and leaves the store untouched; the store's state changes only in
    // adopt.
    std::unique_ptr<Loaded> read(const crypto::VaultKeyPtr &key) const override
    {
        if (failRead)
            throw Error::storage(QStringLiteral("Could not read the probe."));
        auto result = std::make_unique<Result>();
        // With the vault key this gives 3, so a store showing 3 rows shows it was loaded under a
        // key. asynchronousUnlockAnswersOnce and firstRunThenLockedThenUnlocked check for that 3.
        result->rows = key ? 3 : 0;
        return result;
    }
    void adopt(const crypto::VaultKeyPtr &key, std::unique_ptr<Loaded> loaded) override
    {
        if (failAdopt)
            throw Error::storage(QStringLiteral("Could not take the probe."));
        rows = static_cast<Result &>(*loaded).rows;
        // Moves the store to "ready" and keeps the key, which is what status() reports right after
        // setup.
        setState(QStringLiteral("ready"), QString(), 0, key);
    }
    void reset() override
    {
        // Back to -1 and "idle" with a null key. Tests check both values right after lockNow and
        // after a failed unlock.
        rows = -1;
        setState(QStringLiteral("idle"), QString(), 0, nullptr);
    }
};

// One device: its database, settings and lock over a folder.
struct Device
{
    // The initialiser list follows the order the members are declared in: the clock before the
    // database, the database before the settings, and all three before the lock that uses them.
    explicit Device(const QString &folder)
        : database(clock)
        , settings(database)
        , lock(database, folder, settings)
    {
        // Set before any setup, so the keys the lock creates use the cheap count.
        lock.setIterations(CheapIterations);
        // The stores are registered in this order. Tests can add more stores after them before
        // calling initNow.
        lock.addCollection(&first);
        lock.addCollection(&second);
    }

    // The time moves only when a test calls advanceMs, so the auto-lock tests do not depend on the
    // wall clock.
    FixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)};
    storage::LocalDatabase database;
    settings::SettingsStore settings;
    lock::LockController lock;
    ProbeStore first;
    ProbeStore second;
};

// Returns General when step does not throw, so a test compares the result only with kinds other
// than General.
Error::Kind failureKind(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &error) {
        return error.kind();
    }
    return Error::Kind::General;
}

// Returns an empty string when step does not throw. Tests that only need to know a call failed
// check that the result is not empty.
QString failureMessage(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

class LockControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers the full path: setup, unlock, lock, and then a second Device over the same folder
    // that must find the stored key and start locked.
    void firstRunThenLockedThenUnlocked()
    {
        QTemporaryDir dir;
        {
            // This inner scope destroys the first Device before the second opens the folder, so
            // the second sees only what was written to disk.
            Device device(dir.path());
            device.lock.initNow();
            QCOMPARE(device.lock.status(), QStringLiteral("setup"));
            device.lock.setupNow(QStringLiteral("correct horse"));
            QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
            QVERIFY(device.lock.key());
            QCOMPARE(device.first.status(), QStringLiteral("ready"));
            // Setup stores data version 1. newerDataRefusesToUnlock raises it to 2 to trigger the
            // refusal.
            QCOMPARE(device.database.readMeta(QStringLiteral("dataVersion"))->toInteger(), 1);
            // Once a password exists, a second setup is refused, even with a different password.
            QCOMPARE(failureMessage([&] { device.lock.setupNow(QStringLiteral("another one")); }),
                     QStringLiteral("A password has already been set."));

            device.lock.lockNow();
            QCOMPARE(device.lock.status(), QStringLiteral("locked"));
            QVERIFY(!device.lock.key());
            QCOMPARE(device.first.status(), QStringLiteral("idle"));
            // Locking reset each registered store, so no loaded rows stay in memory.
            QCOMPARE(device.first.rows, -1);
        }
        Device again(dir.path());
        again.lock.initNow();
        QCOMPARE(again.lock.status(), QStringLiteral("locked"));
        // The only difference is the trailing space, and it makes the password wrong: passwords
        // are compared exactly and never trimmed. The failed attempt leaves the status at locked.
        QCOMPARE(failureKind([&] { again.lock.unlockNow(QStringLiteral("correct horse ")); }),
                 Error::Kind::WrongPassword);
        QCOMPARE(again.lock.status(), QStringLiteral("locked"));
        again.lock.unlockNow(QStringLiteral("correct horse"));
        QCOMPARE(again.lock.status(), QStringLiteral("unlocked"));
        // The second store was also loaded under the key, which read reports as 3 rows.
        QCOMPARE(again.second.rows, 3);
    }

    // Rows on each side of the two limits: 7 characters fails and 8 passes, 200 passes and 201
    // fails. Spaces count as characters. An empty problem means the password is accepted.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("seven") << "1234567" << "Use at least 8 characters.";
        QTest::newRow("eight") << "12345678" << "";
        QTest::newRow("spaces count, never trimmed") << "   abc  " << "";
        QTest::newRow("200") << QString(200, u'x') << "";
        QTest::newRow("201") << QString(201, u'x') << "That password is too long.";
    }

    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        QCOMPARE(lock::LockController::passwordProblem(password), problem);
        // Confirmation only compares the two entries, so even passwords the length rule rejects
        // confirm against themselves.
        QCOMPARE(lock::LockController::confirmationProblem(password, password), QString());
        QCOMPARE(lock::LockController::confirmationProblem(password, password + u'!'),
                 QStringLiteral("The passwords don't match."));
    }

    // The second store throws while reading. The first store still ends idle with rows at -1 and
    // the lock keeps no key, so a failed unlock leaves no decrypted data in any store.
    void aFailedLoadLeavesNothingDecryptedInMemory()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("correct horse"));
        device.lock.lockNow();
        device.second.failRead = true;
        QCOMPARE(failureMessage([&] { device.lock.unlockNow(QStringLiteral("correct horse")); }),
                 QStringLiteral("Could not read the probe."));
        QCOMPARE(device.lock.status(), QStringLiteral("locked"));
        QVERIFY(!device.lock.key());
        QCOMPARE(device.first.status(), QStringLiteral("idle"));
        QCOMPARE(device.first.rows, -1);
    }

    // When setup fails, no vaultKey is written and the status stays setup. A second attempt with
    // the same password then works from scratch.
    void aFailedFirstRunCanBeTriedAgain()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.first.failRead = true;
        QVERIFY(!failureMessage([&] { device.lock.setupNow(QStringLiteral("correct horse")); }).isEmpty());
        QCOMPARE(device.lock.status(), QStringLiteral("setup"));
        QVERIFY(!device.database.readMeta(QStringLiteral("vaultKey")));
        device.first.failRead = false;
        device.lock.setupNow(QStringLiteral("correct horse"));
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
    }

    // The stored data version is raised above 1. The unlock is refused with its own message even
    // though the password is right, and the lock stays locked.
    void newerDataRefusesToUnlock()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("correct horse"));
        device.lock.lockNow();
        device.database.writeMeta(QStringLiteral("dataVersion"), QCborValue(2));
        QCOMPARE(failureMessage([&] { device.lock.unlockNow(QStringLiteral("correct horse")); }),
                 QStringLiteral("This data was saved by a newer version of Quillor. Please update the app."));
        QCOMPARE(device.lock.status(), QStringLiteral("locked"));
    }

    // Simulates a password change made on another device: the same key, wrapped under a new
    // password, waits in pendingVaultKey beside the current vaultKey.
    void pendingKeyFromAnotherDevice()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("old password"));
        const crypto::VaultKeyPtr key = device.lock.key();
        device.database.writeRecords(key, QStringLiteral("tasks"),
                                     {{QStringLiteral("t1"), QByteArray(R"({"id":"t1"})")}});
        // The other device changed the password: the same key, wrapped anew.
        const crypto::WrappedKey current =
            *storage::wrappedKeyFromMeta(*device.database.readMeta(QStringLiteral("vaultKey")));
        // rewrapKey needs the old password to open current, and wraps the same key under the new
        // one.
        const crypto::WrappedKey pending =
            crypto::rewrapKey(current, QStringLiteral("old password"), QStringLiteral("new password"), CheapIterations);
        device.database.writeMeta(QStringLiteral("pendingVaultKey"), storage::wrappedKeyToMeta(pending));
        device.lock.lockNow();

        // Either password unlocks until the new one is used once.
        device.lock.unlockNow(QStringLiteral("old password"));
        device.lock.lockNow();
        // The first unlock with the new password adopts the pending record. The key is unchanged,
        // the pending entry is removed, and from then on the old password fails.
        device.lock.unlockNow(QStringLiteral("new password"));
        // Compares the key material, since the two key pointers come from separate unwraps.
        QVERIFY(device.lock.key()->sameKeyAs(*key));
        QVERIFY(!device.database.readMeta(QStringLiteral("pendingVaultKey")));
        device.lock.lockNow();
        QCOMPARE(failureKind([&] { device.lock.unlockNow(QStringLiteral("old password")); }),
                 Error::Kind::WrongPassword);
    }

    // The pending key must still be accepted when the first stored row cannot be decrypted, so the
    // lock's check cannot rest on a single row.
    void pendingKeyIsJudgedByMoreThanOneRow()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("old password"));
        const crypto::VaultKeyPtr key = device.lock.key();
        // The first row of the first store is damaged; the rest are fine.
        device.database.applyServerItems({{QStringLiteral("tasks"), QStringLiteral("0-damaged"),
                                           QByteArray(12, 'x'), QByteArray(40, 'y'), false, 1}});
        // Adds rows that the vault key can decrypt, in another store and in the store that holds
        // the damaged row.
        device.database.writeRecords(key, QStringLiteral("bills"),
                                     {{QStringLiteral("b1"), QByteArray(R"({"id":"b1"})")}});
        device.database.writeRecords(key, QStringLiteral("tasks"),
                                     {{QStringLiteral("t1"), QByteArray(R"({"id":"t1"})")}});
        const crypto::WrappedKey current =
            *storage::wrappedKeyFromMeta(*device.database.readMeta(QStringLiteral("vaultKey")));
        device.database.writeMeta(QStringLiteral("pendingVaultKey"),
                                  storage::wrappedKeyToMeta(crypto::rewrapKey(
                                      current, QStringLiteral("old password"), QStringLiteral("new password"),
                                      CheapIterations)));
        device.lock.lockNow();

        device.lock.unlockNow(QStringLiteral("new password"));
        // Unlocking with the new password gives back the original key, and the pending entry is
        // cleared, despite the damaged row.
        QVERIFY(device.lock.key()->sameKeyAs(*key));
        QVERIFY(!device.database.readMeta(QStringLiteral("pendingVaultKey")));
    }

    // A pending record holding a different vault's key must be rejected. vaultKey must stay byte
    // for byte the same, and the old password must keep working.
    void pendingKeyOfAnotherVaultNeverReplacesTheRealOne()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("old password"));
        // This stored record is what a correct pending key would decrypt. The stranger key cannot
        // decrypt it.
        device.database.writeRecords(device.lock.key(), QStringLiteral("tasks"),
                                     {{QStringLiteral("t1"), QByteArray(R"({"id":"t1"})")}});
        const QCborValue realKey = *device.database.readMeta(QStringLiteral("vaultKey"));
        const crypto::CreatedVaultKey stranger = crypto::createVaultKey(QStringLiteral("new password"), CheapIterations);
        device.database.writeMeta(QStringLiteral("pendingVaultKey"), storage::wrappedKeyToMeta(stranger.wrapped));
        device.lock.lockNow();

        // The stranger record opens with this password, but its key does not match the stored
        // data, so the unlock reports a wrong password.
        QCOMPARE(failureKind([&] { device.lock.unlockNow(QStringLiteral("new password")); }),
                 Error::Kind::WrongPassword);
        QCOMPARE(*device.database.readMeta(QStringLiteral("vaultKey")), realKey);
        device.lock.unlockNow(QStringLiteral("old password"));
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
    }

    // changePasswordNow fails before setup and with a wrong current password. On success it
    // notifies each listener once and clears any pending record, and afterwards only the new
    // password unlocks.
    void changePassword()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        QCOMPARE(failureMessage([&] { device.lock.changePasswordNow(QStringLiteral("a"), QStringLiteral("b")); }),
                 QStringLiteral("No password has been set yet."));
        device.lock.setupNow(QStringLiteral("old password"));
        // Leaves a pending value that is not a key record; a successful change must remove it.
        device.database.writeMeta(QStringLiteral("pendingVaultKey"), QCborValue(QStringLiteral("stale")));
        QList<crypto::WrappedKey> heard;
        // onPasswordChanged returns a callable that removes the listener; the test calls it once
        // it has checked the notification.
        const auto unsubscribe = device.lock.onPasswordChanged([&](const crypto::WrappedKey &record) { heard << record; });

        QCOMPARE(failureKind([&] { device.lock.changePasswordNow(QStringLiteral("wrong"), QStringLiteral("new password")); }),
                 Error::Kind::WrongPassword);
        // The wrong current password produced no notification.
        QVERIFY(heard.isEmpty());
        device.lock.changePasswordNow(QStringLiteral("old password"), QStringLiteral("new password"));
        QCOMPARE(heard.size(), 1);
        // The record passed to listeners carries the iteration count the Device set.
        QCOMPARE(heard.constFirst().iterations, CheapIterations);
        QVERIFY(!device.database.readMeta(QStringLiteral("pendingVaultKey")));
        unsubscribe();

        device.lock.lockNow();
        QCOMPARE(failureKind([&] { device.lock.unlockNow(QStringLiteral("old password")); }),
                 Error::Kind::WrongPassword);
        device.lock.unlockNow(QStringLiteral("new password"));
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
    }

    // Erasing works from the locked state. It removes the key, the sync configuration and the
    // stored settings, clears the settings already in memory, and sends the lock back to setup.
    void eraseEverythingReturnsToFirstRun()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("correct horse"));
        device.settings.update(QCborMap{{QStringLiteral("displayName"), QStringLiteral("Sam")}});
        device.database.writeMeta(QStringLiteral("syncConfig"), QCborValue(QStringLiteral("x")));
        device.lock.lockNow();
        device.lock.eraseEverythingNow();
        QCOMPARE(device.lock.status(), QStringLiteral("setup"));
        QVERIFY(!device.database.readMeta(QStringLiteral("vaultKey")));
        QVERIFY(!device.database.readMeta(QStringLiteral("syncConfig")));
        QVERIFY(!device.database.readMeta(QStringLiteral("settings")));
        QCOMPARE(device.settings.settings().displayName, QString());
    }

    // After erasing, no file in the folder may still contain either wrapped key, the display name
    // or a record id. This includes hidden files, so companion files next to the database are
    // checked too.
    void eraseEverythingLeavesNoRemnantsOnDisk()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("first password"));
        const auto wrappedNow = [&] {
            return storage::wrappedKeyFromMeta(*device.database.readMeta(QStringLiteral("vaultKey")))->wrapped;
        };
        // The first wrapped key is captured before the password change replaces it, so the later
        // scan can look for both versions.
        const QByteArray firstWrapped = wrappedNow();
        device.lock.changePasswordNow(QStringLiteral("first password"), QStringLiteral("second password"));
        const QByteArray secondWrapped = wrappedNow();
        device.settings.update(QCborMap{{QStringLiteral("displayName"), QStringLiteral("Sam Remnant")}});
        device.database.writeRecords(device.lock.key(), QStringLiteral("tasks"),
                                     {{QStringLiteral("remnant-task-id"), QByteArray(R"({"id":"remnant-task-id"})")}});
        device.lock.lockNow();

        device.lock.eraseEverythingNow();

        const QList<QByteArray> secrets{firstWrapped, secondWrapped, QByteArrayLiteral("Sam Remnant"),
                                        QByteArrayLiteral("remnant-task-id")};
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Confirms the database file itself is still present, so the scan below really reads it.
        QVERIFY(files.contains(QStringLiteral("quilapp.sqlite")));
        for (const QString &name : files) {
            QFile file(QDir(dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // Each secret is checked separately, and a failure names the file and the secret in
            // hex.
            for (const QByteArray &secret : secrets)
                QVERIFY2(!bytes.contains(secret), qPrintable(name + QStringLiteral(" still holds ") + QString::fromLatin1(secret.toHex())));
        }
        // And the emptied database still works.
        device.lock.setupNow(QStringLiteral("third password"));
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
    }

    // setupWith takes a key and its wrapped record and runs the given callback with the key. If
    // the callback throws, all it wrote must be undone along with the key: metadata, stored rows
    // and queued changes.
    void aFailedSetUpFromServerLeavesNothingBehind()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        const crypto::CreatedVaultKey created = crypto::createVaultKey(QStringLiteral("pw pw pw pw"), CheapIterations);
        const crypto::VaultKeyPtr key = created.key;
        QCOMPARE(failureMessage([&] {
                     device.lock.setupWith(key, created.wrapped, [&](const crypto::VaultKeyPtr &k) {
                         device.database.writeRecords(k, QStringLiteral("tasks"),
                                                      {{QStringLiteral("t1"), QByteArray(R"({"id":"t1"})")}});
                         device.database.writeMeta(QStringLiteral("syncConfig"), QCborValue(1));
                         device.database.writeMeta(QStringLiteral("syncState"), QCborValue(2));
                         throw Error::general(QStringLiteral("The server went away."));
                     });
                 }),
                 QStringLiteral("The server went away."));
        QCOMPARE(device.lock.status(), QStringLiteral("setup"));
        // Checks each metadata entry on its own, so a failure names the entry that was left
        // behind.
        for (const char *meta : {"vaultKey", "syncConfig", "syncState", "pendingVaultKey"})
            QVERIFY2(!device.database.readMeta(QString::fromLatin1(meta)), meta);
        // Zero pending changes shows that the change queued by the record write was undone too.
        QCOMPARE(device.database.pendingChangeCount(), 0);
        QVERIFY(device.database.readRows(QStringLiteral("tasks")).isEmpty());
    }

    // A store that seeds default records writes them and its marker during setup. If a later store
    // fails to adopt, both the seeded rows and the marker must be undone, so a retry seeds again
    // rather than skipping.
    void aFailedFirstRunTakesBackWhatSeedingWrote()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        collections::CollectionStore areas(device.database, device.clock, collections::testing::noteKind());
        // The marker meta name and the generator of one note are given here. The lock stores the
        // marker after seeding, as the checks below show.
        areas.addDefaults({0, QStringLiteral("lifeAreasSeeded"), [] {
                               return QList<records::Record>{collections::testing::note(QStringLiteral("area-health"),
                                                                                         QStringLiteral("Health"))};
                           }});
        // The seeding store loads first; a later one fails to take its data.
        device.lock.addCollection(&areas);
        ProbeStore failing;
        failing.failAdopt = true;
        // Registered after the seeding store, so the seeding has already been written when this
        // store throws.
        device.lock.addCollection(&failing);
        device.lock.initNow();

        QCOMPARE(failureMessage([&] { device.lock.setupNow(QStringLiteral("correct horse")); }),
                 QStringLiteral("Could not take the probe."));
        QCOMPARE(device.lock.status(), QStringLiteral("setup"));
        QVERIFY(!device.database.readMeta(QStringLiteral("vaultKey")));
        QVERIFY(!device.database.readMeta(QStringLiteral("lifeAreasSeeded")));
        QVERIFY(device.database.readRows(QStringLiteral("notes")).isEmpty());
        QCOMPARE(device.database.pendingChangeCount(), 0);
        // The seeding store's in-memory list is emptied as well, not only the database.
        QVERIFY(areas.items().isEmpty());

        // Trying again seeds afresh under the new key.
        failing.failAdopt = false;
        device.lock.setupNow(QStringLiteral("correct horse"));
        // Exactly one item: the retry seeded once and nothing from the failed attempt was kept.
        QCOMPARE(areas.items().size(), 1);
        QVERIFY(device.database.readMeta(QStringLiteral("lifeAreasSeeded")));
    }

    // A plain file stands where the data folder should be, so opening the database fails. The lock
    // reports status "error" with a message naming the folder, and initNow can be called again
    // once the cause is gone.
    void aDatabaseThatCannotBeOpenedShowsWhereToLook()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        Device device(folder);
        QVERIFY(!failureMessage([&] { device.lock.initNow(); }).isEmpty());
        QCOMPARE(device.lock.status(), QStringLiteral("error"));
        QVERIFY(device.lock.error().startsWith(QStringLiteral("Quillor could not open its local database. ")));
        // The message ends by naming the exact folder that was given, so the user knows which path
        // to check.
        QVERIFY(device.lock.error().endsWith(QStringLiteral(" Check that the folder %1 can be read and written.").arg(folder)));

        // "Try again" after the cause is gone.
        QVERIFY(QFile::remove(folder));
        device.lock.initNow();
        QCOMPARE(device.lock.status(), QStringLiteral("setup"));
    }

    // unlock returns at once with busy set and the operation named. The finished signal is emitted
    // once per call, with success at argument 1, an error code at 2 and a message at 3.
    void asynchronousUnlockAnswersOnce()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        device.lock.setupNow(QStringLiteral("correct horse"));
        device.lock.lockNow();
        QSignalSpy finished(&device.lock, &lock::LockController::finished);
        device.lock.unlock(QStringLiteral("wrong horse"));
        QVERIFY(device.lock.busy());
        QCOMPARE(device.lock.operation(), QStringLiteral("unlock"));
        // QTRY_COMPARE runs the event loop until the count matches or the wait times out, which
        // lets the background unlock finish.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("wrongPassword"));
        QCOMPARE(finished.at(0).at(3).toString(), QStringLiteral("That password is not correct."));
        // busy is cleared again by the time the signal has been received.
        QVERIFY(!device.lock.busy());

        device.lock.unlock(QStringLiteral("correct horse"));
        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(finished.at(1).at(1).toBool());
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
        // The store was loaded under the key, so read reported 3 rows.
        QCOMPARE(device.first.rows, 3);
    }

    // With one minute set, the lock closes only after 60000 ms without activity, checked on the
    // fixed clock.
    void autoLockAfterTheIdleMinutes()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        lock::AutoLock autoLock(device.lock, device.clock);
        autoLock.setMinutes(1);
        device.lock.setupNow(QStringLiteral("correct horse"));
        // The auto-lock is armed as soon as the lock is unlocked with a non-zero limit.
        QVERIFY(autoLock.isArmed());

        // 59000 ms is below the 60000 ms limit, so this check keeps the lock open.
        device.clock.advanceMs(59000);
        autoLock.check();
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
        // noteActivity restarts the idle count. Without it, the next 59000 ms would make 118000 ms
        // idle and the check would lock.
        autoLock.noteActivity();
        device.clock.advanceMs(59000);
        autoLock.check();
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
        // Asleep or hidden: the first check after the limit locks.
        device.clock.advanceMs(3600 * 1000);
        // However long the gap, the first check past the limit locks, and the auto-lock is
        // disarmed afterwards.
        autoLock.check();
        QCOMPARE(device.lock.status(), QStringLiteral("locked"));
        QVERIFY(!autoLock.isArmed());
    }

    // A limit of 0 minutes never arms the auto-lock, so even a whole day without activity leaves
    // the lock open.
    void autoLockZeroNeverLocks()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        device.lock.initNow();
        lock::AutoLock autoLock(device.lock, device.clock);
        autoLock.setMinutes(0);
        device.lock.setupNow(QStringLiteral("correct horse"));
        QVERIFY(!autoLock.isArmed());
        device.clock.advanceMs(24 * 3600 * 1000);
        autoLock.check();
        QCOMPARE(device.lock.status(), QStringLiteral("unlocked"));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the file includes its own moc output. The
// test needs no GUI application.
QTEST_GUILESS_MAIN(LockControllerTest)
#include "tst_lockcontroller.moc"
