/*
 * Keeps goals, their check-ins, dreams and letters to the future self in one combined store of
 * four kinds, and turns screen actions into validated writes. Each kind is registered with its
 * schema and its sort order. Simple edits go through createIn, updateIn and deleteIn. saveCheckin
 * and turnDreamIntoGoal instead build full records themselves, validate them strictly and commit
 * two kinds in one ChangeSet. Goal field maps pass through goalFields first, which drops identity
 * and timestamp keys, trims text and deduplicates linked ids. The clock supplies timestamps and
 * the formats supply today's date.
 */
#include "GoalStore.h"

#include "CalendarText.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"

#include <algorithm>

namespace quillor::goals {

using collections::ChangeSet;
using collections::CollectionKind;
using growth::GrowthSchemas;
using records::Record;
using records::Value;
namespace G = growth::GoalField;
namespace C = growth::CheckinField;
namespace D = growth::DreamField;
namespace L = growth::LetterField;

namespace {

QString field(const char *name)
{
    return QString::fromLatin1(name);
}

QList<CollectionKind> storeKinds()
{
    // Each entry pairs a store name, its schema, a less-than comparator that keeps the items
    // sorted, and a singular label.
    return {
        { field("goals"), GrowthSchemas::goal(),
          [](const Record &a, const Record &b) {
              // Goals sort by order ascending, and equal orders fall back to creation time, oldest
              // first.
              if (a.number(G::Order) != b.number(G::Order))
                  return a.number(G::Order) < b.number(G::Order);
              return a.at(G::CreatedAt).timestampMs() < b.at(G::CreatedAt).timestampMs();
          },
          field("goal") },
        { field("goalCheckins"), GrowthSchemas::checkin(),
          [](const Record &a, const Record &b) {
              // Check-ins sort by their date in days, then by creation time. Within one goal, the
              // last check-in in list order is therefore the latest one, which
              // GoalsController::goal relies on.
              if (a.at(C::Date).dateDays() != b.at(C::Date).dateDays())
                  return a.at(C::Date).dateDays() < b.at(C::Date).dateDays();
              return a.at(C::CreatedAt).timestampMs() < b.at(C::CreatedAt).timestampMs();
          },
          field("check-in") },
        { field("dreams"), GrowthSchemas::dream(),
          [](const Record &a, const Record &b) {
              if (a.number(D::Order) != b.number(D::Order))
                  return a.number(D::Order) < b.number(D::Order);
              // Unlike goals, dreams with equal order put the newest one first.
              return a.at(D::CreatedAt).timestampMs() > b.at(D::CreatedAt).timestampMs();
          },
          field("dream") },
        { field("futureLetters"), GrowthSchemas::letter(),
          [](const Record &a, const Record &b) { return a.at(L::OpenOn).dateDays() < b.at(L::OpenOn).dateDays(); },
          field("letter") },
    };
}

// Normalizes a list of linked ids. Every entry becomes a string, empty ones are dropped, and only
// the first occurrence of each is kept, in input order. For example a, "", b, a gives a, b. A
// value that isn't a list yields an empty list.
QVariantList uniqueIds(const QVariant &ids)
{
    QVariantList unique;
    QStringList seen;
    for (const QVariant &id : ids.toList()) {
        const QString text = id.toString();
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.append(text);
        unique.append(text);
    }
    return unique;
}

} // namespace

// m_formats is held by reference, so the Formats object must outlive this store.
GoalStore::GoalStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                     QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    setLoadFailureText(QStringLiteral("Couldn't load your goals"));
}

// Parses the formatted today string into a day count. days starts at 0, so the result is defined
// even if parsing leaves it unwritten.
qint32 GoalStore::today() const
{
    qint32 days = 0;
    records::CalendarText::parseDate(m_formats.today(), days);
    return days;
}

