// What a click on a task screen does, with its toast and undo: completing
// (repeating or not), deleting tasks and lists with their confirmation
// texts, quick add with the page's presets, reordering, the palette's "Add
// task", and the list editor.

#include "ListEditorController.h"
#include "TaskActions.h"
#include "TasksTestSupport.h"

#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// toasts is declared before actions, so it is constructed first; actions is initialised with a
// reference to it, and reordering these members would hand actions an unconstructed Toasts.
struct ActionsFixture : StoreFixture {
    Toasts toasts;
    TaskActions actions { store, formats, toasts };
    // The path the actions see as the open page; tests overwrite it to stand on a list's page and
    // read it back to see where a delete navigated.
    QString path = QStringLiteral("/tasks/all");

    ActionsFixture()
    {
        // Both lambdas capture this, so the actions read and write this fixture's path; a copied
        // or moved fixture would leave them pointing at the old object.
        actions.setNavigation([this] { return path; }, [this](const QString &to) { path = to; });
    }

    // Presses "Undo" on the newest toast.
    void undo()
    {
        // Needs at least one toast on screen: the newest toast is taken to be the last row, and
        // its IdRole id is passed to runAction, which performs that toast's undo.
        toasts.runAction(toasts.data(toasts.index(toasts.rowCount() - 1), Toasts::IdRole).toInt());
    }
};

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the named rows that
// its partner reads with QFETCH.
class TaskActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void completionToasts_data();
    void completionToasts();
    void undoReopensAndTakesBackTheNextOne();
    void deleteConfirmationTexts();
    void deletedTasksComeBackWithUndo();
    void deletingAListCountsItsCompletedTasks();
    void quickAddUsesThePagePresets();
    void failuresShowTheirToasts();
    void paletteAddsToInboxWithUndo();
    void listEditorMessagesAndToasts();
};

// Each row gives the fields of one task and the toast expected after completing it once from the
// row.
void TaskActionsTest::completionToasts_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("toast");

    // Friday 15 March 2024.
    QTest::newRow("plain") << QVariantMap { { "title", "Post letter" } } << "Task completed";
    QTest::newRow("next one tomorrow") << QVariantMap { { "title", "Walk" },
        { "dueDate", "2024-03-15" }, { "recurrence", daily() } }
                                       << "Done! Next one: Tomorrow";
    // An interval of 3 from Friday the 15th lands on Monday the 18th, which is further than
    // tomorrow, so the toast names the weekday instead.
    QTest::newRow("next one on a weekday")
        << QVariantMap { { "title", "Bins" }, { "dueDate", "2024-03-15" },
               { "recurrence", QVariantMap { { "freq", "daily" }, { "interval", 3 } } } }
        << "Done! Next one: Monday";
    // An end after a count of 1 makes the completed occurrence the final one, so the toast reports
    // the end of the series instead of a next date.
    QTest::newRow("last of the series")
        << QVariantMap { { "title", "Course" }, { "dueDate", "2024-03-15" },
               { "recurrence",
                   QVariantMap { { "freq", "daily" }, { "interval", 1 },
                       { "end", QVariantMap { { "type", "afterCount" }, { "count", 1 } } } } } }
        << "Done! That was the last one in this series.";
}

void TaskActionsTest::completionToasts()
{
    QFETCH(QVariantMap, fields);
    QFETCH(QString, toast);
    ActionsFixture f;
    const Record task = f.add(fields);
    // toggleComplete returns true on success and shows one toast; the store is then checked
    // directly so the toast alone cannot pass the test.
    QVERIFY(f.actions.toggleComplete(task.id()));
    QCOMPARE(f.toasts.lastMessage(), toast);
    QVERIFY(f.store.findTask(task.id()).boolean(Completed));

    // Reopening from the row says so without an undo.
    QVERIFY(f.actions.toggleComplete(task.id()));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Marked as not done"));
    // An empty action label on the newest toast means it offers no Undo button.
    QCOMPARE(
        f.toasts.data(f.toasts.index(f.toasts.rowCount() - 1), Toasts::ActionLabelRole).toString(),
        QString());
}

