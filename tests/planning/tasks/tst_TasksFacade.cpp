// The QML-facing side: the facade's operations answer maps and never throw,
// undo data survives the trip through maps, counts and tags follow the
// store, and a page's view model follows edits row by row.

#include "TasksFacade.h"
#include "TasksTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// Looks up a role number by its exposed name, giving -1 when the model has no role of that name.
int roleOf(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

// Reads one role from column 0 of every row as text, so a whole page can be checked in a single
// QCOMPARE.
QStringList column(const QAbstractItemModel &model, const QByteArray &role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), roleOf(model, role)).toString());
    return values;
}

} // namespace

class TasksFacadeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failuresComeBackAsMaps();
    void undoDataSurvivesTheTripThroughMaps();
    void countsAndTagsFollowTheStore();
    void importReadsLenientlyAndCountsWhatItSkips();
    void summaryAndDayHeadingUseTheSettings();
    void viewModelFollowsEditsRowByRow();
    void viewModelFiltersAndKnowsMissingPages();
};

void TasksFacadeTest::failuresComeBackAsMaps()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);

    // A title made only of spaces fails validation, and the answer names the offending field.
    const QVariantMap invalid = tasks.createTask({ { "title", "  " } });
    QCOMPARE(invalid.value("ok").toBool(), false);
    QCOMPARE(invalid.value("error").toString(), QStringLiteral("Give the task a title."));
    QCOMPARE(invalid.value("kind").toString(), QStringLiteral("validation"));
    QCOMPARE(invalid.value("field").toString(), QStringLiteral("title"));

    // An id that matches no task gives kind "notFound".
    const QVariantMap stale = tasks.toggleComplete(QStringLiteral("gone"));
    QCOMPARE(stale.value("kind").toString(), QStringLiteral("notFound"));
    QCOMPARE(stale.value("error").toString(), QStringLiteral("That task no longer exists."));

    const QVariantMap created = tasks.createTask({ { "title", "Call mum" } });
    QVERIFY(created.value("ok").toBool());
    const QString id = created.value("task").toMap().value("id").toString();

    // Once writes fail, the update answers kind "storage", and the task keeps its old title.
    f.failWrites();
    const QVariantMap failed = tasks.updateTask(id, { { "title", "Call dad" } });
    QCOMPARE(failed.value("ok").toBool(), false);
    QCOMPARE(failed.value("kind").toString(), QStringLiteral("storage"));
    QVERIFY(!failed.value("error").toString().isEmpty());
    QCOMPARE(tasks.task(id).value("title").toString(), QStringLiteral("Call mum"));

    // After reset the store is locked, so even creating a list answers kind "locked" with a
    // message fit to show.
    f.store.reset();
    const QVariantMap locked = tasks.createList(QStringLiteral("Home"));
    QCOMPARE(locked.value("kind").toString(), QStringLiteral("locked"));
    QCOMPARE(locked.value("error").toString(),
        QStringLiteral("Quillor is locked. Unlock it to make changes."));
}

