/*
 * Defines three task orders as comparators, plus a stable sort over them. byDue falls back to
 * manual, and manual falls back to creation time, so only tasks equal in every key keep their
 * input order.
 */
#include "TaskOrder.h"

#include "TaskSchemas.h"

#include <algorithm>

namespace quillor::tasks {

using records::Record;
using records::Value;

namespace {

// Compares two optional values of one kind: a value before none; -1, 0, 1.
template <typename Read> int compareEmptyLast(const Value &a, const Value &b, Read read)
{
    // Example: if a is empty and b is dated, the result is 1, so b sorts first; two empty values
    // compare equal.
    const bool hasA = !a.isEmptyValue();
    const bool hasB = !b.isEmptyValue();
    if (hasA != hasB)
        return hasA ? -1 : 1;
    if (!hasA)
        return 0;
    const auto x = read(a);
    const auto y = read(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

bool TaskOrder::manual(const Record &a, const Record &b)
{
    const double orderA = a.number(Order);
    const double orderB = b.number(Order);
    if (orderA != orderB)
        return orderA < orderB;
    // Equal order values fall back to creation time, older first.
    return a.at(CreatedAt).timestampMs() < b.at(CreatedAt).timestampMs();
}

collections::SortKey TaskOrder::manualKey(const Record &task)
{
    // Milliseconds since 1970 stay exact in a double for 285,000 years.
    return { task.number(Order), double(task.at(CreatedAt).timestampMs()), 0, 0 };
}

bool TaskOrder::byDue(const Record &a, const Record &b)
{
    const int date = compareEmptyLast(
        a.at(DueDate), b.at(DueDate), [](const Value &v) { return v.dateDays(); });
    if (date != 0)
        return date < 0;
    const int time = compareEmptyLast(
        a.at(DueTime), b.at(DueTime), [](const Value &v) { return v.timeMinutes(); });
    if (time != 0)
        return time < 0;
    // Same date and time, or both missing, fall back to the manual order.
    return manual(a, b);
}

bool TaskOrder::completed(const Record &a, const Record &b)
{
    // Newest first: compare with the sides swapped, keeping missing ones last.
    const bool hasA = !a.at(CompletedAt).isEmptyValue();
    const bool hasB = !b.at(CompletedAt).isEmptyValue();
    // A task with a completion time goes before one without; two tasks without one compare equal,
    // and stable_sort keeps their input order.
    if (hasA != hasB)
        return hasA;
    if (!hasA)
        return false;
    return a.at(CompletedAt).timestampMs() > b.at(CompletedAt).timestampMs();
}

void TaskOrder::sort(QList<Record> &tasks, Kind kind)
{
    switch (kind) {
    case Kind::Manual:
        // stable_sort keeps the input order of tasks the comparator finds equal.
        std::stable_sort(tasks.begin(), tasks.end(), manual);
        break;
    case Kind::ByDue:
        std::stable_sort(tasks.begin(), tasks.end(), byDue);
        break;
    case Kind::Completed:
        std::stable_sort(tasks.begin(), tasks.end(), completed);
        break;
    }
}

} // namespace quillor::tasks
