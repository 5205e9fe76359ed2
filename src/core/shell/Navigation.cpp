/*
 * Derives the shell's navigation data from the settings store, the router and the module registry,
 * and hands it to QML as variant lists and maps. The constructor reads the visible sections and
 * the active bottom-bar entry once. It then connects store changes to refreshSections, router
 * moves to refreshActive, and the registry's count and sync signals straight to the matching
 * notify signals. The cached section list feeds sections, sidebarBlocks and moreRows, while the
 * task, finance and bottom-bar entries are fixed lists built through one helper. The collapsed
 * flag is the only value written back, to the device preferences.
 */
#include "Navigation.h"

#include "ModuleRegistry.h"
#include "Router.h"
#include "SectionCatalogue.h"
#include "SyncStatus.h"

#include "SettingsStore.h"

#include <QSettings>
#include <QSysInfo>

namespace quillor::shell {

namespace {

// Builds one entry map with every key present, so QML can read any key without checking for it.
// The count key and hint default to empty strings, and danger and exact default to false.
QVariantMap entry(const QString &label, const QString &path, const QString &icon, const QString &countKey = {},
                  const QString &countHint = {}, bool danger = false, bool exact = false)
{
    return {
        {QStringLiteral("label"), label},         {QStringLiteral("path"), path},
        {QStringLiteral("icon"), icon},           {QStringLiteral("countKey"), countKey},
        {QStringLiteral("countHint"), countHint}, {QStringLiteral("danger"), danger},
        {QStringLiteral("exact"), exact},
    };
}

// Keeps the input order, so the navOrder sequence that SectionCatalogue::visible returns carries
// through to QML unchanged.
QVariantList toVariantList(const QList<Section> &sections)
{
    QVariantList list;
    for (const Section &section : sections)
        list.append(section.toVariantMap());
    return list;
}

} // namespace

// The collapsed flag is true only when the stored preference is the string "1"; a missing or
// different value reads as expanded. With an empty platform, the hint is worked out from the
// running system's product type and pretty name joined by a space. Either of them naming mac,
// iphone or ipad is enough to get the Apple hint.
Navigation::Navigation(Router &router, settings::SettingsStore &settings, ModuleRegistry &modules,
                       QSettings &preferences, const QString &platform, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_settings(settings)
    , m_modules(modules)
    , m_preferences(preferences)
    , m_collapsed(preferences.value(CollapsedKey).toString() == QLatin1String("1"))
    , m_shortcutHint(shortcutHintFor(platform.isEmpty()
                                         ? QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::prettyProductName()
                                         : platform))
{
    // Both caches are filled before the connections are made, so the getters return real values
    // before any signal has fired.
    m_sections = SectionCatalogue::visible(m_settings.settings());
    m_activeBottomPath = bottomEntryFor(m_router.path());
    connect(&m_settings, &settings::SettingsStore::changed, this, &Navigation::refreshSections);
    // Unlike sectionsChanged, orderChanged fires on every settings change without any comparison,
    // so QML re-reads orderRows each time.
    connect(&m_settings, &settings::SettingsStore::changed, this, &Navigation::orderChanged);
    connect(&m_router, &Router::locationChanged, this, &Navigation::refreshActive);
    // Badges and sync status are computed fresh in their getters, so these signals are only
    // forwarded and no cached state has to be updated.
    connect(&m_modules, &ModuleRegistry::countsChanged, this, &Navigation::badgesChanged);
    connect(&m_modules, &ModuleRegistry::syncChanged, this, &Navigation::syncChanged);
}

void Navigation::refreshSections()
{
    // Settings change for many reasons (theme, formats); the sidebar is only
    // rebuilt when what it shows changed.
    QList<Section> sections = SectionCatalogue::visible(m_settings.settings());
    // Only the id sequences are compared. A reorder, an added section or a removed section emits
    // the signal; a change to other fields with the same ids does not.
    QStringList now;
    QStringList before;
    for (const Section &section : sections)
        now << section.id;
    for (const Section &section : m_sections)
        before << section.id;
    // The cache is replaced even when the ids match, so later getters see the newest Section
    // values although no signal fired.
    m_sections = std::move(sections);
    if (now != before)
        Q_EMIT sectionsChanged();
}

// Walks navOrder rather than the visible cache, so switched-off sections still appear, flagged
// "off". Ids that SectionCatalogue::find does not know are skipped without notice.
QVariantList Navigation::orderRows() const
{
    QVariantList rows;
    const settings::Settings &settings = m_settings.settings();
    for (const QString &id : settings.navOrder) {
        const Section *section = SectionCatalogue::find(id);
        if (!section)
            continue;
        rows.append(QVariantMap {{QStringLiteral("id"), section->id},
                                 {QStringLiteral("label"), section->label},
                                 {QStringLiteral("icon"), section->icon},
                                 {QStringLiteral("off"), !SectionCatalogue::isEnabled(section->flag, settings)},
                                 {QStringLiteral("group"), section->group}});
    }
    return rows;
}

QVariantMap Navigation::switchedOff(const QString &path) const
{
    return SectionCatalogue::switchedOffNotice(path, m_settings.settings());
}

void Navigation::refreshActive()
{
    // Moving from /tasks/today to /tasks/all keeps "/tasks" as the active entry, so nothing is
    // emitted.
    const QString active = bottomEntryFor(m_router.path());
    if (active == m_activeBottomPath)
        return;
    m_activeBottomPath = active;
    Q_EMIT activeChanged();
}

QVariantList Navigation::sections() const
{
    return toVariantList(m_sections);
}

// Example: for the sections today, notes, tasks (a group), journal and finance (a group), this
// returns a plain block holding today and notes, then a tasks block with a heading, a plain block
// holding journal, and a finance block with a heading.
QVariantList Navigation::sidebarBlocks() const
{
    QVariantList blocks;
    QList<Section> pending;
    // Emits the collected plain sections as one block without a heading and empties the buffer.
    // Nothing is emitted when the buffer is empty, so two adjacent groups leave no empty block
    // between them.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        blocks.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("sections")},
                                  {QStringLiteral("showHeading"), false},
                                  {QStringLiteral("sections"), toVariantList(pending)}});
        pending.clear();
    };
    for (const Section &section : m_sections) {
        if (!section.group) {
            pending.append(section);
            continue;
        }
        flush();
        // The block type is the group section's id. showHeading is evaluated after flush, so a
        // group gets a heading whenever any block comes before it, including a plain block.
        blocks.append(QVariantMap{{QStringLiteral("type"), section.id},
                                  {QStringLiteral("showHeading"), !blocks.isEmpty()},
                                  {QStringLiteral("sections"), toVariantList({section})}});
    }
    // The last flush keeps any plain sections that follow the last group.
    flush();
    return blocks;
}

