// The task store's operations on a real database: creating and editing with
// normalisation and series rules, completing and reopening repeating tasks,
// reordering a filtered view, lists, import, clearing, and the edit
// pattern's failures (locked, stale ids, a failed write).

#include "TasksTestSupport.h"

#include "Conventions.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// Tests TaskStore against a real database through StoreFixture, which owns the store, a
// controllable clock and the backing tables. Each slot builds its own fixture, so no state carries
// between tests. Checks look at the in-memory records and also at what a second store sees after
// reloaded() reads the same database back. The clock starts at 2024-03-15T10:00:00.000Z, as the
// CreatedAt checks expect, and tests advance or set it so that timestamps can be compared exactly.
// The three helpers build recurrence maps and collect Order values for ordering checks.
QVariantMap weekly(int interval, const QVariantList &weekdays)
{
    return { { "freq", "weekly" }, { "interval", interval }, { "weekdays", weekdays } };
}

// The rule is taken by value, so the caller's map is left untouched, and any "end" already in it
// is overwritten.
QVariantMap withEnd(QVariantMap rule, const QVariantMap &end)
{
    rule.insert(QStringLiteral("end"), end);
    return rule;
}

// The values come back in the order of the given ids, not the store's order, so a comparison also
// fixes which task holds which value.
QList<double> ordersOf(const TaskStore &store, const QStringList &ids)
{
    QList<double> orders;
    for (const QString &id : ids)
        orders.append(store.findTask(id).number(Order));
    return orders;
}

} // namespace

// QTest runs each private slot as a separate test case, and the matching _data slot feeds rows to
// its test.
class TaskStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createNormalisesAndPlacesLast();
    void loadSortsByOrderThenCreation();
    void firstSearchAfterLoadTakesTheTextsFoldedWhileLoading();
    void createRefusesAnInvalidTaskAndChangesNothing();
    void updateKeepsOrRenewsTheSeries();
    void completingCreatesTheNextOccurrence_data();
    void completingCreatesTheNextOccurrence();
    void completingUsesTodayInTheSettingsZone();
    void reopeningRemovesOnlyAnOpenSuccessor();
    void toggleSubtaskFlipsOne();
    void deleteAndRestoreTasks();
    void reorderInAFilteredViewTouchesOnlyShownTasks();
    void reorderOfTiedValuesStillMoves();
    void listNamesAreUniqueIgnoringCase();
    void deletingAListTakesItsTasksAndRestoresThem();
    void importReplacesAndRenumbersUnlessKeepingOrder();
    void clearAllEmptiesBothStores();
    void lockedStoreRefusesEveryChange();
    void failedWriteRestoresEveryRecord();
};

void TaskStoreTest::createNormalisesAndPlacesLast()
{
    StoreFixture f;
    // The first task in an empty store is placed at order 1, so later tasks count up from there.
    const Record first = f.add({ { "title", "First" } });
    QCOMPARE(first.number(Order), 1.0);

    // All four tag spellings collapse into "Work": leading '#' and whitespace are stripped and
    // duplicates are matched ignoring case. A bare "#" leaves nothing and is dropped. The blank
    // subtask is dropped too.
    const Record task = f.add({
        { "title", "  Plan the trip  " },
        { "tags", QVariantList { "#Work", " work", "WORK  ", "#" } },
        { "subtasks",
            QVariantList { QVariantMap { { "title", "  Book hotel " } },
                QVariantMap { { "title", "   " } },
                QVariantMap { { "id", "s2" }, { "title", "Pack" }, { "done", true } } } },
        { "dueTime", "09:30" }, // no date: no time
        { "listId", "" },
        // Not the caller's to set.
        { "id", "chosen" },
        { "completed", true },
        { "order", 99 },
        { "occurrence", 7 },
    });
    QCOMPARE(task.text(Title), QStringLiteral("Plan the trip"));
    QCOMPARE(task.at(Tags).toVariant().toStringList(), QStringList { "Work" });
    const records::ValueList subtasks = task.list(Subtasks);
    QCOMPARE(subtasks.size(), 2);
    QCOMPARE(subtasks[0].toRecord().text(SubtaskTitle), QStringLiteral("Book hotel"));
    // A subtask without an id is given a fresh UUID, while the supplied "s2" is kept.
    QVERIFY(records::Conventions::isUuid(subtasks[0].toRecord().text(SubtaskId)));
    QCOMPARE(subtasks[1].toRecord().text(SubtaskId), QStringLiteral("s2"));
    QVERIFY(task.at(DueTime).isNull());
    QVERIFY(task.at(ListId).isNull());
    QVERIFY(records::Conventions::isUuid(task.id()));
    QCOMPARE(task.boolean(Completed), false);
    // The caller's order 99 is ignored, and the task goes after "First" at 1, so it gets 2.
    QCOMPARE(task.number(Order), 2.0);
    // Occurrence starts at 1 whatever the input says. The caller's id and completed flag are
    // ignored in the same way.
    QCOMPARE(task.integer(Occurrence), 1);
    QVERIFY(task.at(SeriesId).isNull()); // it does not repeat
    // CreatedAt comes from the fixture clock, which has not moved yet.
    QCOMPARE(task.text(CreatedAt), QStringLiteral("2024-03-15T10:00:00.000Z"));

    const Record repeating
        = f.add({ { "title", "Stretch" }, { "dueDate", "2024-03-15" }, { "recurrence", daily() } });
    // Only a task with a recurrence gets a SeriesId, which its later occurrences share.
    QVERIFY(records::Conventions::isUuid(repeating.text(SeriesId)));

    // Written, and read back the same.
    const auto fresh = f.reloaded();
    // Comparing whole records shows that every normalised field survived the write.
    QCOMPARE(fresh->findTask(task.id()), task);
    QCOMPARE(titlesOf(fresh->tasks()), QStringList({ "First", "Plan the trip", "Stretch" }));
}

