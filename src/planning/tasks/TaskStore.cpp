/*
 * Holds tasks and lists as the two kinds of a CombinedStore: tasks ordered by TaskOrder::manual,
 * lists by their order number. Every write goes through createIn, updateIn, deleteIn, reorderIn or
 * commit with a ChangeSet, and most writers call requireKey() first. Task edits keep only the
 * editable field names and normalise them before the schema validates them. Completing a repeating
 * task adds its next occurrence in the same commit and links it through nextOccurrenceId; marking
 * it open again removes that occurrence if it is still open. While loading, prepare() folds every
 * task's search text; adoptPrepared keeps those texts for the first search, and reset() drops
 * them.
 */
#include "TaskStore.h"

#include "TaskCopies.h"
#include "TaskTags.h"

#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "ManualOrder.h"

#include <QSet>

namespace quillor::tasks {

using collections::ChangeSet;
using collections::CollectionKind;
using collections::ManualOrder;
using records::Conventions;
using records::Record;
using records::Value;

namespace {

// Lists compare only by their order number.
bool listsByOrder(const Record &a, const Record &b)
{
    return a.number(ListOrder) < b.number(ListOrder);
}

// Each kind gives its name, schema, comparator, singular noun and sort key. The list key uses only
// the order number, with zeros in the other places.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("tasks"), TaskSchemas::task(), TaskOrder::manual, QStringLiteral("task"),
            TaskOrder::manualKey },
        { QStringLiteral("lists"), TaskSchemas::list(), listsByOrder, QStringLiteral("list"),
            [](const Record &list) { return collections::SortKey { list.number(ListOrder), 0, 0, 0 }; } },
    };
}

QVariant nullValue()
{
    // A QVariant of type Nullptr, which isBlank counts as blank.
    return QVariant::fromValue(nullptr);
}

// Missing, null, undefined or blank text: no value.
bool isBlank(const QVariant &value)
{
    // For example, "   " and an empty map (a rule with no fields) are blank, while 0, false and an
    // empty list are not.
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr)
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().isEmpty();
    return false;
}

const QStringList &editableNames()
{
    // Callers may set only these fields. Id, order, series, occurrence, completion and timestamps
    // are dropped by editableTaskFields, so the store alone sets them.
    static const QStringList names {
        QStringLiteral("title"),
        QStringLiteral("notes"),
        QStringLiteral("listId"),
        QStringLiteral("priority"),
        QStringLiteral("tags"),
        QStringLiteral("dueDate"),
        QStringLiteral("dueTime"),
        QStringLiteral("recurrence"),
        QStringLiteral("subtasks"),
    };
    return names;
}

// The normal form of a task's fields before validation: tags normalised,
// subtasks trimmed with empty titles dropped and missing ids filled, blank
// list, date, time and rule as null, and no time without a date.
void normalise(QVariantMap &task)
{
    const QString tags = QStringLiteral("tags");
    // Tags are touched only when given. A blank value becomes an empty list.
    if (task.contains(tags)) {
        const QVariant value = task.value(tags);
        task.insert(
            tags, isBlank(value) ? QStringList() : TaskTags::normalise(value.toStringList()));
    }

    const QString subtasks = QStringLiteral("subtasks");
    if (task.contains(subtasks)) {
        QVariantList kept;
        for (const QVariant &item : task.value(subtasks).toList()) {
            QVariantMap subtask = item.toMap();
            const QString title = subtask.value(QStringLiteral("title")).toString().trimmed();
            // For example, subtasks [" Buy ", ""] become a single subtask "Buy" with a new id if
            // it had none; the empty one is dropped.
            if (title.isEmpty())
                continue;
            subtask.insert(QStringLiteral("title"), title);
            if (subtask.value(QStringLiteral("id")).toString().trimmed().isEmpty())
                subtask.insert(QStringLiteral("id"), Conventions::newId());
            kept.append(subtask);
        }
        task.insert(subtasks, kept);
    }

    for (const QString &name : { QStringLiteral("listId"), QStringLiteral("dueDate"),
             QStringLiteral("dueTime"), QStringLiteral("recurrence") }) {
        // Only keys that are present are nulled, so a partial map does not gain these fields here.
        if (task.contains(name) && isBlank(task.value(name)))
            task.insert(name, nullValue());
    }
    // This runs even when dueDate is absent, so in createTask a dueTime given without a date is
    // stored as null.
    if (isBlank(task.value(QStringLiteral("dueDate"))))
        task.insert(QStringLiteral("dueTime"), nullValue());
}

