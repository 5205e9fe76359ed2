/*
 * Works out what a task page lists, in which order and whether it offers dragging, all from a
 * TaskFilter, and also the sidebar counts and the due-date runs of the Upcoming page. select has
 * two paths: a query with terms goes through TaskSearch and ignores the scope, and otherwise each
 * task is tested against the scope, then the tag, and sorted. order and allowsReorder check the
 * query before the scope, so a page always switches to due order without dragging while searching.
 * Dates are compared as day numbers from CalendarText::daysFromDate.
 */
#include "TaskViews.h"

#include "TaskSchemas.h"
#include "TaskTags.h"
#include "TextFolding.h"

#include "CalendarText.h"

#include <algorithm>

namespace quillor::tasks {

using records::Record;
using records::Value;

namespace {

// A task with no list id is in no list, so it never matches, even when listId is empty.
bool inList(const Record &task, const QString &listId)
{
    const Value &value = task.at(ListId);
    return !value.isEmptyValue() && value.textView() == listId;
}

} // namespace

QHash<QString, QString> TaskViews::listNames(const QList<Record> &lists)
{
    QHash<QString, QString> names;
    // If two lists share an id, the later one's name replaces the earlier one's.
    names.reserve(lists.size());
    for (const Record &list : lists)
        names.insert(list.text(ListRecordId), list.text(ListName));
    return names;
}

TaskOrder::Kind TaskViews::order(const TaskFilter &filter)
{
    // Any query with at least one term orders by due, whatever the page's scope.
    if (!TextFolding::terms(filter.query).isEmpty())
        return TaskOrder::Kind::ByDue;
    switch (filter.scope) {
    case TaskFilter::Scope::View:
        return SmartViews::order(filter.view);
    case TaskFilter::Scope::List:
        return TaskOrder::Kind::Manual;
    case TaskFilter::Scope::ListCompleted:
        return TaskOrder::Kind::Completed;
    case TaskFilter::Scope::Dashboard:
        return TaskOrder::Kind::Manual;
    }
    // Reached only for a Scope value outside the enumerators.
    return TaskOrder::Kind::Manual;
}

bool TaskViews::allowsReorder(const TaskFilter &filter)
{
    if (!TextFolding::terms(filter.query).isEmpty())
        return false;
    switch (filter.scope) {
    case TaskFilter::Scope::View:
        return SmartViews::allowsReorder(filter.view);
    case TaskFilter::Scope::List:
        return true;
    case TaskFilter::Scope::ListCompleted:
    case TaskFilter::Scope::Dashboard:
        return false;
    }
    return false;
}

QList<Record> TaskViews::select(const QList<Record> &tasks, const QList<Record> &lists,
    const TaskFilter &filter, const QDate &today, TaskSearch *search)
{
    const QStringList terms = TextFolding::terms(filter.query);
    // The tag is trimmed, so " work " filters like "work"; an empty tag filters nothing, since
    // hasTag then returns true.
    const QString tag = filter.tag.trimmed();
    QList<Record> result;

    if (!terms.isEmpty()) {
        // Without a caller's TaskSearch a local one is used and thrown away on return, so its
        // folded texts are not kept.
        TaskSearch local;
        TaskSearch &searcher = search ? *search : local;
        result = searcher.filter(tasks, listNames(lists), terms);
        if (!tag.isEmpty())
            result.removeIf([&tag](const Record &task) { return !TaskTags::hasTag(task, tag); });
        // Open before completed, each part by due (the input is in manual order).
        std::stable_sort(result.begin(), result.end(), [](const Record &a, const Record &b) {
            const bool doneA = a.boolean(Completed);
            const bool doneB = b.boolean(Completed);
            // True when a is open and b completed, which puts open tasks first; among equal tasks
            // the stable sort keeps the manual order.
            if (doneA != doneB)
                return !doneA;
            return TaskOrder::byDue(a, b);
        });
        return result;
    }

    // Today is turned into a day number once, and every membership test compares against it.
    const qint32 day = records::CalendarText::daysFromDate(today);
    for (const Record &task : tasks) {
        bool member = false;
        switch (filter.scope) {
        case TaskFilter::Scope::View:
            member = SmartViews::contains(filter.view, task, day);
            break;
        case TaskFilter::Scope::List:
            // A list page holds only open tasks; its completed ones appear only under
            // ListCompleted.
            member = !task.boolean(Completed) && inList(task, filter.listId);
            break;
        case TaskFilter::Scope::ListCompleted:
            member = task.boolean(Completed) && inList(task, filter.listId);
            break;
        case TaskFilter::Scope::Dashboard:
            // The dashboard is the union of Overdue and Today, so a task in both appears once.
            member = SmartViews::contains(SmartView::Overdue, task, day)
                || SmartViews::contains(SmartView::Today, task, day);
            break;
        }
        if (member && TaskTags::hasTag(task, tag))
            result.append(task);
    }
    if (filter.scope == TaskFilter::Scope::Dashboard) {
        // Overdue first, by due; today's keep the manual order they came in.
        const auto firstToday = std::stable_partition(result.begin(), result.end(),
            [day](const Record &task) { return task.at(DueDate).dateDays() < day; });
        std::stable_sort(result.begin(), firstToday, TaskOrder::byDue);
        return result;
    }
    // The store holds its tasks in the manual order already.
    const TaskOrder::Kind kind = order(filter);
    // Manual order is not sorted again, since the input already comes in it.
    if (kind != TaskOrder::Kind::Manual)
        TaskOrder::sort(result, kind);
    return result;
}

ViewCounts TaskViews::counts(const QList<Record> &tasks, const QDate &today)
{
    ViewCounts counts;
    const qint32 day = records::CalendarText::daysFromDate(today);
    for (const Record &task : tasks) {
        // Completed tasks count only under Completed, not under All, Inbox, any date view or any
        // list.
        if (task.boolean(Completed)) {
            ++counts.views[size_t(SmartView::Completed)];
            continue;
        }
        ++counts.views[size_t(SmartView::All)];
        const Value &due = task.at(DueDate);
        // Only values of Date kind count; an open undated task adds to All and to Inbox or its
        // list, but to no date view.
        if (due.kind() == Value::Kind::Date) {
            const qint32 dueDay = due.dateDays();
            // With today at day 100, due 100 counts under Today, 101 under Upcoming and 99 under
            // Overdue.
            if (dueDay == day)
                ++counts.views[size_t(SmartView::Today)];
            else if (dueDay > day)
                ++counts.views[size_t(SmartView::Upcoming)];
            else
                ++counts.views[size_t(SmartView::Overdue)];
        }
        const Value &listId = task.at(ListId);
        // Open tasks with no list count under Inbox; the rest count under their list id.
        if (listId.isEmptyValue())
            ++counts.views[size_t(SmartView::Inbox)];
        else
            ++counts.openPerList[listId.toString()];
    }
    return counts;
}

QList<DueGroup> TaskViews::groupByDueDate(const QList<Record> &sorted)
{
    QList<DueGroup> groups;
    for (qsizetype row = 0; row < sorted.size(); ++row) {
        // Undated tasks take the empty string, so neighbouring undated tasks form one group.
        const QString due
            = sorted[row].at(DueDate).isEmptyValue() ? QString() : sorted[row].text(DueDate);
        // A group starts only when the due date differs from the last group's, so equal dates must
        // be next to each other: dates X, X, Y give {X, 0, 2} and {Y, 2, 1}.
        if (groups.isEmpty() || groups.last().dueDate != due)
            groups.append({ due, row, 0 });
        ++groups.last().count;
    }
    return groups;
}

} // namespace quillor::tasks