void TaskStoreTest::loadSortsByOrderThenCreation()
{
    StoreFixture f;
    // Ids against the order, ties on `order` told apart by creation.
    f.store.importData({ makeList("l-b", "Second", 2), makeList("l-a", "First", 1) },
        { makeTask({ { "id", "a" }, { "title", "Third" }, { "order", 2 } }),
            makeTask({ { "id", "b" }, { "title", "Second" }, { "order", 1 },
                { "createdAt", "2024-03-02T09:00:00.000Z" } }),
            makeTask({ { "id", "c" }, { "title", "First" }, { "order", 1 },
                { "createdAt", "2024-03-01T08:59:59.999Z" } }),
            makeTask({ { "id", "d" }, { "title", "Fourth" }, { "order", 2.5 } }) },
        true);
    const auto fresh = f.reloaded();
    // The tasks kind declares a sort key, which the reload sorts by.
    QVERIFY(fresh->kind(TaskStore::TasksKind).sortKey);
    QCOMPARE(titlesOf(fresh->tasks()), QStringList({ "First", "Second", "Third", "Fourth" }));
    QCOMPARE(idsOf(fresh->lists()), QStringList({ "l-a", "l-b" }));
}

void TaskStoreTest::firstSearchAfterLoadTakesTheTextsFoldedWhileLoading()
{
    StoreFixture f;
    f.store.importData({ makeList("l-w", "Wërk") },
        { makeTask({ { "title", "Café bills" }, { "listId", "l-w" } }),
            makeTask({ { "title", "Renew passport" } }) });
    const auto fresh = f.reloaded();
    TaskSearch search;
    TaskFilter filter;
    // Both terms must match. "werk" matches the list name "Wërk" and "cafe" matches "Café" only
    // once accents are folded away, so only the task in that list qualifies.
    filter.query = QStringLiteral("werk cafe");
    QCOMPARE(titlesOf(fresh->select(filter, &search)), QStringList({ "Café bills" }));
    // Texts folded while loading are handed to the search, so it folds nothing itself.
    QCOMPARE(search.foldCount(), 0);

    // An edited task is folded anew; the others still come ready.
    fresh->updateTask(fresh->tasks().constLast().id(), { { "title", "Renew passport at the café" } });
    // The edited title has "café" but the task has no list, so "werk" still fails and only one
    // task matches.
    QCOMPARE(titlesOf(fresh->select(filter, &search)).size(), 1);
    filter.query = QStringLiteral("cafe");
    QCOMPARE(titlesOf(fresh->select(filter, &search)).size(), 2);
    // Only the edited task had to be folded again; the other task's prepared text was reused.
    QCOMPARE(search.foldCount(), 1);

    // Locking drops the prepared texts with the records.
    fresh->reset();
    TaskSearch afterLock;
    fresh->select(filter, &afterLock);
    QCOMPARE(afterLock.cachedCount(), 0);
}

