#pragma once

// What the modules bring to the shell. The shell knows no module: each
// module, wired in the composition root, registers here its screens for its
// routes, its sidebar counts, its dialog controller (mounted once at shell
// level), its palette search kind and create entries, its Today widget and
// its named actions. The shell computes no counts itself; a module sets
// its counts whenever its stores change.
//
// Count keys: a section id for the plain sections ("habits", "checklists",
// "deadlines", "meals", "home", "vault", "vehicles", "business"); the task
// smart views "tasks.today", "tasks.upcoming", "tasks.overdue", "tasks.all",
// "tasks.inbox"; the finance entries "finance.overdueBills" and
// "finance.billsDueSoon".
//
// Handed to QML as the `Modules` singleton.

#include "CreateEntry.h"
#include "SearchKind.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace quillor {
class Toasts;
}

namespace quillor::shell {

class DialogController;
class Router;

class ModuleRegistry : public QObject
{
    Q_OBJECT
    // Route → screen, as registered.
    Q_PROPERTY(QVariantMap screens READ screens NOTIFY screensChanged)
    // Count key → count, as the modules last set them.
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY countsChanged)
    // Count key → tooltip a module gave with its count (overrides the
    // section's own hint).
    Q_PROPERTY(QVariantMap countHints READ countHints NOTIFY countsChanged)
    // The QML files of the modules' dialogs, mounted once by the shell.
    Q_PROPERTY(QVariantList dialogHosts READ dialogHosts NOTIFY dialogsChanged)
    // The task lists for the sidebar's "My lists": roles listId, name,
    // colour and openCount. Null until the task module sets it.
    Q_PROPERTY(QAbstractItemModel *taskLists READ taskLists NOTIFY taskListsChanged)
    // The names of the registered actions.
    Q_PROPERTY(QStringList actions READ actionNames NOTIFY actionsChanged)
    // The sync engine's state ("syncing", "offline", "error", "idle"; any
    // other value means off) and the number of changes waiting.
    Q_PROPERTY(QString syncState READ syncState NOTIFY syncChanged)
    Q_PROPERTY(int syncPending READ syncPending NOTIFY syncChanged)

public:
    using Action = std::function<void(const QVariantMap &payload)>;
    using Hook = std::function<void()>;

    ModuleRegistry(Router &router, Toasts &toasts, QObject *parent = nullptr);
    ~ModuleRegistry() override;

    // --- Routes and screens -------------------------------------------------
    // The screen (a QML file in the module's QML module) for a route; the
    // route is added to the router when it is new. A route without a screen
    // shows the not-found screen.
    void addScreen(const QString &route, const QUrl &screen);
    // The screen for a matched route; empty when none is registered.
    Q_INVOKABLE QUrl screenFor(const QString &route) const;
    QVariantMap screens() const;

    // --- Sidebar and bottom-bar counts --------------------------------------
    // Sets a count (see the keys above); a hint replaces the section's own
    // tooltip for it.
    void setCount(const QString &key, int count, const QString &hint = {});
    Q_INVOKABLE int count(const QString &key) const;
    QVariantMap counts() const { return m_counts; }
    QVariantMap countHints() const { return m_countHints; }

    // --- Dialogs --------------------------------------------------------------
    // A module's dialog controller and the QML file that shows its dialogs.
    // The registry does not own the controller.
    void addDialogs(const QString &module, DialogController *controller, const QUrl &host);
    Q_INVOKABLE quillor::shell::DialogController *dialogs(const QString &module) const;
    // Closes the open dialog of every module (on lock).
    void closeAllDialogs();
    QVariantList dialogHosts() const;

    // --- Named actions ("tasks.newList", "tasks.editList", ...) --------------
    // Actions the shell and other modules start without knowing the module.
    // An action may throw quillor::Error; trigger() then shows its message
    // as an error toast.
    void addAction(const QString &name, Action action);
    Q_INVOKABLE bool hasAction(const QString &name) const;
    // Runs the action; false when it is unknown or failed.
    Q_INVOKABLE bool trigger(const QString &name, const QVariantMap &payload = {});
    QStringList actionNames() const;

    // --- Task lists for the sidebar -----------------------------------------
    void setTaskLists(QAbstractItemModel *model);
    QAbstractItemModel *taskLists() const { return m_taskLists; }

    // --- Palette ---------------------------------------------------------------
    void addSearchKind(SearchKind kind);
    const std::vector<SearchKind> &searchKinds() const { return m_searchKinds; }
    void addCreateEntry(CreateEntry entry);
    const std::vector<CreateEntry> &createEntries() const { return m_createEntries; }

    // --- Today widgets ----------------------------------------------------------
    // The dashboard's widget for an id of the dashboard layout. `shown`, when
    // given, is the widget's condition (its module switched on, it has data):
    // a widget whose condition fails is left off the page but stays in the
    // layout. A module calls todayWidgetsChanged() when a condition may have
    // changed.
    void addTodayWidget(const QString &id, const QUrl &component, std::function<bool()> shown = {});
    Q_INVOKABLE QUrl todayWidget(const QString &id) const;
    // Registered and its condition holds.
    bool todayWidgetShown(const QString &id) const;
    QStringList todayWidgetIds() const { return m_todayWidgets.keys(); }

    // --- Sync status -------------------------------------------------------------
    void setSyncStatus(const QString &state, int pending);
    QString syncState() const { return m_syncState; }
    int syncPending() const { return m_syncPending; }

    // --- Shell lifetime ------------------------------------------------------------
    // Work that runs when the unlocked shell appears and when it goes (the
    // sync runner starts and stops with it). A failing start shows its
    // message as an error toast; the other hooks still run.
    void addShellHooks(Hook entered, Hook left);
    Q_INVOKABLE void shellEntered();
    Q_INVOKABLE void shellLeft();

Q_SIGNALS:
    void screensChanged();
    void countsChanged();
    void dialogsChanged();
    void taskListsChanged();
    void actionsChanged();
    void syncChanged();
    void paletteSourcesChanged();
    void todayWidgetsChanged();

private:
    struct Dialogs
    {
        QPointer<DialogController> controller;
        QUrl host;
    };

    Router &m_router;
    Toasts &m_toasts;
    QHash<QString, QUrl> m_screens;
    QVariantMap m_counts;
    QVariantMap m_countHints;
    std::vector<std::pair<QString, Dialogs>> m_dialogs;
    QHash<QString, Action> m_actions;
    QPointer<QAbstractItemModel> m_taskLists;
    std::vector<SearchKind> m_searchKinds;
    std::vector<CreateEntry> m_createEntries;
    QHash<QString, QUrl> m_todayWidgets;
    QHash<QString, std::function<bool()>> m_todayConditions;
    QString m_syncState = QStringLiteral("off");
    int m_syncPending = 0;
    std::vector<std::pair<Hook, Hook>> m_shellHooks;
    bool m_shellActive = false;
};

} // namespace quillor::shell
