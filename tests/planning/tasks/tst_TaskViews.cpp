// What each task page shows on Friday 15 March 2024: smart view membership
// with each view's order, list pages, the folding search, the tag filter,
// the sidebar counts and the day groups of Upcoming.

#include "TaskViews.h"
#include "TasksTestSupport.h"
#include "TextFolding.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// Every page is judged against this day, Friday 15 March 2024, so in the fixture 16 and 17 March
// are upcoming, 15 March is today, and 10 and 1 March are overdue.
const QDate Today(2024, 3, 15);

// Builds a creation stamp inside one hour, with the minute padded to two digits. For example,
// created(5) gives "...09:05:00.000Z", so stamps compare the same way as text and as time.
QString created(int minute)
{
    return QStringLiteral("2024-03-01T09:%1:00.000Z").arg(minute, 2, 10, QLatin1Char('0'));
}

// In the store's manual order, as the views receive them.
QList<Record> viewFixture()
{
    // The list is written out of order on purpose. After the sort, the open tasks run H, G, A, E,
    // C, D, B, F, N, J, I, O, following their "order" values 0 to 10.
    QList<Record> tasks {
        makeTask({ { "title", "A" }, { "dueDate", "2024-03-17" }, { "order", 1 } }),
        makeTask({ { "title", "B" }, { "dueDate", "2024-03-17" }, { "dueTime", "09:00" },
            { "order", 5 } }),
        makeTask({ { "title", "C" }, { "dueDate", "2024-03-16" }, { "order", 3 } }),
        makeTask({ { "title", "D" }, { "dueDate", "2024-03-17" }, { "dueTime", "08:00" },
            { "order", 4 } }),
        makeTask({ { "title", "E" }, { "dueDate", "2024-03-17" }, { "order", 2 } }),
        makeTask({ { "title", "F" }, { "dueDate", "2024-03-10" }, { "dueTime", "18:00" },
            { "order", 6 } }),
        // Same order: the earlier created comes first.
        makeTask({ { "title", "G" }, { "dueDate", "2024-03-10" }, { "order", 0 },
            { "createdAt", created(30) } }),
        makeTask({ { "title", "H" }, { "dueDate", "2024-03-10" }, { "order", 0 },
            { "createdAt", created(10) } }),
        makeTask(
            { { "title", "I" }, { "dueDate", "2024-03-15" }, { "order", 9 }, { "listId", "l1" } }),
        makeTask({ { "title", "J" }, { "dueDate", "2024-03-15" }, { "order", 8 } }),
        // Completed: due today, overdue and undated, none of them counts as open.
        makeTask({ { "title", "K" }, { "dueDate", "2024-03-15" }, { "completed", true },
            { "completedAt", "2024-03-14T10:00:00.000Z" } }),
        makeTask({ { "title", "L" }, { "dueDate", "2024-03-01" }, { "completed", true },
            { "completedAt", "2024-03-15T08:00:00.000Z" }, { "listId", "l1" } }),
        makeTask({ { "title", "M" }, { "completed", true } }),
        makeTask({ { "title", "N" }, { "order", 7 }, { "listId", "l1" } }),
        makeTask({ { "title", "O" }, { "order", 10 } }),
    };
    // Sorting here means each "manual" expectation below is this sequence, filtered. It is never
    // re-sorted by the test.
    TaskOrder::sort(tasks, TaskOrder::Kind::Manual);
    return tasks;
}

// Turns a page id into a filter. "list:<id>" is a list page. "done:<id>" is that list's completed
// page. Anything else must be a known smart view id, because the fromId result is dereferenced as
// it stands. Both prefixes are five characters long, so mid(5) turns "list:l1" into "l1".
TaskFilter filterFor(const QString &page)
{
    if (page.startsWith(u"list:"))
        return TaskFilter::list(page.mid(5));
    if (page.startsWith(u"done:")) {
        TaskFilter filter = TaskFilter::list(page.mid(5));
        filter.scope = TaskFilter::Scope::ListCompleted;
        return filter;
    }
    return TaskFilter::smartView(*SmartViews::fromId(page));
}

