/*
 * Serves the sync API over cpp-httplib, plain or TLS, turning each /api route into a call on the
 * SyncStore or the optional MirrorWriter and answering in JSON. Every request first passes the
 * pre-routing handler, which resets per-thread state, refuses form bodies and asks the AuthGuard
 * about the token. A refused request that carries a body is parked in t_refusal, so the route or
 * the error handler answers it only after the body has been read. The exception handler records
 * why a request failed, and the logger turns that per-thread state into one line and clears it.
 * The constructor installs every handler; bind() must come before run().
 */
#include "SyncServer.h"

#include "Error.h"
#include "JsonWriter.h"
#include "WireFormat.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#ifndef QUILLOR_SERVER_VERSION
// Used only when the build defines no version; the health route reports this text.
#define QUILLOR_SERVER_VERSION "0.0.0"
#endif

namespace quillor::server {

namespace {

// Connections are served one per worker; keep-alive clients each hold one.
constexpr size_t WorkerThreads = 48;
// cpp-httplib listens with a backlog of 5: twenty devices connecting at once
// would find the queue full and wait a second for their SYN to be resent.
constexpr int ListenBacklog = 256;
// PUT /api/vault refuses a body above 65536 bytes before it parses anything.
constexpr size_t MaxVaultBytes = 64 * 1024;

// Per worker thread: when the current request started, and the reason of a
// failure for the log line.
thread_local std::chrono::steady_clock::time_point t_requestStart {};
// Filled by the exception handler, printed in parentheses by the logger, then cleared for the
// thread's next request.
thread_local std::string t_failure;

// A request refused in pre-routing whose body is still read: the route (or
// the error handler) answers with this instead.
struct Refusal {
    // A status of 0 means nothing was refused; pre-routing resets the whole value at the start of
    // every request.
    int status = 0;
    const char *message = "";
};
// Written in pre-routing and read by the route, error handler or logger of the same request, on
// the same worker thread.
thread_local Refusal t_refusal;

bool answeredRefusal(httplib::Response &res);

// Any Transfer-Encoding header counts as a body (chunked), as does a Content-Length above 0; a
// request with neither has nothing left to drain.
bool hasBody(const httplib::Request &req)
{
    return req.has_header("Transfer-Encoding")
        || req.get_header_value<uint64_t>("Content-Length") > 0;
}

bool isFormBody(const httplib::Request &req)
{
    const std::string type = req.get_header_value("Content-Type");
    // Matched by prefix so that parameters such as "; boundary=..." or "; charset=..." still
    // match.
    return type.starts_with("application/x-www-form-urlencoded")
        || type.starts_with("multipart/form-data");
}

void answer(httplib::Response &res, int status, const QByteArray &json)
{
    res.status = status;
    res.set_content(json.constData(), size_t(json.size()), "application/json");
}

// Builds {"error":"..."} with the message escaped, so a message containing a quote or a non-ASCII
// character still gives valid JSON.
void answerError(httplib::Response &res, int status, std::string_view message)
{
    QByteArray json("{\"error\":");
    appendJsonString(json, message);
    json.append('}');
    answer(res, status, json);
}

// Every /api route except health calls this first; it returns true after writing the parked 401 or
// 429, and the route then stops.
bool answeredRefusal(httplib::Response &res)
{
    if (t_refusal.status == 0)
        return false;
    answerError(res, t_refusal.status, t_refusal.message);
    return true;
}

// Text for answers that no handler wrote, such as a 404 for an unknown path or the 413 that the
// MaxBodyBytes limit causes.
const char *defaultMessage(int status)
{
    switch (status) {
    case 400:
        return "The request could not be read.";
    case 401:
        return "The sync token is missing or not correct.";
    case 404:
        return "Not found.";
    case 405:
        return "This method is not allowed here.";
    case 413:
        return "The request is larger than 32 MiB.";
    case 415:
        return "Send the request body as application/json.";
    case 414:
        return "The address of the request is too long.";
    case 429:
        return "Too many attempts. Wait a minute and try again.";
    default:
        // For example 503 gets the server message and 418 gets "The request failed."
        return status >= 500 ? "The server could not complete the request." : "The request failed.";
    }
}

// A whole number in [0, MaxSafeInteger] from a query value; empty gives the
// fallback.
bool readQueryNumber(const std::string &text, int64_t fallback, int64_t &out)
{
    // A missing query parameter arrives as empty text, so it takes the fallback rather than
    // failing.
    if (text.empty()) {
        out = fallback;
        return true;
    }
    // At most 16 digits, so value * 10 cannot overflow int64: the largest is 9999999999999999, far
    // below 9.2e18.
    if (text.size() > 16)
        return false;
    int64_t value = 0;
    for (const char c : text) {
        // Signs, spaces and decimal points are refused, so "-1", "+5" and "1.0" all fail.
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > MaxSafeInteger)
        return false;
    out = value;
    return true;
}

// The path for the log: printable ASCII only and not too long, so a hostile
// path cannot forge or flood lines.
std::string loggablePath(const std::string &path)
{
    std::string out;
    // Keeps the first 200 bytes; spaces, control characters and bytes outside ASCII become '?', so
    // "/a b" is logged as "/a?b".
    for (const char c : path.substr(0, 200))
        out.push_back(c > 0x20 && c < 0x7F ? c : '?');
    if (path.size() > 200)
        out += "...";
    return out;
}

// UTC time in the form YYYY-MM-DDTHH:MM:SS.mmmZ, used at the start of every log line.
std::string utcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The millisecond part of the current second, from 0 to 999.
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
        % 1000;
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    // 19 characters of date and time, 5 for ".mmmZ" and the NUL need 25 bytes, which fits in 40.
    char buffer[40];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
    // strftime returns the count without the NUL, so the milliseconds are written directly over
    // it.
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", int(ms));
    return buffer;
}

// Wall-clock milliseconds since the epoch, given to putVault as "now"; the AuthGuard gets
// steadyNowMs instead.
int64_t wallNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives access to the listening socket, to widen its backlog after binding.
template <class Base> class Listener : public Base {
public:
    using Base::Base;
    // svr_sock_ is a protected member of the httplib server, so only a subclass can read it.
    int socket() const { return int(this->svr_sock_); }
};

int listeningSocket(httplib::Server &server, bool tls)
{
    // Both objects are created as Listener<...> in the constructor, so these downcasts match the
    // real type only while the tls flag agrees with the one used there; the TLS branch goes
    // through SSLServer first because it derives from Server.
    return tls
        ? static_cast<Listener<httplib::SSLServer> &>(static_cast<httplib::SSLServer &>(server))
              .socket()
        : static_cast<Listener<httplib::Server> &>(server).socket();
}

} // namespace

