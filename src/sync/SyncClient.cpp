/*
 * Blocking JSON client for the sync server's HTTP API. Each public call goes through request(),
 * which prefixes "/api" to the path, sends with the bearer token where asked, waits for the reply
 * in a local event loop and returns the body as a JSON object. Failures are thrown as Error of
 * kind Sync, with a sub-kind ("offline", "notQuillor", "auth", "tooMany", "notFound", "server")
 * that callers can branch on, as getVault() does for a missing vault. The optional m_offline check
 * refuses before any network use.
 */
#include "SyncClient.h"

#include "Error.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace quillor::sync {

namespace {

Error syncError(const QString &kind, const QString &message)
{
    return Error(Error::Kind::Sync, message, kind);
}

QString errorText(const QJsonObject &body)
{
    const QJsonValue error = body.value(QStringLiteral("error"));
    return error.isString() && !error.toString().trimmed().isEmpty() ? error.toString() : QString();
}

} // namespace

SyncClient::SyncClient(const QString &url, const QString &token, int timeoutMs)
    : m_url(url)
    , m_token(token.trimmed().toUtf8())
    , m_timeoutMs(timeoutMs)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // Each reply is owned by a unique_ptr in request(), so the manager must not delete it as well.
    m_network->setAutoDeleteReplies(false);
}

SyncClient::~SyncClient() = default;

QJsonObject SyncClient::request(const QByteArray &verb, const QString &path, const QByteArray &body,
    bool withToken, int *statusOut)
{
    if (m_offline && m_offline())
        throw syncError(QStringLiteral("offline"),
            QStringLiteral("You are offline. Changes are kept and will sync later."));
    // The stored base URL has had any trailing "/api" removed by normalisation, so it is added
    // back here exactly once.
    QNetworkRequest request(QUrl(m_url + QLatin1String("/api") + path));
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are not followed, so the bearer token is never resent to another location; a 3xx
    // status then fails as a "server" error below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-store");
    // Rows are ciphertext and barely compress, while a server asked for
    // brotli spends most of a pull page's time compressing it.
    request.setRawHeader("Accept-Encoding", "identity");
    if (withToken)
        request.setRawHeader("Authorization", "Bearer " + m_token);
    // GET and DELETE pass a null QByteArray, so they send no content type.
    if (!body.isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(m_network->sendCustomRequest(request, verb, body));
    // User input is held back while waiting, but timers and other events still run, so the
    // transfer timeout can end the wait.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer arrived, as on a refused connection or a transfer timeout, so
    // this is reported as offline.
    if (!statusValue.isValid())
        throw syncError(QStringLiteral("offline"),
            QStringLiteral("Can't reach your sync server. Check the address and that the server is running."));
    const int status = statusValue.toInt();
    if (statusOut)
        *statusOut = status;
    const QByteArray answer = reply->readAll();
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    const bool success = status >= 200 && status < 300;
    // A valid JSON object is demanded only on success. Error answers may carry any body; their
    // object is then empty and the default messages below apply.
    if (success && (parseError.error != QJsonParseError::NoError || !document.isObject()))
        throw syncError(QStringLiteral("notQuillor"), QStringLiteral("That address doesn't look like a Quillor sync server."));
    const QJsonObject object = document.object();
    // 401 is checked before any body text, so the server's own message is never shown for a wrong
    // token.
    if (status == 401)
        throw syncError(QStringLiteral("auth"), QStringLiteral("The sync token is not correct."));
    if (status == 429) {
        const QString text = errorText(object);
        throw syncError(QStringLiteral("tooMany"),
            text.isEmpty() ? QStringLiteral("Too many attempts. Wait a minute and try again.") : text);
    }
    if (status == 404) {
        const QString text = errorText(object);
        throw syncError(QStringLiteral("notFound"), text.isEmpty() ? QStringLiteral("Not found on the sync server.") : text);
    }
    if (!success) {
        const QString text = errorText(object);
        throw syncError(QStringLiteral("server"),
            text.isEmpty() ? QStringLiteral("The sync server answered with an error (%1).").arg(status) : text);
    }
    return object;
}

QJsonObject SyncClient::health()
{
    QJsonObject answer = request("GET", QStringLiteral("/health"), QByteArray(), false);
    if (answer.value(QStringLiteral("app")).toString() != QLatin1String("quillor-sync"))
        throw syncError(QStringLiteral("notQuillor"), QStringLiteral("That address doesn't look like a Quillor sync server."));
    return answer;
}

std::optional<ServerVault> SyncClient::getVault()
{
    QJsonObject answer;
    try {
        answer = request("GET", QStringLiteral("/vault"), QByteArray(), true);
    } catch (const Error &failure) {
        // A 404 on the vault means no password record exists yet, which is a normal answer here;
        // every other failure propagates unchanged.
        if (failure.subKind() == QLatin1String("notFound"))
            return std::nullopt;
        throw;
    }
    ServerVault vault;
    try {
        // A record that will not decode is reported as a server fault rather than as a crypto
        // error.
        vault.key = crypto::WrappedKey::fromTransport(answer.value(QStringLiteral("data")).toObject());
    } catch (const Error &) {
        throw syncError(QStringLiteral("server"), QStringLiteral("The sync server holds a damaged password record."));
    }
    vault.updatedAt = answer.value(QStringLiteral("updatedAt"));
    return vault;
}

QJsonValue SyncClient::putVault(const crypto::WrappedKey &key)
{
    return request("PUT", QStringLiteral("/vault"), key.toTransportJson(), true).value(QStringLiteral("updatedAt"));
}

QJsonArray SyncClient::push(const QJsonArray &items)
{
    const QByteArray body = QJsonDocument(QJsonObject { { QStringLiteral("items"), items } }).toJson(QJsonDocument::Compact);
    // A missing "current" field gives an empty array rather than an error.
    return request("POST", QStringLiteral("/push"), body, true).value(QStringLiteral("current")).toArray();
}

PullPage SyncClient::pull(qint64 since, int limit)
{
    const QJsonObject answer = request("GET",
        QStringLiteral("/pull?since=%1&limit=%2").arg(since).arg(limit), QByteArray(), true);
    return readPullPage(answer, since);
}

void SyncClient::mirror(const QJsonArray &upserts, const QJsonArray &deletes, bool replaceAll)
{
    const QJsonObject body { { QStringLiteral("upserts"), upserts }, { QStringLiteral("deletes"), deletes },
        { QStringLiteral("replaceAll"), replaceAll } };
    request("POST", QStringLiteral("/mirror"), QJsonDocument(body).toJson(QJsonDocument::Compact), true);
}

void SyncClient::eraseEverything()
{
    // The confirm=erase query is part of the path, so the request is sent exactly as written, with
    // the token.
    request("DELETE", QStringLiteral("/everything?confirm=erase"), QByteArray(), true);
}

} // namespace quillor::sync
