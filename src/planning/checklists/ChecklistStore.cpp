/*
 * Keeps checklist templates and runs in a CombinedStore. storeKinds supplies each kind's schema,
 * comparator and sort key, in the order of the Kind enum. Template writes pass editor sections
 * through withIds, and run edits go through updateRun, which checks for a key and then applies a
 * change callback. Tick operations use changeItems, which writes back only the sections whose
 * items changed. runSchedules is the periodic pass: it creates each due scheduled run unless one
 * already exists for that template and date, advances each due schedule, and commits both in a
 * single ChangeSet. A flag keeps a second pass from starting while one is running.
 */
#include "ChecklistStore.h"

#include "CalendarText.h"
#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "ManualOrder.h"
#include "Recurrence.h"

#include <QScopeGuard>
#include <QSet>

namespace quillor::checklists {

using collections::ChangeSet;
using collections::CollectionKind;
using collections::ManualOrder;
using records::Record;
using records::Value;
using records::ValueList;

namespace {

// Templates sort by order; ties go to the older createdAt.
bool templateBefore(const Record &a, const Record &b)
{
    if (a.number(TemplateOrder) != b.number(TemplateOrder))
        return a.number(TemplateOrder) < b.number(TemplateOrder);
    return a.at(TemplateCreatedAt).timestampMs() < b.at(TemplateCreatedAt).timestampMs();
}

// Runs sort by start time, newest first.
bool runBefore(const Record &a, const Record &b)
{
    return a.at(RunStartedAt).timestampMs() > b.at(RunStartedAt).timestampMs();
}

// Entry positions must match Kind: index 0 is Templates and index 1 is Runs. Each SortKey mirrors
// its comparator. Runs use the negated start time, so ascending keys give newest first: starts
// 2000 and 1000 become -2000 and -1000.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("checklistTemplates"), ChecklistSchemas::checklistTemplate(), templateBefore,
          QStringLiteral("checklist template"),
          [](const Record &t) {
              return collections::SortKey { t.number(TemplateOrder), double(t.at(TemplateCreatedAt).timestampMs()), 0,
                                            0 };
          } },
        { QStringLiteral("checklistRuns"), ChecklistSchemas::run(), runBefore, QStringLiteral("checklist"),
          [](const Record &r) { return collections::SortKey { -double(r.at(RunStartedAt).timestampMs()), 0, 0, 0 }; } },
    };
}

// Sections as the editor hands them, with ids made for those without.
QVariantList withIds(const QVariantList &sections)
{
    // Only id, title and items are kept from each section, and only id and text from each item, so
    // other keys the editor sends never reach a template.
    QVariantList result;
    for (const QVariant &sectionValue : sections) {
        QVariantMap section = sectionValue.toMap();
        // An existing id is kept so an edited section keeps its identity; an empty or absent id
        // gets a new one.
        if (section.value(QStringLiteral("id")).toString().isEmpty())
            section.insert(QStringLiteral("id"), records::Conventions::newId());
        QVariantList items;
        for (const QVariant &itemValue : section.value(QStringLiteral("items")).toList()) {
            QVariantMap item = itemValue.toMap();
            if (item.value(QStringLiteral("id")).toString().isEmpty())
                item.insert(QStringLiteral("id"), records::Conventions::newId());
            items.append(QVariantMap { { QStringLiteral("id"), item.value(QStringLiteral("id")) },
                                       { QStringLiteral("text"), item.value(QStringLiteral("text")).toString() } });
        }
        result.append(QVariantMap { { QStringLiteral("id"), section.value(QStringLiteral("id")) },
                                    { QStringLiteral("title"), section.value(QStringLiteral("title")).toString() },
                                    { QStringLiteral("items"), items } });
    }
    return result;
}

QVariantList oneEmptySection()
{
    return { QVariantMap { { QStringLiteral("id"), records::Conventions::newId() },
                           { QStringLiteral("title"), QString() },
                           { QStringLiteral("items"), QVariantList {} } } };
}

// Applies `change` to every item of a run; true when any item changed.
bool changeItems(Record &run, const std::function<bool(Record &item)> &change)
{
    // The whole section list is rebuilt and written back only when some item changed, so a run
    // with no changes is left untouched.
    ValueList sections = run.list(RunSections);
    bool any = false;
    for (Value &sectionValue : sections) {
        Record section = sectionValue.toRecord();
        ValueList items = section.list(SectionItems);
        bool sectionChanged = false;
        for (Value &itemValue : items) {
            Record item = itemValue.toRecord();
            if (change(item)) {
                // A changed item is put back into its list slot, then the list into its section,
                // and the section into the run.
                itemValue = Value(item);
                sectionChanged = true;
            }
        }
        if (sectionChanged) {
            section.set(SectionItems, Value(items));
            sectionValue = Value(section);
            any = true;
        }
    }
    if (any)
        run.set(RunSections, Value(sections));
    return any;
}

