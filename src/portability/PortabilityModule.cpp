/*
 * Wires the portability pages into the shell. The module owns the combined data set and creates
 * the data page and the settings page over it. It registers their screens and a shell hook, and
 * hands each added collection store to the set and to both pages, so their counts follow changes.
 */
#include "PortabilityModule.h"

#include "CombinedStore.h"
#include "DataPage.h"
#include "ModuleRegistry.h"
#include "SettingsChoices.h"
#include "SettingsPage.h"

#include <QQmlEngine>

namespace quillor::portability {

// m_collections is declared before the page pointers, so it is built before either page receives a
// reference to it.
PortabilityModule::PortabilityModule(settings::SettingsStore &settings, const settings::Formats &formats,
                                     const Clock &clock, Toasts &toasts, shell::ModuleRegistry &modules,
                                     QObject *parent)
    : QObject(parent)
    , m_page(new DataPage(m_collections, settings, formats, clock, toasts, this))
    , m_settingsPage(new SettingsPage(m_collections, settings, formats, clock, toasts, this))
{
    modules.addScreen(QStringLiteral("/settings"),
                      QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Portability/qml/SettingsScreen.qml")));
    modules.addScreen(QStringLiteral("/data"), QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Portability/qml/DataPage.qml")));
    // Only the second hook is given; it resets the data page.
    modules.addShellHooks({}, [this] { m_page->reset(); });
}

PortabilityModule::~PortabilityModule() = default;

void PortabilityModule::addStore(collections::CombinedStore *store)
{
    m_collections.addStore(store);
    m_page->watch(store);
    m_settingsPage->watch(store);
}

void PortabilityModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "DataPage", m_page);
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "SettingsPage", m_settingsPage);
    // SettingsChoices is created with this module as its parent.
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "SettingsChoices", new settings::SettingsChoices(this));
}

} // namespace quillor::portability
