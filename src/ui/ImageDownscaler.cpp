/*
 * Turns a picked image file or byte buffer into a data address string. It decodes with the EXIF
 * orientation applied and an allocation cap, then shrinks the image so its longer side is at most
 * maxSide. For JPEG it flattens transparency onto white, then encodes as JPEG or PNG. fromFile,
 * fromBytes and downscaleAsync all lead into read; decode goes the other way, from a data address
 * back to an image.
 */
#include "ImageDownscaler.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace quillor::ui {

namespace {

DownscaledImage failure(const QString &message)
{
    return { QString(), message };
}

DownscaledImage read(QIODevice *device, int maxSide, ImageDownscaler::Format format, int allocationLimitMb)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMb);
    if (reader.format().isEmpty())
        return failure(ImageDownscaler::notAnImageText());
    // Ask the decoder for the smaller picture where it can (JPEG decodes at a
    // fraction of the size), so a 50-megapixel photo never lands whole in memory.
    QSize size = reader.size();
    // reader.size() is the stored size, before rotation. It is turned to the shown orientation for
    // scaling, then turned back, because setScaledSize applies to the stored picture. Example:
    // stored 6000x4000 with rotation is shown as 4000x6000; maxSide 2000 gives 1333x2000, which is
    // asked for as 2000x1333.
    const bool rotated = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (rotated)
        size.transpose();
    if (size.isValid() && std::max(size.width(), size.height()) > maxSide) {
        QSize scaled = size.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
        // A very thin picture can scale to zero on one side, for example 10000x1 to 2000x0, so
        // each side is kept at least 1 pixel.
        scaled = scaled.expandedTo(QSize(1, 1));
        if (rotated)
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return failure(ImageDownscaler::unreadableText());
    // The decoder may ignore the scaled size, or the size may have been unknown, so the result is
    // checked and scaled again with smoothing.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = format == ImageDownscaler::Format::Jpeg;
    if (jpeg && image.hasAlphaChannel()) {
        // JPEG has no transparency: put the picture on white, not black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(ImageDownscaler::JpegQuality);
    // A failed encode reports the unreadable message, the same as a failed decode.
    if (!writer.write(image))
        return failure(ImageDownscaler::unreadableText());
    return { QStringLiteral("data:image/%1;base64,").arg(jpeg ? QStringLiteral("jpeg") : QStringLiteral("png"))
                 + QString::fromLatin1(bytes.toBase64()),
             QString() };
}

} // namespace

QString ImageDownscaler::notAnImageText()
{
    return QStringLiteral("Choose an image file (JPEG, PNG, HEIC or WebP).");
}

QString ImageDownscaler::unreadableText()
{
    return QStringLiteral("That image could not be opened. Try a JPEG or PNG.");
}

DownscaledImage ImageDownscaler::fromFile(const QString &path, int maxSide, Format format, int allocationLimitMb)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(unreadableText());
    return read(&file, maxSide, format, allocationLimitMb);
}

DownscaledImage ImageDownscaler::fromBytes(const QByteArray &bytes, int maxSide, Format format, int allocationLimitMb)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, maxSide, format, allocationLimitMb);
}

QFuture<DownscaledImage> ImageDownscaler::downscaleAsync(const QString &path, int maxSide, Format format,
                                                         int allocationLimitMb)
{
    // The arguments are captured by value, so the pooled task keeps its own copies after the
    // caller returns.
    return QtConcurrent::run([path, maxSide, format, allocationLimitMb] {
        return fromFile(path, maxSide, format, allocationLimitMb);
    });
}

QImage ImageDownscaler::decode(QStringView dataAddress, int allocationLimitMb)
{
    const qsizetype comma = dataAddress.indexOf(u',');
    // Anything that does not start with data:image/ and have ;base64 right before the first comma
    // gives a null image without decoding. The payload after the comma is decoded with
    // QByteArray::fromBase64's default, lenient handling.
    if (!dataAddress.startsWith(u"data:image/") || comma < 0 || !dataAddress.left(comma).endsWith(u";base64"))
        return {};
    const QByteArray bytes = QByteArray::fromBase64(dataAddress.mid(comma + 1).toLatin1());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    return reader.read();
}

} // namespace quillor::ui
