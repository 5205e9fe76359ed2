/*
 * Offers the task store to the interface as variant maps. Every operation runs through attempt,
 * which adds "ok" to the result and turns a thrown Error into a map with the message, a kind name
 * and, for validation, the field. Reading calls give smart views, priorities, tasks and lists as
 * maps. Counts and tags are cached: the store's task changes or the formats' change of day mark
 * them stale, and they are built again on the next read. List changes are passed on as
 * listsChanged alone.
 */
#include "TasksFacade.h"

#include "Error.h"
#include "Formats.h"
#include "Recurrence.h"

#include "CalendarDate.h"

namespace quillor::tasks {

using records::Record;

namespace {

// The kind names the interface tests for; any other kind becomes "general".
QString kindName(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::Validation:
        return QStringLiteral("validation");
    case Error::Kind::NotFound:
        return QStringLiteral("notFound");
    case Error::Kind::Locked:
        return QStringLiteral("locked");
    case Error::Kind::Storage:
        return QStringLiteral("storage");
    default:
        return QStringLiteral("general");
    }
}

QVariant mapOrNull(const Record &record)
{
    // A null record gives a variant holding nullptr rather than an empty map, so a missing
    // occurrence stays distinct from an empty one.
    return record.isNull() ? QVariant::fromValue(nullptr) : QVariant(record.toVariantMap());
}

QVariantList mapsOf(const QList<Record> &records)
{
    QVariantList maps;
    maps.reserve(records.size());
    for (const Record &record : records)
        maps.append(record.toVariantMap());
    return maps;
}

// Strict: a record that does not validate fails the whole operation.
QList<Record> recordsOf(const records::Schema &schema, const QVariantList &maps)
{
    QList<Record> records;
    records.reserve(maps.size());
    for (const QVariant &map : maps)
        records.append(schema.fromVariantStrict(map.toMap()));
    return records;
}

QVariantMap viewMap(const SmartViewInfo &info)
{
    return {
        { QStringLiteral("id"), info.id },
        { QStringLiteral("title"), info.title },
        { QStringLiteral("color"), info.color },
        { QStringLiteral("emptyTitle"), info.emptyTitle },
        { QStringLiteral("emptyText"), info.emptyText },
        { QStringLiteral("reorderable"), SmartViews::allowsReorder(info.view) },
    };
}

} // namespace

