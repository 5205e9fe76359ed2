#pragma once

// The real quillor-server started for a test: a private DATA_DIR with a
// `.env` holding the token, PORT 0 on a loopback address (the server picks a
// free port and names it in its start-up line), and an HTTP(S) client for
// it. The process is stopped when the object goes; its log stays readable.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace quillor::testing {

struct Reply {
    int status = 0; // 0: no answer at all
    QByteArray body;
    std::multimap<std::string, std::string> headers;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QString error() const { return json().value(QStringLiteral("error")).toString(); }
    std::string header(const std::string &name) const;
};

class ServerProcess {
public:
    static QString executable();
    static QByteArray defaultToken()
    {
        return QByteArrayLiteral("test-token-0123456789abcdef-0123456789");
    }

    ServerProcess();
    ~ServerProcess();

    // Settings for the next start, beside the defaults (DATA_DIR, PORT=0,
    // HOST=127.0.0.1, the token in .env).
    void set(const QString &name, const QString &value) { m_env.insert(name, value); }
    void setToken(const QByteArray &token) { m_token = token; }
    void setCaCertificate(const QString &path) { m_caCertificate = path; }

    // Starts and waits for the start-up line; false (and the log says why)
    // when the process ended or did not report.
    bool start();
    void stop();
    // Runs the executable with arguments and the same settings to its end.
    int runToEnd(const QStringList &arguments, QByteArray *output);

    int port() const { return m_port; }
    QString dataDir() const { return m_dir.path(); }
    QByteArray log();

    Reply request(const char *method, const std::string &path, const QByteArray &body = {},
        const QByteArray *token = nullptr);
    Reply get(const std::string &path) { return request("GET", path); }
    Reply post(const std::string &path, const QByteArray &body)
    {
        return request("POST", path, body);
    }

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QByteArray m_token = defaultToken();
    QString m_caCertificate;
    QProcess m_process;
    QByteArray m_log;
    int m_port = -1;
    bool m_tls = false;
};

} // namespace quillor::testing
