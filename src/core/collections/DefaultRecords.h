#pragma once

// Records every device creates for itself the first time a kind is loaded
// empty (the default bill categories, the life areas). Every device seeds the
// same fixed ids, so the seeded records are never uploaded: their change
// entries are deleted right after they are written, and a meta flag records
// that the kind was seeded.

#include "Record.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillor::collections {

struct DefaultRecords {
    int kind = 0; // index of the kind in its store
    QString metaFlag; // "financeCategoriesSeeded"
    // The records to create; called on the GUI thread when seeding happens.
    std::function<QList<records::Record>()> make;

    // A fixed id from a name: prefix ("default-" or "area-") followed by the
    // name in lower case with every run of characters other than a-z and 0-9
    // replaced by one "-" ("Eating out" -> "default-eating-out").
    static QString idFor(QStringView prefix, QStringView name);
};

} // namespace quillor::collections