void TasksFacadeTest::undoDataSurvivesTheTripThroughMaps()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    const QString listId
        = tasks.createList(QStringLiteral("Garden")).value("list").toMap().value("id").toString();
    const QVariantMap created = tasks.createTask({
        { "title", "Water plants" },
        { "listId", listId },
        { "dueDate", "2024-03-15" },
        { "dueTime", "08:00" },
        { "tags", QVariantList { "home" } },
        // Numbers as QML hands them over: doubles.
        { "recurrence",
            QVariantMap { { "freq", "weekly" }, { "interval", 2.0 },
                { "weekdays", QVariantList { 1.0, 5.0 } },
                { "end", QVariantMap { { "type", "onDate" }, { "date", "2024-12-31" } } } } },
        { "subtasks", QVariantList { QVariantMap { { "title", "Fill can" } } } },
    });
    const QVariantMap task = created.value("task").toMap();
    const QString id = task.value("id").toString();

    // Completing, then undoing by toggling again.
    const QVariantMap done = tasks.toggleComplete(id);
    QVERIFY(done.value("completed").toBool());
    // The rule is every 2 weeks on weekdays 1 and 5, which the summary test renders as Mon and
    // Fri. From Friday 15 March, the following week is skipped, so the next due date is Monday the
    // 25th.
    QCOMPARE(done.value("next").toMap().value("dueDate").toString(), QStringLiteral("2024-03-25"));
    QCOMPARE(done.value("seriesEnded").toBool(), false);
    // Toggling again undoes the completion and leaves a single task, so no extra occurrence
    // remains.
    QCOMPARE(tasks.toggleComplete(id).value("completed").toBool(), false);
    QCOMPARE(tasks.taskCount(), 1);

    // The removed records come back as maps under "removed", and restoreTasks accepts exactly
    // those maps.
    const QVariantMap deleted = tasks.deleteTasks({ id });
    QCOMPARE(tasks.taskCount(), 0);
    QVERIFY(tasks.restoreTasks(deleted.value("removed").toList()).value("ok").toBool());
    QCOMPARE(tasks.task(id), deleted.value("removed").toList().first().toMap());
    // Weekdays handed in as doubles 1.0 and 5.0 compare equal to 1 and 5 after the round trip.
    QCOMPARE(tasks.task(id).value("recurrence").toMap().value("weekdays"), QVariantList({ 1, 5 }));
    // A store reloaded from disk holds the same record, so the restore was written and not only
    // kept in memory.
    QCOMPARE(f.store.findTask(id), f.reloaded()->findTask(id));

    // deleteList also answers the tasks that went with the list. restoreList takes both back, and
    // the task points to the list again.
    const QVariantMap removedList = tasks.deleteList(listId);
    QCOMPARE(removedList.value("tasks").toList().size(), 1);
    QCOMPARE(tasks.listCount(), 0);
    QVERIFY(
        tasks.restoreList(removedList.value("list").toMap(), removedList.value("tasks").toList())
            .value("ok")
            .toBool());
    QCOMPARE(tasks.list(listId).value("name").toString(), QStringLiteral("Garden"));
    QCOMPARE(f.store.findTask(id).text(ListId), listId);
}

void TasksFacadeTest::countsAndTagsFollowTheStore()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    QSignalSpy counts(&tasks, &TasksFacade::countsChanged);
    const QString listId
        = tasks.createList(QStringLiteral("Work")).value("list").toMap().value("id").toString();
    tasks.createTask(
        { { "title", "A" }, { "dueDate", "2024-03-15" }, { "tags", QVariantList { "Urgent" } } });
    tasks.createTask({ { "title", "B" }, { "dueDate", "2024-03-14" }, { "listId", listId },
        { "tags", QVariantList { "calls", "urgent" } } });
    const QString done
        = tasks.createTask({ { "title", "C" } }).value("task").toMap().value("id").toString();
    tasks.toggleComplete(done);
    // Only the lower bound is checked, because each write may signal more than once.
    QVERIFY(counts.count() >= 4);

    // On the fixture's day A is due today, B is overdue and C is completed. The inbox holds only
    // A, since B is in the list, which counts B as its one open task.
    const QVariantMap expected { { "today", 1 }, { "upcoming", 0 }, { "overdue", 1 }, { "all", 2 },
        { "inbox", 1 }, { "completed", 1 }, { "lists", QVariantMap { { listId, 1 } } } };
    QCOMPARE(tasks.counts(), expected);
    // "Urgent" and "urgent" appear once, spelled as first created, and the tags are sorted
    // ignoring case.
    QCOMPARE(tasks.tags(), QStringList({ "calls", "Urgent" }));
    QCOMPARE(tasks.offeredListColor(), QStringLiteral("#30D158"));
    QCOMPARE(tasks.smartViews().size(), 6);
    QCOMPARE(tasks.smartView(QStringLiteral("overdue")).value("emptyTitle").toString(),
        QStringLiteral("You're all caught up"));
}

