#pragma once

// Vehicles (kind 0, `vehicles`: in use first, then by creation), their fuel
// and charging log (kind 1, `vehicleLogs`: newest first) and reminders
// (kind 2, `vehicleReminders`: open first, then by due date), in memory
// while unlocked, with the edit pattern of CombinedStore. Deleting a
// vehicle removes it with its log and reminders in one transaction.

#include "CombinedStore.h"

namespace quillor::vehicles {

class VehicleStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Vehicles = 0, Logs = 1, Reminders = 2 };

    VehicleStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &vehicles() const { return items(Vehicles); }
    const QList<records::Record> &logs() const { return items(Logs); }
    const QList<records::Record> &reminders() const { return items(Reminders); }
    records::Record findVehicle(const QString &id) const { return find(Vehicles, id); }
    records::Record findLog(const QString &id) const { return find(Logs, id); }
    records::Record findReminder(const QString &id) const { return find(Reminders, id); }
    QList<records::Record> logsOf(const QString &vehicleId) const;
    QList<records::Record> remindersOf(const QString &vehicleId) const;

    // Normalised (see VehicleRules::normalised); a new vehicle without a
    // colour takes the palette's colour at (vehicles stored) modulo 8.
    records::Record addVehicle(const QVariantMap &fields);
    records::Record updateVehicle(const QString &id, const QVariantMap &changes);
    // The vehicle, its log and its reminders, in one transaction; the change
    // set puts all of them back.
    collections::ChangeSet deleteVehicle(const QString &id);

    // The vehicle must exist and the odometer check pass (its message, with
    // the date as yyyy-MM-dd and the plain km, is the error). Fuel is always
    // bought at a station, charging never; the amount is kept to two
    // decimals.
    records::Record saveLog(const QString &id, const QVariantMap &fields);
    collections::ChangeSet deleteLog(const QString &id) { return deleteIn(Logs, { id }); }

    records::Record addReminder(const QVariantMap &fields);
    records::Record updateReminder(const QString &id, const QVariantMap &changes);
    struct Done {
        records::Record before;
        records::Record after;
    };
    Done markReminderDone(const QString &id, const QString &date);
    collections::ChangeSet deleteReminder(const QString &id) { return deleteIn(Reminders, { id }); }
    // Puts a record back as it was (the undo of an edit or of mark done).
    void putBack(int kind, const records::Record &record);

    using CombinedStore::clearAll;
    using CombinedStore::restore;
};

} // namespace quillor::vehicles
