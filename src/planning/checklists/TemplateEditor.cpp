/*
 * Edits a checklist template through a form copy. open copies the name, description, colour and
 * sections (nested maps of ids, titles and item texts) from the store. Every setter and outliner
 * edit changes that copy and calls edited, which emits the form signals and passes a compact JSON
 * form of the fields to an Autosave; the Autosave calls save to write them back, but only while
 * nameError is empty. The schedule methods skip the form and read or write the stored template's
 * schedule through the store, parsing the dialog's fields in readScheduleForm. duplicate and start
 * flush first, and every failure ends in a toast.
 */
#include "TemplateEditor.h"

#include "Autosave.h"
#include "CalendarText.h"
#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "Recurrence.h"
#include "Toasts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quillor::checklists {

using records::Record;
using records::Value;

namespace {

// Keys shared by the form's section and item maps and by the sections handed to updateTemplate.
const QString Id = QStringLiteral("id");
const QString Title = QStringLiteral("title");
const QString Items = QStringLiteral("items");
const QString Text = QStringLiteral("text");

// Each new item gets a fresh id, so it keeps its identity through moves between sections.
QVariantMap newItem()
{
    return { { Id, records::Conventions::newId() }, { Text, QString() } };
}

// Converts a stored template's sections into the form's shape [{id, title, items: [{id, text}]}].
// Used on open, and by the undo of a removed section when the form holds another template.
QVariantList formSections(const Record &checklistTemplate)
{
    QVariantList sections;
    for (const Value &sectionValue : checklistTemplate.list(TemplateSections)) {
        const Record section = sectionValue.toRecord();
        QVariantList items;
        for (const Value &itemValue : section.list(SectionItems)) {
            const Record item = itemValue.toRecord();
            items.append(QVariantMap { { Id, item.text(ItemId) }, { Text, item.text(ItemText) } });
        }
        sections.append(QVariantMap { { Id, section.text(SectionId) }, { Title, section.text(SectionTitle) },
                                      { Items, items } });
    }
    return sections;
}

// A whole number in [low, high] from what the user typed, or nothing.
std::optional<int> wholeNumber(const QVariant &value, int low, int high)
{
    bool ok = false;
    // E.g. " 12 " gives 12. "1.5", "" and, with high 365, "400" all give nothing.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

} // namespace

TemplateEditor::TemplateEditor(ChecklistStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_autosave(new Autosave(
          toasts, [this] { save(); }, [this] { return nameError().isEmpty(); }, this))
{
    connect(m_autosave, &Autosave::statusChanged, this, &TemplateEditor::saveStatusChanged);
    // Item changes and date changes can alter the schedule line, state and footer, which read the
    // stored record.
    connect(&m_store, &ChecklistStore::itemsChanged, this, &TemplateEditor::storedChanged);
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &TemplateEditor::storedChanged);
    connect(&m_store.formats(), &settings::Formats::changed, this, &TemplateEditor::storedChanged);
}

TemplateEditor::~TemplateEditor() = default;

// Read fresh from the store on every call: null when nothing is open or the template has been
// deleted.
Record TemplateEditor::stored() const
{
    return m_id.isEmpty() ? Record() : m_store.findTemplate(m_id);
}

bool TemplateEditor::open(const QString &id)
{
    // Reopening the template already in the form keeps its pending edits untouched.
    if (id == m_id && !m_id.isEmpty() && !stored().isNull())
        return true;
    // close saves the previous template first. If the id has no template, the form stays empty and
    // found is false.
    close();
    const Record checklistTemplate = m_store.findTemplate(id);
    if (!checklistTemplate.isNull()) {
        m_id = id;
        m_name = checklistTemplate.text(TemplateName);
        m_description = checklistTemplate.text(TemplateDescription);
        m_color = checklistTemplate.text(TemplateColor);
        m_sections = formSections(checklistTemplate);
        // The autosave starts from the loaded form, so an unedited form does not count as a
        // change.
        m_autosave->reset(serialised());
    }
    Q_EMIT opened();
    Q_EMIT formChanged();
    Q_EMIT sectionsChanged();
    Q_EMIT storedChanged();
    return found();
}

void TemplateEditor::close()
{
    // Flushes only when a template is open.
    if (!m_id.isEmpty())
        flush();
    m_id.clear();
    m_name.clear();
    m_description.clear();
    m_color.clear();
    m_sections.clear();
    m_autosave->reset({});
    Q_EMIT opened();
    Q_EMIT formChanged();
    Q_EMIT sectionsChanged();
    Q_EMIT storedChanged();
}

void TemplateEditor::release(const QString &id)
{
    if (id == m_id)
        close();
}

bool TemplateEditor::flush()
{
    // A template deleted meanwhile has nothing left to save into.
    if (m_id.isEmpty() || stored().isNull())
        return true;
    return m_autosave->flush();
}

QByteArray TemplateEditor::serialised() const
{
    // These bytes are what the autosave receives on reset and on each edit.
    return QJsonDocument(QJsonObject::fromVariantMap(formChanges())).toJson(QJsonDocument::Compact);
}

QVariantMap TemplateEditor::formChanges() const
{
    // The whole form is sent on every save. The description is trimmed here, but the form keeps it
    // as typed.
    return {
        { QStringLiteral("name"), m_name },
        { QStringLiteral("description"), m_description.trimmed() },
        { QStringLiteral("color"), m_color },
        { QStringLiteral("sections"), m_sections },
    };
}

void TemplateEditor::save()
{
    if (m_id.isEmpty())
        return;
    m_store.updateTemplate(m_id, formChanges());
}

void TemplateEditor::edited(bool structural)
{
    // Edits are dropped while no template is open.
    if (m_id.isEmpty())
        return;
    // Only structural edits rebuild the section list; text edits leave QML fields in place, so
    // typing keeps its focus.
    if (structural)
        Q_EMIT sectionsChanged();
    Q_EMIT formChanged();
    m_autosave->changed(serialised());
}

QString TemplateEditor::nameError() const
{
    // Nothing open means no error, so a closed form reports no problem.
    if (m_id.isEmpty())
        return {};
    const QString problem = ChecklistsPage::nameProblem(m_name);
    return problem.isEmpty() ? problem : problem + QStringLiteral(" Changes are saved once it has a name.");
}

QString TemplateEditor::itemsText() const
{
    int count = 0;
    // Counts only items with non-blank text, e.g. "Milk", "  " and "Eggs" count as 2.
    for (const QVariant &section : m_sections) {
        for (const QVariant &item : section.toMap().value(Items).toList())
            count += item.toMap().value(Text).toString().trimmed().isEmpty() ? 0 : 1;
    }
    return ChecklistRules::count(count, QStringLiteral("item"));
}

bool TemplateEditor::canStart() const
{
    // Relies on itemsText starting with "0 " when no item has text.
    return found() && nameError().isEmpty() && !itemsText().startsWith(QLatin1String("0 "));
}

QString TemplateEditor::saveStatus() const
{
    return m_autosave->status();
}

QString TemplateEditor::saveStatusText() const
{
    return m_autosave->statusText();
}

QString TemplateEditor::scheduleState() const
{
    const auto schedule = ChecklistSchemas::scheduleOf(stored());
    if (!schedule)
        return {};
    // An ended schedule reports "finished" even when it is also paused.
    if (recurrence::scheduleEnded(*schedule))
        return QStringLiteral("finished");
    return schedule->paused ? QStringLiteral("paused") : QStringLiteral("active");
}

QString TemplateEditor::scheduleLine() const
{
    const Record checklistTemplate = stored();
    if (checklistTemplate.isNull() || ChecklistSchemas::scheduleOf(checklistTemplate) == std::nullopt)
        return QStringLiteral("Off. Turn it on to start a fresh copy automatically, e.g. every Sunday.");
    const settings::Formats &formats = m_store.formats();
    // The two callbacks render a date as a plain date and as a relative day used mid-sentence.
    return ChecklistRules::scheduleLine(
        checklistTemplate, m_store.weekStartsOn(),
        [&](const QDate &date) { return formats.date(date.toString(Qt::ISODate)); },
        [&](const QDate &date) { return midSentence(formats.relativeDay(date.toString(Qt::ISODate))); });
}

QString TemplateEditor::footer() const
{
    const Record checklistTemplate = stored();
    if (checklistTemplate.isNull())
        return {};
    const settings::Formats &formats = m_store.formats();
    // The created date comes from the stored record, not the form.
    return QStringLiteral("Editing the template never changes checklists you already started. Created %1.")
        .arg(formats.date(formats.dateOfMoment(checklistTemplate.text(TemplateCreatedAt))));
}

QStringList TemplateEditor::colors() const
{
    return ChecklistSchemas::colors();
}

QVariantList TemplateEditor::weekdayChoices() const
{
    QVariantList choices;
    // Weekdays are ordered from the store's week start, each with its abbreviation.
    for (int day : recurrence::weekdayOrder(m_store.weekStartsOn())) {
        choices.append(QVariantMap { { QStringLiteral("day"), day },
                                     { QStringLiteral("label"), recurrence::weekdayAbbreviation(day) } });
    }
    return choices;
}

// --- the outliner ----------------------------------------------------------------

bool TemplateEditor::validSection(int section) const
{
    // Guards every outliner call against stale indexes sent from QML.
    return section >= 0 && section < m_sections.size();
}

QVariantList TemplateEditor::itemsOf(int section) const
{
    // Returns a copy; callers change it and write it back with setItemsOf, since the nested maps
    // are values.
    return m_sections.at(section).toMap().value(Items).toList();
}

void TemplateEditor::setItemsOf(int section, const QVariantList &items)
{
    QVariantMap map = m_sections.at(section).toMap();
    map.insert(Items, items);
    m_sections[section] = map;
}

void TemplateEditor::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    edited(false);
}

