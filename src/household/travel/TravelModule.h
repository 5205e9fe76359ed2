#pragma once

// The travel module in the application shell: the screens /travel and
// /travel/:tripId (switched by `travelEnabled`), the dialogs mounted once
// ("trip", "booking", "template", "deleteTrip", "deleteBooking",
// "deleteTemplate"), the palette's search kind and its create entry.

#include <QObject>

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
class Router;
class TodayCondition;
}
namespace quillor::bills {
class FinanceStore;
}
namespace quillor::vault {
class VaultModule;
class VaultStore;
}

namespace quillor::travel {

class TravelPage;
class TravelStore;

class TravelModule : public QObject {
    Q_OBJECT

public:
    TravelModule(TravelStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
        bills::FinanceStore &finance, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
        shell::ModuleRegistry &modules, QObject *parent = nullptr);

    TravelPage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Travel and TravelDialogs.
    void registerQmlSingletons();

private:
    TravelStore &m_store;
    TravelPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    std::shared_ptr<shell::TodayCondition> m_widget;
};

} // namespace quillor::travel
