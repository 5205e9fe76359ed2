#pragma once

// Trips (kind 0, `trips`, by start day), their bookings (kind 1,
// `tripBookings`, by day and time) and packing templates (kind 2,
// `packingTemplates`, by name), in memory while unlocked, with the edit
// pattern of CombinedStore. A booking's files live in the vault's store:
// deleting a trip removes its bookings' files, its bookings and the trip in
// ONE transaction over both stores, and so does deleting a booking with its
// files; their undo puts everything back in one transaction as well.

#include "CombinedStore.h"

namespace quillor::travel {

class TravelStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Trips = 0, Bookings = 1, Templates = 2 };

    // `files` is the store holding attached files, at kind `fileKind`.
    TravelStore(storage::LocalDatabase &database, const Clock &clock, collections::CombinedStore &files, int fileKind,
        QObject *parent = nullptr);

    const QList<records::Record> &trips() const { return items(Trips); }
    const QList<records::Record> &bookings() const { return items(Bookings); }
    const QList<records::Record> &templates() const { return items(Templates); }
    records::Record findTrip(const QString &id) const { return find(Trips, id); }
    records::Record findBooking(const QString &id) const { return find(Bookings, id); }
    records::Record findTemplate(const QString &id) const { return find(Templates, id); }
    QList<records::Record> bookingsOf(const QString &tripId) const;

    // A new trip gets the default checklist; texts trimmed.
    records::Record createTrip(const QVariantMap &fields);
    records::Record updateTrip(const QString &id, const QVariantMap &changes);
    records::Record saveBooking(const QString &id, const QVariantMap &fields);
    records::Record updateBooking(const QString &id, const QVariantMap &changes);

    // What a delete removed from both stores, for undo().
    struct Removed {
        collections::ChangeSet travel;
        collections::ChangeSet files;
    };
    Removed deleteTrip(const QString &id);
    Removed deleteBooking(const QString &id);
    // Puts back what a delete removed, in one transaction.
    void undo(const Removed &removed);

    // Items with a blank text dropped, texts and sections trimmed, each with
    // a fresh id.
    records::Record saveTemplate(const QString &id, const QString &name, const QVariantList &items);
    collections::ChangeSet deleteTemplate(const QString &id) { return deleteIn(Templates, { id }); }
    // Puts a record back as it was.
    void putBack(int kind, const records::Record &record);
    using CombinedStore::clearAll;
    using CombinedStore::restore;

private:
    Removed removeTogether(const QStringList &bookingIds, const QString &tripId);

    collections::CombinedStore &m_files;
    int m_fileKind;
};

} // namespace quillor::travel
