/*
 * Sets up three CombinedStore collections (trips, bookings and packing templates), each with its
 * own sort order, and wraps their create and update calls with text trimming. Deleting a trip or a
 * booking first collects the attachment ids of the bookings involved, then removes the bookings,
 * the trip and those files in one commitTogether across this store and the files store. The change
 * sets returned by that commit are what undo() commits back. Saving a template rebuilds its item
 * list.
 */
#include "TravelStore.h"

#include "Conventions.h"
#include "Error.h"
#include "HouseholdSchemas.h"
#include "TravelRules.h"

namespace quillor::travel {

using collections::ChangeSet;
using collections::CollectionKind;
using household::HouseholdSchemas;
namespace TripField = household::TripField;
namespace BookingField = household::BookingField;
namespace TemplateField = household::PackingTemplateField;
using records::Record;
using records::Value;

namespace {

QList<CollectionKind> storeKinds()
{
    // Listed in the order of the Kind enum: trips, bookings, templates.
    return {
        { QStringLiteral("trips"), HouseholdSchemas::trip(),
          [](const Record &a, const Record &b) {
              return a.at(TripField::StartDate).toString() < b.at(TripField::StartDate).toString();
          },
          QStringLiteral("trip") },
        { QStringLiteral("tripBookings"), HouseholdSchemas::booking(),
          [](const Record &a, const Record &b) {
              const QString da = a.at(BookingField::Date).toString();
              const QString db = b.at(BookingField::Date).toString();
              if (da != db)
                  return da < db;
              // Here a missing time sorts as "", before timed bookings on the same day. The
              // itinerary orders missing times after timed ones instead.
              const QString ta = a.at(BookingField::Time).isEmptyValue() ? QString() : a.at(BookingField::Time).toString();
              const QString tb = b.at(BookingField::Time).isEmptyValue() ? QString() : b.at(BookingField::Time).toString();
              return ta < tb;
          },
          QStringLiteral("booking") },
        { QStringLiteral("packingTemplates"), HouseholdSchemas::packingTemplate(),
          [](const Record &a, const Record &b) {
              // Template names are sorted by the user's locale, not by code point.
              return a.text(TemplateField::Name).localeAwareCompare(b.text(TemplateField::Name)) < 0;
          },
          QStringLiteral("template") },
    };
}

QVariantMap trimmed(QVariantMap values, std::initializer_list<const char *> keys)
{
    // Only keys that are present are rewritten, so a partial update never adds or blanks fields.
    // Values are converted to strings.
    for (const char *key : keys) {
        if (values.contains(QLatin1String(key)))
            values.insert(QLatin1String(key), values.value(QLatin1String(key)).toString().trimmed());
    }
    return values;
}

} // namespace

// The files store is held by reference, so it must outlive this store.
TravelStore::TravelStore(storage::LocalDatabase &database, const Clock &clock, collections::CombinedStore &files,
    int fileKind, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_files(files)
    , m_fileKind(fileKind)
{
}

// Scans every booking. The result follows the store's date-then-time order.
QList<Record> TravelStore::bookingsOf(const QString &tripId) const
{
    QList<Record> list;
    for (const Record &booking : bookings()) {
        if (booking.text(BookingField::TripId) == tripId)
            list.append(booking);
    }
    return list;
}

Record TravelStore::createTrip(const QVariantMap &fields)
{
    QVariantMap values = trimmed(fields, { "name", "destination", "notes" });
    // A new trip always gets the default checklist, even if `fields` carries one. The packing list
    // defaults to empty only when it is absent.
    values.insert(QStringLiteral("checklist"), TravelRules::defaultChecklist());
    if (!values.contains(QStringLiteral("packing")))
        values.insert(QStringLiteral("packing"), QVariantList {});
    return createIn(Trips, values);
}

Record TravelStore::updateTrip(const QString &id, const QVariantMap &changes)
{
    return updateIn(Trips, id, trimmed(changes, { "name", "destination", "notes" }));
}

Record TravelStore::saveBooking(const QString &id, const QVariantMap &fields)
{
    // The key, the booking for an edit, and the referenced trip are all checked before anything is
    // written. An empty id creates a new booking.
    requireKey();
    if (!id.isEmpty())
        require(Bookings, id);
    require(Trips, fields.value(QStringLiteral("tripId")).toString());
    const QVariantMap values = trimmed(fields, { "title", "location", "confirmation", "notes" });
    return id.isEmpty() ? createIn(Bookings, values) : updateIn(Bookings, id, values);
}

Record TravelStore::updateBooking(const QString &id, const QVariantMap &changes)
{
    // Unlike saveBooking, the changes are not trimmed and the trip is not checked.
    return updateIn(Bookings, id, changes);
}

TravelStore::Removed TravelStore::removeTogether(const QStringList &bookingIds, const QString &tripId)
{
    QStringList fileIds;
    ChangeSet travel;
    for (const QString &bookingId : bookingIds) {
        // Attachment ids are read before the bookings are queued for removal.
        for (const Value &fileId : find(Bookings, bookingId).list(BookingField::AttachmentIds))
            fileIds.append(fileId.toString());
        travel.remove(Bookings, bookingId);
    }
    if (!tripId.isEmpty())
        travel.remove(Trips, tripId);
    ChangeSet files;
    for (const QString &fileId : fileIds) {
        // Files already missing from the files store are left out of its change set.
        if (!m_files.find(m_fileKind, fileId).isNull())
            files.remove(m_fileKind, fileId);
    }
    // The removed change sets come back in the order the stores were given. value() yields an
    // empty set if one is missing.
    const QList<ChangeSet> removed = commitTogether({ { this, travel }, { &m_files, files } });
    return { removed.value(0), removed.value(1) };
}

TravelStore::Removed TravelStore::deleteTrip(const QString &id)
{
    // The trip must exist. All of its bookings and their files are removed with it.
    require(Trips, id);
    QStringList bookingIds;
    for (const Record &booking : bookingsOf(id))
        bookingIds.append(booking.id());
    return removeTogether(bookingIds, id);
}

TravelStore::Removed TravelStore::deleteBooking(const QString &id)
{
    require(Bookings, id);
    return removeTogether({ id }, {});
}

void TravelStore::undo(const Removed &removed)
{
    // The stores are committed in the same pairing as removeTogether, so the trip, its bookings
    // and their files return in one transaction.
    commitTogether({ { this, removed.travel }, { &m_files, removed.files } });
}

Record TravelStore::saveTemplate(const QString &id, const QString &name, const QVariantList &items)
{
    QVariantList clean;
    for (const QVariant &value : items) {
        const QVariantMap item = value.toMap();
        const QString text = item.value(QStringLiteral("text")).toString().trimmed();
        if (text.isEmpty())
            continue;
        // Every save gives each item a new id, so template item ids are not stable across saves.
        clean.append(QVariantMap { { QStringLiteral("id"), records::Conventions::newId() }, { QStringLiteral("text"), text },
            { QStringLiteral("section"), item.value(QStringLiteral("section")).toString().trimmed() } });
    }
    const QVariantMap values { { QStringLiteral("name"), name.trimmed() }, { QStringLiteral("items"), clean } };
    return id.isEmpty() ? createIn(Templates, values) : updateIn(Templates, id, values);
}

void TravelStore::putBack(int kind, const Record &record)
{
    requireKey();
    ChangeSet changes;
    // The record is written back as given, with its original id.
    changes.put(kind, record);
    commit(changes);
}

} // namespace quillor::travel
