/*
 * Hooks vehicles into the application shell: it registers the vehicle screens and dialog host, a
 * Today widget, two create entries, a vehicle search, and a count of reminders coming up. The
 * widget and the log entry both depend on there being at least one vehicle in use. The count is
 * recomputed whenever the store's state or items change or the formats' today changes.
 */
#include "VehiclesModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TodayCondition.h"
#include "VehicleRules.h"
#include "VehicleStore.h"
#include "VehiclesPage.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::vehicles {

namespace VehicleField = household::VehicleField;
using records::Record;

namespace {

QUrl screen(const char *file)
{
    // Every screen is loaded from the module's QML folder in the resources.
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Vehicles/qml/%1").arg(QLatin1String(file)));
}

} // namespace

VehiclesModule::VehiclesModule(VehicleStore &store, bills::FinanceStore &finance, shell::DialogController &billDialogs,
    bills::BillEditorController &billEditor, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
    shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_router(router)
    , m_modules(modules)
    , m_page(new VehiclesPage(store, finance, billDialogs, billEditor, router, toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/vehicles"), screen("VehiclesPage.qml"));
    m_modules.addScreen(QStringLiteral("/vehicles/:vehicleId"), screen("VehiclePage.qml"));
    m_modules.addDialogs(QStringLiteral("vehicles"), m_dialogs, screen("VehicleDialogHost.qml"));
    // The condition is true while at least one vehicle is not archived; it is held by a shared
    // pointer so that both the widget's callback and updateCount can reach it.
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] {
        for (const Record &vehicle : m_store.vehicles()) {
            if (!vehicle.boolean(VehicleField::Archived))
                return true;
        }
        return false;
    });
    m_modules.addTodayWidget(QStringLiteral("vehicles"), screen("VehiclesWidget.qml"),
        [widget = m_widget] { return (*widget)(); });
    m_modules.addCreateEntry({ QStringLiteral("vehicle"), QString(),
        QStringLiteral("New vehicle"), QStringLiteral("car"), {}, {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("vehicle"), { { QStringLiteral("name"), query } }); } });
    m_modules.addCreateEntry({ QStringLiteral("fuel"), QString(), QStringLiteral("Log fuel or charging"),
        QStringLiteral("fuel"), {},
        [this] {
            // Fuel or charging can only be logged when there is a vehicle in use, so the entry is
            // offered only then.
            for (const Record &vehicle : m_store.vehicles()) {
                if (!vehicle.boolean(VehicleField::Archived))
                    return true;
            }
            return false;
        },
        [this](const QString &) { m_dialogs->open(QStringLiteral("log")); } });
    // The plate is found written either way: "AB-123-C" and "ab123c".
    auto *vehicles = new shell::SearchIndex(m_store, VehicleStore::Vehicles, [](const Record &vehicle) {
        QString bare = vehicle.text(VehicleField::Plate);
        // The bare plate keeps only letters and digits, so "AB-123-C" is also stored as "AB123C".
        bare.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
        return shell::SearchIndex::Texts { vehicle.text(VehicleField::Name),
            QStringList { vehicle.text(VehicleField::Plate), bare, vehicle.text(VehicleField::Make),
                vehicle.text(VehicleField::Model), vehicle.text(VehicleField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("vehicle"), QStringLiteral("Vehicles"), QStringLiteral("car"), QString(),
        [this, vehicles](const QString &query) {
            return vehicles->find(query, [this](const Record &vehicle) -> shell::SearchKind::Result {
                QStringList subtitle;
                if (!vehicle.text(VehicleField::Plate).isEmpty())
                    subtitle.append(vehicle.text(VehicleField::Plate));
                // Make and model are joined and trimmed, so a missing half leaves no stray space,
                // and when both are missing the fuel label is shown.
                const QString makeModel = QStringList { vehicle.text(VehicleField::Make), vehicle.text(VehicleField::Model) }
                                              .join(QLatin1Char(' '))
                                              .trimmed();
                subtitle.append(makeModel.isEmpty() ? VehicleRules::fuelLabel(vehicle.text(VehicleField::FuelType))
                                                    : makeModel);
                if (vehicle.boolean(VehicleField::Archived))
                    subtitle.append(QStringLiteral("Archived"));
                const QString id = vehicle.id();
                // Picking a result opens that vehicle's page.
                return { vehicle.text(VehicleField::Name), subtitle.join(QStringLiteral(" · ")), QString(), 0,
                    [this, id] { m_router.navigate(QStringLiteral("/vehicles/") + id); } };
            });
        } });
    connect(&m_store, &VehicleStore::stateChanged, this, &VehiclesModule::updateCount);
    connect(&m_store, &VehicleStore::itemsChanged, this, &VehiclesModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &VehiclesModule::updateCount);
    // The count is set once at start, before any of the signals fire.
    updateCount();
}

VehiclesModule::~VehiclesModule() = default;

void VehiclesModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Vehicles", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "VehicleDialogs", m_dialogs);
}

void VehiclesModule::updateCount()
{
    m_widget->update();
    // Counts open reminders of vehicles in use that are due within 14 days, overdue ones included;
    // while the store is not ready the count is 0.
    const int count = m_store.isReady()
        ? int(VehicleRules::upcoming(m_store.vehicles(), m_store.reminders(), m_formats.today(), 14).size())
        : 0;
    m_modules.setCount(QStringLiteral("vehicles"), count, QStringLiteral("Vehicle reminders coming up"));
}

} // namespace quillor::vehicles
