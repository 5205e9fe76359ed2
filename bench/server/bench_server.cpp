// quillor-server measured the way devices use it, in one run:
//
// 1. Throughput against the floor. 100,000 wire items (about 300 bytes of
//    ciphertext each, ids like UUIDs) are pushed in batches of 200 over
//    loopback HTTP to a fresh server and pulled back in pages of 500. The
//    same rows then go into a bare SQLite file with the server's table, WAL
//    and synchronous FULL, one transaction per 200 rows, and are selected
//    back in pages of 500 by sequence number. Both times and their ratio
//    (reading back: the median of five rounds each).
// 2. Load. 20 clients, each on its own keep-alive connection, alternate a
//    push of 10 items (ids from a shared pool, so some lose to newer copies)
//    and a pull of up to 100 items from their own cursor, for 30 seconds.
//    Requests per second held, and the median and 99th percentile latency.
//
// Usage: bench_server [load seconds] [items]   (defaults 30 and 100000)

#include <httplib.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The bearer token is given to the spawned server through SYNC_TOKEN, and every client built by
// client() sends it, so both sides read the same constant.
const std::string Token = "bench-token-0123456789abcdef0123456789abcdef";
// main assigns these store names in turn by row index (i % 6), and load clients draw one at random
// for each item.
const char *Stores[] = { "tasks", "notes", "bills", "payments", "habits", "journal" };

// iv and data hold raw bytes: itemJson base64-encodes them for HTTP, while bareSqlite binds them
// unchanged as blobs. In main, modifiedAt counts up by one per row from 1,700,000,000,000.
struct Row {
    std::string table;
    std::string id;
    std::string iv; // raw
    std::string data; // raw
    long long modifiedAt;
};

// Each byte is the low eight bits of one draw, so n bytes advance the shared generator by n and
// shift every value drawn after them.
std::string randomBytes(std::mt19937_64 &random, size_t n)
{
    std::string out(n, '\0');
    for (char &c : out)
        c = char(random() & 0xFF);
    return out;
}