void TasksFacadeTest::importReadsLenientlyAndCountsWhatItSkips()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    // The second map has an empty title, so the import skips it and reports it under "skipped"
    // instead of failing.
    const QVariantList taskMaps {
        makeTask({ { "title", "Kept" }, { "order", 9 } }).toVariantMap(),
        QVariantMap { { "id", "bad" }, { "title", "" } },
    };
    const QVariantMap result = tasks.importData(
        { makeList(QStringLiteral("l1"), QStringLiteral("Home")).toVariantMap() }, taskMaps, true);
    QVERIFY(result.value("ok").toBool());
    QCOMPARE(result.value("tasks").toInt(), 1);
    QCOMPARE(result.value("lists").toInt(), 1);
    QCOMPARE(result.value("skipped").toInt(), 1);
    // The kept task keeps its own id and its order of 9.
    QCOMPARE(f.store.findTask(QStringLiteral("t-Kept")).number(Order), 9.0);

    QVERIFY(tasks.clearAll().value("ok").toBool());
    QCOMPARE(tasks.taskCount(), 0);
}

void TasksFacadeTest::summaryAndDayHeadingUseTheSettings()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    const QVariantMap rule { { "freq", "weekly" }, { "interval", 2 },
        { "weekdays", QVariantList { 5, 1 } },
        { "end", QVariantMap { { "type", "onDate" }, { "date", "2025-12-31" } } } };
    // The weekdays, given as 5 then 1, are listed in week order. The end date uses the fixture's
    // day-month-year format.
    QCOMPARE(
        tasks.repeatSummary(rule), QStringLiteral("Every 2 weeks on Mon, Fri, until 31-12-2025"));
    // A null rule gives an empty summary.
    QCOMPARE(tasks.repeatSummary(QVariant::fromValue(nullptr)), QString());

    // The 16th is the day after the fixture's today, so its heading is "Tomorrow" and the date is
    // shown below it.
    QCOMPARE(tasks.dayHeading(QStringLiteral("2024-03-16")),
        QVariantMap({ { "title", "Tomorrow" }, { "date", "16-03-2024" } }));
    // Far enough ahead the relative text is the date itself.
    QCOMPARE(tasks.dayHeading(QStringLiteral("2024-05-01")),
        QVariantMap({ { "title", "01-05-2024" }, { "date", "" } }));
}

void TasksFacadeTest::viewModelFollowsEditsRowByRow()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    const QString listId
        = tasks.createList(QStringLiteral("Home")).value("list").toMap().value("id").toString();
    QStringList ids;
    for (const char *title : { "A", "B", "C" })
        ids.append(tasks
                       .createTask({ { "title", title }, { "dueDate", "2024-03-15" },
                           { "listId", listId } })
                       .value("task")
                       .toMap()
                       .value("id")
                       .toString());
    tasks.createTask({ { "title", "Later" }, { "dueDate", "2024-03-20" } });

    // The caller owns the returned model.
    std::unique_ptr<TaskListModel> model(tasks.createViewModel(QStringLiteral("today")));
    // The tester checks the model's invariants after every change and reports any breach as a
    // QtTest failure.
    QAbstractItemModelTester tester(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // "Later" is due on the 20th, so the today page leaves it out.
    QCOMPARE(column(*model, "title"), QStringList({ "A", "B", "C" }));
    QCOMPARE(column(*model, "listName"), QStringList({ "Home", "Home", "Home" }));
    QVERIFY(model->reorderable());

    // These spies show that edits arrive as row operations and not as resets, until the bulk
    // import.
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // Ticking off a task takes its row away.
    tasks.toggleComplete(ids[1]);
    QCOMPARE(column(*model, "title"), QStringList({ "A", "C" }));
    QCOMPARE(removed.count(), 1);

    // A drop hands the new sequence to the store; rows move.
    QCOMPARE(model->idsAfterMove(1, 0), QStringList({ ids[2], ids[0] }));
    QVERIFY(tasks.reorderTasks(model->idsAfterMove(1, 0)).value("ok").toBool());
    QCOMPARE(column(*model, "title"), QStringList({ "C", "A" }));
    QCOMPARE(moved.count(), 1);

    tasks.createTask({ { "title", "D" }, { "dueDate", "2024-03-15" } });
    // A new task due today, with no list, joins at the end as one inserted row.
    QCOMPARE(column(*model, "title"), QStringList({ "C", "A", "D" }));
    QCOMPARE(inserted.count(), 1);

    // Renaming the list reaches the rows that show its name.
    changed.clear();
    tasks.updateList(listId, { { "name", "House" } });
    QVERIFY(!changed.isEmpty());
    // D has no list, so its listName stays empty.
    QCOMPARE(column(*model, "listName"), QStringList({ "House", "House", "" }));

    tasks.updateTask(ids[0], { { "title", "A, edited" } });
    // Editing a title changes the row in place. No reset has happened so far.
    QCOMPARE(column(*model, "title"), QStringList({ "C", "A, edited", "D" }));
    QCOMPARE(resets.count(), 0);

    // A large change is one reset.
    QList<Record> many;
    for (int i = 0; i < 100; ++i)
        many.append(makeTask(
            { { "title", QStringLiteral("Bulk %1").arg(i) }, { "dueDate", "2024-03-15" } }));
    // The import goes straight to the store, not through the facade. Its 100 tasks plus the 3 rows
    // already shown make 103, delivered in one reset.
    f.store.importData({}, many);
    QCOMPARE(model->count(), 103);
    QCOMPARE(resets.count(), 1);

    // Locking empties the page.
    f.store.reset();
    QCOMPARE(model->count(), 0);
}

