/*
 * Builds the schemas the record tests validate against. Each is held in a function-local static,
 * created on first call and returned by value afterwards. taskSchema nests ruleSchema and
 * subtaskSchema, and its whole-record rule reads fields through TaskField positions, so that enum
 * has to follow the order of the task fields. minimalTaskJson carries only the task fields that
 * have no default, null or optional rule.
 */
#pragma once

// A task-like kind for the tests: trimmed texts with limits and the kind's own
// messages, a choice, nullable dates and times, a list of trimmed tags, a list
// of nested subtasks, a nested rule with a tagged `end`, a map, and a
// whole-record rule.

#include "Schema.h"

namespace quillor::records::test {

// The positions match the order of the fields in taskSchema: 17 entries, from Id at 0 to UpdatedAt
// at 16. Adding or moving a task field without updating this enum makes Record::at read the wrong
// field.
enum TaskField {
    Id,
    Title,
    Notes,
    ListId,
    Priority,
    Tags,
    DueDate,
    DueTime,
    Recurrence,
    Occurrence,
    Subtasks,
    Completed,
    CompletedAt,
    Order,
    Scores,
    CreatedAt,
    UpdatedAt,
};

inline Schema subtaskSchema()
{
    // A function-local static is created once, on first call, and C++ makes that first creation
    // thread-safe.
    static const Schema schema{
        {"id", Type::text().min(1)},
        {"title", Type::text()
                      .trimmed()
                      .min(1, "Give the subtask a title.")
                      .max(200, "Keep the subtask under 200 characters.")},
        {"done", Type::boolean().withDefault(false)},
    };
    return schema;
}

inline Schema ruleSchema()
{
    // end is a tagged union on "type": each tag brings its own fields, and leaving end out gives
    // the "never" variant.
    static const Schema schema{
        {"freq", Type::choice({"daily", "weekly", "monthly", "yearly"})},
        {"interval", Type::integer().range(1, 365)},
        {"weekdays", Type::list(Type::integer().range(1, 7)).withDefault(QVariantList{})},
        {"anchorDay", Type::integer().range(1, 31).optional()},
        {"end", Type::taggedUnion("type",
                                  {
                                      {"never", Schema{}},
                                      {"onDate", Schema{{"date", Type::date()}}},
                                      {"afterCount", Schema{{"count", Type::integer().range(1, 999)}}},
                                  })
                    .withDefault(QVariantMap{{"type", "never"}})},
    };
    return schema;
}

inline Schema taskSchema()
{
    // refine adds a check on the whole record after the per-field checks, with its own message and
    // the field to report it on.
    static const Schema schema =
        Schema{
            {"id", Type::text().min(1)},
            {"title", Type::text()
                          .trimmed()
                          .message("Give the task a title.")
                          .min(1)
                          .max(200, "Keep the title under 200 characters.")},
            {"notes", Type::text().trimmed().max(5000).withDefault("")},
            {"listId", Type::text().orNull()},
            {"priority", Type::choice({"none", "low", "medium", "high"}).withDefault("none")},
            {"tags", Type::list(Type::text().trimmed().min(1).max(30).label("tag"))
                         .max(20)
                         .withDefault(QVariantList{})},
            {"dueDate", Type::date().orNull()},
            {"dueTime", Type::time().orNull()},
            {"recurrence", Type::object(ruleSchema()).orNull()},
            {"occurrence", Type::integer().min(1).withDefault(1)},
            {"subtasks", Type::list(Type::object(subtaskSchema())).withDefault(QVariantList{})},
            {"completed", Type::boolean().withDefault(false)},
            {"completedAt", Type::timestamp().orNull()},
            {"order", Type::number().withDefault(0)},
            {"scores", Type::map(Type::number().range(0, 100)).optional()},
            {"createdAt", Type::timestamp()},
            {"updatedAt", Type::timestamp()},
        }
            .refine(
                [](const Record &task) {
                    // A null time always passes, and a time passes only when a date is set. For
                    // example, a dueTime with a null dueDate fails with the issue on dueTime.
                    return task.at(DueTime).isNull() || !task.at(DueDate).isNull();
                },
                "Pick a date before a time.", "dueTime");
    return schema;
}

// The smallest valid task as JSON text.
inline QByteArray minimalTaskJson()
{
    // Holds only id, title, createdAt and updatedAt. Every other task field has a default, a null
    // or an optional rule.
    return R"({"id":"t1","title":"Buy milk","createdAt":"2024-03-01T08:00:00.000Z","updatedAt":"2024-03-01T08:00:00.000Z"})";
}

} // namespace quillor::records::test