void TemplateEditor::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    edited(false);
}

void TemplateEditor::setColor(const QString &color)
{
    // Colours outside the schema's palette are ignored.
    if (color == m_color || !ChecklistSchemas::colors().contains(color))
        return;
    m_color = color;
    edited(false);
}

void TemplateEditor::setSectionTitle(int section, const QString &title)
{
    if (!validSection(section))
        return;
    QVariantMap map = m_sections.at(section).toMap();
    if (map.value(Title).toString() == title)
        return;
    map.insert(Title, title);
    m_sections[section] = map;
    edited(false);
}

void TemplateEditor::setItemText(int section, int item, const QString &text)
{
    if (!validSection(section))
        return;
    QVariantList items = itemsOf(section);
    if (item < 0 || item >= items.size())
        return;
    QVariantMap map = items.at(item).toMap();
    if (map.value(Text).toString() == text)
        return;
    map.insert(Text, text);
    items[item] = map;
    setItemsOf(section, items);
    edited(false);
}

void TemplateEditor::insertItem(int section, int after)
{
    if (!validSection(section))
        return;
    QVariantList items = itemsOf(section);
    // after = -1 inserts at 0; after past the end appends, e.g. after 4 with 3 items gives 3.
    const int at = qBound(0, after + 1, int(items.size()));
    items.insert(at, newItem());
    setItemsOf(section, items);
    edited(true);
    Q_EMIT focusRequested(section, at);
}

