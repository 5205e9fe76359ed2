/*
 * Computes what goals, dreams and letters show for a given day from plain records. GoalContext is
 * built once from tasks, habits, media and reading goals and indexes them into hashes. It fills
 * each habit's plan and rate lazily in mutable caches, so the const rule functions can ask for
 * them repeatedly at the cost of one computation each. GoalRules::progress reads everything it
 * needs through that context. The other GoalRules functions work on single records, with days
 * counted since 1970-01-01 and timestamps in milliseconds converted to days by floor division.
 */
#include "GoalRules.h"

#include "CalendarText.h"
#include "GrowthSchemas.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "TaskSchemas.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quillor::goals {

using records::CalendarText;
using records::Record;
using records::Value;
namespace G = growth::GoalField;
namespace K = growth::KeyResultField;
namespace M = growth::MilestoneField;

namespace {

// Rounds toward the earlier day so moments before 1970 land correctly: -1 ms gives (-1 - MsPerDay
// + 1) / MsPerDay = -1, where plain truncation would give day 0.
qint32 dateOfMoment(const Value &value)
{
    const qint64 ms = value.timestampMs();
    return qint32(ms >= 0 ? ms / CalendarText::MsPerDay : (ms - CalendarText::MsPerDay + 1) / CalendarText::MsPerDay);
}

// Only a value of kind Date counts; anything else gives none, so callers such as startDay fall
// back to another field.
std::optional<qint32> dateOf(const Value &value)
{
    if (value.kind() == Value::Kind::Date)
        return value.dateDays();
    return std::nullopt;
}

} // namespace

// --- context ------------------------------------------------------------------

GoalContext::GoalContext(const QList<Record> &tasks, const QList<Record> &habits, const QList<Record> &media,
                         const QList<Record> &readingGoals, qint32 today)
    : m_today(today)
{
    m_tasks.reserve(tasks.size());
    for (const Record &task : tasks) {
        m_tasks.insert(task.id(), task);
        // A completed task with an empty list id is counted under the empty key, which
        // completedInList reads for tasks in no list.
        if (task.boolean(tasks::Completed))
            ++m_completedByList[task.at(tasks::ListId).isEmptyValue() ? QString() : task.text(tasks::ListId)];
    }
    for (const Record &habit : habits)
        m_habits.insert(habit.id(), habit);
    for (const Record &item : media) {
        if (item.text(growth::MediaField::Kind) != QLatin1String("book")
            || item.text(growth::MediaField::Status) != QLatin1String("done"))
            continue;
        const QString finished = item.text(growth::MediaField::FinishedOn);
        // The first four characters become the year key only when a dash follows them:
        // "2024-03-09" adds to "2024", while a blank or undated finishedOn is skipped.
        if (finished.size() >= 5 && finished.at(4) == u'-')
            ++m_booksByYear[finished.left(4)];
    }
    for (const Record &readingGoal : readingGoals) {
        const Value &goalId = readingGoal.at(growth::ReadingGoalField::GoalId);
        if (goalId.isEmptyValue())
            continue;
        const QString key = goalId.toString();
        const Record held = m_readingByGoal.value(key);
        // Of several reading goals pointing at one goal, the greatest id (compared as text) wins;
        // progress uses that id as the year, so "2025" replaces "2024".
        if (!held || held.id() < readingGoal.id())
            m_readingByGoal.insert(key, readingGoal);
    }
}

GoalContext::~GoalContext()
{
    // The context owns every cached plan; the null entries stored for missing habits are deleted
    // too, which is harmless.
    qDeleteAll(m_plans);
}

const habits::Plan *GoalContext::plan(const QString &id) const
{
    auto found = m_plans.constFind(id);
    if (found != m_plans.cend())
        return found.value();
    const Record habit = m_habits.value(id);
    // A missing habit caches a null plan, so later calls skip the habit lookup and still return
    // null.
    habits::Plan *plan = habit ? new habits::Plan(habits::Plan::of(habit)) : nullptr;
    m_plans.insert(id, plan);
    return plan;
}

double GoalContext::habitRate(const QString &id) const
{
    auto found = m_rates.constFind(id);
    if (found != m_rates.cend())
        return found.value();
    const habits::Plan *habitPlan = plan(id);
    // The rate covers HabitDays days ending today; a habit without a plan rates 0 and that 0 is
    // cached.
    const double rate = habitPlan ? habits::HabitRules::rate(*habitPlan, m_today, GoalRules::HabitDays) : 0;
    m_rates.insert(id, rate);
    return rate;
}