QString trimmedName(const QVariant &name)
{
    return name.toString().trimmed();
}

// Of records sharing an id the last wins, at the place of the last.
QList<Record> lastOfEachId(const QList<Record> &records)
{
    QSet<QString> seen;
    QList<Record> kept;
    // Walks backwards so the last record of each id is kept. For example, [a1, b, a2] becomes [b,
    // a2].
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const QString id = records[i].id();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        kept.prepend(records[i]);
    }
    return kept;
}

} // namespace

TaskStore::TaskStore(storage::LocalDatabase &database, const Clock &clock,
    const settings::Formats &formats, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    // Registers the task and list schemas in the catalogue as the store is built.
    TaskSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load tasks."));
}

QDate TaskStore::today() const
{
    // Taken in the zone of the formats, so near midnight "today" follows that zone rather than the
    // clock's.
    return clock().now().toTimeZone(m_formats.zone()).date();
}

// --- tasks -------------------------------------------------------------------------

QVariantMap TaskStore::editableTaskFields(const QVariantMap &fields) const
{
    QVariantMap editable;
    for (const QString &name : editableNames()) {
        const auto it = fields.constFind(name);
        if (it != fields.cend())
            editable.insert(name, it.value());
    }
    return editable;
}

Record TaskStore::createTask(const QVariantMap &fields)
{
    requireKey();
    QVariantMap task = editableTaskFields(fields);
    normalise(task);
    // A new task takes the next manual-order value computed from all current tasks.
    task.insert(QStringLiteral("order"), ManualOrder::next(tasks(), Order));
    // Each new repeating task starts its own series.
    if (!isBlank(task.value(QStringLiteral("recurrence"))))
        task.insert(QStringLiteral("seriesId"), Conventions::newId());
    return createIn(TasksKind, task);
}

Record TaskStore::updateTask(const QString &id, const QVariantMap &changes)
{
    requireKey();
    const Record current = require(TasksKind, id);
    // Changes are laid over the full current record, so fields not mentioned keep their values.
    // The whole map is then normalised, which also clears dueTime when the merged date is blank.
    QVariantMap task = current.toVariantMap();
    const QVariantMap editable = editableTaskFields(changes);
    for (auto it = editable.cbegin(); it != editable.cend(); ++it)
        task.insert(it.key(), it.value());
    normalise(task);

    const bool repeats = !isBlank(task.value(QStringLiteral("recurrence")));
    const bool repeated = !current.at(Recurrence).isEmptyValue();
    // A new series id is given when a rule is added to a task that had none, or when the series id
    // is missing. Editing an existing rule keeps the series.
    if (repeats && (!repeated || current.at(SeriesId).isEmptyValue()))
        task.insert(QStringLiteral("seriesId"), Conventions::newId());
    // Removing the rule resets the occurrence number to 1 and leaves seriesId untouched.
    if (!repeats)
        task.insert(QStringLiteral("occurrence"), 1);
    return updateIn(TasksKind, id, task);
}

