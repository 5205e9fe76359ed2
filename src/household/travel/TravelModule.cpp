#include "TravelModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"
#include "TodayCondition.h"
#include "TravelPage.h"
#include "TravelStore.h"
#include "VaultModule.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::travel {

namespace TripField = household::TripField;
using records::Record;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Travel/qml/%1").arg(QLatin1String(file)));
}

} // namespace

TravelModule::TravelModule(TravelStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
    bills::FinanceStore &finance, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
    shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(new TravelPage(store, vaultStore, vaultModule.page(), finance, router, toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/travel"), screen("TravelPage.qml"));
    modules.addScreen(QStringLiteral("/travel/:tripId"), screen("TripPage.qml"));
    modules.addDialogs(QStringLiteral("travel"), m_dialogs, screen("TravelDialogHost.qml"));
    m_widget = std::make_shared<shell::TodayCondition>(modules, [&formats] { return formats.settings().travelEnabled; });
    modules.addTodayWidget(QStringLiteral("travel"), screen("TravelWidget.qml"), [widget = m_widget] { return (*widget)(); });
    connect(&formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    modules.addCreateEntry({ QStringLiteral("trip"), QStringLiteral("New trip “{q}”"), QStringLiteral("New trip"),
        QStringLiteral("plane"), QStringLiteral("travelEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("trip"), { { QStringLiteral("name"), query } }); } });
    modules.addSearchKind({ QStringLiteral("trip"), QStringLiteral("Trips"), QStringLiteral("plane"),
        QStringLiteral("travelEnabled"), [this, &router](const QString &query) {
            QList<shell::SearchKind::Result> results;
            const QStringList tokens = shell::SearchText::tokens(query);
            for (const Record &trip : m_store.trips()) {
                const double score = shell::SearchText::score(tokens, trip.text(TripField::Name),
                    trip.text(TripField::Destination) + QLatin1Char(' ') + trip.text(TripField::Notes));
                if (score <= 0)
                    continue;
                const QString id = trip.id();
                results.append({ trip.text(TripField::Name), trip.text(TripField::Destination), QString(), score,
                    [id, &router] { router.navigate(QStringLiteral("/travel/") + id); } });
            }
            return results;
        } });
}

void TravelModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Travel", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "TravelDialogs", m_dialogs);
}

} // namespace quillor::travel
