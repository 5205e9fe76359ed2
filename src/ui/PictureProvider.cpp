#include "PictureProvider.h"

#include "ImageDownscaler.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <climits>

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
    // A requested size may give one side only (sourceSize.width alone).
    const int width = requestedSize.width() > 0 ? requestedSize.width() : INT_MAX;
    const int height = requestedSize.height() > 0 ? requestedSize.height() : INT_MAX;
    if (!image.isNull() && (image.width() > width || image.height() > height))
        image = image.scaled(QSize(std::min(width, image.width()), std::min(height, image.height())),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull()) {
        // One transparent pixel: the Image stays quiet and whatever lies
        // under it (the card's tint and icon) shows through.
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace quillor::ui