void TaskActionsTest::undoReopensAndTakesBackTheNextOne()
{
    ActionsFixture f;
    const Record task
        = f.add({ { "title", "Walk" }, { "dueDate", "2024-03-15" }, { "recurrence", daily() } });
    QVERIFY(f.actions.toggleComplete(task.id()));
    // Completing a daily task adds its next occurrence, so the store grows from 1 to 2 tasks.
    QCOMPARE(f.store.tasks().size(), 2);
    f.undo();
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Marked as not done"));
    // The undo both reopens the task and takes the added occurrence back out, returning the count
    // to 1.
    QCOMPARE(f.store.tasks().size(), 1);
    QVERIFY(!f.store.findTask(task.id()).boolean(Completed));

    // An undo after the task was reopened elsewhere leaves it open.
    QVERIFY(f.actions.toggleComplete(task.id()));
    // Reopening through the store directly shows no toast, so the undo below still acts on the
    // completion toast from the line above.
    f.store.toggleComplete(task.id());
    f.undo();
    QVERIFY(!f.store.findTask(task.id()).boolean(Completed));
    QCOMPARE(f.store.tasks().size(), 1);
}

void TaskActionsTest::deleteConfirmationTexts()
{
    ActionsFixture f;
    const Record plain = f.add({ { "title", "Sort photos" } });
    const Record repeating = f.add(
        { { "title", "Water plants" }, { "dueDate", "2024-03-15" }, { "recurrence", daily() } });

    // deleteConfirmation returns a map whose title and description are the dialog texts; one task
    // is named in quotes.
    QVariantMap one = f.actions.deleteConfirmation({ plain.id() });
    QCOMPARE(one.value("title").toString(), QStringLiteral("Delete this task?"));
    QCOMPARE(one.value("description").toString(), QStringLiteral("“Sort photos” will be deleted."));
    one = f.actions.deleteConfirmation({ repeating.id() });
    // A repeating task gets an extra sentence saying only this occurrence goes.
    QCOMPARE(one.value("description").toString(),
        QStringLiteral("“Water plants” will be deleted. Only this occurrence is removed; earlier "
                       "completed ones stay."));
    const QVariantMap two = f.actions.deleteConfirmation({ plain.id(), repeating.id() });
    // With two or more ids the texts switch to a count and a generic sentence, naming no task.
    QCOMPARE(two.value("title").toString(), QStringLiteral("Delete 2 tasks?"));
    QCOMPARE(two.value("description").toString(), QStringLiteral("These tasks will be deleted."));
}

void TaskActionsTest::deletedTasksComeBackWithUndo()
{
    ActionsFixture f;
    const Record a = f.add({ { "title", "A" } });
    const Record b = f.add({ { "title", "B" } });
    QVERIFY(f.actions.deleteTasks({ a.id() }));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task deleted"));
    // Two deletions leave two toasts; the undo acts on the newest, so only B comes back here and A
    // stays deleted.
    QVERIFY(f.actions.deleteTasks({ b.id() }));
    f.undo();
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task restored"));
    // The restored record is compared whole against B, so every field must survive the delete and
    // undo.
    QCOMPARE(f.store.findTask(b.id()), b);

    QVERIFY(f.actions.deleteTasks({ b.id() }));
    // Puts both tasks back directly through the store, which shows no toast, so the next delete
    // starts from A and B.
    f.store.restoreTasks({ a, b });
    QVERIFY(f.actions.deleteTasks({ a.id(), b.id() }));
    // Deleting several tasks at once gives a counted toast, and one undo restores all of them.
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("2 tasks deleted"));
    f.undo();
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "A", "B" }));
    // reloaded() is also expected to hold two tasks after the undo, not only the fixture's store.
    QCOMPARE(f.reloaded()->tasks().size(), 2);
}

