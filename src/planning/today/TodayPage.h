#pragma once

// The Today page ("/"): the greeting with the day at a glance, the backup
// reminder, the widgets in the layout's order, customising (move, hide, show,
// reset, each saved at once and undoable), and the data of the planning and
// finance widgets (tasks, habits, bills). The checklists widget reads the
// checklists page directly.
//
// Everything refreshes when a store changes (coalesced to one pass per turn
// of the event loop), when the settings change, when the day changes and
// every minute for the greeting.

#include "Settings.h"
#include "TodayRules.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <optional>



namespace quillor {
class Clock;
class Toasts;
}
namespace quillor::settings {
class Formats;
class SettingsStore;
}
namespace quillor::shell {
class ModuleRegistry;
}
namespace quillor::tasks {
class TaskListModel;
class TaskStore;
}
namespace quillor::habits {
class HabitStore;
}
namespace quillor::bills {
class FinanceStore;
}

namespace quillor::today {

class TodayPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString dateText READ dateText NOTIFY greetingChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY summaryChanged)
    Q_PROPERTY(QString reminderText READ reminderText NOTIFY reminderChanged)
    Q_PROPERTY(bool customising READ customising NOTIFY layoutChanged)
    // Shown widgets: [{"id", "title", "color", "url"}].
    Q_PROPERTY(QVariantList widgets READ widgets NOTIFY layoutChanged)
    // While customising: [{"id", "title", "description", "color"}].
    Q_PROPERTY(QVariantList shownRows READ shownRows NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList hiddenRows READ hiddenRows NOTIFY layoutChanged)
    Q_PROPERTY(bool canReset READ canReset NOTIFY layoutChanged)

    // The tasks widget.
    Q_PROPERTY(QAbstractItemModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(QString tasksState READ tasksState NOTIFY summaryChanged)
    Q_PROPERTY(QString tasksSubtitle READ tasksSubtitle NOTIFY summaryChanged)
    Q_PROPERTY(QString tasksEmptyText READ tasksEmptyText NOTIFY summaryChanged)
    Q_PROPERTY(QString tasksMoreText READ tasksMoreText NOTIFY summaryChanged)
    Q_PROPERTY(QString tasksMoreLink READ tasksMoreLink NOTIFY summaryChanged)

    // The habits widget: rows [{"id", "name", "color", "icon", "done",
    // "line", "streak"}], progress 0..100.
    Q_PROPERTY(QString habitsState READ habitsState NOTIFY summaryChanged)
    Q_PROPERTY(QVariantList habitRows READ habitRows NOTIFY summaryChanged)
    Q_PROPERTY(QString habitsSubtitle READ habitsSubtitle NOTIFY summaryChanged)
    Q_PROPERTY(int habitsProgress READ habitsProgress NOTIFY summaryChanged)
    Q_PROPERTY(int activeHabits READ activeHabits NOTIFY summaryChanged)

    // The bills widget: the ids of the bills to show, in order.
    Q_PROPERTY(QString billsState READ billsState NOTIFY summaryChanged)
    Q_PROPERTY(QStringList billIds READ billIds NOTIFY summaryChanged)
    Q_PROPERTY(QString billsSubtitle READ billsSubtitle NOTIFY summaryChanged)

public:
    // The oldest createdAt of the person's own records, seeded defaults left out.
    using OldestRecord = std::function<std::optional<QDateTime>()>;

    TodayPage(const Clock &clock, settings::SettingsStore &settings, settings::Formats &formats, Toasts &toasts,
        shell::ModuleRegistry &modules, tasks::TaskStore &tasks, habits::HabitStore &habits,
        bills::FinanceStore &finance, QObject *parent = nullptr);
    ~TodayPage() override;

    void setOldestRecord(OldestRecord oldest);

    QString dateText() const { return m_dateText; }
    QString greeting() const { return m_greeting; }
    QVariantList chips() const { return TodayRules::chips(m_summary); }
    QString reminderText() const { return m_reminderText; }
    bool customising() const { return m_customising; }
    QVariantList widgets() const;
    QVariantList shownRows() const;
    QVariantList hiddenRows() const;
    bool canReset() const;

    QAbstractItemModel *tasks() const;
    QString tasksState() const;
    QString tasksSubtitle() const { return TodayRules::tasksSubtitle(m_summary); }
    QString tasksEmptyText() const { return TodayRules::tasksEmptyText(m_summary); }
    QString tasksMoreText() const;
    QString tasksMoreLink() const { return TodayRules::tasksMoreLink(m_summary); }

    QString habitsState() const;
    QVariantList habitRows() const { return m_habitRows; }
    QString habitsSubtitle() const;
    int habitsProgress() const;
    int activeHabits() const { return m_activeHabits; }

    QString billsState() const;
    QStringList billIds() const { return m_billIds; }
    QString billsSubtitle() const { return m_billsSubtitle; }

    const DaySummary &summary() const { return m_summary; }

    Q_INVOKABLE void customize();
    // Leaves customising: "Dashboard layout saved".
    Q_INVOKABLE void done();
    Q_INVOKABLE bool move(const QString &id, const QString &ontoId);
    // The keyboard's move: onto the neighbouring shown widget, -1 up, +1 down.
    Q_INVOKABLE bool moveBy(const QString &id, int step);
    Q_INVOKABLE bool hide(const QString &id);
    Q_INVOKABLE bool show(const QString &id);
    Q_INVOKABLE bool resetLayout();
    // The reminder's "Later": snoozed for 7 days.
    Q_INVOKABLE bool later();
    // The tasks widget's quick add: an Inbox task due today.
    Q_INVOKABLE bool addTask(const QString &title);
    // Recomputes everything now (tests; the day changing does it itself).
    Q_INVOKABLE void refresh();
    // A store's records changed: the next turn of the event loop refreshes.
    void scheduleRefresh();

Q_SIGNALS:
    void greetingChanged();
    void summaryChanged();
    void reminderChanged();
    void layoutChanged();

private:
    // Throws "Could not save the dashboard layout." (the undo steps' form).
    void writeLayout(const settings::DashboardLayout &layout);
    // Shows the failure as a toast.
    bool saveLayout(const settings::DashboardLayout &layout);
    void updateGreeting();
    void updateReminder();
    void updateHabits();
    void updateBills();

    const Clock &m_clock;
    settings::SettingsStore &m_settings;
    settings::Formats &m_formats;
    Toasts &m_toasts;
    shell::ModuleRegistry &m_modules;
    tasks::TaskStore &m_taskStore;
    habits::HabitStore &m_habitStore;
    bills::FinanceStore &m_finance;
    tasks::TaskListModel *m_tasks = nullptr;
    OldestRecord m_oldest;
    QTimer m_refreshTimer;

    QString m_dateText;
    QString m_greeting;
    QString m_reminderText;
    bool m_customising = false;
    DaySummary m_summary;
    QVariantList m_habitRows;
    int m_habitsDue = 0;
    int m_habitsDone = 0;
    int m_activeHabits = 0;
    QStringList m_billIds;
    QString m_billsSubtitle;
};

} // namespace quillor::today
