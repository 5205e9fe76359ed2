/*
 * Wires the travel area into the application shell: it creates the TravelPage and a dialog
 * controller, both parented to this object, then registers the travel screens, the dialog host, a
 * Today widget, a "New trip" create entry and two search kinds. The Today widget and both search
 * kinds are gated on the travelEnabled setting. The search kinds read trips and bookings from the
 * TravelStore through SearchIndex objects, and their results navigate through the Router.
 * registerQmlSingletons then exposes the page and dialogs to QML.
 */
#include "TravelModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TodayCondition.h"
#include "Formats.h"
#include "TravelPage.h"
#include "TravelStore.h"
#include "VaultModule.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::travel {

namespace TripField = household::TripField;
namespace BookingField = household::BookingField;
using records::Record;

namespace {

// For example, screen("TripPage.qml") gives "qrc:/qt/qml/Quillor/Travel/qml/TripPage.qml".
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Travel/qml/%1").arg(QLatin1String(file)));
}

} // namespace

// The page is given the vault module's page as well as the stores it reads.
TravelModule::TravelModule(TravelStore &store, vault::VaultStore &vaultStore, vault::VaultModule &vaultModule,
    bills::FinanceStore &finance, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
    shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(new TravelPage(store, vaultStore, vaultModule.page(), finance, router, toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/travel"), screen("TravelPage.qml"));
    // The ":tripId" route matches the "/travel/" + id paths that search results navigate to.
    modules.addScreen(QStringLiteral("/travel/:tripId"), screen("TripPage.qml"));
    modules.addDialogs(QStringLiteral("travel"), m_dialogs, screen("TravelDialogHost.qml"));
    // The condition is held in a shared_ptr so the widget lambda below keeps its own copy alive.
    // It captures formats by reference, so formats must outlive this module.
    m_widget = std::make_shared<shell::TodayCondition>(modules, [&formats] { return formats.settings().travelEnabled; });
    modules.addTodayWidget(QStringLiteral("travel"), screen("TravelWidget.qml"), [widget = m_widget] { return (*widget)(); });
    // Re-evaluates the Today condition whenever the settings change, so toggling travelEnabled
    // updates the widget.
    connect(&formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    // Opens the "trip" dialog with the search query prefilled as the trip's name.
    modules.addCreateEntry({ QStringLiteral("trip"), QString(), QStringLiteral("New trip"),
        QStringLiteral("plane"), QStringLiteral("travelEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("trip"), { { QStringLiteral("name"), query } }); } });
    // The first text is the trip name; the second joins destination and notes with a newline.
    auto *trips = new shell::SearchIndex(m_store, TravelStore::Trips, [](const Record &trip) {
        return shell::SearchIndex::Texts { trip.text(TripField::Name),
            trip.text(TripField::Destination) + QLatin1Char('\n') + trip.text(TripField::Notes) };
    }, this);
    modules.addSearchKind({ QStringLiteral("trip"), QStringLiteral("Trips"), QStringLiteral("plane"),
        QStringLiteral("travelEnabled"), [trips, &router, &formats](const QString &query) {
            return trips->find(query, [&router, &formats](const Record &trip) -> shell::SearchKind::Result {
                const QString id = trip.id();
                // Subtitle is the formatted start and end dates joined by " – "; the id is
                // captured by value for navigation.
                return { trip.text(TripField::Name),
                    formats.date(trip.text(TripField::StartDate)) + QStringLiteral(" – ")
                        + formats.date(trip.text(TripField::EndDate)),
                    QString(), 0, [id, &router] { router.navigate(QStringLiteral("/travel/") + id); } };
            });
        } });
    // A booking is found by its title, place, confirmation number and notes,
    // and leads to its trip.
    auto *bookings = new shell::SearchIndex(m_store, TravelStore::Bookings, [](const Record &booking) {
        return shell::SearchIndex::Texts { booking.text(BookingField::Title),
            QStringList { booking.text(BookingField::Location), booking.text(BookingField::Confirmation),
                booking.text(BookingField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    modules.addSearchKind({ QStringLiteral("booking"), QStringLiteral("Bookings"), QStringLiteral("ticket"),
        QStringLiteral("travelEnabled"), [this, bookings, &router, &formats](const QString &query) {
            return bookings->find(query, [this, &router, &formats](const Record &booking) -> shell::SearchKind::Result {
                // For example, a booking with no date but a confirmation gets just the
                // confirmation as subtitle, and one with both gets "date · confirmation".
                QString subtitle = booking.at(BookingField::Date).isEmptyValue()
                    ? QString()
                    : formats.date(booking.text(BookingField::Date));
                const QString confirmation = booking.text(BookingField::Confirmation);
                if (!confirmation.isEmpty())
                    subtitle += (subtitle.isEmpty() ? QString() : QStringLiteral(" · ")) + confirmation;
                const QString tripId = booking.text(BookingField::TripId);
                // Checked when the result is built. A missing or deleted trip sends the user to
                // "/travel" instead of a dead trip page.
                const bool tripHeld = !tripId.isEmpty() && !m_store.find(TravelStore::Trips, tripId).isNull();
                return { booking.text(BookingField::Title), subtitle, QString(), 0, [tripId, tripHeld, &router] {
                            router.navigate(tripHeld ? QStringLiteral("/travel/") + tripId : QStringLiteral("/travel"));
                        } };
            });
        } });
}

void TravelModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    // Both singletons are registered under "Quillor.Core" 1.0; the instances stay owned by this
    // module.
    qmlRegisterSingletonInstance(uri, 1, 0, "Travel", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "TravelDialogs", m_dialogs);
}

} // namespace quillor::travel
