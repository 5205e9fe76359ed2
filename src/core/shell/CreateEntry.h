#pragma once

#include <QString>

#include <functional>

namespace quillor::shell {

// A way to create a record from the palette, given by the module that owns
// the record. With a query it shows queryLabel ("Add task “{q}”", {q}
// replaced by the query) under "Create"; without one it shows quickLabel
// ("New task") under "Quick create". An empty label leaves it out of that
// group.
//
// The palette orders entries by their id in a fixed sequence (see
// Palette::createOrder() and Palette::quickCreateOrder()); entries with other
// ids follow in the order they were added.
struct CreateEntry
{
    QString id;         // "task", "note", "shopping", "fuel", ...
    QString queryLabel; // shown with a query; "{q}" is replaced by it
    QString quickLabel; // shown without a query
    QString icon;       // Lucide icon name
    QString flag;       // the module switch that hides it; empty when none
    // Whether it is offered at all right now ("Log fuel or charging" only
    // with a vehicle); empty means always.
    std::function<bool()> available;
    // Creates (or opens the editor) with the trimmed query, empty without one.
    // May throw quillor::Error.
    std::function<void(const QString &query)> run;
};

} // namespace quillor::shell
