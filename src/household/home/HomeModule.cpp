#include "HomeModule.h"

#include "Formats.h"
#include "HomeRules.h"
#include "HomeStore.h"
#include "ModuleRegistry.h"

namespace quillor::home {

HomeModule::HomeModule(HomeStore &store, const settings::Formats &formats, shell::ModuleRegistry &modules,
    std::function<QString(const QString &)> vaultExpiry, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_modules(modules)
    , m_vaultExpiry(std::move(vaultExpiry))
{
    connect(&m_store, &HomeStore::stateChanged, this, &HomeModule::updateCount);
    connect(&m_store, &HomeStore::itemsChanged, this, &HomeModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &HomeModule::updateCount);
    updateCount();
}

void HomeModule::updateCount()
{
    const int count = m_store.isReady()
        ? int(HomeRules::upcoming(m_store.jobs(), m_store.contracts(), m_store.appliances(), m_formats.today(), 14,
                  m_vaultExpiry)
                  .size())
        : 0;
    m_modules.setCount(QStringLiteral("home"), count, QStringLiteral("Coming up at home"));
}

} // namespace quillor::home