TaskStore::Completion TaskStore::toggleComplete(const QString &id)
{
    requireKey();
    const Record task = require(TasksKind, id);
    const qint64 now = clock().nowMs();
    const records::Schema schema = kind(TasksKind).schema;
    ChangeSet changes;
    Completion result;
    Record changed = task;

    if (task.boolean(Completed)) {
        const Value &nextId = task.at(NextOccurrenceId);
        if (!nextId.isEmptyValue()) {
            const Record next = findTask(nextId.toString());
            // Only a next occurrence that is still open is removed. A completed one stays, but the
            // link to it is cleared below in either case.
            if (!next.isNull() && !next.boolean(Completed)) {
                changes.remove(TasksKind, next.id());
                result.removedNext = next;
            }
        }
        changed.set(Completed, false);
        changed.set(CompletedAt, nullptr);
        changed.set(NextOccurrenceId, nullptr);
    } else {
        // ruleOf gives nothing for an unreadable rule, so such a task completes like a one-off.
        if (const std::optional<RecurrenceRule> rule = TaskSchemas::ruleOf(task)) {
            const QDate due = task.at(DueDate).isEmptyValue() ? QDate() : task.at(DueDate).toDate();
            const std::optional<recurrence::Occurrence> occurrence
                = recurrence::nextTaskOccurrence(rule, due, int(task.integer(Occurrence)), today());
            if (occurrence) {
                // The copy is validated strictly and placed at the next manual-order value.
                result.next = schema.validateStrict(TaskCopies::nextOccurrence(
                    task, *occurrence, ManualOrder::next(tasks(), Order), now));
                changes.put(TasksKind, result.next);
            } else {
                // With no further occurrence the task is still completed, and the caller learns
                // that the series ended.
                result.seriesEnded = true;
            }
        }
        changed.set(Completed, true);
        changed.set(CompletedAt, Value::timestamp(now));
        // Links the task to the occurrence just made, or null when none was made.
        changed.set(
            NextOccurrenceId, result.next.isNull() ? Value(nullptr) : Value(result.next.id()));
    }
    changed.set(UpdatedAt, Value::timestamp(now));
    result.task = schema.validateStrict(changed);
    result.completed = result.task.boolean(Completed);
    changes.put(TasksKind, result.task);
    // The task, its next occurrence and any removal are committed as one change set.
    commit(changes);
    return result;
}

Record TaskStore::toggleSubtask(const QString &taskId, const QString &subtaskId)
{
    requireKey();
    const Record task = require(TasksKind, taskId);
    // Works on a copy of the list, which is written back whole through updateIn.
    records::ValueList subtasks = task.list(Subtasks);
    bool found = false;
    for (Value &value : subtasks) {
        Record subtask = value.toRecord();
        if (subtask.at(SubtaskId).textView() != subtaskId)
            continue;
        subtask.set(SubtaskDone, !subtask.boolean(SubtaskDone));
        value = Value(subtask);
        found = true;
        break;
    }
    // An unknown subtask id throws a "subtask" not-found error and changes nothing.
    if (!found)
        throw Error::notFound(QStringLiteral("subtask"));
    return updateIn(
        TasksKind, taskId, [&subtasks](Record &record) { record.set(Subtasks, subtasks); });
}

QList<Record> TaskStore::deleteTasks(const QStringList &ids)
{
    return deleteIn(TasksKind, ids).puts(TasksKind);
}

void TaskStore::restoreTasks(const QList<Record> &tasks)
{
    // Qualified because TaskStore's own importData, with other parameters, hides the base class's
    // name.
    CombinedStore::importData(TasksKind, tasks);
}

QList<Record> TaskStore::reorderTasks(const QStringList &ids)
{
    // Writes Order and UpdatedAt following the order of the ids given.
    return reorderIn(TasksKind, ids, Order, UpdatedAt);
}

Record TaskStore::duplicateTask(const QString &id)
{
    requireKey();
    const Record task = require(TasksKind, id);
    // The copy goes after the existing tasks in manual order.
    return createIn(
        TasksKind, TaskCopies::duplicate(task, ManualOrder::next(tasks(), Order), clock().nowMs()));
}

// --- lists -------------------------------------------------------------------------

