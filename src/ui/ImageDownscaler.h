#pragma once

// Pictures people pick (dream covers and photos, recipe photos, the business
// logo) made small enough to keep inside a record: read with the EXIF
// orientation applied and a cap on what one picture may allocate, scaled so
// the longer side is at most `maxSide`, and written as a data address —
// JPEG at quality 80, or PNG where transparency matters (a logo).
//
// Which formats read depends on the installed Qt image plugins: JPEG, PNG,
// GIF and BMP always, WebP with Debian's image-format plugins, HEIC only
// where a plugin for it is installed.
//
// downscale() does the work on the calling thread; downscaleAsync() runs it
// on the global thread pool, so the interface never decodes a photo.

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

namespace quillor::ui {

struct DownscaledImage {
    QString dataAddress; // "data:image/jpeg;base64,..." when it worked
    QString error; // the message to show otherwise

    bool ok() const { return !dataAddress.isEmpty(); }
};

class ImageDownscaler {
public:
    enum class Format { Jpeg, Png };

    static constexpr int DefaultAllocationLimitMb = 256;
    static constexpr int JpegQuality = 80;

    static DownscaledImage fromFile(const QString &path, int maxSide, Format format = Format::Jpeg,
                                    int allocationLimitMb = DefaultAllocationLimitMb);
    static DownscaledImage fromBytes(const QByteArray &bytes, int maxSide, Format format = Format::Jpeg,
                                     int allocationLimitMb = DefaultAllocationLimitMb);
    static QFuture<DownscaledImage> downscaleAsync(const QString &path, int maxSide, Format format = Format::Jpeg,
                                                   int allocationLimitMb = DefaultAllocationLimitMb);

    // The picture of a data address; a null image when it does not decode.
    static QImage decode(QStringView dataAddress, int allocationLimitMb = DefaultAllocationLimitMb);

    static QString notAnImageText();
    static QString unreadableText();
};

} // namespace quillor::ui
