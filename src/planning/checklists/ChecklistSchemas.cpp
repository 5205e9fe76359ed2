/*
 * Defines the record schemas for checklist templates and runs. Both kinds build their name,
 * colour, section-title and item-text fields from shared field types, so a run copied from a
 * template meets the same bounds. Each schema accessor builds its Schema once in a function-local
 * static, and section and item schemas are nested as list fields. The schedule schema adds a
 * refinement that rebuilds the recurrence rule. Separately, scheduleOf and scheduleMap convert
 * between a template's stored schedule record and a RecurrenceSchedule.
 */
#include "ChecklistSchemas.h"

#include "Catalogue.h"
#include "Error.h"
#include "RecurrenceRule.h"
#include "TaskSchemas.h"

namespace quillor::checklists {

using records::Issue;
using records::Record;
using records::Schema;
using records::Type;

namespace {

const QString NameMissing = QStringLiteral("Give the checklist a name.");
const QString NameTooLong = QStringLiteral("Keep the name under 120 characters.");

// The rule's bounds, with the rule's own messages.
std::optional<Issue> checkScheduleRule(const Record &schedule)
{
    // Fields are read by position, so ScheduleRecurrence only works while the field order in
    // schedule() matches the ScheduleField enum.
    const records::Value &value = schedule.at(ScheduleRecurrence);
    try {
        // The parsed rule is thrown away; only whether parsing throws matters here.
        RecurrenceRule::fromVariantMap(value.toVariant().toMap());
    } catch (const Error &error) {
        // The issue key is "recurrence." followed by the error's subKind, and it carries the
        // rule's own message rather than a schema message.
        return Issue { QStringLiteral("recurrence.") + error.subKind(), error.message() };
    }
    return std::nullopt;
}

// Shared by templates and runs. Trimming sits before the bounds in the chain, so min(1) applies to
// the trimmed text.
Type nameType()
{
    return Type::text().trimmed().min(1, NameMissing).max(ChecklistSchemas::NameLimit, NameTooLong);
}

Type colorType()
{
    // The default is also the first entry of colors(), so a template without a colour gets the
    // same colour that offeredColor gives for zero templates.
    return Type::text()
        .pattern(QStringLiteral("#[0-9A-Fa-f]{6}"), QStringLiteral("Choose one of the colours."))
        .withDefault(QStringLiteral("#34C759"));
}

Type sectionTitleType()
{
    // The empty default lets sections be untitled.
    return Type::text()
        .max(ChecklistSchemas::SectionTitleLimit, QStringLiteral("Keep section names under 120 characters."))
        .withDefault(QString());
}

Type itemTextType()
{
    // No default here; templateItem and runItem each add an empty-text default.
    return Type::text().max(ChecklistSchemas::ItemTextLimit, QStringLiteral("Keep items under 300 characters."));
}

} // namespace

Schema ChecklistSchemas::templateItem()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "text", itemTextType().withDefault(QString()) },
    };
    return schema;
}

Schema ChecklistSchemas::templateSection()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title", sectionTitleType() },
        { "items", Type::list(Type::object(templateItem())).withDefault(QVariantList {}) },
    };
    return schema;
}

Schema ChecklistSchemas::schedule()
{
    // refineWith runs checkScheduleRule on the whole schedule record. The occurrence minimum of 1
    // matches the check in scheduleOf.
    static const Schema schema = Schema {
        { "recurrence", Type::object(tasks::TaskSchemas::rule()) },
        { "nextDate", Type::date() },
        { "occurrence", Type::integer().min(1).withDefault(1) },
        { "paused", Type::boolean().withDefault(false) },
    }.refineWith(checkScheduleRule);
    return schema;
}

