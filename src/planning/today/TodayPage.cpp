/*
 * Backs the Today page by turning the clock, settings, formats, module registry and the three
 * stores into cached properties for QML. Store and format changes start a zero-interval
 * single-shot timer, so many changes in one event-loop turn lead to one refresh. That refresh
 * recomputes the greeting, the day summary, the habit rows, the bill ids and the reminder, then
 * emits summaryChanged. Layout actions read the current dashboard from settings, derive a new one
 * with DashboardRules and write it back. Each offers an undo that rewrites the earlier copy.
 */
#include "TodayPage.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarText.h"
#include "Clock.h"
#include "DashboardRules.h"
#include "Error.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "HabitRules.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "ModuleRegistry.h"
#include "SettingsStore.h"
#include "TaskListModel.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QCborArray>
#include <QCborMap>
#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace quillor::today {

using records::Record;
using settings::DashboardLayout;

namespace {

// Converts ids to the CBOR array form that the settings update takes. Order is kept and duplicates
// are not removed.
QCborArray toArray(const QStringList &ids)
{
    QCborArray array;
    for (const QString &id : ids)
        array.append(id);
    return array;
}

// One QML row per widget. widgets() adds a "url" key on top of these four.
QVariantMap widgetRow(const WidgetInfo &info)
{
    return {
        { QStringLiteral("id"), info.id },
        { QStringLiteral("title"), info.title },
        { QStringLiteral("description"), info.description },
        { QStringLiteral("color"), info.color },
    };
}

} // namespace

TodayPage::TodayPage(const Clock &clock, settings::SettingsStore &settings, settings::Formats &formats,
    Toasts &toasts, shell::ModuleRegistry &modules, tasks::TaskStore &tasks, habits::HabitStore &habits,
    bills::FinanceStore &finance, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settings)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_modules(modules)
    , m_taskStore(tasks)
    , m_habitStore(habits)
    , m_finance(finance)
    , m_tasks(new tasks::TaskListModel(&tasks, &formats, this))
{
    // The embedded list shows the dashboard view capped at TodayRules::TaskRows rows.
    // tasksMoreText works out what did not fit from the model's total.
    m_tasks->setView(QStringLiteral("dashboard"));
    m_tasks->setLimit(TodayRules::TaskRows);

    // With a zero interval and single shot, the timeout fires on a later event-loop turn, so
    // bursts of store signals collapse into one refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TodayPage::refresh);

    // A store's ready, loading or error state feeds the *State properties and the isReady checks
    // in refresh, so a state change also recomputes.
    for (collections::CollectionStoreBase *store :
         std::initializer_list<collections::CollectionStoreBase *> { &tasks, &habits, &finance }) {
        connect(store, &collections::CollectionStoreBase::stateChanged, this, &TodayPage::scheduleRefresh);
    }
    connect(&tasks, &tasks::TaskStore::itemsChanged, this, &TodayPage::scheduleRefresh);
    connect(&habits, &habits::HabitStore::itemsChanged, this, &TodayPage::scheduleRefresh);
    connect(&finance, &bills::FinanceStore::itemsChanged, this, &TodayPage::scheduleRefresh);
    // A new day refreshes at once instead of waiting a turn. refresh stops any pending timer, so a
    // scheduled pass is not repeated.
    connect(&formats, &settings::Formats::todayChanged, this, &TodayPage::refresh);
    connect(&formats, &settings::Formats::changed, this, &TodayPage::scheduleRefresh);
    // The time tick updates only the greeting and the reminder. The summary, habits and bills
    // depend on the date, not the hour.
    connect(&formats, &settings::Formats::currentTimeChanged, this, [this] {
        updateGreeting();
        updateReminder();
    });
    // Settings hold the layout, the display name and the backup fields, so a change both re-reads
    // the layout and schedules a full refresh.
    connect(&settings, &settings::SettingsStore::changed, this, [this] {
        Q_EMIT layoutChanged();
        scheduleRefresh();
    });
    connect(&modules, &shell::ModuleRegistry::todayWidgetsChanged, this, &TodayPage::layoutChanged);
    // Fills every cached value before QML first reads it.
    refresh();
}

TodayPage::~TodayPage() = default;

// The reminder needs this callback, so it is recomputed as soon as one is set. Until then oldest
// is nullopt and the reminder stays empty.
void TodayPage::setOldestRecord(OldestRecord oldest)
{
    m_oldest = std::move(oldest);
    updateReminder();
}

