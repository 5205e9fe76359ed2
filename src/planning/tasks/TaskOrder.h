#pragma once

// The three orders tasks are shown in.
//
// - Manual: `order` ascending, then `createdAt` ascending. The store holds
//   its tasks in this order.
// - By due: `dueDate` ascending with undated tasks last, then `dueTime`
//   ascending with untimed tasks last, then the manual order.
// - Completed: `completedAt` descending, tasks without it last.

#include "CollectionKind.h"
#include "Record.h"

#include <QList>

namespace quillor::tasks {

class TaskOrder {
public:
    enum class Kind { Manual, ByDue, Completed };

    static bool manual(const records::Record &a, const records::Record &b);
    // The manual order as numbers, for sorting a whole store at load.
    static collections::SortKey manualKey(const records::Record &task);
    static bool byDue(const records::Record &a, const records::Record &b);
    static bool completed(const records::Record &a, const records::Record &b);

    // A stable sort in the given order.
    static void sort(QList<records::Record> &tasks, Kind kind);
};

} // namespace quillor::tasks
