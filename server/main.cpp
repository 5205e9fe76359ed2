// quillor-server: the sync server for Quillor devices. One executable,
// configured from the environment and DATA_DIR/.env (see Config.h and
// docs/sync-server.md).

#include "Config.h"
#include "Error.h"
#include "MirrorWriter.h"
#include "PostgresSyncStore.h"
#include "SqliteSyncStore.h"
#include "SyncServer.h"

#include <openssl/rand.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

#ifndef QUILLOR_SERVER_VERSION
// Printed by --version and in the start-up line; a build that defines QUILLOR_SERVER_VERSION
// replaces this value.
#define QUILLOR_SERVER_VERSION "0.0.0"
#endif

namespace {

using namespace quillor::server;

constexpr const char *Usage
    = "Usage: quillor-server [--check-config | --generate-token | --version | --help]\n"
      "\n"
      "The sync server for Quillor. It keeps the encrypted rows that your devices\n"
      "send, and optionally a readable copy in PostgreSQL.\n"
      "\n"
      "Settings come from the environment and from DATA_DIR/.env (the environment\n"
      "wins):\n"
      "  SYNC_TOKEN           required: the token your devices send (32+ characters)\n"
      "  DATA_DIR             folder for the database and .env (default ./data)\n"
      "  HOST, PORT           where to listen (default 127.0.0.1:8080 for plain HTTP,\n"
      "                       0.0.0.0:8443 with TLS)\n"
      "  TLS_CERT, TLS_KEY    certificate and key (PEM): serve HTTPS\n"
      "  ALLOW_PLAIN_HTTP=1   plain HTTP on a public address, for a TLS proxy in front\n"
      "  DATABASE_URL         keep the encrypted store in PostgreSQL instead of SQLite\n"
      "  MIRROR_DATABASE_URL  PostgreSQL database for the readable copy\n"
      "\n"
      "Options:\n"
      "  --check-config    check the settings and the databases, then exit\n"
      "  --generate-token  print a new random SYNC_TOKEN line for the .env file\n"
      "  --version         print the version\n"
      "  --help            show this text\n"
      "\n"
      "The setup guide is docs/sync-server.md.\n";

// Passed to SyncServer as its log sink; the text and its newline go out in a single fwrite call
// rather than two.
void logLine(std::string_view line)
{
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Every setup failure exits with status 2, the same status an unknown option gets; a server whose
// run() reports failure exits with 1 instead.
int fail(const std::string &message)
{
    std::fprintf(stderr, "quillor-server: %s\n", message.c_str());
    return 2;
}

// Draws 32 bytes from OpenSSL and writes each as two lowercase hex digits, high half first, so the
// token is 64 characters; the byte 0xA7, for example, becomes "a7". An empty string means
// RAND_bytes failed.
std::string generateToken()
{
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    std::string token;
    static constexpr char Hex[] = "0123456789abcdef";
    for (const unsigned char b : bytes) {
        token.push_back(Hex[b >> 4]);
        token.push_back(Hex[b & 15]);
    }
    return token;
}

// A non-empty DATABASE_URL selects PostgreSQL and DATA_DIR is not touched; otherwise DATA_DIR is
// created with mode 0700, an existing one is accepted through EEXIST, and the SQLite file lives
// inside it.
std::unique_ptr<SyncStore> openStore(const Config &config)
{
    if (!config.databaseUrl.empty())
        return std::make_unique<PostgresSyncStore>(config.databaseUrl);
    if (::mkdir(config.dataDir.c_str(), 0700) != 0 && errno != EEXIST)
        throw ConfigError(
            "DATA_DIR " + config.dataDir + " cannot be created: " + std::strerror(errno));
    return std::make_unique<SqliteSyncStore>(config.sqlitePath());
}

} // namespace

int main(int argc, char **argv)
{
    bool checkOnly = false;
    // --help, --version and --generate-token act and exit at once, so options after them are never
    // read; --check-config only sets a flag and lets the scan go on.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("quillor-server %s\n", QUILLOR_SERVER_VERSION);
            return 0;
        }
        if (arg == "--generate-token") {
            const std::string token = generateToken();
            if (token.empty())
                return fail("No secure random source is available.");
            std::printf("SYNC_TOKEN=%s\n", token.c_str());
            return 0;
        }
        if (arg == "--check-config") {
            checkOnly = true;
            continue;
        }
        std::fprintf(stderr, "quillor-server: unknown option %s\n\n%s", arg.c_str(), Usage);
        return 2;
    }

    // Everything the server creates is private to its user.
    ::umask(077);
    // SIGINT and SIGTERM are taken by one thread below; a client that goes
    // away mid-answer must not end the process.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking in the main thread before any other thread starts means every later thread inherits
    // the mask, so the two signals stay pending until the stopper thread's sigwait takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Config config;
    std::unique_ptr<SyncServer> server;
    std::string storeText, mirrorText;
    // Config, store, mirror and server are all built even for --check-config, so the check also
    // catches failures in opening the store or constructing the server; only the mirror's check()
    // is limited to that mode.
    try {
        config = loadConfigFromEnvironment();
        for (const std::string &warning : config.warnings)
            std::fprintf(stderr, "quillor-server: warning: %s\n", warning.c_str());
        std::unique_ptr<SyncStore> store = openStore(config);
        storeText = store->description();
        std::unique_ptr<MirrorWriter> mirror;
        if (!config.mirrorUrl.empty()) {
            mirror = std::make_unique<MirrorWriter>(config.mirrorUrl);
            mirrorText = mirror->description();
            if (checkOnly)
                mirror->check();
        }
        server = std::make_unique<SyncServer>(config, std::move(store), std::move(mirror), logLine);
    } catch (const ConfigError &error) {
        return fail(error.what());
    } catch (const quillor::Error &error) {
        return fail(error.message().toStdString());
    } catch (const std::exception &error) {
        return fail(error.what());
    }

    if (checkOnly) {
        std::printf("Settings are fine.\n"
                    "  settings file: %s\n"
                    "  listen:        %s:%d (%s)\n"
                    "  store:         %s\n"
                    "  readable copy: %s\n",
            config.envFile.empty() ? "(none; environment only)" : config.envFile.c_str(),
            config.host.c_str(), config.port, config.tls() ? "HTTPS" : "plain HTTP",
            storeText.c_str(), mirrorText.empty() ? "off" : mirrorText.c_str());
        return 0;
    }

    // A negative result means nothing could be bound; the port returned, not config.port, is the
    // one shown in the listening line.
    const int port = server->bind();
    if (port < 0) {
        return fail("Cannot listen on " + config.host + ":" + std::to_string(config.port)
            + " (in use, or not an address of this machine).");
    }
    std::fprintf(stderr, "quillor-server %s listening on %s (store: %s; readable copy: %s)\n",
        QUILLOR_SERVER_VERSION, server->url(port).c_str(), storeText.c_str(),
        mirrorText.empty() ? "off" : mirrorText.c_str());
    std::fflush(stderr);

    // Captures the signal set by value and the server by reference; on SIGINT or SIGTERM it calls
    // stop() on the server that run() below is serving.
    std::thread stopper([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        server->stop();
    });
    const bool served = server->run();
    // When listening ended by itself, wake the stopper thread.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "quillor-server stopped\n");
    return served ? 0 : 1;
}
