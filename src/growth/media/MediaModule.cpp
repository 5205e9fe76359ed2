/*
 * Wires the media feature into the shell. The constructor builds the list page, the item page and
 * the dialog controller, registers their screens, dialog host, today widget and palette entries,
 * and builds a search index over the store's items. Palette searches run through that index and
 * turn each hit into a result that navigates to the item's route. The item page's notes are
 * flushed by flush and again when the shell hook closes that page.
 */
#include "MediaModule.h"

#include "DialogController.h"
#include "GrowthSchemas.h"
#include "MediaItemPage.h"
#include "MediaPage.h"
#include "MediaRules.h"
#include "MediaStore.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::media {

using records::Record;
namespace MF = growth::MediaField;

namespace {

QUrl screen(const char *file)
{
    // For example, "MediaPage.qml" becomes a qrc URL under the module's qml folder.
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Media/qml/%1").arg(QLatin1String(file)));
}

} // namespace

MediaModule::MediaModule(MediaStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                         shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_page(new MediaPage(store, formats, toasts, this))
    , m_itemPage(new MediaItemPage(store, formats, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/media"), screen("MediaPage.qml"));
    modules.addScreen(QStringLiteral("/media/:mediaId"), screen("MediaItemPage.qml"));
    modules.addDialogs(QStringLiteral("media"), m_dialogs, screen("MediaDialogHost.qml"));
    modules.addTodayWidget(QStringLiteral("media"), screen("MediaWidget.qml"));
    // The create entry opens the item dialog with the typed query preset as its title.
    modules.addCreateEntry({ QStringLiteral("media"), QStringLiteral("Add to Reading & Media “{q}”"),
                             QStringLiteral("Add a book, film, series or podcast"), QStringLiteral("library"), QString(), {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("item"), { { QStringLiteral("title"), query } });
                             } });
    // Creator, notes, each tag as #tag and the highlights' texts.
    m_index = new shell::SearchIndex(m_store, MediaStore::Items, [](const Record &item) {
        // Each item is indexed with its title as primary text. Its secondary text is its creator,
        // notes, each tag as #tag and every highlight's text, joined by newlines.
        QStringList secondary { item.text(MF::Creator), item.text(MF::Notes) };
        if (item.at(MF::Tags).listSize() > 0) {
            for (const records::Value &tag : item.list(MF::Tags))
                secondary.append(QLatin1Char('#') + tag.toString());
        }
        if (item.at(MF::Highlights).listSize() > 0) {
            for (const records::Value &highlight : item.list(MF::Highlights))
                secondary.append(highlight.toRecord().text(growth::HighlightField::Text));
        }
        return shell::SearchIndex::Texts { item.text(MF::Title), secondary.join(QLatin1Char('\n')) };
    }, this);
    modules.addSearchKind({ QStringLiteral("media"), QStringLiteral("Reading & Media"), QStringLiteral("library"),
                            QString(), [this](const QString &query) { return search(query); } });
    // Closing the item page on this hook flushes its notes and clears it.
    modules.addShellHooks({}, [this] { m_itemPage->close(); });
}

void MediaModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    // The instances stay owned by this module, which is their parent.
    qmlRegisterSingletonInstance(uri, 1, 0, "Media", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "MediaItem", m_itemPage);
    qmlRegisterSingletonInstance(uri, 1, 0, "MediaDialogs", m_dialogs);
}

void MediaModule::flush()
{
    m_itemPage->flush();
}

QList<shell::SearchKind::Result> MediaModule::search(const QString &query) const
{
    return m_index->find(query, [this](const Record &item) -> shell::SearchKind::Result {
        // The id is captured by value for the navigate closure.
        const QString id = item.id();
        const QString kind = item.text(MF::Kind);
        // Subtitle: the kind label, the creator when present, then the kind's status label, joined
        // by " · ".
        QStringList subtitle { MediaRules::kindLabel(kind) };
        if (!item.text(MF::Creator).isEmpty())
            subtitle.append(item.text(MF::Creator));
        subtitle.append(MediaRules::statusLabel(item.text(MF::Status), kind));
        return { item.text(MF::Title), subtitle.join(QStringLiteral(" · ")), MediaRules::kindIcon(kind), 0,
                 [this, id] { m_router.navigate(QStringLiteral("/media/") + id); } };
    });
}

} // namespace quillor::media