void TaskStoreTest::createRefusesAnInvalidTaskAndChangesNothing()
{
    StoreFixture f;
    f.add({ { "title", "Keep" } });
    const Error failure = failureOf([&] {
        // 30 February is not a real date, so the end of the recurrence fails validation.
        f.add({ { "title", "Repeat" }, { "dueDate", "2024-03-15" },
            { "recurrence",
                withEnd(daily(), { { "type", "onDate" }, { "date", "2024-02-30" } }) } });
    });
    QCOMPARE(failure.kind(), Error::Kind::Validation);
    // subKind names the failing field path. QVERIFY2 prints it if the prefix check fails.
    QVERIFY2(failure.subKind().startsWith(u"recurrence.end"), qPrintable(failure.subKind()));
    QCOMPARE(titlesOf(f.store.tasks()), QStringList { "Keep" });
    // storedIds() reads the tasks table, which still holds only "Keep", so nothing was written for
    // the refused task.
    QCOMPARE(f.storedIds().size(), 1);
}

void TaskStoreTest::updateKeepsOrRenewsTheSeries()
{
    StoreFixture f;
    const Record task
        = f.add({ { "title", "Stretch" }, { "dueDate", "2024-03-12" }, { "recurrence", daily() } });
    // It has moved along its series.
    f.store.importData({}, { [&] {
        Record r = task;
        r.set(Occurrence, 4);
        return r;
    }() },
        true);

    f.clock.advanceMs(60000);
    // A null recurrence stops the task from repeating. The completed flag in the same update is
    // ignored.
    const Record never = f.store.updateTask(task.id(),
        { { "recurrence", QVariant::fromValue(nullptr) }, { "title", " Stretch more " },
            { "completed", true } });
    QVERIFY(never.at(Recurrence).isNull());
    // With no repetition the occurrence count falls back to 1, while the old SeriesId stays.
    QCOMPARE(never.integer(Occurrence), 1);
    QCOMPARE(never.text(SeriesId), task.text(SeriesId));
    QCOMPARE(never.text(Title), QStringLiteral("Stretch more"));
    QCOMPARE(never.boolean(Completed), false); // only toggleComplete completes
    QCOMPARE(never.text(CreatedAt), task.text(CreatedAt));
    // One minute past the start time, from the clock advance, while CreatedAt keeps the original
    // time.
    QCOMPARE(never.text(UpdatedAt), QStringLiteral("2024-03-15T10:01:00.000Z"));

    // Repeating again starts a new series.
    const Record again = f.store.updateTask(task.id(), { { "recurrence", weekly(1, { 5 }) } });
    QVERIFY(records::Conventions::isUuid(again.text(SeriesId)));
    QVERIFY(again.text(SeriesId) != task.text(SeriesId));
    // Editing a repeating task keeps its series.
    QCOMPARE(
        f.store.updateTask(task.id(), { { "dueDate", "" }, { "dueTime", "10:00" } }).text(SeriesId),
        again.text(SeriesId));
    QVERIFY(f.store.findTask(task.id()).at(DueTime).isNull());

    const Error stale = failureOf([&] {
        f.store.updateTask(QStringLiteral("gone"), { { "title", "x" } });
    });
    // An unknown id fails with NotFound and a message meant for the user.
    QCOMPARE(stale.kind(), Error::Kind::NotFound);
    QCOMPARE(stale.message(), QStringLiteral("That task no longer exists."));
}

void TaskStoreTest::completingCreatesTheNextOccurrence_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("nextDue"); // empty: no next occurrence
    QTest::addColumn<int>("nextOccurrence");
    QTest::addColumn<bool>("seriesEnded");

    // Today is Friday 15 March 2024.
    QTest::newRow("daily, three days late")
        << daily() << "2024-03-12" << 2 << "2024-03-15" << 5 << false;
    // Done before its due date, the task follows the due date, so the 20th leads to the 21st
    // rather than to today.
    QTest::newRow("daily, early") << daily() << "2024-03-20" << 1 << "2024-03-21" << 2 << false;
    QTest::newRow("weekly on Mon and Fri, due today")
        << weekly(1, { 1, 5 }) << "2024-03-15" << 1 << "2024-03-18" << 2 << false;
    // The third occurrence of three is the last: there is no successor and the series is reported
    // as ended.
    QTest::newRow("last of three") << withEnd(daily(), { { "type", "afterCount" }, { "count", 3 } })
                                   << "2024-03-15" << 3 << "" << 0 << true;
    // Due the 11th with today the 15th, the next occurrence would be number 5, beyond the count of
    // 3, so the series ends.
    QTest::newRow("skipped ones use up the count")
        << withEnd(daily(), { { "type", "afterCount" }, { "count", 3 } }) << "2024-03-11" << 1 << ""
        << 0 << true;
    // The end date counts as included: a next date on the end date is still created.
    QTest::newRow("end date is the next date")
        << withEnd(daily(), { { "type", "onDate" }, { "date", "2024-03-16" } }) << "2024-03-15" << 1
        << "2024-03-16" << 2 << false;
    QTest::newRow("end date before the next date")
        << withEnd(daily(), { { "type", "onDate" }, { "date", "2024-03-15" } }) << "2024-03-15" << 1
        << "" << 0 << true;
    // A task with no rule has no successor, and since it was never a series it is not reported as
    // ended.
    QTest::newRow("no rule") << QVariantMap() << "2024-03-15" << 1 << "" << 0 << false;
}