void TodayPage::scheduleRefresh()
{
    // Calling start on an active timer would restart it. The guard keeps the turn that was already
    // scheduled.
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void TodayPage::refresh()
{
    m_refreshTimer.stop();
    updateGreeting();
    const QDate today = m_formats.todayDate();
    // A store that is not ready counts as an empty list, so its summary counts stay zero while it
    // loads.
    m_summary = TodayRules::summary(m_taskStore.isReady() ? m_taskStore.tasks() : QList<Record>(),
        m_habitStore.isReady() ? m_habitStore.habits() : QList<Record>(),
        m_finance.isReady() ? m_finance.bills() : QList<Record>(), today, m_formats.weekStartsOn());
    updateHabits();
    updateBills();
    updateReminder();
    Q_EMIT summaryChanged();
}

void TodayPage::updateGreeting()
{
    const QDateTime now = m_clock.now().toTimeZone(m_formats.zone());
    const QString dateText = QLocale(QLocale::English).toString(m_formats.todayDate(), QStringLiteral("dddd d MMMM yyyy"));
    const QString greeting = TodayRules::greeting(now.time().hour(), m_settings.settings().displayName);
    // Emits only on a real change, so a time tick within the same greeting period causes no
    // notification.
    if (dateText == m_dateText && greeting == m_greeting)
        return;
    m_dateText = dateText;
    m_greeting = greeting;
    Q_EMIT greetingChanged();
}

void TodayPage::updateReminder()
{
    const std::optional<QDateTime> oldest = m_oldest ? m_oldest() : std::nullopt;
    const QString text = TodayRules::backupReminder(m_settings.settings(), oldest, m_clock.now()).value_or(QString());
    if (text == m_reminderText)
        return;
    m_reminderText = text;
    Q_EMIT reminderChanged();
}

void TodayPage::updateHabits()
{
    // Counters and rows are cleared before the ready check, so a store that is not ready yields no
    // rows and a "0 of 0 done today" subtitle.
    m_habitRows.clear();
    m_habitsDue = 0;
    m_habitsDone = 0;
    m_activeHabits = 0;
    if (!m_habitStore.isReady())
        return;
    // The habit rules work on day numbers. The same number is used for due, done, the week count
    // and the streak.
    const qint32 day = records::CalendarText::daysFromDate(m_formats.todayDate());
    const int weekStartsOn = m_formats.weekStartsOn();
    for (const Record &habit : m_habitStore.habits()) {
        // Archived habits are neither counted nor shown. Active habits that are not due today
        // count only toward activeHabits.
        if (habit.boolean(habits::Archived))
            continue;
        ++m_activeHabits;
        const habits::Plan plan = habits::Plan::of(habit);
        if (!habits::HabitRules::dueOn(plan, day, weekStartsOn))
            continue;
        const bool done = plan.isDone(day);
        ++m_habitsDue;
        m_habitsDone += done ? 1 : 0;
        QString line;
        // Per-week habits show progress over the week, for example "2 of 3 this week". Other types
        // show only whether today is done.
        if (plan.type == habits::ScheduleType::PerWeek)
            line = QStringLiteral("%1 of %2 this week")
                       .arg(habits::HabitRules::doneInWeek(plan, day, weekStartsOn))
                       .arg(plan.times);
        else
            line = done ? QStringLiteral("Done today") : QStringLiteral("Not done yet");
        m_habitRows.append(QVariantMap {
            { QStringLiteral("id"), habit.id() },
            { QStringLiteral("name"), habit.text(habits::Name) },
            { QStringLiteral("icon"), habit.text(habits::Icon) },
            { QStringLiteral("color"), habit.text(habits::Color) },
            { QStringLiteral("done"), done },
            { QStringLiteral("line"), line },
            { QStringLiteral("streak"), habits::HabitRules::streak(plan, day, weekStartsOn).current },
        });
    }
}

QString TodayPage::habitsSubtitle() const
{
    return QStringLiteral("%1 of %2 done today").arg(m_habitsDone).arg(m_habitsDue);
}

int TodayPage::habitsProgress() const
{
    // Rounds to a whole percent: 2 done of 3 due gives qRound(66.67) = 67. With nothing due it
    // returns 0 instead of dividing by zero.
    return m_habitsDue > 0 ? qRound(100.0 * m_habitsDone / m_habitsDue) : 0;
}

void TodayPage::updateBills()
{
    m_billIds.clear();
    m_billsSubtitle.clear();
    if (!m_finance.isReady())
        return;
    const QDate today = m_formats.todayDate();
    // The window has no lower bound: every open bill due on or before today + 7 is listed, overdue
    // ones included.
    const QDate until = today.addDays(7);
    QList<Record> due;
    for (const Record &bill : m_finance.bills()) {
        if (!bills::BillRules::isOpen(bill))
            continue;
        const QDate date = bill.at(bills::NextDueDate).toDate();
        // Bills without a valid next due date are left out.
        if (date.isValid() && date <= until)
            due.append(bill);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Earliest due date first, ties broken by name ignoring case. stable_sort keeps store order
    // for names that compare equal.
    std::stable_sort(due.begin(), due.end(), [&collator](const Record &a, const Record &b) {
        const QDate dateA = a.at(bills::NextDueDate).toDate();
        const QDate dateB = b.at(bills::NextDueDate).toDate();
        if (dateA != dateB)
            return dateA < dateB;
        return collator.compare(a.text(bills::Name), b.text(bills::Name)) < 0;
    });
    // The total is summed in 64-bit cents. Overdue means due strictly before today, so a bill due
    // today adds to the total but not to the overdue count.
    qint64 sum = 0;
    int overdue = 0;
    for (const Record &bill : due) {
        m_billIds.append(bill.id());
        sum += bill.integer(bills::AmountCents);
        overdue += bill.at(bills::NextDueDate).toDate() < today ? 1 : 0;
    }
    m_billsSubtitle = m_formats.currencyCents(sum) + QStringLiteral(" in total");
    if (overdue > 0)
        m_billsSubtitle += QStringLiteral(" · %1 overdue").arg(overdue);
}

namespace {

QString stateOf(const collections::CollectionStoreBase &store)
{
    // Any status that is not ready and not "error" is reported as loading.
    return store.isReady() ? QStringLiteral("ready")
        : store.status() == QLatin1String("error") ? QStringLiteral("error")
                                                   : QStringLiteral("loading");
}

} // namespace

QString TodayPage::tasksState() const
{
    return stateOf(m_taskStore);
}

QString TodayPage::habitsState() const
{
    return stateOf(m_habitStore);
}

QString TodayPage::billsState() const
{
    return stateOf(m_finance);
}

QAbstractItemModel *TodayPage::tasks() const
{
    return m_tasks;
}

QString TodayPage::tasksMoreText() const
{
    return TodayRules::tasksMoreText(m_tasks->total());
}

// --- layout ------------------------------------------------------------------------------

QVariantList TodayPage::widgets() const
{
    QVariantList result;
    // A visible id becomes a widget only if the catalogue knows it and the registry currently
    // shows it. Other ids are skipped silently.
    for (const QString &id : DashboardRules::visible(m_settings.settings().dashboard)) {
        const WidgetInfo *info = DashboardRules::info(id);
        if (!info || !m_modules.todayWidgetShown(id))
            continue;
        QVariantMap row = widgetRow(*info);
        row.insert(QStringLiteral("url"), m_modules.todayWidget(id));
        result.append(row);
    }
    return result;
}

QVariantList TodayPage::shownRows() const
{
    QVariantList rows;
    // Unlike widgets(), this ignores the registry's shown check, so customising lists every
    // catalogue widget in the visible order.
    for (const QString &id : DashboardRules::visible(m_settings.settings().dashboard)) {
        if (const WidgetInfo *info = DashboardRules::info(id))
            rows.append(widgetRow(*info));
    }
    return rows;
}

QVariantList TodayPage::hiddenRows() const
{
    QVariantList rows;
    // Keeps the hidden list's order, which hide() appends to.
    for (const QString &id : m_settings.settings().dashboard.hidden) {
        if (const WidgetInfo *info = DashboardRules::info(id))
            rows.append(widgetRow(*info));
    }
    return rows;
}

bool TodayPage::canReset() const
{
    return !DashboardRules::isDefault(m_settings.settings().dashboard);
}

void TodayPage::writeLayout(const DashboardLayout &layout)
{
    // Sends the layout as a nested "dashboard" map. Any std::exception from the store becomes one
    // general Error with a fixed message, so callers see a single failure type.
    try {
        m_settings.update(QCborMap {
            { QStringLiteral("dashboard"),
              QCborMap { { QStringLiteral("order"), toArray(layout.order) },
                         { QStringLiteral("hidden"), toArray(layout.hidden) } } },
        });
    } catch (const std::exception &) {
        throw Error::general(QStringLiteral("Could not save the dashboard layout."));
    }
    // Reached only on success, so QML re-reads the widgets, the rows and canReset.
    Q_EMIT layoutChanged();
}

bool TodayPage::saveLayout(const DashboardLayout &layout)
{
    try {
        writeLayout(layout);
        return true;
    } catch (const std::exception &) {
        m_toasts.error(QStringLiteral("Could not save the dashboard layout."));
        // layoutChanged still fires on failure, so bound views re-read the stored layout, which is
        // unchanged.
        Q_EMIT layoutChanged();
        return false;
    }
}

void TodayPage::customize()
{
    // Repeat calls are ignored, so layoutChanged fires only on a real switch.
    if (m_customising)
        return;
    m_customising = true;
    Q_EMIT layoutChanged();
}

void TodayPage::done()
{
    if (!m_customising)
        return;
    m_customising = false;
    Q_EMIT layoutChanged();
    // Edits were already saved as they happened. This toast only confirms leaving customise mode.
    m_toasts.success(QStringLiteral("Dashboard layout saved"));
}

bool TodayPage::move(const QString &id, const QString &ontoId)
{
    const DashboardLayout &layout = m_settings.settings().dashboard;
    const DashboardLayout next = DashboardRules::moved(layout, id, ontoId);
    // moved returns an equal layout for unknown ids or a drop on itself. Then nothing is written
    // and the method returns false.
    return next == layout ? false : saveLayout(next);
}

bool TodayPage::moveBy(const QString &id, int step)
{
    const QStringList shown = DashboardRules::visible(m_settings.settings().dashboard);
    const qsizetype at = shown.indexOf(id);
    // Only the sign of step counts: a negative step moves one up, zero or positive one down. With
    // shown [a, b, c], moveBy(a, -1) gives onto = -1 and fails, while moveBy(a, 1) moves a onto b.
    const qsizetype onto = at + (step < 0 ? -1 : 1);
    if (at < 0 || onto < 0 || onto >= shown.size())
        return false;
    return move(id, shown.at(onto));
}

bool TodayPage::hide(const QString &id)
{
    const WidgetInfo *info = DashboardRules::info(id);
    if (!info)
        return false;
    // The undo lambda captures this copy, so it can restore this layout after later changes to the
    // settings.
    const DashboardLayout before = m_settings.settings().dashboard;
    if (!saveLayout(DashboardRules::hidden(before, id)))
        return false;
    // Undo goes through writeLayout, which throws on failure instead of showing a toast.
    m_toasts.undoable(info->title + QStringLiteral(" hidden"), [this, before] { writeLayout(before); });
    return true;
}

bool TodayPage::show(const QString &id)
{
    const WidgetInfo *info = DashboardRules::info(id);
    if (!info)
        return false;
    const DashboardLayout before = m_settings.settings().dashboard;
    if (!saveLayout(DashboardRules::shown(before, id)))
        return false;
    m_toasts.undoable(info->title + QStringLiteral(" shown"), [this, before] { writeLayout(before); });
    return true;
}

bool TodayPage::resetLayout()
{
    const DashboardLayout before = m_settings.settings().dashboard;
    // There is no isDefault check here, so resetting an already default layout still writes and
    // offers an undo.
    if (!saveLayout(settings::Settings::defaultDashboard()))
        return false;
    m_toasts.undoable(QStringLiteral("Dashboard layout reset"), [this, before] { writeLayout(before); });
    return true;
}

bool TodayPage::later()
{
    try {
        // The snooze end is stored as an ISO timestamp seven days after the clock's now.
        // backupReminder stays silent while that moment is still in the future.
        m_settings.update(QCborMap {
            { QStringLiteral("backupSnoozedUntil"), Clock::isoTimestamp(m_clock.now().addDays(7)) },
        });
    } catch (const std::exception &) {
        m_toasts.error(QStringLiteral("Could not save that."));
        return false;
    }
    // The settings change also schedules a refresh, but this call updates the reminder at once.
    updateReminder();
    m_toasts.success(QStringLiteral("OK, we'll remind you again in a week"));
    return true;
}

bool TodayPage::addTask(const QString &title)
{
    const QString trimmed = title.trimmed();
    // Blank or whitespace-only titles return false without a toast. Longer titles are cut to 200
    // characters.
    if (trimmed.isEmpty())
        return false;
    try {
        m_taskStore.createTask({
            { QStringLiteral("title"), trimmed.left(200) },
            { QStringLiteral("dueDate"), m_formats.today() },
        });
    } catch (const Error &failure) {
        // An Error is passed to the toast along with the fallback text. Other exceptions show only
        // the fixed message.
        m_toasts.error(failure, QStringLiteral("Could not add the task."));
        return false;
    } catch (const std::exception &) {
        m_toasts.error(QStringLiteral("Could not add the task."));
        return false;
    }
    m_toasts.success(QStringLiteral("Task added for today"));
    return true;
}

} // namespace quillor::today
