// The sync client measured against the real quillor-server on loopback:
//
// 1. Device A holds N records (default 100,000, about 300 bytes of JSON
//    each, spread over six stores) and connects to an empty server: its
//    first pass pushes every change entry in batches of 200 (reading each
//    row, Base64, JSON, the answer, clearing the entries) and pulls.
// 2. A fresh device B with the same key pulls everything in pages of 500
//    and applies the items in one transaction per page.
// 3. The bare figures of the same run: the same wire items pushed with a
//    plain HTTP client to a second empty server from bodies made before the
//    clock starts, and pulled back without parsing beyond the page fields.
//
// Usage: bench_sync [records]

#include "Clock.h"
#include "Crypto.h"
#include "LocalDatabase.h"
#include "StoreNames.h"
#include "SyncPass.h"
#include "WrappedKeyMeta.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace quillor;

namespace {

// The bearer token written into each server's .env file and set on both the sync client config and
// the plain HTTP clients, so one token serves both servers.
const QByteArray Token = "bench-token-0123456789abcdef0123456789abcdef";

// Launches the server executable as a child process over a given data directory and reads back the
// port it listens on. The destructor stops the process, so a Server keeps its server alive exactly
// for its own scope.
class Server {
public:
    bool start(const QString &dir)
    {
        // The token goes into a .env file in the data directory; if the file cannot be opened,
        // start returns false before any process is launched.
        QFile env(dir + QStringLiteral("/.env"));
        if (!env.open(QIODevice::WriteOnly))
            return false;
        env.write("SYNC_TOKEN=" + Token + "\n");
        env.close();
        env.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DATA_DIR"), dir);
        // PORT 0 leaves the choice of a free port to the system, which is why the port has to be
        // read back from the server's log below.
        environment.insert(QStringLiteral("PORT"), QStringLiteral("0"));
        environment.insert(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
        m_process.setProcessEnvironment(environment);
        // Merged channels let the "listening on" line be found whichever output stream the server
        // writes it to.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(QUILLOR_SERVER_EXECUTABLE), {});
        static const QRegularExpression listening(QStringLiteral("listening on https?://[^ ]*:(\\d+)"));
        QByteArray log;
        for (int i = 0; i < 100; ++i) {
            m_process.waitForReadyRead(200);
            log += m_process.readAll();
            const auto match = listening.match(QString::fromUtf8(log));
            if (match.hasMatch()) {
                port = match.captured(1).toInt();
                return true;
            }
        }
        // On timeout the port stays 0 and the caller must not use this server.
        return false;
    }
    ~Server()
    {
        // Runs even when start failed; waits at most 5 seconds for the process to end.
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    int port = 0;

private:
    QProcess m_process;
};

// Elapsed time in fractional milliseconds, e.g. 1,500,000 ns gives 1.5.
double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The database and clock are stored as pointers, so both must outlive the pass. The key and its
// wrapped form come from the same created key, and the URL points at the loopback server on the
// given port.
sync::PassContext contextFor(storage::LocalDatabase &database, const Clock &clock, const crypto::CreatedVaultKey &key,
    int port)
{
    sync::PassContext context;
    context.database = &database;
    context.clock = &clock;
    context.key = key.key;
    context.localWrapped = key.wrapped;
    context.config.url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    context.config.token = QString::fromLatin1(Token);
    return context;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, so count becomes 0.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QStringList stores = storage::recordStoreNames().mid(0, 6);
    SystemClock clock;
    // Devices A and B share this one key, so B can read what A pushed.
    const crypto::CreatedVaultKey key = crypto::createVaultKey(QStringLiteral("bench password"), 1000);

    QTemporaryDir dirA, dirB, serverDir, bareDir;
    storage::LocalDatabase a(dirA.path(), clock);
    a.writeMeta(sync::meta::VaultKey, storage::wrappedKeyToMeta(key.wrapped));
    // Records are written in chunks of 1,000, grouped by store inside each chunk, so writeRecords
    // is called once per store per chunk. With count 2,500 the chunks are 0–999, 1,000–1,999 and
    // 2,000–2,499.
    for (int start = 0; start < count; start += 1000) {
        QHash<QString, QList<storage::RecordData>> batch;
        for (int i = start; i < std::min(count, start + 1000); ++i) {
            // 220 filler bytes plus the other fields make each record about 300 bytes; the JSON id
            // matches the record id passed below.
            const QByteArray json = "{\"id\":\"r" + QByteArray::number(i) + "\",\"title\":\"Record number "
                + QByteArray::number(i) + "\",\"notes\":\"" + QByteArray(220, 'x') + "\",\"done\":false}";
            // Round-robin over the six stores: record 7 goes to store 1.
            batch[stores.at(i % stores.size())].append({ QStringLiteral("r%1").arg(i), json });
        }
        for (auto it = batch.cbegin(); it != batch.cend(); ++it)
            a.writeRecords(key.key, it.key(), it.value());
    }

    Server server;
    if (!server.start(serverDir.path())) {
        std::fprintf(stderr, "quillor-server did not start\n");
        return 1;
    }
    httplib::Client http("127.0.0.1", server.port);
    http.set_bearer_token_auth(Token.toStdString());
    // The wrapped vault key is uploaded before any pass, so both devices find a vault on the
    // server.
    http.Put("/api/vault", key.wrapped.toTransportJson().toStdString(), "application/json");

    // 1. The first full push (and the pull that follows it in the pass).
    QElapsedTimer timer;
    timer.start();
    // The timed pass covers the full push and the pull that follows it.
    const sync::PassResult pushed = sync::runPass(contextFor(a, clock, key, server.port));
    const double pushMs = ms(timer);
    // Success requires both that every record was sent and that no change entries remain pending
    // on A.
    if (pushed.sent != count || a.pendingChangeCount() != 0) {
        std::fprintf(stderr, "push sent %d of %d\n", pushed.sent, count);
        return 1;
    }

    // 2. A fresh device pulls everything.
    storage::LocalDatabase b(dirB.path(), clock);
    b.writeMeta(sync::meta::VaultKey, storage::wrappedKeyToMeta(key.wrapped));
    {
        // Resets B's sync progress from the server's vault updatedAt, outside the timer, so this
        // setup is not counted in pullMs.
        const auto vault = http.Get("/api/vault");
        const QJsonValue updatedAt
            = QJsonDocument::fromJson(QByteArray::fromStdString(vault->body)).object().value(QStringLiteral("updatedAt"));
        sync::updateProgress(b, sync::progressReset(updatedAt));
    }
    timer.restart();
    const sync::PassResult pulled = sync::runPass(contextFor(b, clock, key, server.port));
    const double pullMs = ms(timer);
    // B must receive exactly as many items as A holds records.
    if (pulled.received != count) {
        std::fprintf(stderr, "pull received %d of %d\n", pulled.received, count);
        return 1;
    }

    // 3. Bare HTTP: the same rows as wire items, bodies made beforehand.
    std::vector<std::string> bodies;
    {
        // Every row of A becomes a wire item, in the same batch size the client uses. items is not
        // cleared between stores, so batches span store boundaries. 100,000 rows in batches of 200
        // give 500 full bodies and no tail.
        QJsonArray items;
        for (const QString &store : stores) {
            for (const storage::StoredRow &row : a.readRows(store)) {
                storage::ChangeEntry entry { storage::recordAddress(store, row.id), store, row.id, false, 1 };
                items.append(sync::SyncClient::toWire(entry, row, QStringLiteral("bare")));
                if (items.size() == sync::PushBatchSize) {
                    bodies.push_back(QJsonDocument(QJsonObject { { QStringLiteral("items"), items } })
                                         .toJson(QJsonDocument::Compact)
                                         .toStdString());
                    items = {};
                }
            }
        }
        // Flushes the last partial batch, when count is not a multiple of the batch size.
        if (!items.isEmpty())
            bodies.push_back(
                QJsonDocument(QJsonObject { { QStringLiteral("items"), items } }).toJson(QJsonDocument::Compact).toStdString());
    }
    // A second, empty server, so the bare push starts from the same empty state that the client
    // push faced.
    Server bare;
    if (!bare.start(bareDir.path()))
        return 1;
    httplib::Client bareHttp("127.0.0.1", bare.port);
    bareHttp.set_bearer_token_auth(Token.toStdString());
    // Only the POSTs are timed; every body was serialized beforehand.
    timer.restart();
    for (const std::string &body : bodies) {
        const auto result = bareHttp.Post("/api/push", body, "application/json");
        // Any transport failure or non-200 status ends the run.
        if (!result || result->status != 200) {
            std::fprintf(stderr, "bare push failed\n");
            return 1;
        }
    }
    const double barePushMs = ms(timer);
    timer.restart();
    // Pages of 500 are read from cursor 0. Each page's cursor feeds the next request, and the loop
    // stops when "more" is false; no other field is parsed.
    long long cursor = 0;
    for (;;) {
        const auto result = bareHttp.Get("/api/pull?since=" + std::to_string(cursor) + "&limit=500");
        if (!result || result->status != 200)
            return 1;
        const QJsonObject page = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
        cursor = page.value(QStringLiteral("cursor")).toInteger();
        if (!page.value(QStringLiteral("more")).toBool())
            break;
    }
    const double barePullMs = ms(timer);

    std::printf("records: %d\n", count);
    // Each ratio is client time over bare time, e.g. 3,000 ms against 1,000 ms prints 3.00x.
    std::printf("client first push (pass):   %8.0f ms   bare HTTP push: %8.0f ms   (%.2fx)\n", pushMs, barePushMs,
        pushMs / barePushMs);
    std::printf("client full pull (pass):    %8.0f ms   bare HTTP pull: %8.0f ms   (%.2fx)\n", pullMs, barePullMs,
        pullMs / barePullMs);
    return 0;
}
