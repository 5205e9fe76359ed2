/*
 * Builds what the checklists page shows for QML and carries out its actions. refresh runs on store
 * item and state changes, on a new day and on settings changes. It rebuilds the open run cards,
 * template cards, history filters, finished count and subtitle in one pass and emits changed; the
 * property getters return these cached lists. Run cards turn timestamps into relative day texts
 * through two caches: zone offsets per UTC quarter hour, dropped when settings change, and day
 * texts, dropped on each refresh. History and recent runs are built on demand. Each action calls
 * the store in a try block, and a caught Error becomes an error toast with an empty id or false as
 * the answer.
 */
#include "ChecklistsPage.h"

#include "CalendarText.h"
#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "Error.h"
#include "Formats.h"
#include "Toasts.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>

namespace quillor::checklists {

using records::Record;
using records::Value;

// Only these three exact words are lowercased; a weekday name or a date is returned unchanged, so
// "Monday" stays "Monday".
QString midSentence(const QString &relativeDay)
{
    if (relativeDay == QLatin1String("Today") || relativeDay == QLatin1String("Tomorrow")
        || relativeDay == QLatin1String("Yesterday"))
        return relativeDay.toLower();
    return relativeDay;
}

ChecklistsPage::ChecklistsPage(ChecklistStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
{
    connect(&m_store, &ChecklistStore::itemsChanged, this, &ChecklistsPage::refresh);
    connect(&m_store, &ChecklistStore::stateChanged, this, &ChecklistsPage::refresh);
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &ChecklistsPage::refresh);
    // A settings change may change the time zone, so the cached offsets are dropped before the
    // refresh recomputes the cards.
    connect(&m_store.formats(), &settings::Formats::changed, this, [this] {
        m_offsets.clear();
        refresh();
    });
    refresh();
}

QString ChecklistsPage::state() const
{
    // Any status other than "error" and "ready" is shown as "loading".
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString ChecklistsPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

QVariantList ChecklistsPage::tabs() const
{
    const auto label = [](const QString &text, qsizetype n) {
        // The count is added only when positive, so "In progress (3)" but plain "Templates" when
        // there are none; History never shows a count.
        return n > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(n) : text;
    };
    return {
        QVariantMap { { QStringLiteral("value"), QStringLiteral("active") },
                      { QStringLiteral("label"), label(QStringLiteral("In progress"), m_active.size()) } },
        QVariantMap { { QStringLiteral("value"), QStringLiteral("templates") },
                      { QStringLiteral("label"), label(QStringLiteral("Templates"), m_templates.size()) } },
        QVariantMap { { QStringLiteral("value"), QStringLiteral("history") },
                      { QStringLiteral("label"), QStringLiteral("History") } },
    };
}

QString ChecklistsPage::tabFor(const QString &tab) const
{
    if (tab == QLatin1String("active") || tab == QLatin1String("templates") || tab == QLatin1String("history"))
        return tab;
    // Unknown or empty tab names fall back on the open runs found by the last refresh.
    return m_active.isEmpty() ? QStringLiteral("templates") : QStringLiteral("active");
}

QString ChecklistsPage::relativeOfMoment(const Value &moment) const
{
    constexpr qint64 quarterMs = 15 * 60 * 1000;
    const qint64 ms = moment.timestampMs();
    // Floor division into 15-minute quarters: for negative times the adjustment rounds toward
    // minus infinity, so -1 ms falls in quarter -1, not 0. The offset is looked up once at the
    // quarter's start and reused for every moment in it.
    const qint64 quarter = ms >= 0 ? ms / quarterMs : (ms - quarterMs + 1) / quarterMs;
    auto offset = m_offsets.constFind(quarter);
    if (offset == m_offsets.cend()) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(quarter * quarterMs, Qt::UTC);
        offset = m_offsets.insert(quarter, m_store.formats().zone().offsetFromUtc(start));
    }
    // Local time is the UTC time plus the offset in seconds times 1000, floored to a day index: an
    // offset of 3600 turns 23:30 UTC on day d into 00:30 on day d+1.
    const qint64 local = ms + qint64(*offset) * 1000;
    const qint64 msPerDay = records::CalendarText::MsPerDay;
    return relativeOfDay(qint32(local >= 0 ? local / msPerDay : (local - msPerDay + 1) / msPerDay));
}

QString ChecklistsPage::relativeOfDay(qint32 day) const
{
    const auto known = m_dayTexts.constFind(day);
    if (known != m_dayTexts.cend())
        return *known;
    // With today as day 100: day 101 is "tomorrow", day 99 is "yesterday", day 103 (ahead 3) is a
    // weekday name, and days 98 or 107 fall through to the formatted date.
    const qint32 ahead = day - m_today;
    QString text;
    if (ahead == 0)
        text = QStringLiteral("today");
    else if (ahead == 1)
        text = QStringLiteral("tomorrow");
    else if (ahead == -1)
        text = QStringLiteral("yesterday");
    else if (ahead >= 2 && ahead <= 6)
        text = m_store.formats().weekdayName(records::CalendarText::dateFromDays(day).dayOfWeek());
    else
        text = m_store.formats().date(records::CalendarText::formatDate(day));
    // The cached text stays valid until refresh clears it, because m_today only changes there.
    m_dayTexts.insert(day, text);
    return text;
}

QVariantMap ChecklistsPage::runCard(const Record &run) const
{
    // The "when" text depends on state: a finished run shows its completion day and how long it
    // took from start to completion; an open run with a scheduled day shows "Due"; any other run
    // shows when it started.
    const Progress progress = ChecklistRules::progress(run);
    const bool finished = run.text(RunStatus) == QLatin1String("done");
    QString when;
    QString took;
    if (finished) {
        when = QStringLiteral("Finished ") + relativeOfMoment(run.at(RunCompletedAt));
        took = QStringLiteral("took ")
            + ChecklistRules::duration(run.at(RunStartedAt).timestampMs(), run.at(RunCompletedAt).timestampMs());
    } else if (!run.at(RunScheduledFor).isEmptyValue()) {
        when = QStringLiteral("Due ") + relativeOfDay(run.at(RunScheduledFor).dateDays());
    } else {
        when = QStringLiteral("Started ") + relativeOfMoment(run.at(RunStartedAt));
    }
    // The fraction is 0.0 for a run with no items instead of dividing by zero; the percent comes
    // from Progress as computed there.
    return {
        { QStringLiteral("runId"), run.id() },
        { QStringLiteral("name"), run.text(RunName) },
        { QStringLiteral("runColor"), run.text(RunColor) },
        { QStringLiteral("percent"), progress.percent() },
        { QStringLiteral("finished"), finished },
        { QStringLiteral("progressText"), QStringLiteral("%1 of %2 done").arg(progress.done).arg(progress.total) },
        { QStringLiteral("whenText"), when },
        { QStringLiteral("tookText"), took },
        { QStringLiteral("fraction"), progress.total > 0 ? double(progress.done) / progress.total : 0.0 },
    };
}

QVariantMap ChecklistsPage::runCard(const QString &runId) const
{
    const Record run = m_store.findRun(runId);
    // An unknown id gives an empty map.
    return run.isNull() ? QVariantMap {} : runCard(run);
}

void ChecklistsPage::refresh()
{
    // The day texts are cleared first because they depend on m_today, which is read again just
    // below.
    m_dayTexts.clear();
    m_today = records::CalendarText::daysFromDate(m_store.today());
    m_active.clear();
    m_templates.clear();
    m_historyFilters.clear();
    m_finished = 0;
    // While the store is not ready, the lists stay empty, the finished count is 0 and the subtitle
    // counts zero templates.
    if (m_store.isReady()) {
        const settings::Formats &formats = m_store.formats();
        QHash<QString, int> openPerTemplate;
        // Finished runs per template id, and the name of the earliest
        // finished run of each (for templates deleted since). The views
        // point into the store's records, which outlive this refresh.
        QHash<QStringView, std::pair<qint64, QStringView>> earliestFinished;
        // Open runs become cards in the store's order and are counted per template id. Any status
        // other than "open" counts toward m_finished, whereas history() keeps only "done" runs.
        for (const Record &run : m_store.runs()) {
            if (run.at(RunStatus).textView() == u"open") {
                m_active.append(runCard(run));
                ++openPerTemplate[run.text(RunTemplateId)];
                continue;
            }
            ++m_finished;
            const QStringView templateId = run.at(RunTemplateId).textView();
            // A finished run without a template id is counted but gets no history filter.
            if (templateId.isEmpty())
                continue;
            const qint64 completed = run.at(RunCompletedAt).timestampMs();
            auto it = earliestFinished.find(templateId);
            // Keeps the smallest completion time per template; on equal times the run seen first
            // keeps its name, because the comparison is strict.
            if (it == earliestFinished.end())
                earliestFinished.insert(templateId, { completed, run.at(RunName).textView() });
            else if (completed < it->first)
                *it = { completed, run.at(RunName).textView() };
        }
        // Callbacks for ChecklistRules::scheduleLine: one formats a date through its ISO text, the
        // other gives the cached relative day text.
        const auto formatDate = [&](const QDate &date) { return formats.date(date.toString(Qt::ISODate)); };
        const auto relative = [&](const QDate &date) {
            return relativeOfDay(records::CalendarText::daysFromDate(date));
        };
        QSet<QStringView> named;
        m_historyFilters.append(QVariantMap { { QStringLiteral("value"), QString() },
                                              { QStringLiteral("label"), QStringLiteral("All checklists") } });
        for (const Record &checklistTemplate : m_store.templates()) {
            const int items = ChecklistRules::itemCount(checklistTemplate);
            // value() answers 0 for a template without open runs, which leaves its openText empty.
            const int open = openPerTemplate.value(checklistTemplate.id());
            m_templates.append(QVariantMap {
                { QStringLiteral("templateId"), checklistTemplate.id() },
                { QStringLiteral("name"), checklistTemplate.text(TemplateName) },
                { QStringLiteral("templateColor"), checklistTemplate.text(TemplateColor) },
                { QStringLiteral("itemCount"), items },
                { QStringLiteral("itemsText"), ChecklistRules::count(items, QStringLiteral("item")) },
                { QStringLiteral("openText"), open > 0 ? QStringLiteral("%1 in progress").arg(open) : QString() },
                { QStringLiteral("scheduleLine"),
                  ChecklistRules::scheduleLine(checklistTemplate, m_store.weekStartsOn(), formatDate, relative) },
            });
            const QStringView templateId = checklistTemplate.at(TemplateId).textView();
            // Live templates with finished runs become filters in template order after "All
            // checklists"; named records their ids so the next loop finds only templates that no
            // longer exist.
            if (earliestFinished.contains(templateId)) {
                named.insert(templateId);
                m_historyFilters.append(QVariantMap { { QStringLiteral("value"), checklistTemplate.id() },
                                                      { QStringLiteral("label"), checklistTemplate.text(TemplateName) } });
            }
        }
        // Templates deleted since get a filter labelled with the name of their earliest finished
        // run, sorted by that name and then by id, after all live templates.
        QList<std::pair<QString, QString>> deleted;
        for (auto it = earliestFinished.cbegin(); it != earliestFinished.cend(); ++it) {
            if (!named.contains(it.key()))
                deleted.append({ it->second.toString(), it.key().toString() });
        }
        std::sort(deleted.begin(), deleted.end());
        for (const auto &[name, id] : deleted) {
            m_historyFilters.append(
                QVariantMap { { QStringLiteral("value"), id }, { QStringLiteral("label"), name } });
        }
    }
    // The subtitle is the template count text, plus " · 2 in progress" when two runs are open.
    m_subtitle = ChecklistRules::count(int(m_templates.size()), QStringLiteral("template"));
    if (!m_active.isEmpty())
        m_subtitle += QStringLiteral(" · %1 in progress").arg(m_active.size());
    Q_EMIT changed();
}

QVariantList ChecklistsPage::history(const QString &templateId) const
{
    QList<Record> finished;
    for (const Record &run : m_store.runs()) {
        if (run.text(RunStatus) != QLatin1String("done"))
            continue;
        if (!templateId.isEmpty() && run.text(RunTemplateId) != templateId)
            continue;
        finished.append(run);
    }
    // Stable sort by descending completion time, so runs completed at the same moment keep the
    // store's order.
    std::stable_sort(finished.begin(), finished.end(), [](const Record &a, const Record &b) {
        return a.at(RunCompletedAt).timestampMs() > b.at(RunCompletedAt).timestampMs();
    });
    QVariantList cards;
    for (const Record &run : finished)
        cards.append(runCard(run));
    return cards;
}

QVariantList ChecklistsPage::recentRuns(const QString &templateId) const
{
    QVariantList cards;
    for (const Record &run : m_store.runs()) {
        // Open and finished runs alike are taken in the order m_store.runs() gives, stopping at
        // five cards.
        if (run.text(RunTemplateId) != templateId)
            continue;
        cards.append(runCard(run));
        if (cards.size() == 5)
            break;
    }
    return cards;
}

QString ChecklistsPage::nameProblem(const QString &name)
{
    // Checked after trimming, so a name of only spaces fails; the length is counted in UTF-16 code
    // units of the trimmed name.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Give the checklist a name.");
    if (trimmed.size() > ChecklistSchemas::NameLimit)
        return QStringLiteral("Keep the name under 120 characters.");
    return {};
}

QString ChecklistsPage::createTemplate(const QString &name)
{
    try {
        // On failure the empty QString reaches QML as "".
        return m_store.createTemplate(name).id();
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not create the checklist."));
        return {};
    }
}

QString ChecklistsPage::startRun(const QString &templateId)
{
    try {
        return m_store.startRun(templateId).id();
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not start the checklist."));
        return {};
    }
}

QString ChecklistsPage::duplicateTemplate(const QString &templateId)
{
    try {
        const Record copy = m_store.duplicateTemplate(templateId);
        m_toasts.success(QStringLiteral("“%1” added").arg(copy.text(TemplateName)));
        return copy.id();
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not duplicate the template."));
        return {};
    }
}

QVariantMap ChecklistsPage::deleteTemplateConfirmation(const QString &id) const
{
    return {
        { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findTemplate(id).text(TemplateName)) },
        { QStringLiteral("description"),
          QStringLiteral("The template and its schedule are deleted. Checklists you already ran stay in your history.") },
    };
}

