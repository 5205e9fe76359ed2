/*
 * Turns the goal store, and what it reads from tasks, habits, areas and the optional reading
 * stores, into maps and lists for the goals screens, and carries out their actions. Read methods
 * build QVariant values from a lazily built GoalContext and from a cache of each goal's latest
 * check-in. Store signals either call touch, which bumps the revision and drops that cache, or
 * sourcesChanged, which also drops the context; changed() then tells the screens to read again.
 * Actions call the store inside try blocks, report through toasts and, where possible, offer an
 * undo closure that holds the earlier state.
 */
#include "GoalsController.h"

#include "AreaStore.h"
#include "CalendarText.h"
#include "CombinedStore.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GrowthSchemas.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "Router.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QCollator>

#include <cmath>

namespace quillor::goals {

using growth::GrowthSchemas;
using records::CalendarText;
using records::Record;
using records::Value;
namespace G = growth::GoalField;
namespace K = growth::KeyResultField;
namespace M = growth::MilestoneField;
namespace C = growth::CheckinField;
namespace A = growth::LifeAreaField;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The explicit null used throughout to clear an optional field rather than leave it unset.
QVariant nullVariant()
{
    return QVariant::fromValue(nullptr);
}

// Any status other than achieved and archived, including an unknown one, reads as Active; archived
// is shown as Dropped.
QString statusLabel(const QString &status)
{
    if (status == QLatin1String("achieved"))
        return QStringLiteral("Achieved");
    if (status == QLatin1String("archived"))
        return QStringLiteral("Dropped");
    return QStringLiteral("Active");
}

// onTrack and any unrecognized value both read as On track.
QString healthLabel(const QString &health)
{
    if (health == QLatin1String("notStarted"))
        return QStringLiteral("Not started");
    if (health == QLatin1String("atRisk"))
        return QStringLiteral("At risk");
    if (health == QLatin1String("offTrack"))
        return QStringLiteral("Off track");
    return QStringLiteral("On track");
}

// Uses the same fallback as healthLabel, so anything unrecognized gets the on-track green.
QString healthColor(const QString &health)
{
    if (health == QLatin1String("notStarted"))
        return QStringLiteral("#8E8E93");
    if (health == QLatin1String("atRisk"))
        return QStringLiteral("#FF9F0A");
    if (health == QLatin1String("offTrack"))
        return QStringLiteral("#FF3B30");
    return QStringLiteral("#30D158");
}

// Any source not listed here, manual included, reads as a value the user updates.
QString sourceLabel(const QString &source)
{
    if (source == QLatin1String("habitRate"))
        return QStringLiteral("Habit consistency (last 30 days, %)");
    if (source == QLatin1String("habitCount"))
        return QStringLiteral("Times a habit was done (since the start)");
    if (source == QLatin1String("listDone"))
        return QStringLiteral("Completed tasks in a list");
    if (source == QLatin1String("books"))
        return QStringLiteral("Books finished this year");
    return QStringLiteral("I update it myself");
}

// plural(1, "key result", "key results") gives "1 key result" and plural(3, ...) gives "3 key
// results"; zero also takes the plural form.
QString plural(int n, const QString &one, const QString &many)
{
    return n == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(n) + many;
}

// Replaces every entry whose id matches with item, keeping its position; if none matches, item is
// appended, so one call both edits and adds. With ids a, b, an item with id b gives a, item, while
// an item with id c gives a, b, item.
QVariantList withReplaced(const QVariantList &list, const QString &id, const QVariantMap &item)
{
    QVariantList out;
    bool replaced = false;
    for (const QVariant &value : list) {
        if (value.toMap().value(key("id")).toString() == id) {
            out.append(item);
            replaced = true;
        } else {
            out.append(value);
        }
    }
    if (!replaced)
        out.append(item);
    return out;
}

// Drops every entry with that id and, when title is given, reports the title of the last one
// dropped. An unknown id leaves the list as it was and title untouched.
QVariantList without(const QVariantList &list, const QString &id, QString *title = nullptr)
{
    QVariantList out;
    for (const QVariant &value : list) {
        if (value.toMap().value(key("id")).toString() == id) {
            if (title)
                *title = value.toMap().value(key("title")).toString();
            continue;
        }
        out.append(value);
    }
    return out;
}

// Converts a timestamp to a calendar date with floor division, so moments before the epoch land on
// the previous day. One millisecond before zero gives day -1, where plain integer division would
// give 0.
QString dateOfMoment(const Value &moment)
{
    const qint64 ms = moment.timestampMs();
    return CalendarText::formatDate(qint32(ms >= 0 ? ms / CalendarText::MsPerDay : (ms - CalendarText::MsPerDay + 1) / CalendarText::MsPerDay));
}

} // namespace

GoalsController::GoalsController(GoalStore &store, tasks::TaskStore &tasks, habits::HabitStore &habits,
                                 areas::AreaStore &areas, Toasts &toasts, shell::Router &router, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_tasks(tasks)
    , m_habits(habits)
    , m_areas(areas)
    , m_toasts(toasts)
    , m_router(router)
{
    // What goals read of other modules is indexed once (the context); a
    // change to goals, check-ins or areas keeps that index.
    for (collections::CombinedStore *source : std::initializer_list<collections::CombinedStore *> { &m_store, &m_areas }) {
        // Goals, check-ins and areas are read straight from their stores on each call, so a change
        // there only needs touch.
        connect(source, &collections::CombinedStore::itemsChanged, this, &GoalsController::touch);
        connect(source, &collections::CombinedStore::stateChanged, this, &GoalsController::touch);
    }
    for (collections::CombinedStore *source : std::initializer_list<collections::CombinedStore *> { &m_tasks, &m_habits }) {
        // Tasks and habits are indexed in the context, so a change there rebuilds it.
        connect(source, &collections::CombinedStore::itemsChanged, this, &GoalsController::sourcesChanged);
        connect(source, &collections::CombinedStore::stateChanged, this, &GoalsController::sourcesChanged);
    }
    // The context also holds today's date, so a day change rebuilds it too.
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &GoalsController::sourcesChanged);
}

GoalsController::~GoalsController() = default;

// Either store may be null. Only non-null stores are connected, and only to itemsChanged. The
// kinds are kept so context() can read the matching item lists.
void GoalsController::setReadingStores(const collections::CombinedStore *media,
                                       const collections::CombinedStore *readingGoals, int mediaKind,
                                       int readingGoalsKind)
{
    m_media = media;
    m_readingGoals = readingGoals;
    m_mediaKind = mediaKind;
    m_readingGoalsKind = readingGoalsKind;
    for (const collections::CombinedStore *source : { media, readingGoals }) {
        if (source)
            connect(source, &collections::CombinedStore::itemsChanged, this, &GoalsController::sourcesChanged);
    }
    // Drops any context that was built before these stores were set.
    sourcesChanged();
}

// Called whenever anything the context indexes may be stale; the next read rebuilds it.
void GoalsController::sourcesChanged()
{
    m_context.reset();
    touch();
}

// Marks the latest-check-in cache stale and bumps m_revision before emitting changed().
void GoalsController::touch()
{
    m_latestValid = false;
    ++m_revision;
    Q_EMIT changed();
}

// The context is built on first use after a reset and kept until sourcesChanged. Because const
// methods fill it, m_context must be mutable. The reading lists come from the configured kinds, or
// from an empty list with static lifetime when a store isn't set, so the argument always refers to
// a list that outlives this call.
const GoalContext &GoalsController::context() const
{
    if (!m_context) {
        static const QList<Record> none;
        m_context = std::make_unique<GoalContext>(m_tasks.tasks(), m_habits.habits(),
                                                  m_media ? m_media->items(m_mediaKind) : none,
                                                  m_readingGoals ? m_readingGoals->items(m_readingGoalsKind) : none,
                                                  m_store.today());
    }
    return *m_context;
}

