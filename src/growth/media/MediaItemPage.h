#pragma once

// One item's page, for QML (singleton `MediaItem`): what it shows (kind,
// title, creator, status, rating, dates and reading time, tags, notes,
// highlights), the status switch with its toast and undo (the reading-goal
// count when a book is finished), the rating, the notes saved as the user
// types, and the highlights.

#include "Autosave.h"
#include "Record.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::media {

class MediaStore;

class MediaItemPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString itemId READ itemId NOTIFY changed)
    // "loading", "missing" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // {kind, kindLabel, icon, color, title, creator, status, rating, dateLine,
    //  took, tags, notesPlaceholder, locationPlaceholder, statusOptions}
    Q_PROPERTY(QVariantMap item READ item NOTIFY changed)
    // [{id, text, location}]
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY notesLoaded)
    Q_PROPERTY(Autosave *autosave READ autosave CONSTANT)

public:
    MediaItemPage(MediaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString itemId() const { return m_id; }
    QString state() const;
    QVariantMap item() const { return m_item; }
    QVariantList highlights() const { return m_highlights; }
    QString notes() const { return m_notes; }
    Autosave *autosave() const { return m_autosave; }

    // Shows this item (flushing the notes of the one shown before).
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE void close();
    Q_INVOKABLE void setNotes(const QString &notes);
    Q_INVOKABLE bool flush();

    Q_INVOKABLE bool setStatus(const QString &status);
    // Choosing the current number again clears it.
    Q_INVOKABLE bool setRating(int stars);
    Q_INVOKABLE bool saveHighlight(const QString &highlightId, const QString &text, const QString &location);
    Q_INVOKABLE bool deleteHighlight(const QString &highlightId);

Q_SIGNALS:
    void changed();
    void notesLoaded();

private:
    void refresh();

    MediaStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    Autosave *m_autosave = nullptr;
    QString m_id;
    QString m_notes;
    QVariantMap m_item;
    QVariantList m_highlights;
};

} // namespace quillor::media