void TaskActionsTest::deletingAListCountsItsCompletedTasks()
{
    ActionsFixture f;
    const Record empty = f.store.createList(QStringLiteral("Empty"));
    // A list with no tasks gets its own description with no count.
    QCOMPARE(f.actions.listDeleteConfirmation(empty.id()).value("description").toString(),
        QStringLiteral("This empty list will be deleted."));

    const Record list = f.store.createList(QStringLiteral("Done things"));
    for (const char *title : { "Old 1", "Old 2" }) {
        const Record task = f.add({ { "title", title }, { "listId", list.id() } });
        // Both tasks in this list are completed, yet the texts below still count them.
        f.store.toggleComplete(task.id());
    }
    const Record one = f.store.createList(QStringLiteral("One"));
    f.add({ { "title", "Only" }, { "listId", one.id() } });
    // One task gives the singular wording.
    QCOMPARE(f.actions.listDeleteConfirmation(one.id()).value("description").toString(),
        QStringLiteral("This list and its 1 task will be deleted."));

    const QVariantMap texts = f.actions.listDeleteConfirmation(list.id());
    QCOMPARE(texts.value("title").toString(), QStringLiteral("Delete “Done things”?"));
    // The count of 2 is made up only of the two completed tasks.
    QCOMPARE(texts.value("description").toString(),
        QStringLiteral("This list and its 2 tasks will be deleted."));

    // Deleting the list whose page is open goes to Today.
    f.path = QStringLiteral("/tasks/list/") + list.id();
    QVERIFY(f.actions.deleteList(list.id()));
    // The open page was this list's page, so deleting it navigated to Today.
    QCOMPARE(f.path, QStringLiteral("/tasks/today"));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("List “Done things” deleted"));
    // Of the three tasks only "Only" remains; both tasks of the deleted list went with it.
    QCOMPARE(f.store.tasks().size(), 1);
    f.undo();
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("List restored"));
    // Undoing the list delete brings the list back together with its two tasks.
    QCOMPARE(f.store.tasks().size(), 3);
    QVERIFY(!f.store.findList(list.id()).isNull());

    // Another page stays where it is.
    f.path = QStringLiteral("/tasks/all");
    QVERIFY(f.actions.deleteList(empty.id()));
    // The open page belongs to another list, so the path is left unchanged.
    QCOMPARE(f.path, QStringLiteral("/tasks/all"));
}

void TaskActionsTest::quickAddUsesThePagePresets()
{
    ActionsFixture f;
    const Record list = f.store.createList(QStringLiteral("Groceries"));
    // A title of only spaces is refused: quickAdd returns false and stores nothing.
    QVERIFY(!f.actions.quickAdd(QStringLiteral("   "), {}));
    QCOMPARE(f.store.tasks().size(), 0);

    QVERIFY(f.actions.quickAdd(QStringLiteral(" Milk "),
        { { "listId", list.id() }, { "dueDate", "2024-03-16" }, { "tag", "#dairy" } }));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task added"));
    const QVariantMap task = f.store.tasks().constFirst().toVariantMap();
    QCOMPARE(task.value("title").toString(), QStringLiteral("Milk"));
    QCOMPARE(task.value("listId").toString(), list.id());
    QCOMPARE(task.value("dueDate").toString(), QStringLiteral("2024-03-16"));
    // The tag preset "#dairy" is stored as "dairy", without the hash.
    QCOMPARE(task.value("tags").toStringList(), QStringList({ "dairy" }));
    // A quick add stores no recurrence, even when a due date is preset.
    QVERIFY(task.value("recurrence").isNull());

    // An empty tag preset adds no tag; with no listId and no dueDate the task goes to the Inbox,
    // undated.
    QVERIFY(f.actions.quickAdd(QStringLiteral("Bread"), { { "tag", "" } }));
    // The newest task is the last one in tasks().
    const QVariantMap inbox = f.store.tasks().constLast().toVariantMap();
    QVERIFY(inbox.value("listId").isNull());
    QVERIFY(inbox.value("dueDate").isNull());
    QCOMPARE(inbox.value("tags").toStringList(), QStringList());
}

void TaskActionsTest::failuresShowTheirToasts()
{
    ActionsFixture f;
    const Record a = f.add(
        { { "title", "A" }, { "subtasks", QVariantList { QVariantMap { { "title", "s" } } } } });
    const Record b = f.add({ { "title", "B" } });
    // The subtask's id is read back from the stored record of A, so toggleSubtask gets a real id.
    const QString subtask
        = a.toVariantMap().value("subtasks").toList().first().toMap().value("id").toString();
    // From here every write to the store fails.
    f.failWrites();

    // Each lambda runs one action against the failing store, so all of them share the same checks
    // below.
    const QList<std::function<bool()>> actions {
        [&] { return f.actions.toggleComplete(a.id()); },
        [&] { return f.actions.toggleSubtask(a.id(), subtask); },
        [&] { return f.actions.quickAdd(QStringLiteral("C"), {}); },
        [&] {
            return f.actions.reorder({ b.id(), a.id() });
        },
        [&] { return f.actions.duplicate(a.id()); },
        [&] { return f.actions.deleteTasks({ b.id() }); },
    };
    for (const auto &failing : actions) {
        const int before = f.toasts.rowCount();
        QVERIFY(!failing());
        // Each failure adds exactly one toast, of kind "error", and the action returns false.
        QCOMPARE(f.toasts.rowCount(), before + 1);
        QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
    }
    // None of the six failed actions changed the stored tasks or their order.
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "A", "B" }));

    // Without a message of its own the failure shows the screen's text.
    ActionsFixture g;
    QVERIFY(!g.actions.toggleComplete(QStringLiteral("gone")));
    // An unknown id shows the not-found text.
    QCOMPARE(g.toasts.lastMessage(), QStringLiteral("That task no longer exists."));
    g.store.reset();
    QVERIFY(!g.actions.reorder({}));
    // After reset even an empty reorder reports the locked state.
    QCOMPARE(
        g.toasts.lastMessage(), QStringLiteral("Quillor is locked. Unlock it to make changes."));
}

