/*
 * Backs the task editor dialog. It keeps the form as a map of mostly text values (m_form), the id
 * of the task being edited, and a map of per-field error messages. startNew or startEdit fill the
 * form through reset. set, toggleWeekday and the subtask methods change it, clear the errors they
 * make stale and emit formChanged. save runs validate, turns the form into store fields through
 * fields() and ruleFields(), calls createTask or updateTask, and maps the store's validation
 * errors back onto form fields. Changes to lists or to formats re-emit the option signals.
 */
#include "TaskEditorController.h"

#include "TaskSchemas.h"
#include "TaskStore.h"
#include "WholeNumber.h"

#include "CalendarDate.h"
#include "Error.h"
#include "Formats.h"
#include "Recurrence.h"
#include "TimeOfDay.h"
#include "Toasts.h"

#include <algorithm>

namespace quillor::tasks {

using records::Record;
using settings::CalendarDate;
using settings::TimeOfDay;

namespace {

// Form values of the repeat and end choices. "never" is used by both the repeat and the endType
// fields.
const QString Never = QStringLiteral("never");
const QString Custom = QStringLiteral("custom");
const QString OnDate = QStringLiteral("onDate");
const QString AfterCount = QStringLiteral("afterCount");

// Every dropdown entry is a map of the stored value and the shown label.
QVariantMap choice(const QString &value, const QString &label)
{
    return { { QStringLiteral("value"), value }, { QStringLiteral("label"), label } };
}

// A missing field reads as an empty string.
QString text(const QVariantMap &form, const char *field)
{
    return form.value(QLatin1String(field)).toString();
}

// Only the keys listed here are accepted by set(). Interval and end count are kept as text, so
// what the user types stays as typed until validate reads it.
QVariantMap emptyForm()
{
    return {
        { QStringLiteral("title"), QString() },
        { QStringLiteral("notes"), QString() },
        { QStringLiteral("listId"), QString() },
        { QStringLiteral("priority"), QStringLiteral("none") },
        { QStringLiteral("dueDate"), QString() },
        { QStringLiteral("time"), QString() },
        { QStringLiteral("repeat"), Never },
        { QStringLiteral("interval"), QStringLiteral("1") },
        { QStringLiteral("unit"), QStringLiteral("weekly") },
        { QStringLiteral("weekdays"), QVariantList() },
        { QStringLiteral("endType"), Never },
        { QStringLiteral("endDate"), QString() },
        { QStringLiteral("endCount"), QString::number(TaskEditorController::DefaultEndCount) },
        { QStringLiteral("tags"), QStringList() },
        { QStringLiteral("subtasks"), QVariantList() },
        { QStringLiteral("newSubtask"), QString() },
    };
}

// Keeps ISO weekdays 1 to 7 without repeats, in ascending order. Non-numbers read as 0 and are
// dropped. Example: [7, 3, 9, 3] gives [3, 7].
QList<int> weekdaysOf(const QVariant &value)
{
    QList<int> days;
    for (const QVariant &day : value.toList()) {
        const int number = day.toInt();
        if (number >= 1 && number <= 7 && !days.contains(number))
            days.append(number);
    }
    std::sort(days.begin(), days.end());
    return days;
}

QVariantList variantList(const QList<int> &numbers)
{
    QVariantList list;
    for (int number : numbers)
        list.append(number);
    return list;
}

// The repeat fields of a stored rule: the choice is "custom" when the rule
// says more than the plain choices can (an interval other than 1, or
// weekdays on a weekly rule).
void loadRule(QVariantMap &form, const RecurrenceRule &rule)
{
    const QString freq = RecurrenceRule::frequencyName(rule.freq);
    // Example: weekly with interval 1 and no weekdays loads as "weekly". Interval 2 loads as
    // "custom" with the unit "weekly".
    const bool custom = rule.interval != 1
        || (rule.freq == RecurrenceRule::Frequency::Weekly && !rule.weekdays.isEmpty());
    form.insert(QStringLiteral("repeat"), custom ? Custom : freq);
    form.insert(QStringLiteral("interval"), QString::number(rule.interval));
    form.insert(QStringLiteral("unit"), freq);
    form.insert(QStringLiteral("weekdays"), variantList(rule.weekdays));
    form.insert(QStringLiteral("endType"), RecurrenceRule::endTypeName(rule.end.type));
    // The end date and end count are written only for their own end type; otherwise they keep the
    // empty-form defaults.
    if (rule.end.type == RecurrenceEnd::Type::OnDate)
        form.insert(QStringLiteral("endDate"), CalendarDate::fromDate(rule.end.date));
    if (rule.end.type == RecurrenceEnd::Type::AfterCount)
        form.insert(QStringLiteral("endCount"), QString::number(rule.end.count));
}

} // namespace

TaskEditorController::TaskEditorController(
    TaskStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_form(emptyForm())
{
    // Only a change to lists affects the options here, through the list choices. Other kinds are
    // ignored.
    connect(&store, &collections::CombinedStore::itemsChanged, this, [this](int kind) {
        if (kind == TaskStore::ListsKind)
            Q_EMIT optionsChanged();
    });
    // Formats drive the time text, the weekday order and the dates in the summary, so both the
    // options and the form are re-announced.
    connect(&formats, &settings::Formats::changed, this, [this] {
        Q_EMIT optionsChanged();
        Q_EMIT formChanged();
    });
}

// --- texts and choices -------------------------------------------------------------------

QString TaskEditorController::dialogTitle() const
{
    return editing() ? QStringLiteral("Edit task") : QStringLiteral("New task");
}

QString TaskEditorController::submitText() const
{
    return editing() ? QStringLiteral("Save") : QStringLiteral("Add task");
}

QString TaskEditorController::timePlaceholder() const
{
    // Shows the sample time in the user's chosen time format.
    return m_formats.time(QStringLiteral("14:30"));
}

QVariantList TaskEditorController::listChoices() const
{
    // Inbox comes first with an empty id; fields() turns an empty listId into null.
    QVariantList choices { choice(QString(), QStringLiteral("Inbox")) };
    for (const Record &list : m_store.lists())
        choices.append(choice(list.id(), list.text(ListName)));
    return choices;
}

QVariantList TaskEditorController::priorityChoices() const
{
    QVariantList choices;
    for (const QString &priority : TaskSchemas::priorities())
        choices.append(choice(priority, TaskSchemas::priorityLabel(priority)));
    return choices;
}

QVariantList TaskEditorController::repeatChoices() const
{
    return {
        choice(Never, QStringLiteral("Never")),
        choice(QStringLiteral("daily"), QStringLiteral("Every day")),
        choice(QStringLiteral("weekly"), QStringLiteral("Every week")),
        choice(QStringLiteral("monthly"), QStringLiteral("Every month")),
        choice(QStringLiteral("yearly"), QStringLiteral("Every year")),
        choice(Custom, QStringLiteral("Custom…")),
    };
}

QVariantList TaskEditorController::unitChoices() const
{
    return {
        choice(QStringLiteral("daily"), QStringLiteral("day(s)")),
        choice(QStringLiteral("weekly"), QStringLiteral("week(s)")),
        choice(QStringLiteral("monthly"), QStringLiteral("month(s)")),
        choice(QStringLiteral("yearly"), QStringLiteral("year(s)")),
    };
}

QVariantList TaskEditorController::endChoices() const
{
    return {
        choice(Never, QStringLiteral("Never")),
        choice(OnDate, QStringLiteral("On a date")),
        choice(AfterCount, QStringLiteral("After a number of times")),
    };
}

QVariantList TaskEditorController::weekdayChoices() const
{
    QVariantList choices;
    // The weekday buttons follow the user's first day of the week.
    for (int day : recurrence::weekdayOrder(m_formats.weekStartsOn())) {
        choices.append(QVariantMap {
            { QStringLiteral("day"), day },
            { QStringLiteral("label"), recurrence::weekdayAbbreviation(day) },
        });
    }
    return choices;
}

bool TaskEditorController::repeating() const
{
    // Any choice other than "never" counts as repeating, including "custom".
    return text(m_form, "repeat") != Never;
}

int TaskEditorController::subtasksTotal() const
{
    return int(m_form.value(QStringLiteral("subtasks")).toList().size());
}

int TaskEditorController::subtasksDone() const
{
    const QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    return int(std::count_if(subtasks.cbegin(), subtasks.cend(), [](const QVariant &subtask) {
        return subtask.toMap().value(QStringLiteral("done")).toBool();
    }));
}

QString TaskEditorController::summary() const
{
    // Passes true so that a bad end count still gives a summary, with the end treated as never.
    // The summary is empty when there is no rule or when parsing the rule throws Error.
    const QVariantMap rule = ruleFields(true);
    if (rule.isEmpty())
        return QString();
    try {
        const RecurrenceRule parsed = RecurrenceRule::fromVariantMap(rule);
        const auto formatDate
            = [this](const QDate &date) { return m_formats.date(CalendarDate::fromDate(date)); };
        return recurrence::summary(parsed, m_formats.weekStartsOn(), formatDate)
            + QStringLiteral(". When you complete it, the next one is created automatically.");
    } catch (const Error &) {
        return QString();
    }
}

// --- starting ----------------------------------------------------------------------------

void TaskEditorController::reset(const QVariantMap &form, const QString &taskId)
{
    // Replaces the whole form and drops every error. An empty taskId makes a new task; otherwise
    // save updates this id.
    m_form = form;
    m_taskId = taskId;
    m_errors.clear();
    Q_EMIT formChanged();
    Q_EMIT errorsChanged();
}

void TaskEditorController::startNew(const QVariantMap &presets)
{
    QVariantMap form = emptyForm();
    const QString listId = presets.value(QStringLiteral("listId")).toString();
    // A preset list is kept only if it still exists, otherwise the task goes to Inbox. A due date
    // is kept only if valid.
    if (!listId.isEmpty() && !m_store.findList(listId).isNull())
        form.insert(QStringLiteral("listId"), listId);
    const QString dueDate = presets.value(QStringLiteral("dueDate")).toString();
    if (CalendarDate::isValid(dueDate))
        form.insert(QStringLiteral("dueDate"), dueDate);
    const QStringList tags = presets.value(QStringLiteral("tags")).toStringList();
    if (!tags.isEmpty())
        form.insert(QStringLiteral("tags"), tags);
    reset(form, QString());
}

bool TaskEditorController::startEdit(const QString &id)
{
    // A missing task gives an error toast and leaves the current form as it was.
    const Record task = m_store.findTask(id);
    if (task.isNull()) {
        m_toasts.error(QStringLiteral("That task no longer exists."));
        return false;
    }
    const QVariantMap record = task.toVariantMap();
    QVariantMap form = emptyForm();
    form.insert(QStringLiteral("title"), task.text(Title));
    form.insert(QStringLiteral("notes"), task.text(Notes));
    const QString listId = record.value(QStringLiteral("listId")).toString();
    // A task whose list no longer exists shows as Inbox.
    form.insert(QStringLiteral("listId"), m_store.findList(listId).isNull() ? QString() : listId);
    form.insert(QStringLiteral("priority"), record.value(QStringLiteral("priority")));
    form.insert(QStringLiteral("tags"), record.value(QStringLiteral("tags")).toStringList());
    form.insert(QStringLiteral("dueDate"), record.value(QStringLiteral("dueDate")).toString());
    const QString dueTime = record.value(QStringLiteral("dueTime")).toString();
    // The stored time is shown in the user's format.
    form.insert(QStringLiteral("time"), dueTime.isEmpty() ? QString() : m_formats.time(dueTime));
    // Without a rule, the repeat fields keep their "never" defaults.
    if (const std::optional<RecurrenceRule> rule = TaskSchemas::ruleOf(task))
        loadRule(form, *rule);
    QVariantList subtasks;
    // Each subtask is cut down to id, title and done, with its id carried along; addSubtask uses
    // an empty id instead.
    for (const QVariant &subtask : record.value(QStringLiteral("subtasks")).toList()) {
        const QVariantMap map = subtask.toMap();
        subtasks.append(QVariantMap {
            { QStringLiteral("id"), map.value(QStringLiteral("id")) },
            { QStringLiteral("title"), map.value(QStringLiteral("title")) },
            { QStringLiteral("done"), map.value(QStringLiteral("done")).toBool() },
        });
    }
    form.insert(QStringLiteral("subtasks"), subtasks);
    reset(form, task.id());
    return true;
}

// --- editing -----------------------------------------------------------------------------

void TaskEditorController::set(const QString &field, const QVariant &value)
{
    // Subtasks change only through the subtask methods. Unknown fields are ignored.
    if (!m_form.contains(field) || field == QLatin1String("subtasks"))
        return;
    // Weekdays are filtered and sorted, tags become a string list, and everything else is stored
    // as text.
    QVariant stored = value;
    if (field == QLatin1String("weekdays"))
        stored = variantList(weekdaysOf(value));
    else if (field == QLatin1String("tags"))
        stored = value.toStringList();
    else
        stored = value.toString();
    // An unchanged value emits nothing and leaves its error in place.
    if (m_form.value(field) == stored)
        return;
    m_form.insert(field, stored);
    clearError(field);
    // Errors that depend on the due date are cleared. Emptying the date also empties the time,
    // which validate allows only with a date.
    if (field == QLatin1String("dueDate")) {
        clearError(QStringLiteral("repeat"));
        clearError(QStringLiteral("endDate"));
        if (stored.toString().isEmpty()) {
            m_form.insert(QStringLiteral("time"), QString());
            clearError(QStringLiteral("time"));
        }
    }
    if (field == QLatin1String("repeat") || field == QLatin1String("unit")) {
        clearError(QStringLiteral("repeat"));
        clearError(QStringLiteral("interval"));
    }
    if (field == QLatin1String("endType")) {
        clearError(QStringLiteral("endDate"));
        clearError(QStringLiteral("endCount"));
    }
    Q_EMIT formChanged();
}

void TaskEditorController::toggleWeekday(int isoWeekday)
{
    if (isoWeekday < 1 || isoWeekday > 7)
        return;
    QList<int> days = weekdaysOf(m_form.value(QStringLiteral("weekdays")));
    if (days.contains(isoWeekday))
        days.removeAll(isoWeekday);
    else
        days.append(isoWeekday);
    std::sort(days.begin(), days.end());
    m_form.insert(QStringLiteral("weekdays"), variantList(days));
    Q_EMIT formChanged();
}

void TaskEditorController::addSubtask()
{
    // The text of the new-subtask input becomes a row with an empty id. The input is then cleared.
    const QString title = text(m_form, "newSubtask").trimmed();
    if (title.isEmpty())
        return;
    QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    subtasks.append(QVariantMap {
        { QStringLiteral("id"), QString() },
        { QStringLiteral("title"), title },
        { QStringLiteral("done"), false },
    });
    m_form.insert(QStringLiteral("subtasks"), subtasks);
    m_form.insert(QStringLiteral("newSubtask"), QString());
    clearError(QStringLiteral("newSubtask"));
    Q_EMIT formChanged();
}

void TaskEditorController::removeSubtask(int row)
{
    QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    if (row < 0 || row >= subtasks.size())
        return;
    subtasks.removeAt(row);
    m_form.insert(QStringLiteral("subtasks"), subtasks);
    // Messages of the rows below moved up with them; check again on save.
    for (const QString &key : m_errors.keys()) {
        if (key.startsWith(QLatin1String("subtasks.")))
            m_errors.remove(key);
    }
    // Emitted even when no subtask message was removed.
    Q_EMIT errorsChanged();
    Q_EMIT formChanged();
}

void TaskEditorController::setSubtask(int row, const QString &field, const QVariant &value)
{
    QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    if (row < 0 || row >= subtasks.size())
        return;
    QVariantMap subtask = subtasks.at(row).toMap();
    // Only the title and done fields of a row can be set; any other field is ignored.
    if (field == QLatin1String("title"))
        subtask.insert(field, value.toString());
    else if (field == QLatin1String("done"))
        subtask.insert(field, value.toBool());
    else
        return;
    // A value equal to the current one changes nothing and emits nothing.
    if (subtasks.at(row).toMap() == subtask)
        return;
    subtasks.replace(row, subtask);
    m_form.insert(QStringLiteral("subtasks"), subtasks);
    if (field == QLatin1String("title"))
        clearError(QStringLiteral("subtasks.%1").arg(row));
    Q_EMIT formChanged();
}

void TaskEditorController::finishTime()
{
    // Text that does not parse is left as typed, for validate to report.
    const TimeOfDay::Result parsed = TimeOfDay::parse(text(m_form, "time"));
    if (!parsed.isValid())
        return;
    set(QStringLiteral("time"), m_formats.time(parsed.time));
}

// --- checking and saving -----------------------------------------------------------------

void TaskEditorController::setError(const QString &field, const QString &message)
{
    // Emits nothing; callers emit errorsChanged once after a batch.
    m_errors.insert(field, message);
}

void TaskEditorController::clearError(const QString &field)
{
    // Signals only when a message was actually removed.
    if (m_errors.remove(field) > 0)
        Q_EMIT errorsChanged();
}

bool TaskEditorController::validate()
{
    // Every message is rebuilt from scratch, so errors fixed since the last check disappear.
    m_errors.clear();
    const QString title = text(m_form, "title").trimmed();
    // Lengths are measured after trimming, against the schema's title limit.
    if (title.isEmpty())
        setError(QStringLiteral("title"), QStringLiteral("Give the task a title."));
    else if (title.size() > TaskSchemas::TitleLimit)
        setError(QStringLiteral("title"), QStringLiteral("Keep the title under 200 characters."));

    if (text(m_form, "notes").trimmed().size() > TaskSchemas::NotesLimit)
        setError(QStringLiteral("notes"), QStringLiteral("Notes can be at most 5000 characters."));

    const QString dueDate = text(m_form, "dueDate");
    const QString time = text(m_form, "time").trimmed();
    // The time is checked only when one is entered. A valid time still needs a due date.
    if (!time.isEmpty()) {
        if (!TimeOfDay::parse(time).isValid())
            setError(QStringLiteral("time"), QStringLiteral("Use a time like 14:30."));
        else if (dueDate.isEmpty())
            setError(QStringLiteral("time"), QStringLiteral("Pick a date before adding a time."));
    }

    if (repeating()) {
        if (dueDate.isEmpty())
            setError(
                QStringLiteral("repeat"), QStringLiteral("Repeating tasks need a start date."));
        // Only the custom choice has an editable interval; the plain choices always use 1.
        if (text(m_form, "repeat") == Custom) {
            const WholeNumber interval
                = WholeNumber::read(text(m_form, "interval"), 1, IntervalLimit);
            if (!interval.ok())
                setError(QStringLiteral("interval"), interval.message);
        }
        const QString endType = text(m_form, "endType");
        if (endType == OnDate) {
            const QString endDate = text(m_form, "endDate");
            if (!CalendarDate::isValid(endDate))
                setError(QStringLiteral("endDate"), QStringLiteral("Pick an end date."));
            else if (!dueDate.isEmpty() && endDate < dueDate)
                setError(QStringLiteral("endDate"),
                    QStringLiteral("The end date must be on or after the due date."));
        } else if (endType == AfterCount) {
            const WholeNumber count = WholeNumber::read(text(m_form, "endCount"), 1, CountLimit);
            if (!count.ok())
                setError(QStringLiteral("endCount"), count.message);
        }
    }

    if (m_form.value(QStringLiteral("tags")).toStringList().size() > TagLimit)
        setError(QStringLiteral("tags"), QStringLiteral("Use at most 20 tags."));

    const QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    // A row's message is keyed "subtasks.<row>", for example "subtasks.2" for the third row. save
    // uses the same key for the store's errors.
    for (qsizetype row = 0; row < subtasks.size(); ++row) {
        const QString subtask = subtasks.at(row).toMap().value(QStringLiteral("title")).toString();
        if (subtask.trimmed().size() > TaskSchemas::TitleLimit)
            setError(QStringLiteral("subtasks.%1").arg(row),
                QStringLiteral("Keep subtasks under 200 characters."));
    }
    // The pending input is checked too, because subtaskList saves it as a last subtask.
    if (text(m_form, "newSubtask").trimmed().size() > TaskSchemas::TitleLimit)
        setError(
            QStringLiteral("newSubtask"), QStringLiteral("Keep subtasks under 200 characters."));

    // Emitted once after all checks.
    Q_EMIT errorsChanged();
    return m_errors.isEmpty();
}

// Returns an empty map when no rule can be built. Example: custom, unit "weekly", interval "2",
// weekdays [1, 3] gives {freq weekly, interval 2, weekdays [1, 3], end {type never}}.
QVariantMap TaskEditorController::ruleFields(bool forSummary) const
{
    const QString choiceName = text(m_form, "repeat");
    if (choiceName == Never)
        return {};
    const bool custom = choiceName == Custom;
    const QString freq = custom ? text(m_form, "unit") : choiceName;
    // An unknown frequency name gives no rule.
    if (!RecurrenceRule::frequencyFromName(freq))
        return {};
    int interval = 1;
    if (custom) {
        const WholeNumber read = WholeNumber::read(text(m_form, "interval"), 1, IntervalLimit);
        if (!read.ok())
            return {};
        interval = read.value;
    }
    QVariantMap rule {
        { QStringLiteral("freq"), freq },
        { QStringLiteral("interval"), interval },
    };
    if (custom && freq == QLatin1String("weekly"))
        rule.insert(QStringLiteral("weekdays"),
            variantList(weekdaysOf(m_form.value(QStringLiteral("weekdays")))));

    const QString dueDate = text(m_form, "dueDate");
    // Monthly and yearly rules remember the due date's day of the month. A due date on the 31st
    // gives anchorDay 31.
    if (freq == QLatin1String("monthly") || freq == QLatin1String("yearly")) {
        const QDate due = CalendarDate::toDate(dueDate);
        if (due.isValid())
            rule.insert(QStringLiteral("anchorDay"), due.day());
    }

    QVariantMap end { { QStringLiteral("type"), Never } };
    const QString endType = text(m_form, "endType");
    // An on-date end without a valid date falls back to never; validate reports that date before
    // any save.
    if (endType == OnDate && CalendarDate::isValid(text(m_form, "endDate"))) {
        end = { { QStringLiteral("type"), OnDate },
            { QStringLiteral("date"), text(m_form, "endDate") } };
    } else if (endType == AfterCount) {
        const WholeNumber count = WholeNumber::read(text(m_form, "endCount"), 1, CountLimit);
        if (count.ok())
            end = { { QStringLiteral("type"), AfterCount },
                { QStringLiteral("count"), count.value } };
        else if (!forSummary)
            return {};
    }
    rule.insert(QStringLiteral("end"), end);
    return rule;
}

QVariantList TaskEditorController::subtaskList() const
{
    QVariantList subtasks = m_form.value(QStringLiteral("subtasks")).toList();
    const QString pending = text(m_form, "newSubtask").trimmed();
    // A title typed but not yet added is saved as a last subtask without an id.
    if (!pending.isEmpty()) {
        subtasks.append(QVariantMap {
            { QStringLiteral("title"), pending },
            { QStringLiteral("done"), false },
        });
    }
    return subtasks;
}

QVariantMap TaskEditorController::fields() const
{
    // The due date is kept only if valid. The time is kept only with a valid date and a valid
    // time. The rule is kept only with a valid date. An empty listId becomes null.
    const QString dueDate = text(m_form, "dueDate");
    const bool dated = CalendarDate::isValid(dueDate);
    const TimeOfDay::Result time = TimeOfDay::parse(text(m_form, "time"));
    const QVariantMap rule = dated ? ruleFields(false) : QVariantMap();
    const QVariant null = QVariant::fromValue(nullptr);
    return {
        { QStringLiteral("title"), text(m_form, "title").trimmed() },
        { QStringLiteral("notes"), text(m_form, "notes").trimmed() },
        { QStringLiteral("listId"),
            text(m_form, "listId").isEmpty() ? null : m_form.value(QStringLiteral("listId")) },
        { QStringLiteral("priority"), text(m_form, "priority") },
        { QStringLiteral("tags"), m_form.value(QStringLiteral("tags")).toStringList() },
        { QStringLiteral("dueDate"), dated ? QVariant(dueDate) : null },
        { QStringLiteral("dueTime"), dated && time.isValid() ? QVariant(time.time) : null },
        { QStringLiteral("recurrence"), rule.isEmpty() ? null : QVariant(rule) },
        { QStringLiteral("subtasks"), subtaskList() },
    };
}

bool TaskEditorController::save()
{
    // Nothing reaches the store until every form check passes.
    if (!validate())
        return false;
    try {
        if (editing()) {
            m_store.updateTask(m_taskId, fields());
            m_toasts.success(QStringLiteral("Task saved"));
        } else {
            m_store.createTask(fields());
            m_toasts.success(QStringLiteral("Task added"));
        }
        return true;
    } catch (const Error &failure) {
        // The store's validation paths are mapped onto form fields. title, notes and tags map as
        // they are, "subtasks.2.title" becomes "subtasks.2", and any recurrence path maps to
        // repeat. Anything else falls through to a toast.
        if (failure.kind() == Error::Kind::Validation) {
            const QString path = failure.subKind();
            QString field;
            if (path == QLatin1String("title") || path == QLatin1String("notes")
                || path == QLatin1String("tags"))
                field = path;
            else if (path.startsWith(QLatin1String("subtasks.")))
                field = path.section(QLatin1Char('.'), 0, 1);
            else if (path.startsWith(QLatin1String("recurrence")))
                field = QStringLiteral("repeat");
            if (!field.isEmpty()) {
                setError(field, failure.message());
                Q_EMIT errorsChanged();
                return false;
            }
        }
        m_toasts.error(failure, QStringLiteral("Could not save the task."));
        return false;
    } catch (const std::exception &) {
        // Any other exception gives the generic message with no detail.
        m_toasts.error(QString(), QStringLiteral("Could not save the task."));
        return false;
    }
}

} // namespace quillor::tasks
