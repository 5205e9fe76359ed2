#pragma once

// The server's settings, from the environment and the `.env` file in
// DATA_DIR (the environment wins over the file):
//
//   SYNC_TOKEN           required, at least 32 characters: the bearer token
//   DATA_DIR             where the SQLite file and `.env` live (default ./data)
//   HOST, PORT           where to listen (default 127.0.0.1:8080 for plain
//                        HTTP, 0.0.0.0:8443 with TLS); PORT 0 picks a free port
//   TLS_CERT, TLS_KEY    PEM files: serve HTTPS
//   ALLOW_PLAIN_HTTP=1   plain HTTP on a non-loopback address (behind a
//                        TLS-terminating proxy only)
//   DATABASE_URL         keep the encrypted store in PostgreSQL instead
//   MIRROR_DATABASE_URL  PostgreSQL database for the readable copy
//   AUTH_BLOCK_SECONDS   how long failed tokens are counted and an address is
//                        then blocked (default 60)
//
// Reading never starts anything; validate() names the first problem in a
// sentence the server prints when it refuses to start.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillor::server {

inline constexpr size_t MinTokenLength = 32;

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Config {
    std::string token;
    std::string dataDir;
    std::string envFile; // the `.env` that was read, or empty
    std::string host;
    int port = 0;
    std::string tlsCert;
    std::string tlsKey;
    bool allowPlainHttp = false;
    std::string databaseUrl;
    std::string mirrorUrl;
    int64_t authWindowMs = 60'000;
    std::vector<std::string> warnings;

    bool tls() const { return !tlsCert.empty(); }
    std::string sqlitePath() const;
};

using Getenv = std::function<std::optional<std::string>(const std::string &name)>;

// KEY=value lines; blank lines and lines starting with # are skipped, an
// optional "export " prefix is allowed, and a value may be wrapped in single
// or double quotes. Throws ConfigError naming the line of a malformed entry.
std::map<std::string, std::string> parseEnvFile(std::string_view text);

// Reads and checks the settings. Throws ConfigError.
Config loadConfig(const Getenv &getenv);
// The process environment.
Config loadConfigFromEnvironment();

bool isLoopbackHost(std::string_view host);

} // namespace quillor::server
