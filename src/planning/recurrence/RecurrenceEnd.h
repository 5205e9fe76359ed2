#pragma once

// When a repeating series stops: never, after a number of occurrences, or
// after a date. Stored as a tagged object {"type": ..., plus one variant
// field}; only the field that belongs to the type is meaningful.

#include <QDate>

namespace quillor {

struct RecurrenceEnd
{
    enum class Type {
        Never,      // the series goes on without end
        OnDate,     // no occurrence falls after `date`; `date` itself is allowed
        AfterCount, // occurrences are numbered from 1; number `count` is the last
    };

    Type type = Type::Never;
    QDate date; // OnDate only
    int count = 0; // AfterCount only, 1 to 999

    static RecurrenceEnd never() { return {}; }
    static RecurrenceEnd onDate(const QDate &date) { return {Type::OnDate, date, 0}; }
    static RecurrenceEnd afterCount(int count) { return {Type::AfterCount, {}, count}; }

    // Whether an occurrence numbered `number` on `date` lies beyond this end.
    bool isPast(const QDate &occurrenceDate, int number) const
    {
        switch (type) {
        case Type::Never:
            return false;
        case Type::OnDate:
            return occurrenceDate > date;
        case Type::AfterCount:
            return number > count;
        }
        return false;
    }

    friend bool operator==(const RecurrenceEnd &, const RecurrenceEnd &) = default;
};

} // namespace quillor
