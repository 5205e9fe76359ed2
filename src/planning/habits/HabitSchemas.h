#pragma once

// The habit record (store `habits`): a small action repeated every day, on
// some weekdays, or a number of times a week, with the days it was done.
//
// Fields are addressed by position; the enum follows the schema's order.
// `schedule` is tagged by `type`: "daily"; "weekdays" with `days`, ISO
// weekdays 1 (Monday) to 7 (Sunday), stored sorted; "perWeek" with `times`,
// 1 to 7. `completions` are "yyyy-MM-dd" days, sorted, without repeats.

#include "Record.h"
#include "Schema.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quillor::habits {

enum HabitField { Id, Name, Icon, Color, Schedule, Completions, Archived, Order, CreatedAt, UpdatedAt };

class HabitSchemas {
public:
    static constexpr int NameLimit = 60;

    static records::Schema habit();
    static records::Schema schedule();
    // Fills the `habits` slot of the catalogue of kinds.
    static void registerKinds();

    // The sixteen icons offered, in order; the first is the default.
    static const QStringList &icons();
    // The eight colours offered (those of task lists); a new habit is offered
    // the one at (number of habits + 1) modulo 8.
    static const QStringList &colors();
    static QString offeredColor(qsizetype existingHabits);

    // A schedule as the editor hands it, made canonical: weekdays sorted and
    // without repeats; fields of other types dropped.
    static QVariantMap normaliseSchedule(const QVariantMap &schedule);
};

} // namespace quillor::habits