// Anything but ready or error, including an unknown status, reads as loading.
QString GoalsController::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("ready") || status == QLatin1String("error"))
        return status;
    return QStringLiteral("loading");
}

// For 3 active goals and 1 achieved goal the text is "3 active · 1 achieved"; with none achieved
// it is only "3 active". Archived goals are not mentioned.
QString GoalsController::subtitle() const
{
    int active = 0;
    int achieved = 0;
    for (const Record &goal : m_store.goals()) {
        const QString status = goal.text(G::Status);
        active += status == QLatin1String("active");
        achieved += status == QLatin1String("achieved");
    }
    QString text = QStringLiteral("%1 active").arg(active);
    if (achieved > 0)
        text += QStringLiteral(" · %1 achieved").arg(achieved);
    return text;
}

QStringList GoalsController::colors() const
{
    return GrowthSchemas::goalColors();
}

// Does nothing while no key is available.
void GoalsController::reload()
{
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the failure.
    }
}

// Returns an empty string for a null or empty id and for an area that can't be found; otherwise
// the icon, a space and the name.
QString GoalsController::areaLabel(const QVariant &areaId) const
{
    if (areaId.isNull() || areaId.toString().isEmpty())
        return {};
    const Record area = m_areas.find(areas::AreaStore::Areas, areaId.toString());
    return area ? area.text(A::Icon) + QLatin1Char(' ') + area.text(A::Name) : QString();
}

// Returns an empty string when the goal doesn't exist, which callers treat as having no title.
QString GoalsController::goalTitle(const QString &id) const
{
    const Record goal = m_store.find(GoalStore::Goals, id);
    return goal ? goal.text(G::Title) : QString();
}

// Builds the card shared by the goal list, the today card and the top of the goal page. Progress
// comes from GoalRules with the current context. Health is shown only for an active goal that
// isn't on track.
QVariantMap GoalsController::card(const Record &goal) const
{
    const GoalProgress progress = GoalRules::progress(goal, context());
    const QString status = goal.text(G::Status);
    const QString health = goal.text(G::Health);
    const Record woop = goal.record(G::Woop);
    QVariantMap card {
        { key("id"), goal.id() },
        { key("title"), goal.text(G::Title) },
        { key("color"), goal.text(G::Color) },
        { key("percent"), progress.percent },
        { key("achieved"), status == QLatin1String("achieved") },
        { key("showHealth"), status == QLatin1String("active") && health != QLatin1String("onTrack") },
        { key("healthLabel"), healthLabel(health) },
        { key("healthColor"), healthColor(health) },
        { key("description"), goal.text(G::Description) },
        { key("deadlineText"), GoalRules::deadlineText(goal, m_store.today()) },
    };
    const QString obstacle = woop.text(growth::WoopField::Obstacle).trimmed();
    const QString plan = woop.text(growth::WoopField::Plan).trimmed();
    // The if-then line appears only when both obstacle and plan are filled after trimming.
    card.insert(key("ifThen"), !obstacle.isEmpty() && !plan.isEmpty()
                    ? QStringLiteral("If %1, then I will %2.").arg(obstacle, plan)
                    : QString());
    // The reading goal counts as one more key result, so a goal with two key results and a reading
    // target shows 3.
    const int keyResults = int(progress.keyResults.size()) + (progress.reading ? 1 : 0);
    // nothingLinked means no tasks, no habits, no key results (the reading one included) and no
    // milestones.
    const bool nothing = goal.list(G::TaskIds).isEmpty() && goal.list(G::HabitIds).isEmpty() && keyResults == 0
        && progress.milestonesTotal == 0;
    card.insert(key("nothingLinked"), nothing);
    // Each fact appears only when present, for example an area label, "2 key results", "milestones
    // 1/3", "2 of 5 tasks" and "habits 40%".
    QStringList facts;
    const QString area = areaLabel(goal.variant(G::AreaId));
    if (!area.isEmpty())
        facts.append(area);
    if (keyResults > 0)
        facts.append(plural(keyResults, QStringLiteral("key result"), QStringLiteral("key results")));
    if (progress.milestonesTotal > 0)
        facts.append(QStringLiteral("milestones %1/%2").arg(progress.milestonesDone).arg(progress.milestonesTotal));
    if (progress.tasksLinked > 0)
        facts.append(QStringLiteral("%1 of %2 tasks").arg(progress.tasksDone).arg(progress.tasksLinked));
    if (progress.habitPercent)
        facts.append(QStringLiteral("habits %1%").arg(*progress.habitPercent));
    card.insert(key("facts"), facts);
    return card;
}

// The status must equal filter exactly. An empty areaId shows every area. The order follows the
// store's goal sort.
QVariantList GoalsController::cards(const QString &filter, const QString &areaId, int) const
{
    QVariantList list;
    for (const Record &goal : m_store.goals()) {
        if (goal.text(G::Status) != filter)
            continue;
        if (!areaId.isEmpty() && goal.text(G::AreaId) != areaId)
            continue;
        list.append(card(goal));
    }
    return list;
}

// Goals with any other status are left out of all three counts and out of any.
QVariantMap GoalsController::counts(int) const
{
    int active = 0;
    int achieved = 0;
    int archived = 0;
    for (const Record &goal : m_store.goals()) {
        const QString status = goal.text(G::Status);
        active += status == QLatin1String("active");
        achieved += status == QLatin1String("achieved");
        archived += status == QLatin1String("archived");
    }
    return { { key("active"), active }, { key("achieved"), achieved }, { key("archived"), archived },
             { key("any"), active + achieved + archived > 0 } };
}

// Only areas that some goal points at become chips, listed in the area store's order. A goal area
// id that isn't found among the areas produces no chip.
QVariantList GoalsController::areaChips(int) const
{
    QSet<QString> used;
    for (const Record &goal : m_store.goals()) {
        if (!goal.at(G::AreaId).isEmptyValue())
            used.insert(goal.text(G::AreaId));
    }
    QVariantList chips;
    for (const Record &area : m_areas.areas()) {
        if (used.contains(area.id()))
            chips.append(QVariantMap { { key("id"), area.id() }, { key("label"), areaLabel(area.id()) } });
    }
    return chips;
}

// The latest check-in date per goal is cached and rebuilt only after touch clears m_latestValid,
// so calls between changes scan the check-ins once. A later date replaces an earlier one
// regardless of list order.
QVariantList GoalsController::dueGoals(int) const
{
    if (!m_latestValid) {
        m_latestCheckin.clear();
        for (const Record &checkin : m_store.checkins()) {
            const QString goalId = checkin.text(C::GoalId);
            const qint32 date = checkin.at(C::Date).dateDays();
            auto found = m_latestCheckin.find(goalId);
            if (found == m_latestCheckin.end())
                m_latestCheckin.insert(goalId, date);
            else if (*found < date)
                *found = date;
        }
        m_latestValid = true;
    }
    QVariantList due;
    const qint32 today = m_store.today();
    for (const Record &goal : m_store.goals()) {
        auto found = m_latestCheckin.constFind(goal.id());
        // A goal without check-ins passes nullopt, which leaves the decision to isCheckinDue.
        const std::optional<qint32> latest
            = found == m_latestCheckin.cend() ? std::nullopt : std::optional<qint32>(*found);
        if (GoalRules::isCheckinDue(goal, latest, today))
            due.append(QVariantMap { { key("id"), goal.id() }, { key("title"), goal.text(G::Title) } });
    }
    return due;
}

