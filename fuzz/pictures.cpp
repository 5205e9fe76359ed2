// Pictures from outside: a picked file's bytes through the downscaler, and
// a data address (as a synced or imported record carries it) through the
// decoder the image provider uses. The first byte picks the case and the
// size limit; neither may crash, and a picture that comes out must be
// within the limit.

#include "ImageDownscaler.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using quillor::ui::ImageDownscaler;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Small limits keep each run fast: 8 MB to allocate, 64 px at most.
    if (data[0] & 1) {
        const QImage image = ImageDownscaler::decode(QString::fromLatin1("data:image/png;base64,") + QString::fromLatin1(rest.toBase64()), 8);
        (void)image;
        return 0;
    }
    const int side = 1 + (data[0] >> 2);
    const auto result = ImageDownscaler::fromBytes(rest, side, (data[0] & 2) ? ImageDownscaler::Format::Png
                                                                             : ImageDownscaler::Format::Jpeg, 8);
    if (result.ok()) {
        const QImage image = ImageDownscaler::decode(result.dataAddress, 8);
        if (image.isNull() || image.width() > side || image.height() > side)
            std::abort();
    } else if (result.error.isEmpty()) {
        std::abort();
    }
    return 0;
}
