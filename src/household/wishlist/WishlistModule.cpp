#include "WishlistModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"
#include "TodayCondition.h"
#include "VaultModule.h"
#include "WishStore.h"
#include "WishlistPage.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::wishlist {

namespace WishField = household::WishField;
using records::Record;

WishlistModule::WishlistModule(WishStore &store, vault::VaultModule &vaultModule, const settings::Formats &formats,
    Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(new WishlistPage(store, vaultModule.page(), vaultModule.dialogs(), toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/wishlist"), QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Wishlist/qml/WishlistPage.qml")));
    modules.addDialogs(QStringLiteral("wishlist"), m_dialogs,
        QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Wishlist/qml/WishDialogHost.qml")));
    m_widget = std::make_shared<shell::TodayCondition>(modules, [&formats] { return formats.settings().wishlistEnabled; });
    modules.addTodayWidget(QStringLiteral("wishlist"),
        QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Wishlist/qml/WishlistWidget.qml")),
        [widget = m_widget] { return (*widget)(); });
    connect(&formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    modules.addCreateEntry({ QStringLiteral("wish"), QStringLiteral("New wish “{q}”"), QStringLiteral("New wish"),
        QStringLiteral("gift"), QStringLiteral("wishlistEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("wish"), { { QStringLiteral("name"), query } }); } });
    modules.addSearchKind({ QStringLiteral("wish"), QStringLiteral("Wishlist"), QStringLiteral("gift"),
        QStringLiteral("wishlistEnabled"), [this, &router](const QString &query) {
            QList<shell::SearchKind::Result> results;
            const QStringList tokens = shell::SearchText::tokens(query);
            for (const Record &wish : m_store.wishes()) {
                const double score = shell::SearchText::score(tokens, wish.text(WishField::Name),
                    wish.text(WishField::Category) + QLatin1Char(' ') + wish.text(WishField::Notes));
                if (score <= 0)
                    continue;
                const QString id = wish.id();
                results.append({ wish.text(WishField::Name), wish.text(WishField::Category), QString(), score,
                    [this, id, &router] {
                        router.navigate(QStringLiteral("/wishlist"));
                        m_dialogs->open(QStringLiteral("wish"), { { QStringLiteral("id"), id } });
                    } });
            }
            return results;
        } });
}

void WishlistModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Wishlist", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "WishDialogs", m_dialogs);
}

} // namespace quillor::wishlist
