/*
 * Keeps library items and yearly reading goals as two kinds of one CombinedStore, and every write
 * goes through createIn, updateIn or deleteIn with a Kind index. Field maps from callers pass
 * through cleaned before a create or update. cleaned drops highlights and bookkeeping keys, trims
 * text, normalises tags and turns a zero rating or empty dates into nulls. Highlights are not
 * records of their own but a list inside an item's "highlights" field. Each highlight operation
 * therefore reads the item, rebuilds the whole list and writes it back in a single updateIn.
 * restoreStatus and restoreHighlight put back what setStatus and deleteHighlight changed.
 */
#include "MediaStore.h"

#include "Conventions.h"
#include "Error.h"
#include "GrowthSchemas.h"

#include <algorithm>

namespace quillor::media {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;
using records::Value;
namespace MF = growth::MediaField;
namespace HF = growth::HighlightField;

namespace {

// Lists the two kinds in the same order as the Kind enum (Items 0, ReadingGoals 1), each with a
// schema, a comparator and a label.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("media"), growth::GrowthSchemas::media(),
          [](const Record &a, const Record &b) {
              // Items with a later updatedAt come first; items with equal timestamps are left
              // unordered by this comparator.
              return a.at(MF::UpdatedAt).timestampMs() > b.at(MF::UpdatedAt).timestampMs();
          },
          QStringLiteral("item"),
          [](const Record &r) { return collections::SortKey { -double(r.at(MF::UpdatedAt).timestampMs()), 0, 0, 0 }; } },
        { QStringLiteral("readingGoals"), growth::GrowthSchemas::readingGoal(),
          [](const Record &a, const Record &b) { return a.id() > b.id(); }, QStringLiteral("reading goal") },
    };
}

QVariant dateOrNull(const QString &date)
{
    // An empty date becomes an explicit null, so the stored field is cleared rather than set to an
    // empty string.
    return date.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(date);
}

} // namespace

MediaStore::MediaStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

// The map is taken by value, so the caller's map is left untouched.
QVariantMap MediaStore::cleaned(QVariantMap fields) const
{
    // Highlights change only through the highlight methods, and the id and timestamps belong to
    // the store, so none of these keys can be set through create or update.
    fields.remove(QStringLiteral("highlights"));
    fields.remove(QStringLiteral("id"));
    fields.remove(QStringLiteral("createdAt"));
    fields.remove(QStringLiteral("updatedAt"));
    // Only keys the caller sent are trimmed; a missing title is not added.
    for (const char *key : { "title", "creator" }) {
        if (fields.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), fields.value(QLatin1String(key)).toString().trimmed());
    }
    if (fields.contains(QStringLiteral("tags")))
        fields.insert(QStringLiteral("tags"), MediaRules::normaliseTags(fields.value(QStringLiteral("tags")).toStringList()));
    // QVariant::toInt gives 0 for non-numeric text as well, so a rating such as "abc" is also
    // stored as null.
    if (fields.contains(QStringLiteral("rating")) && fields.value(QStringLiteral("rating")).toInt() == 0)
        fields.insert(QStringLiteral("rating"), QVariant::fromValue(nullptr));
    // A null QVariant converts to an empty string, so a date sent as null stays null.
    for (const char *key : { "startedOn", "finishedOn" }) {
        if (fields.contains(QLatin1String(key)) && fields.value(QLatin1String(key)).toString().isEmpty())
            fields.insert(QLatin1String(key), QVariant::fromValue(nullptr));
    }
    return fields;
}

Record MediaStore::createItem(const QVariantMap &fields)
{
    // Ensures the store has a key before anything else is done, so no cleaning or write happens
    // without one.
    requireKey();
    QVariantMap values = cleaned(fields);
    // The default applies when the kind is absent or is an empty string.
    if (values.value(QStringLiteral("kind")).toString().isEmpty())
        values.insert(QStringLiteral("kind"), QStringLiteral("book"));
    // Always starts with an empty list, because cleaned has removed any highlights the caller
    // passed in.
    values.insert(QStringLiteral("highlights"), QVariantList {});
    return createIn(Items, values);
}

Record MediaStore::updateItem(const QString &id, const QVariantMap &changes)
{
    requireKey();
    // Throws for an unknown id before any cleaning or writing happens.
    require(Items, id);
    // Because cleaned strips "highlights", an update made through this path cannot replace an
    // item's highlights.
    return updateIn(Items, id, cleaned(changes));
}

Record MediaStore::setStatus(const QString &id, const QString &status, const QDate &today)
{
    requireKey();
    const Record item = require(Items, id);
    // MediaRules::datesFor decides the dates from the old status, the new status, the current
    // dates and today. Empty results are written as nulls.
    const MediaRules::Dates dates = MediaRules::datesFor(item.text(MF::Status), status,
                                                         { item.text(MF::StartedOn), item.text(MF::FinishedOn) }, today);
    return updateIn(Items, id, { { QStringLiteral("status"), status },
                                 { QStringLiteral("startedOn"), dateOrNull(dates.startedOn) },
                                 { QStringLiteral("finishedOn"), dateOrNull(dates.finishedOn) } });
}

Record MediaStore::restoreStatus(const QString &id, const Record &previous)
{
    // Copies the previous record's status and both dates verbatim, including empty dates, which
    // dateOrNull turns back into nulls.
    return updateIn(Items, id, { { QStringLiteral("status"), previous.text(MF::Status) },
                                 { QStringLiteral("startedOn"), dateOrNull(previous.text(MF::StartedOn)) },
                                 { QStringLiteral("finishedOn"), dateOrNull(previous.text(MF::FinishedOn)) } });
}