int GoalContext::habitDoneBetween(const QString &id, qint32 from, qint32 to) const
{
    const habits::Plan *habitPlan = plan(id);
    return habitPlan ? habitPlan->doneBetween(from, to) : 0;
}

// --- progress -------------------------------------------------------------------

double GoalRules::keyResultFraction(double start, double target, double current)
{
    // Equal start and target is all or nothing. Otherwise the share is clamped, and falling
    // targets work too: start 100, target 80, current 90 gives 0.5, and current 70 gives 1.
    if (target == start)
        return current == target ? 1 : 0;
    return std::clamp((current - start) / (target - start), 0.0, 1.0);
}

double GoalRules::keyResultCurrent(const Record &keyResult, const Record &goal, const GoalContext &context)
{
    const double stored = keyResult.number(K::Current);
    const QString source = keyResult.text(K::Source);
    const Value &ref = keyResult.at(K::RefId);
    if (source == QLatin1String("habitRate")) {
        // A habit source whose habit is gone falls back to the stored current instead of showing
        // 0.
        if (ref.isEmptyValue() || !context.habit(ref.toString()))
            return stored;
        // The 0..1 rate becomes a rounded percent: 0.733 gives 73.
        return std::round(context.habitRate(ref.toString()) * 100);
    }
    if (source == QLatin1String("habitCount")) {
        if (ref.isEmptyValue() || !context.habit(ref.toString()))
            return stored;
        // Counts completions from the goal's start day through today, both ends included.
        return context.habitDoneBetween(ref.toString(), startDay(goal), context.today());
    }
    if (source == QLatin1String("listDone"))
        return context.completedInList(ref.isEmptyValue() ? QString() : ref.toString());
    if (source == QLatin1String("books")) {
        const Value &deadline = goal.at(G::Deadline);
        // Books are counted for the deadline's year, or for the current year when the goal has no
        // deadline; the year is the first four characters of the formatted date.
        const qint32 day = deadline.isEmptyValue() ? context.today() : deadline.dateDays();
        return context.booksDone(CalendarText::formatDate(day).left(4));
    }
    // Any other source, an empty one included, keeps the typed number.
    return stored;
}

GoalProgress GoalRules::progress(const Record &goal, const GoalContext &context)
{
    // The percent is a weighted mean. For example, 2 of 4 tasks done, one habit at 0.5 and a key
    // result of weight 2 at 0.25 give sum 2 + 0.5 + 0.5 = 3 over weights 4 + 1 + 2 = 7, which is
    // 43.
    GoalProgress result;
    double weights = 0;
    double sum = 0;
    for (const Value &id : goal.list(G::TaskIds)) {
        const Record task = context.task(id.toString());
        // Ids whose task no longer exists count as missing and add no weight, so deleting a task
        // does not pull the percent down.
        if (!task) {
            ++result.missing;
            continue;
        }
        ++result.tasksLinked;
        weights += 1;
        if (task.boolean(tasks::Completed)) {
            ++result.tasksDone;
            sum += 1;
        }
    }
    double rates = 0;
    for (const Value &id : goal.list(G::HabitIds)) {
        if (!context.habit(id.toString())) {
            ++result.missing;
            continue;
        }
        ++result.habitsLinked;
        const double rate = context.habitRate(id.toString());
        rates += rate;
        weights += 1;
        sum += rate;
    }
    // habitPercent stays empty when no linked habit exists, which lets the page tell "no habits"
    // apart from 0%.
    if (result.habitsLinked > 0)
        result.habitPercent = int(std::round(rates / result.habitsLinked * 100));
    for (const Value &value : goal.list(G::KeyResults)) {
        const Record keyResult = value.toRecord();
        KeyResultProgress item;
        item.id = keyResult.id();
        item.current = keyResultCurrent(keyResult, goal, context);
        item.fraction = keyResultFraction(keyResult.number(K::Start), keyResult.number(K::Target), item.current);
        // Key result and milestone weights enter as stored; a weight of 0 leaves the item out of
        // the percent.
        const double weight = keyResult.number(K::Weight);
        weights += weight;
        sum += weight * item.fraction;
        result.keyResults.append(item);
    }
    for (const Value &value : goal.list(G::Milestones)) {
        const Record milestone = value.toRecord();
        const double weight = milestone.number(M::Weight);
        ++result.milestonesTotal;
        weights += weight;
        if (milestone.boolean(M::Done)) {
            ++result.milestonesDone;
            sum += weight;
        }
    }
    const Record reading = context.readingGoalFor(goal.id());
    if (reading) {
        ReadingProgress books;
        books.year = reading.id();
        books.target = int(reading.integer(growth::ReadingGoalField::Target));
        books.done = context.booksDone(books.year);
        weights += 1;
        // The reading goal weighs 1 and is capped at full: 14 of 12 books gives 1. A target below
        // 1 divides by 1.
        sum += std::min(1.0, double(books.done) / std::max(1, books.target));
        result.reading = books;
    }
    // With nothing linked and no weights, the result is 0 instead of a division by zero.
    result.percent = weights > 0 ? int(std::round(sum / weights * 100)) : 0;
    return result;
}

