// One task page without QML: the heading and count line, the overdue
// banner, quick add and its presets, the empty, loading and not-found
// states, the reorder tip, "Clear all", the list's completed tasks and the
// route the page writes.

#include "TaskPageController.h"
#include "TasksTestSupport.h"

#include <QTest>
#include <QUrlQuery>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// Friday 15 March 2024; dates written dd-MM-yyyy.
const QString Today = QStringLiteral("2024-03-15");

struct PageFixture : StoreFixture {
    Record work = store.createList(QStringLiteral("Work"));

    std::unique_ptr<TaskPageController> page(const QString &view, const QString &listId = {})
    {
        auto page = std::make_unique<TaskPageController>(store, formats);
        page->setView(view);
        page->setListId(listId);
        return page;
    }
};

} // namespace

class TaskPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headingAndCountLine();
    void overdueBannerOnTodayOnly();
    void quickAddAndPresets_data();
    void quickAddAndPresets();
    void emptyStates_data();
    void emptyStates();
    void unknownPagesAndLoading();
    void tipAndClearAll();
    void completedTasksOfAList();
    void upcomingGroupsUntilASearch();
    void routeKeepsSearchAndTag();
};

// The count line changes form by page: a task count plus Today's date on Today, a completed count
// on the completed view, and a count with no date on a list page. Once a query is set, it becomes
// a result count over all tasks.
void TaskPageTest::headingAndCountLine()
{
    PageFixture f;
    f.add({ { "title", "One" }, { "dueDate", Today } });
    // The page is built after the first task exists, yet it must see the second task added later.
    // So the subtitle follows store changes made after construction.
    auto today = f.page(QStringLiteral("today"));
    QCOMPARE(today->state(), QStringLiteral("ready"));
    QCOMPARE(today->heading(), QStringLiteral("Today"));
    QCOMPARE(today->color(), QStringLiteral("#0A84FF"));
    // One task takes the singular "task". The date is Today, 2024-03-15, written dd-MM-yyyy as
    // 15-03-2024.
    QCOMPARE(today->subtitle(), QStringLiteral("1 open task · 15-03-2024"));
    f.add({ { "title", "Two" }, { "dueDate", Today } });
    QCOMPARE(today->subtitle(), QStringLiteral("2 open tasks · 15-03-2024"));

    // "Three" has no due date and no list, so it is counted neither on Today nor in Work.
    // Completing it gives the completed view exactly one task.
    const Record done = f.add({ { "title", "Three" } });
    f.store.toggleComplete(done.id());
    auto completed = f.page(QStringLiteral("completed"));
    QCOMPARE(completed->subtitle(), QStringLiteral("1 completed task"));

    // An empty view plus the Work id selects the list page. No add in this test sets a listId, so
    // Work holds nothing and shows "0 open tasks" with no date.
    auto list = f.page(QString(), f.work.id());
    QCOMPARE(list->heading(), QStringLiteral("Work"));
    QCOMPARE(list->color(), QStringLiteral("#0A84FF"));
    QCOMPARE(list->subtitle(), QStringLiteral("0 open tasks"));

    // Searching looks at all tasks, open and completed.
    list->setQuery(QStringLiteral("t"));
    // "t" matches "Two" and "Three" but not "One", and the completed "Three" still counts. That
    // gives 2 results, plural, even though neither task is in Work.
    QCOMPARE(list->subtitle(), QStringLiteral("2 results in all tasks"));
    list->setQuery(QStringLiteral("three"));
    // The lower-case query "three" still matches "Three", so matching ignores case. One match
    // takes the singular "result".
    QCOMPARE(list->subtitle(), QStringLiteral("1 result in all tasks"));
}

