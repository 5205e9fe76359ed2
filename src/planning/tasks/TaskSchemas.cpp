/*
 * Builds the record schemas for tasks, subtasks, lists and the nested recurrence rule, and
 * registers the task and list schemas with the catalogue under "tasks" and "lists". It also
 * converts between a task's nested rule record and a RecurrenceRule, and supplies the list colour
 * palette and the priority names, labels and colours. Each schema and table is a function-local
 * static, built on the first call. The task schema nests rule() and subtask(). It also carries
 * checkRule as a whole-record check, which reports the rule's bound errors at
 * "recurrence.<subKind>".
 */
#include "TaskSchemas.h"

#include "Catalogue.h"
#include "Error.h"

namespace quillor::tasks {

using records::Issue;
using records::Record;
using records::Schema;
using records::Type;

namespace {

// The rule's bounds as a record check, with the rule's own messages.
std::optional<Issue> checkRule(const Record &task)
{
    // The field is reached by position, so the task schema's field order has to stay in step with
    // the TaskField enum.
    const records::Value &value = task.at(Recurrence);
    // The field is orNull, so a task without a rule raises no issue.
    if (value.isEmptyValue())
        return std::nullopt;
    try {
        // The parsed rule is thrown away; parsing runs only so that any bound error throws, and
        // that error's subKind is appended to "recurrence." to form the issue path.
        RecurrenceRule::fromVariantMap(value.toVariant().toMap());
    } catch (const Error &error) {
        return Issue { QStringLiteral("recurrence.") + error.subKind(), error.message() };
    }
    return std::nullopt;
}

} // namespace

// Only shapes are checked here. The static is built on the first call and is then returned by
// value on every call.
Schema TaskSchemas::rule()
{
    // Shapes only; RecurrenceRule holds the bounds and their messages.
    static const Schema schema {
        { "freq", Type::text() },
        { "interval", Type::integer() },
        { "weekdays", Type::list(Type::integer()).withDefault(QVariantList {}) },
        { "anchorDay", Type::integer().optional() },
        { "end",
            Type::taggedUnion("type",
                { { "never", Schema {} }, { "onDate", Schema { { "date", Type::date() } } },
                    { "afterCount", Schema { { "count", Type::integer() } } } })
                .withDefault(QVariantMap { { "type", "never" } }) },
    };
    return schema;
}

Schema TaskSchemas::subtask()
{
    // A subtask's title is trimmed before its length is checked, so a title made only of spaces
    // fails the min(1) check with the title message.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the subtask a title."))
                .max(TitleLimit, QStringLiteral("Keep subtasks under 200 characters.")) },
        { "done", Type::boolean().withDefault(false) },
    };
    return schema;
}

Schema TaskSchemas::task()
{
    // Fields follow the TaskField enum in order. "recurrence" checks only the rule's shape through
    // rule(); the bounds come from checkRule, which refineWith attaches as a whole-record check.
    static const Schema schema = Schema{
        {"id", Type::text().min(1)},
        {"title", Type::text()
                      .trimmed()
                      .min(1, QStringLiteral("Give the task a title."))
                      .max(TitleLimit, QStringLiteral("Keep the title under 200 characters."))},
        {"notes", Type::text()
                      .trimmed()
                      .max(NotesLimit, QStringLiteral("Notes can be at most 5000 characters."))
                      .withDefault(QString())},
        {"listId", Type::text().orNull()},
        {"priority", Type::choice(priorities()).withDefault(QStringLiteral("none"))},
        {"tags", Type::list(Type::text().trimmed().min(1)).withDefault(QVariantList{})},
        {"dueDate", Type::date().orNull()},
        {"dueTime", Type::time().orNull()},
        {"recurrence", Type::object(rule()).orNull()},
        {"seriesId", Type::text().orNull()},
        {"occurrence", Type::integer().min(1).withDefault(1)},
        {"nextOccurrenceId", Type::text().orNull()},
        {"subtasks", Type::list(Type::object(subtask())).withDefault(QVariantList{})},
        {"completed", Type::boolean().withDefault(false)},
        {"completedAt", Type::timestamp().orNull()},
        {"order", Type::number().withDefault(0)},
        {"createdAt", Type::timestamp()},
        {"updatedAt", Type::timestamp()},
    }.refineWith(checkRule);
    return schema;
}

Schema TaskSchemas::list()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the list a name."))
                .max(ListNameLimit, QStringLiteral("Keep the name under 60 characters.")) },
        { "color",
            Type::text()
                .pattern(
                    QStringLiteral("#[0-9A-Fa-f]{6}"), QStringLiteral("Choose one of the colours."))
                .withDefault(QStringLiteral("#0A84FF")) },
        { "order", Type::number().withDefault(0) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

void TaskSchemas::registerKinds()
{
    // TaskStore's constructor calls this, so the catalogue holds both kinds before the store reads
    // any records.
    records::Catalogue::registerSchema(u"tasks", task());
    records::Catalogue::registerSchema(u"lists", list());
}

std::optional<RecurrenceRule> TaskSchemas::ruleOf(const Record &task)
{
    const records::Value &value = task.at(Recurrence);
    // Only a nested record is read. A null value, or any other kind, gives no rule.
    if (value.kind() != records::Value::Kind::Record)
        return std::nullopt;
    try {
        // A stored rule that fails RecurrenceRule's bounds also reads as no rule, so callers treat
        // the task as not repeating.
        return RecurrenceRule::fromVariantMap(value.toVariant().toMap());
    } catch (const Error &) {
        return std::nullopt;
    }
}

Record TaskSchemas::ruleRecord(const RecurrenceRule &rule)
{
    // Goes through the rule's variant map and the rule schema, so the nested record has the
    // schema's field order and defaults.
    return TaskSchemas::rule().fromVariantStrict(rule.toVariantMap());
}

const QStringList &TaskSchemas::listColors()
{
    static const QStringList colors {
        QStringLiteral("#0A84FF"),
        QStringLiteral("#30D158"),
        QStringLiteral("#FF9F0A"),
        QStringLiteral("#FF453A"),
        QStringLiteral("#BF5AF2"),
        QStringLiteral("#FF375F"),
        QStringLiteral("#64D2FF"),
        QStringLiteral("#8E8E93"),
    };
    return colors;
}

QString TaskSchemas::offeredListColor(qsizetype existingLists)
{
    // The choice wraps around the eight colours: with 10 existing lists, 10 % 8 = 2 gives the
    // third colour, and with 8 lists it comes back to the first.
    return listColors().at(existingLists % listColors().size());
}

const QStringList &TaskSchemas::priorities()
{
    // These are the values the task schema's "priority" choice accepts, with "none" as its
    // default.
    static const QStringList names { QStringLiteral("none"), QStringLiteral("low"),
        QStringLiteral("medium"), QStringLiteral("high") };
    return names;
}

QString TaskSchemas::priorityLabel(QStringView priority)
{
    // Any string not matched below, including "none", gets the label "None".
    if (priority == u"low")
        return QStringLiteral("Low");
    if (priority == u"medium")
        return QStringLiteral("Medium");
    if (priority == u"high")
        return QStringLiteral("High");
    return QStringLiteral("None");
}

QString TaskSchemas::priorityColor(QStringView priority)
{
    if (priority == u"low")
        return QStringLiteral("#30D158");
    if (priority == u"medium")
        return QStringLiteral("#FF9F0A");
    if (priority == u"high")
        return QStringLiteral("#FF453A");
    // An empty string means the priority shows no colour.
    return QString();
}

} // namespace quillor::tasks
