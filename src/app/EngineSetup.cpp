/*
 * Closes a QQmlEngine to outside sources with two pieces: a network access manager factory whose
 * managers rewrite every request to an unknown scheme, and a URL interceptor that lets through
 * only qrc URLs, empty URLs and local files under Qt's QML imports folder. restrictEngine installs
 * both and narrows the import path list to the compiled-in modules and Qt's folder.
 */
#include "EngineSetup.h"

#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

namespace quillor {

namespace {

class RefusingAccessManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        // An unknown scheme makes Qt answer with a failed reply at once.
        QNetworkRequest refused(request);
        // Operation, headers and body are kept; only the URL is replaced.
        refused.setUrl(QUrl(QStringLiteral("refused:")));
        return QNetworkAccessManager::createRequest(op, refused, data);
    }
};

class RefusingFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new RefusingAccessManager(parent); }
};

QString qtQmlDir()
{
    // Computed once on first call; the trailing slash keeps a sibling folder such as qml-extra
    // from passing the prefix test.
    static const QString dir = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + QLatin1Char('/');
    return dir;
}

class ResourceOnlyInterceptor final : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        // Plain URL strings inside QML are values, not loads, so they pass unchanged.
        if (type == UrlString)
            return url;
        if (url.scheme() == QLatin1String("qrc") || url.isEmpty())
            return url;
        // Qt's own QML modules (QtQuick, QtQuick.Templates...) live with Qt.
        if (url.isLocalFile() && url.toLocalFile().startsWith(qtQmlDir()))
            return url;
        // Every other URL is replaced by a resource path instead of the requested location.
        return QUrl(QStringLiteral("qrc:/refused"));
    }
};

} // namespace

void restrictEngine(QQmlEngine &engine)
{
    // Static, so both outlive any engine holding their addresses; one pair serves every engine.
    static RefusingFactory factory;
    static ResourceOnlyInterceptor interceptor;
    engine.setNetworkAccessManagerFactory(&factory);
    engine.addUrlInterceptor(&interceptor);
    // Only our compiled-in modules and Qt's own: no QML_IMPORT_PATH.
    engine.setImportPathList({QStringLiteral("qrc:/qt/qml"),
                              QLibraryInfo::path(QLibraryInfo::QmlImportsPath)});
}

} // namespace quillor
