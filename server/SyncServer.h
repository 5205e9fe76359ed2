#pragma once

// The HTTP side of quillor-server: the routes under /api, the bearer token
// on everything but health, JSON answers with Cache-Control: no-store, and
// one log line per request (time, method, path, status, milliseconds, client
// address; never a token, a query value or a body).

#include "AuthGuard.h"
#include "Config.h"
#include "MirrorWriter.h"
#include "SyncStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace quillor::server {

inline constexpr size_t MaxBodyBytes = 32u * 1024 * 1024;
inline constexpr int MaxPullLimit = 1000;
inline constexpr int DefaultPullLimit = 500;
inline constexpr const char *AppName = "quillor-sync";

class SyncServer {
public:
    using LogSink = std::function<void(std::string_view line)>;

    // The mirror writer may be null (no readable copy configured). Throws
    // ConfigError when the TLS certificate or key cannot be loaded.
    SyncServer(const Config &config, std::unique_ptr<SyncStore> store,
        std::unique_ptr<MirrorWriter> mirror, LogSink log);
    ~SyncServer();

    // Binds the listening socket; returns the port (PORT 0 picks one) or -1.
    int bind();
    // Serves until stop(); returns false when listening failed.
    bool run();
    // Safe from any thread.
    void stop();

    std::string url(int port) const;

private:
    void install();

    Config m_config;
    std::unique_ptr<SyncStore> m_store;
    std::unique_ptr<MirrorWriter> m_mirror;
    LogSink m_log;
    AuthGuard m_guard;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace quillor::server