void TaskStoreTest::completingCreatesTheNextOccurrence()
{
    QFETCH(QVariantMap, rule);
    QFETCH(QString, due);
    QFETCH(int, occurrence);
    QFETCH(QString, nextDue);
    QFETCH(int, nextOccurrence);
    QFETCH(bool, seriesEnded);

    StoreFixture f;
    // "Other" takes order 1 and the repeating task order 2, so a successor should get order 3.
    f.add({ { "title", "Other" } });
    Record task = f.add({ { "title", "Water plants" }, { "notes", "Balcony" }, { "listId", "l1" },
        { "priority", "medium" }, { "tags", QStringList { "home" } }, { "dueDate", due },
        { "dueTime", "08:00" }, { "recurrence", rule },
        { "subtasks",
            QVariantList {
                QVariantMap { { "id", "s1" }, { "title", "Fill can" }, { "done", true } } } } });
    // Occurrence cannot be set through createTask, so it is set on the record and imported with
    // the order kept.
    task.set(Occurrence, occurrence);
    f.store.importData({}, { task }, true);
    // Five seconds on, so CompletedAt and the successor's CreatedAt both read 10:00:05.
    f.clock.advanceMs(5000);

    const TaskStore::Completion done = f.store.toggleComplete(task.id());
    QVERIFY(done.completed);
    QCOMPARE(done.seriesEnded, seriesEnded);
    QCOMPARE(done.task.boolean(Completed), true);
    QCOMPARE(done.task.text(CompletedAt), QStringLiteral("2024-03-15T10:00:05.000Z"));

    if (nextDue.isEmpty()) {
        QVERIFY(done.next.isNull());
        QVERIFY(done.task.at(NextOccurrenceId).isNull());
        // Two tasks means "Other" and the completed one; no successor was added.
        QCOMPARE(f.store.tasks().size(), 2);
    } else {
        const Record next = done.next;
        QCOMPARE(next.text(DueDate), nextDue);
        QCOMPARE(next.integer(Occurrence), nextOccurrence);
        QCOMPARE(done.task.text(NextOccurrenceId), next.id());
        // The successor copies these fields from the completed task unchanged.
        for (int field : { Title, Notes, ListId, Priority, Tags, DueTime, Recurrence, SeriesId })
            QCOMPARE(next.at(field), task.at(field));
        QCOMPARE(next.boolean(Completed), false);
        QVERIFY(next.at(CompletedAt).isNull());
        QVERIFY(next.at(NextOccurrenceId).isNull());
        QCOMPARE(next.number(Order), 3.0);
        QCOMPARE(next.text(CreatedAt), QStringLiteral("2024-03-15T10:00:05.000Z"));
        // Subtasks are copied with new ids and unticked, even though "s1" was done.
        const Record subtask = next.list(Subtasks).at(0).toRecord();
        QVERIFY(subtask.text(SubtaskId) != QStringLiteral("s1"));
        QCOMPARE(subtask.boolean(SubtaskDone), false);
        QCOMPARE(f.store.findTask(next.id()), next);
    }
    // Both records are written, in one go.
    const auto fresh = f.reloaded();
    QCOMPARE(fresh->findTask(task.id()), done.task);
    // The reloaded store holds the same number of tasks, so the successor was written along with
    // the completed task.
    QCOMPARE(fresh->tasks().size(), f.store.tasks().size());
}