void TaskStore::requireUniqueListName(const QString &name, const QString &exceptId) const
{
    // An empty name is left for the schema's own "Give the list a name." check.
    if (name.isEmpty())
        return; // the schema reports a missing name
    for (const Record &list : lists()) {
        // Stored names are trimmed and compared without case, so "Home" clashes with " home ".
        // exceptId lets a renamed list keep its own name.
        if (list.text(ListRecordId) != exceptId
            && list.text(ListName).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            throw Error::validation(
                QStringLiteral("You already have a list with this name."), QStringLiteral("name"));
    }
}

Record TaskStore::createList(const QString &name, const QString &color)
{
    requireKey();
    const QString trimmed = name.trimmed();
    requireUniqueListName(trimmed, QString());
    // An empty colour takes the offered one. The name is already trimmed, so the uniqueness check
    // and the stored name agree.
    return createIn(ListsKind,
        QVariantMap {
            { QStringLiteral("name"), trimmed },
            { QStringLiteral("color"), color.isEmpty() ? offeredListColor() : color },
            { QStringLiteral("order"), ManualOrder::next(lists(), ListOrder) },
        });
}

Record TaskStore::updateList(const QString &id, const QVariantMap &changes)
{
    requireKey();
    require(ListsKind, id);
    QVariantMap editable;
    if (changes.contains(QStringLiteral("name"))) {
        // The name is trimmed before the uniqueness check. The colour is passed as given and
        // checked by the schema's pattern.
        const QString name = trimmedName(changes.value(QStringLiteral("name")));
        requireUniqueListName(name, id);
        editable.insert(QStringLiteral("name"), name);
    }
    if (changes.contains(QStringLiteral("color")))
        editable.insert(QStringLiteral("color"), changes.value(QStringLiteral("color")));
    return updateIn(ListsKind, id, editable);
}

TaskStore::RemovedList TaskStore::deleteList(const QString &id)
{
    requireKey();
    const Record list = require(ListsKind, id);
    ChangeSet changes;
    changes.remove(ListsKind, id);
    // Every task of the list is removed in the same commit, and the removed tasks are returned
    // with the list so that restoreList can put them back.
    for (const Record &task : tasks()) {
        if (task.at(ListId).textView() == id)
            changes.remove(TasksKind, task.id());
    }
    const ChangeSet removed = commit(changes);
    return { list, removed.puts(TasksKind) };
}

void TaskStore::restoreList(const Record &list, const QList<Record> &tasks)
{
    ChangeSet changes;
    // The list and its tasks are put back as given, order values included, in one commit.
    changes.put(ListsKind, list);
    changes.put(TasksKind, tasks);
    commit(changes);
}

// --- whole store -------------------------------------------------------------------

void TaskStore::importData(const QList<Record> &lists, const QList<Record> &tasks, bool keepOrder)
{
    QList<Record> listRecords = lastOfEachId(lists);
    QList<Record> taskRecords = lastOfEachId(tasks);
    // Without keepOrder, imported records take consecutive order values after the existing ones,
    // in import order. For example, if the next task order is 5, three imported tasks get 5, 6 and
    // 7.
    if (!keepOrder) {
        double next = ManualOrder::next(this->lists(), ListOrder);
        for (Record &list : listRecords)
            list.set(ListOrder, next++);
        next = ManualOrder::next(this->tasks(), Order);
        for (Record &task : taskRecords)
            task.set(Order, next++);
    }
    ChangeSet changes;
    changes.put(ListsKind, listRecords);
    changes.put(TasksKind, taskRecords);
    commit(changes);
}

// --- reading -----------------------------------------------------------------------

namespace {

struct PreparedSearch : collections::CombinedStore::Prepared {
    std::shared_ptr<const TaskSearch::Prepared> search;
};

} // namespace

std::unique_ptr<collections::CombinedStore::Prepared> TaskStore::prepare(
    const std::vector<const QList<Record> *> &kinds) const
{
    QHash<QString, QString> listNames;
    // An id-to-name map, so each task's list name is part of its search text.
    for (const Record &list : *kinds[ListsKind])
        listNames.insert(list.text(ListRecordId), list.text(ListName));
    auto prepared = std::make_unique<PreparedSearch>();
    // The kinds are indexed by TasksKind and ListsKind, the same constants the writers use.
    prepared->search = TaskSearch::prepare(*kinds[TasksKind], listNames);
    return prepared;
}

void TaskStore::adoptPrepared(std::unique_ptr<Prepared> prepared)
{
    // A Prepared of any other type leaves the store with no prepared texts.
    auto *search = dynamic_cast<PreparedSearch *>(prepared.get());
    m_preparedSearch = search ? search->search : nullptr;
}

void TaskStore::reset()
{
    // Dropped first, so texts from an earlier load are never offered after a reset.
    m_preparedSearch.reset();
    CombinedStore::reset();
}

QList<Record> TaskStore::select(const TaskFilter &filter, TaskSearch *search) const
{
    // Handed over on every select. The search uses these texts only while it has no ordered
    // entries of its own.
    if (search && m_preparedSearch)
        search->usePrepared(m_preparedSearch);
    return TaskViews::select(tasks(), lists(), filter, today(), search);
}

QStringList TaskStore::allTags() const
{
    // The distinct tags across all tasks, open or completed.
    return TaskTags::distinct(tasks());
}

} // namespace quillor::tasks
