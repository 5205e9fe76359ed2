/*
 * Keeps the education activity log, the courses and the single education settings record in one
 * CombinedStore, and ties courses to reminder tasks in the task store and to certificate files in
 * an optional file store. Saves clean and check their fields first, then write through createIn,
 * updateIn or commit. A course save changes its reminder task before the course is written and
 * reverts that change when the write throws. Deletes gather removals from this store, the file
 * store and the task store into one commitTogether call and return the removed ChangeSets, which
 * restoreRemoved hands back in the same grouping.
 */
#include "EducationStore.h"

#include "CareerFiles.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "ReminderTasks.h"
#include "TaskSchemas.h"
#include "TaskStore.h"

#include <cmath>

namespace quillor::education {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;
namespace SF = growth::CareerSettingsField;
namespace FF = growth::CareerFileField;

namespace {

// Sorts newest first. Dates are compared as plain text, and the greater text comes first; equal
// dates fall back to the larger creation timestamp, so the most recently created entry of a day
// leads.
bool activityBefore(const Record &a, const Record &b)
{
    const int byDate = QString::compare(a.text(AF::Date), b.text(AF::Date));
    if (byDate != 0)
        return byDate > 0;
    return a.at(AF::CreatedAt).timestampMs() > b.at(AF::CreatedAt).timestampMs();
}

// Ascending by title in the user's locale, so accents and case sort the way the locale expects.
bool courseBefore(const Record &a, const Record &b)
{
    return a.text(CF::Title).localeAwareCompare(b.text(CF::Title)) < 0;
}

// The order of this list must match the Kind enum (Activities 0, Courses 1, SettingsKind 2),
// because every call in this file picks a kind by that index. The settings kind is given no
// ordering function.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("peActivities"), growth::GrowthSchemas::activity(), activityBefore,
          QStringLiteral("activity") },
        { QStringLiteral("courses"), growth::GrowthSchemas::course(), courseBefore, QStringLiteral("course") },
        { QStringLiteral("careerSettings"), growth::GrowthSchemas::careerSettings(), {},
          QStringLiteral("setting") },
    };
}

// The same message is used both when the hours cannot be read and when a new activity has no hours
// at all.
QString hoursMessage()
{
    return QStringLiteral("Enter the hours, like 1,5 or 1:30.");
}

} // namespace

EducationStore::EducationStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                               tasks::TaskStore &tasks, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
    , m_tasks(tasks)
{
}

// A store without a careerFiles kind is refused and leaves m_files null. From then on findFile
// returns null records, deleteFiles does nothing and storeFile throws.
void EducationStore::setFileStore(collections::CombinedStore *files)
{
    m_files = files && files->kindIndex(u"careerFiles") >= 0 ? files : nullptr;
}

Record EducationStore::findFile(const QString &id) const
{
    if (!m_files || id.isEmpty())
        return Record();
    return m_files->find(m_files->kindIndex(u"careerFiles"), id);
}

// The file gets its timestamp from this store's clock, not from the file store.
Record EducationStore::storeFile(const QString &path)
{
    if (!m_files)
        throw Error::general(QStringLiteral("Could not attach the file."));
    return career::CareerFiles::storeFromPath(*m_files, path, clock().nowIso());
}

void EducationStore::deleteFiles(const QStringList &ids)
{
    if (m_files)
        career::CareerFiles::deleteFiles(*m_files, ids);
}

// Recomputed on every call, because the default cycle start follows the oldest logged activity and
// the date.
PeSettings EducationStore::settings() const
{
    return EducationRules::settings(storedSettings(), activities(), today());
}

QDate EducationStore::today() const
{
    return m_formats.todayDate();
}

Record EducationStore::saveActivity(const QString &id, const QVariantMap &fields)
{
    requireKey();
    // The record's own keys are dropped so that caller fields can never overwrite the id or the
    // timestamps.
    QVariantMap values = fields;
    values.remove(QStringLiteral("id"));
    values.remove(QStringLiteral("createdAt"));
    values.remove(QStringLiteral("updatedAt"));
    if (values.contains(QStringLiteral("activity")))
        values.insert(QStringLiteral("activity"), values.value(QStringLiteral("activity")).toString().trimmed());
    // Validity is judged on the rounded value, so an input that rounds to zero is refused even
    // though it is above 0. The rounded number is what gets stored.
    if (values.contains(QStringLiteral("hours"))) {
        bool ok = false;
        const double hours = values.value(QStringLiteral("hours")).toDouble(&ok);
        if (!ok || !std::isfinite(hours) || EducationRules::roundHours(hours) <= 0)
            throw Error::validation(hoursMessage(), QStringLiteral("hours"));
        values.insert(QStringLiteral("hours"), EducationRules::roundHours(hours));
    }
    // Only a new activity must carry hours; an update without them keeps the stored value.
    if (id.isEmpty()) {
        if (!values.contains(QStringLiteral("hours")))
            throw Error::validation(hoursMessage(), QStringLiteral("hours"));
        return createIn(Activities, values);
    }
    return updateIn(Activities, id, values);
}

