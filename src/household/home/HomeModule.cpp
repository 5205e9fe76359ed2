#include "HomeModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HomePage.h"
#include "HomeRules.h"
#include "HomeStore.h"
#include "ModuleRegistry.h"
#include "TodayCondition.h"
#include "VaultModule.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::home {

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Home/qml/%1").arg(QLatin1String(file)));
}

} // namespace

HomeModule::HomeModule(HomeStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
    const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules, std::function<int()> meterCount,
    QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_vaultStore(vaultStore)
    , m_formats(formats)
    , m_modules(modules)
    , m_page(new HomePage(store, vaultStore, vaultModule.page(), vaultModule.dialogs(), toasts, formats,
          std::move(meterCount), this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/home"), screen("HomeOverview.qml"));
    m_modules.addScreen(QStringLiteral("/home/maintenance"), screen("UpkeepPage.qml"));
    m_modules.addScreen(QStringLiteral("/home/appliances"), screen("AppliancesPage.qml"));
    m_modules.addScreen(QStringLiteral("/home/appliances/:applianceId"), screen("AppliancePage.qml"));
    m_modules.addScreen(QStringLiteral("/home/contracts"), screen("ContractsPage.qml"));
    m_modules.addDialogs(QStringLiteral("home"), m_dialogs, screen("HomeDialogHost.qml"));
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] { return m_formats.settings().homeEnabled; });
    m_modules.addTodayWidget(QStringLiteral("home"), screen("HomeWidget.qml"), [widget = m_widget] { return (*widget)(); });
    connect(&m_formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    m_modules.addCreateEntry({ QStringLiteral("maintenance"), QStringLiteral("New maintenance job “{q}”"),
        QStringLiteral("New maintenance job"), QStringLiteral("wrench"), QStringLiteral("homeEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("job"), { { QStringLiteral("title"), query } }); } });

    connect(&m_store, &HomeStore::stateChanged, this, &HomeModule::updateCount);
    connect(&m_store, &HomeStore::itemsChanged, this, &HomeModule::updateCount);
    connect(&m_vaultStore, &vault::VaultStore::itemsChanged, this, &HomeModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &HomeModule::updateCount);
    updateCount();
}

void HomeModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Home", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "HomeDialogs", m_dialogs);
}

void HomeModule::updateCount()
{
    const auto vaultExpiry = [this](const QString &id) {
        const records::Record item = m_vaultStore.findItem(id);
        return item.isNull() || item.at(vault::VaultItemField::ExpiryDate).isEmptyValue()
            ? QString()
            : item.at(vault::VaultItemField::ExpiryDate).toString();
    };
    const int count = m_store.isReady()
        ? int(HomeRules::upcoming(m_store.jobs(), m_store.contracts(), m_store.appliances(), m_formats.today(), 14,
                  vaultExpiry)
                  .size())
        : 0;
    m_modules.setCount(QStringLiteral("home"), count, QStringLiteral("Coming up at home"));
}

} // namespace quillor::home
