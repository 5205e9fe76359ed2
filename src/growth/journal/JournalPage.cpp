/*
 * Shows one journal day and edits its entry as a form that saves itself. m_date is the day shown
 * and m_formDate the day the form belongs to; rebuildForm copies the store's entry for m_date into
 * the form fields and sets m_formDate. Each edit goes through formEdited, which serialises the
 * form into compact JSON for Autosave. Autosave holds save() to write and formValid() as a gate;
 * save() writes through JournalStore::autosaveEntry and keeps the written record in m_formEntry.
 * Store signals run refresh(), which rebuilds the day-to-mood map behind the streak, calendar and
 * week summary.
 */
#include "JournalPage.h"

#include "Autosave.h"
#include "CalendarText.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "HabitStore.h"
#include "JournalStore.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

namespace quillor::journal {

using growth::GrowthSchemas;
using records::CalendarText;
using records::Record;
using records::Value;
namespace J = growth::JournalField;

namespace {

// rebuildForm pairs the i-th key with the review record's i-th field, so this order decides which
// stored answer lands under which key.
const QStringList &reviewKeys()
{
    static const QStringList keys { QStringLiteral("wins"), QStringLiteral("challenges"), QStringLiteral("lessons"),
                                    QStringLiteral("focus") };
    return keys;
}

// Every key is present with an empty string, and JournalRules::isEmpty treats a review of blank
// prompts as empty, so starting a review alone does not create a new day's entry.
QVariantMap emptyReview()
{
    QVariantMap review;
    for (const QString &key : reviewKeys())
        review.insert(key, QString());
    return review;
}

// Returns the day count parseDate writes into a value that starts at 0; whether the parse
// succeeded is not reported.
qint32 daysOf(const QString &date)
{
    qint32 days = 0;
    CalendarText::parseDate(date, days);
    return days;
}

// The length check of 10 plus a successful parse make the text comparison with today follow date
// order, e.g. "2026-03-09" <= "2026-03-14", as long as today is in the same form.
bool validPastDate(const QString &date, const QString &today)
{
    qint32 days = 0;
    return date.size() == 10 && CalendarText::parseDate(date, days) && date <= today;
}

// The English locale is fixed, so day and month names do not follow the system language.
QString englishDate(const QString &date, const QString &format)
{
    return QLocale(QLocale::English).toString(CalendarText::dateFromDays(daysOf(date)), format);
}

} // namespace

JournalPage::JournalPage(JournalStore &store, const tasks::TaskStore &tasks, const habits::HabitStore &habits,
                         const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_tasks(tasks)
    , m_habits(habits)
    , m_formats(formats)
    , m_toasts(toasts)
{
    // save is what writes the entry and formValid is handed over alongside it, so the form's
    // length limits can hold a write back.
    m_autosave = new Autosave(
        toasts, [this] { save(); }, [this] { return formValid(); }, this);
    connect(m_autosave, &Autosave::statusChanged, this, &JournalPage::saveStatusChanged);
    // refresh runs before any rebuild so the streak and calendar already match the store's new
    // state.
    connect(&m_store, &JournalStore::stateChanged, this, [this] {
        Q_EMIT stateChanged();
        refresh();
        // Locked or reloading: the form lets go of the entry's text too
        // (what was pending was written when the lock began).
        if (!m_store.isReady() || !m_autosave->isPending())
            rebuildForm();
    });
    connect(&m_store, &JournalStore::itemsChanged, this, [this] {
        refresh();
        // The day's entry changed elsewhere (an import, a restore, another
        // device): the form follows unless the user is in the middle of an edit.
        if (!m_autosave->isPending() && m_autosave->status() != QLatin1String("saving")
            && m_store.entry(m_formDate) != m_formEntry)
            rebuildForm();
    });
    // The summary counts tasks and check-ins as they change.
    connect(&m_tasks, &tasks::TaskStore::itemsChanged, this, &JournalPage::entriesChanged);
    connect(&m_habits, &habits::HabitStore::itemsChanged, this, &JournalPage::entriesChanged);
    // A new today changes dayName, isToday and the streak; a change of formats can change the date
    // texts and the week start, so both signals fire in both cases.
    connect(&m_formats, &settings::Formats::todayChanged, this, [this] {
        Q_EMIT dayChanged();
        Q_EMIT entriesChanged();
    });
    connect(&m_formats, &settings::Formats::changed, this, [this] {
        Q_EMIT dayChanged();
        Q_EMIT entriesChanged();
    });
    // The form is not read from the store here; it is filled by rebuildForm, which open() and the
    // store's signals call.
    m_date = today();
    m_formDate = m_date;
    refresh();
}

JournalPage::~JournalPage() = default;

// Any store status other than "ready" or "error" is shown as "loading".
QString JournalPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("ready") || status == QLatin1String("error"))
        return status;
    return QStringLiteral("loading");
}

