/*
 * Builds the deadline record schema and the schema of its history entries, each once into a
 * function-local static, and registers the deadline schema with the catalogue of kinds. The choice
 * lists and reminder offsets below feed these schemas and the forms that offer them. deadline()
 * nests deadlineDone() as the element type of its history list, so only the deadline schema needs
 * registering.
 */
#include "PlanningSchemas.h"

#include "Catalogue.h"

namespace quillor::planning {

using records::Schema;
using records::Type;

Schema PlanningSchemas::deadlineDone()
{
    // Entries stay in DeadlineDoneField order, DueDate then DoneAt, because records address fields
    // by position.
    static const Schema schema {
        { "dueDate", Type::date() },
        { "doneAt", Type::timestamp() },
    };
    return schema;
}

// The entry order must match DeadlineField position for position, from Id to UpdatedAt. Moving or
// inserting an entry here without changing the enum shifts every later field.
Schema PlanningSchemas::deadline()
{
    // Category, repeat unit and interval are repaired rather than refused: a
    // deadline whose stored category is unknown still loads, as "other".
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the deadline a name."))
                .max(DeadlineTitleLimit, QStringLiteral("Keep the name under 120 characters.")) },
        { "notes",
            Type::text()
                .trimmed()
                .max(DeadlineNotesLimit, QStringLiteral("Keep the notes under 2,000 characters."))
                .withDefault(QString()) },
        { "category", Type::choice(deadlineCategories()).fallback(QStringLiteral("other")) },
        { "date", Type::date().message(QStringLiteral("Choose a date.")) },
        { "repeatUnit", Type::choice(repeatUnits()).fallback(QStringLiteral("none")) },
        { "repeatInterval", Type::integer().range(1, MaxRepeatInterval).fallback(1) },
        { "anchorDay", Type::integer().range(1, 31).orNull() },
        { "reminderDays",
            Type::list(Type::integer().range(0, MaxReminderDays,
                           QStringLiteral("Enter a whole number of days from 0 to 365.")))
                .max(MaxReminders, QStringLiteral("You can have at most 8 reminders."))
                .withDefault(QVariantList { 14, 1 }) },
        { "noteIds", Type::list(Type::text()).withDefault(QVariantList {}) },
        { "taskIds", Type::list(Type::text()).withDefault(QVariantList {}) },
        { "done", Type::boolean().withDefault(false) },
        { "history", Type::list(Type::object(deadlineDone())).withDefault(QVariantList {}) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

void PlanningSchemas::registerKinds()
{
    records::Catalogue::registerSchema(u"deadlines", deadline());
}

// "other" must stay in this list, since the category type falls back to it.
const QStringList &PlanningSchemas::deadlineCategories()
{
    static const QStringList list {
        QStringLiteral("tax"),
        QStringLiteral("insurance"),
        QStringLiteral("vehicle"),
        QStringLiteral("health"),
        QStringLiteral("home"),
        QStringLiteral("contracts"),
        QStringLiteral("documents"),
        QStringLiteral("other"),
    };
    return list;
}

const QStringList &PlanningSchemas::repeatUnits()
{
    // "none" must stay in this list, since the repeat unit falls back to it.
    static const QStringList list { QStringLiteral("none"), QStringLiteral("week"),
        QStringLiteral("month"), QStringLiteral("year") };
    return list;
}

const QList<int> &PlanningSchemas::standardReminderDays()
{
    // These are eight offsets, matching MaxReminders, and all lie within 0 to MaxReminderDays.
    static const QList<int> list { 0, 1, 3, 7, 14, 30, 60, 90 };
    return list;
}

} // namespace quillor::planning