// --- time -------------------------------------------------------------------------

qint32 GoalRules::startDay(const Record &goal)
{
    if (const auto start = dateOf(goal.at(G::StartDate)))
        return *start;
    return dateOfMoment(goal.at(G::CreatedAt));
}

std::optional<int> GoalRules::timeGonePercent(const Record &goal, qint32 date)
{
    const auto deadline = dateOf(goal.at(G::Deadline));
    if (!deadline)
        return std::nullopt;
    const qint32 start = startDay(goal);
    const qint32 total = *deadline - start;
    // A deadline on or before the start day jumps from 0 straight to 100 on the deadline itself.
    if (total <= 0)
        return date >= *deadline ? 100 : 0;
    // Start day 0, deadline 100 and date 37 give 37; dates before the start clamp to 0 and dates
    // after the deadline clamp to 100.
    return std::clamp(int(std::round(double(date - start) / total * 100)), 0, 100);
}

bool GoalRules::isBehindSchedule(const Record &goal, int percent, qint32 today)
{
    // Only active goals are judged, and a goal whose health is already marked atRisk or offTrack
    // is not flagged again.
    if (goal.text(G::Status) != QLatin1String("active"))
        return false;
    const QString health = goal.text(G::Health);
    if (health == QLatin1String("atRisk") || health == QLatin1String("offTrack"))
        return false;
    const auto gone = timeGonePercent(goal, today);
    // The goal is behind when time gone exceeds progress by more than 15 points: 60 gone with 44
    // done differs by 16 and is behind, while 45 done is not.
    return gone && *gone - percent > BehindPoints;
}

// The outer modulo keeps days before 1970 in range: day -1 gives ((3 % 7) + 7) % 7 = 3, a
// Wednesday.
int GoalRules::weekday(qint32 day)
{
    // 1970-01-01 was a Thursday.
    return int(((qint64(day) + 4) % 7 + 7) % 7);
}

qint32 GoalRules::lastCheckinDay(int checkinWeekday, qint32 today)
{
    // Returns the latest day on or before today that falls on the check-in weekday. A Wednesday
    // (3) with Monday (1) check-ins goes back 2 days, and the same weekday gives today.
    return today - (weekday(today) - checkinWeekday + 7) % 7;
}

bool GoalRules::isCheckinDue(const Record &goal, std::optional<qint32> latestCheckin, qint32 today)
{
    if (goal.text(G::Status) != QLatin1String("active"))
        return false;
    const qint32 last = lastCheckinDay(int(goal.integer(G::CheckinDay)), today);
    // A goal created after the last check-in day has no check-in due yet.
    if (dateOfMoment(goal.at(G::CreatedAt)) > last)
        return false;
    // A check-in on the check-in day itself counts, so only an earlier check-in or none at all
    // leaves one due.
    return !latestCheckin || *latestCheckin < last;
}

std::optional<int> GoalRules::deadlineDays(const Record &goal, qint32 today)
{
    const auto deadline = dateOf(goal.at(G::Deadline));
    if (!deadline)
        return std::nullopt;
    return *deadline - today;
}

