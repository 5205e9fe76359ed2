#pragma once

// The home module in the application shell: the screens /home,
// /home/maintenance, /home/appliances, /home/appliances/:applianceId and
// /home/contracts, the dialogs mounted once ("job" with "id" or a preset
// "applianceId", "done", "deleteJob", "appliance", "deleteAppliance",
// "contract", "deleteContract", each with an "id"), and the sidebar count of
// what comes up within 14 days (an appliance placed by the warranty date its
// row shows: the linked Vault warranty's expiry, else its own).

#include <QObject>

#include <functional>
#include <memory>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
class ModuleRegistry;
class TodayCondition;
class Router;
}
namespace quillor::vault {
class VaultModule;
class VaultStore;
}

namespace quillor::home {

class HomePage;
class HomeStore;

class HomeModule : public QObject {
    Q_OBJECT

public:
    HomeModule(HomeStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
        const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules,
        shell::Router &router, std::function<int()> meterCount, QObject *parent = nullptr);

    HomePage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Home and HomeDialogs.
    void registerQmlSingletons();
    void updateCount();
    // The palette search kinds: maintenance, appliances and contracts.
    void registerSearch();

private:
    HomeStore &m_store;
    vault::VaultStore &m_vaultStore;
    const settings::Formats &m_formats;
    shell::ModuleRegistry &m_modules;
    shell::Router &m_router;
    HomePage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    std::shared_ptr<shell::TodayCondition> m_widget;
};

} // namespace quillor::home