QVariantList Navigation::moreRows() const
{
    // These four ids have their own bottom-bar entries. Every other visible section, groups
    // included, is listed in section order.
    static const QStringList onBottomBar{QStringLiteral("today"), QStringLiteral("tasks"), QStringLiteral("habits"),
                                         QStringLiteral("finance")};
    QList<Section> rows;
    for (const Section &section : m_sections) {
        if (!onBottomBar.contains(section.id))
            rows.append(section);
    }
    return toVariantList(rows);
}

QVariantList Navigation::taskViews() const
{
    // All six views are exact, so "/tasks/today" is not active on a deeper path. Only Overdue is
    // marked danger, and Completed has no count key, so it shows no count.
    return {
        entry(QStringLiteral("Today"), QStringLiteral("/tasks/today"), QStringLiteral("sun"),
              QStringLiteral("tasks.today"), {}, false, true),
        entry(QStringLiteral("Upcoming"), QStringLiteral("/tasks/upcoming"), QStringLiteral("calendar-days"),
              QStringLiteral("tasks.upcoming"), {}, false, true),
        entry(QStringLiteral("Overdue"), QStringLiteral("/tasks/overdue"), QStringLiteral("clock-alert"),
              QStringLiteral("tasks.overdue"), {}, true, true),
        entry(QStringLiteral("All tasks"), QStringLiteral("/tasks/all"), QStringLiteral("list"),
              QStringLiteral("tasks.all"), {}, false, true),
        entry(QStringLiteral("Inbox"), QStringLiteral("/tasks/inbox"), QStringLiteral("inbox"),
              QStringLiteral("tasks.inbox"), {}, false, true),
        entry(QStringLiteral("Completed"), QStringLiteral("/tasks/completed"), QStringLiteral("circle-check-big"),
              {}, {}, false, true),
    };
}

QVariantList Navigation::financeEntries() const
{
    // Overview points at "/finance" and is exact, so it is not active on "/finance/bills". Bills
    // and Budgets use prefix matching.
    return {
        entry(QStringLiteral("Overview"), QStringLiteral("/finance"), QStringLiteral("layout-grid"),
              QStringLiteral("finance.overdueBills"), QStringLiteral("Overdue bills"), true, true),
        entry(QStringLiteral("Bills"), QStringLiteral("/finance/bills"), QStringLiteral("receipt"),
              QStringLiteral("finance.billsDueSoon"), QStringLiteral("Bills due in the next 7 days")),
        entry(QStringLiteral("Budgets"), QStringLiteral("/finance/budgets"), QStringLiteral("piggy-bank")),
    };
}

