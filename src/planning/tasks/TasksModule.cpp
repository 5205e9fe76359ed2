/*
 * Wires the task module into the shell. The constructor builds the dialog controller, the actions
 * and both editors, and gives the actions and the list editor the router's navigation. It then
 * builds search indexes over tasks and lists, registers routes, dialogs, named actions, palette
 * search kinds and a create entry, and pushes the first counts. After that, the facade's
 * countsChanged refreshes the shell counts. Each change of the dialog controller starts the
 * matching editor, and the dialog closes when editing cannot start.
 */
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
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::tasks {

using records::Record;
using shell::SearchKind;

namespace {

// Builds the qrc URL of a QML file in the module's qml folder, e.g. "TaskPage.qml" gives
// qrc:/qt/qml/Quillor/Tasks/qml/TaskPage.qml.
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
    // One navigate function is shared by the actions and the list editor, so both go through the
    // same router; the actions also get a getter for the current path.
    const auto navigate = [this](const QString &path) { m_router.navigate(path); };
    m_actions->setNavigation([this] { return m_router.path(); }, navigate);
    m_listEditor->setNavigate(navigate);
    connect(m_dialogs, &shell::DialogController::changed, this, &TasksModule::dialogChanged);
    // Keeps the shell's badge counts in step with the facade for every later change; the state at
    // construction is pushed by the updateCounts call at the end of the constructor.
    connect(&facade, &TasksFacade::countsChanged, this, &TasksModule::updateCounts);
    // The palette's texts: title; notes, each tag as #tag and the subtask titles.
    m_taskIndex = new shell::SearchIndex(store, TaskStore::TasksKind, [](const Record &task) {
        // The secondary text starts with the notes, and each further part goes on its own line, so
        // notes "buy" with tag "home" and subtask "milk" read "buy\n#home\nmilk".
        QString secondary = task.text(Notes);
        const auto add = [&secondary](QStringView part, QStringView prefix = {}) {
            secondary.append(u'\n');
            secondary.append(prefix);
            secondary.append(part);
        };
        // Tags and subtasks are iterated only when the field holds a non-empty list.
        if (task.at(Tags).listSize() > 0) {
            for (const records::Value &tag : task.list(Tags))
                add(tag.textView(), u"#");
        }
        if (task.at(Subtasks).listSize() > 0) {
            for (const records::Value &subtask : task.list(Subtasks))
                add(subtask.toRecord().at(SubtaskTitle).textView());
        }
        return shell::SearchIndex::Texts { task.text(Title), secondary };
    }, this);
    // Lists are matched by name only; the empty secondary text gives them nothing else to match.
    m_listIndex = new shell::SearchIndex(store, TaskStore::ListsKind,
        [](const Record &list) { return shell::SearchIndex::Texts { list.text(ListName), QString() }; }, this);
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
    // Smart views and single lists share one page screen; the route carries either a view or a
    // list id.
    m_modules.addScreen(QStringLiteral("/tasks"), screen("TasksHome.qml"));
    m_modules.addScreen(QStringLiteral("/tasks/:view"), screen("TaskPage.qml"));
    m_modules.addScreen(QStringLiteral("/tasks/list/:listId"), screen("TaskPage.qml"));
    m_modules.addDialogs(QStringLiteral("tasks"), m_dialogs, screen("TaskDialogHost.qml"));
    // The shell is handed the facade's summary model itself, as a pointer, so it sees the model's
    // later changes.
    m_modules.setTaskLists(m_facade.listSummaries());

    m_modules.addAction(QStringLiteral("tasks.newList"),
        [this](const QVariantMap &) { m_dialogs->open(QStringLiteral("list")); });
    // Named actions carry "listId" but the list dialogs read "id", so the key is renamed here. A
    // payload without listId gives an invalid value, which dialogChanged reads as an empty id and
    // so starts a new list.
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
                // A blank or whitespace-only query opens an empty task dialog; any other text goes
                // straight to addToInbox without a dialog.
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
    // Only the five smart-view counts reach the shell, under keys such as "tasks.today"; the
    // completed and per-list counts stay in the facade. A missing key reads as 0.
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
    // Kinds other than task and list, such as deleteTasks and deleteList, need no editor, so
    // started stays true and their dialog stays open.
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
    QList<SearchKind::Result> results;
    // Gives completed tasks -0.5 and open ones 0; passing it to the index's search ranks finished
    // tasks below open ones.
    const auto completedLast = [](const Record &task) { return task.boolean(Completed) ? -0.5 : 0.0; };
    const auto hits = m_taskIndex->search(shell::SearchText::tokens(query), shell::SearchIndex::Shown, completedLast);
    for (const shell::SearchIndex::Hit &hit : hits) {
        const Record &task = hit.record;
        // Subtitle example: an open task with a due date in list "Home" reads "Due <formatted
        // date> · Home", and a done task with no list reads "Done · Inbox".
        const QString dueDate = task.at(DueDate).isEmptyValue() ? QString() : task.text(DueDate);
        QString subtitle = task.boolean(Completed) ? QStringLiteral("Done")
            : dueDate.isEmpty()                    ? QStringLiteral("No date")
                                                   : QStringLiteral("Due ") + m_formats.date(dueDate);
        const QString listId = task.at(ListId).isEmptyValue() ? QString() : task.text(ListId);
        // An empty list name, which includes the case of no list at all, is shown as Inbox.
        const QString listName = listId.isEmpty() ? QString() : m_store.findList(listId).text(ListName);
        subtitle += QStringLiteral(" · ") + (listName.isEmpty() ? QStringLiteral("Inbox") : listName);
        // The id is copied into its own string so the open action still holds it after the loop's
        // hit is gone.
        const QString id = task.id();
        results.append({ task.text(Title), subtitle, QString(), hit.score,
            [this, id] { m_dialogs->open(QStringLiteral("task"), { { QStringLiteral("id"), id } }); } });
    }
    return results;
}

QList<SearchKind::Result> TasksModule::searchLists(const QString &query) const
{
    QList<SearchKind::Result> results;
    for (const shell::SearchIndex::Hit &hit :
        m_listIndex->search(shell::SearchText::tokens(query), shell::SearchIndex::Shown)) {
        const QString id = hit.record.id();
        // Choosing a list navigates to its page instead of opening a dialog.
        results.append({ hit.record.text(ListName), QStringLiteral("Task list"), QString(), hit.score,
            [this, id] { m_router.navigate(QStringLiteral("/tasks/list/") + id); } });
    }
    return results;
}

} // namespace quillor::tasks