void TaskStoreTest::completingUsesTodayInTheSettingsZone()
{
    StoreFixture f;
    const Record task
        = f.add({ { "title", "Stretch" }, { "dueDate", "2024-03-14" }, { "recurrence", daily() } });
    // 23:30 UTC on the 15th is already the 16th in Amsterdam.
    f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(23, 30), Qt::UTC));
    // today() takes the date in the settings time zone, not the UTC date of the clock.
    QCOMPARE(f.store.today(), QDate(2024, 3, 16));
    // The task was due the 14th and is done late, so the next date is today in that zone, the
    // 16th.
    QCOMPARE(f.store.toggleComplete(task.id()).next.text(DueDate), QStringLiteral("2024-03-16"));
}

void TaskStoreTest::reopeningRemovesOnlyAnOpenSuccessor()
{
    StoreFixture f;
    const Record task
        = f.add({ { "title", "Stretch" }, { "dueDate", "2024-03-15" }, { "recurrence", daily() } });
    const TaskStore::Completion first = f.store.toggleComplete(task.id());
    QVERIFY(!first.next.isNull());

    // Undo while the successor is still open: it goes.
    const TaskStore::Completion reopened = f.store.toggleComplete(task.id());
    QVERIFY(!reopened.completed);
    // removedNext hands back the removed successor.
    QCOMPARE(reopened.removedNext.id(), first.next.id());
    QVERIFY(reopened.task.at(CompletedAt).isNull());
    QVERIFY(reopened.task.at(NextOccurrenceId).isNull());
    QCOMPARE(f.store.tasks().size(), 1);
    // The successor is gone from storage as well as from memory.
    QCOMPARE(f.storedIds(), QStringList { task.id() });

    // Complete again, then complete the successor too: reopening keeps both.
    const TaskStore::Completion second = f.store.toggleComplete(task.id());
    f.store.toggleComplete(second.next.id());
    // The successor is completed now, so reopening the first task leaves it and its own successor
    // in place.
    const TaskStore::Completion keep = f.store.toggleComplete(task.id());
    QVERIFY(keep.removedNext.isNull());
    QCOMPARE(f.store.tasks().size(), 3); // task, completed successor, its own successor
    QVERIFY(f.store.findTask(second.next.id()).boolean(Completed));

    // A successor deleted meanwhile is no obstacle.
    const TaskStore::Completion third = f.store.toggleComplete(task.id());
    f.store.deleteTasks({ third.next.id() });
    // The successor's id is stale after the delete, but reopening still succeeds and does not fail
    // with NotFound.
    QVERIFY(!f.store.toggleComplete(task.id()).completed);
}

void TaskStoreTest::toggleSubtaskFlipsOne()
{
    StoreFixture f;
    const Record task = f.add({ { "title", "Trip" },
        { "subtasks",
            QVariantList { QVariantMap { { "id", "s1" }, { "title", "Book" } },
                QVariantMap { { "id", "s2" }, { "title", "Pack" } } } } });
    // Only the named subtask flips; its sibling stays as it was.
    const Record ticked = f.store.toggleSubtask(task.id(), QStringLiteral("s2"));
    QCOMPARE(ticked.list(Subtasks).at(0).toRecord().boolean(SubtaskDone), false);
    QCOMPARE(ticked.list(Subtasks).at(1).toRecord().boolean(SubtaskDone), true);
    // A second toggle flips it back.
    QCOMPARE(f.store.toggleSubtask(task.id(), QStringLiteral("s2"))
                 .list(Subtasks)
                 .at(1)
                 .toRecord()
                 .boolean(SubtaskDone),
        false);
    // An unknown subtask id fails with its own message.
    QCOMPARE(failureOf([&] { f.store.toggleSubtask(task.id(), QStringLiteral("s9")); }).message(),
        QStringLiteral("That subtask no longer exists."));
}

void TaskStoreTest::deleteAndRestoreTasks()
{
    StoreFixture f;
    const Record a = f.add({ { "title", "A" } });
    const Record b = f.add({ { "title", "B" } });
    const Record c = f.add({ { "title", "C" } });

    // One stale id: nothing is deleted.
    QCOMPARE(failureOf([&] {
        f.store.deleteTasks({ a.id(), QStringLiteral("gone") });
    }).kind(),
        Error::Kind::NotFound);
    QCOMPARE(f.store.tasks().size(), 3);

    // Ids may come in any order; both tasks come back.
    const QList<Record> removed = f.store.deleteTasks({ c.id(), a.id() });
    QCOMPARE(removed.size(), 2);
    QCOMPARE(titlesOf(f.store.tasks()), QStringList { "B" });
    QCOMPARE(f.storedIds(), QStringList { b.id() });

    // Restored records keep their ids and order values, so A and C fall back around B, and both
    // memory and storage match the originals.
    f.store.restoreTasks(removed);
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "A", "B", "C" }));
    QCOMPARE(f.store.findTask(a.id()), a);
    QCOMPARE(f.reloaded()->findTask(c.id()), c);
}

