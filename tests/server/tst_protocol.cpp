// The real quillor-server over HTTP on a loopback port: the protocol the
// sync client relies on, hostile input, the limit on failed tokens, TLS and
// start-up refusals. QUILLOR_TEST_BACKEND=postgres runs the same tests with
// the encrypted store in a throwaway PostgreSQL cluster, plus the readable
// copy and two servers sharing one database.

#include "PostgresCluster.h"
#include "ServerProcess.h"

#include <httplib.h>

#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace quillor::testing;

namespace {

// Standard Base64 with padding, the form used for every iv, data and salt in these request bodies.
QByteArray base64(const QByteArray &bytes)
{
    return bytes.toBase64();
}

// One record as /api/push carries it; the defaults make a live item in the tasks table, so each
// test names only the fields that matter to it.
struct Item {
    QByteArray table = "tasks";
    QByteArray id;
    qint64 modifiedAt = 1000;
    QByteArray device = "device-a";
    bool deleted = false;
    QByteArray payload = "ciphertext and its 16-byte tag";

    QByteArray json() const
    {
        // The JSON is built by plain concatenation with no escaping, so whatever bytes sit in
        // table, id or device reach the server unchanged; the hostile-input rows rely on this to
        // send over-long ids and invalid UTF-8.
        QByteArray out = "{\"table\":\"" + table + "\",\"id\":\"" + id + "\",";
        if (deleted) {
            // A deletion carries null iv and data; the hostile rows show the server refusing a
            // deletion with data and a live item without it.
            out += "\"iv\":null,\"data\":null,\"deleted\":true,";
        } else {
            // The iv is 12 bytes, each holding the id's length, so it differs by id without any
            // random source; for id "t1" that is twelve bytes of value 2, which
            // latestCopyWinsAndTiesGoToTheServer checks on the copy sent back.
            out += "\"iv\":\"" + base64(QByteArray(12, char(id.size()))) + "\",\"data\":\""
                + base64(payload) + "\",\"deleted\":false,";
        }
        // The hostile rows edit this exact text, for example replacing "\"modifiedAt\":1000" or
        // ",\"device\":\"device-a\"", so the default of 1000, the member order and the missing
        // spaces must stay as they are.
        return out + "\"modifiedAt\":" + QByteArray::number(modifiedAt) + ",\"device\":\"" + device
            + "\"}";
    }
};

// Wraps the items in the {"items":[...]} body of /api/push, comma-separated in list order; an
// empty list gives {"items":[]}.
QByteArray pushBody(const QList<Item> &items)
{
    QByteArray out = "{\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i].json();
    return out + "]}";
}

// A vault body with fixed bytes, so every call gives identical text; tests match the stored vault
// against it with startsWith, and the hostile rows replace its salt and its "600000" in place.
QByteArray vaultBody()
{
    return "{\"v\":1,\"salt\":\"" + base64(QByteArray(16, 's'))
        + "\",\"iterations\":600000,\"iv\":\"" + base64(QByteArray(12, 'i')) + "\",\"wrapped\":\""
        + base64(QByteArray(48, 'w')) + "\"}";
}

// Joins table and id with a colon, for example "tasks:big0", as a key for order and uniqueness
// checks.
QString addressOf(const QJsonValue &item)
{
    return item[QStringLiteral("table")].toString() + u':' + item[QStringLiteral("id")].toString();
}

} // namespace

// Each test starts its own server process over a fresh store, except the hostile-input rows, which
// share one; m_cluster decides the back end for all of them.
class ProtocolTest : public QObject {
    Q_OBJECT

private:
    // True only after initTestCase started a cluster because QUILLOR_TEST_BACKEND was "postgres".
    bool postgres() const { return m_cluster != nullptr; }

    // A server over an empty store of the back end under test.
    std::unique_ptr<ServerProcess> startServer(
        bool withMirror = false, const QString &database = {})
    {
        // With PostgreSQL, an empty database argument gives each server a new database, while
        // passing one lets two servers share a store, as concurrentPushesShareOneOrder does.
        auto server = std::make_unique<ServerProcess>();
        if (postgres())
            server->set(QStringLiteral("DATABASE_URL"),
                database.isEmpty() ? m_cluster->createDatabase() : database);
        // The mirror needs the cluster: the one caller passing true has already skipped without
        // PostgreSQL. The database name is kept in m_mirrorDatabase so the test can query the
        // readable copy directly.
        if (withMirror) {
            m_mirrorDatabase = m_cluster->createDatabase();
            server->set(QStringLiteral("MIRROR_DATABASE_URL"), m_mirrorDatabase);
        }
        // On failure the server's log goes to the test output and nullptr comes back, so every
        // caller follows with QVERIFY(server).
        if (!server->start()) {
            qWarning("%s", server->log().constData());
            return nullptr;
        }
        return server;
    }

    // Every item from the start, following `more`.
    QJsonArray pullAll(ServerProcess &server, qint64 since = 0)
    {
        // Pages of up to 500 are gathered until "more" is false, each request starting from the
        // cursor the previous page returned. Any non-200 page yields an empty array, dropping what
        // was already gathered.
        QJsonArray all;
        for (;;) {
            const Reply reply
                = server.get("/api/pull?since=" + std::to_string(since) + "&limit=500");
            if (reply.status != 200)
                return {};
            const QJsonObject page = reply.json();
            for (const QJsonValue &item : page[QStringLiteral("items")].toArray())
                all.append(item);
            since = page[QStringLiteral("cursor")].toInteger();
            if (!page[QStringLiteral("more")].toBool())
                return all;
        }
    }

    std::unique_ptr<PostgresCluster> m_cluster;
    QString m_mirrorDatabase;

private Q_SLOTS:
    void initTestCase()
    {
        // Every test launches this executable, so its absence stops the whole run before any
        // server is started.
        QVERIFY2(
            QFile::exists(ServerProcess::executable()), "QUILLOR_SERVER_EXECUTABLE is not set");
        // Only this value selects PostgreSQL; otherwise m_cluster stays null and each server keeps
        // its store in its own data directory.
        if (qgetenv("QUILLOR_TEST_BACKEND") == "postgres") {
            QString error;
            m_cluster = PostgresCluster::start(&error);
            QVERIFY2(m_cluster, qPrintable(error));
        }
    }

    // The cluster goes after the last test function, once the servers from the tests have been
    // released in their scopes or in cleanup.
    void cleanupTestCase() { m_cluster.reset(); }

