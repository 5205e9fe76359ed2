// The client against a small fault server in the test: each bad answer
// gives its sync error, and no change entry is lost.

#include "SyncClient.h"
#include "SyncPass.h"
#include "SyncTestSupport.h"
#include "WrappedKeyMeta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

using namespace quillor;
using namespace quillor::testing;

namespace {

// Answers every request whose path starts with a registered prefix with
// its canned status and body; a prefix with status 0 is never answered.
class FaultServer : public QObject {
public:
    // Defaults to 200 with an empty body; set always fills both fields.
    struct Canned {
        int status = 200;
        QByteArray body;
    };

    // Listens on port 0, so the system picks a free loopback port, which url reads back. Each
    // accepted socket is served on every readyRead and deleted once it disconnects.
    FaultServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Setting a prefix again replaces its earlier reply, which the tests use to change an answer
    // between passes.
    void set(const QByteArray &prefix, int status, const QByteArray &body) { m_answers[prefix] = { status, body }; }
    // Runs before a request with this prefix is answered.
    void before(const QByteArray &prefix, std::function<void()> hook) { m_hooks[prefix] = std::move(hook); }
    // Request paths and bodies kept index for index, so a path's position also finds its body.
    QList<QByteArray> paths;
    QList<QByteArray> bodies; // in the order received

private:
    // Gathers a socket's bytes until the headers are complete and the Content-Length body has
    // arrived, returning early on every partial read. Then it records the request, runs the
    // matching hooks and writes the reply for the longest matching prefix.
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The header name is looked up in a lowercased copy, so Content-Length is found in any
        // letter case; lowercasing keeps the offsets, so they still index the original buffer.
        const qsizetype lengthAt = buffer.left(end).toLower().indexOf("content-length:");
        qsizetype length = 0;
        if (lengthAt >= 0 && lengthAt < end)
            length = buffer.mid(lengthAt + 15, buffer.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        // Example: headers ending at offset 100 with Content-Length 20 need 124 bytes, the 4 being
        // the blank line.
        if (buffer.size() < end + 4 + length)
            return;
        // The second space-separated token of the request line, so POST /api/push HTTP/1.1 gives
        // /api/push.
        const QByteArray path = buffer.split(' ').value(1);
        bodies.append(buffer.mid(end + 4, length));
        // Cleared so a later request on the same socket starts from an empty buffer.
        buffer.clear();
        paths.append(path);
        // Every hook whose prefix matches runs, in key order, before the reply is chosen, so a
        // hook can change state while the client is still waiting.
        for (auto it = m_hooks.cbegin(); it != m_hooks.cend(); ++it) {
            if (path.startsWith(it.key()))
                it.value()();
        }
        // A path that no prefix matches gets 404 with {}.
        Canned canned { 404, "{}" };
        qsizetype best = -1;
        for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it) {
            // The longest matching prefix wins, so for /api/vault a registered /api/vault beats a
            // shorter /api.
            if (path.startsWith(it.key()) && it.key().size() > best) {
                best = it.key().size();
                canned = it.value();
            }
        }
        // The socket stays open with no reply, so the client waits until its own timeout.
        if (canned.status == 0)
            return; // no answer at all
        // The reply carries Connection: close and the socket is then closed, so each connection
        // serves a single request.
        socket->write("HTTP/1.1 " + QByteArray::number(canned.status) + " X\r\nContent-Length: "
            + QByteArray::number(canned.body.size()) + "\r\nConnection: close\r\n\r\n" + canned.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QByteArray, Canned> m_answers;
    QMap<QByteArray, std::function<void()>> m_hooks;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A health reply that names the app and reports the readable copy as off; tests that need the copy
// on set their own.
const QByteArray Health = "{\"app\":\"quillor-sync\",\"mirror\":false}";

} // namespace

class TestSyncFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is a push answer together with the sync error kind and message it must produce. For
    // 429 and 500 an error field in a JSON body becomes the message, and otherwise a fixed text is
    // used; a 401 gives its fixed text even with an error field, and a 200 HTML page is reported
    // as notQuillor.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("html page") << 200 << QByteArray("<html><body>Welcome</body></html>") << "notQuillor"
                                   << "That address doesn't look like a Quillor sync server.";
        QTest::newRow("401") << 401 << QByteArray("{\"error\":\"nope\"}") << "auth" << "The sync token is not correct.";
        QTest::newRow("429 with error") << 429 << QByteArray("{\"error\":\"Slow down.\"}") << "tooMany" << "Slow down.";
        QTest::newRow("429 without") << 429 << QByteArray("<p>busy</p>") << "tooMany"
                                     << "Too many attempts. Wait a minute and try again.";
        QTest::newRow("404") << 404 << QByteArray() << "notFound" << "Not found on the sync server.";
        QTest::newRow("500") << 500 << QByteArray("oops") << "server" << "The sync server answered with an error (500).";
        QTest::newRow("500 with error") << 500 << QByteArray("{\"error\":\"Disk full.\"}") << "server" << "Disk full.";
        // Status 0: the server never answers, which must show as offline.
        QTest::newRow("no answer") << 0 << QByteArray() << "offline"
                                   << "Can't reach your sync server. Check the address and that the server is running.";
    }
    // A failing push leaves every change entry for the next pass, and the
    // engine shows the status and message.
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        FaultServer server;
        server.set("/api/health", 200, Health);
        // The vault reply is set again below, once the device has a key; both settings happen
        // before any request.
        server.set("/api/vault", 404, "{}");
        server.set("/api/pull", 200, "{\"items\":[],\"cursor\":0,\"more\":false}");
        SyncDevice device;
        // A 700 ms timeout keeps the no-answer row short.
        device.engine.setTimeoutMs(700);
        device.lock.setupNow(QStringLiteral("alpha password"));
        // The server offers the device's own wrapped vault key, so connecting answers connected
        // instead of asking for a server password.
        server.set("/api/vault", 200, "{\"data\":" + crypto::WrappedKey(storage::wrappedKeyFromMeta(
            *device.database.readMeta(QStringLiteral("vaultKey"))).value()).toTransportJson() + ",\"updatedAt\":5}");
        device.put(QStringLiteral("r1"), "{\"n\":1}");
        device.put(QStringLiteral("r2"), "{\"n\":2}");
        QSignalSpy finished(&device.engine, &sync::SyncEngine::finished);
        // The token is 40 t characters, and the device name argument is empty.
        device.engine.connectServer(server.url(), QString(40, QLatin1Char('t')), QString());
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 10000));
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("connected"));
        QVERIFY(device.settle());
        // The first pass already met the fault server's 404 for the push.
        const QList<storage::ChangeEntry> before = device.database.readChanges();
        // Both entries, for r1 and r2, are still waiting after that failed push.
        QCOMPARE(before.size(), 2);

        // Only push now gets the row's answer; health, vault and pull keep theirs.
        server.set("/api/push", status, body);
        QVERIFY(!device.syncOnce());
        // Only the no-answer row shows offline; every other answer shows error.
        QCOMPARE(device.engine.status(), kind == QLatin1String("offline") ? QStringLiteral("offline") : QStringLiteral("error"));
        QCOMPARE(device.engine.error(), message);
        QCOMPARE(device.toasts.lastMessage(), message);
        // The change entries equal the earlier ones, so the failed push dropped none.
        QCOMPARE(device.database.readChanges(), before);
        QCOMPARE(device.engine.pending(), 2);

        // The client gives the same error kind straight away.
        sync::SyncClient client(server.url(), QString(40, QLatin1Char('t')), 700);
        try {
            client.push({});
            QFAIL("no error");
        } catch (const Error &error) {
            QCOMPARE(error.kind(), Error::Kind::Sync);
            QCOMPARE(error.subKind(), kind);
            QCOMPARE(error.message(), message);
        }
    }

    // A pulled item that is no deletion yet has no readable row is skipped
    // and counted: the local record and its change stay.
    void damagedPullItem()
    {
        FaultServer server;
        SyncDevice device;
        device.lock.setupNow(QStringLiteral("alpha password"));
        const crypto::WrappedKey local
            = storage::wrappedKeyFromMeta(*device.database.readMeta(QStringLiteral("vaultKey"))).value();
        server.set("/api/health", 200, Health);
        server.set("/api/vault", 200, "{\"data\":" + local.toTransportJson() + ",\"updatedAt\":5}");
        // This reply is replaced by the later set for /api/push before any request is made.
        server.set("/api/push", 500, "{}");
        const QString store = SyncDevice::store();
        // All three items carry a modifiedAt far past the device clock, so each is newer than any
        // local edit. r1 has null iv and data without being deleted, r2 has an unusable iv, and r3
        // is a deletion.
        server.set("/api/pull", 200,
            QStringLiteral("{\"items\":["
                           "{\"table\":\"%1\",\"id\":\"r1\",\"iv\":null,\"data\":null,\"deleted\":false,\"modifiedAt\":99999999999999,\"device\":\"other\"},"
                           "{\"table\":\"%1\",\"id\":\"r2\",\"iv\":\"!!!\",\"data\":\"AAAA\",\"deleted\":false,\"modifiedAt\":99999999999999,\"device\":\"other\"},"
                           "{\"table\":\"%1\",\"id\":\"r3\",\"deleted\":true,\"modifiedAt\":99999999999999,\"device\":\"other\"}"
                           "],\"cursor\":7,\"more\":false}")
                .arg(store)
                .toUtf8());
        device.put(QStringLiteral("r1"), "{\"n\":1}");
        device.put(QStringLiteral("r2"), "{\"n\":2}");
        device.put(QStringLiteral("r3"), "{\"n\":3}");
        // Only r1 keeps a change entry; r2 and r3 lose theirs, so only the pull can touch them.
        device.database.deleteChanges({ storage::recordAddress(store, QStringLiteral("r2")),
            storage::recordAddress(store, QStringLiteral("r3")) });

        // runPass is called directly with a hand-made context, without the engine.
        sync::PassContext context;
        context.database = &device.database;
        context.clock = &device.clock;
        context.key = device.lock.key();
        context.localWrapped = local;
        context.config.url = server.url();
        context.config.token = QString(40, QLatin1Char('t'));
        // No push here: only r1's entry would go, and the pull is what is tested.
        server.set("/api/push", 200, "{\"current\":[]}");
        const sync::PassResult result = sync::runPass(context);
        // r1 and r2 are skipped and r3's deletion is applied, which leaves r1 and r2 with their
        // local bodies.
        QCOMPARE(result.skipped, 2);
        QCOMPARE(result.received, 1); // the real deletion
        QCOMPARE(device.records().keys(), (QStringList { "r1", "r2" }));
        // The page's cursor 7 is stored even though two of its items were skipped.
        QCOMPARE(sync::readProgress(device.database).cursor, 7);
    }

    // An edit made while its push is on the way keeps its change entry and
    // goes in the next pass.
    void editDuringPush()
    {
        FaultServer server;
        SyncDevice device;
        device.lock.setupNow(QStringLiteral("alpha password"));
        server.set("/api/health", 200, Health);
        server.set("/api/vault", 200, "{\"data\":" + localKey(device).toTransportJson() + ",\"updatedAt\":5}");
        server.set("/api/push", 200, "{\"current\":[]}");
        server.set("/api/pull", 200, "{\"items\":[],\"cursor\":0,\"more\":false}");
        device.put(QStringLiteral("r1"), "{\"n\":1}");
        bool edited = false;
        // The hook runs only once, while the first push request is already at the server: it moves
        // the clock 1 s on and edits r1 again, so the entry it writes is newer than the one being
        // pushed.
        server.before("/api/push", [&] {
            if (edited)
                return;
            edited = true;
            device.clock.advanceMs(1000);
            device.put(QStringLiteral("r1"), "{\"n\":2}");
        });
        QSignalSpy finished(&device.engine, &sync::SyncEngine::finished);
        device.engine.connectServer(server.url(), QString(40, QLatin1Char('t')), QString());
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 10000));
        QVERIFY(device.settle());
        QVERIFY(edited);
        // The newer entry stays pending, with its time equal to the clock after the edit.
        QCOMPARE(device.engine.pending(), 1);
        const QList<storage::ChangeEntry> left = device.database.readChanges();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().at, device.clock.nowMs());

        // Cleared so that only this pass's requests are searched.
        server.bodies.clear();
        QVERIFY(device.syncOnce());
        QCOMPARE(device.engine.pending(), 0);
        QByteArray pushed;
        // The last body with an items field is taken as the push request.
        for (const QByteArray &body : std::as_const(server.bodies)) {
            if (body.contains("\"items\""))
                pushed = body;
        }
        const QJsonArray items = QJsonDocument::fromJson(pushed).object().value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 1);
        // The pushed item carries the time of the edit made during the earlier push.
        QCOMPARE(items.first().toObject().value(QStringLiteral("modifiedAt")).toInteger(), device.clock.nowMs());
    }

    // The readable copy: turning it on asks the server first; the first
    // request replaces everything, also with no records at all.
    void readableCopy()
    {
        FaultServer server;
        SyncDevice device;
        device.lock.setupNow(QStringLiteral("alpha password"));
        server.set("/api/health", 200, Health);
        server.set("/api/vault", 200, "{\"data\":" + localKey(device).toTransportJson() + ",\"updatedAt\":5}");
        server.set("/api/push", 200, "{\"current\":[]}");
        server.set("/api/pull", 200, "{\"items\":[],\"cursor\":0,\"more\":false}");
        server.set("/api/mirror", 200, "{}");
        QSignalSpy finished(&device.engine, &sync::SyncEngine::finished);
        device.engine.connectServer(server.url(), QString(40, QLatin1Char('t')), QString());
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 10000));
        QVERIFY(device.settle());

        finished.clear();
        // Health reports the copy as off, so the engine refuses: the explanation is at index 3 and
        // mirror stays off.
        device.engine.setMirror(true);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 10000));
        QVERIFY(finished.first().at(3).toString().startsWith(
            QStringLiteral("Your sync server has no PostgreSQL copy set up yet.")));
        QVERIFY(!device.engine.mirror());

        // From now on health reports the copy as available.
        server.set("/api/health", 200, "{\"app\":\"quillor-sync\",\"mirror\":true}");
        server.bodies.clear();
        server.paths.clear();
        finished.clear();
        device.engine.setMirror(true);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 10000));
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("on"));
        QVERIFY(device.engine.mirror());
        // The first mirror request after turning it on carries replaceAll true and no upserts,
        // because the device has no records.
        const qsizetype first = server.paths.indexOf("/api/mirror");
        QVERIFY(first >= 0);
        const QJsonObject request = QJsonDocument::fromJson(server.bodies.at(first)).object();
        QCOMPARE(request.value(QStringLiteral("replaceAll")).toBool(), true);
        QCOMPARE(request.value(QStringLiteral("upserts")).toArray().size(), 0);

        // A change then goes as a delta with the decrypted record.
        server.bodies.clear();
        server.paths.clear();
        // A later change goes as a delta, with replaceAll false and the record's decrypted JSON
        // under data.
        device.put(QStringLiteral("r1"), "{\"title\":\"Milk\"}");
        QVERIFY(device.syncOnce());
        const qsizetype delta = server.paths.indexOf("/api/mirror");
        QVERIFY(delta >= 0);
        const QJsonObject update = QJsonDocument::fromJson(server.bodies.at(delta)).object();
        QCOMPARE(update.value(QStringLiteral("replaceAll")).toBool(), false);
        const QJsonObject upsert = update.value(QStringLiteral("upserts")).toArray().first().toObject();
        QCOMPARE(upsert.value(QStringLiteral("id")).toString(), QStringLiteral("r1"));
        QCOMPARE(upsert.value(QStringLiteral("data")).toObject().value(QStringLiteral("title")).toString(),
            QStringLiteral("Milk"));
    }

