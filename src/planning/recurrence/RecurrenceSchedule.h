#pragma once

// The schedule a checklist template repeats on: a recurrence rule plus the
// position in its series. `nextDate` is the date of the next occurrence not
// yet started and `occurrence` its number (at least 1).

#include "RecurrenceRule.h"

#include <QDate>

namespace quillor {

struct RecurrenceSchedule
{
    RecurrenceRule recurrence;
    QDate nextDate;
    int occurrence = 1;
    bool paused = false;

    friend bool operator==(const RecurrenceSchedule &, const RecurrenceSchedule &) = default;
};

} // namespace quillor
