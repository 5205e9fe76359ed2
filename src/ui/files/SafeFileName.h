#pragma once

// Names and types of stored files come from other devices and imports: they
// are never trusted to choose a folder, hide a file or pick the program that
// opens it.

#include <QString>

namespace quillor::files {

class SafeFileName {
public:
    // The name with path separators, control characters and leading dots
    // and spaces taken out, at most 120 characters; "file" when nothing is
    // left (or only dots).
    static QString of(const QString &name);

    // The extension the private opener gives a media type it opens: "pdf",
    // "png", "jpg", "gif", "webp" or "txt"; "" for every other type (such
    // files are only saved, never opened).
    static QString openableExtension(const QString &mediaType);

    // The safe name ending in `extension` (added unless it already ends so).
    static QString withExtension(const QString &name, const QString &extension);
};

} // namespace quillor::files
