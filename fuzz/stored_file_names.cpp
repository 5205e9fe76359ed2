// Names and media types of stored files arrive from other devices and
// imports: whatever they hold, the safe name never leaves its folder, hides
// itself or carries control characters, and only the short list of types
// gets an extension to open with. Typed decimal numbers are parsed by the
// same target: a number read is finite and not negative.
//
// Input: the media type, a NUL byte, the file name (both UTF-8); the whole
// input is also read as a typed number.

#include "DecimalNumber.h"
#include "SafeFileName.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString type = QString::fromUtf8(split < 0 ? QByteArray() : bytes.left(split));
    const QString name = QString::fromUtf8(split < 0 ? bytes : bytes.mid(split + 1));

    const QString safe = quillor::files::SafeFileName::of(name);
    check(!safe.isEmpty() && safe.size() <= 120);
    check(!safe.startsWith(QLatin1Char('.')) && !safe.endsWith(QLatin1Char('.')));
    for (const QChar c : safe) {
        check(c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':'));
        check(c.unicode() >= 0x20 && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
    }
    const QString extension = quillor::files::SafeFileName::openableExtension(type);
    static const QStringList openable { "pdf", "png", "jpg", "gif", "webp", "txt" };
    check(extension.isEmpty() || openable.contains(extension));
    if (!extension.isEmpty()) {
        const QString opened = quillor::files::SafeFileName::withExtension(name, extension);
        check(opened.startsWith(safe));
        check(opened.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)
            || (extension == QLatin1String("jpg") && opened.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)));
    }

    const std::optional<double> number = quillor::meters::DecimalNumber::parse(QString::fromUtf8(bytes));
    if (number)
        check(std::isfinite(*number) && *number >= 0);
    return 0;
}
