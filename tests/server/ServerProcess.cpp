/*
 * Starts the sync server as a child process for tests and talks to it over HTTP or HTTPS. The data
 * folder, the generated .env holding the token, and an environment cleared of inherited settings
 * all come from the object. `start` reads the actual port from the server's output and must
 * succeed before `request` can reach it. `runToEnd` runs the same executable once with arguments
 * and collects its output. The output of the long-running process builds up in m_log across start,
 * stop and log.
 */
#include "ServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <httplib.h>

#include <csignal>
#include <sys/prctl.h>

namespace quillor::testing {

std::string Reply::header(const std::string &name) const
{
    const auto it = headers.find(name);
    // A missing header gives an empty string, not an error.
    return it == headers.end() ? std::string() : it->second;
}

QString ServerProcess::executable()
{
    return QString::fromLocal8Bit(qgetenv("QUILLOR_SERVER_EXECUTABLE"));
}

ServerProcess::ServerProcess()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test, also when the test process is killed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

ServerProcess::~ServerProcess()
{
    stop();
}

QProcessEnvironment ServerProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so that settings from the developer's shell can't reach the server under test.
    for (const QString &name : { QStringLiteral("SYNC_TOKEN"), QStringLiteral("DATABASE_URL"),
             QStringLiteral("MIRROR_DATABASE_URL"), QStringLiteral("TLS_CERT"),
             QStringLiteral("TLS_KEY"), QStringLiteral("HOST"), QStringLiteral("PORT"),
             QStringLiteral("ALLOW_PLAIN_HTTP") }) {
        env.remove(name);
    }
    env.insert(QStringLiteral("DATA_DIR"), m_dir.path());
    // Port 0 lets the system choose a free port, and `start` reads it back from the log.
    env.insert(QStringLiteral("PORT"), QStringLiteral("0"));
    env.insert(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    // Inserted last, so the test's own values replace the defaults above, HOST and PORT included.
    env.insert(m_env);
    return env;
}

bool ServerProcess::start()
{
    QFile envFile(m_dir.filePath(QStringLiteral(".env")));
    if (!envFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    envFile.write("# written by the test\nSYNC_TOKEN=" + m_token + "\n");
    envFile.close();
    // Permissions are narrowed only after writing, so the token briefly sits in a file with
    // default permissions.
    envFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // HTTPS is chosen only when the test gave the server a certificate.
    m_tls = m_env.contains(QStringLiteral("TLS_CERT"));
    m_log.clear();
    m_process.setProcessEnvironment(environment());
    m_process.start(executable(), {});
    static const QRegularExpression listening(QStringLiteral("listening on https?://[^ ]*:(\\d+)"));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        // Polls in 200 ms steps, so an exit or the listening line is noticed quickly. The whole
        // log is matched again each time, since the line may arrive in pieces.
        m_process.waitForReadyRead(200);
        m_log += m_process.readAll();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_log));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
        // A server that exits before listening fails at once, without waiting out the 15 s.
        if (m_process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void ServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // If the server has not ended 10 s after SIGTERM, it is killed.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    // The last output is kept for the test to read after the stop.
    m_log += m_process.readAll();
}

int ServerProcess::runToEnd(const QStringList &arguments, QByteArray *output)
{
    QFile envFile(m_dir.filePath(QStringLiteral(".env")));
    if (envFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Without a token the .env is left empty, so the command sees no SYNC_TOKEN.
        if (!m_token.isEmpty())
            envFile.write("SYNC_TOKEN=" + m_token + "\n");
        envFile.close();
        envFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // A separate QProcess, so a server started by `start` is left alone.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment());
    process.start(executable(), arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        // After a timeout, `output` is left unchanged.
        return -1;
    }
    *output = process.readAll();
    // A crash gives -1, so a test cannot mistake it for an exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray ServerProcess::log()
{
    // Drains output not yet read, so the log is current even between polls.
    m_log += m_process.readAll();
    return m_log;
}

Reply ServerProcess::request(
    const char *method, const std::string &path, const QByteArray &body, const QByteArray *token)
{
    std::unique_ptr<httplib::ClientImpl> client;
    if (m_tls) {
        auto tls = std::make_unique<httplib::SSLClient>("127.0.0.1", m_port);
        tls->set_ca_cert_path(m_caCertificate.toStdString().c_str());
        // The server's certificate is checked against m_caCertificate, so a test certificate that
        // fails that check makes the request fail.
        tls->enable_server_certificate_verification(true);
        client = std::move(tls);
    } else {
        client = std::make_unique<httplib::ClientImpl>("127.0.0.1", m_port);
    }
    client->set_tcp_nodelay(true);
    client->set_read_timeout(30, 0);
    client->set_write_timeout(30, 0);
    httplib::Headers headers;
    // A given token replaces m_token. A pointer to an empty array sends no Authorization header at
    // all.
    const QByteArray &bearer = token ? *token : m_token;
    if (!bearer.isEmpty())
        headers.emplace("Authorization", "Bearer " + bearer.toStdString());

    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    // A null body sends neither body nor Content-Type. An empty but non-null one still sends the
    // JSON header.
    if (!body.isNull()) {
        request.body = body.toStdString();
        request.set_header("Content-Type", "application/json");
    }
    Reply reply;
    // When the connection or TLS handshake fails, the Reply keeps its default fields.
    if (httplib::Result result = client->send(request)) {
        reply.status = result->status;
        reply.body = QByteArray::fromStdString(result->body);
        for (const auto &[name, value] : result->headers)
            reply.headers.emplace(name, value);
    }
    return reply;
}

} // namespace quillor::testing
