#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace quillor::shell {

// A kind of record the palette searches (tasks, bills, notes, ...), given by
// the module that owns it. The palette asks every kind whose module is
// switched on, keeps the five best results of each and orders the kinds by
// their best result.
struct SearchKind
{
    // One record found for a query.
    struct Result
    {
        QString title;
        QString subtitle;
        QString icon;  // Lucide icon name; empty for the kind's icon
        double score = 0; // above 0; higher ranks first
        std::function<void()> open; // what choosing it does (navigate, open an editor); may throw quillor::Error
    };

    QString kind;    // "task", "bill", ...
    QString heading; // "Tasks", "Bills", ...
    QString icon;    // Lucide icon name for its results
    QString flag;    // the module switch that hides the kind; empty when none
    // The matching records for a non-empty query, in any order; results
    // with a score of 0 or less are dropped.
    std::function<QList<Result>(const QString &query)> search;
};

} // namespace quillor::shell