void TemplateEditor::enterFromTitle(int section)
{
    if (!validSection(section))
        return;
    if (itemsOf(section).isEmpty()) {
        // A section with no items gets one at 0, which insertItem focuses.
        insertItem(section, -1);
        return;
    }
    Q_EMIT focusRequested(section, 0);
}

void TemplateEditor::removeEmptyItem(int section, int item)
{
    if (!validSection(section))
        return;
    QVariantList items = itemsOf(section);
    // Only text that is exactly empty qualifies, so an item of spaces stays.
    if (item < 0 || item >= items.size() || !items.at(item).toMap().value(Text).toString().isEmpty())
        return;
    items.removeAt(item);
    setItemsOf(section, items);
    edited(true);
    // Removing item 0 gives -1, which focuses the section's title.
    Q_EMIT focusRequested(section, item - 1);
}

// Removes regardless of text and requests no focus.
void TemplateEditor::removeItem(int section, int item)
{
    if (!validSection(section))
        return;
    QVariantList items = itemsOf(section);
    if (item < 0 || item >= items.size())
        return;
    items.removeAt(item);
    setItemsOf(section, items);
    edited(true);
}

void TemplateEditor::moveItem(int section, int item, int delta)
{
    if (!validSection(section))
        return;
    QVariantList items = itemsOf(section);
    const int to = item + delta;
    // Moves past either end are ignored, e.g. item 0 with delta -1 gives -1 and nothing happens.
    if (item < 0 || item >= items.size() || to < 0 || to >= items.size())
        return;
    items.move(item, to);
    setItemsOf(section, items);
    edited(true);
    Q_EMIT focusRequested(section, to);
}

