/*
 * Backs the media list page and its dialogs. refresh runs on store item or state changes, on
 * format or today changes, and on goal-store changes. It rebuilds the year's finished subtitle,
 * the tag list and the per-item search texts, then the shown cards, the reading-goal card and the
 * in-progress list. Filter changes take the shorter path through refreshFilters, which only
 * re-filters and re-sorts the cards over the cached search rows. The dialog methods validate
 * forms, write through the store and report with toasts, with undo closures that hold the change
 * set or the earlier goal status.
 */
#include "MediaPage.h"

#include "MediaStore.h"

#include "Error.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GrowthSchemas.h"
#include "Toasts.h"

#include <QRegularExpression>

namespace quillor::media {

using records::Record;
using records::Value;
namespace MF = growth::MediaField;
namespace RF = growth::ReadingGoalField;
namespace GF = growth::GoalField;

namespace {

QString messageOf(const Error &error, const QString &fallback)
{
    // An error with no message falls back to the caller's text.
    return error.message().isEmpty() ? fallback : error.message();
}

} // namespace

MediaPage::MediaPage(MediaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_cards(new MediaCards(formats, this))
{
    connect(&m_store, &MediaStore::itemsChanged, this, &MediaPage::refresh);
    connect(&m_store, &MediaStore::stateChanged, this, &MediaPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &MediaPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &MediaPage::refresh);
    // Runs once here so every property holds data before the first change signal.
    refresh();
}

void MediaPage::setGoalStore(goals::GoalStore *goals)
{
    m_goals = goals;
    // A null goal store is allowed: the reading card then has no linked goal and the goal form
    // offers only "Not linked".
    if (m_goals)
        connect(m_goals, &goals::GoalStore::itemsChanged, this, &MediaPage::refresh);
    refresh();
}

QString MediaPage::state() const
{
    const QString status = m_store.status();
    // error passes through, ready stays ready, and any other store status reads as loading.
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString MediaPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool MediaPage::libraryEmpty() const
{
    // True only when the store has no items, unlike a filter that matches nothing.
    return m_store.items().isEmpty();
}

QString MediaPage::noMatchText() const
{
    const QString query = m_filters.search.trimmed();
    // The trimmed search text shows in the message; a blank search gives the filter-only text.
    if (!query.isEmpty())
        return QStringLiteral("No items match “%1” with these filters.").arg(query);
    return QStringLiteral("No items with these filters yet.");
}

void MediaPage::setFilter(const QString &name, const QString &value)
{
    // Empty kind or status means all, and empty sort means recent. Tag and search are kept as
    // given, and an unknown name changes nothing but still re-filters.
    if (name == QLatin1String("kind"))
        m_filters.kind = value.isEmpty() ? QStringLiteral("all") : value;
    else if (name == QLatin1String("status"))
        m_filters.status = value.isEmpty() ? QStringLiteral("all") : value;
    else if (name == QLatin1String("tag"))
        m_filters.tag = value;
    else if (name == QLatin1String("search"))
        m_filters.search = value;
    else if (name == QLatin1String("sort"))
        m_filters.sort = value.isEmpty() ? QStringLiteral("recent") : value;
    refreshFilters();
}

void MediaPage::clearFilters()
{
    m_filters = Filters();
    refreshFilters();
}

void MediaPage::showTag(const QString &tag)
{
    // Showing a tag resets kind, status and search but keeps the chosen sort.
    const QString sort = m_filters.sort;
    m_filters = Filters();
    m_filters.sort = sort;
    m_filters.tag = tag;
    refreshFilters();
}

QVariantMap MediaPage::kindTexts(const QString &kind) const
{
    return { { QStringLiteral("label"), MediaRules::kindLabel(kind) },
             { QStringLiteral("plural"), MediaRules::kindPlural(kind) },
             { QStringLiteral("creator"), MediaRules::creatorLabel(kind) },
             { QStringLiteral("color"), MediaRules::kindColor(kind) },
             { QStringLiteral("icon"), MediaRules::kindIcon(kind) },
             { QStringLiteral("location"), MediaRules::locationPlaceholder(kind) },
             { QStringLiteral("titlePlaceholder"), MediaRules::titlePlaceholder(kind) } };
}

QVariantList MediaPage::statusOptions(const QString &kind) const
{
    QVariantList options;
    // Every status uses the kind's label here, unlike the item page, which fixes the want label.
    for (const QString &status : growth::GrowthSchemas::mediaStatuses())
        options.append(QVariantMap { { QStringLiteral("value"), status },
                                     { QStringLiteral("label"), MediaRules::statusLabel(status, kind) } });
    return options;
}

QAbstractItemModel *MediaPage::cardModel() const
{
    return m_cards;
}

void MediaPage::refresh()
{
    // Nothing of the library stays in memory once the store is emptied (lock).
    if (m_store.items().isEmpty() || m_searchTexts.size() > m_store.items().size() * 2)
        m_searchTexts.clear();
    // By here the cache has also been dropped when it held more than twice as many texts as there
    // are items, for example 21 texts for 10 items, which sheds the texts of deleted items.
    const QList<Record> &items = m_store.items();
    const int year = m_formats.todayDate().year();

    // finishedIn returns one count per kind, in the order of mediaKinds. Kinds with none are
    // skipped; a count of 1 takes the kind label and others the plural, both lower-cased.
    const QList<int> finished = MediaRules::finishedIn(items, year);
    QStringList parts;
    const QStringList &kinds = growth::GrowthSchemas::mediaKinds();
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        if (finished[k] == 0)
            continue;
        const QString word = finished[k] == 1 ? MediaRules::kindLabel(kinds[k]) : MediaRules::kindPlural(kinds[k]);
        parts.append(QStringLiteral("%1 %2").arg(finished[k]).arg(word.toLower()));
    }
    // With nothing finished this year, the subtitle is empty.
    m_subtitle = parts.isEmpty() ? QString() : QStringLiteral("Finished this year: ") + parts.join(QStringLiteral(", "));

    m_tags = MediaRules::allTags(items);

    // The lower-cased search text of every item, in the store's order, made
    // once per change of the library: a keystroke then costs a substring
    // test per item.
    m_searchRows.clear();
    m_searchRows.reserve(items.size());
    for (const Record &item : items) {
        const qint64 stamp = item.at(MF::UpdatedAt).timestampMs();
        // Texts are cached by item id with the updatedAt stamp they were made from. An item's text
        // is rebuilt only when its stamp changes, so unchanged items cost a lookup.
        auto it = m_searchTexts.find(item.id());
        if (it == m_searchTexts.end() || it->first != stamp)
            it = m_searchTexts.insert(item.id(), { stamp, MediaRules::searchText(item) });
        // m_searchRows keeps the store's index order, which refreshShown relies on to pair row i
        // with item i.
        m_searchRows.append(it->second);
    }
    refreshShown();
    refreshReadingCard();
    refreshInProgress();
    Q_EMIT changed();
}

void MediaPage::refreshFilters()
{
    refreshShown();
    Q_EMIT changed();
}

void MediaPage::refreshShown()
{
    const QList<Record> &items = m_store.items();
    // Chip counts depend only on the items and the kind filter, so each status chip shows how many
    // items of that kind have that status.
    const StatusCounts counts = MediaRules::counts(items, m_filters.kind);
    m_statusChips = {
        QVariantMap { { "value", "all" }, { "label", QStringLiteral("All") }, { "count", counts.total } },
        QVariantMap { { "value", "inProgress" }, { "label", MediaRules::statusLabel(QStringLiteral("inProgress"), m_filters.kind) },
                      { "count", counts.inProgress } },
        QVariantMap { { "value", "want" }, { "label", MediaRules::statusLabel(QStringLiteral("want"), m_filters.kind) },
                      { "count", counts.want } },
        QVariantMap { { "value", "done" }, { "label", QStringLiteral("Done") }, { "count", counts.done } },
        QVariantMap { { "value", "abandoned" }, { "label", QStringLiteral("Abandoned") }, { "count", counts.abandoned } },
    };

    const QStringList terms = MediaRules::searchTerms(m_filters.search);
    const QString *text = nullptr;
    // textOf ignores its record and returns the text that text points at; the loop sets text
    // before each match.
    const MediaRules::SearchTextOf textOf = [&text](const Record &) { return *text; };
    QList<Record> shown;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An index past the cached rows has no text, so that item is matched by the overload
        // without a text function.
        text = i < m_searchRows.size() ? &m_searchRows.at(i) : nullptr;
        if (text ? MediaRules::matches(items.at(i), m_filters, terms, textOf)
                 : MediaRules::matches(items.at(i), m_filters, terms))
            shown.append(items.at(i));
    }
    // Only the items that passed the filters are sorted, in the chosen order.
    MediaRules::sort(shown, m_filters.sort);
    // The list builds a card's texts when it shows that row.
    m_cards->setItems(std::move(shown));
}

void MediaPage::refreshInProgress()
{
    QList<Record> reading;
    for (const Record &item : m_store.items()) {
        // The in-progress list takes every item in progress, whatever the filters.
        if (item.text(MF::Status) == QLatin1String("inProgress"))
            reading.append(item);
    }
    MediaRules::sort(reading, QStringLiteral("recent"));
    // The count covers all in-progress items, while only the four most recent become entries.
    m_inProgressCount = int(reading.size());
    m_inProgress.clear();
    for (qsizetype i = 0; i < reading.size() && i < 4; ++i) {
        const Record &item = reading.at(i);
        m_inProgress.append(QVariantMap {
            { QStringLiteral("id"), item.id() },
            { QStringLiteral("title"), item.text(MF::Title) },
            { QStringLiteral("statusLabel"), MediaRules::statusLabel(QStringLiteral("inProgress"), item.text(MF::Kind)) },
            { QStringLiteral("creator"), item.text(MF::Creator) },
            { QStringLiteral("icon"), MediaRules::kindIcon(item.text(MF::Kind)) },
            { QStringLiteral("color"), MediaRules::kindColor(item.text(MF::Kind)) },
        });
    }
}

void MediaPage::refreshReadingCard()
{
    const QDate today = m_formats.todayDate();
    const int year = today.year();
    const Record goal = m_store.readingGoal(year);
    QVariantMap card { { QStringLiteral("year"), year }, { QStringLiteral("hasGoal"), !goal.isNull() } };
    // Without a goal for this year, the card holds only year, hasGoal and a prompt.
    if (goal.isNull()) {
        card.insert(QStringLiteral("prompt"),
                    QStringLiteral("Set a goal for how many books you want to read in %1.").arg(year));
        m_readingCard = card;
        return;
    }
    const int target = int(goal.integer(RF::Target));
    const Pace pace = MediaRules::pace(year, target, m_store.items(), today);
    QString line;
    // Once done reaches the target, the line is the same whatever the pace; an empty pace gives
    // only the remaining count.
    if (pace.done >= target) {
        line = QStringLiteral("Goal reached. Well done!");
    } else if (!pace.pace.isEmpty()) {
        const QString label = pace.pace == QLatin1String("ahead") ? QStringLiteral("Ahead of pace")
            : pace.pace == QLatin1String("onTrack")               ? QStringLiteral("On track")
                                                                  : QStringLiteral("Behind pace");
        // For example, ahead with 5 remaining reads "Ahead of pace · 5 to go"; behind also appends
        // the expected count.
        line = QStringLiteral("%1 · %2 to go").arg(label).arg(pace.remaining);
        if (pace.pace == QLatin1String("behind"))
            line += QStringLiteral(" (about %1 by now)").arg(*pace.expected);
    } else {
        line = QStringLiteral("%1 to go").arg(pace.remaining);
    }
    card.insert(QStringLiteral("headline"), QStringLiteral("%1 of %2 books").arg(pace.done).arg(target));
    card.insert(QStringLiteral("inYear"), QStringLiteral("in %1").arg(year));
    card.insert(QStringLiteral("paceLine"), line);
    // behind is shown only while the target is still unmet.
    card.insert(QStringLiteral("behind"), pace.pace == QLatin1String("behind") && pace.done < target);
    card.insert(QStringLiteral("percent"), pace.percent);
    const QString goalId = goal.text(RF::GoalId);
    // Linked-goal fields appear only when the goal id names a goal the goal store still holds.
    if (!goalId.isEmpty() && m_goals) {
        const Record linked = m_goals->find(goals::GoalStore::Goals, goalId);
        if (!linked.isNull()) {
            const QString status = linked.text(GF::Status);
            card.insert(QStringLiteral("linkedGoalId"), goalId);
            card.insert(QStringLiteral("linkedGoalTitle"), linked.text(GF::Title));
            card.insert(QStringLiteral("linkedGoalAchieved"), status == QLatin1String("achieved"));
            // The goal can be marked achieved only when the target is reached and the goal is
            // still active.
            card.insert(QStringLiteral("canMarkAchieved"), pace.done >= target && status == QLatin1String("active"));
        }
    }
    m_readingCard = card;
}

// --- item dialog ---------------------------------------------------------------------

QVariantMap MediaPage::itemForm(const QString &id, const QString &presetKind, const QString &presetTitle) const
{
    // An empty or unknown id gives the form for a new item.
    const Record item = id.isEmpty() ? Record() : m_store.findItem(id);
    if (item.isNull()) {
        // A preset kind outside mediaKinds falls back to book; new items start as want with no
        // rating or dates.
        const QString kind = growth::GrowthSchemas::mediaKinds().contains(presetKind) ? presetKind : QStringLiteral("book");
        return { { "kind", kind }, { "title", presetTitle }, { "creator", QString() }, { "status", "want" },
                 { "rating", 0 }, { "startedOn", QString() }, { "finishedOn", QString() }, { "tags", QStringList() },
                 { "notes", QString() } };
    }
    return { { "kind", item.text(MF::Kind) },
             { "title", item.text(MF::Title) },
             { "creator", item.text(MF::Creator) },
             { "status", item.text(MF::Status) },
             { "rating", item.at(MF::Rating).isEmptyValue() ? 0 : int(item.integer(MF::Rating)) },
             { "startedOn", item.text(MF::StartedOn) },
             { "finishedOn", item.text(MF::FinishedOn) },
             { "tags", item.variant(MF::Tags).toStringList() },
             { "notes", item.text(MF::Notes) } };
}

QVariantMap MediaPage::withStatus(const QVariantMap &form, const QString &status) const
{
    // datesFor gets the old status, the new one, the current dates and today, and its dates
    // replace the form's; the other fields are copied as they are.
    const MediaRules::Dates dates = MediaRules::datesFor(
        form.value("status").toString(), status,
        { form.value("startedOn").toString(), form.value("finishedOn").toString() }, m_formats.todayDate());
    QVariantMap next = form;
    next.insert("status", status);
    next.insert("startedOn", dates.startedOn);
    next.insert("finishedOn", dates.finishedOn);
    return next;
}

QVariantMap MediaPage::itemErrors(const QVariantMap &form) const
{
    QVariantMap errors;
    // The title is checked after trimming, so a title of only spaces counts as empty.
    const QString title = form.value("title").toString().trimmed();
    if (title.isEmpty())
        errors.insert("title", QStringLiteral("Give it a title."));
    else if (title.size() > 200)
        errors.insert("title", QStringLiteral("Keep the title under 200 characters."));
    if (form.value("creator").toString().trimmed().size() > 120)
        errors.insert("creator", QStringLiteral("Keep this under 120 characters."));
    if (form.value("notes").toString().size() > 20000)
        errors.insert("notes", QStringLiteral("Notes are too long (max 20,000 characters)."));
    const QString started = form.value("startedOn").toString();
    const QString finished = form.value("finishedOn").toString();
    // Dates compare as text, which orders dates in the yyyy-MM-dd form by day; a missing date
    // skips the check.
    if (!started.isEmpty() && !finished.isEmpty() && finished < started)
        errors.insert("finishedOn", QStringLiteral("The finish date is before the start date."));
    return errors;
}

QString MediaPage::saveItem(const QString &id, const QVariantMap &form)
{
    // A form with errors returns an empty id without a toast.
    if (!itemErrors(form).isEmpty())
        return QString();
    const QString status = form.value("status").toString();
    // want keeps no dates, and only done or abandoned keep a finish date: an in-progress save
    // keeps its start and clears its finish.
    const bool keepsStart = status != QLatin1String("want");
    const bool keepsFinish = status == QLatin1String("done") || status == QLatin1String("abandoned");
    QVariantMap fields { { "kind", form.value("kind") },
                         { "title", form.value("title") },
                         { "creator", form.value("creator") },
                         { "status", status },
                         { "rating", form.value("rating").toInt() },
                         { "startedOn", keepsStart ? form.value("startedOn").toString() : QString() },
                         { "finishedOn", keepsFinish ? form.value("finishedOn").toString() : QString() },
                         { "tags", form.value("tags").toStringList() } };
    try {
        // Returns the new item's id, the given id after an update, or an empty string on failure.
        if (id.isEmpty()) {
            // Notes are sent only when creating; an update leaves the stored notes alone.
            fields.insert("notes", form.value("notes").toString());
            const Record item = m_store.createItem(fields);
            m_toasts.success(QStringLiteral("“%1” added").arg(item.text(MF::Title)));
            return item.id();
        }
        m_store.updateItem(id, fields);
        m_toasts.success(QStringLiteral("Saved"));
        return id;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save.")), QStringLiteral("Could not save."));
        return QString();
    }
}

QString MediaPage::deleteTitle(const QString &id) const
{
    return QStringLiteral("Delete “%1”?").arg(m_store.findItem(id).text(MF::Title));
}

QString MediaPage::deleteDescription(const QString &id) const
{
    return QStringLiteral("This %1 and its notes and highlights will be deleted. You can undo straight after.")
        .arg(MediaRules::kindLabel(m_store.findItem(id).text(MF::Kind)).toLower());
}

bool MediaPage::deleteItem(const QString &id)
{
    // The title is read before deleting, for the toast.
    const QString title = m_store.findItem(id).text(MF::Title);
    try {
        const collections::ChangeSet removed = m_store.deleteItem(id);
        // Undo restores the returned change set.
        m_toasts.undoable(QStringLiteral("“%1” deleted").arg(title), [this, removed] { m_store.restore(removed); });
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete."));
        return false;
    }
}

// --- reading goal ------------------------------------------------------------------------

QVariantMap MediaPage::readingGoalForm() const
{
    const int year = m_formats.todayDate().year();
    const Record goal = m_store.readingGoal(year);
    const QString goalId = goal.text(RF::GoalId);
    // The first choice, an empty value, unlinks the goal.
    QVariantList choices { QVariantMap { { "value", QString() }, { "label", QStringLiteral("Not linked") } } };
    // The hint depends on whether the goal store holds any goal at all, active or not.
    bool anyGoal = false;
    if (m_goals) {
        for (const Record &g : m_goals->goals()) {
            anyGoal = true;
            const QString status = g.text(GF::Status);
            // Active goals are offered; another goal appears only when it is the one already
            // linked, with its status after the title.
            if (status == QLatin1String("active"))
                choices.append(QVariantMap { { "value", g.id() }, { "label", g.text(GF::Title) } });
            else if (g.id() == goalId)
                choices.append(QVariantMap { { "value", g.id() },
                                             { "label", QStringLiteral("%1 (%2)").arg(g.text(GF::Title), status) } });
        }
    }
    // A year without a goal proposes 12.
    return { { "year", year },
             { "target", goal.isNull() ? QStringLiteral("12") : QString::number(goal.integer(RF::Target)) },
             { "goalId", goalId },
             { "exists", !goal.isNull() },
             { "choices", choices },
             { "hint", anyGoal ? QStringLiteral("Shows the goal here, and lets you mark it achieved when you reach your target.")
                               : QStringLiteral("No goals yet. Create one on the Goals page to link it here.") } };
}

QString MediaPage::readingGoalError(const QString &target) const
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,4}$"));
    const QString trimmed = target.trimmed();
    // The target must be one to four digits and then fall in 1–1000: "0" and "1001" fail the
    // range, "12.5" and "-3" fail the pattern, and " 12 " passes after trimming.
    if (!whole.match(trimmed).hasMatch() || trimmed.toInt() < 1 || trimmed.toInt() > 1000)
        return QStringLiteral("Enter a whole number from 1 to 1000.");
    return QString();
}