TasksFacade::TasksFacade(TaskStore &store, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_lists(&store, TaskStore::ListsKind)
    , m_listSummaries(store)
{
    connect(
        &store, &collections::CollectionStoreBase::stateChanged, this, &TasksFacade::stateChanged);
    connect(&store, &collections::CombinedStore::itemsChanged, this, &TasksFacade::itemsChanged);
    // A new day changes no task, but it moves the boundaries between Today, Upcoming and Overdue,
    // so only the counts go stale; tags stay.
    connect(&formats, &settings::Formats::todayChanged, this, [this] {
        m_countsStale = true;
        Q_EMIT countsChanged();
    });
}

void TasksFacade::itemsChanged(int kind)
{
    // A list change only emits listsChanged, without marking the counts or tags stale.
    if (kind == TaskStore::ListsKind) {
        Q_EMIT listsChanged();
        return;
    }
    // Any change to the tasks kind marks both caches stale; they are rebuilt lazily when next
    // read.
    m_tagsStale = true;
    m_countsStale = true;
    Q_EMIT countsChanged();
    Q_EMIT tagsChanged();
}

QVariantMap TasksFacade::attempt(const std::function<QVariantMap()> &work)
{
    try {
        // "ok" is inserted after work returns, so it replaces any "ok" key the work put in its
        // map.
        QVariantMap result = work();
        result.insert(QStringLiteral("ok"), true);
        return result;
    } catch (const Error &failure) {
        QVariantMap result {
            { QStringLiteral("ok"), false },
            { QStringLiteral("error"), failure.message() },
            { QStringLiteral("kind"), kindName(failure.kind()) },
        };
        // Only validation failures carry "field", taken from the error's subKind.
        if (failure.kind() == Error::Kind::Validation)
            result.insert(QStringLiteral("field"), failure.subKind());
        return result;
    } catch (const std::exception &) {
        return {
            { QStringLiteral("ok"), false },
            { QStringLiteral("error"), QStringLiteral("Something went wrong.") },
            { QStringLiteral("kind"), QStringLiteral("general") },
        };
    }
}

// --- reading ---------------------------------------------------------------------------

QVariantList TasksFacade::smartViews() const
{
    QVariantList views;
    for (const SmartViewInfo &info : SmartViews::all())
        views.append(viewMap(info));
    return views;
}

QVariantMap TasksFacade::smartView(const QString &id) const
{
    const std::optional<SmartView> view = SmartViews::fromId(id);
    // An unknown view id gives an empty map.
    return view ? viewMap(SmartViews::info(*view)) : QVariantMap();
}

QVariantMap TasksFacade::counts() const
{
    if (!m_countsStale)
        return m_counts;
    const ViewCounts counts = m_store.counts();
    m_counts.clear();
    // One entry per smart view id, and then "lists", which maps each list id to its open count; a
    // list with no open tasks gets 0 from openIn's default.
    for (const SmartViewInfo &info : SmartViews::all())
        m_counts.insert(info.id, counts.of(info.view));
    QVariantMap perList;
    for (const Record &list : m_store.lists())
        perList.insert(list.text(ListRecordId), counts.openIn(list.text(ListRecordId)));
    m_counts.insert(QStringLiteral("lists"), perList);
    m_countsStale = false;
    return m_counts;
}

QStringList TasksFacade::tags() const
{
    if (m_tagsStale) {
        m_tags = m_store.allTags();
        m_tagsStale = false;
    }
    return m_tags;
}

QVariantList TasksFacade::priorities() const
{
    QVariantList result;
    for (const QString &priority : TaskSchemas::priorities()) {
        result.append(QVariantMap {
            { QStringLiteral("id"), priority },
            { QStringLiteral("label"), TaskSchemas::priorityLabel(priority) },
            { QStringLiteral("color"), TaskSchemas::priorityColor(priority) },
        });
    }
    return result;
}

QVariantMap TasksFacade::task(const QString &id) const
{
    const Record task = m_store.findTask(id);
    return task.isNull() ? QVariantMap() : task.toVariantMap();
}

QVariantMap TasksFacade::list(const QString &id) const
{
    const Record list = m_store.findList(id);
    return list.isNull() ? QVariantMap() : list.toVariantMap();
}

QString TasksFacade::repeatSummary(const QVariant &rule) const
{
    // A missing, null or empty rule gives an empty summary, as does a rule whose parse throws an
    // Error.
    if (!rule.isValid() || rule.isNull() || rule.toMap().isEmpty())
        return QString();
    try {
        const RecurrenceRule parsed = RecurrenceRule::fromVariantMap(rule.toMap());
        // The summary is built with the user's first day of the week, and it formats any dates it
        // names in the user's date format.
        return recurrence::summary(parsed, m_formats.weekStartsOn(), [this](const QDate &date) {
            return m_formats.date(settings::CalendarDate::fromDate(date));
        });
    } catch (const Error &) {
        return QString();
    }
}

QVariantMap TasksFacade::dayHeading(const QString &dueDate) const
{
    const QString title = m_formats.relativeDay(dueDate);
    const QString date = m_formats.date(dueDate);
    return {
        { QStringLiteral("title"), title },
        { QStringLiteral("date"), date == title ? QString() : date },
    };
}

TaskListModel *TasksFacade::createViewModel(const QString &view, const QString &listId) const
{
    auto *model = new TaskListModel(&m_store, &m_formats);
    model->setView(view);
    model->setListId(listId);
    return model;
}

TaskPageController *TasksFacade::createPage(const QString &view, const QString &listId) const
{
    auto *page = new TaskPageController(m_store, m_formats);
    page->setView(view);
    page->setListId(listId);
    return page;
}

// --- operations ------------------------------------------------------------------------

QVariantMap TasksFacade::createTask(const QVariantMap &fields)
{
    // The lambdas capture by reference; attempt calls them before it returns.
    return attempt([&] {
        return QVariantMap { { QStringLiteral("task"),
            m_store.createTask(fields).toVariantMap() } };
    });
}

QVariantMap TasksFacade::updateTask(const QString &id, const QVariantMap &changes)
{
    return attempt([&] {
        return QVariantMap { { QStringLiteral("task"),
            m_store.updateTask(id, changes).toVariantMap() } };
    });
}

QVariantMap TasksFacade::toggleComplete(const QString &id)
{
    return attempt([&] {
        const TaskStore::Completion completion = m_store.toggleComplete(id);
        return QVariantMap {
            { QStringLiteral("task"), completion.task.toVariantMap() },
            { QStringLiteral("completed"), completion.completed },
            { QStringLiteral("next"), mapOrNull(completion.next) },
            { QStringLiteral("seriesEnded"), completion.seriesEnded },
        };
    });
}

QVariantMap TasksFacade::toggleSubtask(const QString &taskId, const QString &subtaskId)
{
    return attempt([&] {
        return QVariantMap { { QStringLiteral("task"),
            m_store.toggleSubtask(taskId, subtaskId).toVariantMap() } };
    });
}

QVariantMap TasksFacade::deleteTasks(const QStringList &ids)
{
    return attempt([&] {
        // The removed tasks go back whole, as maps that restoreTasks can take back for undo.
        return QVariantMap { { QStringLiteral("removed"), mapsOf(m_store.deleteTasks(ids)) } };
    });
}

QVariantMap TasksFacade::restoreTasks(const QVariantList &tasks)
{
    return attempt([&] {
        // Every map is validated before the store is called, so one invalid task fails the whole
        // restore and the store is left as it was.
        m_store.restoreTasks(recordsOf(TaskSchemas::task(), tasks));
        return QVariantMap();
    });
}

QVariantMap TasksFacade::reorderTasks(const QStringList &ids)
{
    return attempt([&] {
        // Only the number of tasks whose order changed is reported.
        return QVariantMap { { QStringLiteral("changed"), int(m_store.reorderTasks(ids).size()) } };
    });
}

QVariantMap TasksFacade::duplicateTask(const QString &id)
{
    return attempt([&] {
        return QVariantMap { { QStringLiteral("task"), m_store.duplicateTask(id).toVariantMap() } };
    });
}

QVariantMap TasksFacade::createList(const QString &name, const QString &color)
{
    return attempt([&] {
        return QVariantMap { { QStringLiteral("list"),
            m_store.createList(name, color).toVariantMap() } };
    });
}

QVariantMap TasksFacade::updateList(const QString &id, const QVariantMap &changes)
{
    return attempt([&] {
        return QVariantMap { { QStringLiteral("list"),
            m_store.updateList(id, changes).toVariantMap() } };
    });
}

QVariantMap TasksFacade::deleteList(const QString &id)
{
    return attempt([&] {
        // The list and its tasks are returned so that restoreList can put both back.
        const TaskStore::RemovedList removed = m_store.deleteList(id);
        return QVariantMap {
            { QStringLiteral("list"), removed.list.toVariantMap() },
            { QStringLiteral("tasks"), mapsOf(removed.tasks) },
        };
    });
}

QVariantMap TasksFacade::restoreList(const QVariantMap &list, const QVariantList &tasks)
{
    return attempt([&] {
        m_store.restoreList(
            TaskSchemas::list().fromVariantStrict(list), recordsOf(TaskSchemas::task(), tasks));
        return QVariantMap();
    });
}

QVariantMap TasksFacade::importData(
    const QVariantList &lists, const QVariantList &tasks, bool keepOrder)
{
    return attempt([&] {
        // Import is lenient, unlike restore: maps that do not validate are counted and dropped,
        // and the rest are imported. Three task maps with one invalid give tasks 2 and skipped 1.
        int skipped = 0;
        const auto readAll = [&skipped](const records::Schema &schema, const QVariantList &maps) {
            QList<Record> records;
            for (const QVariant &map : maps) {
                const Record record = schema.fromVariant(map.toMap());
                if (record.isNull())
                    ++skipped;
                else
                    records.append(record);
            }
            return records;
        };
        const QList<Record> listRecords = readAll(TaskSchemas::list(), lists);
        const QList<Record> taskRecords = readAll(TaskSchemas::task(), tasks);
        m_store.importData(listRecords, taskRecords, keepOrder);
        return QVariantMap {
            { QStringLiteral("lists"), int(listRecords.size()) },
            { QStringLiteral("tasks"), int(taskRecords.size()) },
            { QStringLiteral("skipped"), skipped },
        };
    });
}

QVariantMap TasksFacade::reload()
{
    return attempt([&] {
        const crypto::VaultKeyPtr key = m_store.key();
        // Reloading needs the vault key; without one it fails with kind "locked".
        if (!key)
            throw Error::locked();
        m_store.load(key);
        return QVariantMap();
    });
}

QVariantMap TasksFacade::clearAll()
{
    return attempt([&] {
        m_store.clearAll();
        return QVariantMap();
    });
}

} // namespace quillor::tasks
