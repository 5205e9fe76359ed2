#pragma once

// Pictures kept inside records reach QML through this image provider
// ("image://pictures/<source>/<rest>"): each module registers a source
// that answers the data address for the rest of the id (a dream's cover,
// its third photo). Decoding runs on the engine's image thread. A picture
// that does not decode (arrived by sync or import in a format this device
// cannot read) comes back null, and the Image shows its placeholder.

#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>

#include <functional>

namespace quillor::ui {

class PictureProvider : public QQuickImageProvider {
public:
    using Source = std::function<QString(const QString &rest)>;

    PictureProvider();

    // Called on the GUI thread; the source runs on the GUI thread too (the
    // provider asks it through a blocking queued call when needed).
    void addSource(const QString &name, Source source);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The one provider of the application, added to each engine as "pictures".
    static PictureProvider *instance();

private:
    QString lookUp(const QString &id);

    QMutex m_mutex;
    QHash<QString, Source> m_sources;
};

} // namespace quillor::ui
