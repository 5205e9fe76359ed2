#include "PortabilityModule.h"

#include "CombinedStore.h"
#include "DataPage.h"
#include "ModuleRegistry.h"

#include <QQmlEngine>

namespace quillor::portability {

PortabilityModule::PortabilityModule(settings::SettingsStore &settings, const settings::Formats &formats,
                                     const Clock &clock, Toasts &toasts, shell::ModuleRegistry &modules,
                                     QObject *parent)
    : QObject(parent)
    , m_page(new DataPage(m_collections, settings, formats, clock, toasts, this))
{
    modules.addScreen(QStringLiteral("/data"), QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Portability/qml/DataPage.qml")));
    modules.addShellHooks({}, [this] { m_page->reset(); });
}

PortabilityModule::~PortabilityModule() = default;

void PortabilityModule::addStore(collections::CombinedStore *store)
{
    m_collections.addStore(store);
    m_page->watch(store);
}

void PortabilityModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "DataPage", m_page);
}

} // namespace quillor::portability