bool MediaPage::saveReadingGoal(const QString &target, const QString &goalId)
{
    if (!readingGoalError(target).isEmpty())
        return false;
    // Goals are saved for the current year only.
    const int year = m_formats.todayDate().year();
    const int n = target.trimmed().toInt();
    try {
        m_store.saveReadingGoal(year, n, goalId);
        // For example, 1 gives "book" and 12 gives "books".
        m_toasts.success(QStringLiteral("Reading goal for %1: %2 %3").arg(year).arg(n).arg(n == 1 ? "book" : "books"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the reading goal.")),
                       QStringLiteral("Could not save the reading goal."));
        return false;
    }
}

bool MediaPage::removeReadingGoal()
{
    const int year = m_formats.todayDate().year();
    try {
        // The undo restores the removed change set.
        const collections::ChangeSet removed = m_store.removeReadingGoal(year);
        m_toasts.undoable(QStringLiteral("Reading goal for %1 removed").arg(year),
                          [this, removed] { m_store.restore(removed); }, QStringLiteral("Reading goal restored"));
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not remove the reading goal."));
        return false;
    }
}

bool MediaPage::markGoalAchieved()
{
    // The goal comes from the last reading card, so it is set only when that card showed a linked
    // goal.
    const QString goalId = m_readingCard.value("linkedGoalId").toString();
    if (!m_goals || goalId.isEmpty())
        return false;
    try {
        // The goal's status and achievedAt before the change are kept so the undo can put both
        // back.
        const Record before = m_goals->find(goals::GoalStore::Goals, goalId);
        const Record goal = m_goals->setGoalStatus(goalId, QStringLiteral("achieved"));
        const QVariant achievedAt = before.variant(GF::AchievedAt);
        const QString status = before.text(GF::Status);
        m_toasts.undoable(QStringLiteral("🎉 “%1” achieved!").arg(goal.text(GF::Title)), [this, goalId, status, achievedAt] {
            m_goals->restoreGoalStatus(goalId, status, achievedAt);
        });
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not update the goal."));
        return false;
    }
}

void MediaPage::reload()
{
    // Without a key in the store, nothing is reloaded.
    if (!m_store.key())
        return;
    try {
        // Loads again with the key the store already holds.
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::media