void TasksFacadeTest::viewModelFiltersAndKnowsMissingPages()
{
    StoreFixture f;
    TasksFacade tasks(f.store, f.formats);
    // Café has no due date and Coffee beans is due on the 20th, so only Coffee beans later shows
    // on upcoming. Both carry the food tag in different cases.
    tasks.createTask({ { "title", "Café" }, { "tags", QVariantList { "food" } } });
    tasks.createTask({ { "title", "Coffee beans" }, { "tags", QVariantList { "Food" } },
        { "dueDate", "2024-03-20" } });
    tasks.createTask({ { "title", "Cake" } });

    std::unique_ptr<TaskListModel> model(tasks.createViewModel(QStringLiteral("inbox")));
    QAbstractItemModelTester tester(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->count(), 3);
    // The tag filter ignores case, so "FOOD" matches "food" and "Food".
    model->setTag(QStringLiteral("FOOD"));
    QCOMPARE(column(*model, "title"), QStringList({ "Café", "Coffee beans" }));
    // A query marks the model as searching and turns reordering off.
    model->setQuery(QStringLiteral("cafe"));
    QVERIFY(model->searching());
    QVERIFY(!model->reorderable());
    QCOMPARE(column(*model, "title"), QStringList { "Café" });

    model->setQuery(QString());
    model->setTag(QString());
    model->setView(QStringLiteral("upcoming"));
    QCOMPARE(column(*model, "title"), QStringList { "Coffee beans" });
    // The groups reach QML as maps with the same dueDate, first and count fields as DueGroup.
    QCOMPARE(model->groups(),
        QVariantList(
            { QVariantMap { { "dueDate", "2024-03-20" }, { "first", 0 }, { "count", 1 } } }));

    // An unknown view id leaves the model unknown and empty.
    model->setView(QStringLiteral("someday"));
    QVERIFY(!model->known());
    QCOMPARE(model->count(), 0);
    // A list page with a missing id is unknown. After the list is created and set again, the page
    // is known but empty, since no task belongs to it.
    model->setView(QStringLiteral("list"));
    model->setListId(QStringLiteral("gone"));
    QVERIFY(!model->known());
    const QString listId
        = tasks.createList(QStringLiteral("Food")).value("list").toMap().value("id").toString();
    model->setListId(listId);
    QVERIFY(model->known());
    QCOMPARE(model->count(), 0);
}

// Runs the tests without a GUI application. The moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TasksFacadeTest)
#include "tst_TasksFacade.moc"