bool ChecklistsPage::deleteTemplate(const QString &id)
{
    try {
        const Record removed = m_store.deleteTemplate(id);
        // The removed record is captured by value, so the undo can give it back to the store after
        // the deletion.
        m_toasts.undoable(QStringLiteral("“%1” deleted").arg(removed.text(TemplateName)),
                          [this, removed] { m_store.restoreTemplate(removed); }, QStringLiteral("Template restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the template."));
        return false;
    }
}

QVariantMap ChecklistsPage::deleteRunConfirmation(const QString &id) const
{
    return {
        { QStringLiteral("title"), QStringLiteral("Delete this checklist?") },
        { QStringLiteral("description"),
          QStringLiteral("“%1” and what you ticked off are removed from your history. The template stays.")
              .arg(m_store.findRun(id).text(RunName)) },
    };
}

bool ChecklistsPage::deleteRun(const QString &id)
{
    try {
        const Record removed = m_store.deleteRun(id);
        // As with templates, the deleted run is kept by value in the undo callback and handed back
        // to the store.
        m_toasts.undoable(QStringLiteral("Checklist deleted"), [this, removed] { m_store.restoreRun(removed); },
                          QStringLiteral("Checklist restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the checklist."));
        return false;
    }
}

void ChecklistsPage::reorderTemplates(int from, int to)
{
    QStringList ids;
    for (const Record &t : m_store.templates())
        ids.append(t.id());
    // Indices out of range, or equal ones, do nothing. move shifts the ids in between, so [a, b,
    // c] with from 0 and to 2 becomes [b, c, a].
    if (from < 0 || to < 0 || from >= ids.size() || to >= ids.size() || from == to)
        return;
    ids.move(from, to);
    try {
        m_store.reorderTemplates(ids);
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save the new order."));
    }
}

void ChecklistsPage::reload()
{
    // Without a key from the store there is nothing to load with, so nothing happens.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

} // namespace quillor::checklists
