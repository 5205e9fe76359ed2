/*
 * Keeps journal entries in one collection, index 0, with the date text as the id and newest first.
 * draft builds a schema-checked record from the form's fields and keeps the original creation
 * time. saveEntry always writes the draft, while autosaveEntry skips an empty draft for a day with
 * no entry yet. deleteEntry returns its ChangeSet so the caller can restore it.
 */
#include "JournalStore.h"

#include "GrowthSchemas.h"
#include "JournalRules.h"

namespace quillor::journal {

using collections::ChangeSet;
using collections::CollectionKind;
using growth::GrowthSchemas;
using records::Record;

namespace {

QList<CollectionKind> storeKinds()
{
    return { { QStringLiteral("journal"), GrowthSchemas::journalEntry(),
               [](const Record &a, const Record &b) {
                   // Compares ids as text in descending order; for "yyyy-MM-dd" ids this is newest
                   // date first.
                   return a.at(growth::JournalField::Id).textView() > b.at(growth::JournalField::Id).textView();
               },
               QStringLiteral("journal entry") } };
}

QString cut(const QString &line)
{
    // Cut on a character boundary: never split a surrogate pair.
    QString trimmed = line.trimmed();
    // Trims first, so surrounding spaces never count toward the limit.
    if (trimmed.size() <= GrowthSchemas::GratitudeLineLimit)
        return trimmed;
    int end = GrowthSchemas::GratitudeLineLimit;
    // Steps back one when the last kept unit starts a surrogate pair, leaving the limit minus one.
    if (trimmed.at(end - 1).isHighSurrogate())
        --end;
    return trimmed.left(end);
}

} // namespace

JournalStore::JournalStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
    setLoadFailureText(QStringLiteral("Couldn't load your journal"));
}

Record JournalStore::draft(const QString &date, const QVariant &mood, const QStringList &gratitude,
                           const QString &text, const QVariant &review) const
{
    // Blank lines are dropped and the rest trimmed and cut to the line limit.
    QVariantList lines;
    for (const QString &line : gratitude) {
        if (!line.trimmed().isEmpty())
            lines.append(cut(line));
    }
    const Record existing = find(0, date);
    const QString now = clock().nowIso();
    // A mood of 0, null or invalid becomes null. createdAt comes from the existing entry, so an
    // update never moves it; only updatedAt takes the clock's current time.
    QVariantMap values {
        { QStringLiteral("id"), date },
        { QStringLiteral("mood"), mood.isValid() && !mood.isNull() && mood.toInt() != 0 ? mood : QVariant::fromValue(nullptr) },
        { QStringLiteral("gratitude"), lines },
        { QStringLiteral("text"), text },
        { QStringLiteral("review"), review.isValid() && !review.isNull() ? review : QVariant::fromValue(nullptr) },
        { QStringLiteral("createdAt"), existing ? existing.variant(growth::JournalField::CreatedAt) : QVariant(now) },
        { QStringLiteral("updatedAt"), now },
    };
    return GrowthSchemas::journalEntry().fromVariantStrict(values);
}

Record JournalStore::saveEntry(const QString &date, const QVariant &mood, const QStringList &gratitude,
                               const QString &text, const QVariant &review)
{
    requireKey();
    const Record entry = draft(date, mood, gratitude, text, review);
    ChangeSet changes;
    changes.put(0, entry);
    commit(changes);
    return entry;
}

Record JournalStore::autosaveEntry(const QString &date, const QVariant &mood, const QStringList &gratitude,
                                   const QString &text, const QVariant &review)
{
    requireKey();
    const Record entry = draft(date, mood, gratitude, text, review);
    // An empty draft is still written when it replaces an existing entry, e.g. after everything is
    // cleared. For a day with no entry yet it returns a null record, which JournalPage::save
    // leaves alone.
    if (!find(0, date) && JournalRules::isEmpty(entry))
        return {};
    ChangeSet changes;
    changes.put(0, entry);
    commit(changes);
    return entry;
}

ChangeSet JournalStore::deleteEntry(const QString &date)
{
    // The returned ChangeSet is what JournalPage hands back to restore() for undo.
    return deleteIn(0, { date });
}

} // namespace quillor::journal