// A template id and an ISO date joined by a newline. runSchedules uses this key to find a run that
// already exists for a date.
QString runKey(const QString &templateId, const QString &date)
{
    return templateId + QLatin1Char('\n') + date;
}

} // namespace

// The base class gets its schemas straight from storeKinds. registerKinds additionally fills the
// shared catalogue.
ChecklistStore::ChecklistStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                               QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    ChecklistSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load checklists."));
}

QDate ChecklistStore::today() const
{
    return m_formats.todayDate();
}

int ChecklistStore::weekStartsOn() const
{
    return m_formats.weekStartsOn();
}

// Counts only runs whose status is "open"; finished runs are not counted.
int ChecklistStore::openRunCount() const
{
    int open = 0;
    for (const Record &run : runs()) {
        if (run.text(RunStatus) == QLatin1String("open"))
            ++open;
    }
    return open;
}

// --- templates ---------------------------------------------------------------------

Record ChecklistStore::createTemplate(const QString &name, const QString &color, const QVariantList &sections,
                                      const QVariantMap &schedule)
{
    // The key is checked before any values are built.
    requireKey();
    QVariantMap values {
        { QStringLiteral("name"), name },
        { QStringLiteral("color"), color.isEmpty() ? ChecklistSchemas::offeredColor(templates().size()) : color },
        { QStringLiteral("sections"), sections.isEmpty() ? oneEmptySection() : withIds(sections) },
        { QStringLiteral("order"), ManualOrder::next(templates(), TemplateOrder) },
    };
    // An empty map means no schedule, so the field is left out of the values.
    if (!schedule.isEmpty())
        values.insert(QStringLiteral("schedule"), schedule);
    return createIn(Templates, values);
}

Record ChecklistStore::updateTemplate(const QString &id, const QVariantMap &changes)
{
    requireKey();
    QVariantMap editable;
    // Only these fields are taken from `changes`. Order, ids and timestamps are ignored;
    // reordering goes through reorderTemplates.
    for (const char *field : { "name", "description", "color", "schedule" }) {
        const auto it = changes.constFind(QLatin1String(field));
        if (it != changes.cend())
            editable.insert(it.key(), it.value());
    }
    // Sections are normalised by withIds. Unlike createTemplate, an empty list stays empty here
    // and is not replaced by one section.
    const auto sections = changes.constFind(QStringLiteral("sections"));
    if (sections != changes.cend())
        editable.insert(sections.key(), withIds(sections->toList()));
    return updateIn(Templates, id, editable);
}

Record ChecklistStore::duplicateTemplate(const QString &id)
{
    // Ids are not copied, so withIds gives every section and item a new id. Tick state and the
    // schedule are not carried over.
    const Record original = require(Templates, id);
    QVariantList sections;
    for (const Value &sectionValue : original.list(TemplateSections)) {
        const Record section = sectionValue.toRecord();
        QVariantList items;
        for (const Value &itemValue : section.list(SectionItems))
            items.append(QVariantMap { { QStringLiteral("text"), itemValue.toRecord().text(ItemText) } });
        sections.append(QVariantMap { { QStringLiteral("title"), section.text(SectionTitle) },
                                      { QStringLiteral("items"), items } });
    }
    // A template with no sections gets one empty section, as createTemplate would give it.
    if (sections.isEmpty())
        sections = oneEmptySection();
    return createIn(Templates, QVariantMap {
                                   { QStringLiteral("name"), ChecklistRules::copyName(original.text(TemplateName)) },
                                   { QStringLiteral("description"), original.text(TemplateDescription) },
                                   { QStringLiteral("color"), original.text(TemplateColor) },
                                   { QStringLiteral("sections"), withIds(sections) },
                                   { QStringLiteral("order"), ManualOrder::next(templates(), TemplateOrder) },
                               });
}

Record ChecklistStore::deleteTemplate(const QString &id)
{
    // Returns the first Templates record in the resulting change set, or a default Record when
    // there is none. The result can be handed to restoreTemplate.
    return deleteIn(Templates, { id }).puts(Templates).value(0);
}

// The record is put back whole, with its id and fields.
void ChecklistStore::restoreTemplate(const Record &checklistTemplate)
{
    ChangeSet changes;
    changes.put(Templates, checklistTemplate);
    restore(changes);
}

