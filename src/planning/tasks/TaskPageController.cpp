/*
 * Derives what a task page shows from its view or list id, its search text and tag, and the store.
 * It owns two list models: m_tasks for the page's main rows, and m_completed, fixed to the
 * listCompleted view, for a list page's completed section. The query goes only to m_tasks; the tag
 * goes to both. Store, format and day changes, and each model's count or known changes, all
 * re-emit changed(). Every text and flag is computed on demand from the current state.
 */
#include "TaskPageController.h"

#include "SmartViews.h"
#include "TaskSchemas.h"
#include "TaskStore.h"

#include "CalendarDate.h"
#include "Formats.h"

#include <QUrlQuery>

namespace quillor::tasks {

using records::Record;

namespace {

QString plural(qsizetype count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

QString taskWord(qsizetype count)
{
    return count == 1 ? QStringLiteral("task") : QStringLiteral("tasks");
}

} // namespace

TaskPageController::TaskPageController(
    TaskStore &store, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_tasks(&store, &formats)
    , m_completed(&store, &formats)
{
    // The completed model keeps this view; applyScope() only moves its listId.
    m_completed.setView(QStringLiteral("listCompleted"));
    connect(&store, &collections::CollectionStoreBase::stateChanged, this,
        &TaskPageController::changed);
    connect(&store, &collections::CombinedStore::itemsChanged, this, &TaskPageController::changed);
    connect(&formats, &settings::Formats::todayChanged, this, &TaskPageController::changed);
    connect(&formats, &settings::Formats::changed, this, &TaskPageController::changed);
    // Row counts and known() feed texts such as subtitle() and state(), so changes in either model
    // re-emit changed().
    for (TaskListModel *model : { &m_tasks, &m_completed }) {
        connect(model, &TaskListModel::countChanged, this, &TaskPageController::changed);
        connect(model, &TaskListModel::knownChanged, this, &TaskPageController::changed);
    }
    applyScope();
}

void TaskPageController::setView(const QString &view)
{
    if (view == m_view)
        return;
    m_view = view;
    applyScope();
}

void TaskPageController::setListId(const QString &listId)
{
    if (listId == m_listId)
        return;
    m_listId = listId;
    applyScope();
}

void TaskPageController::applyScope()
{
    // On a list page, m_tasks shows that list's open tasks; otherwise it takes the view name and
    // an empty listId. m_completed takes m_listId either way, and completedCount() reports 0 off a
    // list page.
    if (isList()) {
        m_tasks.setView(QStringLiteral("list"));
        m_tasks.setListId(m_listId);
    } else {
        m_tasks.setView(m_view);
        m_tasks.setListId(QString());
    }
    m_completed.setListId(m_listId);
    Q_EMIT changed();
}

void TaskPageController::setQuery(const QString &query)
{
    if (query == m_tasks.query())
        return;
    m_tasks.setQuery(query);
    Q_EMIT changed();
}

void TaskPageController::setTag(const QString &tag)
{
    if (tag == m_tasks.tag())
        return;
    m_tasks.setTag(tag);
    m_completed.setTag(tag);
    Q_EMIT changed();
}

void TaskPageController::setShowCompleted(bool show)
{
    if (show == m_showCompleted)
        return;
    m_showCompleted = show;
    Q_EMIT changed();
}

std::optional<SmartView> TaskPageController::smartView() const
{
    if (isList())
        return std::nullopt;
    return SmartViews::fromId(m_view);
}

Record TaskPageController::list() const
{
    return isList() ? m_store.findList(m_listId) : Record();
}

QString TaskPageController::state() const
{
    const QString status = m_store.status();
    // The checks run in order. A store error wins. A name that is neither a smart view nor a list
    // is notFound even while loading. An unloaded store is loading. Only after these does the
    // model's known() decide between ready and notFound.
    if (status == QLatin1String("error"))
        return status;
    if (!smartView() && !isList())
        return QStringLiteral("notFound");
    if (status != QLatin1String("ready"))
        return QStringLiteral("loading");
    return m_tasks.known() ? QStringLiteral("ready") : QStringLiteral("notFound");
}

QString TaskPageController::errorText() const
{
    const QString error = m_store.error();
    return error.isEmpty() ? QStringLiteral("Something went wrong while reading your data.")
                           : error;
}

QString TaskPageController::heading() const
{
    if (const Record shown = list(); !shown.isNull())
        return shown.text(ListName);
    if (const std::optional<SmartView> view = smartView())
        return SmartViews::info(*view).title;
    return QString();
}

QString TaskPageController::color() const
{
    if (const Record shown = list(); !shown.isNull())
        return shown.text(ListColor);
    if (const std::optional<SmartView> view = smartView())
        return SmartViews::info(*view).color;
    return QString();
}

QString TaskPageController::subtitle() const
{
    const int count = m_tasks.count();
    // While searching, the count covers all tasks: a count of 1 gives "1 result in all tasks".
    // Otherwise 3 tasks on Today read "3 open tasks · " plus today's date, and the Completed view
    // says completed instead of open.
    if (searching())
        return QStringLiteral("%1 result%2 in all tasks").arg(count).arg(plural(count));
    const std::optional<SmartView> view = smartView();
    const QString state
        = view == SmartView::Completed ? QStringLiteral("completed") : QStringLiteral("open");
    QString line = QStringLiteral("%1 %2 %3").arg(count).arg(state, taskWord(count));
    if (view == SmartView::Today)
        line += QStringLiteral(" · ") + m_formats.date(m_formats.today());
    return line;
}

QString TaskPageController::overdueBanner() const
{
    // Shown only on a ready Today page without a search; the number comes from the store's Overdue
    // count, not from the rows shown.
    if (smartView() != SmartView::Today || searching() || state() != QLatin1String("ready"))
        return QString();
    const int overdue = m_store.counts().of(SmartView::Overdue);
    if (overdue == 0)
        return QString();
    return QStringLiteral("You have %1 overdue task%2").arg(overdue).arg(plural(overdue));
}

bool TaskPageController::showQuickAdd() const
{
    if (state() != QLatin1String("ready") || searching())
        return false;
    const std::optional<SmartView> view = smartView();
    // A list page has no smart view, so it compares unequal to both and shows the field.
    return view != SmartView::Completed && view != SmartView::Overdue;
}

QString TaskPageController::quickAddPlaceholder() const
{
    QString where;
    // A list named Work gives "Add a task to Work and press Enter"; Today gives "Add a task for
    // today and press Enter".
    if (const Record shown = list(); !shown.isNull())
        where = QStringLiteral(" to ") + shown.text(ListName);
    else if (smartView() == SmartView::Today)
        where = QStringLiteral(" for today");
    return QStringLiteral("Add a task") + where + QStringLiteral(" and press Enter");
}

QVariantMap TaskPageController::presets() const
{
    QVariantMap presets;
    // The keys match the editor's startNew presets: a list page presets its list, Today presets
    // today, and Upcoming presets tomorrow.
    if (isList())
        presets.insert(QStringLiteral("listId"), m_listId);
    const std::optional<SmartView> view = smartView();
    if (view == SmartView::Today)
        presets.insert(QStringLiteral("dueDate"), m_formats.today());
    else if (view == SmartView::Upcoming)
        presets.insert(QStringLiteral("dueDate"), m_formats.addDays(m_formats.today(), 1));
    return presets;
}

QString TaskPageController::emptyTitle() const
{
    // A search wins over the tag filter, which wins over the list or view text; emptyText() and
    // emptyAction() follow the same order.
    if (searching())
        return QStringLiteral("No matching tasks");
    if (!tag().isEmpty())
        return QStringLiteral("No tasks tagged #%1 here").arg(tag());
    if (isList())
        return QStringLiteral("%1 is empty").arg(heading());
    const std::optional<SmartView> view = smartView();
    return view ? SmartViews::info(*view).emptyTitle : QString();
}

QString TaskPageController::emptyText() const
{
    if (searching()) {
        QString text = QStringLiteral("Nothing matches “%1”").arg(query().trimmed());
        if (!tag().isEmpty())
            text += QStringLiteral(" with #") + tag();
        return text + QStringLiteral(". Try another word.");
    }
    if (!tag().isEmpty())
        return QStringLiteral("Try another screen or remove the tag filter.");
    if (isList())
        return QStringLiteral("Add the first task to this list.");
    const std::optional<SmartView> view = smartView();
    return view ? SmartViews::info(*view).emptyText : QString();
}

QString TaskPageController::emptyAction() const
{
    if (searching())
        return QStringLiteral("clearSearch");
    if (!tag().isEmpty())
        return QStringLiteral("removeTag");
    const std::optional<SmartView> view = smartView();
    // Completed and Overdue get no button, matching showQuickAdd(); a list page falls through to
    // add.
    if (view == SmartView::Completed || view == SmartView::Overdue)
        return QString();
    return QStringLiteral("add");
}

QString TaskPageController::emptyActionText() const
{
    // Maps the action keys of emptyAction() to button labels; no action gives an empty label.
    const QString action = emptyAction();
    if (action == QLatin1String("clearSearch"))
        return QStringLiteral("Clear search");
    if (action == QLatin1String("removeTag"))
        return QStringLiteral("Remove tag filter");
    if (action == QLatin1String("add"))
        return QStringLiteral("Add a task");
    return QString();
}

QString TaskPageController::tip() const
{
    // Shown only where rows can be reordered and there are at least two of them.
    if (!reorderable() || m_tasks.count() < 2)
        return QString();
    return QStringLiteral(
        "Tip: drag the handle on the left to reorder. Press N for a new task, / to search.");
}

bool TaskPageController::showClearAll() const
{
    return state() == QLatin1String("ready") && smartView() == SmartView::Completed && !searching()
        && m_tasks.count() > 0;
}

bool TaskPageController::grouped() const
{
    return smartView() == SmartView::Upcoming && !searching();
}

int TaskPageController::completedCount() const
{
    return isList() ? m_completed.count() : 0;
}

QString TaskPageController::completedToggleText() const
{
    // Example: a list page showing 4 completed tasks gives "Hide completed (4)".
    if (!isList())
        return QString();
    return QStringLiteral("%1 completed (%2)")
        .arg(m_showCompleted ? QStringLiteral("Hide") : QStringLiteral("Show"))
        .arg(completedCount());
}

QString TaskPageController::location(const QString &query, const QString &tag) const
{
    // Uses the given query and tag rather than the page's current ones. Example: view today, query
    // milk and tag home give "/tasks/today?q=milk&tag=home"; empty values add no item.
    QString path
        = isList() ? QStringLiteral("/tasks/list/") + m_listId : QStringLiteral("/tasks/") + m_view;
    QUrlQuery items;
    if (!query.isEmpty())
        items.addQueryItem(QStringLiteral("q"), query);
    if (!tag.isEmpty())
        items.addQueryItem(QStringLiteral("tag"), tag);
    if (!items.isEmpty())
        path += QLatin1Char('?') + items.toString(QUrl::FullyEncoded);
    return path;
}

} // namespace quillor::tasks
