#pragma once

// The wishlist in the application shell: the screen /wishlist (switched by
// `wishlistEnabled`), the dialogs mounted once ("wish" with "id" or a preset
// "name", "bought" and "deleteWish" with "id"), the palette's search kind and
// its create entry.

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
namespace quillor::vault {
class VaultModule;
}

namespace quillor::wishlist {

class WishlistPage;
class WishStore;

class WishlistModule : public QObject {
    Q_OBJECT

public:
    WishlistModule(WishStore &store, vault::VaultModule &vaultModule, const settings::Formats &formats, Toasts &toasts,
        shell::Router &router, shell::ModuleRegistry &modules, QObject *parent = nullptr);

    WishlistPage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Wishlist and WishDialogs.
    void registerQmlSingletons();

private:
    WishStore &m_store;
    WishlistPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    std::shared_ptr<shell::TodayCondition> m_widget;
};

} // namespace quillor::wishlist