Record MediaStore::setRating(const QString &id, int rating)
{
    // Goes through updateItem, so a rating of 0 passes cleaned and is stored as null.
    return updateItem(id, { { QStringLiteral("rating"), rating } });
}

bool MediaStore::saveNotes(const QString &id, const QString &notes)
{
    const Record item = require(Items, id);
    // An identical text returns false without calling updateIn, so nothing is written.
    if (item.text(MF::Notes) == notes)
        return false;
    updateIn(Items, id, { { QStringLiteral("notes"), notes } });
    return true;
}

Record MediaStore::saveHighlight(const QString &itemId, const QString &highlightId, const QString &text,
                                 const QString &location)
{
    requireKey();
    const Record item = require(Items, itemId);
    // Whitespace-only text counts as empty and is rejected, with the validation error naming the
    // "text" field.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw Error::validation(QStringLiteral("A highlight needs some text."), QStringLiteral("text"));
    QVariantList highlights = item.variant(MF::Highlights).toList();
    QVariantMap highlight { { QStringLiteral("text"), trimmed }, { QStringLiteral("location"), location.trimmed() } };
    Record saved;
    bool replaced = false;
    for (QVariant &existing : highlights) {
        QVariantMap map = existing.toMap();
        // An empty highlightId never matches, so it always falls through to creating a new
        // highlight.
        if (!highlightId.isEmpty() && map.value(QStringLiteral("id")).toString() == highlightId) {
            // Merging text and location into the existing map keeps that highlight's id, createdAt
            // and any other keys it has.
            map.insert(highlight);
            existing = map;
            replaced = true;
            // highlight now carries the kept id, which the look-up after the write needs.
            highlight = map;
            break;
        }
    }
    if (!replaced) {
        // A non-empty id that matched nothing means the highlight was deleted meanwhile; it is not
        // recreated.
        if (!highlightId.isEmpty())
            throw Error::notFound(QStringLiteral("That highlight no longer exists."));
        // A new highlight gets a fresh id and the clock's current time, and is appended at the end
        // of the list.
        highlight.insert(QStringLiteral("id"), records::Conventions::newId());
        highlight.insert(QStringLiteral("createdAt"), clock().nowIso());
        highlights.append(highlight);
    }
    const Record updated = updateIn(Items, itemId, { { QStringLiteral("highlights"), highlights } });
    // Finds the just-written highlight in the record returned by updateIn, so the caller receives
    // it in stored form. If no id matches, saved stays a default Record.
    for (const Value &value : updated.list(MF::Highlights)) {
        const Record h = value.toRecord();
        if (h.text(HF::Id) == highlight.value(QStringLiteral("id")).toString())
            saved = h;
    }
    return saved;
}

Record MediaStore::deleteHighlight(const QString &itemId, const QString &highlightId)
{
    requireKey();
    const Record item = require(Items, itemId);
    QVariantList highlights;
    Record removed;
    // Every entry whose id matches is left out of the rebuilt list; with duplicate ids, the last
    // match is the one returned.
    for (const Value &value : item.list(MF::Highlights)) {
        const Record h = value.toRecord();
        if (h.text(HF::Id) == highlightId)
            removed = h;
        else
            highlights.append(h.toVariantMap());
    }
    // When nothing matched, no write happens and a null record is returned.
    if (removed.isNull())
        return removed;
    updateIn(Items, itemId, { { QStringLiteral("highlights"), highlights } });
    return removed;
}

void MediaStore::restoreHighlight(const QString &itemId, const Record &highlight)
{
    requireKey();
    const Record item = require(Items, itemId);
    QList<Record> list;
    for (const Value &value : item.list(MF::Highlights)) {
        const Record h = value.toRecord();
        // An item that already has this id is left as it is, so restoring the same highlight twice
        // writes only once.
        if (h.text(HF::Id) == highlight.text(HF::Id))
            return;
        list.append(h);
    }
    list.append(highlight);
    // Sorting by createdAt puts the restored highlight back among the others in time order. The
    // stable sort keeps highlights with equal timestamps in their present order.
    std::stable_sort(list.begin(), list.end(), [](const Record &a, const Record &b) {
        return a.at(HF::CreatedAt).timestampMs() < b.at(HF::CreatedAt).timestampMs();
    });
    QVariantList highlights;
    for (const Record &h : list)
        highlights.append(h.toVariantMap());
    updateIn(Items, itemId, { { QStringLiteral("highlights"), highlights } });
}

ChangeSet MediaStore::deleteItem(const QString &id)
{
    // Deletes through the same batch call as other deletions, with a list of one id.
    return deleteIn(Items, { id });
}

Record MediaStore::saveReadingGoal(int year, int target, const QString &goalId)
{
    requireKey();
    // The year itself is the goal's id, so a year has at most one goal: year 2025 gives id "2025".
    const QString id = QString::number(year);
    const QVariantMap values { { QStringLiteral("id"), id },
                               { QStringLiteral("target"), target },
                               { QStringLiteral("goalId"), goalId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(goalId) } };
    // Creates the goal the first time a year is saved and overwrites target and goalId on later
    // saves.
    if (find(ReadingGoals, id).isNull())
        return createIn(ReadingGoals, values);
    return updateIn(ReadingGoals, id, values);
}

ChangeSet MediaStore::removeReadingGoal(int year)
{
    // Uses the same year-to-id mapping as saveReadingGoal.
    return deleteIn(ReadingGoals, { QString::number(year) });
}

} // namespace quillor::media
