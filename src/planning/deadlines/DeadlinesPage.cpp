/*
 * QML-facing view of the deadlines. It recomputes rows, the attention list, the year grid and the
 * history from the deadline, note and task stores and today's date whenever QML reads them, and
 * re-emits changed when any of those sources change. The actions wrap store calls in try/catch and
 * report the outcome through toasts, with undo for mark done and delete. The editor helpers build
 * forms, validate them, manage reminder chips and hand the fields to save, which calls the store.
 * m_year and m_view hold the year shown and the chosen view.
 */
#include "DeadlinesPage.h"

#include "DeadlineRules.h"
#include "DeadlineStore.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "NoteStore.h"
#include "NoteText.h"
#include "PlanningSchemas.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QCollator>
#include <QLocale>

#include <cmath>

namespace quillor::deadlines {

namespace DF = planning::DeadlineField;
namespace HF = planning::DeadlineDoneField;
namespace NF = growth::NoteField;
using planning::PlanningSchemas;
using records::Record;
using records::Value;

namespace {

QVariantList intList(const QList<int> &values)
{
    QVariantList list;
    for (int value : values)
        list.append(value);
    return list;
}

// Removes repeats while keeping first order. A value that is not a number converts to 0.
QList<int> toInts(const QVariantList &values)
{
    QList<int> list;
    for (const QVariant &value : values) {
        if (!list.contains(value.toInt()))
            list.append(value.toInt());
    }
    return list;
}

QStringList texts(const Value &list)
{
    QStringList result;
    for (const Value &item : list.toList())
        result.append(item.toString());
    return result;
}

} // namespace

DeadlinesPage::DeadlinesPage(DeadlineStore &store, notes::NoteStore &notes, tasks::TaskStore &tasks,
                             const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_notes(notes)
    , m_tasks(tasks)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_year(formats.todayDate().year())
{
    // A state change also emits changed, so bindings that only watch changed refresh after a load.
    connect(&m_store, &DeadlineStore::stateChanged, this, [this] {
        Q_EMIT stateChanged();
        Q_EMIT changed();
    });
    connect(&m_store, &DeadlineStore::itemsChanged, this, &DeadlinesPage::changed);
    // Rows show the titles of linked notes and tasks, so edits in those stores must refresh the
    // page too.
    connect(&m_notes, &notes::NoteStore::itemsChanged, this, &DeadlinesPage::changed);
    connect(&m_tasks, &tasks::TaskStore::itemsChanged, this, &DeadlinesPage::changed);
    // Statuses and overdue flags depend on today, so a new day refreshes everything.
    connect(&m_formats, &settings::Formats::todayChanged, this, &DeadlinesPage::changed);
}

QString DeadlinesPage::state() const
{
    // Store status is reduced to three values: "error", "ready", and "loading" for anything else.
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString DeadlinesPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

int DeadlinesPage::total() const
{
    return int(m_store.deadlines().size());
}

int DeadlinesPage::attentionCount() const
{
    // Rebuilds the whole attention list just to count it.
    return int(DeadlineRules::attentionList(m_store.deadlines(), m_formats.todayDate()).size());
}

QString DeadlinesPage::subtitle() const
{
    if (m_store.deadlines().isEmpty())
        return QStringLiteral("Life admin: renewals, returns and expiry dates");
    // For example, 5 open deadlines with 2 needing attention read "5 open · 2 need attention".
    QString text = QStringLiteral("%1 open").arg(m_store.openCount());
    const int attention = attentionCount();
    if (attention == 1)
        text += QStringLiteral(" · 1 needs attention");
    else if (attention > 1)
        text += QStringLiteral(" · %1 need attention").arg(attention);
    return text;
}

void DeadlinesPage::setView(const QString &view)
{
    // Unknown views and re-setting the current view are ignored, so viewChanged fires only on a
    // real change.
    if (view == m_view || (view != QLatin1String("upcoming") && view != QLatin1String("year")
                           && view != QLatin1String("done")))
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

QVariantMap DeadlinesPage::rowOf(const Record &deadline) const
{
    const QDate date = deadline.at(DF::Date).toDate();
    const DeadlineRules::Category &category = DeadlineRules::category(deadline.text(DF::Category));
    const DeadlineRules::Status status = DeadlineRules::status(deadline, m_formats.todayDate());
    QVariantList notes;
    // Linked notes and tasks that no longer exist are skipped, so a deleted note simply drops out
    // of the row.
    for (const QString &noteId : texts(deadline.at(DF::NoteIds))) {
        const Record note = m_notes.findNote(noteId);
        if (!note.isNull()) {
            notes.append(QVariantMap { { QStringLiteral("id"), noteId },
                                       { QStringLiteral("title"),
                                         notes::NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)) } });
        }
    }
    QVariantList tasks;
    for (const QString &taskId : texts(deadline.at(DF::TaskIds))) {
        const Record task = m_tasks.findTask(taskId);
        if (!task.isNull()) {
            tasks.append(QVariantMap { { QStringLiteral("id"), taskId },
                                       { QStringLiteral("title"), task.text(tasks::Title) },
                                       { QStringLiteral("completed"), task.boolean(tasks::Completed) } });
        }
    }
    // The month name is always English and short, whatever the user's locale.
    return {
        { QStringLiteral("id"), deadline.id() },
        { QStringLiteral("title"), deadline.text(DF::Title) },
        { QStringLiteral("done"), deadline.boolean(DF::Done) },
        { QStringLiteral("month"), QLocale(QLocale::English).monthName(date.month(), QLocale::ShortFormat) },
        { QStringLiteral("day"), date.day() },
        { QStringLiteral("color"), QLatin1String(category.color) },
        { QStringLiteral("statusKind"), DeadlineRules::kindName(status.kind) },
        { QStringLiteral("statusLabel"), status.label },
        { QStringLiteral("dateText"), m_formats.date(deadline.text(DF::Date)) },
        { QStringLiteral("repeatText"),
          DeadlineRules::repeatText(deadline.text(DF::RepeatUnit), int(deadline.integer(DF::RepeatInterval))) },
        { QStringLiteral("categoryLabel"), QLatin1String(category.label) },
        { QStringLiteral("reminderText"), DeadlineRules::reminderText(DeadlineRules::reminderDays(deadline)) },
        { QStringLiteral("notes"), notes },
        { QStringLiteral("tasks"), tasks },
    };
}

QVariantMap DeadlinesPage::row(const QString &id) const
{
    const Record deadline = m_store.findDeadline(id);
    // An unknown id yields an empty map rather than a row.
    return deadline.isNull() ? QVariantMap {} : rowOf(deadline);
}

QVariantList DeadlinesPage::attention() const
{
    QVariantList rows;
    for (const Record &deadline : DeadlineRules::attentionList(m_store.deadlines(), m_formats.todayDate()))
        rows.append(rowOf(deadline));
    return rows;
}

// Open deadlines not in the attention list. Together with attention() and finished(), every
// deadline lands in exactly one of the three lists.
QList<Record> DeadlinesPage::openOthers() const
{
    QList<Record> result;
    const QDate today = m_formats.todayDate();
    for (const Record &deadline : m_store.deadlines()) {
        if (!deadline.boolean(DF::Done) && !DeadlineRules::needsAttention(deadline, today))
            result.append(deadline);
    }
    return result; // the store's order: by date, then title
}

QVariantList DeadlinesPage::later() const
{
    QVariantList rows;
    for (const Record &deadline : openOthers())
        rows.append(rowOf(deadline));
    return rows;
}

// Done deadlines, in store order: by due date, then title.
QVariantList DeadlinesPage::finished() const
{
    QVariantList rows;
    for (const Record &deadline : m_store.deadlines()) {
        if (deadline.boolean(DF::Done))
            rows.append(rowOf(deadline));
    }
    return rows;
}

QVariantList DeadlinesPage::history() const
{
    struct Entry {
        qint64 doneAt;
        QString id;
        QString title;
        QString due;
        QString doneIso;
    };
    QList<Entry> entries;
    // Flattens the history entries of all deadlines into one list of completions.
    for (const Record &deadline : m_store.deadlines()) {
        for (const Value &value : deadline.list(DF::History)) {
            const Record entry = value.toRecord();
            entries.append({ entry.at(HF::DoneAt).timestampMs(), deadline.id(), deadline.text(DF::Title),
                             entry.text(HF::DueDate), entry.text(HF::DoneAt) });
        }
    }
    // Newest completion first. The stable sort keeps store order for equal timestamps, and only
    // the first 100 become rows.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.doneAt > b.doneAt; });
    QVariantList rows;
    for (const Entry &entry : entries.mid(0, 100)) {
        rows.append(QVariantMap { { QStringLiteral("id"), entry.id },
                                  { QStringLiteral("title"), entry.title },
                                  { QStringLiteral("text"),
                                    QStringLiteral("Due %1 · done %2")
                                        .arg(m_formats.date(entry.due),
                                             m_formats.date(m_formats.dateOfMoment(entry.doneIso))) } });
    }
    return rows;
}

bool DeadlinesPage::isThisYear() const
{
    return m_year == m_formats.todayDate().year();
}

void DeadlinesPage::shiftYear(int by)
{
    // The year stays within 1..9998. changed is emitted as well, so months and yearCount re-read.
    m_year = qBound(1, m_year + by, 9998);
    Q_EMIT yearChanged();
    Q_EMIT changed();
}

void DeadlinesPage::thisYear()
{
    m_year = m_formats.todayDate().year();
    Q_EMIT yearChanged();
    Q_EMIT changed();
}

QString DeadlinesPage::yearCount() const
{
    // Runs the full year overview just to count it; e.g. one occurrence gives "1 date", seven give
    // "7 dates".
    const qsizetype n = DeadlineRules::yearOverview(m_store.deadlines(), m_year).size();
    return n == 1 ? QStringLiteral("1 date") : QStringLiteral("%1 dates").arg(n);
}

QVariantList DeadlinesPage::months() const
{
    const QDate today = m_formats.todayDate();
    QList<QVariantList> entries(12);
    // Occurrences arrive sorted by date then title, so each month's entries keep that order.
    for (const DeadlineRules::Occurrence &occurrence : DeadlineRules::yearOverview(m_store.deadlines(), m_year)) {
        entries[occurrence.date.month() - 1].append(QVariantMap {
            { QStringLiteral("id"), occurrence.deadline.id() },
            { QStringLiteral("day"), occurrence.date.day() },
            { QStringLiteral("color"), QLatin1String(DeadlineRules::category(occurrence.deadline.text(DF::Category)).color) },
            { QStringLiteral("title"), occurrence.deadline.text(DF::Title) },
            { QStringLiteral("done"), occurrence.done },
            { QStringLiteral("overdue"), !occurrence.done && occurrence.date < today },
        });
    }
    QVariantList result;
    const QLocale english(QLocale::English);
    for (int month = 1; month <= 12; ++month) {
        result.append(QVariantMap {
            { QStringLiteral("name"), english.standaloneMonthName(month, QLocale::LongFormat) },
            { QStringLiteral("current"), m_year == today.year() && month == today.month() },
            { QStringLiteral("entries"), entries[month - 1] },
        });
    }
    return result;
}

QVariantList DeadlinesPage::categories() const
{
    QVariantList list;
    for (const DeadlineRules::Category &category : DeadlineRules::categories()) {
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(category.value) },
                                  { QStringLiteral("label"), QLatin1String(category.label) },
                                  { QStringLiteral("color"), QLatin1String(category.color) } });
    }
    return list;
}

