#pragma once

// The one rule type that says how a repeating thing comes back. Tasks carry it
// as `recurrence`, checklist schedules as `schedule.recurrence`. It travels as
// a nested object of its owning record; the conversions below read and write
// that object with the fields in this order:
//   freq, interval, weekdays, anchorDay (only when present), end {type, date|count}

#include "Error.h"
#include "RecurrenceEnd.h"

#include <QCborMap>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quillor {

struct RecurrenceRule
{
    enum class Frequency { Daily, Weekly, Monthly, Yearly };

    Frequency freq = Frequency::Daily;
    int interval = 1; // every how many units, 1 to 365
    QList<int> weekdays; // ISO numbers, 1 = Monday to 7 = Sunday; weekly rules only
    std::optional<int> anchorDay; // day of the month monthly and yearly rules aim for, 1 to 31
    RecurrenceEnd end;

    // The first broken bound as a validation error (message for the user, the
    // failing field's path relative to the rule, e.g. "end.count" or
    // "weekdays.1" in subKind()), or nothing when the rule is sound. A record
    // holding a rule that fails here fails validation as a whole.
    std::optional<Error> validate() const;

    // Strict readers: fill the defaults (empty weekdays, no anchor day, end
    // "never"), drop unknown fields, check every type and bound, and throw the
    // validation error of the first problem. A missing or null optional field
    // counts as absent. Numbers must be whole; JSON's doubles such as 2.0 are
    // accepted, 2.5 and "2" are not.
    static RecurrenceRule fromVariantMap(const QVariantMap &map);
    static RecurrenceRule fromCborMap(const QCborMap &map);
    static RecurrenceRule fromJsonObject(const QJsonObject &object);

    QVariantMap toVariantMap() const;
    QCborMap toCborMap() const; // keeps the field order above
    QJsonObject toJsonObject() const;

    // "daily", "weekly", "monthly", "yearly" and back.
    static QString frequencyName(Frequency freq);
    static std::optional<Frequency> frequencyFromName(QStringView name);
    // "never", "onDate", "afterCount" and back.
    static QString endTypeName(RecurrenceEnd::Type type);
    static std::optional<RecurrenceEnd::Type> endTypeFromName(QStringView name);

    friend bool operator==(const RecurrenceRule &, const RecurrenceRule &) = default;
};

} // namespace quillor
