/*
 * Sets up a CombinedStore with two collections, meters and meter readings, gives each its sort
 * order and builds meter queries and writes on its generic createIn, updateIn, find, require and
 * commit. storeKinds lists the collections in the order of the Kind enum, so Meters and Readings
 * index the right one. Writes go through a ChangeSet passed to commit. deleteMeter gathers a meter
 * and all its readings into one set, and saveReading checks the value with MeterRules::check
 * before putting the record.
 */
#include "MeterStore.h"

#include "Conventions.h"
#include "Error.h"
#include "HouseholdSchemas.h"
#include "MeterRules.h"

namespace quillor::meters {

using collections::ChangeSet;
using collections::CollectionKind;
using household::HouseholdSchemas;
namespace MeterField = household::MeterField;
namespace MeterReadingField = household::MeterReadingField;
using records::Record;

namespace {

QList<CollectionKind> storeKinds()
{
    // The list order must match Kind: index 0 is meters, index 1 is readings.
    return {
        { QStringLiteral("meters"), HouseholdSchemas::meter(),
          [](const Record &a, const Record &b) {
              // Meters not archived sort before archived ones; within each group, older createdAt
              // comes first.
              if (a.boolean(MeterField::Archived) != b.boolean(MeterField::Archived))
                  return !a.boolean(MeterField::Archived);
              return a.at(MeterField::CreatedAt).timestampMs() < b.at(MeterField::CreatedAt).timestampMs();
          },
          QStringLiteral("meter") },
        { QStringLiteral("meterReadings"), HouseholdSchemas::meterReading(),
          [](const Record &a, const Record &b) {
              // ISO date strings compared with > put the newest day first, which card() and
              // readingsOf depend on.
              return a.at(MeterReadingField::Date).toString() > b.at(MeterReadingField::Date).toString();
          },
          QStringLiteral("reading") },
    };
}

} // namespace

MeterStore::MeterStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

QList<Record> MeterStore::readingsOf(const QString &meterId) const
{
    QList<Record> list;
    for (const Record &reading : readings()) {
        if (reading.text(MeterReadingField::MeterId) == meterId)
            list.append(reading);
    }
    return list;
}

Record MeterStore::saveMeter(const QString &id, const QVariantMap &fields)
{
    return id.isEmpty() ? createIn(Meters, fields) : updateIn(Meters, id, fields);
}

ChangeSet MeterStore::deleteMeter(const QString &id)
{
    require(Meters, id);
    ChangeSet changes;
    // The readings are queued before the meter itself, and everything goes into one commit.
    for (const Record &reading : readingsOf(id))
        changes.remove(Readings, reading.id());
    changes.remove(Meters, id);
    return commit(changes);
}

Record MeterStore::saveReading(const QString &id, const QString &meterId, const QString &date, double value,
    const QString &note)
{
    requireKey();
    Record current;
    if (!id.isEmpty())
        current = require(Readings, id);
    require(Meters, meterId);
    QList<Record> others;
    // The edited reading is left out of the others, so keeping its own day or value does not
    // conflict with itself.
    for (const Record &reading : readingsOf(meterId)) {
        if (reading.id() != id)
            others.append(reading);
    }
    // A failed check becomes a validation Error carrying the check's message, which MeterPage
    // shows in the dialog.
    const QString problem = MeterRules::check(others, date, value);
    if (!problem.isEmpty())
        throw Error::validation(problem);
    const QVariantMap values { { QStringLiteral("id"), id.isEmpty() ? records::Conventions::newId() : id },
        { QStringLiteral("meterId"), meterId }, { QStringLiteral("date"), date }, { QStringLiteral("value"), value },
        { QStringLiteral("note"), note.trimmed() },
        { QStringLiteral("createdAt"),
          current.isNull() ? clock().nowIso() : current.at(MeterReadingField::CreatedAt).toVariant() } };
    const Record reading = kind(Readings).schema.fromVariantStrict(values);
    ChangeSet changes;
    changes.put(Readings, reading);
    commit(changes);
    return reading;
}

} // namespace quillor::meters