QVariantList DeadlinesPage::repeatOptions() const
{
    // The labels match repeatText for an interval of 1.
    return { QVariantMap { { QStringLiteral("value"), QStringLiteral("none") }, { QStringLiteral("label"), QStringLiteral("Once") } },
             QVariantMap { { QStringLiteral("value"), QStringLiteral("week") }, { QStringLiteral("label"), QStringLiteral("Weekly") } },
             QVariantMap { { QStringLiteral("value"), QStringLiteral("month") }, { QStringLiteral("label"), QStringLiteral("Monthly") } },
             QVariantMap { { QStringLiteral("value"), QStringLiteral("year") }, { QStringLiteral("label"), QStringLiteral("Yearly") } } };
}

void DeadlinesPage::navigate(const QString &path) const
{
    // Does nothing until the module has set the navigate callback.
    if (m_navigate)
        m_navigate(path);
}

// --- actions -----------------------------------------------------------------------

void DeadlinesPage::markDone(const QString &id)
{
    // A one-off deadline is now done and reads "“X” done". A repeating one has moved on and reads
    // "“X” done. Next: <date>". Undo writes the earlier record back whole.
    try {
        const DeadlineStore::Marked marked = m_store.markDone(id);
        const QString title = marked.after.text(DF::Title);
        const QString message = marked.after.boolean(DF::Done)
            ? QStringLiteral("“%1” done").arg(title)
            : QStringLiteral("“%1” done. Next: %2").arg(title, m_formats.date(marked.after.text(DF::Date)));
        const Record before = marked.before;
        m_toasts.undoable(message, [this, before] { m_store.restoreVersion(before); },
                          QStringLiteral("Marked as not done"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not mark it as done."));
    }
}

void DeadlinesPage::reopen(const QString &id)
{
    try {
        const Record reopened = m_store.reopen(id);
        m_toasts.success(QStringLiteral("“%1” is open again").arg(reopened.text(DF::Title)));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not reopen the deadline."));
    }
}

void DeadlinesPage::newLinkedNote(const QString &id)
{
    try {
        // The deadline is looked up first, so a missing one fails before any note is created.
        const Record deadline = m_store.findDeadline(id);
        if (deadline.isNull())
            throw Error::notFound(QStringLiteral("deadline"));
        const Record note = m_notes.createNote({ { QStringLiteral("title"), deadline.text(DF::Title) },
                                                 { QStringLiteral("tags"), QStringList { QStringLiteral("deadline") } } });
        try {
            m_store.linkNote(id, note.id());
        } catch (const Error &) {
            // A note nothing links to is not left behind.
            m_notes.discardNote(note.id());
            // Rethrown so the outer handler shows the error toast and the page does not navigate.
            throw;
        }
        navigate(QStringLiteral("/notes/") + note.id());
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not create the note."));
    }
}

void DeadlinesPage::newLinkedTask(const QString &id)
{
    try {
        const Record deadline = m_store.findDeadline(id);
        if (deadline.isNull())
            throw Error::notFound(QStringLiteral("deadline"));
        // The task takes the deadline's title and date as its title and due date. No list is
        // given.
        const Record task = m_tasks.createTask({ { QStringLiteral("title"), deadline.text(DF::Title) },
                                                 { QStringLiteral("dueDate"), deadline.text(DF::Date) } });
        try {
            m_store.linkTask(id, task.id());
        } catch (const Error &) {
            // The task is removed again if linking fails, so no unlinked task is left.
            m_tasks.deleteTasks({ task.id() });
            throw;
        }
        m_toasts.success(QStringLiteral("Task added to your Inbox, due %1").arg(m_formats.date(deadline.text(DF::Date))));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not create the task."));
    }
}

void DeadlinesPage::openNote(const QString &noteId)
{
    navigate(QStringLiteral("/notes/") + noteId);
}

void DeadlinesPage::openTask(const QString &taskId)
{
    // Goes to the inbox when the task is gone, has no list, or its list no longer exists.
    const Record task = m_tasks.findTask(taskId);
    const QString listId = task.isNull() ? QString() : task.text(tasks::ListId);
    navigate(listId.isEmpty() || m_tasks.findList(listId).isNull() ? QStringLiteral("/tasks/inbox")
                                                                   : QStringLiteral("/tasks/list/") + listId);
}

// --- the editor --------------------------------------------------------------------

QVariantMap DeadlinesPage::newForm(const QString &title) const
{
    // The same default reminders as DeadlineStore::create. The interval is text because the editor
    // edits it as typed text.
    return { { QStringLiteral("title"), title },
             { QStringLiteral("date"), m_formats.today() },
             { QStringLiteral("category"), QStringLiteral("other") },
             { QStringLiteral("repeatUnit"), QStringLiteral("year") },
             { QStringLiteral("repeatInterval"), QStringLiteral("1") },
             { QStringLiteral("reminderDays"), QVariantList { 14, 1 } },
             { QStringLiteral("notes"), QString() },
             { QStringLiteral("noteIds"), QVariantList {} },
             { QStringLiteral("taskIds"), QVariantList {} } };
}

QVariantMap DeadlinesPage::editForm(const QString &id) const
{
    // An unknown id gives an empty form.
    const Record deadline = m_store.findDeadline(id);
    if (deadline.isNull())
        return {};
    return { { QStringLiteral("title"), deadline.text(DF::Title) },
             { QStringLiteral("date"), deadline.text(DF::Date) },
             { QStringLiteral("category"), deadline.text(DF::Category) },
             { QStringLiteral("repeatUnit"), deadline.text(DF::RepeatUnit) },
             { QStringLiteral("repeatInterval"), QString::number(deadline.integer(DF::RepeatInterval)) },
             { QStringLiteral("reminderDays"), intList(DeadlineRules::reminderDays(deadline)) },
             { QStringLiteral("notes"), deadline.text(DF::Notes) },
             { QStringLiteral("noteIds"), deadline.variant(DF::NoteIds) },
             { QStringLiteral("taskIds"), deadline.variant(DF::TaskIds) } };
}

QVariantMap DeadlinesPage::formErrors(const QVariantMap &form) const
{
    // One message per failing field. An empty map means the form is valid, which is the test save
    // uses.
    QVariantMap errors;
    const QString title = form.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty())
        errors.insert(QStringLiteral("title"), QStringLiteral("Give the deadline a name."));
    else if (title.size() > PlanningSchemas::DeadlineTitleLimit)
        errors.insert(QStringLiteral("title"), QStringLiteral("Keep the name under 120 characters."));
    if (!QDate::fromString(form.value(QStringLiteral("date")).toString(), Qt::ISODate).isValid())
        errors.insert(QStringLiteral("date"), QStringLiteral("Choose a date."));
    // The interval is checked only for repeating units. For example, "abc" gives "Enter a
    // number.", "2.5" gives "Use a whole number." and "0" gives "At least 1."
    if (form.value(QStringLiteral("repeatUnit")).toString() != QLatin1String("none")) {
        const QString typed = form.value(QStringLiteral("repeatInterval")).toString().trimmed();
        bool ok = false;
        const double number = typed.toDouble(&ok);
        if (typed.isEmpty() || !ok || !std::isfinite(number))
            errors.insert(QStringLiteral("repeatInterval"), QStringLiteral("Enter a number."));
        else if (number != std::floor(number))
            errors.insert(QStringLiteral("repeatInterval"), QStringLiteral("Use a whole number."));
        else if (number < 1)
            errors.insert(QStringLiteral("repeatInterval"), QStringLiteral("At least 1."));
        else if (number > PlanningSchemas::MaxRepeatInterval)
            errors.insert(QStringLiteral("repeatInterval"), QStringLiteral("At most 99."));
    }
    if (form.value(QStringLiteral("notes")).toString().trimmed().size() > PlanningSchemas::DeadlineNotesLimit)
        errors.insert(QStringLiteral("notes"), QStringLiteral("Keep the notes under 2,000 characters."));
    return errors;
}

bool DeadlinesPage::save(const QString &id, const QVariantMap &form)
{
    // An invalid form is refused without a toast, on the assumption that the dialog shows
    // formErrors itself.
    if (!formErrors(form).isEmpty())
        return false;
    QVariantMap fields = form;
    // The typed interval becomes an int; a one-off deadline always stores 1.
    const bool once = form.value(QStringLiteral("repeatUnit")).toString() == QLatin1String("none");
    fields.insert(QStringLiteral("repeatInterval"),
                  once ? 1 : int(form.value(QStringLiteral("repeatInterval")).toString().trimmed().toDouble()));
    try {
        // An empty id creates a deadline, and any other id updates it. The result tells the caller
        // whether the save went through.
        if (id.isEmpty()) {
            const Record created = m_store.create(fields);
            m_toasts.success(QStringLiteral("Deadline “%1” added").arg(created.text(DF::Title)));
        } else {
            m_store.update(id, fields);
            m_toasts.success(QStringLiteral("Deadline saved"));
        }
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save the deadline."));
        return false;
    }
}

QVariantList DeadlinesPage::reminderChips(const QVariantList &selected) const
{
    // The standard offsets, plus any selected offset that is not standard, shown smallest first;
    // e.g. a selected 45 adds a "45 days before" chip.
    QList<int> days = PlanningSchemas::standardReminderDays();
    const QList<int> chosen = toInts(selected);
    for (int day : chosen) {
        if (!days.contains(day))
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    QVariantList chips;
    for (int day : days) {
        chips.append(QVariantMap { { QStringLiteral("days"), day },
                                   { QStringLiteral("label"), DeadlineRules::reminderText(day) },
                                   { QStringLiteral("selected"), chosen.contains(day) } });
    }
    return chips;
}

QVariantList DeadlinesPage::toggleReminder(const QVariantList &selected, int days) const
{
    QList<int> chosen = toInts(selected);
    if (chosen.contains(days))
        chosen.removeAll(days);
    else
        chosen.append(days);
    // Largest first, then cut to MaxReminders, so toggling on one offset too many drops the
    // smallest.
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
    return intList(chosen.mid(0, PlanningSchemas::MaxReminders));
}

QVariantMap DeadlinesPage::addCustomReminder(const QVariantList &selected, const QString &typed) const
{
    bool ok = false;
    const QString text = typed.trimmed();
    // Whole numbers only: "2.5" fails toInt and gets the error message.
    const int days = text.toInt(&ok);
    if (!ok || days < 0 || days > PlanningSchemas::MaxReminderDays)
        return { { QStringLiteral("error"), QStringLiteral("Enter a whole number of days from 0 to 365.") } };
    QList<int> chosen = toInts(selected);
    // An offset already chosen returns the selection unchanged, with no error.
    if (chosen.contains(days))
        return { { QStringLiteral("days"), selected } };
    // Unlike toggleReminder, a full selection refuses the new offset instead of dropping the
    // smallest.
    if (chosen.size() >= PlanningSchemas::MaxReminders)
        return { { QStringLiteral("error"), QStringLiteral("You can have at most 8 reminders.") } };
    chosen.append(days);
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
    return { { QStringLiteral("days"), intList(chosen) } };
}

QString DeadlinesPage::unitWord(const QString &unit, const QString &interval) const
{
    // Singular only when the text is exactly "1" after trimming, so "01" reads as plural. Any unit
    // other than week or month gets year words.
    const bool one = interval.trimmed() == QLatin1String("1");
    if (unit == QLatin1String("week"))
        return one ? QStringLiteral("week") : QStringLiteral("weeks");
    if (unit == QLatin1String("month"))
        return one ? QStringLiteral("month") : QStringLiteral("months");
    return one ? QStringLiteral("year") : QStringLiteral("years");
}

QVariantList DeadlinesPage::noteChoices() const
{
    QVariantList choices;
    for (const Record &note : m_notes.notes()) {
        choices.append(QVariantMap {
            { QStringLiteral("id"), note.id() },
            { QStringLiteral("label"), notes::NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)) },
            { QStringLiteral("hint"),
              QStringLiteral("Edited ") + m_formats.date(m_formats.dateOfMoment(note.text(NF::UpdatedAt))) } });
    }
    return choices;
}

