// The task module in the shell: its routes, counts, sidebar lists, named
// actions, dialog state, palette results and create entry.

#include "ListEditorController.h"
#include "TaskEditorController.h"
#include "TasksFacade.h"
#include "TasksModule.h"
#include "TasksTestSupport.h"

#include "DialogController.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// Members are constructed in declaration order, so the toasts, router, registry and facade all
// exist before the module that takes references to them is built.
struct ModuleFixture : StoreFixture {
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
    TasksFacade facade { store, formats };
    TasksModule module { store, facade, formats, toasts, router, modules };

    // Looks up a registered search kind by its kind string with a linear scan; qFatal ends the
    // test run if none matches, so control never falls off the end without returning.
    const shell::SearchKind &kind(const QString &name) const
    {
        for (const shell::SearchKind &kind : modules.searchKinds()) {
            if (kind.kind == name)
                return kind;
        }
        qFatal("no search kind %s", qPrintable(name));
    }
};

} // namespace

class TasksModuleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void routesAndScreens();
    void countsFollowTheStore();
    void namedActionsOpenTheListDialogs();
    void taskDialogLoadsTheEditor();
    void paletteFindsTasksAndLists();
    void paletteCreatesTasks();
};

// Each route path must match and map to a QML screen. The list route carries its id as the listId
// parameter. The registry must hand back this module's own dialog controller and its list
// summaries model, compared by pointer.
void TasksModuleTest::routesAndScreens()
{
    ModuleFixture f;
    for (const char *path : { "/tasks", "/tasks/today", "/tasks/list/abc" }) {
        const std::optional<shell::Router::Match> match = f.router.match(QLatin1String(path));
        QVERIFY(match);
        QVERIFY(f.modules.screenFor(match->route).toString().endsWith(QLatin1String(".qml")));
    }
    QCOMPARE(f.router.match(QStringLiteral("/tasks/list/abc"))->params.value("listId").toString(),
        QStringLiteral("abc"));
    QCOMPARE(f.modules.dialogs(QStringLiteral("tasks")), &f.module.dialogs());
    QCOMPARE(f.modules.taskLists(), f.facade.listSummaries());
}

// The first three tasks are dated before, on and after the day the module counts as today, so each
// date view holds one task. The completed task counts nowhere: all is 3, not 4.
void TasksModuleTest::countsFollowTheStore()
{
    ModuleFixture f;
    const Record list = f.store.createList(QStringLiteral("Work"));
    f.add({ { "title", "Today" }, { "dueDate", "2024-03-15" }, { "listId", list.id() } });
    f.add({ { "title", "Late" }, { "dueDate", "2024-03-10" } });
    f.add({ { "title", "Later" }, { "dueDate", "2024-04-01" } });
    const Record done = f.add({ { "title", "Done" }, { "listId", list.id() } });
    f.store.toggleComplete(done.id());

    QCOMPARE(f.modules.count(QStringLiteral("tasks.today")), 1);
    QCOMPARE(f.modules.count(QStringLiteral("tasks.overdue")), 1);
    QCOMPARE(f.modules.count(QStringLiteral("tasks.upcoming")), 1);
    QCOMPARE(f.modules.count(QStringLiteral("tasks.all")), 3);
    // Inbox counts open tasks with no list: Late and Later. Today sits in Work, and Done is both
    // in Work and completed.
    QCOMPARE(f.modules.count(QStringLiteral("tasks.inbox")), 2);

    // The sidebar model must follow the store without being fetched again. Work's openCount is 1
    // (Today) while Done is completed, and becomes 2 once toggling Done again reopens it.
    QAbstractItemModel *lists = f.modules.taskLists();
    QCOMPARE(lists->rowCount(), 1);
    const QHash<int, QByteArray> roles = lists->roleNames();
    QCOMPARE(lists->data(lists->index(0, 0), roles.key("name")).toString(), QStringLiteral("Work"));
    QCOMPARE(lists->data(lists->index(0, 0), roles.key("openCount")).toInt(), 1);
    f.store.toggleComplete(done.id());
    QCOMPARE(lists->data(lists->index(0, 0), roles.key("openCount")).toInt(), 2);
}

// Each named action goes through the registry's trigger and changes the module's shared dialog
// controller and list editor.
void TasksModuleTest::namedActionsOpenTheListDialogs()
{
    ModuleFixture f;
    const Record list = f.store.createList(QStringLiteral("Home"));
    shell::DialogController &dialogs = f.module.dialogs();

    // A new list opens the "list" dialog with the editor not editing and preset to its default
    // colour.
    QVERIFY(f.modules.trigger(QStringLiteral("tasks.newList")));
    QCOMPARE(dialogs.kind(), QStringLiteral("list"));
    QVERIFY(!f.module.listEditor().editing());
    QCOMPARE(f.module.listEditor().color(), QStringLiteral("#30D158"));

    // Editing loads the stored list into the same editor, filling its id and name.
    QVERIFY(f.modules.trigger(QStringLiteral("tasks.editList"), { { "listId", list.id() } }));
    QCOMPARE(f.module.listEditor().listId(), list.id());
    QCOMPARE(f.module.listEditor().name(), QStringLiteral("Home"));

    // Deleting opens a confirmation dialog whose payload carries the list id under "id".
    QVERIFY(f.modules.trigger(QStringLiteral("tasks.deleteList"), { { "listId", list.id() } }));
    QCOMPARE(dialogs.kind(), QStringLiteral("deleteList"));
    QCOMPARE(dialogs.payload().value("id").toString(), list.id());

    // A list that is gone closes the dialog with a toast.
    QVERIFY(f.modules.trigger(QStringLiteral("tasks.editList"), { { "listId", "gone" } }));
    QVERIFY(!dialogs.isOpen());
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("That list no longer exists."));
}

