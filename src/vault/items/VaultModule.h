#pragma once

// The vault in the application shell: the /vault screen, the dialogs
// mounted once ("item" with an optional "id", or "preset" fields and a
// "followUp" step for a new one; "deleteItem" with an "id"), the sidebar
// count of expiring items, the palette's vault results and its "New vault
// item" entry, and the thumbnails of attached images. Opened copies of
// files are removed when the shell is left (the lock) and at quit.

#include "SearchKind.h"

#include <QObject>
#include <QPointer>

class QQmlEngine;

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::files {
class AttachmentImages;
class PrivateFileOpener;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::vault {

class VaultPage;
class VaultStore;

class VaultModule : public QObject {
    Q_OBJECT

public:
    VaultModule(VaultStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
        shell::ModuleRegistry &modules, QObject *parent = nullptr);
    ~VaultModule() override;

    VaultPage &page() const { return *m_page; }
    files::PrivateFileOpener &opener() const { return *m_opener; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Vault (the page) and VaultDialogs.
    void registerQmlSingletons();
    // "image://attachments/<id>" on this engine (which owns the provider).
    void installImageProvider(QQmlEngine &engine);

    QList<shell::SearchKind::Result> search(const QString &query) const;

private:
    void updateCount();
    void updateImages();

    VaultStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    const settings::Formats &m_formats;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    files::PrivateFileOpener *m_opener = nullptr;
    VaultPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    QPointer<files::AttachmentImages> m_images;
};

} // namespace quillor::vault