void TaskStoreTest::reorderInAFilteredViewTouchesOnlyShownTasks()
{
    StoreFixture f;
    const Record a = f.add({ { "title", "A" }, { "dueDate", "2024-03-15" } });
    const Record b = f.add({ { "title", "B" } });
    const Record c = f.add({ { "title", "C" }, { "dueDate", "2024-03-15" } });
    const Record d = f.add({ { "title", "D" }, { "dueDate", "2024-03-15" } });
    // B has no due date and stays out of Today. The shown tasks hold orders 1, 3 and 4 and the
    // hidden B holds 2.
    const TaskFilter today = TaskFilter::smartView(SmartView::Today);
    QCOMPARE(titlesOf(f.store.select(today)), QStringList({ "A", "C", "D" }));

    f.clock.advanceMs(1000);
    // The three shown tasks share out their own order values 1, 3 and 4 in the new sequence,
    // giving D 1, A 3 and C 4. B keeps 2, so in the full view D comes before B.
    const QList<Record> changed = f.store.reorderTasks({ d.id(), a.id(), c.id() });
    // Every shown task got a new value here, and they are returned in the new order.
    QCOMPARE(idsOf(changed), QStringList({ d.id(), a.id(), c.id() }));
    QCOMPARE(ordersOf(f.store, { d.id(), a.id(), c.id(), b.id() }), QList<double>({ 1, 3, 4, 2 }));
    QCOMPARE(titlesOf(f.store.select(today)), QStringList({ "D", "A", "C" }));
    QCOMPARE(titlesOf(f.store.select(TaskFilter::smartView(SmartView::All))),
        QStringList({ "D", "B", "A", "C" }));
    // The hidden task was not written.
    QCOMPARE(f.store.findTask(b.id()), b);
    // Rewritten tasks get an UpdatedAt from the advanced clock.
    QCOMPARE(f.store.findTask(d.id()).text(UpdatedAt), QStringLiteral("2024-03-15T10:00:01.000Z"));
    QCOMPARE(f.reloaded()->findTask(a.id()).number(Order), 3.0);

    // Dropping a task where it was writes nothing.
    QVERIFY(f.store.reorderTasks({ d.id(), a.id(), c.id() }).isEmpty());
}

void TaskStoreTest::reorderOfTiedValuesStillMoves()
{
    StoreFixture f;
    // Three tasks with one order value, as two devices adding offline leave them.
    QList<Record> tied;
    for (const char *title : { "A", "B", "C" })
        tied.append(makeTask({ { "title", title }, { "order", 5 }, { "createdAt", stamp() } }));
    tied[1].set(CreatedAt, records::Value::timestamp(tied[0].at(CreatedAt).timestampMs() + 1));
    tied[2].set(CreatedAt, records::Value::timestamp(tied[0].at(CreatedAt).timestampMs() + 2));
    f.store.importData({}, tied, true);
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "A", "B", "C" }));

    // makeTask gives ids of the form "t-" plus the title, which these ids rely on.
    const QList<Record> changed = f.store.reorderTasks(
        { QStringLiteral("t-C"), QStringLiteral("t-A"), QStringLiteral("t-B") });
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "C", "A", "B" }));
    // One task keeps its value; the others are placed around it.
    QCOMPARE(changed.size(), 2);
    const QList<double> orders = ordersOf(f.store, { "t-C", "t-A", "t-B" });
    QVERIFY(orders[0] < orders[1] && orders[1] < orders[2]);
    QVERIFY(orders.contains(5.0));
    QCOMPARE(titlesOf(f.reloaded()->tasks()), QStringList({ "C", "A", "B" }));
}

