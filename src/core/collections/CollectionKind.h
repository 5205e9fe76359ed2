#pragma once

// What a collection store needs to know about one record kind: the record
// store it lives in, its schema, its sort order and the everyday name used in
// "That <thing> no longer exists.".

#include "Schema.h"

#include <QString>

#include <array>
#include <functional>

namespace quillor::collections {

// A strict weak order on records of one kind ("a comes before b"). Sorting is
// stable: records the order does not tell apart keep the order they had.
using SortOrder = std::function<bool(const records::Record &a, const records::Record &b)>;

// Numbers that order records the way a kind's SortOrder does, as far as they
// go: whenever key(a) < key(b), compared left to right, a comes before b.
// Unused places stay 0; no NaN.
using SortKey = std::array<double, 4>;
using SortKeyOf = std::function<SortKey(const records::Record &record)>;

struct CollectionKind {
    CollectionKind(QString store, records::Schema schema, SortOrder lessThan = {},
        QString thing = {}, SortKeyOf sortKey = {})
        : store(std::move(store))
        , schema(std::move(schema))
        , lessThan(std::move(lessThan))
        , thing(std::move(thing))
        , sortKey(std::move(sortKey))
    {
    }

    QString store; // "tasks"
    records::Schema schema; // must have an "id" text field
    // Empty: no order of its own; records keep the order they arrived in
    // (ascending id after a load, new records last).
    SortOrder lessThan;
    QString thing; // "task": "That task no longer exists."
    // Optional, for kinds with large stores (tasks): loading and large
    // imports then sort small keys kept side by side instead of reaching into
    // every record for every comparison (most of a large unlock's sorting
    // time is spent waiting for memory otherwise). Records with equal keys
    // are compared with lessThan.
    SortKeyOf sortKey;
};

} // namespace quillor::collections
