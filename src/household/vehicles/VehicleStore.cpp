/*
 * A store of three record kinds built on CombinedStore: vehicles, their fuel and charging log, and
 * their reminders, each with its own sort order. Vehicle fields go through
 * VehicleRules::normalised before they are written, and each log entry is checked against the same
 * vehicle's other entries with VehicleRules::odometerCheck, which throws a validation error when
 * the odometer would run backwards. Deletions and undo go through ChangeSet and commit, and
 * deleteVehicle gathers a vehicle's logs and reminders into one set with it.
 */
#include "VehicleStore.h"

#include "Error.h"
#include "HouseholdSchemas.h"
#include "VehicleRules.h"

#include <cmath>

namespace quillor::vehicles {

using collections::ChangeSet;
using collections::CollectionKind;
using household::HouseholdSchemas;
namespace VehicleField = household::VehicleField;
namespace LogField = household::VehicleLogField;
namespace ReminderField = household::VehicleReminderField;
using records::Record;

namespace {

QList<CollectionKind> storeKinds()
{
    // The list order gives the kind numbers, so it must stay in step with the Vehicles, Logs and
    // Reminders values of VehicleStore::Kind.
    return {
        { QStringLiteral("vehicles"), HouseholdSchemas::vehicle(),
          [](const Record &a, const Record &b) {
              // Vehicles in use sort before archived ones, and then by creation time.
              if (a.boolean(VehicleField::Archived) != b.boolean(VehicleField::Archived))
                  return !a.boolean(VehicleField::Archived);
              return a.at(VehicleField::CreatedAt).timestampMs() < b.at(VehicleField::CreatedAt).timestampMs();
          },
          QStringLiteral("vehicle") },
        { QStringLiteral("vehicleLogs"), HouseholdSchemas::vehicleLog(),
          [](const Record &a, const Record &b) {
              const QString da = a.at(LogField::Date).toString();
              const QString db = b.at(LogField::Date).toString();
              // Log entries sort newest first, the reverse of VehicleRules::chronological on all
              // three keys.
              if (da != db)
                  return da > db;
              if (a.integer(LogField::Odometer) != b.integer(LogField::Odometer))
                  return a.integer(LogField::Odometer) > b.integer(LogField::Odometer);
              return a.at(LogField::CreatedAt).timestampMs() > b.at(LogField::CreatedAt).timestampMs();
          },
          QStringLiteral("entry") },
        { QStringLiteral("vehicleReminders"), HouseholdSchemas::vehicleReminder(),
          [](const Record &a, const Record &b) {
              // Open reminders sort before done ones, and then by due date as a string.
              if (a.boolean(ReminderField::Done) != b.boolean(ReminderField::Done))
                  return !a.boolean(ReminderField::Done);
              return a.at(ReminderField::DueDate).toString() < b.at(ReminderField::DueDate).toString();
          },
          QStringLiteral("reminder") },
    };
}

} // namespace

VehicleStore::VehicleStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

QList<Record> VehicleStore::logsOf(const QString &vehicleId) const
{
    QList<Record> list;
    for (const Record &entry : logs()) {
        if (entry.text(LogField::VehicleId) == vehicleId)
            list.append(entry);
    }
    return list;
}

QList<Record> VehicleStore::remindersOf(const QString &vehicleId) const
{
    QList<Record> list;
    for (const Record &reminder : reminders()) {
        if (reminder.text(ReminderField::VehicleId) == vehicleId)
            list.append(reminder);
    }
    return list;
}

Record VehicleStore::addVehicle(const QVariantMap &fields)
{
    QVariantMap values = VehicleRules::normalised(fields);
    if (values.value(QStringLiteral("color")).toString().isEmpty()) {
        const QStringList &palette = VehicleRules::palette();
        // The colour cycles through the palette by the number of vehicles already stored: with 3
        // vehicles and 8 colours the new one takes colour 3.
        values.insert(QStringLiteral("color"), palette.at(int(vehicles().size() % palette.size())));
    }
    return createIn(Vehicles, values);
}

Record VehicleStore::updateVehicle(const QString &id, const QVariantMap &changes)
{
    // require runs first, so an unknown id fails before anything is written.
    const Record current = require(Vehicles, id);
    QVariantMap merged = changes;
    // The fuel type decides which sizes are kept, also when only the other
    // fields change.
    if (!merged.contains(QStringLiteral("fuelType")))
        merged.insert(QStringLiteral("fuelType"), current.text(VehicleField::FuelType));
    return updateIn(Vehicles, id, VehicleRules::normalised(merged));
}

ChangeSet VehicleStore::deleteVehicle(const QString &id)
{
    require(Vehicles, id);
    ChangeSet changes;
    // Logs and reminders go into the same change set as the vehicle, so a single commit removes
    // all of them.
    for (const Record &entry : logsOf(id))
        changes.remove(Logs, entry.id());
    for (const Record &reminder : remindersOf(id))
        changes.remove(Reminders, reminder.id());
    changes.remove(Vehicles, id);
    return commit(changes);
}

Record VehicleStore::saveLog(const QString &id, const QVariantMap &fields)
{
    requireKey();
    if (!id.isEmpty())
        require(Logs, id);
    const QString vehicleId = fields.value(QStringLiteral("vehicleId")).toString();
    require(Vehicles, vehicleId);
    QVariantMap values = fields;
    const QString kind = values.value(QStringLiteral("kind")).toString();
    // Fuel is always set to a station. A charge that names a station, or no place at all, becomes
    // a charge at home; other charging places are kept.
    if (kind == QLatin1String("fuel")) {
        values.insert(QStringLiteral("location"), QStringLiteral("station"));
    } else if (values.value(QStringLiteral("location")).toString() == QLatin1String("station")
        || values.value(QStringLiteral("location")).toString().isEmpty()) {
        values.insert(QStringLiteral("location"), QStringLiteral("home"));
    }
    if (values.contains(QStringLiteral("amount")))
        values.insert(QStringLiteral("amount"), std::round(values.value(QStringLiteral("amount")).toDouble() * 100.0) / 100.0);
    values.insert(QStringLiteral("notes"), values.value(QStringLiteral("notes")).toString().trimmed());
    QList<Record> others;
    // The entry being edited is left out, so it is never compared with its own old reading.
    for (const Record &entry : logsOf(vehicleId)) {
        if (entry.id() != id)
            others.append(entry);
    }
    const QString date = values.value(QStringLiteral("date")).toString();
    // A missing odometer reads as 0.
    const auto problem = VehicleRules::odometerCheck(others, date, values.value(QStringLiteral("odometer")).toLongLong());
    if (problem) {
        throw Error::validation(VehicleRules::odometerMessage(*problem, [](const QString &d) { return d; },
            [](qint64 km) { return QString::number(km) + QStringLiteral(" km"); }));
    }
    return id.isEmpty() ? createIn(Logs, values) : updateIn(Logs, id, values);
}

Record VehicleStore::addReminder(const QVariantMap &fields)
{
    // The reminder's vehicle must exist before it is created.
    require(Vehicles, fields.value(QStringLiteral("vehicleId")).toString());
    return createIn(Reminders, fields);
}

Record VehicleStore::updateReminder(const QString &id, const QVariantMap &changes)
{
    // The vehicle is checked only when the change moves the reminder to another vehicle.
    if (changes.contains(QStringLiteral("vehicleId")))
        require(Vehicles, changes.value(QStringLiteral("vehicleId")).toString());
    return updateIn(Reminders, id, changes);
}

VehicleStore::Done VehicleStore::markReminderDone(const QString &id, const QString &date)
{
    // The record as it was is returned next to the updated one, so the caller can put it back with
    // putBack.
    const Record before = require(Reminders, id);
    const Record after = updateIn(Reminders, id, VehicleRules::doneOn(before, date));
    return { before, after };
}

void VehicleStore::putBack(int kind, const Record &record)
{
    // The key is required first, so nothing is put into the change set or committed without it.
    requireKey();
    ChangeSet changes;
    changes.put(kind, record);
    commit(changes);
}

} // namespace quillor::vehicles