Record EducationStore::saveSettings(const QVariantMap &fields)
{
    requireKey();
    // Starts from the settings in effect rather than the stored record. The first save therefore
    // pins the derived cycle start year and the defaults, so later activities cannot move the
    // cycle.
    const PeSettings current = settings();
    QVariantMap values {
        { QStringLiteral("id"), QStringLiteral("pe") },
        { QStringLiteral("categories"), current.categories },
        { QStringLiteral("yearlyTargetHours"), current.yearlyTargetHours },
        { QStringLiteral("cycleYears"), current.cycleYears },
        { QStringLiteral("cycleStartYear"), current.cycleStartYear },
        { QStringLiteral("cycleTargetHours"), current.cycleTargetHours },
    };
    // Caller fields override any of the copied values, but the id stays "pe" and the timestamps
    // are left to the store.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() != QLatin1String("id") && it.key() != QLatin1String("createdAt")
            && it.key() != QLatin1String("updatedAt"))
            values.insert(it.key(), it.value());
    }
    if (storedSettings().isNull())
        return createIn(SettingsKind, values);
    return updateIn(SettingsKind, QStringLiteral("pe"), values);
}

// The final course is built by hand, with id, createdAt and updatedAt set here, because it is
// written with commit rather than createIn or updateIn.
Record EducationStore::saveCourse(const QString &id, const QVariantMap &fields)
{
    requireKey();
    QVariantMap merged;
    const QString now = clock().nowIso();
    // An update starts from the stored course, so fields the caller leaves out keep their values.
    if (!id.isEmpty()) {
        merged = require(Courses, id).toVariantMap();
    } else {
        merged.insert(QStringLiteral("id"), records::Conventions::newId());
        merged.insert(QStringLiteral("createdAt"), now);
    }
    // reminderTaskId is ignored from the caller; only the outcome of the task sync below may set
    // or clear it.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("createdAt")
            || it.key() == QLatin1String("reminderTaskId"))
            continue;
        merged.insert(it.key(), it.value());
    }
    merged.insert(QStringLiteral("updatedAt"), now);
    merged.insert(QStringLiteral("title"), merged.value(QStringLiteral("title")).toString().trimmed());
    if (merged.value(QStringLiteral("status")).toString() == QLatin1String("completed"))
        merged.insert(QStringLiteral("progress"), 100);
    // Checked before any task changes.
    const Record candidate = kind(Courses).schema.fromVariantStrict(merged);

    // A course with no reminder date passes an invalid QDate, which lets ReminderTasks remove or
    // leave out the task. The Applied result carries the task id to keep, or an empty one.
    const std::optional<QDate> due = EducationRules::reminderDate(candidate);
    const career::ReminderTasks::Applied applied
        = career::ReminderTasks::apply(m_tasks, candidate.text(CF::ReminderTaskId),
                                       EducationRules::reminderTitle(candidate), due.value_or(QDate()),
                                       EducationRules::reminderNotes(candidate));
    if (applied.taskId.isEmpty())
        merged.remove(QStringLiteral("reminderTaskId"));
    else
        merged.insert(QStringLiteral("reminderTaskId"), applied.taskId);
    // The course is converted again because reminderTaskId may have changed. If the conversion or
    // the commit throws, the task change is undone before the error is rethrown, so no task is
    // left pointing at an unsaved course.
    try {
        const Record course = kind(Courses).schema.fromVariantStrict(merged);
        ChangeSet changes;
        changes.put(Courses, course);
        commit(changes);
        return course;
    } catch (...) {
        career::ReminderTasks::revert(m_tasks, applied);
        throw;
    }
}

EducationStore::Removed EducationStore::deleteActivity(const QString &id)
{
    const Record activity = require(Activities, id);
    return deleteWith(Activities, id, activity.text(AF::CertificateFileId), QString());
}

// The reminder task is removed with the course only while it exists and is not completed;
// completed reminders stay in the task list.
EducationStore::Removed EducationStore::deleteCourse(const QString &id)
{
    const Record course = require(Courses, id);
    QString taskId;
    const QString reminder = course.text(CF::ReminderTaskId);
    if (!reminder.isEmpty()) {
        const Record task = m_tasks.findTask(reminder);
        if (!task.isNull() && !task.boolean(tasks::Completed))
            taskId = reminder;
    }
    return deleteWith(Courses, id, course.text(CF::CertificateFileId), taskId);
}

// One Edit per store, appended in a fixed order: this store, then files, then tasks.
EducationStore::Removed EducationStore::deleteWith(int kind, const QString &id, const QString &fileId,
                                                   const QString &taskId)
{
    QList<Edit> edits;
    Edit own { this, {} };
    own.changes.remove(kind, id);
    edits.append(own);
    // The certificate is included only when the file store still holds it, so a dangling file id
    // does not add a removal of a missing record.
    const bool withFile = m_files && !fileId.isEmpty() && !findFile(fileId).isNull();
    if (withFile) {
        Edit files { m_files, {} };
        files.changes.remove(m_files->kindIndex(u"careerFiles"), fileId);
        edits.append(files);
    }
    if (!taskId.isEmpty()) {
        Edit taskEdit { &m_tasks, {} };
        taskEdit.changes.remove(tasks::TaskStore::TasksKind, taskId);
        edits.append(taskEdit);
    }
    // commitTogether returns one ChangeSet per edit in order, so the index advances under the same
    // conditions under which the edits were appended.
    const QList<ChangeSet> removed = commitTogether(edits);
    Removed result;
    int index = 0;
    result.own = removed.value(index++);
    if (withFile)
        result.files = removed.value(index++);
    if (!taskId.isEmpty())
        result.tasks = removed.value(index++);
    return result;
}

// Removed files are put back only while a file store is attached; without one, only the record and
// the task return.
void EducationStore::restoreRemoved(const Removed &removed)
{
    QList<Edit> edits { { this, removed.own } };
    if (!removed.files.isEmpty() && m_files)
        edits.append({ m_files, removed.files });
    if (!removed.tasks.isEmpty())
        edits.append({ &m_tasks, removed.tasks });
    commitTogether(edits);
}

} // namespace quillor::education