SyncServer::SyncServer(const Config &config, std::unique_ptr<SyncStore> store,
    std::unique_ptr<MirrorWriter> mirror, LogSink log)
    : m_config(config)
    , m_store(std::move(store))
    , m_mirror(std::move(mirror))
    , m_log(std::move(log))
    , m_guard(config.token, config.authWindowMs, steadyNowMs)
{
    if (config.tls()) {
        auto tls = std::make_unique<Listener<httplib::SSLServer>>(
            config.tlsCert.c_str(), config.tlsKey.c_str());
        if (!tls->is_valid()) {
            throw ConfigError("The TLS certificate " + config.tlsCert + " or key " + config.tlsKey
                + " could not be loaded (PEM files that belong together?).");
        }
        // Clients that offer only versions older than TLS 1.2 fail the handshake.
        SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_2_VERSION);
        m_http = std::move(tls);
    } else {
        m_http = std::make_unique<Listener<httplib::Server>>();
    }
    // Handlers are registered here, before bind() and run() can be called.
    install();
}

SyncServer::~SyncServer() = default;

std::string SyncServer::url(int port) const
{
    const bool ipv6 = m_config.host.find(':') != std::string::npos;
    return std::string(m_config.tls() ? "https://" : "http://")
        + (ipv6 ? "[" + m_config.host + "]" : m_config.host) + ":" + std::to_string(port);
}

int SyncServer::bind()
{
    int port = -1;
    // With port 0 httplib picks a free port and returns it, or -1 on failure.
    if (m_config.port == 0)
        port = m_http->bind_to_any_port(m_config.host);
    else if (m_http->bind_to_port(m_config.host, m_config.port))
        port = m_config.port;
    if (port >= 0)
        ::listen(listeningSocket(*m_http, m_config.tls()), ListenBacklog);
    return port;
}

bool SyncServer::run()
{
    // Blocks and serves until stop() is called; it needs a successful bind() first.
    return m_http->listen_after_bind();
}

void SyncServer::stop()
{
    m_http->stop();
}

