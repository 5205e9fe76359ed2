#pragma once

// The record kinds of checklists: templates (store `checklistTemplates`), the
// reusable master lists made of sections with items, optionally repeating on
// a schedule; and runs (store `checklistRuns`), the independent copies the
// user ticks off, finishes and keeps in the history.
//
// Fields are addressed by position; the enums follow the schemas' order.
// Sections and items are nested records held in lists. A template's
// schedule is {recurrence, nextDate, occurrence, paused} or null; the rule's
// bounds are RecurrenceRule's, reported at "schedule.recurrence.<field>".

#include "Record.h"
#include "RecurrenceSchedule.h"
#include "Schema.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::checklists {

enum TemplateField {
    TemplateId,
    TemplateName,
    TemplateDescription,
    TemplateColor,
    TemplateSections,
    TemplateSchedule,
    TemplateOrder,
    TemplateCreatedAt,
    TemplateUpdatedAt,
};

enum RunField {
    RunId,
    RunTemplateId,
    RunName,
    RunColor,
    RunSections,
    RunStatus,
    RunScheduledFor,
    RunNote,
    RunStartedAt,
    RunCompletedAt,
    RunCreatedAt,
    RunUpdatedAt,
};

enum SectionField { SectionId, SectionTitle, SectionItems };
enum ItemField { ItemId, ItemText, ItemDone, ItemDoneAt };
enum ScheduleField { ScheduleRecurrence, ScheduleNextDate, ScheduleOccurrence, SchedulePaused };

class ChecklistSchemas {
public:
    static constexpr int NameLimit = 120;
    static constexpr int DescriptionLimit = 2000;
    static constexpr int SectionTitleLimit = 120;
    static constexpr int ItemTextLimit = 300;
    static constexpr int NoteLimit = 5000;

    static records::Schema checklistTemplate();
    static records::Schema templateSection();
    static records::Schema templateItem();
    static records::Schema schedule();
    static records::Schema run();
    static records::Schema runSection();
    static records::Schema runItem();

    // Fills the `checklistTemplates` and `checklistRuns` slots of the
    // catalogue of kinds.
    static void registerKinds();

    // The eight template colours in order; a new template gets the one at
    // (number of templates) modulo 8.
    static const QStringList &colors();
    static QString offeredColor(qsizetype existingTemplates);

    // The template's schedule, or nothing without one (or when it does not
    // read).
    static std::optional<RecurrenceSchedule> scheduleOf(const records::Record &checklistTemplate);
    // The schedule as the template stores it ({recurrence, nextDate,
    // occurrence, paused}).
    static QVariantMap scheduleMap(const RecurrenceSchedule &schedule);
};

} // namespace quillor::checklists
