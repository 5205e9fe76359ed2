#pragma once

// Records ordered by hand carry a numeric `order`. A new record goes last;
// dragging reorders a visible subset (one list's tasks, one folder's notes)
// by handing the subset's own values around, so records outside the subset
// keep their places and only records whose value changed are written.

#include "Record.h"

#include <QList>

namespace quillor::collections {

class ManualOrder {
public:
    // 1 + the largest `order` among these records; 1 when there are none.
    static double next(const QList<records::Record> &records, int orderPosition);

    // The records in their new sequence, each with its current `order`; what
    // comes back are the records whose value changed, with the new value set,
    // in sequence order (nothing to write: empty).
    //
    // The subset's values, sorted ascending, go to the records in their new
    // sequence. When the values are not all distinct (two devices added
    // records offline, an import kept their order) that would leave tied
    // records tied and the drag would change nothing; such a subset is
    // renumbered instead so that the values strictly increase along the new
    // sequence, keeping as many records at their current value as possible
    // (the longest strictly increasing run of current values stays, the
    // others get values between their kept neighbours).
    static QList<records::Record> reorder(
        const QList<records::Record> &inNewSequence, int orderPosition);
};

} // namespace quillor::collections
