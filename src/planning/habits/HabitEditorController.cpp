/*
 * Backs the habit add and edit dialog by keeping a form map (name, icon, color, type, days, times)
 * and a field-to-message error map, emitting formChanged and errorsChanged as each changes.
 * startNew or startEdit fills the form, and the constructor starts a new one. set, toggleWeekday
 * and stepTimes then edit it, and save validates it before updating or creating through HabitStore
 * and reporting through Toasts. schedule() derives the stored schedule from the form, and
 * scheduleHint renders that schedule as text using the store's week start.
 */
#include "HabitEditorController.h"

#include "Error.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "Recurrence.h"
#include "Toasts.h"

namespace quillor::habits {

using records::Record;

namespace {

// ISO Monday to Friday, the day selection the form holds whenever the habit's type is not
// "weekdays", so switching to that type starts with workdays ticked.
const QVariantList Workdays { 1, 2, 3, 4, 5 };

} // namespace

HabitEditorController::HabitEditorController(HabitStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
{
    // Filling the form here means every form key exists before the dialog reads or edits anything.
    startNew();
}

QString HabitEditorController::dialogTitle() const
{
    return editing() ? QStringLiteral("Edit habit") : QStringLiteral("New habit");
}

QString HabitEditorController::submitText() const
{
    return editing() ? QStringLiteral("Save") : QStringLiteral("Add habit");
}

QStringList HabitEditorController::icons() const
{
    return HabitSchemas::icons();
}

QStringList HabitEditorController::colors() const
{
    return HabitSchemas::colors();
}

QVariantMap HabitEditorController::schedule() const
{
    const QString type = m_form.value(QStringLiteral("type")).toString();
    // Only the field the chosen type uses is copied (days for "weekdays", times for "perWeek"),
    // and the result goes through normaliseSchedule, so the hint and save both work from the
    // canonical shape.
    QVariantMap schedule { { QStringLiteral("type"), type } };
    if (type == QLatin1String("weekdays"))
        schedule.insert(QStringLiteral("days"), m_form.value(QStringLiteral("days")));
    else if (type == QLatin1String("perWeek"))
        schedule.insert(QStringLiteral("times"), m_form.value(QStringLiteral("times")));
    return HabitSchemas::normaliseSchedule(schedule);
}

QString HabitEditorController::scheduleHint() const
{
    Plan plan;
    const QVariantMap canonical = schedule();
    const QString type = canonical.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("perWeek")) {
        plan.type = ScheduleType::PerWeek;
        // Clamped to 1..7, so an out-of-range count still produces a readable hint.
        plan.times = qBound(1, canonical.value(QStringLiteral("times")).toInt(), 7);
    } else if (type == QLatin1String("weekdays")) {
        plan.type = ScheduleType::Weekdays;
        // Each ISO weekday sets one bit, day 1 giving bit 0; days {1, 3} give 0b101, which is 5.
        // Out-of-range values are clamped onto 1 or 7 rather than dropped.
        for (const QVariant &day : canonical.value(QStringLiteral("days")).toList())
            plan.weekdays |= quint8(1u << (qBound(1, day.toInt(), 7) - 1));
        // With no weekday selected there is no schedule to describe, so the hint is an empty
        // string.
        if (plan.weekdays == 0)
            return {};
    }
    return HabitRules::scheduleText(plan, m_store.weekStartsOn()) + QStringLiteral(". ")
        + (plan.type == ScheduleType::PerWeek ? QStringLiteral("Your streak counts weeks in which you reach the target.")
                                              : QStringLiteral("Your streak counts the scheduled days in a row you do it."));
}

QString HabitEditorController::timesText() const
{
    const int times = m_form.value(QStringLiteral("times")).toInt();
    // The singular wording covers only exactly one; any other value, including 0, uses the plural
    // form.
    return times == 1 ? QStringLiteral("1 time a week") : QStringLiteral("%1 times a week").arg(times);
}

QVariantList HabitEditorController::weekdays() const
{
    const QVariantList days = m_form.value(QStringLiteral("days")).toList();
    QVariantList toggles;
    // Toggles follow the store's week start, and each keeps its ISO weekday so toggleWeekday
    // receives the same number whatever the display order.
    for (int weekday : recurrence::weekdayOrder(m_store.weekStartsOn())) {
        toggles.append(QVariantMap {
            { QStringLiteral("weekday"), weekday },
            { QStringLiteral("label"), recurrence::weekdayAbbreviation(weekday) },
            { QStringLiteral("on"), days.contains(weekday) },
        });
    }
    return toggles;
}

void HabitEditorController::startNew(const QString &name)
{
    m_habitId.clear();
    m_form = {
        { QStringLiteral("name"), name },
        { QStringLiteral("icon"), HabitSchemas::icons().constFirst() },
        { QStringLiteral("color"), HabitSchemas::offeredColor(m_store.habits().size()) },
        { QStringLiteral("type"), QStringLiteral("daily") },
        { QStringLiteral("days"), Workdays },
        { QStringLiteral("times"), 3 },
    };
    m_errors.clear();
    Q_EMIT formChanged();
    Q_EMIT errorsChanged();
}

bool HabitEditorController::startEdit(const QString &id)
{
    const Record habit = m_store.findHabit(id);
    if (habit.isNull())
        return false;
    // days and times come from the stored schedule only when its type uses them; otherwise the
    // defaults are filled in, so switching type in the editor shows sensible values.
    const QVariantMap stored = habit.at(Schedule).toVariant().toMap();
    const QString type = stored.value(QStringLiteral("type")).toString();
    m_habitId = id;
    m_form = {
        { QStringLiteral("name"), habit.text(Name) },
        { QStringLiteral("icon"), habit.text(Icon) },
        { QStringLiteral("color"), habit.text(Color) },
        { QStringLiteral("type"), type },
        { QStringLiteral("days"), type == QLatin1String("weekdays") ? stored.value(QStringLiteral("days")) : Workdays },
        { QStringLiteral("times"), type == QLatin1String("perWeek") ? stored.value(QStringLiteral("times")) : 3 },
    };
    m_errors.clear();
    Q_EMIT formChanged();
    Q_EMIT errorsChanged();
    return true;
}

void HabitEditorController::set(const QString &field, const QVariant &value)
{
    // An unchanged value returns early, so no signal fires and no error is cleared.
    if (m_form.value(field) == value)
        return;
    m_form.insert(field, value);
    // Changing a field clears its own error. That, or changing the type while any error exists,
    // also drops the days and times errors, because whether they apply depends on the type.
    if (m_errors.remove(field) > 0 || (field == QLatin1String("type") && !m_errors.isEmpty())) {
        m_errors.remove(QStringLiteral("days"));
        m_errors.remove(QStringLiteral("times"));
        Q_EMIT errorsChanged();
    }
    Q_EMIT formChanged();
}

void HabitEditorController::toggleWeekday(int isoWeekday)
{
    QVariantList days = m_form.value(QStringLiteral("days")).toList();
    // removeAll drops every copy, so duplicate entries cannot leave a day ticked.
    if (days.contains(isoWeekday))
        days.removeAll(isoWeekday);
    else
        days.append(isoWeekday);
    set(QStringLiteral("days"), days);
}

// The result is clamped to 1..7, so stepping past either end produces the same value and set()
// returns without signalling.
void HabitEditorController::stepTimes(int delta)
{
    set(QStringLiteral("times"), qBound(1, m_form.value(QStringLiteral("times")).toInt() + delta, 7));
}

bool HabitEditorController::validate()
{
    // Errors are rebuilt from scratch on every call, so stale messages from an earlier attempt
    // never survive.
    m_errors.clear();
    const QString name = m_form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Give the habit a name."));
    else if (name.size() > HabitSchemas::NameLimit)
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Keep the name under 60 characters."));
    const QString type = m_form.value(QStringLiteral("type")).toString();
    // The days and times checks apply only to the type that uses them; a "daily" habit never fails
    // on them.
    if (type == QLatin1String("weekdays") && m_form.value(QStringLiteral("days")).toList().isEmpty())
        m_errors.insert(QStringLiteral("days"), QStringLiteral("Pick at least one day."));
    const int times = m_form.value(QStringLiteral("times")).toInt();
    if (type == QLatin1String("perWeek") && times < 1)
        m_errors.insert(QStringLiteral("times"), QStringLiteral("At least once a week."));
    if (type == QLatin1String("perWeek") && times > 7)
        m_errors.insert(QStringLiteral("times"), QStringLiteral("At most 7 times a week."));
    Q_EMIT errorsChanged();
    return m_errors.isEmpty();
}

bool HabitEditorController::save()
{
    if (!validate())
        return false;
    const QString name = m_form.value(QStringLiteral("name")).toString();
    const QString icon = m_form.value(QStringLiteral("icon")).toString();
    const QString color = m_form.value(QStringLiteral("color")).toString();
    try {
        if (editing()) {
            m_store.updateHabit(m_habitId, { { QStringLiteral("name"), name },
                                             { QStringLiteral("icon"), icon },
                                             { QStringLiteral("color"), color },
                                             { QStringLiteral("schedule"), schedule() } });
            m_toasts.success(QStringLiteral("Habit saved"));
        } else {
            const Record habit = m_store.createHabit(name, icon, color, schedule());
            m_toasts.success(QStringLiteral("Habit “%1” added").arg(habit.text(Name)));
        }
        return true;
    } catch (const Error &error) {
        // A store validation error that carries a subKind is shown against that field, and any
        // subKind starting with "schedule" is shown on the days field. All other errors go to a
        // toast instead.
        if (error.kind() == Error::Kind::Validation && !error.subKind().isEmpty()) {
            const QString field = error.subKind().startsWith(QLatin1String("schedule")) ? QStringLiteral("days")
                                                                                     : error.subKind();
            m_errors.insert(field, error.message());
            Q_EMIT errorsChanged();
        } else {
            m_toasts.error(error.message(), QStringLiteral("Could not save the habit."));
        }
        return false;
    }
}

} // namespace quillor::habits