// Each search row below has one field to hit. Marks appear in titles, "home" appears in a title
// and in tags of both cases, and there is a note, a subtask and a task in list l1. There are two
// overdue or upcoming dates and one completed task.
QList<Record> searchFixture()
{
    return {
        makeTask({ { "title", "Café au lait" }, { "order", 1 } }),
        makeTask({ { "title", "Buy milk" }, { "notes", "From the corner shop" },
            { "dueDate", "2024-03-20" }, { "order", 2 } }),
        makeTask({ { "title", "Water plants" }, { "tags", QStringList { "home" } },
            { "completed", true }, { "order", 3 } }),
        makeTask({ { "title", "Homework" }, { "dueDate", "2024-03-16" }, { "order", 4 } }),
        makeTask({ { "title", "Call Zoë" }, { "listId", "l1" }, { "order", 5 },
            { "subtasks",
                QVariantList {
                    QVariantMap { { "id", "s1" }, { "title", "Ask about the Straße" } } } } }),
        makeTask({ { "title", "Garden" }, { "tags", QStringList { "Home", "outside" } },
            { "dueDate", "2024-03-12" }, { "order", 6 } }),
        makeTask({ { "title", "Crème brûlée" }, { "order", 7 } }),
    };
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TaskViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageShowsItsTasksInItsOrder_data();
    void pageShowsItsTasksInItsOrder();
    void foldingRemovesMarksAndCase_data();
    void foldingRemovesMarksAndCase();
    void searchFoldsAndLooksEverywhere_data();
    void searchFoldsAndLooksEverywhere();
    void searchKeepsFoldedTextsUntilARecordChanges();
    void countsMatchTheViews();
    void upcomingIsGroupedByDay();
    void reorderIsOfferedWhereTheOrderIsManual_data();
    void reorderIsOfferedWhereTheOrderIsManual();
};

void TaskViewsTest::pageShowsItsTasksInItsOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("today, manual") << "today"
                                   << "" << QStringList { "J", "I" };
    // C on the 16th comes first. On the 17th, D at 08:00 and B at 09:00 come before the untimed A
    // (order 1) and E (order 2).
    QTest::newRow("upcoming: by day, timed first, then manual")
        << "upcoming"
        << "" << QStringList { "C", "D", "B", "A", "E" };
    // F has a time, so it leads. H and G share order 0, and H was created at minute 10, before G
    // at minute 30.
    QTest::newRow("overdue: timed first, ties by creation") << "overdue"
                                                            << "" << QStringList { "F", "H", "G" };
    QTest::newRow("all open, manual")
        << "all"
        << "" << QStringList { "H", "G", "A", "E", "C", "D", "B", "F", "N", "J", "I", "O" };
    QTest::newRow("inbox: open without list")
        << "inbox"
        << "" << QStringList { "H", "G", "A", "E", "C", "D", "B", "F", "J", "O" };
    QTest::newRow("completed: newest first, undated last") << "completed"
                                                           << "" << QStringList { "L", "K", "M" };
    QTest::newRow("list page: open tasks") << "list:l1"
                                           << "" << QStringList { "N", "I" };
    QTest::newRow("list page: its completed tasks") << "done:l1"
                                                    << "" << QStringList { "L" };
    QTest::newRow("unknown list") << "list:gone"
                                  << "" << QStringList {};
}

void TaskViewsTest::pageShowsItsTasksInItsOrder()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    QFETCH(QStringList, titles);

    TaskFilter filter = filterFor(page);
    filter.tag = tag;
    // No list records are passed. titlesOf reduces the result to titles, so both membership and
    // order are compared.
    QCOMPARE(titlesOf(TaskViews::select(viewFixture(), {}, filter, Today)), titles);
}