void TemplateEditor::moveItemTo(int section, int item, int targetSection)
{
    if (!validSection(section) || !validSection(targetSection) || section == targetSection)
        return;
    QVariantList items = itemsOf(section);
    if (item < 0 || item >= items.size())
        return;
    // The item is appended at the end of the target section, and focus follows it there.
    const QVariant moved = items.takeAt(item);
    setItemsOf(section, items);
    QVariantList target = itemsOf(targetSection);
    target.append(moved);
    setItemsOf(targetSection, target);
    edited(true);
    Q_EMIT focusRequested(targetSection, int(target.size()) - 1);
}

QVariantList TemplateEditor::moveTargets(int section) const
{
    QVariantList targets;
    for (int s = 0; s < m_sections.size(); ++s) {
        if (s == section)
            continue;
        const QString title = m_sections.at(s).toMap().value(Title).toString().trimmed();
        targets.append(QVariantMap { { QStringLiteral("index"), s },
                                     { QStringLiteral("label"),
                                       title.isEmpty() ? QStringLiteral("section %1").arg(s + 1) : title } });
    }
    return targets;
}

void TemplateEditor::addSection()
{
    if (m_id.isEmpty())
        return;
    // A new section starts with one empty item, and its title gets the focus.
    m_sections.append(QVariantMap { { Id, records::Conventions::newId() }, { Title, QString() },
                                    { Items, QVariantList { newItem() } } });
    edited(true);
    Q_EMIT focusRequested(int(m_sections.size()) - 1, -1);
}

void TemplateEditor::removeSection(int section)
{
    if (!validSection(section))
        return;
    const QVariantMap removed = m_sections.takeAt(section).toMap();
    // The removal is saved like any edit. Undo is offered only when an item had non-blank text, so
    // removing an empty section is silent.
    edited(true);
    bool hadText = false;
    for (const QVariant &item : removed.value(Items).toList())
        hadText = hadText || !item.toMap().value(Text).toString().trimmed().isEmpty();
    if (!hadText)
        return;
    const QString title = removed.value(Title).toString().trimmed();
    const QString message = QStringLiteral("Section")
        + (title.isEmpty() ? QString() : QStringLiteral(" “%1”").arg(title)) + QStringLiteral(" removed");
    const QString id = m_id;
    m_toasts.undoable(
        message,
        [this, id, section, removed] {
            // With the same template still open, the section is reinserted into the form at its
            // old index, clamped to the current size.
            if (id == m_id) {
                m_sections.insert(qMin(section, int(m_sections.size())), removed);
                edited(true);
                return;
            }
            // Otherwise the section is written into the stored template directly, and undo fails
            // with not-found when that template is gone.
            const Record current = m_store.findTemplate(id);
            if (current.isNull())
                throw Error::notFound(QStringLiteral("checklist template"));
            QVariantList sections = formSections(current);
            sections.insert(qMin(section, int(sections.size())), removed);
            m_store.updateTemplate(id, { { QStringLiteral("sections"), sections } });
        },
        QStringLiteral("Section restored"));
}

void TemplateEditor::moveSection(int section, int delta)
{
    const int to = section + delta;
    if (!validSection(section) || !validSection(to))
        return;
    m_sections.move(section, to);
    edited(true);
    Q_EMIT focusRequested(to, -1);
}

QString TemplateEditor::titlePlaceholder(int section) const
{
    // One-based numbering, e.g. the second of three sections reads "Section 2 name".
    return m_sections.size() > 1 ? QStringLiteral("Section %1 name").arg(section + 1)
                                 : QStringLiteral("Section name (optional)");
}