// Opening the "task" dialog fills the task editor from the payload: an id loads that task, and
// anything else starts a new one.
void TasksModuleTest::taskDialogLoadsTheEditor()
{
    ModuleFixture f;
    const Record task = f.add({ { "title", "Renew passport" } });
    shell::DialogController &dialogs = f.module.dialogs();
    dialogs.open(QStringLiteral("task"), { { "id", task.id() } });
    QCOMPARE(f.module.editor().taskId(), task.id());
    QCOMPARE(f.module.editor().form().value("title").toString(), QStringLiteral("Renew passport"));

    // A payload without an id starts a new task, prefilled with the given due date.
    dialogs.open(QStringLiteral("task"), { { "dueDate", "2024-03-16" } });
    QVERIFY(!f.module.editor().editing());
    QCOMPARE(f.module.editor().form().value("dueDate").toString(), QStringLiteral("2024-03-16"));

    // An unknown id must not leave an empty editor open: the dialog is closed again.
    dialogs.open(QStringLiteral("task"), { { "id", "gone" } });
    QVERIFY(!dialogs.isOpen());
}

// Searching "Élan" must match the unaccented "Elan" titles and tags, so matching ignores accents.
// The list name keeps its accent in the subtitles.
void TasksModuleTest::paletteFindsTasksAndLists()
{
    ModuleFixture f;
    const Record list = f.store.createList(QStringLiteral("Élan plans"));
    f.add(
        { { "title", "Elan plan review" }, { "dueDate", "2024-03-16" }, { "listId", list.id() } });
    f.add({ { "title", "Water the garden" }, { "tags", QStringList { "elan" } } });
    const Record done = f.add({ { "title", "Elan kickoff" } });
    f.store.toggleComplete(done.id());

    QList<shell::SearchKind::Result> results
        = f.kind(QStringLiteral("task")).search(QStringLiteral("Élan"));
    // Sorted by title so the checks below do not depend on the order search returns its results.
    std::sort(results.begin(), results.end(),
        [](const auto &a, const auto &b) { return a.title < b.title; });
    QCOMPARE(results.size(), 3);
    QCOMPARE(results[0].title, QStringLiteral("Elan kickoff"));
    QCOMPARE(results[0].subtitle, QStringLiteral("Done · Inbox"));
    // The completed task scores 4.5 against 5.0 for the open title match, and its subtitle says
    // Done instead of a date.
    QCOMPARE(results[0].score, 4.5);
    QCOMPARE(results[1].subtitle, QStringLiteral("Due 16-03-2024 · Élan plans"));
    QCOMPARE(results[1].score, 5.0);
    // Found by its tag only.
    QCOMPARE(results[2].subtitle, QStringLiteral("No date · Inbox"));
    QCOMPARE(results[2].score, 1.0);
    // A query of spaces only yields nothing, rather than matching every task.
    QVERIFY(f.kind(QStringLiteral("task")).search(QStringLiteral("   ")).isEmpty());

    // Opening a task result opens the task dialog with that task loaded into the editor.
    results[1].open();
    QCOMPARE(f.module.dialogs().kind(), QStringLiteral("task"));
    QCOMPARE(
        f.module.editor().form().value("title").toString(), QStringLiteral("Elan plan review"));

    // The list kind matches "plans" inside "Élan plans", and opening it routes to that list's
    // path.
    const QList<shell::SearchKind::Result> lists
        = f.kind(QStringLiteral("list")).search(QStringLiteral("plans"));
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists[0].subtitle, QStringLiteral("Task list"));
    lists[0].open();
    QCOMPARE(f.router.path(), QStringLiteral("/tasks/list/") + list.id());
}

// The palette's create entry has one label for a typed query ({q} stands for the text) and one for
// use without a query.
void TasksModuleTest::paletteCreatesTasks()
{
    ModuleFixture f;
    const auto &entries = f.modules.createEntries();
    const auto entry = std::find_if(entries.cbegin(), entries.cend(),
        [](const shell::CreateEntry &e) { return e.id == u"task"; });
    QVERIFY(entry != entries.cend());
    QCOMPARE(entry->queryLabel, QStringLiteral("Add task “{q}”"));
    QCOMPARE(entry->quickLabel, QStringLiteral("New task"));

    // With text, the task is created at once in the Inbox and reported by a toast, with no dialog.
    entry->run(QStringLiteral("Buy stamps"));
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "Buy stamps" }));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task “Buy stamps” added to Inbox"));

    // With empty text, the new-task dialog opens instead, not in edit mode.
    entry->run(QString());
    QCOMPARE(f.module.dialogs().kind(), QStringLiteral("task"));
    QVERIFY(!f.module.editor().editing());
}

QTEST_GUILESS_MAIN(TasksModuleTest)
#include "tst_TasksModule.moc"