QString GoalRules::deadlineText(const Record &goal, qint32 today)
{
    if (goal.text(G::Status) == QLatin1String("achieved"))
        return {};
    const auto days = deadlineDays(goal, today);
    if (!days)
        return {};
    if (*days < 0)
        return -*days == 1 ? QStringLiteral("1 day past deadline") : QStringLiteral("%1 days past deadline").arg(-*days);
    if (*days == 0)
        return QStringLiteral("Deadline today");
    return *days == 1 ? QStringLiteral("1 day left") : QStringLiteral("%1 days left").arg(*days);
}

std::pair<qint32, qint32> GoalRules::periodRange(const QString &kind, qint32 date)
{
    const QDate day = CalendarText::dateFromDays(date);
    QDate first;
    QDate last;
    if (kind == QLatin1String("year")) {
        first = QDate(day.year(), 1, 1);
        last = QDate(day.year(), 12, 31);
    } else if (kind == QLatin1String("quarter")) {
        // Rounds down to the quarter's first month: August (8) gives (7 / 3) * 3 + 1 = 7, July.
        // The last day is then September 30.
        const int firstMonth = (day.month() - 1) / 3 * 3 + 1;
        first = QDate(day.year(), firstMonth, 1);
        last = first.addMonths(3).addDays(-1);
    } else if (kind == QLatin1String("month")) {
        first = QDate(day.year(), day.month(), 1);
        last = first.addMonths(1).addDays(-1);
    } else {
        // Any other kind, an empty one included, is just the day itself.
        return { date, date };
    }
    return { CalendarText::daysFromDate(first), CalendarText::daysFromDate(last) };
}

// --- numbers ------------------------------------------------------------------------

