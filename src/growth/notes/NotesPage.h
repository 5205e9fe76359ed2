#pragma once

// The notes page (singleton `Notes`): the list pane (search, folder and tag
// filters, which live as long as the program runs; the matching notes as a
// list model; folders with their counts) and the editor pane (the open
// note as a form that saves itself 600 ms after the last change, its view
// mode remembered on the device, the toolbar's edits, the preview).
//
// An opened note that is left with a blank title, a blank body and no tags
// is removed without a message when the editor closes or moves to another
// note, so a new note that is never written leaves nothing behind.

#include "NoteSearch.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QSettings;

namespace quillor {
class Autosave;
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::notes {

class NoteStore;

// The matching notes; texts are made when a row is shown.
class NoteListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, PinnedRole, EditedRole, SnippetRole, TagsRole };

    NoteListModel(const settings::Formats &formats, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_matches.size()); }

    void setMatches(QList<NoteSearch::Match> matches, QStringList terms);
    const QList<NoteSearch::Match> &matches() const { return m_matches; }

Q_SIGNALS:
    void countChanged();

private:
    const settings::Formats &m_formats;
    QList<NoteSearch::Match> m_matches;
    QStringList m_terms;
};

class NotesPage : public QObject {
    Q_OBJECT
    // "loading", "ready" or "error".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

    // The list pane.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    // "all", "none" or a folder id.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY filterChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY filterChanged)
    Q_PROPERTY(bool filtered READ filtered NOTIFY filterChanged)
    Q_PROPERTY(QObject *list READ list CONSTANT)
    Q_PROPERTY(int noteCount READ noteCount NOTIFY notesChanged)
    // [{id, name, count}] and the "No folder" count (-1: chip hidden).
    Q_PROPERTY(QVariantList folders READ folders NOTIFY notesChanged)
    Q_PROPERTY(int noFolderCount READ noFolderCount NOTIFY notesChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY filterChanged)
    Q_PROPERTY(QStringList allTags READ allTags NOTIFY notesChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY filterChanged)

    // The editor pane. noteId empty: nothing chosen; found false: no such note.
    Q_PROPERTY(QString noteId READ noteId NOTIFY noteChanged)
    Q_PROPERTY(bool found READ found NOTIFY noteChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    Q_PROPERTY(QString body READ body NOTIFY formChanged)
    Q_PROPERTY(QString folderId READ folderId NOTIFY formChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY formChanged)
    Q_PROPERTY(QString titleError READ titleError NOTIFY formChanged)
    Q_PROPERTY(QString bodyError READ bodyError NOTIFY formChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY noteChanged)
    Q_PROPERTY(QString editedText READ editedText NOTIFY noteChanged)
    // Bumped when the form is filled from the store (fields reload).
    Q_PROPERTY(int formRevision READ formRevision NOTIFY formRebuilt)
    Q_PROPERTY(QString saveStatus READ saveStatus NOTIFY saveStatusChanged)
    // "write", "preview" or "split", as remembered.
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString previewHtml READ previewHtml NOTIFY formChanged)

public:
    static constexpr auto ModeKey = "quilapp.noteMode";

    NotesPage(NoteStore &store, const settings::Formats &formats, Toasts &toasts, QSettings &preferences,
              QObject *parent = nullptr);
    ~NotesPage() override;

    QString state() const;
    QString errorText() const;
    QString query() const { return m_filter.query; }
    void setQuery(const QString &query);
    QString folder() const { return m_filter.folder; }
    void setFolder(const QString &folder);
    QString tag() const { return m_filter.tag; }
    void setTag(const QString &tag);
    bool filtered() const;
    QObject *list() const;
    int noteCount() const;
    QVariantList folders() const;
    int noFolderCount() const;
    QString folderName() const;
    QStringList allTags() const;
    QString emptyMessage() const;

    QString noteId() const { return m_noteId; }
    bool found() const { return m_found; }
    QString title() const { return m_title; }
    QString body() const { return m_body; }
    QString folderId() const { return m_folderId; }
    QStringList tags() const { return m_tags; }
    QString titleError() const;
    QString bodyError() const;
    bool pinned() const;
    QString editedText() const;
    int formRevision() const { return m_formRevision; }
    QString saveStatus() const;
    QString mode() const;
    void setMode(const QString &mode);
    QString previewHtml() const;
    Autosave &autosave() const { return *m_autosave; }
    NoteSearch &search() { return m_search; }

    Q_INVOKABLE void clearFilters();
    // The note of the address ("" for none). Writes what is pending and
    // removes the note left behind empty first.
    Q_INVOKABLE void open(const QString &id);
    // Writes what is pending, then removes the open note when it is empty.
    Q_INVOKABLE void close();
    Q_INVOKABLE bool flush();
    // A new note in the filtered folder with the filtered tag; its id, or
    // empty after the failure toast.
    Q_INVOKABLE QString createNote();

    Q_INVOKABLE void setTitle(const QString &title);
    Q_INVOKABLE void setBody(const QString &body);
    Q_INVOKABLE void setFolderId(const QString &folderId);
    Q_INVOKABLE void setTags(const QStringList &tags);
    Q_INVOKABLE void togglePin();
    // The toolbar: "bold", "italic", "heading", "bullets", "checklist",
    // "quote", "code" or "link" on the text and selection; answers
    // {text, selectionStart, selectionEnd}.
    Q_INVOKABLE QVariantMap format(const QString &action, const QString &text, int start, int end) const;
    // Opens an address of the preview outside the window, when allowed.
    Q_INVOKABLE bool openLink(const QString &address);

    // Folders: the check of a name ("" when fine), create (switches the list
    // to it), rename, delete with undo.
    Q_INVOKABLE QString folderNameError(const QString &name, const QString &exceptId = {}) const;
    Q_INVOKABLE bool saveFolder(const QString &id, const QString &name);
    Q_INVOKABLE void deleteFolder(const QString &id);
    // Writes what is pending, then the confirmation's text.
    Q_INVOKABLE QString prepareDelete();
    Q_INVOKABLE bool deleteNote();
    Q_INVOKABLE void reload();

    void refresh();

Q_SIGNALS:
    void stateChanged();
    void filterChanged();
    void notesChanged();
    void noteChanged();
    void formChanged();
    void formRebuilt();
    void saveStatusChanged();
    void modeChanged();
    // The open note went away (deleted elsewhere, or by this page).
    void noteRemoved();

private:
    void runSearch();
    void fillForm();
    void formEdited();
    QByteArray serialised() const;
    bool formValid() const;
    void save();
    void discardIfEmpty(const QString &id);

    NoteStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QSettings &m_preferences;
    NoteSearch m_search;
    NoteSearch::Filter m_filter;
    NoteListModel *m_list = nullptr;
    Autosave *m_autosave = nullptr;

    QString m_noteId;
    bool m_found = false;
    QString m_title;
    QString m_body;
    QString m_folderId;
    QStringList m_tags;
    int m_formRevision = 0;
    bool m_saving = false;
};

} // namespace quillor::notes