// Prepares a goal field map for createIn or updateIn. The id and both timestamps are removed, so a
// map taken from a form or from a stored goal cannot set them through this path. With trim, title
// and description are trimmed; patches keep them as given. taskIds and habitIds are deduplicated
// through uniqueIds whether or not trim is set.
QVariantMap GoalStore::goalFields(const QVariantMap &fields, bool trim) const
{
    QVariantMap changes = fields;
    changes.remove(field("id"));
    changes.remove(field("createdAt"));
    changes.remove(field("updatedAt"));
    if (trim) {
        for (const char *name : { "title", "description" }) {
            if (changes.contains(field(name)))
                changes.insert(field(name), changes.value(field(name)).toString().trimmed());
        }
    }
    for (const char *name : { "taskIds", "habitIds" }) {
        if (changes.contains(field(name)))
            changes.insert(field(name), uniqueIds(changes.value(field(name))));
    }
    return changes;
}

// Returns one above the highest order, with 0 as the floor. No goals gives 1, orders 2 and 5 give
// 6, and goals with only negative orders still give 1, so a new goal sorts last.
double GoalStore::nextGoalOrder() const
{
    double highest = 0;
    for (const Record &goal : goals())
        highest = std::max(highest, goal.number(G::Order));
    return highest + 1;
}

Record GoalStore::createGoal(const QVariantMap &fields)
{
    QVariantMap values = goalFields(fields, true);
    // Any order passed in fields is overwritten, so a caller cannot choose a position on creation.
    values.insert(field("order"), nextGoalOrder());
    // A missing status defaults to active; an explicit status, even an empty one, is kept.
    if (!values.contains(field("status")))
        values.insert(field("status"), field("active"));
    return createIn(Goals, values);
}

Record GoalStore::updateGoal(const QString &id, const QVariantMap &changes)
{
    return updateIn(Goals, id, goalFields(changes, true));
}

// Unlike updateGoal, title and description are stored untrimmed; linked ids are still
// deduplicated.
Record GoalStore::patchGoal(const QString &id, const QVariantMap &changes)
{
    return updateIn(Goals, id, goalFields(changes, false));
}

Record GoalStore::setGoalStatus(const QString &id, const QString &status)
{
    const Record goal = require(Goals, id);
    QVariant achievedAt;
    // Only the achieved status sets a time. An achievedAt that is already set is kept, so
    // achieving again doesn't move it; otherwise the time is now. Any other status leaves
    // achievedAt as an invalid QVariant, which restoreGoalStatus writes as null.
    if (status == QLatin1String("achieved"))
        achievedAt = goal.at(G::AchievedAt).isEmptyValue() ? QVariant(clock().nowIso()) : goal.variant(G::AchievedAt);
    return restoreGoalStatus(id, status, achievedAt);
}

Record GoalStore::restoreGoalStatus(const QString &id, const QString &status, const QVariant &achievedAt)
{
    // Both fields are always written together. A null or invalid achievedAt becomes an explicit
    // null so the stored time is cleared; any other value is stored as it is, which lets an undo
    // put back the exact earlier timestamp.
    return updateIn(Goals, id,
                    QVariantMap { { field("status"), status },
                                  { field("achievedAt"), achievedAt.isNull() || !achievedAt.isValid()
                                        ? QVariant::fromValue(nullptr)
                                        : achievedAt } });
}

// Milestones are edited as plain maps inside the goal's list, and the whole list is written back
// with one updateIn. The loop doesn't stop at the first match, so every milestone carrying that id
// flips. If none matches, notFound is thrown before any write.
Record GoalStore::toggleMilestone(const QString &goalId, const QString &milestoneId)
{
    const Record goal = require(Goals, goalId);
    QVariantList milestones = goal.variant(G::Milestones).toList();
    bool found = false;
    for (QVariant &value : milestones) {
        QVariantMap milestone = value.toMap();
        if (milestone.value(field("id")).toString() != milestoneId)
            continue;
        const bool done = !milestone.value(field("done")).toBool();
        milestone.insert(field("done"), done);
        // doneAt becomes now when the milestone turns done and an explicit null when it is
        // reopened.
        milestone.insert(field("doneAt"), done ? QVariant(clock().nowIso()) : QVariant::fromValue(nullptr));
        value = milestone;
        found = true;
    }
    if (!found)
        throw Error::notFound(QStringLiteral("milestone"));
    return updateIn(Goals, goalId, QVariantMap { { field("milestones"), milestones } });
}

ChangeSet GoalStore::deleteGoal(const QString &id)
{
    return deleteIn(Goals, { id });
}