void TaskPageTest::overdueBannerOnTodayOnly()
{
    PageFixture f;
    // With nothing overdue, the banner is an empty string rather than a zero count.
    auto today = f.page(QStringLiteral("today"));
    QCOMPARE(today->overdueBanner(), QString());
    // 14 March is before Today, 15 March, so this task is overdue. The 1 March task added next
    // makes two.
    f.add({ { "title", "Late" }, { "dueDate", "2024-03-14" } });
    QCOMPARE(today->overdueBanner(), QStringLiteral("You have 1 overdue task"));
    f.add({ { "title", "Later" }, { "dueDate", "2024-03-01" } });
    QCOMPARE(today->overdueBanner(), QStringLiteral("You have 2 overdue tasks"));
    // "late" matches both "Late" and "Later", yet any query hides the banner.
    today->setQuery(QStringLiteral("late"));
    QCOMPARE(today->overdueBanner(), QString());
    // The all view shows no banner, even with two overdue tasks in the store.
    QCOMPARE(f.page(QStringLiteral("all"))->overdueBanner(), QString());
}

// Each row gives a view, whether the page is the Work list, whether quick add shows, its
// placeholder, and the due date it presets. An empty due date means none.
void TaskPageTest::quickAddAndPresets_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("dueDate");

    QTest::newRow("today") << "today" << false << true << "Add a task for today and press Enter"
                           << Today;
    // Upcoming presets 2024-03-16, the day after Today, so a quick-added task is not due today.
    QTest::newRow("upcoming") << "upcoming" << false << true << "Add a task and press Enter"
                              << "2024-03-16";
    QTest::newRow("all") << "all" << false << true << "Add a task and press Enter"
                         << "";
    QTest::newRow("inbox") << "inbox" << false << true << "Add a task and press Enter"
                           << "";
    // Overdue and completed hide quick add but still report the generic placeholder.
    QTest::newRow("overdue") << "overdue" << false << false << "Add a task and press Enter"
                             << "";
    QTest::newRow("completed") << "completed" << false << false << "Add a task and press Enter"
                               << "";
    // A list page names the list in its placeholder and presets no due date. Its listId preset is
    // checked against the Work id.
    QTest::newRow("list") << "" << true << true << "Add a task to Work and press Enter"
                          << "";
}

void TaskPageTest::quickAddAndPresets()
{
    QFETCH(QString, view);
    QFETCH(bool, list);
    QFETCH(bool, shown);
    QFETCH(QString, placeholder);
    QFETCH(QString, dueDate);
    PageFixture f;
    auto page = f.page(view, list ? f.work.id() : QString());
    QCOMPARE(page->showQuickAdd(), shown);
    QCOMPARE(page->quickAddPlaceholder(), placeholder);
    // A preset that is absent reads as an empty string through value().toString(), which is how
    // rows with "" compare equal.
    QCOMPARE(page->presets().value("dueDate").toString(), dueDate);
    QCOMPARE(page->presets().value("listId").toString(), list ? f.work.id() : QString());
    // Any non-empty query hides quick add on every view, including the views where it was shown.
    page->setQuery(QStringLiteral("milk"));
    QVERIFY(!page->showQuickAdd());
}

void TaskPageTest::emptyStates_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");

    // A query takes precedence over every view's own message. The curly quotes around the query
    // are part of the expected text.
    QTest::newRow("search") << "today" << false << "zebra"
                            << ""
                            << "No matching tasks"
                            << "Nothing matches “zebra”. Try another word."
                            << "Clear search";
    // With a tag filter as well, the text names the tag after a # sign.
    QTest::newRow("search with tag") << "all" << false << "zebra"
                                     << "home"
                                     << "No matching tasks"
                                     << "Nothing matches “zebra” with #home. Try another word."
                                     << "Clear search";
    // A tag alone gives its own title, and the action removes the tag instead of clearing a
    // search.
    QTest::newRow("tag only") << "all" << false << ""
                              << "garden"
                              << "No tasks tagged #garden here"
                              << "Try another screen or remove the tag filter."
                              << "Remove tag filter";
    // With no query and no tag, the message depends on the page. The list page uses the list's
    // name, and the overdue and completed rows below expect an empty action text.
    QTest::newRow("empty list") << "" << true << ""
                                << ""
                                << "Work is empty"
                                << "Add the first task to this list."
                                << "Add a task";
    QTest::newRow("today") << "today" << false << ""
                           << ""
                           << "Nothing due today"
                           << "Enjoy the free time, or add something you want to get done today."
                           << "Add a task";
    QTest::newRow("overdue") << "overdue" << false << ""
                             << ""
                             << "You're all caught up"
                             << "No tasks are past their due date."
                             << "";
    QTest::newRow("completed") << "completed" << false << ""
                               << ""
                               << "Nothing completed yet"
                               << "Tasks you tick off will be collected here."
                               << "";
}

