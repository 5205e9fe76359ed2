#include "MediaModule.h"

#include "DialogController.h"
#include "GrowthSchemas.h"
#include "MediaItemPage.h"
#include "MediaPage.h"
#include "MediaRules.h"
#include "MediaStore.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::media {

using records::Record;
namespace MF = growth::MediaField;

namespace {

QUrl screen(const char *file)
{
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
    modules.addCreateEntry({ QStringLiteral("media"), QStringLiteral("Add “{q}” to Reading & Media"),
                             QStringLiteral("Add to Reading & Media"), QStringLiteral("library"), QString(), {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("item"), { { QStringLiteral("title"), query } });
                             } });
    modules.addSearchKind({ QStringLiteral("media"), QStringLiteral("Reading & Media"), QStringLiteral("library"),
                            QString(), [this](const QString &query) { return search(query); } });
    modules.addShellHooks({}, [this] { m_itemPage->close(); });
}

void MediaModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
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
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &item : m_store.items()) {
        const double score = shell::SearchText::score(tokens, item.text(MF::Title),
                                                      item.text(MF::Creator) + QLatin1Char(' ') + item.text(MF::Notes));
        if (score <= 0)
            continue;
        const QString id = item.id();
        const QString kind = item.text(MF::Kind);
        QString subtitle = MediaRules::kindLabel(kind);
        if (!item.text(MF::Creator).isEmpty())
            subtitle += QStringLiteral(" · ") + item.text(MF::Creator);
        results.append({ item.text(MF::Title), subtitle, MediaRules::kindIcon(kind), score,
                         [this, id] { m_router.navigate(QStringLiteral("/media/") + id); } });
    }
    return results;
}

} // namespace quillor::media