// Builds one ChangeSet holding the updated goal (only if a key result changed) and the new
// check-in, and commits it, so both are written or neither is.
Record GoalStore::saveCheckin(const QString &goalId, const QVariantMap &fields)
{
    // Fails while the store is locked, before the goal or the clock are read.
    requireKey();
    const Record goal = require(Goals, goalId);
    const QVariantMap typed = fields.value(field("krValues")).toMap();
    const QString now = clock().nowIso();
    ChangeSet changes;
    QVariantMap krValues;
    bool goalChanged = false;
    QVariantList keyResults = goal.variant(G::KeyResults).toList();
    for (QVariant &value : keyResults) {
        QVariantMap keyResult = value.toMap();
        const QString id = keyResult.value(field("id")).toString();
        if (keyResult.value(field("source")).toString() != QLatin1String("manual") || !typed.contains(id))
            continue;
        krValues.insert(id, typed.value(id).toDouble());
        keyResult.insert(field("current"), typed.value(id).toDouble());
        value = keyResult;
        goalChanged = true;
    }
    // The goal is rebuilt from its full variant map rather than through updateIn so it can join
    // the same ChangeSet. updatedAt is set by hand, and fromVariantStrict rejects a map that fails
    // the schema.
    if (goalChanged) {
        QVariantMap merged = goal.toVariantMap();
        merged.insert(field("keyResults"), keyResults);
        merged.insert(field("updatedAt"), now);
        changes.put(Goals, GrowthSchemas::goal().fromVariantStrict(merged));
    }
    QVariantMap checkin;
    // Only these keys are copied from fields; anything else, including an id or a goalId, is
    // ignored.
    for (const char *name : { "date", "confidence", "wentWell", "blocker", "nextStep", "nextTaskId", "progress" }) {
        if (fields.contains(field(name)))
            checkin.insert(field(name), fields.value(field(name)));
    }
    // These three are always written, as empty strings when they were absent, since trimming a
    // missing value yields an empty string.
    for (const char *name : { "wentWell", "blocker", "nextStep" })
        checkin.insert(field(name), checkin.value(field(name)).toString().trimmed());
    // Without a date, the check-in takes today's formatted date.
    if (!checkin.contains(field("date")))
        checkin.insert(field("date"), m_formats.today());
    checkin.insert(field("id"), records::Conventions::newId());
    checkin.insert(field("goalId"), goalId);
    checkin.insert(field("krValues"), krValues);
    checkin.insert(field("createdAt"), now);
    checkin.insert(field("updatedAt"), now);
    const Record record = GrowthSchemas::checkin().fromVariantStrict(checkin);
    changes.put(Checkins, record);
    commit(changes);
    return record;
}

ChangeSet GoalStore::deleteCheckin(const QString &id)
{
    return deleteIn(Checkins, { id });
}

// Strips the same keys as goalFields, but only the title is trimmed and there are no linked ids.
// An empty id creates a dream; any other id updates that dream.
Record GoalStore::saveDream(const QString &id, const QVariantMap &fields)
{
    QVariantMap changes = fields;
    changes.remove(field("id"));
    changes.remove(field("createdAt"));
    changes.remove(field("updatedAt"));
    if (changes.contains(field("title")))
        changes.insert(field("title"), changes.value(field("title")).toString().trimmed());
    if (!id.isEmpty())
        return updateIn(Dreams, id, changes);
    // New dreams go before all others. lowest starts at 0, so the first dream gets -1, and
    // existing orders -1 and 3 give -2; the dream comparator puts smaller orders first.
    double lowest = 0;
    for (const Record &dream : dreams())
        lowest = std::min(lowest, dream.number(D::Order));
    changes.insert(field("order"), lowest - 1);
    return createIn(Dreams, changes);
}

Record GoalStore::markDreamAchieved(const QString &id, const QString &date, const QString &reflection,
                                    const QStringList &photos)
{
    // Keeps only the first MaxDreamPhotos photos. The let-go reason and date are cleared, so a
    // dream that was let go earlier shows no trace of it once achieved.
    return updateIn(Dreams, id,
                    QVariantMap { { field("status"), field("achieved") },
                                  { field("achievedOn"), date },
                                  { field("reflection"), reflection.trimmed() },
                                  { field("photos"), QVariant(photos.mid(0, GrowthSchemas::MaxDreamPhotos)) },
                                  { field("letGoReason"), QString() },
                                  { field("letGoOn"), QVariant::fromValue(nullptr) } });
}