void TaskPageTest::emptyStates()
{
    QFETCH(QString, view);
    QFETCH(bool, list);
    QFETCH(QString, query);
    QFETCH(QString, tag);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, action);
    PageFixture f;
    // The one task has no due date, no list and is not completed, its title does not contain
    // "zebra", and its only tag is home. So every row, including "search with tag" with home, ends
    // with no tasks.
    f.add({ { "title", "Something else" }, { "tags", QStringList { "home" } } });
    auto page = f.page(view, list ? f.work.id() : QString());
    // Both setters run for every row, even with empty strings, which must leave the page
    // unfiltered.
    page->setQuery(query);
    page->setTag(tag);
    QCOMPARE(page->tasks()->count(), 0);
    QCOMPARE(page->emptyTitle(), title);
    QCOMPARE(page->emptyText(), text);
    QCOMPARE(page->emptyActionText(), action);
}

void TaskPageTest::unknownPagesAndLoading()
{
    PageFixture f;
    // A view name the page does not know gives notFound, not an error.
    QCOMPARE(f.page(QStringLiteral("someday"))->state(), QStringLiteral("notFound"));
    // A list id the store does not hold also gives notFound.
    auto gone = f.page(QString(), QStringLiteral("no-such-list"));
    QCOMPARE(gone->state(), QStringLiteral("notFound"));

    // While locked or loading a list cannot be said to be gone.
    f.store.reset();
    // After reset the store holds no data, so the missing list reads as loading. Loading again
    // with the fixture's key brings it back to notFound.
    QCOMPARE(gone->state(), QStringLiteral("loading"));
    f.store.load(f.key);
    QCOMPARE(gone->state(), QStringLiteral("notFound"));
    auto list = f.page(QString(), f.work.id());
    QCOMPARE(list->state(), QStringLiteral("ready"));
    // Deleting the list while its page is open turns that same page from ready to notFound.
    f.store.deleteList(f.work.id());
    QCOMPARE(list->state(), QStringLiteral("notFound"));

    // A failed load outranks notFound. Even with an empty message passed in, the page is expected
    // to show its own error text.
    f.store.failLoad(QString());
    QCOMPARE(list->state(), QStringLiteral("error"));
    QCOMPARE(list->errorText(), QStringLiteral("Could not load tasks."));
}

void TaskPageTest::tipAndClearAll()
{
    PageFixture f;
    auto all = f.page(QStringLiteral("all"));
    // With one task the list is already reorderable but shows no tip. The tip appears only once a
    // second task exists.
    const Record first = f.add({ { "title", "First" } });
    QVERIFY(all->reorderable());
    QCOMPARE(all->tip(), QString());
    f.add({ { "title", "Second" } });
    QCOMPARE(all->tip(),
        QStringLiteral(
            "Tip: drag the handle on the left to reorder. Press N for a new task, / to search."));
    // A query makes the all view not reorderable and removes the tip.
    all->setQuery(QStringLiteral("s"));
    QVERIFY(!all->reorderable());
    QCOMPARE(all->tip(), QString());
    // Upcoming is not reorderable even with no query set.
    QVERIFY(!f.page(QStringLiteral("upcoming"))->reorderable());

    // "Clear all" needs at least one completed task and no query. It appears as soon as a task is
    // completed, without rebuilding the page.
    auto completed = f.page(QStringLiteral("completed"));
    QVERIFY(!completed->showClearAll());
    f.store.toggleComplete(first.id());
    QVERIFY(completed->showClearAll());
    completed->setQuery(QStringLiteral("first"));
    QVERIFY(!completed->showClearAll());
}