void TaskViewsTest::foldingRemovesMarksAndCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("plain") << "Buy MILK"
                           << "buy milk";
    // Precomposed letters split into a base letter and a mark. The mark is dropped and the base is
    // lowercased, so Ǻ becomes a.
    QTest::newRow("Latin letters with marks") << "ÀÉÎÕÜ Ç Ŕ Ǻ"
                                              << "aeiou c r a";
    // These letters have no decomposition, so folding only lowercases them. ß stays ß.
    QTest::newRow("letters without a decomposition") << "Æ Œ ß Ø"
                                                     << "æ œ ß ø";
    // The dotted capital folds to a plain i, with no combining dot left behind.
    QTest::newRow("dotted capital I") << "İstanbul"
                                      << "istanbul";
    // A combining acute typed as its own code point after the e is removed just like a precomposed
    // é.
    QTest::newRow("marks typed apart") << QStringLiteral("Cafe\u0301") << "cafe";
    // The same rules hold outside Latin script. Greek breathings and accents are dropped, and ё
    // folds to е.
    QTest::newRow("beyond Latin") << "Ἀθῆναι Привёт"
                                  << "αθηναι привет";
}

void TaskViewsTest::foldingRemovesMarksAndCase()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(TextFolding::fold(text), folded);
}

void TaskViewsTest::searchFoldsAndLooksEverywhere_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("titles");

    // A search looks past the page it is typed on, at every task.
    QTest::newRow("accent at the end") << "upcoming"
                                       << "cafe"
                                       << "" << QStringList { "Café au lait" };
    // Marks in the middle of words are folded away, and each query word is matched on its own.
    QTest::newRow("accents inside words") << "upcoming"
                                          << "creme brulee"
                                          << "" << QStringList { "Crème brûlée" };
    // The query itself is folded and its surrounding spaces are ignored.
    QTest::newRow("query folded too") << "upcoming"
                                      << "  BRÛLÉE "
                                      << "" << QStringList { "Crème brûlée" };
    // Buy milk is due on the 20th, not today, yet it is found because a search ignores the page.
    // Word order does not matter.
    QTest::newRow("words in any order") << "today"
                                        << "milk buy"
                                        << "" << QStringList { "Buy milk" };
    // Words are combined with AND: "bread" occurs nowhere, so nothing matches.
    QTest::newRow("every word must occur") << "all"
                                           << "buy bread"
                                           << "" << QStringList {};
    QTest::newRow("notes") << "all"
                           << "corner"
                           << "" << QStringList { "Buy milk" };
    QTest::newRow("tag with hash") << "all"
                                   << "#home"
                                   << "" << QStringList { "Garden", "Water plants" };
    QTest::newRow("open by due, then completed")
        << "inbox"
        << "home"
        << "" << QStringList { "Garden", "Homework", "Water plants" };
    QTest::newRow("subtask title") << "all"
                                   << "straße"
                                   << "" << QStringList { "Call Zoë" };
    QTest::newRow("list name") << "all"
                               << "famille zoe"
                               << "" << QStringList { "Call Zoë" };
    QTest::newRow("tag filter on top") << "all"
                                       << "home"
                                       << "HOME" << QStringList { "Garden", "Water plants" };
    QTest::newRow("tag filter alone") << "all"
                                      << ""
                                      << "Outside" << QStringList { "Garden" };
    QTest::newRow("blank query shows the page") << "upcoming"
                                                << "   "
                                                << "" << QStringList { "Homework", "Buy milk" };
}

void TaskViewsTest::searchFoldsAndLooksEverywhere()
{
    QFETCH(QString, page);
    QFETCH(QString, query);
    QFETCH(QString, tag);
    QFETCH(QStringList, titles);

    TaskFilter filter = filterFor(page);
    filter.query = query;
    filter.tag = tag;
    const QList<Record> tasks = searchFixture();
    const QList<Record> lists { makeList(QStringLiteral("l1"), QStringLiteral("Famille")) };
    TaskSearch search;
    // Passing a TaskSearch lets select keep folded texts. The second call must then give the same
    // titles from those kept texts.
    QCOMPARE(titlesOf(TaskViews::select(tasks, lists, filter, Today, &search)), titles);
    // Again, from the folded texts kept by the first search.
    QCOMPARE(titlesOf(TaskViews::select(tasks, lists, filter, Today, &search)), titles);
}