Record GoalStore::letDreamGo(const QString &id, const QString &reason)
{
    // letGoOn is today's formatted date; the achievement fields keep their values.
    return updateIn(Dreams, id,
                    QVariantMap { { field("status"), field("letGo") },
                                  { field("letGoReason"), reason.trimmed() },
                                  { field("letGoOn"), m_formats.today() } });
}

Record GoalStore::putDreamBack(const QString &id)
{
    // Only the status changes; achievement and let-go fields keep whatever they held.
    return updateIn(Dreams, id, QVariantMap { { field("status"), field("dreaming") } });
}

// Builds the goal record itself so that the new goal and the dream's move to planning commit in
// one ChangeSet.
Record GoalStore::turnDreamIntoGoal(const QString &id)
{
    requireKey();
    const Record dream = require(Dreams, id);
    const QString why = dream.text(D::Why);
    const bool hasYear = !dream.at(D::TargetYear).isEmptyValue();
    // Title and description are cut to the goal limits before trimming. The description uses why
    // unless why is blank, in which case the dream's own description is used. The colour cycles
    // through goalColors by the current goal count: with N colours, the goal created when N goals
    // exist takes the first colour again.
    QVariantMap values {
        { field("title"), dream.text(D::Title).left(GrowthSchemas::GoalTitleLimit).trimmed() },
        { field("description"),
          (why.trimmed().isEmpty() ? dream.text(D::Description) : why).left(GrowthSchemas::GoalDescriptionLimit).trimmed() },
        { field("color"), GrowthSchemas::goalColors().at(goals().size() % GrowthSchemas::goalColors().size()) },
        { field("areaId"), dream.variant(D::AreaId) },
        { field("dreamId"), id },
        { field("timeframe"), hasYear ? field("custom") : field("none") },
        { field("health"), field("notStarted") },
        { field("status"), field("active") },
        { field("order"), nextGoalOrder() },
        { field("id"), records::Conventions::newId() },
    };
    // With a target year, the deadline is the last day of that year with the year padded to four
    // digits, and the timeframe is custom. Without a year there is no deadline and the timeframe
    // is none.
    if (hasYear)
        values.insert(field("deadline"), QStringLiteral("%1-12-31").arg(dream.integer(D::TargetYear), 4, 10, QLatin1Char('0')));
    const QString now = clock().nowIso();
    values.insert(field("createdAt"), now);
    values.insert(field("updatedAt"), now);
    const Record goal = GrowthSchemas::goal().fromVariantStrict(values);
    ChangeSet changes;
    changes.put(Goals, goal);
    // Only a dream that is still dreaming moves to planning; a dream in any other status keeps it.
    if (dream.text(D::Status) == QLatin1String("dreaming")) {
        QVariantMap merged = dream.toVariantMap();
        merged.insert(field("status"), field("planning"));
        merged.insert(field("updatedAt"), now);
        changes.put(Dreams, GrowthSchemas::dream().fromVariantStrict(merged));
    }
    commit(changes);
    return goal;
}

ChangeSet GoalStore::deleteDream(const QString &id)
{
    return deleteIn(Dreams, { id });
}

Record GoalStore::writeLetter(const QString &title, const QString &body, const QString &openOn, const QString &goalId)
{
    // The body is stored as typed; only the title is trimmed.
    QVariantMap values { { field("title"), title.trimmed() }, { field("body"), body }, { field("openOn"), openOn } };
    // An empty goal id is stored as null, leaving the letter unlinked.
    values.insert(field("goalId"), goalId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(goalId));
    return createIn(Letters, values);
}

Record GoalStore::markLetterOpened(const QString &id)
{
    const Record letter = require(Letters, id);
    // If the letter is already opened, the stored letter is returned and nothing is written, so
    // the first opening time stays.
    if (!letter.at(L::OpenedAt).isEmptyValue())
        return letter;
    return updateIn(Letters, id, QVariantMap { { field("openedAt"), clock().nowIso() } });
}

void GoalStore::deleteLetter(const QString &id)
{
    // The removed ChangeSet is discarded, so callers get nothing to pass to restore().
    deleteIn(Letters, { id });
}

} // namespace quillor::goals
