#pragma once

// The vehicles module in the application shell: the screens /vehicles and
// /vehicles/:vehicleId, the dialogs mounted once ("vehicle", "log",
// "reminder", "bills", "deleteVehicle", "deleteLog", "deleteReminder"), the
// sidebar count of reminders due within 14 days, the palette's search kind
// and its create entries ("New vehicle", "Log fuel or charging"), and
// the Today widget, shown once a vehicle is in use.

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
class BillEditorController;
class FinanceStore;
}

namespace quillor::vehicles {

class VehiclesPage;
class VehicleStore;

class VehiclesModule : public QObject {
    Q_OBJECT

public:
    VehiclesModule(VehicleStore &store, bills::FinanceStore &finance, shell::DialogController &billDialogs,
        bills::BillEditorController &billEditor, const settings::Formats &formats, Toasts &toasts,
        shell::Router &router, shell::ModuleRegistry &modules, QObject *parent = nullptr);
    ~VehiclesModule() override;

    VehiclesPage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Vehicles and VehicleDialogs.
    void registerQmlSingletons();
    void updateCount();

private:
    VehicleStore &m_store;
    const settings::Formats &m_formats;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    VehiclesPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    std::shared_ptr<shell::TodayCondition> m_widget;
};

} // namespace quillor::vehicles
