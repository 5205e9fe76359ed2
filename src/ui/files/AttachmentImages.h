#pragma once

// Thumbnails of stored image files for QML ("image://attachments/<id>").
// Images load asynchronously, so decoding happens on Qt's image loading
// thread; the provider keeps its own copy of the data addresses, replaced
// as a whole from the GUI thread under a mutex.

#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>

namespace quillor::files {

class AttachmentImages : public QQuickImageProvider {
public:
    AttachmentImages();

    // id -> "data:<type>;base64,..." of the image files.
    void setFiles(QHash<QString, QString> files);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Decodes the image of a data address, scaled to fit `bound` (when valid).
    static QImage decode(const QString &dataUrl, const QSize &bound);

private:
    QMutex m_mutex;
    QHash<QString, QString> m_files;
};

} // namespace quillor::files
