/*
 * Describes the six smart views in one table and decides which views hold a task on a given day,
 * using the task's completion, due date and list. info() indexes that table by the enum's value,
 * so the rows must stay in SmartView order. order() maps each view to a sort kind, and
 * allowsReorder() names the views where dragging is offered.
 */
#include "SmartViews.h"

#include "TaskSchemas.h"

#include "CalendarText.h"

namespace quillor::tasks {

using records::Record;

const QList<SmartViewInfo> &SmartViews::all()
{
    static const QList<SmartViewInfo> views {
        { SmartView::Today, QStringLiteral("today"), QStringLiteral("Today"),
            QStringLiteral("#0A84FF"), QStringLiteral("Nothing due today"),
            QStringLiteral("Enjoy the free time, or add something you want to get done today.") },
        { SmartView::Upcoming, QStringLiteral("upcoming"), QStringLiteral("Upcoming"),
            QStringLiteral("#FF453A"), QStringLiteral("Nothing coming up"),
            QStringLiteral("Tasks with a due date after today will show up here.") },
        { SmartView::Overdue, QStringLiteral("overdue"), QStringLiteral("Overdue"),
            QStringLiteral("#FF9F0A"), QStringLiteral("You're all caught up"),
            QStringLiteral("No tasks are past their due date.") },
        { SmartView::All, QStringLiteral("all"), QStringLiteral("All tasks"),
            QStringLiteral("#5E5CE6"), QStringLiteral("No open tasks"),
            QStringLiteral("Add your first task to get started.") },
        { SmartView::Inbox, QStringLiteral("inbox"), QStringLiteral("Inbox"),
            QStringLiteral("#64D2FF"), QStringLiteral("Inbox is empty"),
            QStringLiteral("Tasks that aren't in a list land here.") },
        { SmartView::Completed, QStringLiteral("completed"), QStringLiteral("Completed"),
            QStringLiteral("#8E8E93"), QStringLiteral("Nothing completed yet"),
            QStringLiteral("Tasks you tick off will be collected here.") },
    };
    return views;
}

const SmartViewInfo &SmartViews::info(SmartView view)
{
    return all().at(int(view));
}

std::optional<SmartView> SmartViews::fromId(QStringView id)
{
    // This is a linear search over six entries, and an unknown id gives no view.
    for (const SmartViewInfo &info : all()) {
        if (info.id == id)
            return info.view;
    }
    return std::nullopt;
}

bool SmartViews::contains(SmartView view, const Record &task, qint32 today)
{
    const bool completed = task.boolean(Completed);
    // Completed holds only completed tasks, and every other view holds only open ones.
    if (view == SmartView::Completed)
        return completed;
    if (completed)
        return false;
    const records::Value &due = task.at(DueDate);
    switch (view) {
    case SmartView::Today:
        // A task with no date due falls into none of Today, Upcoming and Overdue, but it still
        // falls into All tasks.
        return due.kind() == records::Value::Kind::Date && due.dateDays() == today;
    case SmartView::Upcoming:
        return due.kind() == records::Value::Kind::Date && due.dateDays() > today;
    case SmartView::Overdue:
        // For example, with today at 20000, a task due on day 19999 is overdue and one due on day
        // 20001 is upcoming.
        return due.kind() == records::Value::Kind::Date && due.dateDays() < today;
    case SmartView::All:
        return true;
    case SmartView::Inbox:
        // Inbox holds every open task with no list, whatever its due date.
        return task.at(ListId).isEmptyValue();
    case SmartView::Completed:
        break;
    }
    return false;
}

bool SmartViews::contains(SmartView view, const Record &task, const QDate &today)
{
    // Converts the date to the day count that records store, so both overloads agree.
    return contains(view, task, records::CalendarText::daysFromDate(today));
}

TaskOrder::Kind SmartViews::order(SmartView view)
{
    switch (view) {
    case SmartView::Upcoming:
    case SmartView::Overdue:
        return TaskOrder::Kind::ByDue;
    case SmartView::Completed:
        return TaskOrder::Kind::Completed;
    default:
        // Today, All tasks and Inbox fall here.
        return TaskOrder::Kind::Manual;
    }
}

bool SmartViews::allowsReorder(SmartView view)
{
    // These are the same three views that order() gives the manual order.
    return view == SmartView::Today || view == SmartView::All || view == SmartView::Inbox;
}

} // namespace quillor::tasks
