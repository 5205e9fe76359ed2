/*
 * Keeps what the modules register and exposes it to the shell and QML, with one change signal for
 * each kind of registration. Screens are keyed by the router's normalised path and are also added
 * to the router. Dialog registrations keep their order in a vector. Actions, Today widgets and
 * their conditions are kept in hashes. Module code started through trigger or the shell hooks runs
 * inside runGuarded. shellEntered and shellLeft switch m_shellActive, so calling either one twice
 * in a row runs its hooks only once.
 */
#include "ModuleRegistry.h"

#include "DialogController.h"
#include "Router.h"

#include "Error.h"
#include "Toasts.h"

namespace quillor::shell {

namespace {

// Runs a module's code at the QML boundary: its failure becomes a toast and
// never reaches the event loop.
bool runGuarded(Toasts &toasts, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const Error &failure) {
        toasts.error(failure);
    } catch (const std::exception &) {
        // Other standard exceptions carry no message meant for the user, so the generic failure
        // text is shown. Exceptions not derived from std::exception are not caught here.
        toasts.error(Toasts::genericFailure());
    }
    return false;
}

} // namespace

ModuleRegistry::ModuleRegistry(Router &router, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_toasts(toasts)
{
}

ModuleRegistry::~ModuleRegistry() = default;

void ModuleRegistry::addScreen(const QString &route, const QUrl &screen)
{
    // The same normalised path is used as the key and given to the router, so the key matches what
    // the router reports and screenFor finds it. A second screen for the same route replaces the
    // first.
    const QString normalised = Router::normalisePath(route);
    m_screens.insert(normalised, screen);
    m_router.addRoute(normalised);
    Q_EMIT screensChanged();
}

QVariantMap ModuleRegistry::screens() const
{
    QVariantMap map;
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QUrl ModuleRegistry::screenFor(const QString &route) const
{
    if (route.isEmpty())
        return {};
    return m_screens.value(route);
}

void ModuleRegistry::setCount(const QString &key, int count, const QString &hint)
{
    // contains is checked because a missing key reads as 0, so the first setCount(key, 0) still
    // stores the key and emits. A missing hint reads as empty text, so an empty hint for a key
    // that has none is no change.
    const bool sameCount = m_counts.contains(key) && m_counts.value(key).toInt() == count;
    const bool sameHint = m_countHints.value(key).toString() == hint;
    if (sameCount && sameHint)
        return;
    m_counts.insert(key, count);
    // An empty hint removes the key, so countHints holds only real overrides.
    if (hint.isEmpty())
        m_countHints.remove(key);
    else
        m_countHints.insert(key, hint);
    Q_EMIT countsChanged();
}

int ModuleRegistry::count(const QString &key) const
{
    return m_counts.value(key).toInt();
}

void ModuleRegistry::addDialogs(const QString &module, DialogController *controller, const QUrl &host)
{
    // The linear search keeps modules in the order they first registered, which is also the order
    // of dialogHosts. Registering a module again replaces its controller and host in place.
    for (auto &[name, dialogs] : m_dialogs) {
        if (name == module) {
            dialogs = {controller, host};
            Q_EMIT dialogsChanged();
            return;
        }
    }
    m_dialogs.emplace_back(module, Dialogs{controller, host});
    Q_EMIT dialogsChanged();
}

DialogController *ModuleRegistry::dialogs(const QString &module) const
{
    for (const auto &[name, dialogs] : m_dialogs) {
        if (name == module)
            return dialogs.controller;
    }
    return nullptr;
}

QVariantList ModuleRegistry::dialogHosts() const
{
    QVariantList hosts;
    for (const auto &entry : m_dialogs) {
        // A module whose host is an invalid (default) URL is left out, so the shell only mounts
        // real files.
        if (entry.second.host.isValid())
            hosts.append(entry.second.host);
    }
    return hosts;
}

void ModuleRegistry::addAction(const QString &name, Action action)
{
    m_actions.insert(name, std::move(action));
    Q_EMIT actionsChanged();
}

bool ModuleRegistry::hasAction(const QString &name) const
{
    return m_actions.contains(name);
}

bool ModuleRegistry::trigger(const QString &name, const QVariantMap &payload)
{
    const auto it = m_actions.constFind(name);
    if (it == m_actions.cend())
        return false;
    // A copy: the action may register or replace actions while it runs.
    const Action action = it.value();
    return runGuarded(m_toasts, [&] { action(payload); });
}

QStringList ModuleRegistry::actionNames() const
{
    QStringList names = m_actions.keys();
    names.sort();
    return names;
}

void ModuleRegistry::setTaskLists(QAbstractItemModel *model)
{
    if (m_taskLists == model)
        return;
    m_taskLists = model;
    Q_EMIT taskListsChanged();
}

void ModuleRegistry::addSearchKind(SearchKind kind)
{
    m_searchKinds.push_back(std::move(kind));
    Q_EMIT paletteSourcesChanged();
}

void ModuleRegistry::addCreateEntry(CreateEntry entry)
{
    m_createEntries.push_back(std::move(entry));
    Q_EMIT paletteSourcesChanged();
}

void ModuleRegistry::addTodayWidget(const QString &id, const QUrl &component, std::function<bool()> shown)
{
    m_todayWidgets.insert(id, component);
    // Registering without a condition removes any earlier one, so the widget is then always shown.
    if (shown)
        m_todayConditions.insert(id, std::move(shown));
    else
        m_todayConditions.remove(id);
    Q_EMIT todayWidgetsChanged();
}

QUrl ModuleRegistry::todayWidget(const QString &id) const
{
    return m_todayWidgets.value(id);
}

bool ModuleRegistry::todayWidgetShown(const QString &id) const
{
    if (!m_todayWidgets.contains(id))
        return false;
    const auto condition = m_todayConditions.constFind(id);
    // A widget with no stored condition counts as shown. The condition is run again on every call
    // and never cached.
    return condition == m_todayConditions.cend() || (*condition)();
}

void ModuleRegistry::setSyncStatus(const QString &state, int pending)
{
    if (state == m_syncState && pending == m_syncPending)
        return;
    m_syncState = state;
    m_syncPending = pending;
    Q_EMIT syncChanged();
}

void ModuleRegistry::closeAllDialogs()
{
    for (const auto &[module, dialogs] : m_dialogs) {
        // The QPointer reads null once its controller is destroyed, so controllers that are gone
        // are skipped.
        if (dialogs.controller)
            dialogs.controller->close();
    }
}

void ModuleRegistry::addShellHooks(Hook entered, Hook left)
{
    m_shellHooks.emplace_back(std::move(entered), std::move(left));
}

void ModuleRegistry::shellEntered()
{
    if (m_shellActive)
        return;
    m_shellActive = true;
    // Hooks run in registration order. A failing hook is shown as a toast and the later hooks
    // still run.
    for (const auto &hooks : m_shellHooks) {
        if (hooks.first)
            runGuarded(m_toasts, hooks.first);
    }
}

void ModuleRegistry::shellLeft()
{
    if (!m_shellActive)
        return;
    m_shellActive = false;
    // The leave hooks run in the same registration order as the enter hooks, not in reverse.
    for (const auto &hooks : m_shellHooks) {
        if (hooks.second)
            runGuarded(m_toasts, hooks.second);
    }
}

} // namespace quillor::shell
