// Two devices, each with its own data folder, syncing through the real
// quillor-server started on a loopback port.

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "SyncAddress.h"
#include "SyncTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::testing;
using quillor::testing::PostgresCluster;

namespace {

// Holds the three string arguments of SyncEngine::finished that these tests read: index 1 as
// result, index 2 as errorKind and index 3 as message.
struct Answer {
    QString result;
    QString errorKind;
    QString message;
};

// Connects with the server's default token and the device name Laptop, then waits up to 30 seconds
// for the first finished signal. The spy is made before the call, so a signal emitted inside
// connectServer itself is still caught. On timeout the result is the word timeout, so the caller's
// QCOMPARE fails showing that word rather than an empty string.
Answer connectDevice(SyncDevice &device, const QString &url, const QString &password = {})
{
    QSignalSpy finished(&device.engine, &sync::SyncEngine::finished);
    device.engine.connectServer(url, QString::fromLatin1(ServerProcess::defaultToken()), QStringLiteral("Laptop"),
        password);
    if (!QTest::qWaitFor([&finished] { return finished.size() > 0; }, 30000))
        return { QStringLiteral("timeout"), {}, {} };
    const QList<QVariant> args = finished.first();
    return { args.at(1).toString(), args.at(2).toString(), args.at(3).toString() };
}

} // namespace

class TestSyncEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Every test but addresses starts a real server from this executable, so the run stops at
        // once when it is not set.
        QVERIFY2(!ServerProcess::executable().isEmpty(), "QUILLOR_SERVER_EXECUTABLE is not set");
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("problem");
        const QString notWeb = QStringLiteral("That doesn't look like a web address.");
        const QString useHttps = QStringLiteral("Use an https:// address for a server outside your own network.");
        QTest::newRow("bare host") << " sync.example.com/ " << "https://sync.example.com" << "";
        QTest::newRow("api suffix") << "HTTPS://Sync.Example.com:8443/quillor/api/?x=1#y"
                                    << "https://sync.example.com:8443/quillor" << "";
        QTest::newRow("empty") << "  " << "https://" << "Enter the address of your sync server.";
        QTest::newRow("spaces") << "my server" << "" << notWeb;
        // Plain http is accepted only for loopback, private, link-local and .local hosts; a public
        // host keeps its normalised address but gets the https problem.
        QTest::newRow("plain public") << "http://sync.example.com" << "http://sync.example.com" << useHttps;
        QTest::newRow("plain public ip") << "http://8.8.8.8:8080" << "http://8.8.8.8:8080" << useHttps;
        QTest::newRow("plain loopback") << "http://127.0.0.1:8080/api" << "http://127.0.0.1:8080" << "";
        QTest::newRow("plain localhost") << "http://localhost:8080" << "http://localhost:8080" << "";
        QTest::newRow("plain 10/8") << "http://10.1.2.3" << "http://10.1.2.3" << "";
        QTest::newRow("plain 172.16/12") << "http://172.31.0.9" << "http://172.31.0.9" << "";
        QTest::newRow("plain 172.32 is public") << "http://172.32.0.9" << "http://172.32.0.9" << useHttps;
        QTest::newRow("plain 192.168/16") << "http://192.168.1.20:8443" << "http://192.168.1.20:8443" << "";
        QTest::newRow("plain link-local") << "http://169.254.10.1" << "http://169.254.10.1" << "";
        QTest::newRow("plain .local") << "http://nas.local:8080" << "http://nas.local:8080" << "";
        QTest::newRow("plain ipv6 loopback") << "http://[::1]:8080" << "http://[::1]:8080" << "";
        // fd00::5 lies in the unique local range fc00::/7 and is accepted like a private network,
        // while 2001:db8::1 gets the https problem.
        QTest::newRow("plain ipv6 ula") << "http://[fd00::5]" << "http://[fd00::5]" << "";
        QTest::newRow("plain ipv6 public") << "http://[2001:db8::1]" << "http://[2001:db8::1]" << useHttps;
    }
    void addresses()
    {
        QFETCH(QString, input);
        QFETCH(QString, normalised);
        QFETCH(QString, problem);
        // normalise is compared only for non-blank input; problem is compared for every row.
        if (!input.trimmed().isEmpty())
            QCOMPARE(sync::SyncAddress::normalise(input), normalised);
        QCOMPARE(sync::SyncAddress::problem(input), problem);
    }

    // The whole life of two devices: connect, join, edits on both,
    // conflicts, the password changed on one, erase.
    void twoDevicesConverge()
    {
        ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());

        SyncDevice a;
        a.lock.setupNow(QStringLiteral("alpha password"));
        // A holds a1 to a3, with bodies {"n":1} to {"n":3}, before it connects, so the first
        // connect must push existing data.
        for (int i = 1; i <= 3; ++i)
            a.put(QStringLiteral("a%1").arg(i), QStringLiteral("{\"n\":%1}").arg(i).toUtf8());
        Answer answer = connectDevice(a, url);
        QCOMPARE(answer.result, QStringLiteral("connected"));
        // settle waits for the passes that follow a connect; afterwards nothing is pending and the
        // status is idle.
        QVERIFY(a.settle());
        QCOMPARE(a.engine.status(), QStringLiteral("idle"));
        QCOMPARE(a.engine.pending(), 0);
        QCOMPARE(a.toasts.lastMessage(), QStringLiteral("Connected. Your data is syncing."));

        SyncDevice b;
        b.clock.advanceMs(1000);
        b.lock.setupNow(QStringLiteral("beta password"));
        b.put(QStringLiteral("b1"), "{\"n\":\"b\"}");
        answer = connectDevice(b, url);
        // B already has its own vault password, so data on the server makes the engine ask for the
        // server password instead of connecting.
        QCOMPARE(answer.result, QStringLiteral("needsServerPassword"));
        QVERIFY(!b.engine.connected());
        answer = connectDevice(b, url, QStringLiteral("not the password"));
        QCOMPARE(answer.errorKind, QStringLiteral("wrongPassword"));
        QVERIFY(!b.engine.connected());
        QCOMPARE(b.records().size(), 1); // nothing changed by the refusal
        answer = connectDevice(b, url, QStringLiteral("alpha password"));
        // With A's password B joins the data on the server.
        QCOMPARE(answer.result, QStringLiteral("joined"));
        QVERIFY(b.settle());
        // Joining merges: B keeps its own b1 next to A's three records.
        QCOMPARE(b.records().keys(), (QStringList { "a1", "a2", "a3", "b1" }));
        // A needs one more pass to receive b1 before both devices hold the same records.
        QVERIFY(a.syncOnce());
        QCOMPARE(a.records(), b.records());
        // B now opens with A's password only.
        b.lock.lockNow();
        // Locking the vault turns sync off.
        QCOMPARE(b.engine.status(), QStringLiteral("off"));
        // After joining, B's vault opens with A's password, and its own old password throws.
        QVERIFY_THROWS_EXCEPTION(Error, b.lock.unlockNow(QStringLiteral("beta password")));
        b.lock.unlockNow(QStringLiteral("alpha password"));
        // Unlocking reconnects without another connectServer call.
        QVERIFY(b.engine.connected());
        QVERIFY(b.settle());

        // Edits on both sides; the later edit of one record wins.
        a.clock.advanceMs(60000);
        b.clock.advanceMs(60000);
        // Both clocks move 60 s, then B waits 10 ms more before its own a1 edit, so B's a1 is the
        // later one and must win; a2 is edited only on B.
        a.put(QStringLiteral("a1"), "{\"n\":\"a1 from a\"}");
        b.put(QStringLiteral("a2"), "{\"n\":\"a2 from b\"}");
        b.clock.advanceMs(10);
        b.put(QStringLiteral("a1"), "{\"n\":\"a1 from b, later\"}");
        // Three passes in this order: A pushes, B pushes and pulls A's change, A pulls B's
        // changes; after them both sides are equal.
        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        QVERIFY(a.syncOnce());
        QCOMPARE(a.records().value("a1"), QByteArray("{\"n\":\"a1 from b, later\"}"));
        QCOMPARE(a.records().value("a2"), QByteArray("{\"n\":\"a2 from b\"}"));
        QCOMPARE(a.records(), b.records());

        // Delete on one side, a later edit on the other: the edit wins.
        a.clock.advanceMs(60000);
        b.clock.advanceMs(60000);
        // A deletes a3, and B edits a3 5 ms later, so the edit is the later change and a3 survives
        // with B's body.
        a.remove(QStringLiteral("a3"));
        b.clock.advanceMs(5);
        b.put(QStringLiteral("a3"), "{\"n\":\"kept\"}");
        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        QVERIFY(a.syncOnce());
        QCOMPARE(a.records().value("a3"), QByteArray("{\"n\":\"kept\"}"));
        QCOMPARE(a.records(), b.records());
        // ... and the other order: an edit, then a later delete.
        a.clock.advanceMs(60000);
        b.clock.advanceMs(60000);
        a.put(QStringLiteral("a3"), "{\"n\":\"edited\"}");
        b.clock.advanceMs(5);
        // Here B's delete is the later change, so a3 is gone on both devices.
        b.remove(QStringLiteral("a3"));
        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        QVERIFY(a.syncOnce());
        QVERIFY(!a.records().contains("a3"));
        QCOMPARE(a.records(), b.records());

        // Equal times: the copy the server holds first wins on both.
        a.clock.set(b.clock.now().addSecs(60));
        b.clock.set(a.clock.now());
        a.put(QStringLiteral("b1"), "{\"n\":\"same time a\"}");
        b.put(QStringLiteral("b1"), "{\"n\":\"same time b\"}");
        // A pushes first, so the server holds A's copy; B's pass then takes A's value and drops
        // its own entry, leaving nothing pending.
        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        QCOMPARE(b.records().value("b1"), QByteArray("{\"n\":\"same time a\"}"));
        QCOMPARE(b.engine.pending(), 0);

        // Requests during a pass collapse into exactly one more pass.
        const int before = a.engine.passCount();
        // The first call starts a pass; the two calls made while it runs merge into one further
        // pass, so passCount rises by exactly 2.
        a.engine.syncNow(true);
        a.engine.syncNow(true);
        a.engine.syncNow(true);
        QVERIFY(a.settle());
        QCOMPARE(a.engine.passCount(), before + 2);

        // A password changed on A reaches B as pending; B's next unlock
        // takes the new password.
        a.lock.changePasswordNow(QStringLiteral("alpha password"), QStringLiteral("gamma password"));
        QVERIFY(a.settle());
        // A's changed password must be on the server before B's pass, so the wait for A to read
        // idle, up to 20 s, also has to succeed.
        QVERIFY(QTest::qWaitFor([&a] { return a.engine.status() == QLatin1String("idle"); }, 20000));
        QVERIFY(b.syncOnce());
        QVERIFY(b.engine.lastResult() && b.engine.lastResult()->passwordChanged);
        bool toastShown = false;
        // Every toast row is searched instead of lastMessage, so a toast shown after this one does
        // not hide it.
        for (int row = 0; row < b.toasts.rowCount(); ++row) {
            toastShown = toastShown
                || b.toasts.data(b.toasts.index(row), Toasts::MessageRole).toString()
                    == QLatin1String("Your password was changed on another device. Use the new password next "
                                     "time you unlock.");
        }
        QVERIFY(toastShown);
        // The new password opens B's vault.
        b.lock.lockNow();
        b.lock.unlockNow(QStringLiteral("gamma password"));
        // The lambda is called at once: locking and then unlocking with the old password must
        // throw, which leaves B locked, so the next step unlocks again.
        QVERIFY_THROWS_EXCEPTION(Error, [&] {
            b.lock.lockNow();
            b.lock.unlockNow(QStringLiteral("alpha password"));
        }());
        b.lock.unlockNow(QStringLiteral("gamma password"));
        QVERIFY(b.settle());

        // Erasing the server copy disconnects A and leaves its data.
        const auto kept = a.records();
        QSignalSpy erased(&a.engine, &sync::SyncEngine::finished);
        // eraseServer reports through finished, with the result erased at index 1.
        a.engine.eraseServer();
        QVERIFY(QTest::qWaitFor([&erased] { return erased.size() > 0; }, 20000));
        QCOMPARE(erased.first().at(1).toString(), QStringLiteral("erased"));
        QCOMPARE(a.engine.status(), QStringLiteral("off"));
        // The stored syncConfig meta is removed, so A stays disconnected.
        QVERIFY(!a.database.readMeta(QStringLiteral("syncConfig")));
        QCOMPARE(a.records(), kept);
        // The server's vault endpoint answers 404 once its copy is erased.
        QCOMPARE(server.get("/api/vault").status, 404);
    }

    // Set-up from a server at first run, and its roll-back on a failure.
    void setupFromServer()
    {
        ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        const QString token = QString::fromLatin1(ServerProcess::defaultToken());

        SyncDevice fresh;
        QSignalSpy finished(&fresh.lock, &lock::LockController::finished);
        // The first attempt runs against an empty server: LockController::finished gives false at
        // index 1 and the message at index 3, and the lock stays in setup so another attempt can
        // follow.
        fresh.lock.setupFromServer(url, token, QStringLiteral("any password"), QString());
        QVERIFY(QTest::qWaitFor([&finished] { return finished.size() > 0; }, 20000));
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(finished.first().at(3).toString().startsWith(QStringLiteral("This server has no Quillor data yet.")));
        QCOMPARE(fresh.lock.status(), QStringLiteral("setup"));

        SyncDevice a;
        a.lock.setupNow(QStringLiteral("alpha password"));
        a.put(QStringLiteral("x"), "{\"n\":1}");
        QCOMPARE(connectDevice(a, url).result, QStringLiteral("connected"));
        QVERIFY(a.settle());

        // Cleared so that first() is the answer to the next attempt.
        finished.clear();
        // A's data is on the server now; a wrong password gives kind wrongPassword at index 2 and
        // leaves the lock in setup.
        fresh.lock.setupFromServer(url, token, QStringLiteral("wrong password"), QString());
        QVERIFY(QTest::qWaitFor([&finished] { return finished.size() > 0; }, 20000));
        QCOMPARE(finished.first().at(2).toString(), QStringLiteral("wrongPassword"));
        QCOMPARE(fresh.lock.status(), QStringLiteral("setup"));

        finished.clear();
        // The device name is passed with spaces around it and is stored trimmed, as Desk.
        fresh.lock.setupFromServer(url, token, QStringLiteral("alpha password"), QStringLiteral(" Desk "));
        QVERIFY(QTest::qWaitFor([&finished] { return finished.size() > 0; }, 20000));
        QCOMPARE(finished.first().at(1).toBool(), true);
        QCOMPARE(fresh.lock.status(), QStringLiteral("unlocked"));
        // A single call leaves the fresh device unlocked with A's password, holding A's records
        // and connected.
        QCOMPARE(fresh.records(), a.records());
        QVERIFY(fresh.engine.connected());
        QCOMPARE(fresh.engine.deviceName(), QStringLiteral("Desk"));
        QVERIFY(fresh.settle());
        QCOMPARE(fresh.engine.pending(), 0);
    }

    // Records carrying files: a 5 MB file as a data address is about 9.4 MB
    // on the wire and a dozen smaller ones together are far over the
    // server's body limit. Every request stays within it, and the other
    // device gets every record.
    void largeRecordsGoInRequestsTheServerTakes()
    {
        ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        // Builds a JSON record that embeds fileBytes copies of fill as a base64 data address;
        // base64 turns every 3 bytes into 4 characters, so 2 MiB becomes about 2.8 MB of text.
        const auto record = [](qsizetype fileBytes, char fill) {
            const QByteArray file(fileBytes, fill);
            return "{\"name\":\"scan.pdf\",\"data\":\"data:application/pdf;base64," + file.toBase64() + "\"}";
        };

        SyncDevice a;
        a.lock.setupNow(QStringLiteral("alpha password"));
        // One 5 MiB record and twelve of 2 MiB, with ids file00 to file11 (two digits,
        // zero-padded) and a different fill letter each, so all 13 bodies differ.
        a.put(QStringLiteral("largest"), record(5 * 1024 * 1024, 'x'));
        for (int i = 0; i < 12; ++i)
            a.put(QStringLiteral("file%1").arg(i, 2, 10, QLatin1Char('0')), record(2 * 1024 * 1024, char('a' + i)));
        QCOMPARE(connectDevice(a, url).result, QStringLiteral("connected"));
        // A 60 s wait instead of the default, for an upload spread over several requests.
        QVERIFY(a.settle(60000));
        QCOMPARE(a.engine.pending(), 0);
        QCOMPARE(a.engine.status(), QStringLiteral("idle"));

        SyncDevice b;
        b.lock.setupNow(QStringLiteral("beta password"));
        QCOMPARE(connectDevice(b, url, QStringLiteral("alpha password")).result, QStringLiteral("joined"));
        QVERIFY(b.settle(60000));
        // B receives all 13 records, the largest included.
        QCOMPARE(b.records().size(), 13);
        QCOMPARE(b.records(), a.records());
    }

    // The readable copy in a real PostgreSQL database: turning it on
    // replaces whatever the copy held, also when this device has no records.
    void readableCopyInPostgres()
    {
        QString error;
        const std::unique_ptr<PostgresCluster> cluster = PostgresCluster::start(&error);
        QVERIFY2(cluster, qPrintable(error));
        const QString conninfo = cluster->createDatabase();
        // The table is named after the test store and wrapped in double quotes, so PostgreSQL
        // keeps its exact case and characters.
        const QString table = QLatin1Char('"') + SyncDevice::store() + QLatin1Char('"');
        // The table starts with one stale row, which turning the copy on must remove.
        cluster->query(conninfo,
            QStringLiteral("CREATE TABLE %1 (id text PRIMARY KEY, data jsonb NOT NULL, updated_at timestamptz NOT "
                           "NULL DEFAULT now()); INSERT INTO %1 (id, data) VALUES ('stale', '{}');")
                .arg(table));
        ServerProcess server;
        // MIRROR_DATABASE_URL points the server's readable copy at the newly created database.
        server.set(QStringLiteral("MIRROR_DATABASE_URL"), conninfo);
        QVERIFY2(server.start(), server.log().constData());

        SyncDevice a;
        a.lock.setupNow(QStringLiteral("alpha password"));
        QCOMPARE(connectDevice(a, QStringLiteral("http://127.0.0.1:%1").arg(server.port())).result,
            QStringLiteral("connected"));
        QVERIFY(a.settle());
        QSignalSpy finished(&a.engine, &sync::SyncEngine::finished);
        // A has no records, so a count of 0 afterwards shows the stale row was replaced by an
        // empty set rather than kept.
        a.engine.setMirror(true);
        QVERIFY(QTest::qWaitFor([&finished] { return finished.size() > 0; }, 20000));
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("on"));
        QCOMPARE(cluster->query(conninfo, QStringLiteral("SELECT count(*) FROM %1").arg(table)).trimmed(),
            QByteArray("0"));

        a.put(QStringLiteral("r1"), "{\"title\":\"Milk\"}");
        QVERIFY(a.syncOnce());
        // The expected text gives the two selected columns as id|title.
        QCOMPARE(cluster->query(conninfo, QStringLiteral("SELECT id, data->>'title' FROM %1").arg(table)).trimmed(),
            QByteArray("r1|Milk"));
    }
};

QTEST_GUILESS_MAIN(TestSyncEngine)
#include "tst_SyncEngine.moc"
