#pragma once

// The dreams page (singleton `Dreams`), the letters page and the achievements
// timeline: dreams in a gallery or list, grouped by life area or status, the
// dream sheet and its actions, the dream and achieve dialogs (pictures go
// through the shared downscaler, off the GUI thread), letters with their
// sealed, ready and opened states, and the timeline by year.
//
// A sealed letter's body never leaves the store through this controller:
// only an opened or ready letter's text is handed to QML.

#include "Record.h"

#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::shell {
class Router;
}
namespace quillor::areas {
class AreaStore;
}

namespace quillor::goals {

class GoalStore;

class DreamsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The pictures of the open dream or achieve dialog, shown through
    // "image://pictures/draft/<n>".
    Q_PROPERTY(QStringList draftPictures READ draftPictures NOTIFY draftChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY draftChanged)
    // "gallery" or "list", remembered on this device ("quillor.dreamsView").
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY viewChanged)

public:
    DreamsController(GoalStore &store, areas::AreaStore &areas, Toasts &toasts, shell::Router &router,
                     QSettings *preferences, QObject *parent = nullptr);

    QString view() const;
    void setView(const QString &view);

    QString state() const;
    int revision() const { return m_revision; }
    QString subtitle() const;
    QStringList draftPictures() const { return m_draft; }
    bool busy() const { return m_pending > 0; }
    Q_INVOKABLE void reload();

    // grouping: none, area, status. [{title, dreams: [card]}]
    Q_INVOKABLE QVariantList groups(const QString &grouping, int revision = 0) const;
    Q_INVOKABLE QVariantMap dream(const QString &id, int revision = 0) const;
    // The data address of a dream's cover ("<id>/cover") or photo ("<id>/photo/<n>").
    QString picture(const QString &rest) const;

    Q_INVOKABLE QVariantMap dreamForm(const QString &id);
    // {errors: {field: message}} or {} when saved.
    Q_INVOKABLE QVariantMap saveDream(const QString &id, const QVariantMap &fields);
    // Adds pictures to the draft, read and downscaled on the thread pool; at
    // most `limit` stay (a cover replaces the draft).
    Q_INVOKABLE void addPictures(const QList<QUrl> &files, int limit);
    Q_INVOKABLE void removePicture(int index);
    Q_INVOKABLE void clearDraft();
    Q_INVOKABLE QString achieve(const QString &id, const QString &date, const QString &reflection);
    Q_INVOKABLE void letGo(const QString &id, const QString &reason);
    Q_INVOKABLE void putBack(const QString &id);
    Q_INVOKABLE void turnIntoGoal(const QString &id);
    Q_INVOKABLE void deleteDream(const QString &id);

    // --- letters --------------------------------------------------------------
    // {ready: [...], sealed: [...], opened: [...]}
    Q_INVOKABLE QVariantMap letters(int revision = 0) const;
    Q_INVOKABLE QVariantMap letterForm() const;
    Q_INVOKABLE QVariantMap writeLetter(const QString &title, const QString &body, const QString &openOn,
                                        const QString &goalId);
    // The opened letter {title, written, body, goalId, goalTitle}; {} when
    // it is still sealed or could not be marked.
    Q_INVOKABLE QVariantMap openLetter(const QString &id);
    Q_INVOKABLE void deleteLetter(const QString &id);

    // --- achievements ---------------------------------------------------------
    Q_INVOKABLE QString achievementsSubtitle(int revision = 0) const;
    // [{year, title, items: [...]}]
    Q_INVOKABLE QVariantList achievements(int revision = 0) const;

Q_SIGNALS:
    void changed();
    void draftChanged();
    void viewChanged();
    void pictureFailed(const QString &message);

private:
    void touch();
    QVariantMap card(const records::Record &dream) const;
    QVariantMap areaOf(const QString &areaId) const;

    GoalStore &m_store;
    areas::AreaStore &m_areas;
    Toasts &m_toasts;
    shell::Router &m_router;
    QSettings *m_preferences;
    int m_revision = 0;
    QStringList m_draft;
    int m_pending = 0;
    int m_draftGeneration = 0;
};

} // namespace quillor::goals