void TaskPageTest::completedTasksOfAList()
{
    PageFixture f;
    auto list = f.page(QString(), f.work.id());
    // The toggle text carries the count even at zero.
    QCOMPARE(list->completedToggleText(), QStringLiteral("Show completed (0)"));
    const Record a
        = f.add({ { "title", "A" }, { "listId", f.work.id() }, { "tags", QStringList { "x" } } });
    const Record b = f.add({ { "title", "B" }, { "listId", f.work.id() } });
    f.add({ { "title", "Elsewhere" } });
    // Advancing the fixture's clock by 60000 ms, one minute, between completions gives A and B
    // different completion times. B, completed last, must come first.
    f.clock.advanceMs(60000);
    f.store.toggleComplete(a.id());
    f.clock.advanceMs(60000);
    f.store.toggleComplete(b.id());
    // "Elsewhere" has no listId, so only A and B count.
    QCOMPARE(list->completedCount(), 2);
    list->setShowCompleted(true);
    QCOMPARE(list->completedToggleText(), QStringLiteral("Hide completed (2)"));
    // Most recently completed first.
    QCOMPARE(titlesOf(list->completedTasks()->rows()), QStringList({ "B", "A" }));
    // The tag "X" matches A's tag "x", so tag filtering ignores case. B has no tags and drops out.
    list->setTag(QStringLiteral("X"));
    QCOMPARE(titlesOf(list->completedTasks()->rows()), QStringList({ "A" }));
    // Pages that are not lists have no completed toggle, shown as an empty string.
    QCOMPARE(f.page(QStringLiteral("all"))->completedToggleText(), QString());
}

// Upcoming groups its tasks by day until a query is set. Today is not grouped.
void TaskPageTest::upcomingGroupsUntilASearch()
{
    PageFixture f;
    auto upcoming = f.page(QStringLiteral("upcoming"));
    QVERIFY(upcoming->grouped());
    upcoming->setQuery(QStringLiteral("x"));
    QVERIFY(!upcoming->grouped());
    QVERIFY(!f.page(QStringLiteral("today"))->grouped());
}

void TaskPageTest::routeKeepsSearchAndTag()
{
    PageFixture f;
    auto today = f.page(QStringLiteral("today"));
    // With no query and no tag the route is the bare path, with no trailing "?".
    QCOMPARE(today->location(QString(), QString()), QStringLiteral("/tasks/today"));
    const QString location
        = today->location(QStringLiteral("fish & chips #1+2"), QStringLiteral("home"));
    QVERIFY(location.startsWith(QStringLiteral("/tasks/today?")));
    // Read back the way the router reads a location.
    const QUrlQuery query(location.mid(location.indexOf(QLatin1Char('?')) + 1));
    // Decoding fully must give back the exact text. This round trip shows the page percent-encodes
    // those characters.
    QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
        QStringLiteral("fish & chips #1+2"));
    QCOMPARE(
        query.queryItemValue(QStringLiteral("tag"), QUrl::FullyDecoded), QStringLiteral("home"));
    // A list route puts the list id in the path. With an empty query, it writes only the tag
    // parameter.
    QCOMPARE(f.page(QString(), f.work.id())->location(QString(), QStringLiteral("a")),
        QStringLiteral("/tasks/list/%1?tag=a").arg(f.work.id()));
}

// Runs without a GUI application: these tests drive the controller alone.
QTEST_GUILESS_MAIN(TaskPageTest)
#include "tst_TaskPage.moc"
