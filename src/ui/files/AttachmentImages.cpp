/*
 * Serves image thumbnails to QML from base64 data addresses kept in a hash by id. setFiles swaps
 * in a whole new map under the mutex. requestImage, which may run on another thread, copies one
 * address out under the same lock and decodes outside it, so decoding never holds up an update.
 */
#include "AttachmentImages.h"

#include <QBuffer>
#include <QImageReader>

namespace quillor::files {

AttachmentImages::AttachmentImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

void AttachmentImages::setFiles(QHash<QString, QString> files)
{
    QMutexLocker lock(&m_mutex);
    // Swapping moves the new map in without copying it, and the old map leaves with the parameter.
    m_files.swap(files);
}

QImage AttachmentImages::decode(const QString &dataUrl, const QSize &bound)
{
    const qsizetype comma = dataUrl.indexOf(u',');
    if (!dataUrl.startsWith(QStringLiteral("data:image/")) || comma < 0)
        return {};
    QByteArray bytes = QByteArray::fromBase64(QStringView(dataUrl).mid(comma + 1).toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (bound.isValid() && reader.size().isValid()) {
        const QSize scaled = reader.size().scaled(bound, Qt::KeepAspectRatio);
        // Scaling only ever shrinks. A 4000×3000 image with a 160×160 bound is read at 160×120. A
        // 100×80 image would scale up to 160×128, so it keeps its own size.
        if (scaled.width() < reader.size().width())
            reader.setScaledSize(scaled);
    }
    return reader.read();
}

QImage AttachmentImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QString dataUrl;
    {
        QMutexLocker lock(&m_mutex);
        dataUrl = m_files.value(id);
    }
    // When QML asks for no particular size, thumbnails are bounded to 160×160.
    QImage image = decode(dataUrl, requestedSize.isValid() ? requestedSize : QSize(160, 160));
    // A file removed (or locked away) while its row still shows, or bytes
    // that are no image, draw nothing rather than raise a warning.
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace quillor::files
