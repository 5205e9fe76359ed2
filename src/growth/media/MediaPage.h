#pragma once

// What the Reading & Media page shows and does, for QML (singleton
// `Media`): the subtitle of this year's finished items, the filters (kept
// while the program runs), status chips with counts, the tags, the cards of
// the filtered and sorted library, the reading card of this year with its
// linked goal, the item and reading-goal dialogs' forms and checks, and
// saving and deleting with their toasts.

#include "MediaCards.h"
#include "MediaRules.h"

#include "Record.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::goals {
class GoalStore;
}

namespace quillor::media {

class MediaStore;

class MediaPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool libraryEmpty READ libraryEmpty NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString tag READ tag NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(bool filtersDefault READ filtersDefault NOTIFY changed)
    // [{value, label, count}]
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    // [{id, kind, icon, color, title, creator, status, statusLabel, rating, dateText, highlights, tags}]
    Q_PROPERTY(QAbstractItemModel *cards READ cardModel CONSTANT)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    // {year, hasGoal, headline, inYear, paceLine, behind, percent, linkedGoalId,
    //  linkedGoalTitle, linkedGoalAchieved, canMarkAchieved, prompt}
    Q_PROPERTY(QVariantMap readingCard READ readingCard NOTIFY changed)
    // Today's card: the items in progress, most recently changed first (the
    // first four as {id, title, statusLabel, creator}) and how many there are.
    Q_PROPERTY(QVariantList inProgress READ inProgress NOTIFY changed)
    Q_PROPERTY(int inProgressCount READ inProgressCount NOTIFY changed)

public:
    MediaPage(MediaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    // The goals a reading goal links to; none while not given.
    void setGoalStore(goals::GoalStore *goals);

    QString state() const;
    QString errorText() const;
    QString subtitle() const { return m_subtitle; }
    bool libraryEmpty() const;
    QString kind() const { return m_filters.kind; }
    QString status() const { return m_filters.status; }
    QString tag() const { return m_filters.tag; }
    QString search() const { return m_filters.search; }
    QString sort() const { return m_filters.sort; }
    bool filtersDefault() const { return m_filters.isDefault(); }
    QVariantList statusChips() const { return m_statusChips; }
    QStringList tags() const { return m_tags; }
    QAbstractItemModel *cardModel() const;
    // The shown cards (see MediaCards).
    const MediaCards &cards() const { return *m_cards; }
    QString noMatchText() const;
    QVariantMap readingCard() const { return m_readingCard; }
    QVariantList inProgress() const { return m_inProgress; }
    int inProgressCount() const { return m_inProgressCount; }

    // name: kind, status, tag, search or sort.
    Q_INVOKABLE void setFilter(const QString &name, const QString &value);
    Q_INVOKABLE void clearFilters();
    // Only this tag: kind and status "all", no search text.
    Q_INVOKABLE void showTag(const QString &tag);

    // Labels and texts by kind for QML.
    Q_INVOKABLE QVariantMap kindTexts(const QString &kind) const;
    Q_INVOKABLE QVariantList statusOptions(const QString &kind) const;

    // --- item dialog -------------------------------------------------------------
    // {kind, title, creator, status, rating, startedOn, finishedOn, tags, notes}
    Q_INVOKABLE QVariantMap itemForm(const QString &id, const QString &presetKind, const QString &presetTitle) const;
    // The form with the status chosen and the dates the status asks for.
    Q_INVOKABLE QVariantMap withStatus(const QVariantMap &form, const QString &status) const;
    Q_INVOKABLE QVariantMap itemErrors(const QVariantMap &form) const;
    // The item's id (a new one opens its page), or "" after the failure toast.
    Q_INVOKABLE QString saveItem(const QString &id, const QVariantMap &form);

    Q_INVOKABLE QString deleteTitle(const QString &id) const;
    Q_INVOKABLE QString deleteDescription(const QString &id) const;
    Q_INVOKABLE bool deleteItem(const QString &id);

    // --- reading goal ------------------------------------------------------------
    // {year, target, goalId, exists, choices: [{value, label}], hint}
    Q_INVOKABLE QVariantMap readingGoalForm() const;
    Q_INVOKABLE QString readingGoalError(const QString &target) const;
    Q_INVOKABLE bool saveReadingGoal(const QString &target, const QString &goalId);
    Q_INVOKABLE bool removeReadingGoal();
    Q_INVOKABLE bool markGoalAchieved();

    Q_INVOKABLE void reload();
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void refreshReadingCard();
    void refreshInProgress();
    // After a filter change: the status chips and the shown cards.
    void refreshFilters();
    void refreshShown();

    MediaStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    goals::GoalStore *m_goals = nullptr;
    // Lower-cased search texts by item id, with the `updatedAt` they were
    // made for: a keystroke then costs a substring test per item.
    mutable QHash<QString, QPair<qint64, QString>> m_searchTexts;
    // The search texts of the library's items, row by row.
    QStringList m_searchRows;
    Filters m_filters;
    QString m_subtitle;
    QVariantList m_statusChips;
    QStringList m_tags;
    MediaCards *m_cards = nullptr;
    QVariantMap m_readingCard;
    QVariantList m_inProgress;
    int m_inProgressCount = 0;
};

} // namespace quillor::media