    void healthNeedsNoToken()
    {
        auto server = startServer();
        QVERIFY(server);
        // An empty token is passed instead of the default one, so the call proves health is served
        // without authentication.
        const QByteArray none;
        const Reply reply = server->request("GET", "/api/health", {}, &none);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()[QStringLiteral("app")].toString(), QStringLiteral("quillor-sync"));
        QVERIFY(!reply.json()[QStringLiteral("version")].toString().isEmpty());
        // mirror is false because startServer was called without a readable copy.
        QCOMPARE(reply.json()[QStringLiteral("mirror")].toBool(), false);
    }

    void vaultIsReturnedByteForByte()
    {
        auto server = startServer();
        QVERIFY(server);
        // Before any PUT there is no vault: 404 with an error text.
        const Reply missing = server->get("/api/vault");
        QCOMPARE(missing.status, 404);
        QVERIFY(!missing.error().isEmpty());

        // Members in an order of their own and a space: kept exactly.
        const QByteArray body = "{\"v\":1, \"salt\":\"" + base64(QByteArray(16, 'a'))
            + "\",\"iterations\":600000,\"iv\":\"" + base64(QByteArray(12, 'b'))
            + "\",\"wrapped\":\"" + base64(QByteArray(48, 'c')) + "\"}";
        // The server stores the body as given and returns it inside {"data":...,"updatedAt":...};
        // the startsWith check below compares it byte for byte, the space after the first comma
        // included.
        const Reply put = server->request("PUT", "/api/vault", body);
        QCOMPARE(put.status, 200);
        const qint64 first = put.json()[QStringLiteral("updatedAt")].toInteger();
        const Reply got = server->get("/api/vault");
        QCOMPARE(got.status, 200);
        QVERIFY2(
            got.body.startsWith("{\"data\":" + body + ",\"updatedAt\":"), got.body.constData());
        // A GET reports the same updatedAt that the PUT answered with.
        QCOMPARE(got.json()[QStringLiteral("updatedAt")].toInteger(), first);

        // Two puts within the same millisecond still give a greater number.
        const qint64 second = server->request("PUT", "/api/vault", vaultBody())
                                  .json()[QStringLiteral("updatedAt")]
                                  .toInteger();
        const qint64 third = server->request("PUT", "/api/vault", vaultBody())
                                 .json()[QStringLiteral("updatedAt")]
                                 .toInteger();
        // The two back-to-back puts can fall within one millisecond, yet each updatedAt must be
        // strictly above the one before.
        QVERIFY(second > first);
        QVERIFY(third > second);
        // The last put replaces the earlier body entirely.
        QVERIFY(server->get("/api/vault").body.startsWith("{\"data\":" + vaultBody() + ","));
    }

    void latestCopyWinsAndTiesGoToTheServer()
    {
        auto server = startServer();
        QVERIFY(server);
        Item original { .id = "t1",
            .modifiedAt = 5000,
            .device = "device-a",
            .payload = "first copy of the record" };
        // An empty "current" list means there was no conflict and the item was stored.
        Reply reply = server->post("/api/push", pushBody({ original }));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()[QStringLiteral("current")].toArray().size(), 0);

        // Older and equal copies lose; the answer carries the server's copy.
        for (const qint64 at : { qint64(4999), qint64(5000) }) {
            // A copy at 4999 is older and one at 5000 ties with the stored 5000; both lose, and
            // the reply lists the server's kept copy under "current" so the device can adopt it.
            Item other {
                .id = "t1", .modifiedAt = at, .device = "device-b", .payload = "a losing copy of it"
            };
            reply = server->post("/api/push", pushBody({ other }));
            QCOMPARE(reply.status, 200);
            const QJsonArray current = reply.json()[QStringLiteral("current")].toArray();
            QCOMPARE(current.size(), 1);
            QCOMPARE(current[0][QStringLiteral("device")].toString(), QStringLiteral("device-a"));
            QCOMPARE(current[0][QStringLiteral("modifiedAt")].toInteger(), 5000);
            QCOMPARE(current[0][QStringLiteral("data")].toString(),
                QString::fromLatin1(base64(original.payload)));
            // Item::json fills the iv with the id's length, 2 for "t1", so the kept copy's iv is
            // twelve bytes of value 2.
            QCOMPARE(current[0][QStringLiteral("iv")].toString(),
                QString::fromLatin1(base64(QByteArray(12, 2))));
        }

        // A newer copy wins, and so does a newer deletion.
        Item newer {
            .id = "t1", .modifiedAt = 6000, .device = "device-b", .payload = "the newer copy wins"
        };
        // A later modifiedAt replaces the stored copy, so no conflict comes back.
        QCOMPARE(server->post("/api/push", pushBody({ newer }))
                     .json()[QStringLiteral("current")]
                     .toArray()
                     .size(),
            0);
        QJsonArray all = pullAll(*server);
        QCOMPARE(all.size(), 1);
        QCOMPARE(
            all[0][QStringLiteral("data")].toString(), QString::fromLatin1(base64(newer.payload)));

        // The deletion at 7000 beats the copy at 6000; the record stays in pulls as a tombstone
        // with null iv and data rather than vanishing, so other devices learn of it.
        Item deletion { .id = "t1", .modifiedAt = 7000, .device = "device-a", .deleted = true };
        QCOMPARE(server->post("/api/push", pushBody({ deletion })).status, 200);
        all = pullAll(*server);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0][QStringLiteral("deleted")].toBool(), true);
        QVERIFY(all[0][QStringLiteral("iv")].isNull());
        QVERIFY(all[0][QStringLiteral("data")].isNull());

        // The same address twice in one push: the second meets the first.
        Item a { .id = "t2", .modifiedAt = 100, .device = "device-a" };
        Item b { .id = "t2", .modifiedAt = 100, .device = "device-b" };
        // Items are applied in order within one push: a at 100 is stored, then b at the same time
        // ties and loses, so one item is accepted and a comes back as current.
        reply = server->post("/api/push", pushBody({ a, b }));
        QCOMPARE(reply.json()[QStringLiteral("accepted")].toInt(), 1);
        QCOMPARE(reply.json()[QStringLiteral("current")].toArray().size(), 1);
        QCOMPARE(reply.json()[QStringLiteral("current")]
                     .toArray()[0][QStringLiteral("device")]
                     .toString(),
            QStringLiteral("device-a"));
    }

    // Items carrying files end a page early: 3 MB each, a page stops once
    // it holds 8 MiB, and the next page goes on from there.
    void pullPagesEndAtTheirByteBudget()
    {
        auto server = startServer();
        QVERIFY(server);
        QList<Item> items;
        // Five payloads of 3 MiB, each with its own filler byte; as Base64 the push is about 20
        // MiB, well below the size that oversizedBodyGets413 sees refused.
        for (int i = 0; i < 5; ++i)
            items.append(Item { .id = "big" + QByteArray::number(i), .modifiedAt = 1000 + i,
                .payload = QByteArray(3 * 1024 * 1024, char('a' + i)) });
        QCOMPARE(server->post("/api/push", pushBody(items)).status, 200);
        qint64 cursor = 0;
        QList<qsizetype> sizes;
        QStringList seen;
        for (;;) {
            // The limit of 500 is far above five, so only the byte budget can end a page here.
            const Reply reply = server->get("/api/pull?since=" + std::to_string(cursor) + "&limit=500");
            QCOMPARE(reply.status, 200);
            const QJsonArray page = reply.json()[QStringLiteral("items")].toArray();
            sizes.append(page.size());
            for (const QJsonValue &item : page) {
                seen.append(addressOf(item));
                // Each item arrives whole: the budget splits pages between items, and no payload
                // is cut.
                QCOMPARE(QByteArray::fromBase64(item[QStringLiteral("data")].toString().toLatin1()).size(),
                    3 * 1024 * 1024);
            }
            cursor = reply.json()[QStringLiteral("cursor")].toInteger();
            if (!reply.json()[QStringLiteral("more")].toBool())
                break;
        }
        // Worked: 3 + 3 = 6 MiB is under 8, the third item brings the page to 9 MiB and closes it,
        // so the first page holds three items and the second the remaining two.
        QCOMPARE(sizes, (QList<qsizetype> { 3, 2 }));
        QCOMPARE(seen, (QStringList { "tasks:big0", "tasks:big1", "tasks:big2", "tasks:big3", "tasks:big4" }));
    }

    void pullPagesInServerOrderWithGrowingCursors()
    {
        auto server = startServer();
        QVERIFY(server);
        QList<Item> items;
        // 25 items alternating by parity, even i in tasks and odd i in notes, so r3 lands in
        // notes.
        for (int i = 0; i < 25; ++i)
            items.append(Item { .table = i % 2 ? "notes" : "tasks",
                .id = "r" + QByteArray::number(i),
                .modifiedAt = 1000 + i });
        QCOMPARE(server->post("/api/push", pushBody(items)).status, 200);

        qint64 cursor = 0;
        QStringList seen;
        QList<bool> mores;
        // With limit 10 the 25 items come as pages of 10, 10 and 5, so "more" is true after the
        // first two pages only.
        for (int page = 0; page < 3; ++page) {
            const Reply reply
                = server->get("/api/pull?since=" + std::to_string(cursor) + "&limit=10");
            QCOMPARE(reply.status, 200);
            const qint64 next = reply.json()[QStringLiteral("cursor")].toInteger();
            // Each page's cursor must lie above the one the request started from.
            QVERIFY(next > cursor);
            cursor = next;
            mores.append(reply.json()[QStringLiteral("more")].toBool());
            for (const QJsonValue &item : reply.json()[QStringLiteral("items")].toArray())
                seen.append(addressOf(item));
        }
        QCOMPARE(mores, (QList<bool> { true, true, false }));
        QStringList expected;
        for (const Item &item : items)
            expected.append(QString::fromLatin1(item.table + ':' + item.id));
        // Pages list items in the order they were stored, across both tables.
        QCOMPARE(seen, expected);

        // Nothing new: the cursor stays where it is.
        Reply reply = server->get("/api/pull?since=" + std::to_string(cursor) + "&limit=10");
        QCOMPARE(reply.json()[QStringLiteral("items")].toArray().size(), 0);
        // With nothing new the server returns the same cursor, so a client polling repeatedly
        // never skips ahead.
        QCOMPARE(reply.json()[QStringLiteral("cursor")].toInteger(), cursor);
        QCOMPARE(reply.json()[QStringLiteral("more")].toBool(), false);

        // A changed record moves behind the cursor's position.
        Item changed = items[3];
        changed.modifiedAt = 9999;
        QCOMPARE(server->post("/api/push", pushBody({ changed })).status, 200);
        reply = server->get("/api/pull?since=" + std::to_string(cursor));
        QCOMPARE(reply.json()[QStringLiteral("items")].toArray().size(), 1);
        QCOMPARE(addressOf(reply.json()[QStringLiteral("items")].toArray()[0]),
            QStringLiteral("notes:r3"));

        // A cursor from beyond anything this server gave out (it was restored
        // from an older backup) comes back as the last one given out.
        reply = server->get("/api/pull?since=900000000");
        QCOMPARE(reply.json()[QStringLiteral("items")].toArray().size(), 0);
        // The cursor that comes back is at least the last one this test saw and below the value
        // asked for.
        const qint64 last = reply.json()[QStringLiteral("cursor")].toInteger();
        QVERIFY(last >= cursor && last < 900000000);
        // Pushing a newer tasks:r4 and pulling from that returned cursor yields exactly that item,
        // so a client can go on from the lowered cursor without missing changes.
        Item later = items[4];
        later.modifiedAt = 99999;
        QCOMPARE(server->post("/api/push", pushBody({ later })).status, 200);
        QCOMPARE(server->get("/api/pull?since=" + std::to_string(last))
                     .json()[QStringLiteral("items")]
                     .toArray()
                     .size(),
            1);

        // The page size is capped at 1000.
        QList<Item> many;
        // 1001 new items on top of the 25 already stored: asking for 5000 gives 1000, with "more"
        // still true.
        for (int i = 0; i < 1001; ++i)
            many.append(Item { .id = "m" + QByteArray::number(i) });
        QCOMPARE(server->post("/api/push", pushBody(many)).status, 200);
        reply = server->get("/api/pull?since=0&limit=5000");
        QCOMPARE(reply.json()[QStringLiteral("items")].toArray().size(), 1000);
        QCOMPARE(reply.json()[QStringLiteral("more")].toBool(), true);
    }

    void eraseKeepsTheCursorGrowing()
    {
        auto server = startServer();
        QVERIFY(server);
        QCOMPARE(server->request("PUT", "/api/vault", vaultBody()).status, 200);
        // vaultBefore and the cursor below are taken before the erase; both counters must keep
        // growing past it.
        const qint64 vaultBefore
            = server->get("/api/vault").json()[QStringLiteral("updatedAt")].toInteger();
        QCOMPARE(
            server->post("/api/push", pushBody({ Item { .id = "a" }, Item { .id = "b" } })).status,
            200);
        const qint64 cursor
            = server->get("/api/pull?since=0").json()[QStringLiteral("cursor")].toInteger();

        // Each of these is refused: no confirm, a wrong value, the right word in capitals, and the
        // right word followed by a second confirm value.
        for (const char *wrong : { "/api/everything", "/api/everything?confirm=yes",
                 "/api/everything?confirm=ERASE", "/api/everything?confirm=erase&confirm=no" }) {
            const Reply refused = server->request("DELETE", wrong);
            QVERIFY2(refused.status == 400, wrong);
            QVERIFY(!refused.error().isEmpty());
        }
        // The refused requests removed nothing.
        QCOMPARE(pullAll(*server).size(), 2);

        // Only confirm=erase exactly removes the records and the vault.
        QCOMPARE(server->request("DELETE", "/api/everything?confirm=erase").status, 200);
        QCOMPARE(server->get("/api/vault").status, 404);
        QCOMPARE(pullAll(*server).size(), 0);

        // A device still holding the old cursor sees what comes after the erase.
        QCOMPARE(
            server->post("/api/push", pushBody({ Item { .id = "a", .modifiedAt = 1 } })).status,
            200);
        // The item "a" at modifiedAt 1 was accepted although older than the erased copy at 1000,
        // since the erase left nothing to compare with; a device pulling from its pre-erase cursor
        // still sees it because positions continue above the old ones.
        const Reply after = server->get("/api/pull?since=" + std::to_string(cursor));
        QCOMPARE(after.json()[QStringLiteral("items")].toArray().size(), 1);
        QVERIFY(after.json()[QStringLiteral("cursor")].toInteger() > cursor);
        QVERIFY(server->request("PUT", "/api/vault", vaultBody())
                    .json()[QStringLiteral("updatedAt")]
                    .toInteger()
            > vaultBefore);

        // After a restart too.
        if (!postgres()) {
            // The restart runs only on the default back end, where the store lives in the server's
            // data directory.
            server->stop();
            QVERIFY(server->start());
            QCOMPARE(server->request("DELETE", "/api/everything?confirm=erase").status, 200);
            QCOMPARE(server->post("/api/push", pushBody({ Item { .id = "c" } })).status, 200);
            // Worked: if the saved cursor was n, the post-erase "a" took a position of at least n
            // + 1, so "c" must exceed n + 1; the counter thus survives both the restart and a
            // second erase.
            QVERIFY(server->get("/api/pull?since=0").json()[QStringLiteral("cursor")].toInteger()
                > cursor + 1);
        }
    }

    void hostileInputIsRefusedWithoutStoringAnything_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        // A valid item goes before each bad one, so every error names items[1], and the check
        // after each row proves a push with one bad item stores none of its items.
        const QByteArray good = Item { .id = "fresh" }.json();
        auto push = [&](const QByteArray &bad) { return "{\"items\":[" + good + "," + bad + "]}"; };
        auto withItem = [](auto change) {
            Item item { .id = "bad" };
            change(item);
            return item.json();
        };
        // 201 bytes, one over the 200 that limitsAtTheEdgesAreAccepted stores.
        const QByteArray longId(201, 'x');
        QByteArray emoji;
        // 101 of these are 404 UTF-8 bytes and 202 UTF-16 units; 100 of them, 200 units, are
        // accepted later, so the id limit is counted in UTF-16 units.
        for (int i = 0; i < 101; ++i)
            emoji += "\xF0\x9F\x98\x80"; // 101 characters of two UTF-16 units each

        // A body cut short right after the opening bracket.
        QTest::newRow("not JSON") << QByteArray("POST") << QByteArray("/api/push")
                                  << QByteArray("{\"items\":[") << "not valid JSON";
        QTest::newRow("not an object") << QByteArray("POST") << QByteArray("/api/push")
                                       << QByteArray("[]") << "must be a JSON object";
        // An object with no items member at all.
        QTest::newRow("no items") << QByteArray("POST") << QByteArray("/api/push")
                                  << QByteArray("{}") << "\"items\"";
        QTest::newRow("item not an object") << QByteArray("POST") << QByteArray("/api/push")
                                            << push("42") << "items[1] must be an object";
        QTest::newRow("unknown table")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &i) { i.table = "secrets"; })) << "items[1].table";
        QTest::newRow("meta is no record store")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &i) { i.table = "meta"; })) << "items[1].table";
        QTest::newRow("id over 200")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([&](Item &i) { i.id = longId; })) << "items[1].id";
        QTest::newRow("id over 200 UTF-16 units")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([&](Item &i) { i.id = emoji; })) << "items[1].id";
        QTest::newRow("empty id") << QByteArray("POST") << QByteArray("/api/push")
                                  << push(withItem([](Item &i) { i.id = ""; })) << "items[1].id";
        // Only 11 bytes where the iv must have 12.
        QTest::newRow("iv of 11 bytes")
            << QByteArray("POST") << QByteArray("/api/push")
            << push("{\"table\":\"tasks\",\"id\":\"x\",\"iv\":\"" + base64(QByteArray(11, 'i'))
                   + "\",\"data\":\"" + base64(QByteArray(20, 'd'))
                   + "\",\"deleted\":false,\"modifiedAt\":1,\"device\":\"d\"}")
            << "items[1].iv";
        QTest::newRow("iv not Base64")
            << QByteArray("POST") << QByteArray("/api/push")
            << push("{\"table\":\"tasks\",\"id\":\"x\",\"iv\":\"!!!!!!!!!!!!!!!!\",\"data\":\""
                   + base64(QByteArray(20, 'd'))
                   + "\",\"deleted\":false,\"modifiedAt\":1,\"device\":\"d\"}")
            << "items[1].iv";
        // Three characters that do not form valid Base64.
        QTest::newRow("data not Base64")
            << QByteArray("POST") << QByteArray("/api/push")
            << push("{\"table\":\"tasks\",\"id\":\"x\",\"iv\":\"" + base64(QByteArray(12, 'i'))
                   + "\",\"data\":\"abc\",\"deleted\":false,\"modifiedAt\":1,\"device\":\"d\"}")
            << "items[1].data";
        QTest::newRow("deletion with data")
            << QByteArray("POST") << QByteArray("/api/push")
            << push("{\"table\":\"tasks\",\"id\":\"x\",\"iv\":null,\"data\":\""
                   + base64(QByteArray(20, 'd'))
                   + "\",\"deleted\":true,\"modifiedAt\":1,\"device\":\"d\"}")
            << "items[1] is a deletion";
        QTest::newRow("live item without data")
            << QByteArray("POST") << QByteArray("/api/push")
            << push("{\"table\":\"tasks\",\"id\":\"x\",\"iv\":\"" + base64(QByteArray(12, 'i'))
                   + "\",\"data\":null,\"deleted\":false,\"modifiedAt\":1,\"device\":\"d\"}")
            << "items[1] is not a deletion";
        // The number 0 where a boolean is required; the replace works on Item::json's exact
        // "\"deleted\":false".
        QTest::newRow("deleted not boolean")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &) {}).replace("\"deleted\":false", "\"deleted\":0"))
            << "items[1].deleted";
        QTest::newRow("negative time")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &i) { i.modifiedAt = -1; })) << "items[1].modifiedAt";
        // One past 8640000000000000, the largest time that limitsAtTheEdgesAreAccepted stores.
        QTest::newRow("time past year 275760")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &i) { i.modifiedAt = 8640000000000001; }))
            << "items[1].modifiedAt";
        // This row and the next two turn the default 1000 into a fraction, a double far out of
        // range, and a string; each is refused as modifiedAt.
        QTest::newRow("fractional time")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &) {}).replace("\"modifiedAt\":1000", "\"modifiedAt\":1000.5"))
            << "items[1].modifiedAt";
        QTest::newRow("huge time")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &) {}).replace("\"modifiedAt\":1000", "\"modifiedAt\":1e300"))
            << "items[1].modifiedAt";
        QTest::newRow("time as text")
            << QByteArray("POST") << QByteArray("/api/push") << push(withItem([](Item &) {
               }).replace("\"modifiedAt\":1000", "\"modifiedAt\":\"1000\""))
            << "items[1].modifiedAt";
        // Drops the whole device member, relying on it being the last one and holding device-a.
        QTest::newRow("no device")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &) {}).replace(",\"device\":\"device-a\"", ""))
            << "items[1].device";
        // These id bytes are not valid UTF-8, so the whole body fails to parse and the error is
        // the parse error, not one about the id.
        QTest::newRow("invalid UTF-8")
            << QByteArray("POST") << QByteArray("/api/push")
            << push(withItem([](Item &i) { i.id = "\xC3\x28"; })) << "not valid JSON";
        // Swaps the 16-byte salt's Base64 for that of 15 bytes.
        QTest::newRow("vault salt too short")
            << QByteArray("PUT") << QByteArray("/api/vault")
            << vaultBody().replace(base64(QByteArray(16, 's')), base64(QByteArray(15, 's')))
            << "salt";
        QTest::newRow("vault iterations 0") << QByteArray("PUT") << QByteArray("/api/vault")
                                            << vaultBody().replace("600000", "0") << "iterations";
        QTest::newRow("vault not JSON") << QByteArray("PUT") << QByteArray("/api/vault")
                                        << QByteArray("v=1") << "not valid JSON";
        QTest::newRow("pull since negative")
            << QByteArray("GET") << QByteArray("/api/pull?since=-1") << QByteArray() << "since";
        QTest::newRow("pull since text")
            << QByteArray("GET") << QByteArray("/api/pull?since=abc") << QByteArray() << "since";
        // Twenty digits exceed the range of a signed 64-bit integer.
        QTest::newRow("pull since too large")
            << QByteArray("GET") << QByteArray("/api/pull?since=99999999999999999999")
            << QByteArray() << "since";
        // A limit of 0 is refused, while an over-large one is capped to 1000 in
        // pullPagesInServerOrderWithGrowingCursors.
        QTest::newRow("pull limit 0")
            << QByteArray("GET") << QByteArray("/api/pull?since=0&limit=0") << QByteArray()
            << "limit";
    }

    void hostileInputIsRefusedWithoutStoringAnything()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        // The first row starts the shared server and seeds one record; later rows reuse it because
        // cleanup keeps m_shared for functions whose names start with "hostile". If this setup
        // fails, m_shared is null and the next row tries again.
        if (!m_shared) {
            m_shared = startServer();
            QVERIFY(m_shared);
            QCOMPARE(m_shared->post("/api/push", pushBody({ Item { .id = "seed" } })).status, 200);
        }
        const Reply reply = m_shared->request(method.constData(), path.toStdString(), body);
        QCOMPARE(reply.status, 400);
        // The row's text only has to occur inside the error; the server's full message is printed
        // on failure.
        QVERIFY2(reply.error().contains(error), qPrintable(reply.error()));
        // Refusals carry Cache-Control: no-store like every other answer.
        QCOMPARE(QByteArray::fromStdString(reply.header("Cache-Control")), QByteArray("no-store"));

        // As rows share the server, this check also covers every earlier row: still one record,
        // the seed, and still no vault.
        const QJsonArray all = pullAll(*m_shared);
        QCOMPARE(all.size(), 1);
        QCOMPARE(addressOf(all[0]), QStringLiteral("tasks:seed"));
        QCOMPARE(m_shared->get("/api/vault").status, 404);
    }

    void limitsAtTheEdgesAreAccepted()
    {
        auto server = startServer();
        QVERIFY(server);
        QByteArray emoji;
        for (int i = 0; i < 100; ++i)
            emoji += "\xF0\x9F\x98\x80";
        // Each value sits exactly at a limit: a 200-byte id, 100 emoji making 200 UTF-16 units,
        // time 0, the largest accepted time, and an id holding the colon that addressOf uses as
        // separator.
        const QList<Item> items { Item { .id = QByteArray(200, 'x') }, Item { .id = emoji },
            Item { .id = "zero", .modifiedAt = 0 },
            Item { .id = "last", .modifiedAt = 8640000000000000 }, Item { .id = "with:colon" } };
        const Reply reply = server->post("/api/push", pushBody(items));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()[QStringLiteral("accepted")].toInt(), items.size());
        const QJsonArray all = pullAll(*server);
        QCOMPARE(all.size(), items.size());
        // Indexing into the pull relies on items coming back in push order.
        QCOMPARE(all[1][QStringLiteral("id")].toString(), QString::fromUtf8(emoji));
        QCOMPARE(all[3][QStringLiteral("modifiedAt")].toInteger(), 8640000000000000);
    }

    void oversizedBodyGets413()
    {
        auto server = startServer();
        QVERIFY(server);
        // Valid JSON of 32 MiB and one byte.
        QByteArray body = pushBody({ Item { .id = "big" } });
        // The closing brace is removed, spaces pad the body to exactly 32 MiB and the brace goes
        // back on, giving valid JSON one byte over.
        body.chop(1);
        body += QByteArray(32 * 1024 * 1024 - body.size(), ' ') + "}";
        QCOMPARE(body.size(), 32 * 1024 * 1024 + 1);
        const Reply reply = server->post("/api/push", body);
        // The oversize answer is still JSON with an error and no-store, and nothing is stored.
        QCOMPARE(reply.status, 413);
        QVERIFY(!reply.error().isEmpty());
        QCOMPARE(QByteArray::fromStdString(reply.header("Cache-Control")), QByteArray("no-store"));
        QCOMPARE(pullAll(*server).size(), 0);
    }

    void answersAreJsonAndNeverCached()
    {
        auto server = startServer();
        QVERIFY(server);
        const QByteArray wrong = "wrong-token-wrong-token-wrong-token";
        // Covers each kind of answer: success, missing vault, unknown API path, the root path, a
        // wrong token, and /api/mirror, which answers 409 on a server started without a readable
        // copy.
        const QList<Reply> replies { server->get("/api/health"), server->get("/api/vault"),
            server->get("/api/pull?since=0"), server->get("/api/nothing-here"), server->get("/"),
            server->request("GET", "/api/pull", {}, &wrong), server->post("/api/mirror", "{}") };
        // Statuses pair with the replies above by index.
        const QList<int> statuses { 200, 404, 200, 404, 404, 401, 409 };
        for (qsizetype i = 0; i < replies.size(); ++i) {
            QCOMPARE(replies[i].status, statuses[i]);
            QCOMPARE(QByteArray::fromStdString(replies[i].header("Cache-Control")),
                QByteArray("no-store"));
            QVERIFY(QByteArray::fromStdString(replies[i].header("Content-Type"))
                        .startsWith("application/json"));
            QVERIFY2(
                !QJsonDocument::fromJson(replies[i].body).isNull(), replies[i].body.constData());
        }
        // replies[5] is the wrong-token request, whose answer must name an error.
        QVERIFY(!replies[5].error().isEmpty());
    }

    // A refused push's body is read and dropped: the next request on the same
    // keep-alive connection gets its own answer.
    void aRefusedBodyLeavesTheConnectionInStep()
    {
        auto server = startServer();
        QVERIFY(server);
        // A client of its own rather than ServerProcess::request, so every request below goes over
        // one kept-alive connection.
        httplib::Client client("127.0.0.1", server->port());
        client.set_keep_alive(true);
        // 100000 spaces after the JSON make a body the server has to read past before the
        // connection can carry another request.
        const std::string body
            = pushBody({ Item { .id = "refused" } }).toStdString() + std::string(100000, ' ');
        client.set_bearer_token_auth("not-the-token-not-the-token-not-the-token");
        auto refused = client.Post("/api/push", body, "application/json");
        QVERIFY(refused);
        QCOMPARE(refused->status, 401);
        // Even an unknown path answers 401 with a wrong token, so the token is checked before
        // routing.
        refused = client.Post("/api/no-such-thing", body, "application/json");
        QCOMPARE(refused->status, 401);
        client.set_bearer_token_auth(ServerProcess::defaultToken().constData());
        // Had the refused bodies been left unread, their bytes would be taken as this request and
        // health would not answer 200.
        const auto health = client.Get("/api/health");
        QVERIFY(health);
        QCOMPARE(health->status, 200);
        QVERIFY(QByteArray::fromStdString(health->body).contains("quillor-sync"));
        // The same padded body is a valid push once the right token is sent.
        const auto pushed = client.Post("/api/push", body, "application/json");
        QCOMPARE(pushed->status, 200);
        QCOMPARE(pullAll(*server).size(), 1);

        // A form body is not taken (and not mistaken for a large request).
        const auto form = client.Post(
            "/api/push", std::string(20000, 'a'), "application/x-www-form-urlencoded");
        QVERIFY(form);
        // The form body is refused as the wrong media type, 415, not 413, since it is far below
        // the size limit.
        QCOMPARE(form->status, 415);
    }

    void theLogHasOneLinePerRequestAndNoSecrets()
    {
        auto server = startServer();
        QVERIFY(server);
        const QByteArray wrong = "a-wrong-token-that-must-not-be-logged";
        QCOMPARE(
            server->post("/api/push", pushBody({ Item { .id = "secret-record-id" } })).status, 200);
        // The since value 123456789 is checked below to stay out of the log.
        QCOMPARE(server->get("/api/pull?since=123456789&limit=7").status, 200);
        QCOMPARE(server->request("GET", "/api/vault", {}, &wrong).status, 401);
        // The log is read only after the process has stopped.
        server->stop();
        const QByteArray log = server->log();
        QVERIFY2(log.contains("POST /api/push 200 "), log.constData());
        QVERIFY(log.contains("GET /api/pull 200 "));
        QVERIFY(log.contains("GET /api/vault 401 "));
        // Each request line ends with the time taken in ms and the client's address.
        QVERIFY(log.contains(" ms 127.0.0.1"));
        // Three requests, three occurrences of "/api/": one line per request, with the path
        // appearing once in each.
        QCOMPARE(log.count("/api/"), 3);
        for (const QByteArray &secret :
            { ServerProcess::defaultToken(), wrong, QByteArray("secret-record-id"),
                QByteArray("123456789"), base64(Item {}.payload) }) {
            // Neither token, the record id, the query value nor the payload's Base64 may appear
            // anywhere in the log.
            QVERIFY2(!log.contains(secret), secret.constData());
        }
    }

    void failedTokensAreLimitedPerAddress()
    {
        auto server = std::make_unique<ServerProcess>();
        // A two-second block so the test can wait it out.
        server->set(QStringLiteral("AUTH_BLOCK_SECONDS"), QStringLiteral("2"));
        if (postgres())
            server->set(QStringLiteral("DATABASE_URL"), m_cluster->createDatabase());
        QVERIFY(server->start());
        const QByteArray wrong = "not-the-token-not-the-token-not-the-token";
        const QByteArray none;
        // Ten failures alternating between a missing and a wrong token: both kinds count toward
        // the block.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(server->request("GET", "/api/vault", {}, i % 2 ? &wrong : &none).status, 401);
        // Blocked now, even with the right token; health stays open.
        const Reply blocked = server->get("/api/pull?since=0");
        // After ten failures even the right token is refused with 429 and this fixed text, while
        // health stays reachable.
        QCOMPARE(blocked.status, 429);
        QCOMPARE(
            blocked.error(), QStringLiteral("Too many attempts. Wait a minute and try again."));
        QCOMPARE(server->get("/api/health").status, 200);
        // Waits a little longer than the two-second block.
        QTest::qWait(2100);
        QCOMPARE(server->get("/api/pull?since=0").status, 200);
        // Once the block ends, a wrong token gets 401 again rather than 429.
        QCOMPARE(server->request("GET", "/api/vault", {}, &wrong).status, 401);
    }

    void servesHttpsWithACertificate()
    {
        QTemporaryDir dir;
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1") });
        // Up to 30 s for openssl; a non-zero exit prints its merged output.
        QVERIFY(openssl.waitForFinished(30000));
        QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());

        auto server = std::make_unique<ServerProcess>();
        server->set(QStringLiteral("TLS_CERT"), cert);
        server->set(QStringLiteral("TLS_KEY"), key);
        // The test client trusts this same certificate as its CA.
        server->setCaCertificate(cert);
        if (postgres())
            server->set(QStringLiteral("DATABASE_URL"), m_cluster->createDatabase());
        QVERIFY2(server->start(), server->log().constData());
        // The start-up line names https when a certificate is configured.
        QVERIFY(server->log().contains("listening on https://127.0.0.1:"));
        QCOMPARE(server->get("/api/health").json()[QStringLiteral("app")].toString(),
            QStringLiteral("quillor-sync"));
        QCOMPARE(server->post("/api/push", pushBody({ Item { .id = "over-tls" } })).status, 200);
        QCOMPARE(pullAll(*server).size(), 1);

        // Plain HTTP to the TLS port gets no answer.
        httplib::Client plain("127.0.0.1", server->port());
        // The 5 s read timeout keeps the test from hanging; no answer and any non-200 answer both
        // pass.
        plain.set_read_timeout(5, 0);
        const auto result = plain.Get("/api/health");
        QVERIFY(!result || result->status != 200);

        // A mismatched key refuses to start.
        ServerProcess broken;
        broken.set(QStringLiteral("TLS_CERT"), cert);
        // The certificate file given as the key does not match it; runToEnd with no arguments runs
        // the server itself, which exits with 2 and names TLS.
        broken.set(QStringLiteral("TLS_KEY"), cert);
        QByteArray output;
        QCOMPARE(broken.runToEnd({}, &output), 2);
        QVERIFY2(output.contains("TLS"), output.constData());
    }

    void refusesToStartWithUnsafeSettings_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");

        const QByteArray good = ServerProcess::defaultToken();
        // With no token the check names SYNC_TOKEN and exits with 2.
        QTest::newRow("no token") << QByteArray() << QStringList {} << 2
                                  << QByteArray("SYNC_TOKEN is not set");
        // 31 characters are refused and 32 are accepted in the last row, so the minimum is 32.
        QTest::newRow("31 characters") << QByteArray(31, 'k') << QStringList {} << 2
                                       << QByteArray("too short (31 characters)");
        // Binding every address without TLS is refused; the next row shows ALLOW_PLAIN_HTTP=1
        // lifting that for a server behind a proxy.
        QTest::newRow("plain HTTP on all addresses")
            << good << QStringList { QStringLiteral("HOST=0.0.0.0") } << 2
            << QByteArray("Refusing to serve plain HTTP on 0.0.0.0");
        QTest::newRow("behind a proxy")
            << good
            << QStringList { QStringLiteral("HOST=0.0.0.0"), QStringLiteral("ALLOW_PLAIN_HTTP=1") }
            << 0 << QByteArray("Settings are fine");
        // /etc/hostname is only an existing path to name as a certificate; the refusal is about
        // TLS_KEY being absent.
        QTest::newRow("certificate without key")
            << good << QStringList { QStringLiteral("TLS_CERT=/etc/hostname") } << 2
            << QByteArray("TLS_CERT and TLS_KEY go together");
        // 70000 is above 65535, the highest TCP port.
        QTest::newRow("bad port") << good << QStringList { QStringLiteral("PORT=70000") } << 2
                                  << QByteArray("PORT must be");
        QTest::newRow("32 characters")
            << QByteArray(32, 'k') << QStringList {} << 0 << QByteArray("Settings are fine");
    }

    void refusesToStartWithUnsafeSettings()
    {
        QFETCH(QByteArray, token);
        QFETCH(QStringList, settings);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        ServerProcess server;
        server.setToken(token);
        for (const QString &setting : settings)
            server.set(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        if (postgres())
            server.set(QStringLiteral("DATABASE_URL"), m_cluster->createDatabase());
        QByteArray output;
        // --check-config only checks the settings and exits: 2 when they are refused, 0 with
        // "Settings are fine".
        QCOMPARE(server.runToEnd({ QStringLiteral("--check-config") }, &output), exitCode);
        QVERIFY2(output.contains(message), output.constData());
        // Even rows that use the default token must never print it.
        QVERIFY(!output.contains(ServerProcess::defaultToken()));
    }

    void readableCopyKeepsRecordsAsJsonb()
    {
        // The readable copy is only ever set up with PostgreSQL, so this test skips on the default
        // back end.
        if (!postgres())
            QSKIP("The readable copy needs PostgreSQL: the postgres run covers it.");
        auto server = startServer(true);
        QVERIFY(server);
        QCOMPARE(server->get("/api/health").json()[QStringLiteral("mirror")].toBool(), true);

        Reply reply = server->post("/api/mirror",
            "{\"upserts\":[{\"table\":\"tasks\",\"id\":\"t1\",\"data\":{\"id\":\"t1\",\"title\":"
            "\"Call the plumber\",\"done\":false}},"
            "{\"table\":\"noteFolders\",\"id\":\"f1\",\"data\":{\"id\":\"f1\",\"name\":"
            "\"Nul\\u0000here\"}}],"
            "\"deletes\":[],\"replaceAll\":true}");
        QCOMPARE(reply.status, 200);
        // The expected text shows one row's columns joined by '|'; done stays a JSON boolean in
        // data.
        QCOMPARE(m_cluster->query(m_mirrorDatabase,
                     QStringLiteral("SELECT id, data->>'title', data->'done' FROM tasks")),
            QByteArray("t1|Call the plumber|false"));
        // noteFolders needs quotes because PostgreSQL folds unquoted names to lower case; the
        // expected bytes show the NUL is not stored as sent.
        QCOMPARE(m_cluster->query(
                     m_mirrorDatabase, QStringLiteral("SELECT data->>'name' FROM \"noteFolders\"")),
            QByteArray("Nul\xEF\xBF\xBDhere"));
        // updated_at is set when the row is written, so it lies within the last hour.
        QCOMPARE(
            m_cluster->query(m_mirrorDatabase,
                QStringLiteral(
                    "SELECT count(*) FROM tasks WHERE updated_at > now() - interval '1 hour'")),
            QByteArray("1"));

        // Changes without replaceAll: an upsert replaces, a delete removes.
        reply = server->post("/api/mirror",
            "{\"upserts\":[{\"table\":\"tasks\",\"id\":\"t1\",\"data\":{\"id\":\"t1\",\"title\":"
            "\"Plumber called\"}}],"
            "\"deletes\":[{\"table\":\"noteFolders\",\"id\":\"f1\"}],\"replaceAll\":false}");
        // Without replaceAll only the named records change: t1's data is replaced whole and f1 is
        // removed.
        QCOMPARE(reply.status, 200);
        QCOMPARE(
            m_cluster->query(m_mirrorDatabase, QStringLiteral("SELECT data->>'title' FROM tasks")),
            QByteArray("Plumber called"));
        QCOMPARE(m_cluster->query(
                     m_mirrorDatabase, QStringLiteral("SELECT count(*) FROM \"noteFolders\"")),
            QByteArray("0"));

        // A bad item anywhere leaves the copy untouched, replaceAll included.
        reply = server->post("/api/mirror",
            "{\"upserts\":[{\"table\":\"tasks\",\"id\":\"t2\",\"data\":{\"id\":\"t2\"}},{\"table\":"
            "\"nope\",\"id\":\"x\",\"data\":{}}],\"replaceAll\":true}");
        // The second upsert names an unknown table, so the request fails and t2 is not written
        // either.
        QCOMPARE(reply.status, 400);
        QVERIFY2(
            reply.error().contains(QStringLiteral("upserts[1].table")), qPrintable(reply.error()));
        // Data that is not an object, an id of 201 characters, a replaceAll that is not a boolean,
        // and upserts that is not an array are each refused.
        for (const QByteArray &bad :
            { QByteArray("{\"upserts\":[{\"table\":\"tasks\",\"id\":\"t3\",\"data\":\"text\"}]}"),
                QByteArray("{\"deletes\":[{\"table\":\"tasks\",\"id\":\"") + QByteArray(201, 'x')
                    + "\"}]}",
                QByteArray("{\"replaceAll\":\"yes\"}"), QByteArray("{\"upserts\":{}}") }) {
            QCOMPARE(server->post("/api/mirror", bad).status, 400);
        }
        // Only t1 remains: no refused body changed the copy, replaceAll included.
        QCOMPARE(m_cluster->query(
                     m_mirrorDatabase, QStringLiteral("SELECT string_agg(id, ',') FROM tasks")),
            QByteArray("t1"));

        // replaceAll with nothing empties every table.
        QCOMPARE(server->post("/api/mirror", "{\"upserts\":[],\"deletes\":[],\"replaceAll\":true}")
                     .status,
            200);
        QCOMPARE(m_cluster->query(m_mirrorDatabase, QStringLiteral("SELECT count(*) FROM tasks")),
            QByteArray("0"));
        // The tables themselves stay in place; the public schema holds 49 of them.
        QCOMPARE(m_cluster->query(m_mirrorDatabase,
                     QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                    "table_schema = 'public'")),
            QByteArray("49"));

        // Erasing the server copy empties the readable copy as well.
        QCOMPARE(
            server
                ->post("/api/mirror",
                    "{\"upserts\":[{\"table\":\"goals\",\"id\":\"g\",\"data\":{\"id\":\"g\"}}]}")
                .status,
            200);
        // Erasing the server's store also empties the readable copy, as the goals count shows.
        QCOMPARE(server->request("DELETE", "/api/everything?confirm=erase").status, 200);
        QCOMPARE(m_cluster->query(m_mirrorDatabase, QStringLiteral("SELECT count(*) FROM goals")),
            QByteArray("0"));
    }

    // Pushes from many connections at once (and, with PostgreSQL, from two
    // servers on one database) are all kept, each item in one place of one
    // order: nothing lost, nothing twice.
    void concurrentPushesShareOneOrder()
    {
        // With PostgreSQL both servers share one database; the default back end runs a single
        // server with its own store.
        const QString database = postgres() ? m_cluster->createDatabase() : QString();
        auto first = startServer(false, database);
        QVERIFY(first);
        std::unique_ptr<ServerProcess> second;
        if (postgres()) {
            second = startServer(false, database);
            QVERIFY(second);
        }
        // 4 clients × 10 batches × 20 items make 800 distinct records, plus one shared record
        // written in every batch.
        constexpr int Clients = 4;
        constexpr int Batches = 10;
        constexpr int PerBatch = 20;
        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;
        for (int c = 0; c < Clients; ++c) {
            // Odd-numbered clients push to the second server when there is one.
            ServerProcess *server = second && c % 2 ? second.get() : first.get();
            // server and c are copied into each thread because they change with the loop; failures
            // is shared and atomic.
            threads.emplace_back([&, server, c] {
                for (int b = 0; b < Batches; ++b) {
                    QList<Item> items;
                    for (int i = 0; i < PerBatch; ++i)
                        items.append(Item { .id = "c" + QByteArray::number(c) + "-"
                                + QByteArray::number(b * PerBatch + i) });
                    // Every client also writes one shared record: its newest copy must win.
                    items.append(Item { .id = "shared",
                        .modifiedAt = 10 * b + c,
                        .device = "c" + QByteArray::number(c) });
                    // Any non-200 push counts as a failure.
                    if (server->post("/api/push", pushBody(items)).status != 200)
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);

        const QJsonArray all = pullAll(*first);
        QSet<QString> addresses;
        for (const QJsonValue &item : all)
            addresses.insert(addressOf(item));
        // 800 distinct records plus the shared one make 801.
        QCOMPARE(all.size(), Clients * Batches * PerBatch + 1);
        // As many distinct addresses as items: no record came back twice.
        QCOMPARE(addresses.size(), all.size());
        // Worked: modifiedAt 10 × b + c peaks at b = 9, c = 3, giving 93, so the shared record
        // must hold client 3's last batch.
        const auto shared = std::find_if(all.begin(), all.end(), [](const QJsonValue &item) {
            return item[QStringLiteral("id")].toString() == QStringLiteral("shared");
        });
        QCOMPARE(
            (*shared)[QStringLiteral("modifiedAt")].toInteger(), 10 * (Batches - 1) + Clients - 1);

        if (second) {
            // Both servers list the same items in the same order from the shared database.
            QCOMPARE(pullAll(*second), all);
            QCOMPARE(first->request("PUT", "/api/vault", vaultBody()).status, 200);
            // A vault written through one server is read back through the other.
            QVERIFY(second->get("/api/vault").body.startsWith("{\"data\":" + vaultBody()));
        }
    }

    // cleanup runs after every test function and every data row; the shared server lives across
    // the hostile rows and is released in the cleanup of the test after them.
    void cleanup()
    {
        // The hostile-input rows share one server; every other test has its own.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("hostile"))
            m_shared.reset();
    }

private:
    std::unique_ptr<ServerProcess> m_shared;
};

// Runs all tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(ProtocolTest)
#include "tst_protocol.moc"