Schema ChecklistSchemas::checklistTemplate()
{
    // The field order here must match TemplateField, because records are addressed by position.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name", nameType() },
        { "description",
            Type::text()
                .max(DescriptionLimit, QStringLiteral("Keep the description under 2000 characters."))
                .withDefault(QString()) },
        { "color", colorType() },
        { "sections",
            Type::list(Type::object(templateSection()))
                .withDefault(QVariantList { QVariantMap {
                    { QStringLiteral("id"), QStringLiteral("section-1") },
                    { QStringLiteral("title"), QString() },
                    { QStringLiteral("items"), QVariantList {} } } }) },
        { "schedule", Type::object(schedule()).orNull() },
        { "order", Type::number().withDefault(0) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

Schema ChecklistSchemas::runItem()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "text", itemTextType().withDefault(QString()) },
        { "done", Type::boolean().withDefault(false) },
        { "doneAt", Type::timestamp().orNull() },
    };
    return schema;
}

Schema ChecklistSchemas::runSection()
{
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "title", sectionTitleType() },
        { "items", Type::list(Type::object(runItem())).withDefault(QVariantList {}) },
    };
    return schema;
}

Schema ChecklistSchemas::run()
{
    // The field order must match RunField. templateId may be null, and scheduledFor is null for
    // runs not started by a schedule.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "templateId", Type::text().orNull() },
        { "name", nameType() },
        { "color", colorType() },
        { "sections", Type::list(Type::object(runSection())).withDefault(QVariantList {}) },
        { "status", Type::choice({ QStringLiteral("open"), QStringLiteral("done") }).withDefault(QStringLiteral("open")) },
        { "scheduledFor", Type::date().orNull() },
        { "note",
            Type::text().max(NoteLimit, QStringLiteral("Keep the note under 5000 characters.")).withDefault(QString()) },
        { "startedAt", Type::timestamp() },
        { "completedAt", Type::timestamp().orNull() },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

void ChecklistSchemas::registerKinds()
{
    // These kind names match the store names that ChecklistStore's storeKinds uses.
    records::Catalogue::registerSchema(u"checklistTemplates", checklistTemplate());
    records::Catalogue::registerSchema(u"checklistRuns", run());
}

const QStringList &ChecklistSchemas::colors()
{
    static const QStringList list {
        QStringLiteral("#34C759"), QStringLiteral("#0A84FF"), QStringLiteral("#FF9F0A"), QStringLiteral("#FF375F"),
        QStringLiteral("#BF5AF2"), QStringLiteral("#40C8E0"), QStringLiteral("#FFD60A"), QStringLiteral("#8E8E93"),
    };
    return list;
}

QString ChecklistSchemas::offeredColor(qsizetype existingTemplates)
{
    // Cycles through the eight colours. For example, 10 existing templates gives 10 % 8 = 2, which
    // is "#FF9F0A".
    return colors().at(int(existingTemplates % colors().size()));
}

std::optional<RecurrenceSchedule> ChecklistSchemas::scheduleOf(const Record &checklistTemplate)
{
    const records::Value &value = checklistTemplate.at(TemplateSchedule);
    // Both a null schedule and any value that is not a record yield nothing.
    if (value.kind() != records::Value::Kind::Record)
        return std::nullopt;
    const Record schedule = value.toRecord();
    // Only Error is caught. A rule or field that fails to read is treated the same as having no
    // schedule.
    try {
        RecurrenceSchedule result;
        result.recurrence = RecurrenceRule::fromVariantMap(schedule.at(ScheduleRecurrence).toVariant().toMap());
        result.nextDate = schedule.at(ScheduleNextDate).toDate();
        result.occurrence = int(schedule.integer(ScheduleOccurrence));
        result.paused = schedule.boolean(SchedulePaused);
        // An invalid next date or an occurrence below 1 also counts as no schedule, so
        // runSchedules and setSchedulePaused treat such a template as not repeating.
        if (!result.nextDate.isValid() || result.occurrence < 1)
            return std::nullopt;
        return result;
    } catch (const Error &) {
        return std::nullopt;
    }
}

// Inverse of scheduleOf. The next date is written as ISO text.
QVariantMap ChecklistSchemas::scheduleMap(const RecurrenceSchedule &schedule)
{
    return {
        { QStringLiteral("recurrence"), schedule.recurrence.toVariantMap() },
        { QStringLiteral("nextDate"), schedule.nextDate.toString(Qt::ISODate) },
        { QStringLiteral("occurrence"), schedule.occurrence },
        { QStringLiteral("paused"), schedule.paused },
    };
}

} // namespace quillor::checklists
