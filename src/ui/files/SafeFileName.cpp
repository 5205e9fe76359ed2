/*
 * Turns untrusted names and media types into file names and extensions for the private opener and
 * for downloads. of() cleans a name, openableExtension() maps the few types that are opened, and
 * withExtension() combines the two.
 */
#include "SafeFileName.h"

namespace quillor::files {

QString SafeFileName::of(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Path separators, colons, C0 controls, DEL and Unicode control or format characters (such
        // as bidirectional marks) each become '_'.
        if (u == u'/' || u == u'\\' || u == u':' || u < 0x20 || u == 0x7f || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            safe.append(u'_');
        else
            safe.append(c);
    }
    qsizetype start = 0;
    // Leading dots, spaces and underscores are skipped. "../etc/pass" first becomes ".._etc_pass"
    // and then "etc_pass".
    while (start < safe.size() && (safe.at(start) == u'.' || safe.at(start).isSpace() || safe.at(start) == u'_'))
        ++start;
    safe = safe.mid(start).trimmed();
    // The 120-character cut is trimmed again, so the result can be shorter than 120.
    if (safe.size() > 120)
        safe = safe.left(120).trimmed();
    // Trailing dots are chopped after the cut, since the cut or the trim may leave one at the end.
    while (safe.endsWith(u'.'))
        safe.chop(1);
    if (safe.isEmpty())
        return QStringLiteral("file");
    return safe;
}

QString SafeFileName::openableExtension(const QString &mediaType)
{
    // Matching ignores case and outer spaces: " Image/PNG " gives "png".
    const QString type = mediaType.trimmed().toLower();
    if (type == u"application/pdf")
        return QStringLiteral("pdf");
    if (type == u"image/png")
        return QStringLiteral("png");
    if (type == u"image/jpeg")
        return QStringLiteral("jpg");
    if (type == u"image/gif")
        return QStringLiteral("gif");
    if (type == u"image/webp")
        return QStringLiteral("webp");
    if (type == u"text/plain")
        return QStringLiteral("txt");
    return {};
}

QString SafeFileName::withExtension(const QString &name, const QString &extension)
{
    QString safe = of(name);
    const QString suffix = QLatin1Char('.') + extension;
    if (extension.isEmpty() || safe.endsWith(suffix, Qt::CaseInsensitive))
        return safe;
    // A name like "photo.jpeg" is kept as it is for the jpg extension, rather than becoming
    // "photo.jpeg.jpg".
    if (extension == u"jpg" && safe.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive))
        return safe;
    return safe + suffix;
}

} // namespace quillor::files