// --- actions ---------------------------------------------------------------------

QString TemplateEditor::duplicate()
{
    if (m_id.isEmpty())
        return {};
    try {
        // An invalid name or a failed save ends in the same error toast as a store failure.
        if (!nameError().isEmpty() || !m_autosave->flush())
            throw Error::general(QString());
        const Record copy = m_store.duplicateTemplate(m_id);
        m_toasts.success(QStringLiteral("“%1” added").arg(copy.text(TemplateName)));
        return copy.id();
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not duplicate the template."));
        return {};
    }
}

QString TemplateEditor::start()
{
    // No action and no toast when the template cannot be started.
    if (!canStart())
        return {};
    try {
        if (!m_autosave->flush())
            throw Error::general(QString());
        // Answers the new run's id.
        return m_store.startRun(m_id).id();
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not start the checklist."));
        return {};
    }
}

void TemplateEditor::setPaused(bool paused)
{
    try {
        m_store.setSchedulePaused(m_id, paused);
        m_toasts.success(paused ? QStringLiteral("Schedule paused") : QStringLiteral("Schedule resumed"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the schedule."));
    }
}

void TemplateEditor::turnOffSchedule()
{
    const Record current = stored();
    if (current.isNull())
        return;
    const QVariant previous = current.at(TemplateSchedule).toVariant();
    const QString id = m_id;
    try {
        // A null value removes the schedule. The previous value is captured so undo can write it
        // back unchanged.
        m_store.updateTemplate(id, { { QStringLiteral("schedule"), QVariant::fromValue(nullptr) } });
        m_toasts.undoable(
            QStringLiteral("This checklist no longer repeats"),
            [this, id, previous] { m_store.updateTemplate(id, { { QStringLiteral("schedule"), previous } }); },
            QStringLiteral("Schedule restored"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the schedule."));
    }
}

QVariantMap TemplateEditor::scheduleForm() const
{
    const QDate today = m_store.today();
    // Defaults: weekly, every 1, starting today, never ending, with "10" ready for the count.
    // Numbers are strings because the dialog edits them as text.
    QVariantMap form {
        { QStringLiteral("freq"), QStringLiteral("weekly") },
        { QStringLiteral("interval"), QStringLiteral("1") },
        { QStringLiteral("weekdays"), QVariantList {} },
        { QStringLiteral("start"), today.toString(Qt::ISODate) },
        { QStringLiteral("endType"), QStringLiteral("never") },
        { QStringLiteral("endDate"), QString() },
        { QStringLiteral("count"), QStringLiteral("10") },
    };
    const auto schedule = ChecklistSchemas::scheduleOf(stored());
    if (!schedule)
        return form;
    const RecurrenceRule &rule = schedule->recurrence;
    QVariantList weekdays;
    for (int day : rule.weekdays)
        weekdays.append(day);
    form.insert(QStringLiteral("freq"), RecurrenceRule::frequencyName(rule.freq));
    form.insert(QStringLiteral("interval"), QString::number(rule.interval));
    form.insert(QStringLiteral("weekdays"), weekdays);
    // The start moves to the next due date only when that date is after today; otherwise it stays
    // today.
    if (schedule->nextDate > today)
        form.insert(QStringLiteral("start"), schedule->nextDate.toString(Qt::ISODate));
    form.insert(QStringLiteral("endType"), RecurrenceRule::endTypeName(rule.end.type));
    if (rule.end.type == RecurrenceEnd::Type::OnDate)
        form.insert(QStringLiteral("endDate"), rule.end.date.toString(Qt::ISODate));
    if (rule.end.type == RecurrenceEnd::Type::AfterCount)
        form.insert(QStringLiteral("count"), QString::number(rule.end.count));
    return form;
}

namespace {

// rule is set only when errors is empty; start is kept even when invalid.
struct ScheduleForm {
    std::optional<RecurrenceRule> rule;
    QDate start;
    QVariantMap errors;
};

ScheduleForm readScheduleForm(const QVariantMap &form)
{
    ScheduleForm result;
    RecurrenceRule rule;
    const auto freq = RecurrenceRule::frequencyFromName(form.value(QStringLiteral("freq")).toString());
    // An unknown frequency name falls back to daily.
    rule.freq = freq.value_or(RecurrenceRule::Frequency::Daily);
    const auto interval = wholeNumber(form.value(QStringLiteral("interval")), 1, 365);
    if (!interval)
        result.errors.insert(QStringLiteral("interval"), QStringLiteral("Use a whole number from 1 to 365."));
    rule.interval = interval.value_or(1);
    // Weekdays apply only to weekly rules. They are filtered to 1–7, duplicates are dropped, and
    // the rest sorted, e.g. [5, 1, 5, 9] gives [1, 5].
    if (rule.freq == RecurrenceRule::Frequency::Weekly) {
        for (const QVariant &day : form.value(QStringLiteral("weekdays")).toList()) {
            const int number = day.toInt();
            if (number >= 1 && number <= 7 && !rule.weekdays.contains(number))
                rule.weekdays.append(number);
        }
        std::sort(rule.weekdays.begin(), rule.weekdays.end());
    }
    result.start = QDate::fromString(form.value(QStringLiteral("start")).toString(), Qt::ISODate);
    if (!result.start.isValid())
        result.errors.insert(QStringLiteral("start"), QStringLiteral("Pick a start date."));
    // Any end type other than "onDate" or "afterCount" keeps the rule's default end.
    const QString endType = form.value(QStringLiteral("endType")).toString();
    if (endType == QLatin1String("onDate")) {
        const QDate end = QDate::fromString(form.value(QStringLiteral("endDate")).toString(), Qt::ISODate);
        if (!end.isValid())
            result.errors.insert(QStringLiteral("endDate"), QStringLiteral("Pick an end date."));
        else if (result.start.isValid() && end < result.start)
            result.errors.insert(QStringLiteral("endDate"),
                                 QStringLiteral("The end date must be on or after the start date."));
        // An invalid end date is still assigned, but the recorded error keeps the rule from being
        // returned.
        rule.end = RecurrenceEnd::onDate(end);
    } else if (endType == QLatin1String("afterCount")) {
        const auto count = wholeNumber(form.value(QStringLiteral("count")), 1, 999);
        if (!count)
            result.errors.insert(QStringLiteral("count"), QStringLiteral("Use a whole number from 1 to 999."));
        rule.end = RecurrenceEnd::afterCount(count.value_or(1));
    }
    if (result.errors.isEmpty())
        result.rule = rule;
    return result;
}

} // namespace

QVariantMap TemplateEditor::checkSchedule(const QVariantMap &form) const
{
    const ScheduleForm read = readScheduleForm(form);
    QString line;
    // The live line is built only for a valid form; otherwise it stays empty and only errors come
    // back.
    if (read.rule) {
        const settings::Formats &formats = m_store.formats();
        const RecurrenceSchedule first = recurrence::startSchedule(*read.rule, read.start);
        const QString firstDate = first.nextDate.toString(Qt::ISODate);
        line = recurrence::summary(first.recurrence, m_store.weekStartsOn(),
                                   [&](const QDate &date) { return formats.date(date.toString(Qt::ISODate)); })
            + QStringLiteral(". The first one appears ")
            + (firstDate == formats.today() ? QStringLiteral("today") : QStringLiteral("on ") + formats.date(firstDate))
            + QStringLiteral(".");
    }
    return { { QStringLiteral("errors"), read.errors }, { QStringLiteral("line"), line } };
}

bool TemplateEditor::saveSchedule(const QVariantMap &form)
{
    const ScheduleForm read = readScheduleForm(form);
    // An invalid form returns false with no toast; the dialog shows errors from checkSchedule.
    if (!read.rule)
        return false;
    // Read before saving, so the toast can tell a first schedule from an update.
    const bool first = !ChecklistSchemas::scheduleOf(stored()).has_value();
    try {
        m_store.setSchedule(m_id, *read.rule, read.start);
        m_toasts.success(first ? QStringLiteral("This checklist now repeats") : QStringLiteral("Schedule updated"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save the schedule."));
        return false;
    }
}

} // namespace quillor::checklists