Record ChecklistStore::setSchedule(const QString &id, const RecurrenceRule &rule, const QDate &start)
{
    requireKey();
    // The rule's own problem is thrown before the date check, so rule errors are reported first.
    if (const auto problem = rule.validate())
        throw *problem;
    if (!start.isValid())
        throw Error::validation(QStringLiteral("Pick a start date."), QStringLiteral("schedule.nextDate"));
    const RecurrenceSchedule schedule = recurrence::startSchedule(rule, start);
    return updateIn(Templates, id, { { QStringLiteral("schedule"), ChecklistSchemas::scheduleMap(schedule) } });
}

Record ChecklistStore::setSchedulePaused(const QString &id, bool paused)
{
    const Record current = require(Templates, id);
    auto schedule = ChecklistSchemas::scheduleOf(current);
    // Since scheduleOf also returns nothing for a schedule that does not read, an unreadable
    // schedule also reports "does not repeat".
    if (!schedule)
        throw Error::validation(QStringLiteral("This checklist does not repeat."), QStringLiteral("schedule"));
    schedule->paused = paused;
    return updateIn(Templates, id, { { QStringLiteral("schedule"), ChecklistSchemas::scheduleMap(*schedule) } });
}

QList<Record> ChecklistStore::reorderTemplates(const QStringList &ids)
{
    return reorderIn(Templates, ids, TemplateOrder, TemplateUpdatedAt);
}

// --- runs ----------------------------------------------------------------------------

Record ChecklistStore::startRun(const QString &templateId)
{
    const Record checklistTemplate = require(Templates, templateId);
    // No scheduledFor is passed, so manually started runs never block a scheduled run in
    // runSchedules.
    return createIn(Runs, ChecklistRules::runFromTemplate(checklistTemplate, clock().nowMs()));
}

Record ChecklistStore::updateRun(const QString &runId, const std::function<void(Record &)> &change)
{
    requireKey();
    // Every run edit, including tick, finish, reopen and note, passes the key check here.
    return updateIn(Runs, runId, change);
}

Record ChecklistStore::tick(const QString &runId, const QString &itemId, bool done)
{
    // Checks the run first, so a missing run gives the run's not-found error before any item
    // search.
    require(Runs, runId);
    // Unticking stores a null doneAt. Ticking an item that is already done still replaces its
    // doneAt with the current time.
    const Value doneAt = done ? Value::timestamp(clock().nowMs()) : Value(nullptr);
    bool found = false;
    const Record updated = updateRun(runId, [&](Record &run) {
        // changeItems' result is ignored; `found` records whether the id matched. An unknown item
        // id throws not-found for "item" from inside the change.
        changeItems(run, [&](Record &item) {
            if (item.text(ItemId) != itemId)
                return false;
            found = true;
            item.set(ItemDone, done);
            item.set(ItemDoneAt, doneAt);
            return true;
        });
        if (!found)
            throw Error::notFound(QStringLiteral("item"));
    });
    return updated;
}

Record ChecklistStore::tickAll(const QString &runId, bool done)
{
    // The run is captured before the change and returned instead of the updated run, so undo can
    // pass it to restoreTicks.
    const Record previous = require(Runs, runId);
    const Value doneAt = done ? Value::timestamp(clock().nowMs()) : Value(nullptr);
    updateRun(runId, [&](Record &run) {
        changeItems(run, [&](Record &item) {
            // Items already in the target state are skipped and keep their original doneAt.
            if (item.boolean(ItemDone) == done)
                return false;
            item.set(ItemDone, done);
            item.set(ItemDoneAt, doneAt);
            return true;
        });
    });
    return previous;
}

Record ChecklistStore::restoreTicks(const QString &runId, const Record &previous)
{
    // Maps each earlier item by id. Items missing from `previous`, such as ones added since, keep
    // their current state.
    QHash<QString, Record> before;
    for (const Value &sectionValue : previous.list(RunSections)) {
        for (const Value &itemValue : sectionValue.toRecord().list(SectionItems)) {
            const Record item = itemValue.toRecord();
            before.insert(item.text(ItemId), item);
        }
    }
    return updateRun(runId, [&](Record &run) {
        changeItems(run, [&](Record &item) {
            const auto it = before.constFind(item.text(ItemId));
            // Items whose done flag and doneAt both match are skipped. If nothing differs, the run
            // is not rewritten.
            if (it == before.cend() || (item.boolean(ItemDone) == it->boolean(ItemDone)
                                        && item.at(ItemDoneAt) == it->at(ItemDoneAt)))
                return false;
            item.set(ItemDone, it->boolean(ItemDone));
            item.set(ItemDoneAt, it->at(ItemDoneAt));
            return true;
        });
    });
}

