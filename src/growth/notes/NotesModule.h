#pragma once

// The notes module in the application shell: the page at /notes and
// /notes/:noteId, the palette's note results (display title, plain text and
// #tags; a 70-character snippet as subtitle) and its "New note" entries
// (a typed title, cut to 200 characters, opens the new note).

#include "SearchKind.h"

#include <QObject>

class QSettings;

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class SearchIndex;
class ModuleRegistry;
class Router;
}

namespace quillor::notes {

class NoteStore;
class NotesPage;

class NotesModule : public QObject {
    Q_OBJECT

public:
    NotesModule(NoteStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                shell::ModuleRegistry &modules, QSettings &preferences, QObject *parent = nullptr);

    NotesPage &page() const { return *m_page; }

    // Singleton of Quillor.Core: Notes.
    void registerQmlSingletons();
    // Writes the editor's pending changes (before a lock empties the store).
    void flush();

    // Creates a note (title cut to 200, optional tags) and opens it.
    QString createAndOpen(const QString &title, const QStringList &tags = {});
    QList<shell::SearchKind::Result> search(const QString &query) const;

private:
    NoteStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    shell::Router &m_router;
    NotesPage *m_page = nullptr;
};

} // namespace quillor::notes