void TaskStoreTest::listNamesAreUniqueIgnoringCase()
{
    StoreFixture f;
    // The name is trimmed. The first list takes the colour on offer and order 1.
    const Record work = f.store.createList(QStringLiteral("  Work "));
    QCOMPARE(work.text(ListName), QStringLiteral("Work"));
    QCOMPARE(work.text(ListColor), QStringLiteral("#0A84FF")); // offered to the first list
    QCOMPARE(work.number(ListOrder), 1.0);
    // Once a list uses the first offered colour, a different one is offered next.
    QCOMPARE(f.store.offeredListColor(), QStringLiteral("#30D158"));
    // An explicit colour is used instead of the offered one.
    const Record home = f.store.createList(QStringLiteral("Home"), QStringLiteral("#FF453A"));
    QCOMPARE(home.number(ListOrder), 2.0);
    QCOMPARE(home.text(ListColor), QStringLiteral("#FF453A"));

    // Names compare after trimming and ignoring case, so " WORK" clashes with "Work". subKind
    // points the form at the name field.
    const Error duplicate = failureOf([&] { f.store.createList(QStringLiteral(" WORK")); });
    QCOMPARE(duplicate.message(), QStringLiteral("You already have a list with this name."));
    QCOMPARE(duplicate.subKind(), QStringLiteral("name"));
    QCOMPARE(failureOf([&] { f.store.createList(QStringLiteral("  ")); }).message(),
        QStringLiteral("Give the list a name."));
    // Renaming into another list's name is refused as well.
    QCOMPARE(failureOf([&] {
        f.store.updateList(home.id(), { { "name", "work" } });
    }).message(),
        QStringLiteral("You already have a list with this name."));

    // Its own name in another case is fine.
    QCOMPARE(f.store.updateList(work.id(), { { "name", "WORK" } }).text(ListName),
        QStringLiteral("WORK"));
    QCOMPARE(f.store.updateList(work.id(), { { "color", "#BF5AF2" } }).text(ListColor),
        QStringLiteral("#BF5AF2"));
    QCOMPARE(failureOf([&] {
        f.store.updateList(QStringLiteral("gone"), { { "name", "x" } });
    }).message(),
        QStringLiteral("That list no longer exists."));
    QCOMPARE(f.store.lists().size(), 2);
}

void TaskStoreTest::deletingAListTakesItsTasksAndRestoresThem()
{
    StoreFixture f;
    const Record list = f.store.createList(QStringLiteral("Errands"));
    const Record other = f.store.createList(QStringLiteral("Work"));
    const Record open = f.add({ { "title", "Post office" }, { "listId", list.id() } });
    const Record done = f.add({ { "title", "Bank" }, { "listId", list.id() } });
    // Completing a task that does not repeat adds no successor, so the list holds one open and one
    // completed task.
    f.store.toggleComplete(done.id());
    f.add({ { "title", "Report" }, { "listId", other.id() } });
    f.add({ { "title", "Inbox task" } });

    // Deleting a list takes all of its tasks, open or completed. Tasks in another list or in no
    // list stay.
    const TaskStore::RemovedList removed = f.store.deleteList(list.id());
    QCOMPARE(removed.list.id(), list.id());
    QCOMPARE(removed.tasks.size(), 2);
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "Report", "Inbox task" }));
    QCOMPARE(f.storedIds(QStringLiteral("lists")), QStringList { other.id() });
    QCOMPARE(f.storedIds().size(), 2);

    f.store.restoreList(removed.list, removed.tasks);
    QCOMPARE(f.store.lists().size(), 2);
    // The restored list keeps its order value, so it goes back ahead of "Work".
    QCOMPARE(f.store.lists().first().id(), list.id()); // back in its place
    QCOMPARE(f.store.findTask(open.id()), open);
    QVERIFY(f.store.findTask(done.id()).boolean(Completed));
    QCOMPARE(f.reloaded()->tasks().size(), 4);

    QCOMPARE(failureOf([&] { f.store.deleteList(QStringLiteral("gone")); }).message(),
        QStringLiteral("That list no longer exists."));
}

