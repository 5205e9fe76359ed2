#pragma once

// The library (store `media`, most recently updated first) and the yearly
// reading goals (store `readingGoals`, keyed by the year, newest first),
// with their operations. Titles and creators are trimmed and tags
// normalised on every create and update; a status change sets the dates
// the status asks for.

#include "MediaRules.h"

#include "CombinedStore.h"

#include <QVariantMap>

namespace quillor::media {

class MediaStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Items = 0, ReadingGoals = 1 };

    MediaStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &items() const { return CombinedStore::items(Items); }
    const QList<records::Record> &readingGoals() const { return CombinedStore::items(ReadingGoals); }
    records::Record findItem(const QString &id) const { return find(Items, id); }
    records::Record readingGoal(int year) const { return find(ReadingGoals, QString::number(year)); }

    // Fields without highlights; kind "book" unless given.
    records::Record createItem(const QVariantMap &fields);
    // "That item no longer exists." for an unknown id; highlights untouched.
    records::Record updateItem(const QString &id, const QVariantMap &changes);
    records::Record setStatus(const QString &id, const QString &status, const QDate &today);
    // Puts back a status and both dates exactly (undo of a status change).
    records::Record restoreStatus(const QString &id, const records::Record &previous);
    // 1..5, or 0 for none.
    records::Record setRating(const QString &id, int rating);
    // Written only when the notes differ; answers whether it wrote.
    bool saveNotes(const QString &id, const QString &notes);
    // A new highlight (empty highlightId) or an existing one replaced in place.
    records::Record saveHighlight(const QString &itemId, const QString &highlightId, const QString &text,
                                  const QString &location);
    // The highlight removed, or a null record when it was gone already.
    records::Record deleteHighlight(const QString &itemId, const QString &highlightId);
    void restoreHighlight(const QString &itemId, const records::Record &highlight);
    collections::ChangeSet deleteItem(const QString &id);

    records::Record saveReadingGoal(int year, int target, const QString &goalId);
    collections::ChangeSet removeReadingGoal(int year);

    using CombinedStore::clearAll;
    using CombinedStore::importData;
    using CombinedStore::restore;

private:
    QVariantMap cleaned(QVariantMap fields) const;
};

} // namespace quillor::media
