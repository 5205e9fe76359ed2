/*
 * Connects the home area to the application shell. The constructor registers the routes, the
 * dialog host, a Today widget that depends on the homeEnabled setting, a create entry and the
 * search kinds. HomePage holds the row models and edits, while this module owns that page and the
 * DialogController and keeps the sidebar count. The count is recomputed whenever the home store,
 * the vault store or today's date signals a change. It is also computed once at the end of
 * construction, so it is set before the first signal arrives.
 */
#include "HomeModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HomePage.h"
#include "HomeRules.h"
#include "HomeStore.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "TodayCondition.h"
#include "Router.h"
#include "SearchIndex.h"
#include "VaultModule.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::home {

namespace {

// Builds the resource URL of a QML file in this module's qml folder: "HomeOverview.qml" becomes
// that file under qrc:/qt/qml/Quillor/Home/qml/.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Home/qml/%1").arg(QLatin1String(file)));
}

} // namespace

// The page gets the vault module's page and dialogs, which it uses to attach files and to open the
// Vault item dialog for warranties. Both the page and the DialogController are QObject children of
// this module.
HomeModule::HomeModule(HomeStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
    const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules, shell::Router &router,
    std::function<int()> meterCount,
    QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_vaultStore(vaultStore)
    , m_formats(formats)
    , m_modules(modules)
    , m_router(router)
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
    // The condition reads homeEnabled from the current settings each time it is evaluated. It is
    // held by a shared pointer so that the widget callback below keeps its own owning copy of it.
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] { return m_formats.settings().homeEnabled; });
    m_modules.addTodayWidget(QStringLiteral("home"), screen("HomeWidget.qml"), [widget = m_widget] { return (*widget)(); });
    // A settings change can flip homeEnabled, so the condition is asked to update whenever Formats
    // changes.
    connect(&m_formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    // The create entry opens the "job" dialog with the typed query prefilled as the title. It
    // carries the homeEnabled flag, as the widget and search kinds do.
    m_modules.addCreateEntry({ QStringLiteral("maintenance"), QString(),
        QStringLiteral("New home maintenance job"), QStringLiteral("wrench"), QStringLiteral("homeEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("job"), { { QStringLiteral("title"), query } }); } });
    registerSearch();

    connect(&m_store, &HomeStore::stateChanged, this, &HomeModule::updateCount);
    connect(&m_store, &HomeStore::itemsChanged, this, &HomeModule::updateCount);
    connect(&m_vaultStore, &vault::VaultStore::itemsChanged, this, &HomeModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &HomeModule::updateCount);
    updateCount();
}

void HomeModule::registerSearch()
{
    namespace ApplianceField = household::ApplianceField;
    namespace ContractField = household::ContractField;
    namespace MaintenanceField = household::MaintenanceField;
    using records::Record;
    const QString flag = QStringLiteral("homeEnabled");
    shell::Router &router = m_router;

    // Each index pairs one leading text (here the job title) with one newline-joined string made
    // of the other searchable fields.
    auto *jobs = new shell::SearchIndex(m_store, HomeStore::Jobs, [](const Record &job) {
        return shell::SearchIndex::Texts { job.text(MaintenanceField::Title),
            QStringList { job.text(MaintenanceField::Area), job.text(MaintenanceField::SupplierName),
                job.text(MaintenanceField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("maintenance"), QStringLiteral("Home maintenance"), QStringLiteral("wrench"),
        flag, [this, jobs, &router](const QString &query) {
            return jobs->find(query, [this, &router](const Record &job) -> shell::SearchKind::Result {
                // A job reads as done when it is flagged done or has no next due date. Otherwise
                // the subtitle is "Due " followed by the formatted date. Every job result opens
                // the maintenance list.
                const bool done = job.boolean(MaintenanceField::Done) || job.at(MaintenanceField::NextDue).isEmptyValue();
                return { job.text(MaintenanceField::Title),
                    done ? QStringLiteral("Done") : QStringLiteral("Due ") + m_formats.date(job.text(MaintenanceField::NextDue)),
                    QString(), 0, [&router] { router.navigate(QStringLiteral("/home/maintenance")); } };
            });
        } });

    auto *appliances = new shell::SearchIndex(m_store, HomeStore::Appliances, [](const Record &appliance) {
        return shell::SearchIndex::Texts { appliance.text(ApplianceField::Name),
            QStringList { appliance.text(ApplianceField::Brand), appliance.text(ApplianceField::Model),
                appliance.text(ApplianceField::Serial), appliance.text(ApplianceField::Room),
                appliance.text(ApplianceField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("appliance"), QStringLiteral("Appliances"), QStringLiteral("refrigerator"),
        flag, [appliances, &router](const QString &query) {
            return appliances->find(query, [&router](const Record &appliance) -> shell::SearchKind::Result {
                // Brand and model are joined with a space and then trimmed, so a missing half
                // leaves no stray space. When both are empty the subtitle falls back to
                // "Appliance".
                const QString brandModel = QStringList { appliance.text(ApplianceField::Brand),
                    appliance.text(ApplianceField::Model) }
                                               .join(QLatin1Char(' '))
                                               .trimmed();
                // The id is copied into the navigate callback so that each result opens its own
                // appliance screen at /home/appliances/<id>.
                const QString id = appliance.id();
                return { appliance.text(ApplianceField::Name),
                    brandModel.isEmpty() ? QStringLiteral("Appliance") : brandModel, QString(), 0,
                    [id, &router] { router.navigate(QStringLiteral("/home/appliances/") + id); } };
            });
        } });

    auto *contracts = new shell::SearchIndex(m_store, HomeStore::Contracts, [](const Record &contract) {
        return shell::SearchIndex::Texts { contract.text(ContractField::Provider),
            QStringList { contract.text(ContractField::Description), contract.text(ContractField::Contact),
                contract.text(ContractField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("contract"), QStringLiteral("Contracts"), QStringLiteral("file-signature"),
        flag, [contracts, &router](const QString &query) {
            return contracts->find(query, [&router](const Record &contract) -> shell::SearchKind::Result {
                const QString description = contract.text(ContractField::Description);
                // The description serves as the subtitle, or the word "Contract" when it is empty.
                // Every result opens the contracts list.
                return { contract.text(ContractField::Provider),
                    description.isEmpty() ? QStringLiteral("Contract") : description, QString(), 0,
                    [&router] { router.navigate(QStringLiteral("/home/contracts")); } };
            });
        } });
}

void HomeModule::registerQmlSingletons()
{
    // Both objects are exposed to QML as singleton instances under Quillor.Core 1.0. Qt requires
    // these registrations to happen before any QML that uses Home or HomeDialogs is loaded.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Home", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "HomeDialogs", m_dialogs);
}

void HomeModule::updateCount()
{
    // Gives the linked Vault item's expiry date. It returns an empty string when the item no
    // longer exists or has no expiry, so upcoming falls back to the appliance's own warranty date.
    const auto vaultExpiry = [this](const QString &id) {
        const records::Record item = m_vaultStore.findItem(id);
        return item.isNull() || item.at(vault::VaultItemField::ExpiryDate).isEmptyValue()
            ? QString()
            : item.at(vault::VaultItemField::ExpiryDate).toString();
    };
    // Counts upcoming jobs, contracts and appliances within 14 days of today. While the store is
    // not ready the count is 0.
    const int count = m_store.isReady()
        ? int(HomeRules::upcoming(m_store.jobs(), m_store.contracts(), m_store.appliances(), m_formats.today(), 14,
                  vaultExpiry)
                  .size())
        : 0;
    // The count is published under the "home" key together with its tooltip text.
    m_modules.setCount(QStringLiteral("home"), count, QStringLiteral("Coming up at home"));
}

} // namespace quillor::home
