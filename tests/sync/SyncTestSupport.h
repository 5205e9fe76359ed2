#pragma once

// One device for the sync tests: its own data folder, database, settings,
// lock, toasts and sync engine, with a fixed clock the test moves on.

#include "Clock.h"
#include "Error.h"
#include "LocalDatabase.h"
#include "LockController.h"
#include "SettingsStore.h"
#include "StoreNames.h"
#include "SyncEngine.h"
#include "Toasts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillor::testing {

inline constexpr int CheapIterations = 1000;

struct SyncDevice {
    SyncDevice()
        : database(clock)
        , settings(database)
        , lock(database, dir.path(), settings)
        , engine(database, lock, toasts, clock)
    {
        lock.setIterations(CheapIterations);
        lock.initNow();
        QObject::connect(&lock, &lock::LockController::unlocked, &engine, &sync::SyncEngine::init);
        QObject::connect(&lock, &lock::LockController::locked, &engine, &sync::SyncEngine::reset);
        lock.setServerSetup([this](const QString &server, const QString &token, const QString &password,
                                const QString &name, std::function<void(std::exception_ptr)> done) {
            engine.joinFromServer(server, token, password, name, std::move(done));
        });
    }

    // Writes a record (compact JSON) of the test store.
    void put(const QString &id, const QByteArray &json)
    {
        database.writeRecords(lock.key(), store(), { { id, json } });
    }
    void remove(const QString &id) { database.deleteRecords(store(), { id }); }
    // id -> JSON of every readable record of the test store.
    QMap<QString, QByteArray> records() const
    {
        QMap<QString, QByteArray> all;
        for (const storage::RecordData &record : database.readAllRecords(lock.key(), store()).records)
            all.insert(record.id, record.json);
        return all;
    }
    static QString store() { return storage::recordStoreNames().first(); }

    // Waits for the engine to end its current passes; false on a time-out.
    bool settle(int timeoutMs = 20000)
    {
        bool idle = false;
        engine.whenIdle([&idle] { idle = true; });
        return QTest::qWaitFor([&idle] { return idle; }, timeoutMs);
    }
    // One pass from the user's button, waited for; true when it succeeded.
    bool syncOnce()
    {
        QSignalSpy passes(&engine, &sync::SyncEngine::passFinished);
        engine.syncNow(false);
        if (!QTest::qWaitFor([&passes] { return passes.size() > 0; }, 20000))
            return false;
        settle();
        return passes.first().first().toBool();
    }

    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    storage::LocalDatabase database;
    settings::SettingsStore settings;
    lock::LockController lock;
    Toasts toasts;
    sync::SyncEngine engine;
};

} // namespace quillor::testing
