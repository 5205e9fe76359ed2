/*
 * Keeps the household's maintenance jobs, appliances and contracts as three kinds of one
 * CombinedStore, and adds the edits that go beyond a plain field update. storeKinds fixes each
 * kind's order, name, schema and sort rule. Jobs reopen or advance when they are saved or marked
 * done, deleting an appliance unlinks its jobs in the same commit, and contracts are checked for
 * date order before saving. Methods that return a ChangeSet or a before/after pair give the caller
 * what it needs to undo the edit, and putBack writes a saved record back.
 */
#include "HomeStore.h"

#include "Conventions.h"
#include "Error.h"
#include "HomeRules.h"
#include "HouseholdSchemas.h"

#include <QCollator>

namespace quillor::home {

using collections::ChangeSet;
using collections::CollectionKind;
namespace ApplianceField = household::ApplianceField;
namespace ContractField = household::ContractField;
using household::HouseholdSchemas;
namespace MaintenanceField = household::MaintenanceField;
namespace MaintenanceLogField = household::MaintenanceLogField;
using records::Record;
using records::Value;
using records::ValueList;

namespace {

bool localeBefore(const QString &a, const QString &b)
{
    // Built once and shared. It is case-insensitive and in numeric mode, so "Boiler 2" sorts
    // before "Boiler 10" and "oven" sorts beside "Oven".
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

QString dateOf(const Record &record, int position)
{
    const Value &value = record.at(position);
    return value.isEmptyValue() ? QString() : value.toString();
}

QList<CollectionKind> storeKinds()
{
    // The list order is the kind index: homeMaintenance is 0, homeAppliances is 1 and
    // homeContracts is 2, matching the Kind enum.
    return {
        { QStringLiteral("homeMaintenance"), HouseholdSchemas::maintenance(),
          [](const Record &a, const Record &b) {
              // Open jobs come before done ones. Within each group an empty next date sorts first,
              // since an empty string is less than any date.
              if (a.boolean(MaintenanceField::Done) != b.boolean(MaintenanceField::Done))
                  return !a.boolean(MaintenanceField::Done);
              return dateOf(a, MaintenanceField::NextDue) < dateOf(b, MaintenanceField::NextDue);
          },
          QStringLiteral("job") },
        { QStringLiteral("homeAppliances"), HouseholdSchemas::appliance(),
          [](const Record &a, const Record &b) {
              return localeBefore(a.text(ApplianceField::Name), b.text(ApplianceField::Name));
          },
          QStringLiteral("appliance") },
        { QStringLiteral("homeContracts"), HouseholdSchemas::contract(),
          [](const Record &a, const Record &b) {
              return localeBefore(a.text(ContractField::Provider), b.text(ContractField::Provider));
          },
          QStringLiteral("contract") },
    };
}

} // namespace

HomeStore::HomeStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

Record HomeStore::saveJob(const QString &id, const QVariantMap &fields)
{
    if (id.isEmpty()) {
        QVariantMap values = fields;
        // A new job is always saved as not done, whatever the fields say.
        values.insert(QStringLiteral("done"), false);
        return createIn(Jobs, values);
    }
    const Record current = require(Jobs, id);
    QVariantMap changes = fields;
    // Only a done job can be reopened. The next date and repeat count come from the fields when
    // given, otherwise from the stored job. A done one-off saved with the same date stays done,
    // while setting every to 2 or moving its next date reopens it.
    if (current.boolean(MaintenanceField::Done)) {
        const QString nextDue
            = fields.value(QStringLiteral("nextDue"), dateOf(current, MaintenanceField::NextDue)).toString();
        const int every = fields.value(QStringLiteral("every"), int(current.integer(MaintenanceField::Every))).toInt();
        if (nextDue != dateOf(current, MaintenanceField::NextDue) || every > 0)
            changes.insert(QStringLiteral("done"), false);
    }
    return updateIn(Jobs, id, changes);
}

HomeStore::Done HomeStore::markJobDone(const QString &id, const QString &date, qint64 costCents, const QString &note)
{
    const Record before = require(Jobs, id);
    // The log entry gets its own id and a trimmed note before the job is touched.
    const Record entry = HouseholdSchemas::maintenanceLog().fromVariantStrict(
        { { QStringLiteral("id"), records::Conventions::newId() }, { QStringLiteral("date"), date },
            { QStringLiteral("costCents"), costCents }, { QStringLiteral("note"), note.trimmed() } });
    const Record after = updateIn(Jobs, id, [&](Record &job) {
        ValueList log = job.list(MaintenanceField::Log);
        log.append(Value(entry));
        // Sorting by date after appending lets a back-dated entry land in its place; entries from
        // the same day keep the order they were added in.
        std::stable_sort(log.begin(), log.end(), [](const Value &a, const Value &b) {
            return a.toRecord().at(MaintenanceLogField::Date).toString()
                < b.toRecord().at(MaintenanceLogField::Date).toString();
        });
        job.set(MaintenanceField::Log, Value(log));
        const int every = int(job.integer(MaintenanceField::Every));
        job.set(MaintenanceField::LastDone, Value::date(QDate::fromString(date, Qt::ISODate)));
        // The next date is stepped from the day the job was done, not from the old due date. Done
        // on 2024-03-10 with every 3 months gives 2024-06-10, and the job stays open.
        if (every > 0) {
            const QString next = HomeRules::stepDate(date, every, job.text(MaintenanceField::Unit));
            job.set(MaintenanceField::NextDue, Value::date(QDate::fromString(next, Qt::ISODate)));
            job.set(MaintenanceField::Done, Value(false));
        } else {
            job.set(MaintenanceField::Done, Value(true));
        }
    });
    // Both copies are returned so the caller can offer an undo through putBack.
    return { before, after };
}

void HomeStore::putBack(int kind, const Record &record)
{
    // The record is put as given in one commit, instead of being merged field by field through
    // updateIn.
    requireKey();
    ChangeSet changes;
    changes.put(kind, record);
    commit(changes);
}

Record HomeStore::saveAppliance(const QString &id, const QVariantMap &fields)
{
    return id.isEmpty() ? createIn(Appliances, fields) : updateIn(Appliances, id, fields);
}

Record HomeStore::updateAppliance(const QString &id, const QVariantMap &changes)
{
    return updateIn(Appliances, id, changes);
}

ChangeSet HomeStore::deleteAppliance(const QString &id)
{
    // When the id is unknown, require stops the call before any change set is built.
    require(Appliances, id);
    ChangeSet changes;
    const QString now = clock().nowIso();
    for (const Record &job : jobs()) {
        if (dateOf(job, MaintenanceField::ApplianceId) != id)
            continue;
        // Each linked job is copied with its link cleared and its updated stamp renewed. These
        // copies go into the same change set as the removal, so both are written together.
        Record unlinked = job;
        unlinked.set(MaintenanceField::ApplianceId, Value(nullptr));
        records::Conventions::stampUpdated(unlinked, clock());
        changes.put(Jobs, unlinked);
    }
    changes.remove(Appliances, id);
    // The removed set holds the appliance; the jobs as they were are added
    // so that the undo links them again.
    const QList<Record> linkedJobs = changes.puts(Jobs);
    ChangeSet removed = commit(changes);
    for (const Record &job : linkedJobs) {
        Record relinked = job;
        relinked.set(MaintenanceField::ApplianceId, Value(id));
        // The unlinked copies get the appliance id back, so applying this set restores the jobs as
        // linked.
        removed.put(Jobs, relinked);
    }
    Q_UNUSED(now)
    return removed;
}

Record HomeStore::saveContract(const QString &id, const QVariantMap &fields)
{
    // A field present in the input wins, and null there means cleared. Otherwise an existing
    // contract's stored date is used, so a partial update is still checked against the other
    // stored date.
    const auto value = [&](const char *key, int position) {
        const QString k = QLatin1String(key);
        if (fields.contains(k))
            return fields.value(k).isNull() ? QString() : fields.value(k).toString();
        return id.isEmpty() ? QString() : dateOf(findContract(id), position);
    };
    const QString start = value("startDate", ContractField::StartDate);
    const QString end = value("endDate", ContractField::EndDate);
    // ISO strings compare as dates, so a start of 2024-02-01 with an end of 2024-01-01 is
    // rejected. If either date is missing, the check is skipped.
    if (!start.isEmpty() && !end.isEmpty() && end < start)
        throw Error::validation(QStringLiteral("The end date is before the start date."));
    return id.isEmpty() ? createIn(Contracts, fields) : updateIn(Contracts, id, fields);
}

} // namespace quillor::home