private:
    // Reads the device's wrapped vault key from its vaultKey meta. setupNow must have run first,
    // because the optional is dereferenced and value() is taken without checks.
    static crypto::WrappedKey localKey(SyncDevice &device)
    {
        return storage::wrappedKeyFromMeta(*device.database.readMeta(QStringLiteral("vaultKey"))).value();
    }

    // Readable-copy requests are cut by size: records of 3 MB go a few to a
    // request, never more than the budget plus one record, and all arrive.
    void readableCopyCutBySize()
    {
        FaultServer server;
        SyncDevice device;
        device.lock.setupNow(QStringLiteral("alpha password"));
        server.set("/api/health", 200, "{\"app\":\"quillor-sync\",\"mirror\":true}");
        server.set("/api/vault", 200, "{\"data\":" + localKey(device).toTransportJson() + ",\"updatedAt\":5}");
        server.set("/api/push", 200, "{\"current\":[]}");
        server.set("/api/pull", 200, "{\"items\":[],\"cursor\":0,\"more\":false}");
        server.set("/api/mirror", 200, "{}");
        const QByteArray text(3 * 1024 * 1024, 'x');
        for (int i = 0; i < 6; ++i)
            device.put(QStringLiteral("r%1").arg(i), "{\"text\":\"" + text + "\"}");
        QSignalSpy finished(&device.engine, &sync::SyncEngine::finished);
        device.engine.connectServer(server.url(), QString(40, QLatin1Char('t')), QString());
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 20000));
        QVERIFY(device.settle());
        finished.clear();
        device.engine.setMirror(true);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > 0; }, 20000));
        QVERIFY(device.settle());
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("on"));

        QStringList ids;
        int requests = 0;
        for (qsizetype i = 0; i < server.paths.size(); ++i) {
            if (server.paths.at(i) != "/api/mirror")
                continue;
            ++requests;
            QVERIFY2(server.bodies.at(i).size() <= sync::RequestBudgetBytes,
                qPrintable(QString::number(server.bodies.at(i).size())));
            const QJsonObject request = QJsonDocument::fromJson(server.bodies.at(i)).object();
            QCOMPARE(request.value(QStringLiteral("replaceAll")).toBool(), requests == 1);
            for (const QJsonValue &upsert : request.value(QStringLiteral("upserts")).toArray())
                ids.append(upsert.toObject().value(QStringLiteral("id")).toString());
        }
        QCOMPARE(requests, 3);
        ids.sort();
        QCOMPARE(ids, (QStringList { "r0", "r1", "r2", "r3", "r4", "r5" }));
    }
};

QTEST_GUILESS_MAIN(TestSyncFaults)
#include "tst_SyncFaults.moc"