void TaskStoreTest::importReplacesAndRenumbersUnlessKeepingOrder()
{
    StoreFixture f;
    // The existing task and list both hold order 1, so renumbering starts at 2.
    f.add({ { "title", "Existing" } }); // order 1
    f.store.createList(QStringLiteral("Home")); // order 1

    // Giving the imported task the existing task's id makes it replace that task rather than add
    // one.
    Record replaced = makeTask({ { "title", "Existing" }, { "order", 40 } });
    replaced.set(Id, f.store.tasks().first().id());
    const QList<Record> tasks {
        makeTask({ { "title", "X" }, { "order", 30 } }), replaced,
        makeTask({ { "title", "Y" }, { "order", 10 } }),
        makeTask(
            { { "id", "t-X" }, { "title", "X again" }, { "order", 20 } }), // the last of an id wins
    };
    const QList<Record> lists { makeList(QStringLiteral("l-a"), QStringLiteral("Books"), 7),
        makeList(QStringLiteral("l-b"), QStringLiteral("Films"), 3) };

    // Without keeping order, imported tasks are renumbered from the next free value, ignoring
    // their own. The two "t-X" entries collapse to the last, so the sequence is Existing, Y, X
    // again. The lists likewise go after "Home".
    f.store.importData(lists, tasks);
    // Counting up from the next free order (2), in input order.
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "Existing", "Y", "X again" }));
    QCOMPARE(ordersOf(f.store, { replaced.id(), "t-Y", "t-X" }), QList<double>({ 2, 3, 4 }));
    QCOMPARE(f.store.findList(QStringLiteral("l-a")).number(ListOrder), 2.0);
    QCOMPARE(f.store.findList(QStringLiteral("l-b")).number(ListOrder), 3.0);

    // With the order kept, the given values stand and the store sorts by them: Y 10, X again 20,
    // Existing 40.
    f.store.importData(lists, tasks, true);
    QCOMPARE(ordersOf(f.store, { replaced.id(), "t-Y", "t-X" }), QList<double>({ 40, 10, 20 }));
    QCOMPARE(titlesOf(f.store.tasks()), QStringList({ "Y", "X again", "Existing" }));
    QCOMPARE(f.store.findList(QStringLiteral("l-a")).number(ListOrder), 7.0);
    // Every imported id was already present, so the second import replaced records and added none.
    QCOMPARE(f.reloaded()->tasks().size(), 3);
}

void TaskStoreTest::clearAllEmptiesBothStores()
{
    StoreFixture f;
    f.store.createList(QStringLiteral("Home"));
    f.add({ { "title", "A" } });
    // clearAll empties memory and both stored tables, lists as well as tasks.
    f.store.clearAll();
    QVERIFY(f.store.tasks().isEmpty());
    QVERIFY(f.store.lists().isEmpty());
    QVERIFY(f.storedIds().isEmpty());
    QVERIFY(f.storedIds(QStringLiteral("lists")).isEmpty());
}

void TaskStoreTest::lockedStoreRefusesEveryChange()
{
    StoreFixture f;
    const Record task = f.add({ { "title", "A" } });
    const Record removed = f.add({ { "title", "B" } });
    // reset() locks the store and drops its records from memory, but leaves the database as it
    // was.
    f.store.reset();
    QCOMPARE(f.store.status(), QStringLiteral("idle"));
    QVERIFY(f.store.tasks().isEmpty());

    // Every change is refused with Locked, whether it would add, edit, delete, restore, reorder,
    // import or clear.
    const QList<std::function<void()>> changes {
        [&] {
            f.store.createTask({ { "title", "C" } });
        },
        [&] {
            f.store.updateTask(task.id(), { { "title", "D" } });
        },
        [&] { f.store.toggleComplete(task.id()); },
        [&] { f.store.deleteTasks({ task.id() }); },
        [&] { f.store.restoreTasks({ removed }); },
        [&] { f.store.reorderTasks({ task.id() }); },
        [&] { f.store.createList(QStringLiteral("Home")); },
        [&] { f.store.importData({}, { removed }); },
        [&] { f.store.clearAll(); },
    };
    for (const auto &change : changes) {
        const Error failure = failureOf(change);
        QCOMPARE(failure.kind(), Error::Kind::Locked);
        QCOMPARE(
            failure.message(), QStringLiteral("Quillor is locked. Unlock it to make changes."));
    }
    // Both stored tasks remain, so neither the lock nor the refused calls touched storage.
    QCOMPARE(f.storedIds().size(), 2);
}

void TaskStoreTest::failedWriteRestoresEveryRecord()
{
    StoreFixture f;
    const Record task
        = f.add({ { "title", "Stretch" }, { "dueDate", "2024-03-15" }, { "recurrence", daily() } });
    const QList<Record> before = f.store.tasks();
    // From here on every write fails, so completing the repeating task, which would write it and a
    // new successor together, cannot be saved.
    f.failWrites();

    const Error failure = failureOf([&] { f.store.toggleComplete(task.id()); });
    QCOMPARE(failure.kind(), Error::Kind::Storage);
    // After the failed write the in-memory tasks are put back exactly as they were, and no
    // successor is left behind.
    QCOMPARE(f.store.tasks(), before);
    QCOMPARE(f.storedIds(), QStringList { task.id() });
    QCOMPARE(f.reloaded()->findTask(task.id()), task);
}

// The test runs under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TaskStoreTest)
#include "tst_TaskStore.moc"
