/*
 * Wires the wishlist into the application shell when it is constructed. It creates the page object
 * and a dialog controller, then registers with the module registry the screen, the dialog host, a
 * Today widget, a create entry and a search kind. registerQmlSingletons later hands the page and
 * the dialogs to QML. The widget's visibility follows the wishlistEnabled setting through a shared
 * TodayCondition, which is re-evaluated whenever the formats change.
 */
#include "WishlistModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TodayCondition.h"
#include "VaultModule.h"
#include "WishRules.h"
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
    // The condition lives in a shared_ptr, and the widget lambda copies that pointer; it holds
    // formats by reference, so the Formats object must outlive the registry's use of it.
    m_widget = std::make_shared<shell::TodayCondition>(modules, [&formats] { return formats.settings().wishlistEnabled; });
    modules.addTodayWidget(QStringLiteral("wishlist"),
        QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Wishlist/qml/WishlistWidget.qml")),
        [widget = m_widget] { return (*widget)(); });
    // A settings change re-evaluates the condition, so toggling wishlistEnabled shows or hides the
    // widget without a restart.
    connect(&formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    // The palette's typed query becomes the preset name of the new-wish dialog.
    modules.addCreateEntry({ QStringLiteral("wish"), QString(), QStringLiteral("New wish"),
        QStringLiteral("gift"), QStringLiteral("wishlistEnabled"), {},
        [this](const QString &query) { m_dialogs->open(QStringLiteral("wish"), { { QStringLiteral("name"), query } }); } });
    // The name is the primary search text; category, notes and store are joined by newlines into a
    // secondary text.
    auto *wishes = new shell::SearchIndex(m_store, WishStore::Wishes, [](const Record &wish) {
        return shell::SearchIndex::Texts { wish.text(WishField::Name),
            QStringList { wish.text(WishField::Category), wish.text(WishField::Notes), wish.text(WishField::Store) }
                .join(QLatin1Char('\n')) };
    }, this);
    modules.addSearchKind({ QStringLiteral("wish"), QStringLiteral("Wishlist"), QStringLiteral("gift"),
        QStringLiteral("wishlistEnabled"), [wishes, &router](const QString &query) {
            // Each hit shows the wish's status label and navigates to /wishlist as a whole, not to
            // the single wish.
            return wishes->find(query, [&router](const Record &wish) -> shell::SearchKind::Result {
                return { wish.text(WishField::Name), WishRules::statusLabel(wish.text(WishField::Status)), QString(), 0,
                    [&router] { router.navigate(QStringLiteral("/wishlist")); } };
            });
        } });
}

void WishlistModule::registerQmlSingletons()
{
    // Both singletons share the Quillor.Core 1.0 import.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Wishlist", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "WishDialogs", m_dialogs);
}

} // namespace quillor::wishlist
