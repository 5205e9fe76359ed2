/*
 * Builds the habits page's state from a HabitStore and exposes it to QML. refresh() turns each
 * stored habit into a card using its Plan and HabitRules, then splits the cards into an active and
 * an archived HabitCards model and computes the subtitle. The constructor ties refresh() to the
 * store's and the formats' change signals and calls it once, so the models are filled before first
 * use. The actions call the store and report the outcome through Toasts, catching Error, and never
 * call refresh() themselves. grid() builds one habit's calendar of week columns on request.
 */
#include "HabitsPage.h"

#include "CalendarDate.h"
#include "CalendarText.h"
#include "Error.h"
#include "Formats.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "Recurrence.h"
#include "Toasts.h"

#include <QDate>

namespace quillor::habits {

using records::CalendarText;
using records::Record;

// --- cards -----------------------------------------------------------------------

int HabitCards::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list, so any valid parent (a child level) has no rows.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant HabitCards::data(const QModelIndex &index, int role) const
{
    // Rows at or past the end give an empty QVariant, which covers an index kept from before a
    // shorter update().
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card &card = m_cards.at(index.row());
    switch (role) {
    case IdRole:
        return card.id;
    case NameRole:
    // DisplayRole shares the name, so a plain view that asks for display text shows the habit's
    // name.
    case Qt::DisplayRole:
        return card.name;
    case IconRole:
        return card.icon;
    case ColorRole:
        return card.color;
    case ArchivedRole:
        return card.archived;
    case DoneTodayRole:
        return card.doneToday;
    case ScheduleLineRole:
        return card.scheduleLine;
    case StreakRole:
        return card.streak;
    case BestRole:
        return card.best;
    case UnitRole:
        return card.unit;
    case RateRole:
        return card.rate;
    case RevisionRole:
        // Every card from one refresh() carries the same counter, and it differs after each
        // refresh even when all other fields are equal.
        return card.revision;
    }
    return {};
}

QHash<int, QByteArray> HabitCards::roleNames() const
{
    // These are the property names that QML delegates use; id and colour are exposed as "habitId"
    // and "habitColor".
    return {
        { IdRole, "habitId" }, { NameRole, "name" }, { IconRole, "icon" }, { ColorRole, "habitColor" },
        { ArchivedRole, "archived" }, { DoneTodayRole, "doneToday" }, { ScheduleLineRole, "scheduleLine" },
        { StreakRole, "streak" }, { BestRole, "best" }, { UnitRole, "unit" }, { RateRole, "rate" },
        { RevisionRole, "revision" },
    };
}

// Keeps delegates when the ids match row by row. For example, [a, b] becoming [a, b] emits
// dataChanged over rows 0 to 1. [a, b] becoming [b, a], or any change in length, resets the whole
// model.
void HabitCards::update(QList<Card> cards)
{
    bool sameRows = cards.size() == m_cards.size();
    for (qsizetype i = 0; sameRows && i < cards.size(); ++i)
        sameRows = cards[i].id == m_cards[i].id;
    if (sameRows) {
        m_cards = std::move(cards);
        // An empty list can also match an empty old list, and index(-1) would be invalid, so no
        // dataChanged is sent then.
        if (!m_cards.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_cards.size()) - 1));
        return;
    }
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    // Only the reset path signals a count change, because the in-place path keeps the size; a
    // reset with the same size still emits it.
    Q_EMIT countChanged();
}

// --- page ------------------------------------------------------------------------

