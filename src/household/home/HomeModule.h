#pragma once

// The home module in the application shell, as far as it is built: the
// sidebar count of what comes up at home within 14 days (jobs, contracts to
// cancel, warranties ending, an appliance placed by the warranty date its
// row shows: the linked Vault warranty's expiry, else its own).

#include <QObject>

#include <functional>

namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class ModuleRegistry;
}

namespace quillor::home {

class HomeStore;

class HomeModule : public QObject {
    Q_OBJECT

public:
    // `vaultExpiry` answers a vault item's expiry date ("" when none).
    HomeModule(HomeStore &store, const settings::Formats &formats, shell::ModuleRegistry &modules,
        std::function<QString(const QString &)> vaultExpiry, QObject *parent = nullptr);

    // Call when the vault's items change (their expiry dates count here).
    void updateCount();

private:
    HomeStore &m_store;
    const settings::Formats &m_formats;
    shell::ModuleRegistry &m_modules;
    std::function<QString(const QString &)> m_vaultExpiry;
};

} // namespace quillor::home