QVariantList DeadlinesPage::taskChoices(const QVariantList &linked) const
{
    QStringList linkedIds;
    for (const QVariant &value : linked)
        linkedIds.append(value.toString());
    QVariantList choices;
    // Completed tasks are offered only when already linked, so an existing link stays visible and
    // can be removed.
    for (const Record &task : m_tasks.tasks()) {
        if (task.boolean(tasks::Completed) && !linkedIds.contains(task.id()))
            continue;
        const Record list = m_tasks.findList(task.text(tasks::ListId));
        // The hint shows the list name, or "Inbox" when the list is not found, followed by the
        // relative due day when there is one.
        QString hint = list.isNull() ? QStringLiteral("Inbox") : list.text(tasks::ListName);
        if (!task.at(tasks::DueDate).isEmptyValue())
            hint += QStringLiteral(" · ") + m_formats.relativeDay(task.text(tasks::DueDate));
        choices.append(QVariantMap { { QStringLiteral("id"), task.id() },
                                     { QStringLiteral("label"), task.text(tasks::Title) },
                                     { QStringLiteral("hint"), hint } });
    }
    return choices;
}

QString DeadlinesPage::deleteTitle(const QString &id) const
{
    return QStringLiteral("Delete “%1”?").arg(m_store.findDeadline(id).text(DF::Title));
}

void DeadlinesPage::deleteDeadline(const QString &id)
{
    try {
        // The record is read before removal so the toast can still name it. Undo restores the
        // returned ChangeSet.
        const Record deadline = m_store.findDeadline(id);
        const collections::ChangeSet removed = m_store.remove({ id });
        m_toasts.undoable(QStringLiteral("Deadline “%1” deleted").arg(deadline.text(DF::Title)),
                          [this, removed] { m_store.restore(removed); }, QStringLiteral("Deadline restored"));
    } catch (const Error &error) {
        m_toasts.error(error);
    }
}

void DeadlinesPage::reload()
{
    // Without a key there is nothing to load.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

} // namespace quillor::deadlines
