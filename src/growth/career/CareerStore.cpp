/*
 * Implements CareerStore on CombinedStore with two kinds, applications and files. Create, update
 * and move each build a full variant map of the record and pass it to write. write checks the map,
 * brings the reminder task in step through ReminderTasks when asked, and commits, undoing the task
 * change if the commit throws. Deletes gather the removals of applications, files and open
 * reminder tasks into edits that are committed together, and they return the removed change sets
 * so that restoreRemoved can put them back. File storage is handed to CareerFiles with the clock's
 * current time.
 */
#include "CareerStore.h"

#include "CareerFiles.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "ReminderTasks.h"
#include "TaskSchemas.h"
#include "TaskStore.h"

#include <algorithm>

namespace quillor::career {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;
namespace AP = growth::ApplicationField;
namespace FF = growth::CareerFileField;

namespace {

// Sorts ascending by order, and on a tie the newest created comes first.
bool applicationBefore(const Record &a, const Record &b)
{
    const double oa = a.number(AP::Order);
    const double ob = b.number(AP::Order);
    if (oa != ob)
        return oa < ob;
    return a.at(AP::CreatedAt).timestampMs() > b.at(AP::CreatedAt).timestampMs();
}

bool fileBefore(const Record &a, const Record &b)
{
    return a.at(FF::CreatedAt).timestampMs() < b.at(FF::CreatedAt).timestampMs();
}

QList<CollectionKind> storeKinds()
{
    // The list positions must match the Kind enum (Applications = 0, Files = 1), because kind(),
    // items() and ChangeSet are indexed by these values.
    return {
        { QStringLiteral("careerApplications"), growth::GrowthSchemas::application(), applicationBefore,
          QStringLiteral("application") },
        { QStringLiteral("careerFiles"), growth::GrowthSchemas::careerFile(), fileBefore, QStringLiteral("file") },
    };
}

QVariant dateValue(const QDate &date)
{
    // A missing date is stored as null, not as an empty string.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant::fromValue(nullptr);
}

bool reminderInputsDiffer(const Record &a, const Record &b)
{
    // Compares only the fields that feed the reminder's title, due date and open state, so an
    // update that touches other fields leaves the task alone.
    return a.text(AP::NextAction) != b.text(AP::NextAction) || a.text(AP::NextActionDate) != b.text(AP::NextActionDate)
        || a.text(AP::Company) != b.text(AP::Company) || a.text(AP::Stage) != b.text(AP::Stage);
}

} // namespace

CareerStore::CareerStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                         tasks::TaskStore &tasks, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
    , m_tasks(tasks)
{
}

QDate CareerStore::today() const
{
    return m_formats.todayDate();
}

Record CareerStore::write(const QVariantMap &merged, bool withReminder)
{
    QVariantMap values = merged;
    // Checked before any task changes.
    const Record candidate = kind(Applications).schema.fromVariantStrict(values);
    ReminderTasks::Applied applied;
    if (withReminder) {
        const QDate due = candidate.at(AP::NextActionDate).toDate();
        applied = ReminderTasks::apply(m_tasks, candidate.text(AP::ReminderTaskId),
                                       CareerRules::reminderTitle(candidate), due,
                                       CareerRules::reminderNotes(candidate));
        // The task id returned by apply replaces the stored one, and an empty id is stored as
        // null.
        values.insert(QStringLiteral("reminderTaskId"),
                      applied.taskId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(applied.taskId));
    }
    try {
        // The map is parsed again because reminderTaskId may have just changed.
        const Record application = kind(Applications).schema.fromVariantStrict(values);
        ChangeSet changes;
        changes.put(Applications, application);
        commit(changes);
        return application;
    } catch (...) {
        // Any failure while parsing or committing undoes the task change before the exception goes
        // on to the caller.
        ReminderTasks::revert(m_tasks, applied);
        throw;
    }
}

Record CareerStore::createApplication(const QVariantMap &fields)
{
    requireKey();
    QVariantMap values = fields;
    // Keys the store controls are dropped from the caller's fields and set below.
    for (const char *key : { "id", "createdAt", "updatedAt", "reminderTaskId", "order" })
        values.remove(QLatin1String(key));
    values.insert(QStringLiteral("company"), values.value(QStringLiteral("company")).toString().trimmed());
    // Starting at 0 makes a first application get -1; with orders [-3, 2] the new one gets -4. It
    // is lowest across all stages, so it is also first in its own column.
    double lowest = 0;
    for (const Record &application : applications())
        lowest = std::min(lowest, application.number(AP::Order));
    const QString now = clock().nowIso();
    values.insert(QStringLiteral("id"), records::Conventions::newId());
    values.insert(QStringLiteral("order"), lowest - 1);
    values.insert(QStringLiteral("createdAt"), now);
    values.insert(QStringLiteral("updatedAt"), now);
    return write(values, true);
}

Record CareerStore::updateApplication(const QString &id, const QVariantMap &fields)
{
    const Record current = require(Applications, id);
    QVariantMap merged = current.toVariantMap();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // These keys are kept from the stored record. updatedAt is overwritten after the loop.
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("createdAt")
            || it.key() == QLatin1String("reminderTaskId"))
            continue;
        merged.insert(it.key(), it.value());
    }
    if (fields.contains(QStringLiteral("company")))
        merged.insert(QStringLiteral("company"), merged.value(QStringLiteral("company")).toString().trimmed());
    merged.insert(QStringLiteral("updatedAt"), clock().nowIso());
    const Record candidate = kind(Applications).schema.fromVariantStrict(merged);
    // The candidate is parsed only to compare the reminder inputs; write parses the map again.
    return write(merged, reminderInputsDiffer(current, candidate));
}