// Combines up to three active goals in store order, the check-in and letter lines, and this year's
// theme from the area store.
QVariantMap GoalsController::todayCard(int) const
{
    const int year = m_store.formats().todayDate().year();
    const QString theme = m_areas.yearTheme(QString::number(year));
    QVariantList goals;
    for (const Record &goal : m_store.goals()) {
        // Stops once three cards are collected.
        if (goals.size() == 3)
            break;
        if (goal.text(G::Status) == QLatin1String("active"))
            goals.append(card(goal));
    }
    const QVariantList due = dueGoals();
    QString checkinLine;
    // A single due goal is named; two or more are only counted.
    if (due.size() == 1)
        checkinLine = QStringLiteral("Weekly check-in due for “%1”").arg(due.first().toMap().value(key("title")).toString());
    else if (due.size() > 1)
        checkinLine = QStringLiteral("%1 weekly check-ins due").arg(due.size());
    const int ready = GoalRules::readyLetters(m_store.letters(), m_store.today());
    QString lettersLine;
    if (ready == 1)
        lettersLine = QStringLiteral("A letter to your future self is ready to open");
    else if (ready > 1)
        lettersLine = QStringLiteral("%1 letters are ready to open").arg(ready);
    // empty is true when there is no active goal and no ready letter; due check-ins don't affect
    // it.
    return {
        { key("subtitle"), theme.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(year).arg(theme) },
        { key("goals"), goals },
        { key("checkinLine"), checkinLine },
        { key("lettersLine"), lettersLine },
        { key("empty"), goals.isEmpty() && ready == 0 },
    };
}

// Lists the letters linked to goalId. Sealed letters show their opening date, and any other state
// reads as ready.
QVariantList GoalsController::linkedLetters(const QString &goalId) const
{
    QVariantList letters;
    const settings::Formats &formats = m_store.formats();
    for (const Record &letter : m_store.letters()) {
        if (letter.text(growth::LetterField::GoalId) != goalId)
            continue;
        const bool sealed = GoalRules::letterState(letter, m_store.today()) == LetterState::Sealed;
        letters.append(QVariantMap {
            { key("id"), letter.id() },
            { key("title"), letter.text(growth::LetterField::Title) },
            { key("state"), sealed ? QStringLiteral("Opens %1").arg(formats.date(letter.text(growth::LetterField::OpenOn)))
                                   : QStringLiteral("Ready to read") } });
    }
    return letters;
}

