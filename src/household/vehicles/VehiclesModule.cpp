#include "VehiclesModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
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
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] {
        for (const Record &vehicle : m_store.vehicles()) {
            if (!vehicle.boolean(VehicleField::Archived))
                return true;
        }
        return false;
    });
    m_modules.addTodayWidget(QStringLiteral("vehicles"), screen("VehiclesWidget.qml"),
        [widget = m_widget] { return (*widget)(); });
    m_modules.addCreateEntry({ QStringLiteral("vehicle"), QStringLiteral("New vehicle “{q}”"),
        QStringLiteral("New vehicle"), QStringLiteral("car"), {}, {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("vehicle"), { { QStringLiteral("name"), query } }); } });
    m_modules.addCreateEntry({ QStringLiteral("fuel"), QString(), QStringLiteral("Log fuel or charging"),
        QStringLiteral("fuel"), {},
        [this] {
            for (const Record &vehicle : m_store.vehicles()) {
                if (!vehicle.boolean(VehicleField::Archived))
                    return true;
            }
            return false;
        },
        [this](const QString &) { m_dialogs->open(QStringLiteral("log")); } });
    m_modules.addSearchKind({ QStringLiteral("vehicle"), QStringLiteral("Vehicles"), QStringLiteral("car"), QString(),
        [this](const QString &query) {
            QList<shell::SearchKind::Result> results;
            const QStringList tokens = shell::SearchText::tokens(query);
            for (const Record &vehicle : m_store.vehicles()) {
                const QString text = vehicle.text(VehicleField::Name) + QLatin1Char(' ') + vehicle.text(VehicleField::Plate)
                    + QLatin1Char(' ') + vehicle.text(VehicleField::Make) + QLatin1Char(' ') + vehicle.text(VehicleField::Model);
                const double score = shell::SearchText::score(tokens, vehicle.text(VehicleField::Name), text);
                if (score <= 0)
                    continue;
                const QString id = vehicle.id();
                results.append({ vehicle.text(VehicleField::Name), vehicle.text(VehicleField::Plate), QString(), score,
                    [this, id] { m_router.navigate(QStringLiteral("/vehicles/") + id); } });
            }
            return results;
        } });
    connect(&m_store, &VehicleStore::stateChanged, this, &VehiclesModule::updateCount);
    connect(&m_store, &VehicleStore::itemsChanged, this, &VehiclesModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &VehiclesModule::updateCount);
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
    const int count = m_store.isReady()
        ? int(VehicleRules::upcoming(m_store.vehicles(), m_store.reminders(), m_formats.today(), 14).size())
        : 0;
    m_modules.setCount(QStringLiteral("vehicles"), count, QStringLiteral("Vehicle reminders coming up"));
}

} // namespace quillor::vehicles
