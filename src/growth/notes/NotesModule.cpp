/*
 * Wires the notes feature into the shell and owns the NotesPage that QML uses as the Notes
 * singleton. The constructor registers two routes with the ModuleRegistry, along with a create
 * entry, a search kind and a shell hook, and builds a SearchIndex over the notes kind. The create
 * entry and every search result open a note by routing to /notes/ followed by its id. The hook
 * calls NotesPage::close, which writes pending edits and may discard an empty note.
 */
#include "NotesModule.h"

#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "NoteStore.h"
#include "NoteText.h"
#include "NotesPage.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::notes {

namespace NF = growth::NoteField;
using records::Record;
using records::Value;

namespace {

QUrl screen(const char *file)
{
    // Appends the file name to the module's QML resource folder.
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
    // Both routes point at the same QML page.
    modules.addScreen(QStringLiteral("/notes"), screen("NotesPage.qml"));
    modules.addScreen(QStringLiteral("/notes/:noteId"), screen("NotesPage.qml"));
    // The entry's action receives the palette query and creates a note with it as the title, then
    // opens that note.
    modules.addCreateEntry({ QStringLiteral("note"), QStringLiteral("New note “{q}”"), QStringLiteral("New note"),
                             QStringLiteral("sticky-note"), QString(), {},
                             [this](const QString &query) { createAndOpen(query); } });
    // The display title; the plain text of the body and each tag as #tag.
    m_index = new shell::SearchIndex(m_store, NoteStore::Notes, [](const Record &note) {
        // The secondary text is the body's plain text followed by one "#tag" line per tag, so tags
        // are part of the indexed text.
        QString secondary = NoteText::plainText(note.text(NF::Body));
        if (note.at(NF::Tags).listSize() > 0) {
            for (const Value &tag : note.list(NF::Tags))
                secondary += QStringLiteral("\n#") + tag.toString();
        }
        return shell::SearchIndex::Texts { NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)), secondary };
    }, this);
    modules.addSearchKind({ QStringLiteral("note"), QStringLiteral("Notes"), QStringLiteral("sticky-note"), QString(),
                            [this](const QString &query) { return search(query); } });
    // The second hook closes the open note through the page.
    modules.addShellHooks({}, [this] { m_page->close(); });
}

void NotesModule::registerQmlSingletons()
{
    // Registers the page object this module owns, rather than a new instance.
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Notes", m_page);
}

void NotesModule::flush()
{
    m_page->flush();
}

QString NotesModule::createAndOpen(const QString &title, const QStringList &tags)
{
    // The title is trimmed and cut to NoteTitleLimit; tags are normalised by createNote.
    const Record note = m_store.createNote(
        { { QStringLiteral("title"), title.trimmed().left(growth::GrowthSchemas::NoteTitleLimit) },
          { QStringLiteral("tags"), tags } });
    m_router.navigate(QStringLiteral("/notes/") + note.id());
    return note.id();
}

QList<shell::SearchKind::Result> NotesModule::search(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    // The index chooses which notes match; this callback only shapes each result. The subtitle is
    // a snippet of the plain body built with the query tokens and length 70, or "Note" when the
    // body has no plain text.
    return m_index->find(query, [this, &tokens](const Record &note) -> shell::SearchKind::Result {
        const QString plain = NoteText::plainText(note.text(NF::Body)).trimmed();
        // The id is copied into the action, so opening the note later does not depend on this
        // record.
        const QString id = note.id();
        return { NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)),
                 plain.isEmpty() ? QStringLiteral("Note") : shell::SearchText::snippet(plain, tokens, 70), QString(), 0,
                 [this, id] { m_router.navigate(QStringLiteral("/notes/") + id); } };
    });
}

} // namespace quillor::notes