void TaskActionsTest::paletteAddsToInboxWithUndo()
{
    ActionsFixture f;
    const Record task
        = f.actions.addToInbox(QStringLiteral("  Call the plumber  ") + QString(300, 'x'));
    QCOMPARE(task.text(Title).size(), 200);
    QVERIFY(task.toVariantMap().value("listId").isNull());
    // The toast quotes the stored title, not the text that was passed in.
    QCOMPARE(
        f.toasts.lastMessage(), QStringLiteral("Task “%1” added to Inbox").arg(task.text(Title)));
    f.undo();
    // Undoing the palette's add removes the task again, leaving none.
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task removed"));
    QCOMPARE(f.store.tasks().size(), 0);

    f.store.reset();
    QCOMPARE(
        failureOf([&] { f.actions.addToInbox(QStringLiteral("x")); }).kind(), Error::Kind::Locked);
}

void TaskActionsTest::listEditorMessagesAndToasts()
{
    ActionsFixture f;
    ListEditorController editor(f.store, f.toasts);
    // The editor's navigation writes into the fixture's path, so the new list's page can be
    // checked after creating it.
    editor.setNavigate([&](const QString &to) { f.path = to; });

    editor.startNew();
    QCOMPARE(editor.dialogTitle(), QStringLiteral("New list"));
    QCOMPARE(editor.submitText(), QStringLiteral("Create list"));
    QCOMPARE(editor.color(), QStringLiteral("#0A84FF"));
    editor.setName(QStringLiteral("  "));
    QVERIFY(!editor.save());
    // A blank name is refused on save, with a message under the name field.
    QCOMPARE(editor.nameError(), QStringLiteral("Give the list a name."));
    editor.setName(QString(61, 'w'));
    // Setting a new name clears the old message before any save.
    QVERIFY(editor.nameError().isEmpty());
    QVERIFY(!editor.save());
    // Sixty-one characters are refused with the length message.
    QCOMPARE(editor.nameError(), QStringLiteral("Keep the name under 60 characters."));

    editor.setName(QStringLiteral(" Work "));
    // The name is stored trimmed as "Work", and saving moves to the new list's page.
    QVERIFY(editor.save());
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("List “Work” created"));
    // This is the only list, so constFirst is the one just created.
    const Record work = f.store.lists().constFirst();
    QCOMPARE(f.path, QStringLiteral("/tasks/list/") + work.id());

    // The next list is offered the next colour; a name in use is refused.
    editor.startNew();
    QCOMPARE(editor.color(), QStringLiteral("#30D158"));
    // "WORK" differs from "Work" only in case and is still refused as a name in use.
    editor.setName(QStringLiteral("WORK"));
    QVERIFY(!editor.save());
    QCOMPARE(editor.nameError(), QStringLiteral("You already have a list with this name."));

    QVERIFY(editor.startEdit(work.id()));
    QCOMPARE(editor.dialogTitle(), QStringLiteral("Edit list"));
    QCOMPARE(editor.submitText(), QStringLiteral("Save"));
    // Changing only the case of this list's own name is allowed, so the name check skips the list
    // being edited.
    editor.setName(QStringLiteral("work"));
    editor.setColor(QStringLiteral("#FF453A"));
    QVERIFY(editor.save());
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("List saved"));
    // The list is read back from the store to check that the new colour was written.
    QCOMPARE(f.store.findList(work.id()).text(ListColor), QStringLiteral("#FF453A"));

    f.failWrites();
    editor.setName(QStringLiteral("Office"));
    // The failed save shows an error toast and keeps the stored name "work", not "Office".
    QVERIFY(!editor.save());
    QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
    QCOMPARE(f.store.findList(work.id()).text(ListName), QStringLiteral("work"));
}

QTEST_GUILESS_MAIN(TaskActionsTest)
#include "tst_TaskActions.moc"