// Starts from card() and adds the page sections; an unknown id gives an empty map.
QVariantMap GoalsController::goal(const QString &id, int) const
{
    const Record goal = m_store.find(GoalStore::Goals, id);
    if (!goal)
        return {};
    const settings::Formats &formats = m_store.formats();
    const qint32 today = m_store.today();
    const GoalContext &ctx = context();
    const GoalProgress progress = GoalRules::progress(goal, ctx);
    QVariantMap page = card(goal);
    const QString status = goal.text(G::Status);
    page.insert(key("status"), status);
    page.insert(key("health"), goal.text(G::Health));
    page.insert(key("active"), status == QLatin1String("active"));

    // Header line.
    QStringList line;
    // An achieved goal shows the calendar day of its achievedAt timestamp, a dropped goal shows
    // Dropped, and any other goal shows its health.
    if (status == QLatin1String("achieved"))
        line.append(QStringLiteral("Achieved on %1").arg(formats.date(dateOfMoment(goal.at(G::AchievedAt)))));
    else if (status == QLatin1String("archived"))
        line.append(QStringLiteral("Dropped"));
    else
        line.append(healthLabel(goal.text(G::Health)));
    const QString area = areaLabel(goal.variant(G::AreaId));
    if (!area.isEmpty())
        line.append(area);
    // The dream and parent lines appear only while the linked record still exists and, for the
    // parent, has a title.
    if (!goal.at(G::DreamId).isEmptyValue()) {
        const Record dream = m_store.find(GoalStore::Dreams, goal.text(G::DreamId));
        if (dream)
            line.append(QStringLiteral("From dream: %1").arg(dream.text(growth::DreamField::Title)));
    }
    if (!goal.at(G::ParentId).isEmptyValue()) {
        const QString parent = goalTitle(goal.text(G::ParentId));
        if (!parent.isEmpty())
            line.append(QStringLiteral("Part of: %1").arg(parent));
    }
    const bool hasStart = !goal.at(G::StartDate).isEmptyValue();
    const bool hasDeadline = !goal.at(G::Deadline).isEmptyValue();
    // Both dates give a range and a deadline alone gives "Deadline …"; a start date alone adds
    // nothing.
    if (hasStart && hasDeadline)
        line.append(QStringLiteral("%1 – %2").arg(formats.date(goal.text(G::StartDate)), formats.date(goal.text(G::Deadline))));
    else if (hasDeadline)
        line.append(QStringLiteral("Deadline %1").arg(formats.date(goal.text(G::Deadline))));
    if (!page.value(key("deadlineText")).toString().isEmpty())
        line.append(page.value(key("deadlineText")).toString());
    page.insert(key("headerLine"), line.join(QStringLiteral(" · ")));

    // How it's going.
    const auto gone = GoalRules::timeGonePercent(goal, today);
    // paceText is set only when GoalRules gives a time-gone percent, for example "40% done · 55%
    // of the time gone".
    page.insert(key("paceText"), gone ? QStringLiteral("%1% done · %2% of the time gone").arg(progress.percent).arg(*gone)
                                      : QString());
    page.insert(key("behind"), GoalRules::isBehindSchedule(goal, progress.percent, today));
    QList<Record> checkins;
    // The check-ins keep the store's date order, so last() is the latest one.
    for (const Record &checkin : m_store.checkins()) {
        if (checkin.text(C::GoalId) == id)
            checkins.append(checkin);
    }
    const std::optional<qint32> latest
        = checkins.isEmpty() ? std::nullopt : std::optional<qint32>(checkins.last().at(C::Date).dateDays());
    page.insert(key("checkinDue"), GoalRules::isCheckinDue(goal, latest, today));
    page.insert(key("lastCheckin"), checkins.isEmpty()
                    ? QStringLiteral("No check-ins yet")
                    : QStringLiteral("Last check-in %1").arg(formats.date(checkins.last().text(C::Date))));

    // Key results.
    QVariantList keyResults;
    // The reading row has an empty id and comes first. Its fraction divides by a target of at
    // least 1 and is capped at 1: 12 of 10 gives 1.0, and 3 of 0 divides by 1 and then caps to
    // 1.0.
    if (progress.reading) {
        keyResults.append(QVariantMap {
            { key("id"), QString() },
            { key("reading"), true },
            { key("title"), QStringLiteral("Books read in %1").arg(progress.reading->year) },
            { key("valueText"), QStringLiteral("%1 / %2").arg(progress.reading->done).arg(progress.reading->target) },
            { key("fraction"), std::min(1.0, double(progress.reading->done) / std::max(1, progress.reading->target)) },
            { key("caption"), QStringLiteral("From your yearly reading goal") } });
    }
    const records::ValueList krList = goal.list(G::KeyResults);
    // progress.keyResults is indexed by position, so it must hold one entry per stored key result,
    // in the same order.
    for (int i = 0; i < krList.size(); ++i) {
        const Record kr = krList.at(i).toRecord();
        const KeyResultProgress &p = progress.keyResults.at(i);
        const double start = kr.number(K::Start);
        const double target = kr.number(K::Target);
        // When the target is below the start, for example start 80 and target 70, the caption
        // begins with "Lower is better".
        QString caption = target < start ? QStringLiteral("Lower is better · ") : QString();
        caption += kr.text(K::Source) == QLatin1String("manual")
            ? QStringLiteral("Started at %1").arg(GoalRules::formatNumber(start))
            : sourceLabel(kr.text(K::Source));
        // The weight is mentioned only when it isn't exactly 1.
        if (kr.number(K::Weight) != 1)
            caption += QStringLiteral(" · weight %1").arg(GoalRules::formatNumber(kr.number(K::Weight)));
        keyResults.append(QVariantMap {
            { key("id"), kr.id() },
            { key("reading"), false },
            { key("title"), kr.text(K::Title) },
            { key("valueText"), QStringLiteral("%1 / %2 %3").arg(GoalRules::formatNumber(p.current),
                                                                 GoalRules::formatNumber(target), kr.text(K::Unit)).trimmed() },
            { key("fraction"), p.fraction },
            { key("caption"), caption } });
    }
    page.insert(key("keyResults"), keyResults);

    // Milestones, by date, undated last.
    QList<Record> milestones;
    for (const Value &value : goal.list(G::Milestones))
        milestones.append(value.toRecord());
    // Dated milestones come first, by date. The comparator returns false for two undated ones, and
    // stable_sort keeps their stored order.
    std::stable_sort(milestones.begin(), milestones.end(), [](const Record &a, const Record &b) {
        const bool aDated = !a.at(M::Date).isEmptyValue();
        const bool bDated = !b.at(M::Date).isEmptyValue();
        if (aDated != bDated)
            return aDated;
        return aDated && a.at(M::Date).dateDays() < b.at(M::Date).dateDays();
    });
    QVariantList milestoneRows;
    for (const Record &milestone : milestones) {
        const bool dated = !milestone.at(M::Date).isEmptyValue();
        // A milestone is late when it is dated, not done and its date is before today.
        milestoneRows.append(QVariantMap {
            { key("id"), milestone.id() },
            { key("title"), milestone.text(M::Title) },
            { key("done"), milestone.boolean(M::Done) },
            { key("dateText"), dated ? formats.date(milestone.text(M::Date)) : QString() },
            { key("late"), dated && !milestone.boolean(M::Done) && milestone.at(M::Date).dateDays() < today } });
    }
    page.insert(key("milestones"), milestoneRows);
    page.insert(key("milestonesText"), QStringLiteral("%1/%2").arg(progress.milestonesDone).arg(progress.milestonesTotal));

    // Plan.
    const Record woop = goal.record(G::Woop);
    const Record smart = goal.record(G::Smart);
    QStringList plan;
    const auto filled = [](const QString &text) { return !text.trimmed().isEmpty(); };
    if (filled(woop.text(growth::WoopField::Wish)))
        plan.append(QStringLiteral("Wish: %1").arg(woop.text(growth::WoopField::Wish)));
    if (filled(woop.text(growth::WoopField::Outcome)))
        plan.append(QStringLiteral("Best outcome: %1").arg(woop.text(growth::WoopField::Outcome)));
    bool anyWoop = false;
    // anyWoop looks at every WOOP field, not only the wish and outcome printed above.
    for (int i = 0; i < growth::WoopField::Count; ++i)
        anyWoop = anyWoop || filled(woop.text(i));
    // Once any WOOP field is filled, the if-then line is shown with "…" for a blank obstacle or
    // plan.
    if (anyWoop) {
        const QString obstacle = woop.text(growth::WoopField::Obstacle).trimmed();
        const QString then = woop.text(growth::WoopField::Plan).trimmed();
        plan.append(QStringLiteral("If %1, then I will %2.")
                        .arg(obstacle.isEmpty() ? QStringLiteral("…") : obstacle,
                             then.isEmpty() ? QStringLiteral("…") : then));
    } else {
        plan.append(QStringLiteral("Optional: think it through with WOOP (wish, outcome, obstacle, plan) and a SMART check."));
    }
    // Indexed by SmartField position, so these names must follow that field order and cover all
    // Count entries.
    static const QStringList smartNames { QStringLiteral("specific"), QStringLiteral("measurable"),
                                          QStringLiteral("achievable"), QStringLiteral("relevant"),
                                          QStringLiteral("time-bound") };
    QStringList missing;
    for (int i = 0; i < growth::SmartField::Count; ++i) {
        if (!filled(smart.text(i)))
            missing.append(smartNames.at(i));
    }
    // With all fields filled the check is complete and with some filled the missing ones are
    // listed; with none filled no SMART line is added.
    if (missing.isEmpty())
        plan.append(QStringLiteral("SMART check complete ✓"));
    else if (missing.size() < growth::SmartField::Count)
        plan.append(QStringLiteral("SMART check: still missing %1.").arg(missing.join(QStringLiteral(", "))));
    page.insert(key("plan"), plan);

    // Check-ins, newest first, and the chart.
    QVariantList checkinRows;
    QVariantList progressPoints;
    QVariantList idealPoints;
    QVariantList confidencePoints;
    QStringList labels;
    bool anyIdeal = false;
    // The check-ins run oldest first, so labels and chart values go left to right in time, while
    // prepend makes the rows newest first.
    for (const Record &checkin : checkins) {
        const QString date = checkin.text(C::Date);
        labels.append(formats.date(date));
        progressPoints.append(checkin.number(C::Progress));
        const auto ideal = GoalRules::timeGonePercent(goal, checkin.at(C::Date).dateDays());
        anyIdeal = anyIdeal || ideal.has_value();
        // A check-in with no time-gone value adds an invalid QVariant, so every series keeps one
        // entry per label.
        idealPoints.append(ideal ? QVariant(*ideal) : QVariant());
        // Confidence is scaled by 10 so that, for example, 7 plots as 70 on the same axis as the
        // percentages.
        confidencePoints.append(checkin.integer(C::Confidence) * 10);
        checkinRows.prepend(QVariantMap {
            { key("id"), checkin.id() },
            { key("line"), QStringLiteral("%1 · %2% · confidence %3/10")
                               .arg(formats.date(date))
                               .arg(qRound(checkin.number(C::Progress)))
                               .arg(checkin.integer(C::Confidence)) },
            { key("wentWell"), checkin.text(C::WentWell) },
            { key("blocker"), checkin.text(C::Blocker) },
            { key("nextStep"), checkin.text(C::NextStep) } });
    }
    page.insert(key("checkins"), checkinRows);
    QVariantList series { QVariantMap { { key("name"), QStringLiteral("Progress") }, { key("color"), goal.text(G::Color) },
                                        { key("values"), progressPoints } } };
    // The ideal series is added only when at least one check-in has a value for it.
    if (anyIdeal)
        series.append(QVariantMap { { key("name"), QStringLiteral("Ideal (time gone)") }, { key("color"), QStringLiteral("#8E8E93") },
                                    { key("values"), idealPoints } });
    series.append(QVariantMap { { key("name"), QStringLiteral("Confidence × 10") }, { key("color"), QStringLiteral("#FF9F0A") },
                                { key("values"), confidencePoints } });
    page.insert(key("chartLabels"), labels);
    page.insert(key("chartSeries"), series);

    page.insert(key("letters"), linkedLetters(id));
    QVariantList children;
    // Children are the goals naming this one as parent, in store order and in any status.
    for (const Record &other : m_store.goals()) {
        if (other.text(G::ParentId) == id)
            children.append(QVariantMap { { key("id"), other.id() }, { key("title"), other.text(G::Title) },
                                          { key("status"), statusLabel(other.text(G::Status)) } });
    }
    page.insert(key("children"), children);

    QString explanation = QStringLiteral("Progress = the weighted average of key results, milestones and every linked item. "
                                         "A task counts when it's done; a habit counts by how often you did it in the last %1 days.")
                              .arg(GoalRules::HabitDays);
    // missing counts linked items that can no longer be found.
    if (progress.missing == 1)
        explanation += QStringLiteral(" 1 linked item was deleted and no longer count.");
    else if (progress.missing > 1)
        explanation += QStringLiteral(" %1 linked items were deleted and no longer count.").arg(progress.missing);
    page.insert(key("explanation"), explanation);

    // Tasks: open first, then completed.
    QVariantList open;
    QVariantList done;
    // Tasks are looked up in the context, and ids whose task is gone are skipped. Open tasks come
    // before done ones, each group in link order.
    for (const Value &taskId : goal.list(G::TaskIds)) {
        const Record task = ctx.task(taskId.toString());
        if (!task)
            continue;
        const QVariantMap row { { key("id"), task.id() }, { key("title"), task.text(tasks::Title) },
                                { key("done"), task.boolean(tasks::Completed) } };
        (task.boolean(tasks::Completed) ? done : open).append(row);
    }
    page.insert(key("tasks"), open + done);
    page.insert(key("tasksText"), QStringLiteral("%1/%2").arg(progress.tasksDone).arg(progress.tasksLinked));
    QVariantList habitRows;
    const int weekStartsOn = m_store.formats().weekStartsOn();
    for (const Value &habitId : goal.list(G::HabitIds)) {
        const Record habit = ctx.habit(habitId.toString());
        if (!habit)
            continue;
        // The rate is a fraction rounded to a whole percent: 0.456 shows as 46%.
        habitRows.append(QVariantMap {
            { key("id"), habit.id() },
            { key("title"), habit.text(habits::Icon) + QLatin1Char(' ') + habit.text(habits::Name) },
            { key("schedule"), habits::HabitRules::scheduleText(habit, weekStartsOn) },
            { key("rateText"), QStringLiteral("%1% in the last %2 days")
                                   .arg(qRound(ctx.habitRate(habit.id()) * 100))
                                   .arg(GoalRules::HabitDays) } });
    }
    page.insert(key("habits"), habitRows);
    // Stays empty when progress has no habit percent.
    page.insert(key("habitsText"), progress.habitPercent ? QStringLiteral("%1%").arg(*progress.habitPercent) : QString());
    return page;
}

