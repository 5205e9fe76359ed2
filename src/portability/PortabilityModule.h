#pragma once

// Backup, restore, import and the exports in the shell: the "Backup &
// export" page at /data, the settings page at /settings (its Data section
// works on the whole data set), and every collection store registered as one data
// set (AllCollections) for them.

#include "AllCollections.h"

#include <QObject>

namespace quillor {
class Clock;
class Toasts;
}
namespace quillor::settings {
class Formats;
class SettingsStore;
}
namespace quillor::shell {
class ModuleRegistry;
}

namespace quillor::portability {

class DataPage;
class SettingsPage;

class PortabilityModule : public QObject {
    Q_OBJECT

public:
    PortabilityModule(settings::SettingsStore &settings, const settings::Formats &formats, const Clock &clock,
                      Toasts &toasts, shell::ModuleRegistry &modules, QObject *parent = nullptr);
    ~PortabilityModule() override;

    // Every collection store of the app, each once.
    void addStore(collections::CombinedStore *store);
    AllCollections &collections() { return m_collections; }
    DataPage &page() const { return *m_page; }
    SettingsPage &settingsPage() const { return *m_settingsPage; }
    // DataPage and SettingsPage in Quillor.Core.
    void registerQmlSingletons();

private:
    AllCollections m_collections;
    DataPage *m_page = nullptr;
    SettingsPage *m_settingsPage = nullptr;
};

} // namespace quillor::portability
