/*
 * Builds the server's configuration from the environment and an optional .env file in the data
 * directory, with a non-empty environment variable taking precedence over the file. loadConfig
 * settles DATA_DIR first because the file's location depends on it. It then reads the token, the
 * TLS files, the listen address and port, the database URLs and the auth block window, throwing
 * ConfigError with a readable message for the first value it rejects. The getenv lookup is passed
 * in, so loadConfigFromEnvironment supplies the process environment while other callers can supply
 * their own.
 */
#include "Config.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillor::server {

namespace {

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Accepts names such as SYNC_TOKEN or _x: letters, digits and underscores, not starting with a
// digit.
bool isValidName(std::string_view name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// Only these four spellings count, compared exactly, so "TRUE" or "Yes" read as false.
bool isTrue(std::string_view value)
{
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

// from_chars must consume the whole text, so " 80", "+80" and "80a" are all refused, as is
// anything above 65535.
int readPort(const std::string &text)
{
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
        throw ConfigError("PORT must be a number from 0 to 65535 (it is \"" + text + "\").");
    return port;
}

bool readableFile(const std::string &path)
{
    std::ifstream file(path);
    return file.good();
}

} // namespace

std::string Config::sqlitePath() const
{
    return dataDir + "/quillor-sync.sqlite";
}

std::map<std::string, std::string> parseEnvFile(std::string_view text)
{
    std::map<std::string, std::string> values;
    size_t lineNumber = 0;
    // Lines are split on '\n' only; a trailing '\r' is removed by trim along with the surrounding
    // blanks.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        // "export NAME=value" is read as NAME=value.
        if (line.starts_with("export ") || line.starts_with("export\t"))
            line = trim(line.substr(7));
        const size_t equals = line.find('=');
        const std::string_view name
            = equals == std::string_view::npos ? line : trim(line.substr(0, equals));
        if (equals == std::string_view::npos || !isValidName(name)) {
            throw ConfigError(
                "Line " + std::to_string(lineNumber) + " of the .env file is not NAME=value.");
        }
        std::string_view value = trim(line.substr(equals + 1));
        // Matching quotes are stripped and everything inside them is kept, so NAME="a #b" gives a
        // #b. An unquoted NAME=abc # note gives abc, while abc#note stays whole because only " #"
        // starts a comment.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        } else if (const size_t comment = value.find(" #"); comment != std::string_view::npos) {
            value = trim(value.substr(0, comment));
        }
        // A name given twice keeps its last value.
        values[std::string(name)] = std::string(value);
    }
    return values;
}

bool isLoopbackHost(std::string_view host)
{
    return host == "localhost" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

Config loadConfig(const Getenv &getenv)
{
    Config config;
    config.dataDir = getenv("DATA_DIR").value_or("");
    // An empty or unset DATA_DIR means "data", relative to the working directory.
    if (config.dataDir.empty())
        config.dataDir = "data";
    // Trailing slashes are removed so that paths join with a single "/", but a lone "/" is kept.
    while (config.dataDir.size() > 1 && config.dataDir.back() == '/')
        config.dataDir.pop_back();

    std::map<std::string, std::string> file;
    const std::string envPath = config.dataDir + "/.env";
    std::ifstream in(envPath, std::ios::binary);
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        try {
            file = parseEnvFile(buffer.str());
        } catch (const ConfigError &error) {
            throw ConfigError(envPath + ": " + error.what());
        }
        config.envFile = envPath;
        // Any group or other permission bit (mode & 077) only adds a warning; the file is still
        // used.
        struct stat info { };
        if (::stat(envPath.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
            config.warnings.push_back(envPath
                + " can be read by other users of this machine; "
                  "make it private with: chmod 600 "
                + envPath);
        }
    }
    // A non-empty environment variable wins; an empty one falls back to the file, and a name in
    // neither gives an empty string.
    auto setting = [&](const std::string &name) -> std::string {
        if (std::optional<std::string> value = getenv(name); value && !value->empty())
            return *value;
        const auto it = file.find(name);
        return it == file.end() ? std::string() : it->second;
    };

    config.token = std::string(trim(setting("SYNC_TOKEN")));
    if (config.token.empty()) {
        throw ConfigError("SYNC_TOKEN is not set. Put a random token of at least 32 characters "
                          "into "
            + envPath
            + " (a line SYNC_TOKEN=...) or the environment; "
              "`quillor-server --generate-token` prints a new one.");
    }
    if (config.token.size() < MinTokenLength) {
        throw ConfigError("SYNC_TOKEN is too short (" + std::to_string(config.token.size())
            + " characters); use at least 32 random characters, for example "
              "from `quillor-server --generate-token`.");
    }
    // Only 0x21 to 0x7E are allowed; where char is signed, bytes from 0x80 up are negative and
    // fail the first test.
    for (const char c : config.token) {
        if (c <= 0x20 || c >= 0x7F) {
            throw ConfigError("SYNC_TOKEN may only hold visible ASCII characters (no spaces), "
                              "so that it travels unchanged in an HTTP header.");
        }
    }

    config.tlsCert = setting("TLS_CERT");
    config.tlsKey = setting("TLS_KEY");
    if (config.tlsCert.empty() != config.tlsKey.empty())
        throw ConfigError("TLS_CERT and TLS_KEY go together: set both (HTTPS) or neither.");
    if (config.tls()) {
        if (!readableFile(config.tlsCert))
            throw ConfigError("TLS_CERT " + config.tlsCert + " cannot be read.");
        if (!readableFile(config.tlsKey))
            throw ConfigError("TLS_KEY " + config.tlsKey + " cannot be read.");
    }
    config.allowPlainHttp = isTrue(setting("ALLOW_PLAIN_HTTP"));

    config.host = setting("HOST");
    // Without TLS the default host is loopback, so the plain-HTTP refusal below does not apply to
    // a default setup.
    if (config.host.empty())
        config.host = config.tls() ? "0.0.0.0" : "127.0.0.1";
    const std::string port = setting("PORT");
    config.port = port.empty() ? (config.tls() ? 8443 : 8080) : readPort(port);
    if (!config.tls() && !isLoopbackHost(config.host) && !config.allowPlainHttp) {
        throw ConfigError("Refusing to serve plain HTTP on " + config.host
            + ": the sync token would travel unencrypted. Set TLS_CERT and TLS_KEY, "
              "or listen on 127.0.0.1 behind a TLS proxy, or set ALLOW_PLAIN_HTTP=1 "
              "if a TLS-terminating proxy forwards to this address.");
    }

    config.databaseUrl = setting("DATABASE_URL");
    config.mirrorUrl = setting("MIRROR_DATABASE_URL");

    const std::string window = setting("AUTH_BLOCK_SECONDS");
    if (!window.empty()) {
        double seconds = 0;
        const auto [end, error]
            = std::from_chars(window.data(), window.data() + window.size(), seconds);
        // !(seconds > 0) also rejects NaN, which from_chars can parse from "nan".
        if (error != std::errc() || end != window.data() + window.size() || !(seconds > 0)
            || seconds > 86400) {
            throw ConfigError("AUTH_BLOCK_SECONDS must be a number of seconds from 0 to 86400.");
        }
        // For example, AUTH_BLOCK_SECONDS=1.5 gives 1500 ms; when it is unset, the window stays as
        // Config sets it.
        config.authWindowMs = int64_t(seconds * 1000);
    }
    return config;
}

Config loadConfigFromEnvironment()
{
    return loadConfig([](const std::string &name) -> std::optional<std::string> {
        const char *value = std::getenv(name.c_str());
        // A missing variable becomes nullopt, which setting treats like an empty one.
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace quillor::server