Record ChecklistStore::finish(const QString &runId)
{
    // Finishing does not require every item to be ticked. Finishing again overwrites completedAt
    // with the new time.
    const Value now = Value::timestamp(clock().nowMs());
    return updateRun(runId, [&](Record &run) {
        run.set(RunStatus, QStringLiteral("done"));
        run.set(RunCompletedAt, now);
    });
}

Record ChecklistStore::reopen(const QString &runId)
{
    return updateRun(runId, [&](Record &run) {
        run.set(RunStatus, QStringLiteral("open"));
        // Reopening clears completedAt but keeps the item ticks.
        run.set(RunCompletedAt, Value(nullptr));
    });
}

bool ChecklistStore::saveNote(const QString &runId, const QString &note)
{
    const Record current = require(Runs, runId);
    // Exact comparison with no trimming. Equal text writes nothing, so updatedAt stays as it was.
    if (current.text(RunNote) == note)
        return false;
    updateRun(runId, [&](Record &run) { run.set(RunNote, note); });
    return true;
}

Record ChecklistStore::deleteRun(const QString &id)
{
    return deleteIn(Runs, { id }).puts(Runs).value(0);
}

void ChecklistStore::restoreRun(const Record &run)
{
    ChangeSet changes;
    changes.put(Runs, run);
    restore(changes);
}

// --- schedules -----------------------------------------------------------------------

QList<Record> ChecklistStore::runSchedules(const QDate &today)
{
    // Returns nothing while a pass is running, before the store is ready, without a key, or for an
    // invalid date.
    if (m_passRunning || !isReady() || !key() || !today.isValid())
        return {};
    m_passRunning = true;
    // The guard resets the flag on every exit, including when the commit throws.
    const auto done = qScopeGuard([this] { m_passRunning = false; });

    // Only runs with a scheduledFor count. Keys are also added as runs are created, which keeps
    // the pass from creating a second run for the same template and date.
    QSet<QString> keys;
    for (const Record &run : runs()) {
        if (!run.at(RunScheduledFor).isEmptyValue())
            keys.insert(runKey(run.text(RunTemplateId), run.text(RunScheduledFor)));
    }

    const qint64 nowMs = clock().nowMs();
    // These runs do not go through createIn, so the pass sets the id and timestamps itself. The
    // timestamp is given as text because the values pass through fromVariantStrict.
    const QString nowIso = records::CalendarText::formatTimestamp(nowMs);
    const records::Schema runSchema = ChecklistSchemas::run();
    const records::Schema scheduleSchema = ChecklistSchemas::schedule();
    QList<Record> created;
    QList<Record> advanced;
    for (const Record &checklistTemplate : templates()) {
        const auto schedule = ChecklistSchemas::scheduleOf(checklistTemplate);
        if (!schedule)
            continue;
        const recurrence::DueRun due = recurrence::dueRun(*schedule, today);
        // A template whose schedule is not due is neither given a run nor advanced.
        if (!due.runDate)
            continue;
        const QString key = runKey(checklistTemplate.id(), due.runDate->toString(Qt::ISODate));
        // When a run for that date already exists, no run is made, but the schedule still advances
        // so it moves past that date.
        if (!keys.contains(key)) {
            keys.insert(key);
            QVariantMap values = ChecklistRules::runFromTemplate(checklistTemplate, nowMs, due.runDate);
            values.insert(QStringLiteral("id"), records::Conventions::newId());
            values.insert(QStringLiteral("createdAt"), nowIso);
            values.insert(QStringLiteral("updatedAt"), nowIso);
            // fromVariantStrict runs before anything is committed.
            created.append(runSchema.fromVariantStrict(values));
        }
        Record updated = checklistTemplate;
        updated.set(TemplateSchedule,
                    Value(scheduleSchema.fromVariantStrict(ChecklistSchemas::scheduleMap(due.schedule))));
        // Each advanced template gets a new updatedAt.
        updated.set(TemplateUpdatedAt, Value::timestamp(nowMs));
        advanced.append(updated);
    }
    // Runs are only created alongside an advanced template, so an empty `advanced` means `created`
    // is empty too and nothing is written.
    if (advanced.isEmpty())
        return {};
    // New runs and advanced schedules go in one transaction: either both are
    // stored or neither, so a failed write can be retried by the next pass.
    ChangeSet changes;
    changes.put(Runs, created);
    changes.put(Templates, advanced);
    commit(changes);
    return created;
}

} // namespace quillor::checklists