std::optional<double> GoalRules::parseNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    // All whitespace is dropped first, so "1 234" reads as 1234.
    for (QChar c : text) {
        if (!c.isSpace())
            s.append(c);
    }
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    // Either an ASCII hyphen or the Unicode minus sign counts, but only once; a second sign fails
    // the final pattern.
    if (s.startsWith(u'-') || s.startsWith(QChar(0x2212))) {
        negative = true;
        s.remove(0, 1);
    }
    const bool hasComma = s.contains(u',');
    const bool hasPoint = s.contains(u'.');
    if (hasComma && hasPoint) {
        // The last separator is the decimal one; the other groups thousands.
        const bool commaIsDecimal = s.lastIndexOf(u',') > s.lastIndexOf(u'.');
        static const QRegularExpression pointGrouped(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+,[0-9]+$"));
        static const QRegularExpression commaGrouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+\\.[0-9]+$"));
        // Mixed separators must group regularly: "1.234,5" matches, its points are dropped and the
        // comma turns into a point, giving 1234.5. "1.23,5" gives none.
        if (!(commaIsDecimal ? pointGrouped : commaGrouped).match(s).hasMatch())
            return std::nullopt;
        s.remove(commaIsDecimal ? u'.' : u',');
        s.replace(u',', u'.');
    } else if (hasComma || hasPoint) {
        const QChar separator = hasComma ? u',' : u'.';
        // A separator before exactly three digits groups thousands, unless
        // the number starts with 0 ("0,500" is a half).
        static const QRegularExpression commaGrouped(QStringLiteral("^[1-9][0-9]{0,2}(,[0-9]{3})+$"));
        static const QRegularExpression pointGrouped(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
        // "5.000" matches and becomes 5000; "0,500" does not because it starts with 0, so it
        // becomes 0.5; "1,5" becomes 1.5.
        if ((hasComma ? commaGrouped : pointGrouped).match(s).hasMatch())
            s.remove(separator);
        else
            s.replace(separator, u'.');
    }
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    // The cleaned text must be digits with at most one fraction part, which rejects exponents,
    // stray letters and "1.2.3".
    if (!plain.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = s.toDouble(&ok);
    // A digit string too long for a double gives infinity, which is rejected here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

QString GoalRules::formatNumber(double value)
{
    // Whole numbers below 1e15 print without decimals. Other numbers get one decimal, so 2.46
    // prints as "2.5".
    if (std::floor(value) == value && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

std::optional<qint64> GoalRules::parseCost(const QString &text, bool *readable)
{
    QString s;
    for (QChar c : text) {
        // Whitespace and euro signs are removed wherever they appear, so "€ 2.500" reads as
        // "2.500".
        if (!c.isSpace() && c != QChar(0x20AC))
            s.append(c);
    }
    // readable is set first, so an empty text returns no cost while still counting as readable.
    if (readable)
        *readable = true;
    if (s.isEmpty())
        return std::nullopt;
    static const QRegularExpression cost(
        QStringLiteral("^([0-9]{1,3}(?:[.,]?[0-9]{3})*|[0-9]+)(?:[.,]([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = cost.match(s);
    QString whole = match.captured(1);
    whole.remove(u'.');
    whole.remove(u',');
    // More than 13 digits of euros would no longer be held exactly in cents.
    if (!match.hasMatch() || whole.size() > 13) {
        if (readable)
            *readable = false;
        return std::nullopt;
    }
    const QString decimals = match.captured(2);
    // A single decimal digit is padded on the right, so "5" means 50 cents: "12,5" gives 1200 + 50
    // = 1250.
    return whole.toLongLong() * 100 + (decimals.isEmpty() ? 0 : decimals.leftJustified(2, u'0').toLongLong());
}

QString GoalRules::costText(qint64 cents)
{
    const qint64 euros = cents / 100;
    const qint64 rest = cents % 100;
    if (rest == 0)
        return QString::number(euros);
    // The cents are zero-padded to two digits: 1205 prints as "12,05".
    return QStringLiteral("%1,%2").arg(euros).arg(rest, 2, 10, QLatin1Char('0'));
}

// --- letters and the timeline ---------------------------------------------------------------

LetterState GoalRules::letterState(const Record &letter, qint32 today)
{
    // The letter is sealed on every day before openOn and ready from that day on, until openedAt
    // is set.
    if (today < letter.at(growth::LetterField::OpenOn).dateDays())
        return LetterState::Sealed;
    return letter.at(growth::LetterField::OpenedAt).isEmptyValue() ? LetterState::Ready : LetterState::Opened;
}

int GoalRules::readyLetters(const QList<Record> &letters, qint32 today)
{
    int ready = 0;
    for (const Record &letter : letters)
        ready += letterState(letter, today) == LetterState::Ready ? 1 : 0;
    return ready;
}

QList<Achievement> GoalRules::timeline(const QList<Record> &goals, const QList<Record> &dreams)
{
    namespace D = growth::DreamField;
    QList<Achievement> items;
    for (const Record &dream : dreams) {
        // Only achieved dreams that have an achievedOn date appear, and that stored text is used
        // as the date.
        if (dream.text(D::Status) != QLatin1String("achieved") || dream.at(D::AchievedOn).isEmptyValue())
            continue;
        items.append({ QStringLiteral("dream"), dream.text(D::AchievedOn), dream.id(), dream.text(D::Title),
                       dream.at(D::AreaId).isEmptyValue() ? QString() : dream.text(D::AreaId),
                       dream.text(D::Reflection), QString() });
    }
    for (const Record &goal : goals) {
        // A milestone takes its goal's area, whether or not the goal itself is achieved.
        const QString areaId = goal.at(G::AreaId).isEmptyValue() ? QString() : goal.text(G::AreaId);
        if (goal.text(G::Status) == QLatin1String("achieved") && !goal.at(G::AchievedAt).isEmptyValue()) {
            items.append({ QStringLiteral("goal"), CalendarText::formatDate(dateOfMoment(goal.at(G::AchievedAt))),
                           goal.id(), goal.text(G::Title), areaId, goal.text(G::Reflection), QString() });
        }
        for (const Value &value : goal.list(G::Milestones)) {
            const Record milestone = value.toRecord();
            if (!milestone.boolean(M::Done) || milestone.at(M::DoneAt).isEmptyValue())
                continue;
            // For a milestone, the text carries the goal's title and goalId links back to the
            // goal.
            items.append({ QStringLiteral("milestone"),
                           CalendarText::formatDate(dateOfMoment(milestone.at(M::DoneAt))), milestone.id(),
                           milestone.text(M::Title), areaId, goal.text(G::Title), goal.id() });
        }
    }
    // yyyy-MM-dd strings sort in date order as text. The stable sort keeps items of the same date
    // in collection order: dreams, then each goal followed by its milestones.
    std::stable_sort(items.begin(), items.end(),
                     [](const Achievement &a, const Achievement &b) { return a.date > b.date; });
    return items;
}

} // namespace quillor::goals
