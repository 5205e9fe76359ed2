#include "PictureProvider.h"

#include "ImageDownscaler.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMetaObject>
#include <QThread>

namespace quillor::ui {

PictureProvider::PictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

namespace {

QMutex &sourcesMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, PictureProvider::Source> &sources()
{
    static QHash<QString, PictureProvider::Source> registry;
    return registry;
}

} // namespace

void PictureProvider::addSource(const QString &name, Source source)
{
    QMutexLocker lock(&sourcesMutex());
    sources().insert(name, std::move(source));
}

void PictureProvider::removeSource(const QString &name)
{
    QMutexLocker lock(&sourcesMutex());
    sources().remove(name);
}

QString PictureProvider::lookUp(const QString &id)
{
    const qsizetype slash = id.indexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    const QString rest = slash < 0 ? QString() : id.mid(slash + 1);
    Source source;
    {
        QMutexLocker lock(&sourcesMutex());
        source = sources().value(name);
    }
    if (!source)
        return {};
    // The stores live on the GUI thread: read them there.
    QString address;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        address = source(rest);
    else
        QMetaObject::invokeMethod(app, [&] { address = source(rest); }, Qt::BlockingQueuedConnection);
    return address;
}

QImage PictureProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Ids may carry "?r=<revision>" so a changed picture reloads.
    QString plain = id;
    const qsizetype query = plain.indexOf(u'?');
    if (query >= 0)
        plain.truncate(query);
    QImage image = ImageDownscaler::decode(lookUp(plain));
    if (!image.isNull() && requestedSize.isValid()
        && (image.width() > requestedSize.width() || image.height() > requestedSize.height()))
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace quillor::ui