std::string base64(const std::string &bytes)
{
    // The bytes are wrapped rather than copied before encoding; with padding, 12 raw bytes become
    // 16 characters and 300 become 400.
    return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

std::string uuidLike(std::mt19937_64 &random)
{
    static const char Hex[] = "0123456789abcdef";
    // The string starts as 36 hyphens; positions 8, 13, 18 and 23 keep them, and the other 32 each
    // take one random lowercase hex digit.
    std::string id(36, '-');
    for (size_t i = 0; i < id.size(); ++i) {
        if (i != 8 && i != 13 && i != 18 && i != 23)
            id[i] = Hex[random() & 15];
    }
    return id;
}

std::string itemJson(const Row &row, const char *device)
{
    // Values are pasted in without JSON escaping, so table, id and device must not contain quotes
    // or backslashes; the generators in this file never produce them. Every item is sent with
    // deleted set to false.
    return "{\"table\":\"" + row.table + "\",\"id\":\"" + row.id + "\",\"iv\":\"" + base64(row.iv)
        + "\",\"data\":\"" + base64(row.data) + "\",\"deleted\":false,\"modifiedAt\":"
        + std::to_string(row.modifiedAt) + ",\"device\":\"" + device + "\"}";
}

// Writes rows from..from+count-1, with a comma before every item but the first. The caller must
// keep from+count within rows.size(), as main does with std::min.
std::string pushBody(const std::vector<Row> &rows, size_t from, size_t count, const char *device)
{
    std::string body = "{\"items\":[";
    for (size_t i = from; i < from + count; ++i) {
        if (i > from)
            body += ',';
        body += itemJson(rows[i], device);
    }
    return body + "]}";
}

long long cursorOf(const std::string &body)
{
    // The offset 9 is the length of "cursor": including its quotes and colon, and stoll stops at
    // the first non-digit. For example, …,"cursor":1234} gives 1234. The result is -1 when the key
    // is absent.
    const size_t at = body.rfind("\"cursor\":");
    return at == std::string::npos ? -1 : std::stoll(body.substr(at + 9));
}

bool moreOf(const std::string &body)
{
    // This matches only the exact spelling with no space after the colon; any other form is read
    // as the last page.
    return body.rfind("\"more\":true") != std::string::npos;
}

size_t countItems(const std::string &body)
{
    size_t n = 0;
    // Each item carries exactly one "table" key, so the match count is the item count, as long as
    // no other text in the body contains that sequence.
    for (size_t at = body.find("\"table\":"); at != std::string::npos;
         at = body.find("\"table\":", at + 1))
        ++n;
    return n;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value: of four sorted values, index 2. Both
    // callers pass five values.
    return values[values.size() / 2];
}

class Server {
public:
    bool start(const QString &dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DATA_DIR"), dir);
        env.insert(QStringLiteral("SYNC_TOKEN"), QString::fromStdString(Token));
        // Port 0 lets the server choose a free port, which start() then reads from the log. The
        // two database URLs are removed so values inherited from the bench's environment never
        // reach the server.
        env.insert(QStringLiteral("PORT"), QStringLiteral("0"));
        env.insert(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
        env.remove(QStringLiteral("DATABASE_URL"));
        env.remove(QStringLiteral("MIRROR_DATABASE_URL"));
        m_process.setProcessEnvironment(env);
        // The request log goes to a file, as journald would take it.
        m_process.setStandardErrorFile(dir + QStringLiteral("/server.log"));
        m_process.start(QStringLiteral(QUILLOR_SERVER_EXECUTABLE), {});
        const QRegularExpression listening(QStringLiteral("listening on http://[^ ]*:(\\d+)"));
        for (int i = 0; i < 100; ++i) {
            QThread::msleep(50);
            QFile log(dir + QStringLiteral("/server.log"));
            if (log.open(QIODevice::ReadOnly)) {
                const auto match = listening.match(QString::fromUtf8(log.readAll()));
                if (match.hasMatch()) {
                    port = match.captured(1).toInt();
                    return true;
                }
            }
        }
        return false;
    }
    ~Server()
    {
        // terminate asks the server to exit, and the wait is capped at 10 seconds so a hung server
        // cannot block the bench's own exit.
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    int port = 0;

private:
    QProcess m_process;
};

httplib::Client client(int port)
{
    // Every call builds a new client; each load thread calls it once, so each thread keeps its own
    // keep-alive connection.
    httplib::Client c("127.0.0.1", port);
    c.set_bearer_token_auth(Token.c_str());
    c.set_keep_alive(true);
    // Headers and body go out in two writes: without this, Nagle and delayed
    // ACKs add 40 ms to every push.
    c.set_tcp_nodelay(true);
    c.set_read_timeout(60, 0);
    c.set_write_timeout(60, 0);
    return c;
}

// --- the floor: bare SQLite -------------------------------------------------

void check(int rc, sqlite3 *db)
{
    // OK, DONE and ROW all count as success. Any other code prints the connection's last error and
    // ends the whole program.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

std::pair<double, double> bareSqlite(const std::string &path, const std::vector<Row> &rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    // CREATE TABLE fails if the table already exists, so the path must name a new file, or check
    // exits.
    check(sqlite3_exec(db,
              "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
              "CREATE TABLE items(store TEXT NOT NULL, id TEXT NOT NULL, iv BLOB, data BLOB,"
              " deleted INTEGER NOT NULL, modified_at INTEGER NOT NULL, device TEXT NOT NULL,"
              " seq INTEGER NOT NULL UNIQUE, PRIMARY KEY(store, id)) WITHOUT ROWID;",
              nullptr, nullptr, nullptr),
        db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
              "INSERT INTO items(store, id, iv, data, deleted, modified_at, device, seq)"
              " VALUES (?1, ?2, ?3, ?4, 0, ?5, 'bench-device', ?6)",
              -1, &insert, nullptr),
        db);
    QElapsedTimer timer;
    timer.start();
    // seq runs 1, 2, 3…, so a select cursor starting at 0 begins before the first row.
    long long seq = 0;
    for (size_t from = 0; from < rows.size(); from += 200) {
        // Each batch of 200 rows is one committed transaction; 100,000 rows give 500 commits, each
        // flushed under synchronous FULL.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        for (size_t i = from; i < std::min(rows.size(), from + 200); ++i) {
            const Row &row = rows[i];
            // SQLITE_STATIC is valid because the bound buffers live in rows, which outlives every
            // step.
            sqlite3_bind_text(insert, 1, row.table.data(), int(row.table.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.id.data(), int(row.id.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 3, row.iv.data(), int(row.iv.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 4, row.data.data(), int(row.data.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 5, row.modifiedAt);
            sqlite3_bind_int64(insert, 6, ++seq);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    const double insertMs = ms(timer);

    sqlite3_stmt *select = nullptr;
    check(sqlite3_prepare_v2(db,
              "SELECT store, id, iv, data, deleted, modified_at, device, seq FROM items"
              " WHERE seq > ?1 ORDER BY seq LIMIT 500",
              -1, &select, nullptr),
        db);
    // Reading back is quick and the machine is shared: the median of five.
    std::vector<double> selectTimes;
    size_t read = 0;
    size_t bytes = 0;
    for (int round = 0; round < 5; ++round) {
        timer.restart();
        long long cursor = 0;
        read = 0;
        // Paging stops only on a short page. When the row count is a multiple of 500 (100,000
        // gives 200 full pages), one extra empty page is fetched.
        for (;;) {
            sqlite3_bind_int64(select, 1, cursor);
            size_t page = 0;
            while (sqlite3_step(select) == SQLITE_ROW) {
                // bytes adds the id and data sizes and is never reset between rounds; it only
                // feeds the check that something was read.
                bytes += size_t(sqlite3_column_bytes(select, 3))
                    + size_t(sqlite3_column_bytes(select, 1));
                cursor = sqlite3_column_int64(select, 7);
                ++page;
            }
            sqlite3_reset(select);
            read += page;
            if (page < 500)
                break;
        }
        selectTimes.push_back(ms(timer));
    }
    const double selectMs = median(selectTimes);
    // read holds only the last round's count, because it is reset at the start of each round.
    if (read != rows.size() || bytes == 0)
        std::fprintf(stderr, "bare select read %zu of %zu rows\n", read, rows.size());
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return { insertMs, selectMs };
}

// --- the load run -----------------------------------------------------------

struct Percentiles {
    size_t count = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Percentiles percentiles(std::vector<double> values)
{
    Percentiles p;
    std::sort(values.begin(), values.end());
    p.count = values.size();
    if (!values.empty()) {
        p.p50 = values[values.size() / 2];
        // The p99 index is size*99/100, clamped to the last element. With 1,000 values that is
        // index 990; with 50 it is 49, the maximum. Empty input leaves every field at zero.
        p.p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
        p.max = values.back();
    }
    return p;
}

struct LoadResult {
    double seconds = 0;
    size_t failures = 0;
    Percentiles all, push, pull;
};

std::mutex g_noteMutex;
// g_notes counts failures by their description across all load threads; access is guarded by
// g_noteMutex, and main prints the counts after the threads have joined.
std::map<std::string, int> g_notes;

void note(const std::string &what)
{
    std::lock_guard lock(g_noteMutex);
    ++g_notes[what];
}

LoadResult loadRun(int port, int seconds)
{
    constexpr int Clients = 20;
    // Each thread writes only its own slot c. The outer vectors are sized before any thread
    // starts, so they never reallocate and need no lock.
    std::vector<std::vector<double>> latencies(Clients);
    std::vector<std::vector<double>> pushLatencies(Clients);
    std::vector<std::vector<double>> pullLatencies(Clients);
    std::atomic<size_t> failures { 0 };
    // The deadline is checked only before each request. A request started just before it still
    // completes and is counted, so a run can slightly exceed the requested seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            // The seed depends on the client index, so each client's sequence of items repeats
            // from run to run.
            std::mt19937_64 random(1000 + c);
            httplib::Client http = client(port);
            const std::string device = "load-device-" + std::to_string(c);
            // The cursor advances only after a successful pull. A body without a cursor sets it to
            // -1, which is sent as since=-1 on the next pull.
            long long cursor = 0;
            // Every client's clock starts at the same value and rises by one per item. Copies of
            // one pooled record from different clients can therefore carry older times than the
            // copy already stored.
            long long clock = 1'700'000'000'000LL;
            for (int n = 0; std::chrono::steady_clock::now() < end; ++n) {
                QElapsedTimer timer;
                timer.start();
                bool ok = false;
                // Even iterations push and odd ones pull, so each client starts with a push and
                // then alternates.
                if (n % 2 == 0) {
                    std::vector<Row> rows;
                    for (int i = 0; i < 10; ++i) {
                        // A pool of 5,000 records shared by all clients.
                        rows.push_back(
                            Row { Stores[random() % 6], "rec-" + std::to_string(random() % 5000),
                                randomBytes(random, 12), randomBytes(random, 300), clock++ });
                    }
                    const auto result = http.Post("/api/push",
                        pushBody(rows, 0, rows.size(), device.c_str()), "application/json");
                    ok = result && result->status == 200;
                    if (!ok)
                        note(result ? "push status " + std::to_string(result->status)
                                    : "push: " + httplib::to_string(result.error()));
                } else {
                    const auto result
                        = http.Get("/api/pull?since=" + std::to_string(cursor) + "&limit=100");
                    ok = result && result->status == 200;
                    if (ok)
                        cursor = cursorOf(result->body);
                    else
                        note(result ? "pull status " + std::to_string(result->status)
                                    : "pull: " + httplib::to_string(result.error()));
                }
                // Failed requests are timed and included in the latencies too.
                const double elapsed = ms(timer);
                latencies[c].push_back(elapsed);
                (n % 2 == 0 ? pushLatencies : pullLatencies)[c].push_back(elapsed);
                if (!ok)
                    ++failures;
            }
        });
    }
    // The wall clock starts after all threads are launched and stops once every one has joined;
    // requests per second is derived from it.
    QElapsedTimer wall;
    wall.start();
    for (std::thread &t : threads)
        t.join();
    LoadResult result;
    result.seconds = ms(wall) / 1000;
    auto flatten = [](const std::vector<std::vector<double>> &lists) {
        std::vector<double> out;
        for (const auto &list : lists)
            out.insert(out.end(), list.begin(), list.end());
        return out;
    };
    result.all = percentiles(flatten(latencies));
    result.push = percentiles(flatten(pushLatencies));
    result.pull = percentiles(flatten(pullLatencies));
    result.failures = failures;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // A non-numeric argument reads as 0, which skips the load run.
    const int loadSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const size_t count = argc > 2 ? size_t(std::atoll(argv[2])) : 100000;

    std::mt19937_64 random(42);
    std::vector<Row> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // iv is 12 bytes and data is 280 to 319 bytes, so the base64 form is roughly 400
        // characters per item.
        rows.push_back(Row { Stores[i % 6], uuidLike(random), randomBytes(random, 12),
            randomBytes(random, 280 + random() % 40),
            1'700'000'000'000LL + static_cast<long long>(i) });
    }
    // Bodies are made before the clock starts: the client's work is not the server's.
    std::vector<std::string> bodies;
    // The last batch takes whatever remains: 450 rows give batches of 200, 200 and 50.
    for (size_t from = 0; from < rows.size(); from += 200)
        bodies.push_back(
            pushBody(rows, from, std::min<size_t>(200, rows.size() - from), "bench-device"));

    // Locals are destroyed in reverse order, so the server is terminated before its temporary data
    // folder is removed.
    QTemporaryDir dir;
    Server server;
    if (!server.start(dir.path())) {
        std::fprintf(stderr, "quillor-server did not start\n");
        return 1;
    }
    httplib::Client http = client(server.port);

    QElapsedTimer timer;
    timer.start();
    // Only server work falls inside the timer: the request bodies were already built above.
    for (const std::string &body : bodies) {
        const auto result = http.Post("/api/push", body, "application/json");
        if (!result || result->status != 200) {
            std::fprintf(stderr, "push failed\n");
            return 1;
        }
    }
    const double pushMs = ms(timer);

    std::vector<double> pullTimes;
    size_t pulled = 0;
    for (int round = 0; round < 5; ++round) {
        timer.restart();
        // Each round pulls everything again from cursor 0; pulled keeps only the last round's
        // total.
        long long cursor = 0;
        pulled = 0;
        for (;;) {
            const auto result
                = http.Get("/api/pull?since=" + std::to_string(cursor) + "&limit=500");
            if (!result || result->status != 200) {
                std::fprintf(stderr, "pull failed\n");
                return 1;
            }
            pulled += countItems(result->body);
            cursor = cursorOf(result->body);
            if (!moreOf(result->body))
                break;
        }
        pullTimes.push_back(ms(timer));
    }
    const double pullMs = median(pullTimes);
    if (pulled != rows.size())
        std::fprintf(stderr, "pulled %zu of %zu items\n", pulled, rows.size());

    // The bare SQLite file sits in the same temporary folder as the server's data, so both write
    // to the same disk.
    const auto [insertMs, selectMs]
        = bareSqlite(dir.filePath(QStringLiteral("bare.sqlite")).toStdString(), rows);

    std::printf(
        "%zu items, batches of 200, pages of 500, loopback HTTP, SQLite WAL + synchronous FULL\n",
        count);
    std::printf("  push over HTTP   %8.0f ms   bare SQLite insert %8.0f ms   ratio %.2fx\n", pushMs,
        insertMs, pushMs / insertMs);
    std::printf(
        "  pull over HTTP   %8.0f ms   bare SQLite select %8.0f ms   ratio %.2fx (medians of 5)\n",
        pullMs, selectMs, pullMs / selectMs);
    std::printf("  both             %8.0f ms   bare SQLite        %8.0f ms   ratio %.2fx\n",
        pushMs + pullMs, insertMs + selectMs, (pushMs + pullMs) / (insertMs + selectMs));
    std::fflush(stdout);

    if (loadSeconds > 0) {
        // The load run starts after the throughput rounds, so the server already holds every
        // pushed row when the clients begin.
        const LoadResult load = loadRun(server.port, loadSeconds);
        std::printf("load: 20 clients, push 10 / pull 100 alternating, %.1f s\n", load.seconds);
        std::printf("  %zu requests, %.0f requests/s, %zu failed, latency p50 %.1f ms, p99 %.1f "
                    "ms, max %.1f ms\n",
            load.all.count, double(load.all.count) / load.seconds, load.failures, load.all.p50,
            load.all.p99, load.all.max);
        std::printf("  push: %zu, p50 %.1f ms, p99 %.1f ms; pull: %zu, p50 %.1f ms, p99 %.1f ms\n",
            load.push.count, load.push.p50, load.push.p99, load.pull.count, load.pull.p50,
            load.pull.p99);
        // Lines appear here only for failed requests, one per distinct cause with its count.
        for (const auto &[what, n] : g_notes)
            std::printf("  failed: %s (%d)\n", what.c_str(), n);
    }
    return 0;
}