QString JournalPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

QString JournalPage::today() const
{
    return m_formats.today();
}

// Compares day counts: 0 gives "Today", -1 "Yesterday", anything else the English weekday name,
// e.g. "Monday".
QString JournalPage::dayName() const
{
    const qint32 ahead = daysOf(m_date) - daysOf(today());
    if (ahead == 0)
        return QStringLiteral("Today");
    if (ahead == -1)
        return QStringLiteral("Yesterday");
    return englishDate(m_date, QStringLiteral("dddd"));
}

QString JournalPage::dateText() const
{
    return englishDate(m_date, QStringLiteral("d MMMM yyyy"));
}

QString JournalPage::previousDate() const
{
    return CalendarText::formatDate(daysOf(m_date) - 1);
}

// Can name a day after today; open() sends such a day back to today.
QString JournalPage::nextDate() const
{
    return CalendarText::formatDate(daysOf(m_date) + 1);
}

bool JournalPage::endOfWeek() const
{
    return JournalRules::isEndOfWeek(daysOf(m_date), weekStartsOn());
}

int JournalPage::weekStartsOn() const
{
    return m_formats.weekStartsOn();
}

int JournalPage::streak() const
{
    return JournalRules::streak(m_days, daysOf(today()));
}

QString JournalPage::subtitle() const
{
    const int days = streak();
    return days > 0 ? QStringLiteral("%1-day writing streak").arg(days) : QStringLiteral("One entry per day");
}

bool JournalPage::hasEntry() const
{
    return !m_store.entry(m_date).isNull();
}

// Falls back from the text to the gratitude lines joined by ", ", then to "Weekly review" when
// only a review exists. Whitespace runs collapse to single spaces; past 80 UTF-16 units the text
// is cut to 80 plus "…", or to 79 when unit 80 starts a surrogate pair, so an emoji is never
// split.
QString JournalPage::snippetOf(const Record &entry) const
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString snippet = entry.text(J::Text).trimmed();
    if (snippet.isEmpty())
        snippet = entry.variant(J::Gratitude).toStringList().join(QStringLiteral(", "));
    if (snippet.trimmed().isEmpty() && !entry.at(J::Review).isEmptyValue())
        snippet = QStringLiteral("Weekly review");
    snippet = snippet.replace(space, QStringLiteral(" ")).trimmed();
    if (snippet.size() > 80) {
        int end = 80;
        if (snippet.at(end - 1).isHighSurrogate())
            --end;
        snippet = snippet.left(end) + QStringLiteral("…");
    }
    return snippet;
}

// Takes the first eight in the store's order; the store's comparator sorts ids descending, so
// these are the eight newest dates.
QVariantList JournalPage::recentEntries() const
{
    QVariantList list;
    for (const Record &entry : m_store.entries()) {
        if (list.size() == 8)
            break;
        const Value &mood = entry.at(J::Mood);
        // A missing mood, or one outside 1..5, shows the note symbol.
        const auto scale = mood.isEmptyValue() ? std::nullopt : JournalRules::mood(int(mood.toInt()));
        list.append(QVariantMap {
            { QStringLiteral("date"), entry.id() },
            { QStringLiteral("symbol"), scale ? scale->symbol : QStringLiteral("📝") },
            { QStringLiteral("dayName"), m_formats.relativeDay(entry.id()) },
            { QStringLiteral("snippet"), snippetOf(entry) },
        });
    }
    return list;
}

QVariantMap JournalPage::weekSummary() const
{
    const WeekSummary summary = JournalRules::weekSummary(daysOf(m_date), weekStartsOn(), m_formats.zone(), m_days,
                                                          m_tasks.tasks(), m_habits.habits());
    QVariantList days;
    for (int i = 0; i < 7; ++i) {
        const qint32 day = summary.start + i;
        const auto scale = JournalRules::mood(summary.moods[size_t(i)]);
        days.append(QVariantMap {
            { QStringLiteral("date"), CalendarText::formatDate(day) },
            { QStringLiteral("initial"),
              QLocale(QLocale::English).toString(CalendarText::dateFromDays(day), QStringLiteral("ddd")).left(1) },
            { QStringLiteral("symbol"), scale ? scale->symbol : QStringLiteral("·") },
            { QStringLiteral("label"), scale ? scale->label : QString() },
        });
    }
    // Stays "–" when no day of the week has a mood. Otherwise, e.g. moods 4 and 5 give "4.5"
    // followed by the symbol for 5, because nearestMood rounds half up.
    QString average = QStringLiteral("–");
    if (summary.averageMood) {
        average = QLocale(QLocale::English).toString(*summary.averageMood, 'f', 1) + QLatin1Char(' ')
            + JournalRules::mood(summary.nearestMood)->symbol;
    }
    return {
        { QStringLiteral("title"),
          QStringLiteral("Week of %1 to %2")
              .arg(m_formats.date(CalendarText::formatDate(summary.start)),
                   m_formats.date(CalendarText::formatDate(summary.end))) },
        { QStringLiteral("daysWritten"), QStringLiteral("%1/7").arg(summary.daysWritten) },
        { QStringLiteral("averageMood"), average },
        { QStringLiteral("tasksDone"), summary.tasksDone },
        { QStringLiteral("habitCheckins"), summary.habitCheckins },
        { QStringLiteral("days"), days },
    };
}

