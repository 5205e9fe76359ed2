#pragma once

// Wishes (`wishItems`, by the day added, then name), in memory while
// unlocked, with the edit pattern of CombinedStore.

#include "CombinedStore.h"

#include <optional>

namespace quillor::wishlist {

class WishStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Wishes = 0 };

    WishStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &wishes() const { return items(Wishes); }
    records::Record findWish(const QString &id) const { return find(Wishes, id); }

    // A new wish is added today; texts are trimmed.
    records::Record saveWish(const QString &id, const QVariantMap &fields, const QString &today);
    records::Record updateWish(const QString &id, const QVariantMap &changes) { return updateIn(Wishes, id, changes); }
    struct Change {
        records::Record before;
        records::Record after;
    };
    // Status bought with that day, amount (or none) and store.
    Change markBought(const QString &id, const QString &date, std::optional<qint64> paidCents, const QString &store);
    // Sets the status, keeping the record as it was otherwise; back to
    // wanted also clears the bought day and amount. The change carries the
    // record before, for undo.
    Change setStatus(const QString &id, const QString &status);
    // Puts a record back as it was (undo).
    void putBack(const records::Record &record);
    collections::ChangeSet deleteWish(const QString &id) { return deleteIn(Wishes, { id }); }
    using CombinedStore::clearAll;
    using CombinedStore::restore;
};

} // namespace quillor::wishlist
