#pragma once

// What a collection store needs to know about one record kind: the record
// store it lives in, its schema, its sort order and the everyday name used in
// "That <thing> no longer exists.".

#include "Schema.h"

#include <QString>

#include <functional>

namespace quillor::collections {

// A strict weak order on records of one kind ("a comes before b"). Sorting is
// stable: records the order does not tell apart keep the order they had.
using SortOrder = std::function<bool(const records::Record &a, const records::Record &b)>;

struct CollectionKind {
    QString store; // "tasks"
    records::Schema schema; // must have an "id" text field
    // Empty: no order of its own; records keep the order they arrived in
    // (ascending id after a load, new records last).
    SortOrder lessThan;
    QString thing; // "task": "That task no longer exists."
};

} // namespace quillor::collections