HabitsPage::HabitsPage(HabitStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_active(new HabitCards(this))
    , m_archived(new HabitCards(this))
{
    // All four sources rebuild the full card lists; the last line fills the models at
    // construction.
    connect(&m_store, &HabitStore::itemsChanged, this, &HabitsPage::refresh);
    connect(&m_store, &HabitStore::stateChanged, this, &HabitsPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &HabitsPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &HabitsPage::refresh);
    refresh();
}

QString HabitsPage::state() const
{
    // A status of "error" or "ready" passes through unchanged, and any other status is reported as
    // "loading".
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString HabitsPage::errorText() const
{
    // Falls back to a generic text when the store gives an empty error.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

QString HabitsPage::emptyTitle() const
{
    return m_archived->count() > 0 ? QStringLiteral("No active habits") : QStringLiteral("Build a habit");
}

void HabitsPage::refresh()
{
    // The counter is bumped on every refresh and stamped on each card as its revision.
    ++m_revision;
    const qint32 today = m_store.today();
    const int weekStartsOn = m_store.weekStartsOn();
    QList<HabitCards::Card> active;
    QList<HabitCards::Card> archived;
    int due = 0;
    int done = 0;
    // Until the store is ready, both lists stay empty and the subtitle ends up empty.
    if (m_store.isReady()) {
        for (const Record &habit : m_store.habits()) {
            const Plan plan = Plan::of(habit);
            HabitCards::Card card;
            card.id = habit.id();
            card.name = habit.text(Name);
            card.icon = habit.text(Icon);
            card.color = habit.text(Color);
            card.archived = plan.archived;
            card.doneToday = plan.isDone(today);
            card.scheduleLine = HabitRules::scheduleText(plan, weekStartsOn);
            const bool dueToday = HabitRules::dueOn(plan, today, weekStartsOn);
            // Weekly-target habits show their progress, capped at the target: with times 3 and 4
            // marks this week, the text is "3/3 this week".
            if (plan.type == ScheduleType::PerWeek) {
                card.scheduleLine += QStringLiteral(" · %1/%2 this week")
                                         .arg(qMin(HabitRules::doneInWeek(plan, today, weekStartsOn), plan.times))
                                         .arg(plan.times);
            }
            // Active habits not due today get a suffix: per-week habits read "target reached", and
            // all other types read "not today". Archived habits get neither suffix.
            if (!plan.archived && !dueToday) {
                card.scheduleLine += plan.type == ScheduleType::PerWeek ? QStringLiteral(" · target reached")
                                                                        : QStringLiteral(" · not today");
            }
            const Streak streak = HabitRules::streak(plan, today, weekStartsOn);
            card.streak = streak.current;
            card.best = streak.best;
            // The streak unit is "wk" when the streak counts weeks and "d" otherwise.
            card.unit = streak.weeks ? QStringLiteral("wk") : QStringLiteral("d");
            // The rate is multiplied by 100 and rounded, so 0.456 becomes 46.
            card.rate = qRound(HabitRules::rate(plan, today) * 100);
            card.revision = m_revision;
            if (plan.archived) {
                archived.append(card);
            } else {
                // Only active habits due today feed the subtitle's counts; archived habits and
                // those not due are left out.
                if (dueToday) {
                    ++due;
                    if (card.doneToday)
                        ++done;
                }
                active.append(card);
            }
        }
    }
    // For example, 5 active habits with 3 due and 2 of those done give "2 of 3 done today". Active
    // habits with none due give "Nothing scheduled today", and no active habits give an empty
    // text.
    m_subtitle = active.isEmpty() ? QString()
        : due > 0                 ? QStringLiteral("%1 of %2 done today").arg(done).arg(due)
                                  : QStringLiteral("Nothing scheduled today");
    // Both models are updated before changed() fires, so QML reads the new counts and subtitle
    // together.
    m_active->update(std::move(active));
    m_archived->update(std::move(archived));
    Q_EMIT changed();
}

QString HabitsPage::dayText(const QString &date) const
{
    // Compares the date text with today's text as strings; a match reads "today", and anything
    // else uses the formats' date text.
    return date == m_formats.today() ? QStringLiteral("today") : m_formats.date(date);
}

void HabitsPage::toggleDay(const QString &id, const QString &date)
{
    try {
        const QDate day = QDate::fromString(date, Qt::ISODate);
        // The store returns the mark's new state. False means the day was just unmarked, which
        // gets a short toast without a streak.
        const bool done = m_store.toggleDay(id, day);
        // The habit is read again after the toggle, so the streak below includes the new mark.
        const Record habit = m_store.findHabit(id);
        const QString name = habit.text(Name);
        if (!done) {
            m_toasts.success(QStringLiteral("%1: marked not done %2").arg(name, dayText(date)));
            return;
        }
        QString message = QStringLiteral("%1: done %2").arg(name, dayText(date));
        const Streak streak = HabitRules::streak(Plan::of(habit), m_store.today(), m_store.weekStartsOn());
        // The streak is mentioned only when it is longer than one day or week.
        if (streak.current > 1) {
            message += QStringLiteral(" · %1 %2 streak")
                           .arg(streak.current)
                           .arg(streak.weeks ? QStringLiteral("weeks") : QStringLiteral("days"));
        }
        m_toasts.success(message);
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the habit."));
    }
}

void HabitsPage::toggleToday(const QString &id)
{
    // Uses the formats' today text, so it matches the date strings that grid() produces.
    toggleDay(id, m_formats.today());
}

void HabitsPage::setArchived(const QString &id, bool archived)
{
    try {
        // The toast uses the name from the record that updateHabit returns.
        const Record habit = m_store.updateHabit(id, { { QStringLiteral("archived"), archived } });
        const QString name = habit.text(Name);
        m_toasts.undoable(archived ? QStringLiteral("%1 archived").arg(name) : QStringLiteral("%1 restored").arg(name),
                          [this, id, archived] {
                              m_store.updateHabit(id, { { QStringLiteral("archived"), !archived } });
                          });
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the habit."));
    }
}

void HabitsPage::reorder(int from, int to)
{
    // Collects the ids in displayed order. from and to are rows of the active model only, so
    // archived habits never move.
    QStringList ids;
    for (int row = 0; row < m_active->count(); ++row)
        ids.append(m_active->at(row).id);
    // Indices out of range, and a move onto the same row, are ignored without a toast.
    if (from < 0 || to < 0 || from >= ids.size() || to >= ids.size() || from == to)
        return;
    // The item at from ends at position to: moving [a, b, c] from 0 to 2 gives [b, c, a].
    ids.move(from, to);
    try {
        m_store.reorderHabits(ids);
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save the new order."));
    }
}

void HabitsPage::reload()
{
    // When the store's key tests false, nothing is loaded.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

int HabitsPage::gridColumns(qreal width, qreal columnWidth)
{
    // A non-positive column width would make the division meaningless, so the minimum of 4 columns
    // is returned.
    if (columnWidth <= 0)
        return 4;
    // Width 500 with columns 20 wide gives 25. Width 1000 gives 50, clamped to 26. Width 50 gives
    // 2, raised to 4.
    return qBound(4, int(width / columnWidth), 26);
}

QVariantMap HabitsPage::grid(const QString &id, int columns) const
{
    const Record habit = m_store.findHabit(id);
    // An unknown id gives an empty map.
    if (habit.isNull())
        return {};
    // Clamped to the same 4 to 26 range as gridColumns().
    columns = qBound(4, columns, 26);
    const Plan plan = Plan::of(habit);
    const qint32 today = m_store.today();
    const int weekStartsOn = m_store.weekStartsOn();
    // Used as the first day of the rightmost column, so that column contains today.
    const qint32 lastWeek = HabitRules::weekOf(today, weekStartsOn);

    QVariantList rowLabels;
    for (int weekday : recurrence::weekdayOrder(weekStartsOn)) {
        // Only the rows for Monday, Wednesday and Friday get a label, in the week order set by
        // weekStartsOn.
        rowLabels.append(weekday == 1 || weekday == 3 || weekday == 5 ? recurrence::weekdayAbbreviation(weekday)
                                                                       : QString());
    }

    QVariantList list;
    int previousMonth = 0;
    for (int c = 0; c < columns; ++c) {
        // Day numbers count from 1970-01-01. With 4 columns, the columns start at lastWeek - 21, -
        // 14, - 7 and lastWeek itself.
        const qint32 first = lastWeek - 7 * (columns - 1 - c);
        const QDate firstDate = QDate(1970, 1, 1).addDays(first);
        QString label;
        // After the clamp, columns is at least 4, so column 0 never gets a label. Later columns
        // are labelled where their first day's month differs from the previous column's.
        if (firstDate.month() != previousMonth && (c > 0 || columns < 3))
            label = settings::CalendarDate::monthAbbreviation(firstDate.month());
        previousMonth = firstDate.month();
        QVariantList cells;
        for (qint32 day = first; day < first + 7; ++day) {
            const QString date = CalendarText::formatDate(day);
            const bool done = plan.isDone(day);
            const bool scheduled = HabitRules::scheduledOn(plan, day);
            QString state;
            QString says;
            // Done takes precedence, so a mark on a future day still shows as done rather than
            // upcoming.
            if (done) {
                state = QStringLiteral("done");
                says = QStringLiteral("done");
            } else if (day > today) {
                state = QStringLiteral("upcoming");
                says = QStringLiteral("upcoming");
            } else {
                // Days before the habit was created get the "before" state, but their spoken text
                // still says scheduled or not scheduled.
                state = day < plan.createdDay ? QStringLiteral("before")
                    : scheduled               ? QStringLiteral("notDone")
                                              : QStringLiteral("notScheduled");
                says = scheduled ? QStringLiteral("not done") : QStringLiteral("not scheduled");
            }
            // Only today and past days can be toggled, and none of them on an archived habit.
            const bool clickable = day <= today && !plan.archived;
            QString text = m_formats.date(date) + QStringLiteral(": ") + says;
            if (clickable)
                text += QStringLiteral(". Click to change.");
            cells.append(QVariantMap {
                { QStringLiteral("date"), date },
                { QStringLiteral("state"), state },
                { QStringLiteral("scheduled"), scheduled },
                { QStringLiteral("today"), day == today },
                { QStringLiteral("clickable"), clickable },
                { QStringLiteral("label"), text },
            });
        }
        list.append(QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("cells"), cells } });
    }
    return { { QStringLiteral("rowLabels"), rowLabels }, { QStringLiteral("columns"), list } };
}

QVariantMap HabitsPage::deleteConfirmation(const QString &id) const
{
    const Record habit = m_store.findHabit(id);
    return {
        { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(habit.text(Name)) },
        { QStringLiteral("description"),
          QStringLiteral("The habit and its whole history are deleted. To keep the history, archive it instead.") },
    };
}

bool HabitsPage::deleteHabit(const QString &id)
{
    try {
        const Record removed = m_store.deleteHabit(id);
        // The removed record is kept in the undo, so restoring it brings back the habit with its
        // history. The last argument is the text for a completed undo.
        m_toasts.undoable(QStringLiteral("%1 deleted").arg(removed.text(Name)),
                          [this, removed] { m_store.restoreHabit(removed); }, QStringLiteral("Habit restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the habit."));
        // Returns whether the delete succeeded; the error toast has already been shown.
        return false;
    }
}

} // namespace quillor::habits