// One slot per gratitude line, empty where the line is fine, so QML can match error i to line i.
// The limit is measured after trimming, as the store trims before it cuts.
QStringList JournalPage::gratitudeErrors() const
{
    QStringList errors;
    for (const QString &line : m_gratitude) {
        errors.append(line.trimmed().size() > GrowthSchemas::GratitudeLineLimit
                          ? QStringLiteral("Keep each line under 300 characters.")
                          : QString());
    }
    return errors;
}

// Counts the untrimmed text in UTF-16 units.
QString JournalPage::textError() const
{
    return m_text.size() > GrowthSchemas::JournalTextLimit
        ? QStringLiteral("This entry is too long (50,000 characters max).")
        : QString();
}

// No review means no errors; only keys over the limit appear in the map.
QVariantMap JournalPage::reviewErrors() const
{
    QVariantMap errors;
    if (!m_review)
        return errors;
    for (const QString &key : reviewKeys()) {
        if (m_review->value(key).toString().size() > ReviewPromptLimit)
            errors.insert(key, QStringLiteral("Keep this under 5,000 characters."));
    }
    return errors;
}

bool JournalPage::formValid() const
{
    if (!textError().isEmpty() || !reviewErrors().isEmpty())
        return false;
    for (const QString &error : gratitudeErrors()) {
        if (!error.isEmpty())
            return false;
    }
    return true;
}

QString JournalPage::saveStatus() const
{
    return m_autosave->statusText();
}

QVariantList JournalPage::moods() const
{
    QVariantList list;
    for (const Mood &mood : JournalRules::moods()) {
        list.append(QVariantMap { { QStringLiteral("value"), mood.value },
                                  { QStringLiteral("symbol"), mood.symbol },
                                  { QStringLiteral("label"), mood.label },
                                  { QStringLiteral("color"), mood.color } });
    }
    return list;
}

QVariantList JournalPage::reviewPrompts() const
{
    return {
        QVariantMap { { "key", "wins" }, { "label", "Wins" }, { "hint", "What went well this week?" } },
        QVariantMap { { "key", "challenges" }, { "label", "Challenges" }, { "hint", "What was hard, and why?" } },
        QVariantMap { { "key", "lessons" }, { "label", "Lessons" }, { "hint", "What did you learn?" } },
        QVariantMap { { "key", "focus" }, { "label", "Next week's focus" }, { "hint", "What matters most next week?" } },
    };
}

// Returns early only when the day is already shown, the form belongs to it and the store is ready.
// The flush must come before rebuildForm, because save() writes to m_formDate, which rebuildForm
// changes. The flush result is not checked; the page moves on either way.
void JournalPage::open(const QString &routeDate)
{
    const QString date = validPastDate(routeDate, today()) ? routeDate : today();
    if (date == m_date && date == m_formDate && m_store.isReady())
        return;
    m_autosave->flush();
    m_date = date;
    Q_EMIT dayChanged();
    rebuildForm();
    Q_EMIT entriesChanged();
}

// An empty date also maps to "/journal".
QString JournalPage::pathOf(const QString &date) const
{
    return date == today() || date.isEmpty() ? QStringLiteral("/journal") : QStringLiteral("/journal/") + date;
}

// formRevision grows only here, while formChanged also fires on each keystroke, so QML can tell a
// reload from an edit.
void JournalPage::rebuildForm()
{
    m_formDate = m_date;
    const Record entry = m_store.entry(m_date);
    m_formEntry = entry;
    // A missing entry or an empty mood gives 0, the "no mood" value.
    m_mood = entry && !entry.at(J::Mood).isEmptyValue() ? int(entry.integer(J::Mood)) : 0;
    m_gratitude = entry ? entry.variant(J::Gratitude).toStringList() : QStringList {};
    // Pads to GrowthSchemas::GratitudeLines, so every input line has a slot even when the entry
    // stored fewer.
    while (m_gratitude.size() < GrowthSchemas::GratitudeLines)
        m_gratitude.append(QString());
    m_text = entry ? entry.text(J::Text) : QString();
    m_review.reset();
    if (entry && !entry.at(J::Review).isEmptyValue()) {
        const Record review = entry.record(J::Review);
        QVariantMap map;
        for (int i = 0; i < reviewKeys().size(); ++i)
            map.insert(reviewKeys().at(i), review.text(i));
        m_review = map;
    }
    m_autosave->reset(formValue());
    ++m_formRevision;
    Q_EMIT formChanged();
    Q_EMIT formRebuilt();
}

