/*
 * Turns a sync server address as typed into the stored base URL, decides whether it may be used,
 * and strips the scheme again for display. problem() runs normalise() first and then checks the
 * host of that result, so the plain-http rule judges the same host the client will contact.
 * isLocalHost() accepts names, IPv4 and IPv6 forms, and calls itself once for IPv4-mapped IPv6
 * addresses.
 */
#include "SyncAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace quillor::sync {

QString SyncAddress::normalise(const QString &input)
{
    QString text = input.trimmed();
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        text.prepend(QLatin1String("https://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Trace: path "/sync/api//" loses its slashes to "/sync/api", then "/api" to "/sync". Only one
    // "/api" is removed, so "/api/api" keeps one.
    if (path.endsWith(QLatin1String("/api")))
        path.chop(4);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString result = url.scheme().toLower() + QLatin1String("://");
    const QString host = url.host(QUrl::FullyEncoded);
    result += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    // port() is -1 when the address named none, so the scheme's default port stays implicit.
    if (url.port() >= 0)
        result += QLatin1Char(':') + QString::number(url.port());
    return result + path;
}

bool SyncAddress::isLocalHost(const QString &host)
{
    const QString name = host.toLower();
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"))
        || name.endsWith(QLatin1String(".local")))
        return true;
    QHostAddress address;
    if (!address.setAddress(name))
        return false;
    if (address.isLoopback() || address.isLinkLocal())
        return true;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        for (const auto &[net, bits] : {std::pair{"10.0.0.0", 8}, std::pair{"172.16.0.0", 12},
                 std::pair{"192.168.0.0", 16}}) {
            if (address.isInSubnet(QHostAddress(QLatin1String(net)), bits))
                return true;
        }
        return false;
    }
    // IPv6 unique local addresses (fc00::/7), and IPv4-mapped ones.
    bool ok = false;
    const QHostAddress v4(address.toIPv4Address(&ok));
    if (ok)
        return isLocalHost(v4.toString());
    return address.isInSubnet(QHostAddress(QStringLiteral("fc00::")), 7);
}

QString SyncAddress::problem(const QString &input)
{
    if (input.trimmed().isEmpty())
        return QStringLiteral("Enter the address of your sync server.");
    const QString normalised = normalise(input);
    const QUrl url(normalised);
    // The pattern needs at least one character and no whitespace in the host.
    if (normalised.isEmpty() || !url.host().contains(QRegularExpression(QStringLiteral("^[^\\s]+$"))))
        return QStringLiteral("That doesn't look like a web address.");
    if (url.scheme() == QLatin1String("http") && !isLocalHost(url.host()))
        return QStringLiteral("Use an https:// address for a server outside your own network.");
    return {};
}

QString SyncAddress::shown(const QString &url)
{
    QString text = url;
    // The prefix match is case-sensitive, which fits the lowercase scheme that normalise() writes.
    if (text.startsWith(QLatin1String("https://")))
        return text.mid(8);
    if (text.startsWith(QLatin1String("http://")))
        return text.mid(7);
    return text;
}

} // namespace quillor::sync