// --- actions ------------------------------------------------------------------------

void GoalsController::setStatus(const QString &id, const QString &status)
{
    try {
        // Status and achievedAt are captured before the change so the undo can restore both
        // exactly through restoreGoalStatus. For a goal that isn't found, previous is an empty
        // string.
        const Record before = m_store.find(GoalStore::Goals, id);
        const QString previous = before ? before.text(G::Status) : QString();
        const QVariant previousAchievedAt = before ? before.variant(G::AchievedAt) : QVariant();
        const Record goal = m_store.setGoalStatus(id, status);
        // Any status other than achieved or archived gets the "active again" message.
        QString message = QStringLiteral("Goal is active again");
        if (status == QLatin1String("achieved"))
            message = QStringLiteral("🎉 “%1” achieved!").arg(goal.text(G::Title));
        else if (status == QLatin1String("archived"))
            message = QStringLiteral("Goal dropped");
        m_toasts.undoable(message, [this, id, previous, previousAchievedAt] {
            m_store.restoreGoalStatus(id, previous, previousAchievedAt);
        });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

void GoalsController::setHealth(const QString &id, const QString &health)
{
    try {
        // Goes through patchGoal, so only health is written and nothing is trimmed.
        m_store.patchGoal(id, { { key("health"), health } });
        m_toasts.success(QStringLiteral("Marked as %1").arg(healthLabel(health).toLower()));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

void GoalsController::deleteGoal(const QString &id, bool leavePage)
{
    try {
        // The title is read before deleting, since the goal can't be found afterwards.
        const QString title = goalTitle(id);
        const collections::ChangeSet removed = m_store.deleteGoal(id);
        if (leavePage)
            m_router.navigate(QStringLiteral("/goals"));
        // The undo puts back the whole ChangeSet that deleteGoal returned.
        m_toasts.undoable(QStringLiteral("Goal “%1” deleted").arg(title), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Goal restored"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

void GoalsController::unlink(const QString &goalId, const QString &field, const QString &linkId)
{
    try {
        const Record goal = m_store.find(GoalStore::Goals, goalId);
        if (!goal)
            throw Error::notFound(QStringLiteral("goal"));
        // Any field other than habitIds is treated as taskIds. removeAll below drops every copy of
        // linkId.
        const int position = field == QLatin1String("habitIds") ? G::HabitIds : G::TaskIds;
        const QStringList before = goal.variant(position).toStringList();
        QStringList after = before;
        after.removeAll(linkId);
        QString title;
        // The title is looked up only for the message; an item that no longer exists leaves the
        // quotes empty.
        if (position == G::TaskIds) {
            const Record task = m_tasks.findTask(linkId);
            title = task ? task.text(tasks::Title) : QString();
        } else {
            const Record habit = m_habits.find(0, linkId);
            title = habit ? habit.text(habits::Name) : QString();
        }
        m_store.updateGoal(goalId, { { field, after } });
        // The undo writes the full earlier list back through updateGoal.
        m_toasts.undoable(QStringLiteral("“%1” unlinked from this goal").arg(title),
                          [this, goalId, field, before] { m_store.updateGoal(goalId, { { field, before } }); },
                          QStringLiteral("Link restored"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

Record GoalsController::createStepTask(const QString &title, const QString &notes)
{
    // The title is trimmed and cut to 200 characters; the notes are kept as given.
    return m_tasks.createTask({ { key("title"), title.trimmed().left(200) }, { key("notes"), notes } });
}

// Returns true only when the task was created and linked. A blank title returns false without a
// toast.
bool GoalsController::addStep(const QString &goalId, const QString &title)
{
    if (title.trimmed().isEmpty())
        return false;
    Record task;
    try {
        // The goal is checked first, so no task is created for a goal that doesn't exist.
        if (!m_store.find(GoalStore::Goals, goalId))
            throw Error::notFound(QStringLiteral("goal"));
        task = createStepTask(title, QString());
        // The goal is read again after the task is created, so the new id is added to its current
        // list.
        QStringList ids = m_store.find(GoalStore::Goals, goalId).variant(G::TaskIds).toStringList();
        ids.append(task.id());
        m_store.updateGoal(goalId, { { key("taskIds"), ids } });
        m_toasts.success(QStringLiteral("Step added"));
        return true;
    } catch (const Error &error) {
        // Only a task that was actually created is removed when linking fails.
        if (task) {
            try {
                m_tasks.deleteTasks({ task.id() });
            } catch (const Error &) {
                // The step stays as a plain task.
            }
        }
        m_toasts.error(error, QStringLiteral("Could not add the step."));
        return false;
    }
}

void GoalsController::toggleMilestone(const QString &goalId, const QString &milestoneId)
{
    try {
        const Record goal = m_store.toggleMilestone(goalId, milestoneId);
        // Looks up the milestone in the returned goal and picks the message from its new done
        // state.
        for (const Value &value : goal.list(G::Milestones)) {
            const Record milestone = value.toRecord();
            if (milestone.id() != milestoneId)
                continue;
            if (milestone.boolean(M::Done))
                m_toasts.success(QStringLiteral("🎉 Milestone “%1” reached").arg(milestone.text(M::Title)));
            else
                m_toasts.success(QStringLiteral("Milestone reopened"));
        }
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the milestone."));
    }
}

void GoalsController::deleteKeyResult(const QString &goalId, const QString &keyResultId)
{
    try {
        const Record goal = m_store.find(GoalStore::Goals, goalId);
        if (!goal)
            throw Error::notFound(QStringLiteral("goal"));
        // The whole earlier list is captured, so the undo writes it back as it was at deletion
        // time, replacing any later key result edits.
        const QVariantList before = goal.variant(G::KeyResults).toList();
        QString title;
        // For an unknown key result id, the list is written unchanged and the title stays empty.
        m_store.patchGoal(goalId, { { key("keyResults"), without(before, keyResultId, &title) } });
        m_toasts.undoable(QStringLiteral("Key result “%1” deleted").arg(title),
                          [this, goalId, before] { m_store.patchGoal(goalId, { { key("keyResults"), before } }); });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

void GoalsController::deleteMilestone(const QString &goalId, const QString &milestoneId)
{
    try {
        const Record goal = m_store.find(GoalStore::Goals, goalId);
        if (!goal)
            throw Error::notFound(QStringLiteral("goal"));
        // Works like deleteKeyResult: the undo writes back the full milestone list captured here.
        const QVariantList before = goal.variant(G::Milestones).toList();
        QString title;
        m_store.patchGoal(goalId, { { key("milestones"), without(before, milestoneId, &title) } });
        m_toasts.undoable(QStringLiteral("Milestone “%1” deleted").arg(title),
                          [this, goalId, before] { m_store.patchGoal(goalId, { { key("milestones"), before } }); });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the goal."));
    }
}

void GoalsController::deleteCheckin(const QString &checkinId)
{
    try {
        const collections::ChangeSet removed = m_store.deleteCheckin(checkinId);
        // The undo restores the removed check-in from the ChangeSet.
        m_toasts.undoable(QStringLiteral("Check-in deleted"), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Check-in restored"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the check-in."));
    }
}

// --- dialogs ------------------------------------------------------------------------------

QVariantMap GoalsController::goalForm(const QString &id, const QString &presetTitle) const
{
    // An empty id builds the form for a new goal with presetTitle as its title.
    const Record goal = id.isEmpty() ? Record() : m_store.find(GoalStore::Goals, id);
    const settings::Formats &formats = m_store.formats();
    QVariantMap form;
    if (goal) {
        form = goal.toVariantMap();
    } else {
        // Defaults for a new goal; the colour depends on how many goals exist.
        form = { { key("title"), presetTitle },
                 { key("description"), QString() },
                 { key("color"), GrowthSchemas::goalColors().at(m_store.goals().size() % 8) },
                 { key("timeframe"), key("none") },
                 { key("checkinDay"), 0 },
                 { key("taskIds"), QStringList() },
                 { key("habitIds"), QStringList() } };
    }
    // Null optional fields become empty strings so the form gets text for each of them.
    for (const char *name : { "deadline", "startDate", "areaId", "parentId", "dreamId" }) {
        if (form.value(key(name)).isNull())
            form.insert(key(name), QString());
    }
    const QString currentArea = form.value(key("areaId")).toString();
    QVariantList areaOptions { QVariantMap { { key("value"), QString() }, { key("label"), QStringLiteral("No area") } } };
    for (const Record &area : m_areas.areas()) {
        // Archived areas are offered only when the goal already uses one.
        if (area.boolean(A::Archived) && area.id() != currentArea)
            continue;
        areaOptions.append(QVariantMap { { key("value"), area.id() }, { key("label"), areaLabel(area.id()) } });
    }
    const QString currentParent = form.value(key("parentId")).toString();
    QVariantList parentOptions { QVariantMap { { key("value"), QString() }, { key("label"), QStringLiteral("None") } } };
    for (const Record &other : m_store.goals()) {
        // Parent candidates are active goals other than this one and not its direct children, so a
        // goal can't become its own parent or the parent of its parent. The current parent stays
        // listed even when it is no longer active.
        const bool offered = other.id() != id && other.text(G::Status) == QLatin1String("active")
            && (id.isEmpty() || other.text(G::ParentId) != id);
        if (offered || (!currentParent.isEmpty() && other.id() == currentParent))
            parentOptions.append(QVariantMap { { key("value"), other.id() }, { key("label"), other.text(G::Title) } });
    }
    const QString currentDream = form.value(key("dreamId")).toString();
    QVariantList dreamOptions { QVariantMap { { key("value"), QString() }, { key("label"), QStringLiteral("None") } } };
    for (const Record &dream : m_store.dreams()) {
        // Dreams that were let go are hidden unless the goal already points at one.
        if (dream.text(growth::DreamField::Status) != QLatin1String("letGo") || dream.id() == currentDream)
            dreamOptions.append(QVariantMap { { key("value"), dream.id() }, { key("label"), dream.text(growth::DreamField::Title) } });
    }
    const QStringList linkedTasks = form.value(key("taskIds")).toStringList();
    QVariantList taskOptions;
    for (const Record &task : m_tasks.tasks()) {
        const bool done = task.boolean(tasks::Completed);
        // Completed tasks are offered only when already linked.
        if (done && !linkedTasks.contains(task.id()))
            continue;
        // The hint is the list name, or Inbox for a task with no list or an unknown list, followed
        // by the relative due day when there is one.
        QString hint = QStringLiteral("Inbox");
        if (!task.at(tasks::ListId).isEmptyValue()) {
            const Record list = m_tasks.findList(task.text(tasks::ListId));
            if (list)
                hint = list.text(tasks::ListName);
        }
        if (!task.at(tasks::DueDate).isEmptyValue())
            hint += QStringLiteral(" · ") + formats.relativeDay(task.text(tasks::DueDate));
        taskOptions.append(QVariantMap { { key("value"), task.id() }, { key("label"), task.text(tasks::Title) },
                                         { key("hint"), hint }, { key("done"), done } });
    }
    const QStringList linkedHabits = form.value(key("habitIds")).toStringList();
    QVariantList habitOptions;
    for (const Record &habit : m_habits.habits()) {
        // Archived habits are offered only when already linked.
        if (habit.boolean(habits::Archived) && !linkedHabits.contains(habit.id()))
            continue;
        habitOptions.append(QVariantMap {
            { key("value"), habit.id() },
            { key("label"), habit.text(habits::Icon) + QLatin1Char(' ') + habit.text(habits::Name) },
            { key("hint"), habits::HabitRules::scheduleText(habit, formats.weekStartsOn()) },
            { key("done"), false } });
    }
    form.insert(key("areaOptions"), areaOptions);
    form.insert(key("parentOptions"), parentOptions);
    form.insert(key("dreamOptions"), dreamOptions);
    form.insert(key("taskOptions"), taskOptions);
    form.insert(key("habitOptions"), habitOptions);
    form.insert(key("today"), formats.today());
    return form;
}

QVariantMap GoalsController::periodRange(const QString &kind, const QString &around) const
{
    // Without around the range is built around today; otherwise around is parsed into date.
    qint32 date = m_store.today();
    if (!around.isEmpty())
        CalendarText::parseDate(around, date);
    const auto range = GoalRules::periodRange(kind, date);
    return { { key("start"), CalendarText::formatDate(range.first) }, { key("end"), CalendarText::formatDate(range.second) } };
}

// Returns a map with errors for invalid input and writes nothing. Returns an empty map on success,
// or failed set to true when the store throws.
QVariantMap GoalsController::saveGoal(const QString &id, const QVariantMap &fields)
{
    QVariantMap errors;
    const QString title = fields.value(key("title")).toString().trimmed();
    if (title.isEmpty())
        errors.insert(key("title"), QStringLiteral("Give the goal a name."));
    else if (title.size() > GrowthSchemas::GoalTitleLimit)
        errors.insert(key("title"), QStringLiteral("Keep the name under 120 characters."));
    if (fields.value(key("description")).toString().trimmed().size() > GrowthSchemas::GoalDescriptionLimit)
        errors.insert(key("description"), QStringLiteral("Keep the description under 2,000 characters."));
    const QString timeframe = fields.value(key("timeframe")).toString();
    // With timeframe none, any start date is dropped.
    QString start = timeframe == QLatin1String("none") ? QString() : fields.value(key("startDate")).toString();
    const QString end = fields.value(key("deadline")).toString();
    // Dates are compared as text, which orders correctly for zero-padded year-month-day strings; a
    // start in month 05 after a deadline in month 03 of the same year is rejected.
    if (!start.isEmpty() && !end.isEmpty() && start > end)
        errors.insert(key("deadline"), QStringLiteral("The end date is before the start date."));
    if (!errors.isEmpty())
        return { { key("errors"), errors } };
    QVariantMap values;
    // Only keys present in fields are copied, so an update leaves the other fields of the goal as
    // they are.
    for (const char *name : { "title", "description", "color", "taskIds", "habitIds", "timeframe", "checkinDay" }) {
        if (fields.contains(key(name)))
            values.insert(key(name), fields.value(key(name)));
    }
    // These are always written, with an empty value becoming null.
    for (const char *name : { "areaId", "parentId", "dreamId", "deadline" }) {
        const QString value = fields.value(key(name)).toString();
        values.insert(key(name), value.isEmpty() ? nullVariant() : QVariant(value));
    }
    values.insert(key("startDate"), start.isEmpty() ? nullVariant() : QVariant(start));
    try {
        if (id.isEmpty()) {
            const Record goal = m_store.createGoal(values);
            m_toasts.success(QStringLiteral("Goal “%1” added").arg(goal.text(G::Title)));
            // A new goal opens its own page.
            m_router.navigate(QStringLiteral("/goals/") + goal.id());
        } else {
            m_store.updateGoal(id, values);
            m_toasts.success(QStringLiteral("Goal saved"));
        }
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the goal."));
        return { { key("failed"), true } };
    }
}

// Text fields default to strings. An existing key result has its numbers formatted for editing,
// and an unknown id keeps the defaults.
QVariantMap GoalsController::keyResultForm(const QString &goalId, const QString &keyResultId) const
{
    QVariantMap form { { key("title"), QString() }, { key("source"), key("manual") }, { key("refId"), QString() },
                       { key("start"), QString() }, { key("current"), QString() }, { key("target"), QString() },
                       { key("unit"), QString() }, { key("weight"), QStringLiteral("1") } };
    const Record goal = m_store.find(GoalStore::Goals, goalId);
    if (goal) {
        for (const Value &value : goal.list(G::KeyResults)) {
            const Record kr = value.toRecord();
            if (kr.id() != keyResultId)
                continue;
            form = { { key("title"), kr.text(K::Title) },
                     { key("source"), kr.text(K::Source) },
                     { key("refId"), kr.at(K::RefId).isEmptyValue() ? QString() : kr.text(K::RefId) },
                     { key("start"), GoalRules::formatNumber(kr.number(K::Start)) },
                     { key("current"), GoalRules::formatNumber(kr.number(K::Current)) },
                     { key("target"), GoalRules::formatNumber(kr.number(K::Target)) },
                     { key("unit"), kr.text(K::Unit) },
                     { key("weight"), GoalRules::formatNumber(kr.number(K::Weight)) } };
        }
    }
    QVariantList sources;
    for (const QString &source : GrowthSchemas::keyResultSources())
        sources.append(QVariantMap { { key("value"), source }, { key("label"), sourceLabel(source) } });
    QVariantList habitOptions;
    for (const Record &habit : m_habits.habits()) {
        if (!habit.boolean(habits::Archived))
            habitOptions.append(QVariantMap { { key("value"), habit.id() },
                                              { key("label"), habit.text(habits::Icon) + QLatin1Char(' ') + habit.text(habits::Name) } });
    }
    QVariantList listOptions { QVariantMap { { key("value"), QStringLiteral("inbox") }, { key("label"), QStringLiteral("Inbox") } } };
    for (const Record &list : m_tasks.lists())
        listOptions.append(QVariantMap { { key("value"), list.id() }, { key("label"), list.text(tasks::ListName) } });
    // A listDone source with no list selects "inbox", which saveKeyResult turns back into a null
    // refId.
    if (form.value(key("source")) == QLatin1String("listDone") && form.value(key("refId")).toString().isEmpty())
        form.insert(key("refId"), QStringLiteral("inbox"));
    form.insert(key("sources"), sources);
    form.insert(key("habitOptions"), habitOptions);
    form.insert(key("listOptions"), listOptions);
    return form;
}

// Returns an empty string on success, a message for invalid input, or "failed" when the store
// throws.
QString GoalsController::saveKeyResult(const QString &goalId, const QString &keyResultId, const QVariantMap &fields)
{
    const QString title = fields.value(key("title")).toString().trimmed();
    if (title.isEmpty())
        return QStringLiteral("Give the key result a name.");
    const auto target = GoalRules::parseNumber(fields.value(key("target")).toString());
    if (!target)
        return QStringLiteral("Enter a target number.");
    const QString source = fields.value(key("source")).toString();
    const bool manual = source == QLatin1String("manual");
    // A blank value counts as 0, so a blank weight saves as 0 here, while milestones default to 1.
    // Text that doesn't parse gives nullopt.
    const auto optionalNumber = [&](const char *name) -> std::optional<double> {
        const QString text = fields.value(key(name)).toString();
        if (text.trimmed().isEmpty())
            return 0.0;
        return GoalRules::parseNumber(text);
    };
    const auto start = optionalNumber("start");
    const auto current = optionalNumber("current");
    const auto weight = optionalNumber("weight");
    if (!start || !current || !weight)
        return QStringLiteral("Use numbers only for start, current and weight.");
    QString refId = fields.value(key("refId")).toString();
    if (source == QLatin1String("listDone") && refId.isEmpty())
        return QStringLiteral("Choose a list.");
    if ((source == QLatin1String("habitRate") || source == QLatin1String("habitCount")) && refId.isEmpty())
        return QStringLiteral("Choose a habit.");
    // The weight range is 0 to 100 inclusive, so 150 is rejected.
    if (*weight < 0 || *weight > 100)
        return QStringLiteral("The weight is between 0 and 100.");
    // refId is cleared for the inbox and for sources that aren't tied to a list or a habit.
    if (refId == QLatin1String("inbox") || source == QLatin1String("manual") || source == QLatin1String("books"))
        refId.clear();
    try {
        const Record goal = m_store.find(GoalStore::Goals, goalId);
        if (!goal)
            throw Error::notFound(QStringLiteral("goal"));
        const QString id = keyResultId.isEmpty() ? records::Conventions::newId() : keyResultId;
        // The start is saved as 0 for any source other than manual. The title is limited to 120
        // characters and the unit to 20.
        const QVariantMap item { { key("id"), id },
                                 { key("title"), title.left(120) },
                                 { key("unit"), fields.value(key("unit")).toString().trimmed().left(20) },
                                 { key("start"), manual ? *start : 0.0 },
                                 { key("target"), *target },
                                 { key("current"), *current },
                                 { key("source"), source },
                                 { key("refId"), refId.isEmpty() ? nullVariant() : QVariant(refId) },
                                 { key("weight"), *weight } };
        // withReplaced edits the key result in place or appends it as a new one.
        m_store.patchGoal(goalId, { { key("keyResults"), withReplaced(goal.variant(G::KeyResults).toList(), id, item) } });
        m_toasts.success(keyResultId.isEmpty() ? QStringLiteral("Key result added") : QStringLiteral("Key result saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the key result."));
        return QStringLiteral("failed");
    }
}

// An unknown goal or milestone gives a blank form with weight 1.
QVariantMap GoalsController::milestoneForm(const QString &goalId, const QString &milestoneId) const
{
    const Record goal = m_store.find(GoalStore::Goals, goalId);
    if (goal) {
        for (const Value &value : goal.list(G::Milestones)) {
            const Record milestone = value.toRecord();
            if (milestone.id() == milestoneId)
                return { { key("title"), milestone.text(M::Title) },
                         { key("date"), milestone.at(M::Date).isEmptyValue() ? QString() : milestone.text(M::Date) },
                         { key("weight"), GoalRules::formatNumber(milestone.number(M::Weight)) } };
        }
    }
    return { { key("title"), QString() }, { key("date"), QString() }, { key("weight"), QStringLiteral("1") } };
}

QString GoalsController::saveMilestone(const QString &goalId, const QString &milestoneId, const QVariantMap &fields)
{
    const QString title = fields.value(key("title")).toString().trimmed();
    if (title.isEmpty())
        return QStringLiteral("Give the milestone a name.");
    const QString weightText = fields.value(key("weight")).toString();
    // A blank weight means 1.
    const auto weight = weightText.trimmed().isEmpty() ? std::optional<double>(1) : GoalRules::parseNumber(weightText);
    if (!weight || *weight < 0 || *weight > 100)
        return QStringLiteral("The weight is a number between 0 and 100.");
    try {
        const Record goal = m_store.find(GoalStore::Goals, goalId);
        if (!goal)
            throw Error::notFound(QStringLiteral("goal"));
        const QString id = milestoneId.isEmpty() ? records::Conventions::newId() : milestoneId;
        // A new milestone starts open. An existing one is copied whole, so done and doneAt survive
        // an edit.
        QVariantMap item { { key("id"), id }, { key("done"), false }, { key("doneAt"), nullVariant() } };
        for (const QVariant &value : goal.variant(G::Milestones).toList()) {
            if (value.toMap().value(key("id")).toString() == id)
                item = value.toMap();
        }
        const QString date = fields.value(key("date")).toString();
        item.insert(key("title"), title.left(120));
        item.insert(key("date"), date.isEmpty() ? nullVariant() : QVariant(date));
        item.insert(key("weight"), *weight);
        m_store.patchGoal(goalId, { { key("milestones"), withReplaced(goal.variant(G::Milestones).toList(), id, item) } });
        m_toasts.success(milestoneId.isEmpty() ? QStringLiteral("Milestone added") : QStringLiteral("Milestone saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the milestone."));
        return QStringLiteral("failed");
    }
}

// Returns an empty map for an unknown goal.
QVariantMap GoalsController::planForm(const QString &goalId) const
{
    const Record goal = m_store.find(GoalStore::Goals, goalId);
    if (!goal)
        return {};
    return { { key("woop"), goal.variant(G::Woop) }, { key("smart"), goal.variant(G::Smart) } };
}

// On failure the error's message is returned to the dialog.
QString GoalsController::savePlan(const QString &goalId, const QVariantMap &woop, const QVariantMap &smart)
{
    try {
        m_store.patchGoal(goalId, { { key("woop"), woop }, { key("smart"), smart } });
        m_toasts.success(QStringLiteral("Plan saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the plan."));
        return error.message();
    }
}

// Lists only the manual key results, which are the ones a check-in asks for. The label adds the
// unit when there is one, for example "Run (km)".
QVariantList GoalsController::checkinFields(const QString &goalId) const
{
    QVariantList list;
    const Record goal = m_store.find(GoalStore::Goals, goalId);
    if (!goal)
        return list;
    for (const Value &value : goal.list(G::KeyResults)) {
        const Record kr = value.toRecord();
        if (kr.text(K::Source) != QLatin1String("manual"))
            continue;
        const QString unit = kr.text(K::Unit);
        list.append(QVariantMap { { key("id"), kr.id() },
                                  { key("title"), kr.text(K::Title) },
                                  { key("label"), unit.isEmpty() ? kr.text(K::Title) : QStringLiteral("%1 (%2)").arg(kr.text(K::Title), unit) },
                                  { key("hint"), QStringLiteral("Target %1").arg(GoalRules::formatNumber(kr.number(K::Target))) },
                                  { key("value"), GoalRules::formatNumber(kr.number(K::Current)) } });
    }
    return list;
}

QString GoalsController::saveCheckin(const QString &goalId, const QVariantMap &values, int confidence,
                                     const QString &wentWell, const QString &blocker, const QString &nextStep,
                                     bool addTask)
{
    const Record goal = m_store.find(GoalStore::Goals, goalId);
    if (!goal) {
        m_toasts.error(QStringLiteral("That goal no longer exists."));
        return QStringLiteral("That goal no longer exists.");
    }
    QVariantMap krValues;
    // Every manual key result needs a value that parses as a number. The first one that doesn't
    // aborts with its title before anything is written.
    for (const QVariant &field : checkinFields(goalId)) {
        const QVariantMap map = field.toMap();
        const auto number = GoalRules::parseNumber(values.value(map.value(key("id")).toString()).toString());
        if (!number)
            return QStringLiteral("Enter a number for “%1”.").arg(map.value(key("title")).toString());
        krValues.insert(map.value(key("id")).toString(), *number);
    }
    QString taskId;
    try {
        // A next-step task is created only when addTask is set and nextStep isn't blank, and it is
        // linked before progress is computed.
        if (addTask && !nextStep.trimmed().isEmpty()) {
            const Record task = createStepTask(nextStep, QStringLiteral("Next step for the goal “%1”").arg(goal.text(G::Title)));
            taskId = task.id();
            QStringList ids = goal.variant(G::TaskIds).toStringList();
            ids.append(taskId);
            m_store.updateGoal(goalId, { { key("taskIds"), ids } });
        }
        // Progress as it will be: the new task linked and open, the typed values in.
        Record future = m_store.find(GoalStore::Goals, goalId);
        QVariantMap merged = future.toVariantMap();
        QVariantList keyResults = merged.value(key("keyResults")).toList();
        for (QVariant &value : keyResults) {
            QVariantMap kr = value.toMap();
            const QString id = kr.value(key("id")).toString();
            if (krValues.contains(id))
                kr.insert(key("current"), krValues.value(id));
            value = kr;
        }
        merged.insert(key("keyResults"), keyResults);
        // fromVariant builds this record only to compute progress; nothing of it is written.
        future = GrowthSchemas::goal().fromVariant(merged);
        const int percent = GoalRules::progress(future, context()).percent;
        // The date is today, nextStep is trimmed and cut to 300 characters, and progress is the
        // percent computed above.
        m_store.saveCheckin(goalId, { { key("date"), m_store.formats().today() },
                                      { key("confidence"), confidence },
                                      { key("wentWell"), wentWell },
                                      { key("blocker"), blocker },
                                      { key("nextStep"), nextStep.trimmed().left(300) },
                                      { key("nextTaskId"), taskId.isEmpty() ? nullVariant() : QVariant(taskId) },
                                      { key("krValues"), krValues },
                                      { key("progress"), percent } });
        m_toasts.success(taskId.isEmpty() ? QStringLiteral("Check-in saved")
                                          : QStringLiteral("Check-in saved and next step added as a task"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the check-in."));
        // An error with an empty message falls back to the generic text.
        return error.message().isEmpty() ? QStringLiteral("Could not save the check-in.") : error.message();
    }
}

} // namespace quillor::goals
