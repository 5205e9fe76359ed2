/*
 * Wires habits into the generic CombinedStore as its single collection, index 0, and turns habit
 * operations into calls on it. Most mutating calls first check for the key. Each call then shapes
 * its input (normalised schedule, whitelisted fields, sorted completions) and hands it to
 * createIn, updateIn, deleteIn, reorderIn or restore. Today and the week start come from the
 * Formats settings, which leftToday passes on to HabitRules.
 */
#include "HabitStore.h"

#include "CalendarText.h"
#include "ChangeSet.h"
#include "Error.h"
#include "Formats.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "ManualOrder.h"

#include <QSet>

#include <algorithm>

namespace quillor::habits {

using collections::ChangeSet;
using collections::CollectionKind;
using collections::ManualOrder;
using records::Record;
using records::Value;

namespace {

bool byOrder(const Record &a, const Record &b)
{
    // Habits with equal order fall back to creation time.
    if (a.number(Order) != b.number(Order))
        return a.number(Order) < b.number(Order);
    return a.at(CreatedAt).timestampMs() < b.at(CreatedAt).timestampMs();
}

QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("habits"), HabitSchemas::habit(), byOrder, QStringLiteral("habit"),
          [](const Record &habit) {
              // The sort key carries the same two values as byOrder, order and then createdAt in
              // milliseconds.
              return collections::SortKey { habit.number(Order), double(habit.at(CreatedAt).timestampMs()), 0, 0 };
          } },
    };
}

} // namespace

HabitStore::HabitStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                       QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    // The base constructor has already received the habit schema through storeKinds(); this call
    // also places it in the catalogue.
    HabitSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load habits."));
}

qint32 HabitStore::today() const
{
    return records::CalendarText::daysFromDate(m_formats.todayDate());
}

int HabitStore::weekStartsOn() const
{
    return m_formats.weekStartsOn();
}

int HabitStore::leftToday() const
{
    return HabitRules::leftToday(habits(), today(), weekStartsOn());
}

Record HabitStore::createHabit(const QString &name, const QString &icon, const QString &color,
                               const QVariantMap &schedule)
{
    requireKey();
    // The schedule is normalised first, so days are stored sorted and without repeats.
    return createIn(0, QVariantMap {
                           { QStringLiteral("name"), name },
                           { QStringLiteral("icon"), icon },
                           { QStringLiteral("color"), color },
                           { QStringLiteral("schedule"), HabitSchemas::normaliseSchedule(schedule) },
                           { QStringLiteral("order"), ManualOrder::next(habits(), Order) },
                       });
}

Record HabitStore::updateHabit(const QString &id, const QVariantMap &changes)
{
    requireKey();
    QVariantMap editable;
    // Only these fields and schedule are taken from `changes`; any other key, such as completions
    // or order, is ignored here.
    for (const char *field : { "name", "icon", "color", "archived" }) {
        const auto it = changes.constFind(QLatin1String(field));
        if (it != changes.cend())
            editable.insert(it.key(), it.value());
    }
    const auto schedule = changes.constFind(QStringLiteral("schedule"));
    if (schedule != changes.cend())
        editable.insert(schedule.key(), HabitSchemas::normaliseSchedule(schedule->toMap()));
    return updateIn(0, id, editable);
}

bool HabitStore::toggleDay(const QString &id, const QDate &day)
{
    requireKey();
    if (!day.isValid())
        throw Error::validation(QStringLiteral("That is not a day."), QStringLiteral("completions"));
    const qint32 days = records::CalendarText::daysFromDate(day);
    // This flag is set inside the update callback, so it reports the state after the toggle.
    bool nowDone = false;
    updateIn(0, id, [&](Record &habit) {
        records::ValueList completions = habit.list(Completions);
        // Binary search keeps completions sorted without repeats. With days [100, 103], toggling
        // 101 inserts it between them, while toggling 103 removes it.
        const auto at = std::lower_bound(completions.begin(), completions.end(), days,
                                         [](const Value &value, qint32 wanted) { return value.dateDays() < wanted; });
        if (at != completions.end() && at->dateDays() == days) {
            completions.erase(at);
        } else {
            completions.insert(at, Value::date(days));
            nowDone = true;
        }
        habit.set(Completions, Value(completions));
    });
    return nowDone;
}

Record HabitStore::deleteHabit(const QString &id)
{
    const ChangeSet removed = deleteIn(0, { id });
    // Returns the first removed record, or an empty Record when none came back; the result can be
    // handed to restoreHabit.
    return removed.puts(0).value(0);
}

void HabitStore::restoreHabit(const Record &habit)
{
    ChangeSet changes;
    changes.put(0, habit);
    restore(changes);
}

QList<Record> HabitStore::deleteHabits(const QStringList &ids)
{
    return deleteIn(0, ids).puts(0);
}

QList<Record> HabitStore::reorderHabits(const QStringList &ids)
{
    return reorderIn(0, ids, Order, UpdatedAt);
}

void HabitStore::importData(const QList<Record> &habits)
{
    CombinedStore::importData(0, habits);
}

} // namespace quillor::habits
