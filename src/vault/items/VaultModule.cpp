/*
 * Wires the vault into the shell. It builds the file opener, the page and the dialog controller.
 * It registers the vault screen, dialogs, today widget, create entry and search kind with the
 * module registry. Store signals keep two derived views current. The sidebar count of expiring
 * items follows store state, item changes and the change of day. The image provider's id-to-data
 * map follows state and attachment changes. Opened file copies are cleared on the shell hook, at
 * application quit and in the destructor.
 */
#include "VaultModule.h"

#include "AttachmentImages.h"
#include "DialogController.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "PrivateFileOpener.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "VaultPage.h"
#include "VaultRules.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace quillor::vault {

using records::Record;

namespace {

// Builds the qrc URL of a QML file in the vault module.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Vault/qml/%1").arg(QLatin1String(file)));
}

} // namespace

// The page takes the opener by reference, so m_opener must be constructed first. This holds
// because it is declared before m_page. The registrations and connections below all happen once,
// in this constructor.
VaultModule::VaultModule(VaultStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
    shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_router(router)
    , m_modules(modules)
    , m_opener(new files::PrivateFileOpener(this))
    , m_page(new VaultPage(store, toasts, formats, *m_opener, this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/vault"), screen("VaultPage.qml"));
    m_modules.addDialogs(QStringLiteral("vault"), m_dialogs, screen("VaultDialogHost.qml"));
    m_modules.addTodayWidget(QStringLiteral("vault"), screen("VaultWidget.qml"));
    m_modules.addCreateEntry({ QStringLiteral("vaultItem"), QString(),
        QStringLiteral("New vault item"), QStringLiteral("shield-check"), QString(), {},
        [this](const QString &query) {
            // The palette's query becomes the preset title of the new item.
            m_dialogs->open(QStringLiteral("item"),
                { { QStringLiteral("preset"), QVariantMap { { QStringLiteral("title"), query } } } });
        } });
    // Indexes vault items by title, with number, holder, issuer and notes joined by newlines as
    // the second text.
    m_index = new shell::SearchIndex(m_store, VaultStore::Items, [](const Record &item) {
        return shell::SearchIndex::Texts { item.text(VaultItemField::Title),
            QStringList { item.text(VaultItemField::Number), item.text(VaultItemField::Holder),
                item.text(VaultItemField::Issuer), item.text(VaultItemField::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("vaultItem"), QStringLiteral("Vault"), QStringLiteral("shield-check"),
        QString(), [this](const QString &query) { return search(query); } });
    // Leaving the shell (the lock) removes every opened copy.
    m_modules.addShellHooks({}, [this] { m_opener->clear(); });
    // Without an application instance there is no quit signal, and only the shell hook and the
    // destructor clear the copies.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_opener,
            &files::PrivateFileOpener::clear);

    connect(&m_store, &VaultStore::stateChanged, this, [this] {
        updateCount();
        updateImages();
    });
    connect(&m_store, &VaultStore::itemsChanged, this, [this](int kind) {
        // Attachment changes only affect the thumbnails; changes of any other kind only affect the
        // expiring count.
        if (kind == VaultStore::Attachments)
            updateImages();
        else
            updateCount();
    });
    connect(&m_formats, &settings::Formats::todayChanged, this, &VaultModule::updateCount);
    updateCount();
}

VaultModule::~VaultModule()
{
    m_opener->clear();
}

void VaultModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Vault", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "VaultDialogs", m_dialogs);
}

void VaultModule::installImageProvider(QQmlEngine &engine)
{
    // The engine takes ownership of the provider. m_images is a QPointer, so updateImages stops
    // feeding it once the engine deletes it.
    auto *images = new files::AttachmentImages;
    engine.addImageProvider(QStringLiteral("attachments"), images);
    m_images = images;
    updateImages();
}

void VaultModule::updateImages()
{
    if (!m_images)
        return;
    QHash<QString, QString> files;
    for (const Record &file : m_store.attachments()) {
        // Only image types are handed to the provider, so other files never get a thumbnail.
        if (file.text(AttachmentField::Type).startsWith(QStringLiteral("image/")))
            files.insert(file.id(), file.text(AttachmentField::DataUrl));
    }
    m_images->setFiles(std::move(files));
}

void VaultModule::updateCount()
{
    // The count stays 0 until the store is ready.
    m_modules.setCount(QStringLiteral("vault"),
        m_store.isReady() ? int(m_store.expiringVaultItems(m_formats.today()).size()) : 0,
        QStringLiteral("Expiring soon"));
}

QList<shell::SearchKind::Result> VaultModule::search(const QString &query) const
{
    return m_index->find(query, [this](const Record &item) -> shell::SearchKind::Result {
        const QString id = item.id();
        // An empty expiry gives the subtitle "Vault"; otherwise it shows "Expires " followed by
        // the formatted date.
        const QString expires = item.at(VaultItemField::ExpiryDate).isEmptyValue()
            ? QString()
            : item.text(VaultItemField::ExpiryDate);
        return { item.text(VaultItemField::Title),
            expires.isEmpty() ? QStringLiteral("Vault") : QStringLiteral("Expires ") + m_formats.date(expires), QString(), 0,
            [this, id] {
                // Navigates to the vault screen first, so the item dialog opens over it.
                m_router.navigate(QStringLiteral("/vault"));
                m_dialogs->open(QStringLiteral("item"), { { QStringLiteral("id"), id } });
            } };
    });
}

} // namespace quillor::vault
