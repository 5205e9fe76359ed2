#pragma once

// Pictures kept inside records reach QML through this image provider
// ("image://pictures/<source>/<rest>"): each module registers a source
// that answers the data address for the rest of the id (a dream's cover,
// its third photo). Decoding runs on the engine's image thread. A picture
// that does not decode (arrived by sync or import in a format this device
// cannot read) comes back as one transparent pixel, so the placeholder drawn
// under the Image shows.

#include <QQuickImageProvider>

#include <functional>

namespace quillor::ui {

class PictureProvider : public QQuickImageProvider {
public:
    using Source = std::function<QString(const QString &rest)>;

    PictureProvider();

    // Sources are shared by every engine's provider. Added on the GUI
    // thread; a source runs on the GUI thread too (the provider asks it
    // through a blocking queued call), where the stores live.
    static void addSource(const QString &name, Source source);
    static void removeSource(const QString &name);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Each engine gets its own provider (the engine owns it) under this name.
    static constexpr const char *Name = "pictures";

private:
    static QString lookUp(const QString &id);
};

} // namespace quillor::ui