void SyncServer::install()
{
    httplib::Server &http = *m_http;
    // httplib calls this to make its task queue: 48 workers, each serving one connection at a
    // time.
    http.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
    // A larger body is refused with 413, whose text comes from defaultMessage.
    http.set_payload_max_length(MaxBodyBytes);
    http.set_keep_alive_max_count(1000);
    http.set_tcp_nodelay(true);
    // Sent on every answer, including errors and health.
    http.set_default_headers(
        { { "Cache-Control", "no-store" }, { "X-Content-Type-Options", "nosniff" } });

    http.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        // Worker threads are reused across requests, so all per-thread state is reset first;
        // otherwise a previous request's refusal or failure would carry over.
        t_requestStart = std::chrono::steady_clock::now();
        t_failure.clear();
        t_refusal = {};
        // Health and paths outside /api need no token; a non-/api path goes on to routing, finds
        // no route and becomes a 404 in the error handler.
        if (!req.path.starts_with("/api/") || req.path == "/api/health")
            return httplib::Server::HandlerResponse::Unhandled;
        // Checked before the token, so even an unauthenticated form request gets 415.
        if (isFormBody(req)) {
            // cpp-httplib would parse it as a form (and refuse it past 8 KiB
            // as too large); nothing here takes forms.
            answerError(res, 415, "Send the request body as application/json.");
            // The connection closes after this answer, because this path does not continue to a
            // route that reads the body.
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        switch (m_guard.check(req.remote_addr, req.get_header_value("Authorization"))) {
        case AuthGuard::Verdict::Allowed:
            return httplib::Server::HandlerResponse::Unhandled;
        case AuthGuard::Verdict::WrongToken:
            t_refusal = { 401, "The sync token is missing or not correct." };
            break;
        case AuthGuard::Verdict::Blocked:
            t_refusal = { 429, "Too many attempts. Wait a minute and try again." };
            break;
        }
        // A refusal with a body continues to routing, where the route reads the body and
        // answeredRefusal sends the refusal.
        if (hasBody(req)) {
            // The body is read (within the size limit) and dropped, so the
            // connection stays in step; the route answers the refusal.
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // With no body to drain, the refusal is answered here and routing is skipped.
        answerError(res, t_refusal.status, t_refusal.message);
        return httplib::Server::HandlerResponse::Handled;
    });

    http.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        // A refused request to a path that does not exist is still refused.
        if (t_refusal.status != 0 && res.status == 404) {
            answerError(res, t_refusal.status, t_refusal.message);
            return;
        }
        // Answers our handlers wrote keep their own text.
        if (res.body.empty())
            answerError(res, res.status, defaultMessage(res.status));
    });

    http.set_exception_handler(
        [](const httplib::Request &, httplib::Response &res, std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const Error &error) {
                // The client sees only the generic 500 text; the reason goes to t_failure, which
                // the logger appends to the request's line.
                t_failure = error.message().toStdString();
            } catch (const std::exception &error) {
                t_failure = error.what();
            } catch (...) {
                t_failure = "unknown failure";
            }
            answerError(res, 500, "The server could not complete the request. Its log says why.");
        });

    http.set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        long long ms = 0;
        // When pre-routing did not stamp a start time for this request, the time is logged as 0
        // ms.
        if (t_requestStart != std::chrono::steady_clock::time_point {}) {
            ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - t_requestStart)
                     .count();
        }
        // Fields are separated by spaces, with '-' for an empty method, path or address, for
        // example "<time> GET /api/pull 200 12 ms -".
        std::string line = utcNow() + ' ' + (req.method.empty() ? "-" : req.method) + ' '
            + (req.path.empty() ? std::string("-") : loggablePath(req.path)) + ' '
            + std::to_string(res.status) + ' ' + std::to_string(ms) + " ms "
            + (req.remote_addr.empty() ? "-" : req.remote_addr);
        if (!t_failure.empty())
            line += " (" + t_failure + ")";
        // Cleared so that a later request on this thread, possibly one without a start stamp, does
        // not report this request's time or failure.
        t_requestStart = {};
        t_failure.clear();
        m_log(line);
    });

    // Needs no token; the answer is like {"app":"quillor-sync","version":"0.0.0","mirror":false},
    // where mirror tells whether a MirrorWriter is set up.
    http.Get("/api/health", [this](const httplib::Request &, httplib::Response &res) {
        QByteArray json("{\"app\":\"");
        json.append(AppName);
        json.append("\",\"version\":\"" QUILLOR_SERVER_VERSION "\",\"mirror\":");
        json.append(m_mirror ? "true" : "false");
        json.append('}');
        answer(res, 200, json);
    });

    http.Get("/api/vault", [this](const httplib::Request &, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        const std::optional<StoredVault> vault = m_store->vault();
        if (!vault) {
            answerError(res, 404, "This server holds no Quillor data yet.");
            return;
        }
        QByteArray json("{\"data\":");
        // The stored text is written out verbatim as the value of "data"; it passed checkVaultBody
        // when it was put.
        json.append(vault->json.data(), qsizetype(vault->json.size()));
        json.append(",\"updatedAt\":");
        records::JsonWriter::appendInteger(json, vault->updatedAt);
        json.append('}');
        answer(res, 200, json);
    });

    http.Put("/api/vault", [this](const httplib::Request &req, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        try {
            // The size is checked before parsing, so an oversized body is never parsed.
            if (req.body.size() > MaxVaultBytes)
                throw BadRequest("The wrapped key is larger than 64 KiB.");
            checkVaultBody(req.body);
        } catch (const BadRequest &error) {
            answerError(res, 400, error.what());
            return;
        }
        // Following SyncStore, the returned version is max(now, last version + 1).
        const int64_t updatedAt = m_store->putVault(req.body, wallNowMs());
        QByteArray json("{\"updatedAt\":");
        records::JsonWriter::appendInteger(json, updatedAt);
        json.append('}');
        answer(res, 200, json);
    });

    http.Post("/api/push", [this](const httplib::Request &req, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        std::vector<WireItem> items;
        try {
            items = parsePushBody(req.body);
        } catch (const BadRequest &error) {
            answerError(res, 400, error.what());
            return;
        }
        // The store takes the items in one transaction; result.current holds the server's copies
        // of records whose pushed copy was not newer.
        const PushResult result = m_store->push(items);
        QByteArray json("{\"accepted\":");
        records::JsonWriter::appendInteger(json, qint64(result.accepted));
        json.append(",\"current\":[");
        for (size_t i = 0; i < result.current.size(); ++i) {
            if (i > 0)
                json.append(',');
            appendItemJson(json, result.current[i]);
        }
        json.append("]}");
        answer(res, 200, json);
    });

    http.Get("/api/pull", [this](const httplib::Request &req, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        int64_t since = 0;
        int64_t limit = 0;
        // A missing since means 0, a pull from the start.
        if (!readQueryNumber(req.get_param_value("since"), 0, since)) {
            answerError(res, 400, "since must be a cursor: a whole number from 0.");
            return;
        }
        // A missing limit means DefaultPullLimit (500); 0 is refused.
        if (!readQueryNumber(req.get_param_value("limit"), DefaultPullLimit, limit) || limit < 1) {
            answerError(res, 400, "limit must be a whole number from 1 (at most 1000 are sent).");
            return;
        }
        // Clamped to MaxPullLimit, so limit=5000 pulls 1000; after the clamp the cast to int
        // cannot overflow.
        const PullPage page = m_store->pull(since, int(std::min<int64_t>(limit, MaxPullLimit)));
        QByteArray json;
        // Reserves 512 bytes per item plus 64 for the envelope, as an estimate to cut down
        // reallocation.
        json.reserve(qsizetype(page.items.size()) * 512 + 64);
        json.append("{\"items\":[");
        for (size_t i = 0; i < page.items.size(); ++i) {
            if (i > 0)
                json.append(',');
            appendItemJson(json, page.items[i]);
        }
        json.append("],\"cursor\":");
        records::JsonWriter::appendInteger(json, page.cursor);
        json.append(",\"more\":");
        json.append(page.more ? "true" : "false");
        json.append('}');
        answer(res, 200, json);
    });

    http.Post("/api/mirror", [this](const httplib::Request &req, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        // Answers 409 when the server was started without a MirrorWriter.
        if (!m_mirror) {
            answerError(res, 409,
                "This server has no readable PostgreSQL copy set up. Add "
                "MIRROR_DATABASE_URL to its settings first.");
            return;
        }
        MirrorRequest request;
        try {
            request = parseMirrorBody(req.body);
        } catch (const BadRequest &error) {
            answerError(res, 400, error.what());
            return;
        }
        m_mirror->apply(request);
        // The counts come from the request, not from how many rows the mirror actually changed.
        QByteArray json("{\"upserted\":");
        records::JsonWriter::appendInteger(json, qint64(request.upserts.size()));
        json.append(",\"deleted\":");
        records::JsonWriter::appendInteger(json, qint64(request.deletes.size()));
        json.append('}');
        answer(res, 200, json);
    });

    http.Delete("/api/everything", [this](const httplib::Request &req, httplib::Response &res) {
        if (answeredRefusal(res))
            return;
        // Exactly one confirm parameter, equal to "erase": "?confirm=erase&confirm=erase" and
        // "?confirm=yes" are both refused.
        if (req.get_param_value_count("confirm") != 1
            || req.get_param_value("confirm") != "erase") {
            answerError(res, 400, "Erasing everything needs ?confirm=erase.");
            return;
        }
        // The store is erased before the mirror, and the mirror only when one is configured.
        m_store->eraseEverything();
        if (m_mirror)
            m_mirror->eraseEverything();
        answer(res, 200, QByteArray("{\"erased\":true}"));
    });
}

} // namespace quillor::server