QVariantList Navigation::bottomEntries() const
{
    // These paths are the same values bottomEntryFor returns, so activeBottomPath can be compared
    // with each entry's path directly.
    return {
        entry(QStringLiteral("Today"), QStringLiteral("/"), QStringLiteral("sun")),
        entry(QStringLiteral("Tasks"), QStringLiteral("/tasks"), QStringLiteral("list-todo")),
        entry(QStringLiteral("Habits"), QStringLiteral("/habits"), QStringLiteral("circle-check")),
        entry(QStringLiteral("Finance"), QStringLiteral("/finance"), QStringLiteral("wallet")),
        entry(QStringLiteral("More"), QStringLiteral("/more"), QStringLiteral("ellipsis")),
    };
}

QVariantMap Navigation::bottomBadges() const
{
    // The tasks badge is the sum of the today and overdue counts, so 3 due today and 2 overdue
    // shows 5. Only "/tasks" and "/finance" get a badge key at all.
    return {
        {QStringLiteral("/tasks"),
         m_modules.count(QStringLiteral("tasks.today")) + m_modules.count(QStringLiteral("tasks.overdue"))},
        {QStringLiteral("/finance"), m_modules.count(QStringLiteral("finance.overdueBills"))},
    };
}

void Navigation::setSidebarCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // Stored as the string "1" or "0" to match the constructor's comparison. sync() writes it to
    // storage at once instead of waiting for QSettings to flush on its own.
    m_preferences.setValue(CollapsedKey, collapsed ? QStringLiteral("1") : QStringLiteral("0"));
    m_preferences.sync();
    Q_EMIT sidebarCollapsedChanged();
}

QString Navigation::searchName() const
{
    // m_shortcutHint is fixed at construction, so this name never changes, which matches the
    // property being CONSTANT.
    return QStringLiteral("Search everything (%1)").arg(m_shortcutHint);
}

QString Navigation::syncLabel() const
{
    // Each sync getter describes the registry's current state anew, so after syncChanged the
    // label, tone, dot and spinner all agree with one another.
    return SyncStatus::describe(m_modules.syncState(), m_modules.syncPending()).label;
}

QString Navigation::syncTone() const
{
    return SyncStatus::describe(m_modules.syncState(), m_modules.syncPending()).tone;
}

bool Navigation::syncDot() const
{
    return SyncStatus::describe(m_modules.syncState(), m_modules.syncPending()).dot;
}

bool Navigation::syncSpinning() const
{
    return SyncStatus::describe(m_modules.syncState(), m_modules.syncPending()).spinning;
}

bool Navigation::isActive(const QString &path, const QString &entryPath, bool exact)
{
    if (path == entryPath)
        return true;
    if (exact || entryPath == QLatin1String("/"))
        return false;
    // Appending '/' before the prefix test stops "/tasksx" from matching "/tasks" while
    // "/tasks/today" still matches. The root is excluded earlier because every path starts with
    // "/".
    return path.startsWith(entryPath + QLatin1Char('/'));
}

QString Navigation::bottomEntryFor(const QString &path)
{
    // Every section the More screen lists, business included: on a business
    // page the bottom bar would otherwise show no entry as the current one.
    static const QStringList underMore{
        QStringLiteral("/more"),     QStringLiteral("/goals"),    QStringLiteral("/checklists"),
        QStringLiteral("/journal"),  QStringLiteral("/notes"),    QStringLiteral("/deadlines"),
        QStringLiteral("/media"),    QStringLiteral("/vehicles"), QStringLiteral("/meals"),
        QStringLiteral("/home"),     QStringLiteral("/vault"),    QStringLiteral("/travel"),
        QStringLiteral("/wishlist"), QStringLiteral("/career"),   QStringLiteral("/settings"),
        QStringLiteral("/data"),     QStringLiteral("/sync"),     QStringLiteral("/business"),
    };
    // The root is checked first because isActive refuses prefix matches on "/".
    if (path == QLatin1String("/"))
        return path;
    // Uses isActive's prefix rule, so "/finance/bills" maps to "/finance".
    for (const char *own : {"/tasks", "/habits", "/finance"}) {
        if (isActive(path, QLatin1String(own)))
            return QLatin1String(own);
    }
    // Example: "/notes/abc" matches "/notes" and maps to "/more".
    for (const QString &prefix : underMore) {
        if (isActive(path, prefix))
            return QStringLiteral("/more");
    }
    // A path in none of the lists, such as "/unknown", leaves no bottom entry active.
    return {};
}

QString Navigation::shortcutHintFor(const QString &platform)
{
    const QString lower = platform.toLower();
    // The substring checks are case-insensitive. A string such as "Linux" contains none of them
    // and gets "Ctrl+K".
    const bool apple = lower.contains(QLatin1String("mac")) || lower.contains(QLatin1String("iphone"))
        || lower.contains(QLatin1String("ipad"));
    return apple ? QStringLiteral("⌘K") : QStringLiteral("Ctrl+K");
}

} // namespace quillor::shell