// Blank lines are dropped and the rest trimmed, so adding spaces to a gratitude line yields the
// same value. The date is part of the value, so identical fields on another day give a different
// value.
QByteArray JournalPage::formValue() const
{
    QJsonArray lines;
    for (const QString &line : m_gratitude) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    QJsonObject value { { QStringLiteral("date"), m_formDate },
                        { QStringLiteral("mood"), m_mood },
                        { QStringLiteral("gratitude"), lines },
                        { QStringLiteral("text"), m_text },
                        { QStringLiteral("review"),
                          m_review ? QJsonValue(QJsonObject::fromVariantMap(*m_review)) : QJsonValue() } };
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

void JournalPage::formEdited()
{
    Q_EMIT formChanged();
    m_autosave->changed(formValue());
}

// Mood 0 goes out as an invalid QVariant and the store stores no mood. autosaveEntry returns a
// null record when it skips an empty new entry; m_formEntry is then left as it was.
void JournalPage::save()
{
    const Record saved = m_store.autosaveEntry(m_formDate, m_mood > 0 ? QVariant(m_mood) : QVariant(), m_gratitude,
                                               m_text, m_review ? QVariant(*m_review) : QVariant());
    if (saved)
        m_formEntry = saved;
}

// Choosing the current mood again clears it, and out-of-range values clear it too: mood 3, choose
// 3 gives 0; choose 4 gives 4; choose 7 gives 0.
void JournalPage::chooseMood(int value)
{
    m_mood = value == m_mood || value < 1 || value > 5 ? 0 : value;
    formEdited();
}

void JournalPage::setGratitude(int line, const QString &text)
{
    // Out-of-range lines and unchanged text return early, so no edit is reported.
    if (line < 0 || line >= m_gratitude.size() || m_gratitude.at(line) == text)
        return;
    m_gratitude[line] = text;
    formEdited();
}

void JournalPage::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    formEdited();
}

void JournalPage::startReview()
{
    if (m_review)
        return;
    m_review = emptyReview();
    formEdited();
}

void JournalPage::removeReview()
{
    if (!m_review)
        return;
    m_review.reset();
    formEdited();
}

void JournalPage::setReviewField(const QString &key, const QString &text)
{
    // Ignored when no review is started, when the key is not a review key, or when the text is
    // unchanged.
    if (!m_review || !reviewKeys().contains(key) || m_review->value(key).toString() == text)
        return;
    m_review->insert(key, text);
    formEdited();
}

bool JournalPage::flush()
{
    return m_autosave->flush();
}

int JournalPage::moodOf(const QString &date) const
{
    const auto found = m_days.constFind(daysOf(date));
    // -1 when the text is not 10 characters long or the parsed day has no entry.
    if (date.size() != 10 || found == m_days.constEnd())
        return -1;
    return found.value();
}

QString JournalPage::moodColor(int value) const
{
    const auto scale = JournalRules::mood(value);
    return scale ? scale->color : QString();
}

// Flushes first, so an entry typed moments ago already exists and can be deleted. Returns empty
// both when the flush fails and when the day has no entry.
QString JournalPage::prepareDelete()
{
    if (!m_autosave->flush() || !hasEntry())
        return {};
    return QStringLiteral("Your entry for %1 will be deleted. You can undo this right after.")
        .arg(m_formats.date(m_date));
}

void JournalPage::deleteEntry()
{
    try {
        // The returned ChangeSet is captured by value in the undo action, and restore() writes it
        // back. The form is rebuilt after both the delete and the restore.
        const collections::ChangeSet removed = m_store.deleteEntry(m_date);
        rebuildForm();
        m_toasts.undoable(
            QStringLiteral("Journal entry deleted"),
            [this, removed] {
                m_store.restore(removed);
                rebuildForm();
            },
            QStringLiteral("Journal entry restored"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the entry."));
    }
}

void JournalPage::reload()
{
    // Without a key nothing is loaded.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

// m_days maps day counts to moods and feeds streak, moodOf and weekSummary; the revision bump
// makes the calendar ask moodOf again.
void JournalPage::refresh()
{
    m_days = JournalRules::daysOf(m_store.entries());
    ++m_revision;
    Q_EMIT entriesChanged();
}

} // namespace quillor::journal
