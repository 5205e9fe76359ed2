#include "TasksModule.h"

#include "ListEditorController.h"
#include "TaskActions.h"
#include "TaskEditorController.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "TasksFacade.h"

#include "DialogController.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::tasks {

using records::Record;
using shell::SearchKind;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Tasks/qml/%1").arg(QLatin1String(file)));
}

} // namespace

TasksModule::TasksModule(TaskStore &store, TasksFacade &facade, const settings::Formats &formats,
    Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_facade(facade)
    , m_formats(formats)
    , m_router(router)
    , m_modules(modules)
    , m_dialogs(new shell::DialogController(this))
    , m_actions(new TaskActions(store, formats, toasts, this))
    , m_editor(new TaskEditorController(store, formats, toasts, this))
    , m_listEditor(new ListEditorController(store, toasts, this))
{
    const auto navigate = [this](const QString &path) { m_router.navigate(path); };
    m_actions->setNavigation([this] { return m_router.path(); }, navigate);
    m_listEditor->setNavigate(navigate);
    connect(m_dialogs, &shell::DialogController::changed, this, &TasksModule::dialogChanged);
    connect(&facade, &TasksFacade::countsChanged, this, &TasksModule::updateCounts);
    registerWithShell();
    updateCounts();
    // Leaving the shell (locking) empties the editors: their forms hold the
    // text of the record last edited.
    m_modules.addShellHooks({}, [this] {
        m_editor->startNew();
        m_listEditor->startNew();
    });
}

TasksModule::~TasksModule() = default;

void TasksModule::registerWithShell()
{
    m_modules.addScreen(QStringLiteral("/tasks"), screen("TasksHome.qml"));
    m_modules.addScreen(QStringLiteral("/tasks/:view"), screen("TaskPage.qml"));
    m_modules.addScreen(QStringLiteral("/tasks/list/:listId"), screen("TaskPage.qml"));
    m_modules.addDialogs(QStringLiteral("tasks"), m_dialogs, screen("TaskDialogHost.qml"));
    m_modules.setTaskLists(m_facade.listSummaries());

    m_modules.addAction(QStringLiteral("tasks.newList"),
        [this](const QVariantMap &) { m_dialogs->open(QStringLiteral("list")); });
    m_modules.addAction(QStringLiteral("tasks.editList"), [this](const QVariantMap &payload) {
        m_dialogs->open(QStringLiteral("list"),
            { { QStringLiteral("id"), payload.value(QStringLiteral("listId")) } });
    });
    m_modules.addAction(QStringLiteral("tasks.deleteList"), [this](const QVariantMap &payload) {
        m_dialogs->open(QStringLiteral("deleteList"),
            { { QStringLiteral("id"), payload.value(QStringLiteral("listId")) } });
    });

    m_modules.addSearchKind(
        { QStringLiteral("task"), QStringLiteral("Tasks"), QStringLiteral("circle-check"),
            QString(), [this](const QString &query) { return searchTasks(query); } });
    m_modules.addSearchKind(
        { QStringLiteral("list"), QStringLiteral("Lists"), QStringLiteral("list"), QString(),
            [this](const QString &query) { return searchLists(query); } });

    m_modules.addCreateEntry(
        { QStringLiteral("task"), QStringLiteral("Add task “{q}”"), QStringLiteral("New task"),
            QStringLiteral("list-todo"), QString(), {}, [this](const QString &query) {
                if (query.trimmed().isEmpty())
                    m_dialogs->open(QStringLiteral("task"));
                else
                    m_actions->addToInbox(query);
            } });
}

void TasksModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "TaskActions", m_actions);
    qmlRegisterSingletonInstance(uri, 1, 0, "TaskEditor", m_editor);
    qmlRegisterSingletonInstance(uri, 1, 0, "ListEditor", m_listEditor);
    qmlRegisterSingletonInstance(uri, 1, 0, "TaskDialogs", m_dialogs);
}

void TasksModule::updateCounts()
{
    const QVariantMap counts = m_facade.counts();
    for (const char *view : { "today", "upcoming", "overdue", "all", "inbox" }) {
        m_modules.setCount(QStringLiteral("tasks.") + QLatin1String(view),
            counts.value(QLatin1String(view)).toInt());
    }
}

void TasksModule::dialogChanged()
{
    const QString kind = m_dialogs->kind();
    const QVariantMap payload = m_dialogs->payload();
    const QString id = payload.value(QStringLiteral("id")).toString();
    bool started = true;
    if (kind == QLatin1String("task"))
        started = id.isEmpty() ? (m_editor->startNew(payload), true) : m_editor->startEdit(id);
    else if (kind == QLatin1String("list"))
        started = id.isEmpty() ? (m_listEditor->startNew(), true) : m_listEditor->startEdit(id);
    if (!started)
        m_dialogs->close();
}

QList<SearchKind::Result> TasksModule::searchTasks(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    QHash<QString, QString> listNames;
    for (const Record &list : m_store.lists())
        listNames.insert(list.id(), list.text(ListName));
    for (const Record &task : m_store.tasks()) {
        const QVariantMap map = task.toVariantMap();
        QStringList secondary { task.text(Notes) };
        for (const QString &tag : map.value(QStringLiteral("tags")).toStringList())
            secondary.append(QLatin1Char('#') + tag);
        for (const QVariant &subtask : map.value(QStringLiteral("subtasks")).toList())
            secondary.append(subtask.toMap().value(QStringLiteral("title")).toString());
        double score
            = shell::SearchText::score(tokens, task.text(Title), secondary.join(QLatin1Char('\n')));
        if (score <= 0)
            continue;
        const bool completed = task.boolean(Completed);
        if (completed)
            score -= 0.5;
        const QString dueDate = map.value(QStringLiteral("dueDate")).toString();
        QString subtitle = completed ? QStringLiteral("Done")
            : dueDate.isEmpty()      ? QStringLiteral("No date")
                                     : QStringLiteral("Due ") + m_formats.date(dueDate);
        const QString listName = listNames.value(task.text(ListId));
        subtitle
            += QStringLiteral(" · ") + (listName.isEmpty() ? QStringLiteral("Inbox") : listName);
        const QString id = task.id();
        results.append(
            { task.text(Title), subtitle, QString(), score, [this, id] {
                 m_dialogs->open(QStringLiteral("task"), { { QStringLiteral("id"), id } });
             } });
    }
    return results;
}

QList<SearchKind::Result> TasksModule::searchLists(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &list : m_store.lists()) {
        const double score = shell::SearchText::score(tokens, list.text(ListName), QString());
        if (score <= 0)
            continue;
        const QString id = list.id();
        results.append({ list.text(ListName), QStringLiteral("Task list"), QString(), score,
            [this, id] { m_router.navigate(QStringLiteral("/tasks/list/") + id); } });
    }
    return results;
}

} // namespace quillor::tasks
