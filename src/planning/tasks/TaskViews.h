#pragma once

// What a task page shows: the tasks of a smart view or a list, or the
// results of a search, narrowed by a tag; the counts of the sidebar and the
// tasks home; and the day groups of the Upcoming page.

#include "SmartViews.h"
#include "TaskSearch.h"

#include "Record.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace quillor::tasks {

// One page's selection: a smart view, a list's open tasks or a list's
// completed tasks (shown apart, on request), with the page's `q` and `tag`.
struct TaskFilter {
    // Dashboard: the Today dashboard's tasks, the overdue ones by due date
    // followed by the ones due today in the manual order.
    enum class Scope { View, List, ListCompleted, Dashboard };

    Scope scope = Scope::View;
    SmartView view = SmartView::All;
    QString listId; // List and ListCompleted
    QString query;
    QString tag;

    static TaskFilter smartView(SmartView view) { return { Scope::View, view, {}, {}, {} }; }
    static TaskFilter list(const QString &listId)
    {
        return { Scope::List, SmartView::All, listId, {}, {} };
    }
};

struct ViewCounts {
    std::array<int, 6> views {}; // by SmartView
    QHash<QString, int> openPerList;

    int of(SmartView view) const { return views[size_t(view)]; }
    int openIn(const QString &listId) const { return openPerList.value(listId); }
};

// A run of tasks with the same due date in a sorted list: rows [first, first + count).
struct DueGroup {
    QString dueDate; // "yyyy-MM-dd", empty for undated tasks
    qsizetype first = 0;
    qsizetype count = 0;
};

class TaskViews {
public:
    // The tasks the page shows, in its order. `tasks` are the store's tasks
    // (in the manual order), `lists` its lists. A query with terms looks at
    // all tasks, open and completed, whatever the scope, and lists open
    // before completed, then by due; the tag filter applies on top. `search`
    // keeps folded texts between calls; without one nothing is kept.
    static QList<records::Record> select(const QList<records::Record> &tasks,
        const QList<records::Record> &lists, const TaskFilter &filter, const QDate &today,
        TaskSearch *search = nullptr);

    // The order of the page's tasks, the search results' order while searching.
    static TaskOrder::Kind order(const TaskFilter &filter);
    // Whether the page offers dragging: list pages, Today, All tasks and
    // Inbox, never while searching.
    static bool allowsReorder(const TaskFilter &filter);

    // How many tasks each smart view holds and how many open tasks each list has.
    static ViewCounts counts(const QList<records::Record> &tasks, const QDate &today);

    // The sorted tasks cut into runs of equal due date.
    static QList<DueGroup> groupByDueDate(const QList<records::Record> &sorted);

    // List id -> name.
    static QHash<QString, QString> listNames(const QList<records::Record> &lists);
};

} // namespace quillor::tasks