Record CareerStore::moveApplication(const QString &id, const QString &stage, const QDate &today,
                                    const QString &beforeId)
{
    const Record current = require(Applications, id);
    // A drop onto itself returns without writing, so updatedAt does not change either.
    if (beforeId == id)
        return current;
    QStringList columnIds;
    QList<double> columnOrders;
    for (const Record &application : applications()) {
        // The moving card is left out of the column, so a move within a column does not use its
        // own order as a neighbour.
        if (application.id() == id || application.text(AP::Stage) != stage)
            continue;
        columnIds.append(application.id());
        columnOrders.append(application.number(AP::Order));
    }
    const double order = CareerRules::dropOrder(columnIds, columnOrders, beforeId, current.number(AP::Order));
    const StageDates dates = CareerRules::stageDates(current.at(AP::AppliedDate).toDate(),
                                                     current.at(AP::ResponseDate).toDate(), stage, today);
    QVariantMap merged = current.toVariantMap();
    merged.insert(QStringLiteral("stage"), stage);
    merged.insert(QStringLiteral("order"), order);
    merged.insert(QStringLiteral("appliedDate"), dateValue(dates.applied));
    merged.insert(QStringLiteral("responseDate"), dateValue(dates.response));
    merged.insert(QStringLiteral("updatedAt"), clock().nowIso());
    // The reminder is synced only when the stage changes, because order and dates are not reminder
    // inputs.
    return write(merged, stage != current.text(AP::Stage));
}

CareerStore::Removed CareerStore::deleteApplications(const QStringList &ids)
{
    requireKey();
    // Each Edit pairs a store with its change set, so that both stores commit in one transaction.
    Edit own { this, {} };
    Edit taskEdit { &m_tasks, {} };
    for (const QString &id : ids) {
        const Record application = require(Applications, id);
        own.changes.remove(Applications, id);
        for (const int field : { int(AP::CvFileId), int(AP::CoverLetterFileId) }) {
            const QString fileId = application.text(field);
            // findFile returns a null record for an empty id, so an application without a CV or
            // cover letter adds no removal.
            if (!findFile(fileId).isNull())
                own.changes.remove(Files, fileId);
        }
        const QString taskId = application.text(AP::ReminderTaskId);
        if (!taskId.isEmpty()) {
            const Record task = m_tasks.findTask(taskId);
            // Completed reminder tasks are kept, and a task that no longer exists is skipped.
            if (!task.isNull() && !task.boolean(tasks::Completed))
                taskEdit.changes.remove(tasks::TaskStore::TasksKind, taskId);
        }
    }
    // The career edit always comes first, so result 0 is the career change set and result 1,
    // present only with task removals, is the task change set.
    QList<Edit> edits { own };
    const bool withTasks = !taskEdit.changes.isEmpty();
    if (withTasks)
        edits.append(taskEdit);
    const QList<ChangeSet> removed = commitTogether(edits);
    Removed result;
    result.own = removed.value(0);
    if (withTasks)
        result.tasks = removed.value(1);
    return result;
}

void CareerStore::restoreRemoved(const Removed &removed)
{
    // The saved change sets are committed again in the same order, with the task store included
    // only when tasks were removed.
    QList<Edit> edits { { this, removed.own } };
    if (!removed.tasks.isEmpty())
        edits.append({ &m_tasks, removed.tasks });
    commitTogether(edits);
}

Record CareerStore::storeFile(const QString &path)
{
    return CareerFiles::storeFromPath(*this, path, clock().nowIso());
}

Record CareerStore::storeFileBytes(const QString &name, const QString &type, const QByteArray &bytes)
{
    return CareerFiles::storeBytes(*this, name, type, bytes, clock().nowIso());
}

void CareerStore::deleteFiles(const QStringList &ids)
{
    CareerFiles::deleteFiles(*this, ids);
}

} // namespace quillor::career
