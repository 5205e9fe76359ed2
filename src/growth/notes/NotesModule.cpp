#include "NotesModule.h"

#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "NoteStore.h"
#include "NoteText.h"
#include "NotesPage.h"
#include "Router.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::notes {

namespace NF = growth::NoteField;
using records::Record;
using records::Value;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Notes/qml/%1").arg(QLatin1String(file)));
}

} // namespace

NotesModule::NotesModule(NoteStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                         shell::ModuleRegistry &modules, QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_page(new NotesPage(store, formats, toasts, preferences, this))
{
    modules.addScreen(QStringLiteral("/notes"), screen("NotesPage.qml"));
    modules.addScreen(QStringLiteral("/notes/:noteId"), screen("NotesPage.qml"));
    modules.addCreateEntry({ QStringLiteral("note"), QStringLiteral("New note “{q}”"), QStringLiteral("New note"),
                             QStringLiteral("sticky-note"), QString(), {},
                             [this](const QString &query) { createAndOpen(query); } });
    modules.addSearchKind({ QStringLiteral("note"), QStringLiteral("Notes"), QStringLiteral("sticky-note"), QString(),
                            [this](const QString &query) { return search(query); } });
    modules.addShellHooks({}, [this] { m_page->close(); });
}

void NotesModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Notes", m_page);
}

void NotesModule::flush()
{
    m_page->flush();
}

QString NotesModule::createAndOpen(const QString &title, const QStringList &tags)
{
    const Record note = m_store.createNote(
        { { QStringLiteral("title"), title.trimmed().left(growth::GrowthSchemas::NoteTitleLimit) },
          { QStringLiteral("tags"), tags } });
    m_router.navigate(QStringLiteral("/notes/") + note.id());
    return note.id();
}

QList<shell::SearchKind::Result> NotesModule::search(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    NoteSearch &index = m_page->search();
    for (const Record &note : m_store.notes()) {
        const NoteSearch::Folded &folded = index.folded(note);
        const double score = NoteSearch::score(tokens, folded);
        if (score <= 0)
            continue;
        const QString plain = NoteText::plainText(note.text(NF::Body)).trimmed();
        const QString id = note.id();
        results.append({ NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)),
                         plain.isEmpty() ? QStringLiteral("Note") : shell::SearchText::snippet(plain, tokens, 70),
                         QString(), score, [this, id] { m_router.navigate(QStringLiteral("/notes/") + id); } });
    }
    return results;
}

} // namespace quillor::notes