void TaskViewsTest::searchKeepsFoldedTextsUntilARecordChanges()
{
    const QList<Record> lists { makeList(QStringLiteral("l1"), QStringLiteral("Famille")) };
    QList<Record> tasks = searchFixture();
    TaskSearch search;
    const QStringList terms { QStringLiteral("errand") };
    // No record mentions "errand". Even so, every record's folded text is now kept, one per task,
    // seven in all.
    QCOMPARE(search.filter(tasks, TaskViews::listNames(lists), terms).size(), 0);
    QCOMPARE(search.cachedCount(), tasks.size());

    // An edited record is a new record: its text is folded again.
    Record edited = tasks[0];
    // Terms match inside words, so "errand" finds the title "Errands".
    edited.set(Title, QStringLiteral("Errands"));
    tasks[0] = edited;
    QCOMPARE(titlesOf(search.filter(tasks, TaskViews::listNames(lists), terms)),
        QStringList { "Errands" });

    // A renamed list changes what its tasks are found by.
    const QList<Record> renamed { makeList(QStringLiteral("l1"), QStringLiteral("Errand runs")) };
    // Results keep the task order. Errands is at index 0 and Call Zoë at index 4, and Call Zoë is
    // now found through its list's new name.
    QCOMPARE(titlesOf(search.filter(tasks, TaskViews::listNames(renamed), terms)),
        QStringList({ "Errands", "Call Zoë" }));
}

void TaskViewsTest::countsMatchTheViews()
{
    const QList<Record> tasks = viewFixture();
    // The counts are computed without select. The loop checks that they agree with the length of
    // each smart view's page.
    const ViewCounts counts = TaskViews::counts(tasks, Today);
    for (const SmartViewInfo &info : SmartViews::all()) {
        const int shown
            = int(TaskViews::select(tasks, {}, TaskFilter::smartView(info.view), Today).size());
        // On a mismatch the failure message names the view id.
        QVERIFY2(counts.of(info.view) == shown, qPrintable(info.id));
    }
    // The two are J and I; K is due today but completed.
    QCOMPARE(counts.of(SmartView::Today), 2);
    QCOMPARE(counts.openIn(QStringLiteral("l1")), 2); // N and I; L is completed
    // A list id with no tasks counts as zero.
    QCOMPARE(counts.openIn(QStringLiteral("none")), 0);
}

void TaskViewsTest::upcomingIsGroupedByDay()
{
    const QList<Record> upcoming
        = TaskViews::select(viewFixture(), {}, TaskFilter::smartView(SmartView::Upcoming), Today);
    // first is the index of a group's first row in upcoming, and count is how many rows follow
    // from there. C alone is at index 0; D, B, A and E fill indices 1 to 4.
    const QList<DueGroup> groups = TaskViews::groupByDueDate(upcoming);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].dueDate, QStringLiteral("2024-03-16"));
    QCOMPARE(groups[0].first, 0);
    QCOMPARE(groups[0].count, 1);
    QCOMPARE(groups[1].dueDate, QStringLiteral("2024-03-17"));
    QCOMPARE(groups[1].first, 1);
    QCOMPARE(groups[1].count, 4);
}

// Reordering is offered only where the page shows the manual order. Upcoming, overdue and
// completed pages sort by their own keys, and a query turns reordering off even on today.
void TaskViewsTest::reorderIsOfferedWhereTheOrderIsManual_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("offered");

    QTest::newRow("today") << "today"
                           << "" << true;
    QTest::newRow("all") << "all"
                         << "" << true;
    QTest::newRow("inbox") << "inbox"
                           << "" << true;
    QTest::newRow("list page") << "list:l1"
                               << "" << true;
    QTest::newRow("upcoming") << "upcoming"
                              << "" << false;
    QTest::newRow("overdue") << "overdue"
                             << "" << false;
    QTest::newRow("completed") << "completed"
                               << "" << false;
    QTest::newRow("list's completed") << "done:l1"
                                      << "" << false;
    QTest::newRow("while searching") << "today"
                                     << "milk" << false;
}

void TaskViewsTest::reorderIsOfferedWhereTheOrderIsManual()
{
    QFETCH(QString, page);
    QFETCH(QString, query);
    QFETCH(bool, offered);
    TaskFilter filter = filterFor(page);
    filter.query = query;
    QCOMPARE(TaskViews::allowsReorder(filter), offered);
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TaskViewsTest)
#include "tst_TaskViews.moc"
