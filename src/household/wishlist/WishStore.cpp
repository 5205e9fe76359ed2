/*
 * Keeps the household's wishes as the single collection kind of a CombinedStore and adds the
 * wish-specific edits on top of its generic create, update, delete and commit calls. storeKinds
 * gives the "wishItems" kind its schema and sort order. saveWish, markBought and setStatus turn
 * caller values into field maps for createIn or updateIn. markBought and setStatus read the record
 * first so they can hand back a before/after pair for undo, and putBack commits such a saved
 * record again.
 */
#include "WishStore.h"

#include "HouseholdSchemas.h"

namespace quillor::wishlist {

using collections::ChangeSet;
using collections::CollectionKind;
using household::HouseholdSchemas;
namespace WishField = household::WishField;
using records::Record;

namespace {

// The list holds one kind, at index 0, which is the value of WishStore::Wishes that every call in
// this file passes.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("wishItems"), HouseholdSchemas::wish(),
          [](const Record &a, const Record &b) {
              // "yyyy-MM-dd" strings sort as text in date order, so oldest wishes come first; two
              // wishes added on the same day fall back to name order, e.g. "Lamp" before "Sofa".
              const QString da = a.at(WishField::AddedOn).toString();
              const QString db = b.at(WishField::AddedOn).toString();
              if (da != db)
                  return da < db;
              return a.text(WishField::Name) < b.text(WishField::Name);
          },
          QStringLiteral("item") },
    };
}

} // namespace

WishStore::WishStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

Record WishStore::saveWish(const QString &id, const QVariantMap &fields, const QString &today)
{
    // Works on a copy so the caller's map stays untouched; only keys that were sent are trimmed,
    // so an update never gains a field it did not carry.
    QVariantMap values = fields;
    for (const char *key : { "name", "link", "category", "notes", "store" }) {
        if (values.contains(QLatin1String(key)))
            values.insert(QLatin1String(key), values.value(QLatin1String(key)).toString().trimmed());
    }
    // addedOn is set only when creating, so editing a wish never moves the start of its
    // cooling-off.
    if (!id.isEmpty())
        return updateIn(Wishes, id, values);
    values.insert(QStringLiteral("addedOn"), today);
    return createIn(Wishes, values);
}

WishStore::Change WishStore::markBought(const QString &id, const QString &date, std::optional<qint64> paidCents,
    const QString &store)
{
    // The record as stored is read before the update, so the returned pair lets the page offer
    // undo.
    const Record before = require(Wishes, id);
    const Record after = updateIn(Wishes, id,
        QVariantMap { { QStringLiteral("status"), QStringLiteral("bought") }, { QStringLiteral("boughtOn"), date },
            { QStringLiteral("paidCents"), paidCents ? QVariant(*paidCents) : QVariant::fromValue(nullptr) },
            { QStringLiteral("store"), store.trimmed() } });
    return { before, after };
}

WishStore::Change WishStore::setStatus(const QString &id, const QString &status)
{
    const Record before = require(Wishes, id);
    QVariantMap changes { { QStringLiteral("status"), status } };
    // Only a return to wanted clears the purchase fields; dropping leaves them, and the before
    // record still holds them for undo.
    if (status == QLatin1String("wanted")) {
        changes.insert(QStringLiteral("boughtOn"), QVariant::fromValue(nullptr));
        changes.insert(QStringLiteral("paidCents"), QVariant::fromValue(nullptr));
    }
    return { before, updateIn(Wishes, id, changes) };
}

void WishStore::putBack(const Record &record)
{
    // Writes the whole record through a ChangeSet rather than updateIn, so every field, status and
    // purchase data included, returns to the saved copy.
    requireKey();
    ChangeSet changes;
    changes.put(Wishes, record);
    commit(changes);
}

} // namespace quillor::wishlist
