#pragma once

// The navigation the shell draws, worked out from the settings, the router
// and what the modules registered: the sidebar's blocks, the bottom bar, the
// More screen's rows, which entry is active, the sync entry's status, the
// search shortcut hint and the sidebar's collapsed flag (a device
// preference). QML lays these out; the rules live here.
//
// Handed to QML as the `Navigation` singleton.

#include "Section.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QSettings;

namespace quillor::settings {
class SettingsStore;
}

namespace quillor::shell {

class ModuleRegistry;
class Router;

class Navigation : public QObject
{
    Q_OBJECT
    // The sections to show, in navOrder, without switched-off ones (maps of
    // Section's fields).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    // The sidebar's blocks: {"type": "sections" | "tasks" | "finance",
    // "showHeading": bool, "sections": [...]}. Consecutive plain sections
    // form one block, each group its own; a group's heading shows unless it
    // is the first block.
    // Every section in the settings' navOrder, switched-off ones included,
    // for the sidebar order editor: {"id", "label", "icon", "off", "group"}.
    Q_PROPERTY(QVariantList orderRows READ orderRows NOTIFY orderChanged)
    Q_PROPERTY(QVariantList sidebarBlocks READ sidebarBlocks NOTIFY sectionsChanged)
    // The More screen's section rows: every shown section except today,
    // tasks, habits and finance.
    Q_PROPERTY(QVariantList moreRows READ moreRows NOTIFY sectionsChanged)
    // The task smart views and the finance entries of the two groups:
    // {"label", "path", "icon", "countKey", "countHint", "danger"}.
    Q_PROPERTY(QVariantList taskViews READ taskViews CONSTANT)
    Q_PROPERTY(QVariantList financeEntries READ financeEntries CONSTANT)
    // The bottom bar: {"label", "path", "icon"}.
    Q_PROPERTY(QVariantList bottomEntries READ bottomEntries CONSTANT)
    // Path of the bottom-bar entry → its badge count.
    Q_PROPERTY(QVariantMap bottomBadges READ bottomBadges NOTIFY badgesChanged)
    // The path of the active bottom-bar entry; empty when none is active.
    Q_PROPERTY(QString activeBottomPath READ activeBottomPath NOTIFY activeChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed WRITE setSidebarCollapsed NOTIFY sidebarCollapsedChanged)
    // "⌘K" on Apple platforms, "Ctrl+K" elsewhere, and the Search button's
    // accessible name built from it.
    Q_PROPERTY(QString shortcutHint READ shortcutHint CONSTANT)
    Q_PROPERTY(QString searchName READ searchName CONSTANT)
    Q_PROPERTY(QString syncLabel READ syncLabel NOTIFY syncChanged)
    Q_PROPERTY(QString syncTone READ syncTone NOTIFY syncChanged)
    Q_PROPERTY(bool syncDot READ syncDot NOTIFY syncChanged)
    Q_PROPERTY(bool syncSpinning READ syncSpinning NOTIFY syncChanged)

public:
    static constexpr int WideLayoutWidth = 768;
    static constexpr QLatin1StringView CollapsedKey{"quilapp.sidebarCollapsed"};

    // platform: the platform's name, for the shortcut hint; empty means the
    // platform this runs on.
    Navigation(Router &router, settings::SettingsStore &settings, ModuleRegistry &modules,
               QSettings &preferences, const QString &platform = QString(), QObject *parent = nullptr);

    QVariantList sections() const;
    QVariantList orderRows() const;
    QVariantList sidebarBlocks() const;
    QVariantList moreRows() const;
    QVariantList taskViews() const;
    QVariantList financeEntries() const;
    QVariantList bottomEntries() const;
    QVariantMap bottomBadges() const;
    QString activeBottomPath() const { return m_activeBottomPath; }
    bool sidebarCollapsed() const { return m_collapsed; }
    // Writes the preference at once.
    void setSidebarCollapsed(bool collapsed);
    QString shortcutHint() const { return m_shortcutHint; }
    QString searchName() const;
    QString syncLabel() const;
    QString syncTone() const;
    bool syncDot() const;
    bool syncSpinning() const;

    // Whether a sidebar entry at entryPath is active on path: the same path,
    // or (unless exact) a path below it. "/" is active only on "/".
    // {"title", "text"} when the path's module is switched off, else empty.
    Q_INVOKABLE QVariantMap switchedOff(const QString &path) const;
    Q_INVOKABLE static bool isActive(const QString &path, const QString &entryPath, bool exact = false);
    // The bottom-bar entry active on a path ("/", "/tasks", "/habits",
    // "/finance", "/more"), or empty.
    static QString bottomEntryFor(const QString &path);
    static QString shortcutHintFor(const QString &platform);

Q_SIGNALS:
    void sectionsChanged();
    void orderChanged();
    void badgesChanged();
    void activeChanged();
    void sidebarCollapsedChanged();
    void syncChanged();

private:
    void refreshSections();
    void refreshActive();

    Router &m_router;
    settings::SettingsStore &m_settings;
    ModuleRegistry &m_modules;
    QSettings &m_preferences;
    QList<Section> m_sections;
    QString m_activeBottomPath;
    bool m_collapsed = false;
    QString m_shortcutHint;
};

} // namespace quillor::shell
