#pragma once

// The six smart views of tasks (Today, Upcoming, Overdue, All tasks, Inbox,
// Completed): their ids, texts and colours, which tasks each holds on a given
// day, the order each shows them in, and where dragging is offered.

#include "TaskOrder.h"

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace quillor::tasks {

enum class SmartView { Today, Upcoming, Overdue, All, Inbox, Completed };

struct SmartViewInfo {
    SmartView view;
    QString id; // "today", also the route "/tasks/today"
    QString title;
    QString color;
    QString emptyTitle;
    QString emptyText;
};

class SmartViews {
public:
    // In display order.
    static const QList<SmartViewInfo> &all();
    static const SmartViewInfo &info(SmartView view);
    static std::optional<SmartView> fromId(QStringView id);

    // Whether the task belongs in the view on `today` (days since 1970-01-01,
    // the form records hold dates in).
    static bool contains(SmartView view, const records::Record &task, qint32 today);
    static bool contains(SmartView view, const records::Record &task, const QDate &today);
    // Today, All tasks and Inbox show the manual order; Upcoming and Overdue
    // the due order; Completed the completed order.
    static TaskOrder::Kind order(SmartView view);
    // Dragging is offered in Today, All tasks and Inbox (and on list pages),
    // never while searching.
    static bool allowsReorder(SmartView view);
};

} // namespace quillor::tasks
