/*
 * Backs the notes screen: NoteListModel feeds the list, and NotesPage holds the filter, the editor
 * form and the folder and delete actions. The store's stateChanged and itemsChanged signals drive
 * refresh, which reruns the search into the list model and checks whether the open note still
 * exists. The form's title, body, folder and tags are a copy of the open note. Each setter hands a
 * serialised snapshot to Autosave, which calls save subject to formValid, and fillForm resets that
 * snapshot whenever the form is reloaded from the store. m_saving marks the page's own writes, so
 * refresh does not report them as the note being removed.
 */
#include "NotesPage.h"

#include "Autosave.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "MarkdownPreview.h"
#include "NoteStore.h"
#include "NoteText.h"
#include "SearchText.h"
#include "Toasts.h"

#include <QDataStream>
#include <QIODevice>
#include <QScopeGuard>
#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

namespace quillor::notes {

namespace NF = growth::NoteField;
namespace FF = growth::NoteFolderField;
using records::Record;
using records::Value;

namespace {

// Converts the stored tag values of a note to strings.
QStringList tagsOf(const Record &note)
{
    QStringList tags;
    for (const Value &tag : note.list(NF::Tags))
        tags.append(tag.toString());
    return tags;
}

// A text made only of white space counts as empty, for discardIfEmpty and prepareDelete.
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// --- the list ----------------------------------------------------------------------

NoteListModel::NoteListModel(const settings::Formats &formats, QObject *parent)
    : QAbstractListModel(parent)
    , m_formats(formats)
{
}

int NoteListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : int(m_matches.size());
}

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the current matches give an empty value.
    if (!index.isValid() || index.row() >= m_matches.size())
        return {};
    const Record &note = m_matches.at(index.row()).note;
    switch (role) {
    case IdRole:
        return note.id();
    case TitleRole:
        return NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body));
    case PinnedRole:
        return note.boolean(NF::Pinned);
    case EditedRole:
        // Shown as a day relative to today, which is why a todayChanged from Formats reruns the
        // search and resets the model.
        return m_formats.relativeDay(m_formats.dateOfMoment(note.text(NF::UpdatedAt)));
    case SnippetRole: {
        const QString plain = NoteText::plainText(note.text(NF::Body));
        // The snippet uses the terms last given to setMatches; when it is empty, a fixed
        // placeholder is shown.
        const QString snippet = shell::SearchText::snippet(plain, m_terms, NoteText::ListSnippetLength);
        return snippet.isEmpty() ? QStringLiteral("No additional text") : snippet;
    }
    case TagsRole:
        return tagsOf(note);
    default:
        return {};
    }
}

QHash<int, QByteArray> NoteListModel::roleNames() const
{
    return { { IdRole, "noteId" },   { TitleRole, "title" },     { PinnedRole, "pinned" },
             { EditedRole, "edited" }, { SnippetRole, "snippet" }, { TagsRole, "tags" } };
}

// All rows are replaced through a model reset. countChanged fires only when the number of rows
// differs, so 5 rows replaced by 5 rows reset the model without it.
void NoteListModel::setMatches(QList<NoteSearch::Match> matches, QStringList terms)
{
    const int before = int(m_matches.size());
    beginResetModel();
    m_matches = std::move(matches);
    m_terms = std::move(terms);
    endResetModel();
    if (before != m_matches.size())
        Q_EMIT countChanged();
}

// --- the page ----------------------------------------------------------------------

NotesPage::NotesPage(NoteStore &store, const settings::Formats &formats, Toasts &toasts, QSettings &preferences,
                     QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_preferences(preferences)
    , m_list(new NoteListModel(formats, this))
    , m_autosave(new Autosave(toasts, [this] { save(); }, [this] { return formValid(); }, this))
{
    connect(m_autosave, &Autosave::statusChanged, this, &NotesPage::saveStatusChanged);
    // When the store is not ready, m_search is cleared before refresh rebuilds the list.
    connect(&m_store, &NoteStore::stateChanged, this, [this] {
        Q_EMIT stateChanged();
        if (!m_store.isReady())
            m_search.clear();
        refresh();
    });
    connect(&m_store, &NoteStore::itemsChanged, this, [this] { refresh(); });
    // Relative day labels depend on today, so the list is rebuilt and the editor's edited text is
    // announced again.
    connect(&m_formats, &settings::Formats::todayChanged, this, [this] {
        runSearch();
        Q_EMIT noteChanged();
    });
}

NotesPage::~NotesPage() = default;

// Three states: "error", "ready", and "loading" for any other store status.
QString NotesPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString NotesPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

void NotesPage::refresh()
{
    // A folder that went away (here or elsewhere) no longer filters.
    if (m_filter.folder != QLatin1String("all") && m_filter.folder != QLatin1String("none")
        && m_store.findFolder(m_filter.folder).isNull() && m_store.isReady()) {
        m_filter.folder = QStringLiteral("all");
        Q_EMIT filterChanged();
    }
    runSearch();
    Q_EMIT notesChanged();
    // Only with a note open. noteRemoved fires on the change from found to gone, and not while
    // m_saving marks a write of this page, such as a discard or delete.
    if (!m_noteId.isEmpty()) {
        const bool wasFound = m_found;
        m_found = !m_store.findNote(m_noteId).isNull();
        Q_EMIT noteChanged();
        if (wasFound && !m_found && !m_saving)
            Q_EMIT noteRemoved();
    }
}

void NotesPage::runSearch()
{
    // Filters all notes and passes the list model the matches and the query's tokens, which the
    // snippets use.
    QList<NoteSearch::Match> matches = m_search.run(m_store.notes(), m_filter);
    m_list->setMatches(std::move(matches), shell::SearchText::tokens(m_filter.query));
}

void NotesPage::setQuery(const QString &query)
{
    // An unchanged query returns early, so no search runs and no signal fires.
    if (query == m_filter.query)
        return;
    m_filter.query = query;
    runSearch();
    Q_EMIT filterChanged();
}

void NotesPage::setFolder(const QString &folder)
{
    // An empty folder means "all".
    const QString value = folder.isEmpty() ? QStringLiteral("all") : folder;
    if (value == m_filter.folder)
        return;
    m_filter.folder = value;
    runSearch();
    Q_EMIT filterChanged();
}

void NotesPage::setTag(const QString &tag)
{
    if (tag == m_filter.tag)
        return;
    m_filter.tag = tag;
    runSearch();
    Q_EMIT filterChanged();
}

bool NotesPage::filtered() const
{
    // A query of only white space does not count as a filter.
    return !m_filter.query.trimmed().isEmpty() || m_filter.folder != QLatin1String("all") || !m_filter.tag.isEmpty();
}

void NotesPage::clearFilters()
{
    // Restores the default Filter in one step and searches only once.
    m_filter = NoteSearch::Filter {};
    runSearch();
    Q_EMIT filterChanged();
}

QObject *NotesPage::list() const
{
    return m_list;
}

int NotesPage::noteCount() const
{
    // All notes in the store, not only the shown matches.
    return int(m_store.notes().size());
}

QVariantList NotesPage::folders() const
{
    const QHash<QString, int> counts = m_store.folderCounts();
    QVariantList result;
    for (const Record &folder : m_store.folders()) {
        // A folder without notes gets 0 from the hash's default.
        result.append(QVariantMap { { QStringLiteral("id"), folder.id() },
                                    { QStringLiteral("name"), folder.text(FF::Name) },
                                    { QStringLiteral("count"), counts.value(folder.id()) } });
    }
    return result;
}

int NotesPage::noFolderCount() const
{
    // Returns -1 when there are no folders or when no note lacks one. Otherwise it counts notes
    // with no folderId or with one naming no existing folder: folder A with one note in A, one
    // with none and one in a deleted folder gives 2.
    if (m_store.folders().isEmpty())
        return -1;
    int count = 0;
    for (const Record &note : m_store.notes())
        count += note.text(NF::FolderId).isEmpty() || m_store.findFolder(note.text(NF::FolderId)).isNull() ? 1 : 0;
    return count > 0 ? count : -1;
}

QString NotesPage::folderName() const
{
    // An empty name for any folder value that names no existing folder, such as "all".
    const Record folder = m_store.findFolder(m_filter.folder);
    return folder.isNull() ? QString() : folder.text(FF::Name);
}

QStringList NotesPage::allTags() const
{
    return m_store.allTags();
}

QString NotesPage::emptyMessage() const
{
    // With no query, the folder message is used even when only a tag filter is set.
    if (!m_filter.query.trimmed().isEmpty())
        return QStringLiteral("Nothing matches “%1” here.").arg(m_filter.query.trimmed());
    return QStringLiteral("This folder is empty.");
}

// --- the editor --------------------------------------------------------------------

void NotesPage::open(const QString &id)
{
    // Reopening the open note only checks again whether it exists; the form is not reloaded, so
    // unsaved typing stays. A same id that was not found before falls through, so the form is
    // filled when the note has arrived since.
    if (id == m_noteId && (m_found || id.isEmpty())) {
        m_found = !id.isEmpty() && !m_store.findNote(id).isNull();
        return;
    }
    // Closing first writes the previous note and may discard it, before the new id is set.
    close();
    m_noteId = id;
    m_found = !id.isEmpty() && !m_store.findNote(id).isNull();
    fillForm();
    Q_EMIT noteChanged();
}

void NotesPage::close()
{
    if (m_noteId.isEmpty())
        return;
    // Flushing must come before the id is cleared, because save writes to m_noteId and returns
    // early once m_found is false.
    m_autosave->flush();
    const QString id = m_noteId;
    m_noteId.clear();
    m_found = false;
    // The id is already cleared, so the refresh caused by a discard does not check this note.
    discardIfEmpty(id);
    fillForm();
    Q_EMIT noteChanged();
}

// Returns what Autosave's flush returns.
bool NotesPage::flush()
{
    return m_autosave->flush();
}

void NotesPage::discardIfEmpty(const QString &id)
{
    const Record note = m_store.findNote(id);
    // Only a note with blank title and body and no tags is removed, so a new note opened and left
    // untouched does not stay behind.
    if (note.isNull() || !isBlank(note.text(NF::Title)) || !isBlank(note.text(NF::Body))
        || !note.list(NF::Tags).isEmpty())
        return;
    try {
        // Marks the discard as this page's own write for refresh.
        m_saving = true;
        m_store.discardNote(id);
    } catch (const Error &) {
        // Left for the next time it is opened and closed.
    }
    // Reset after the try, so it happens whether or not the discard threw.
    m_saving = false;
}

void NotesPage::fillForm()
{
    // A missing note leaves the form empty.
    const Record note = m_store.findNote(m_noteId);
    m_title = note.isNull() ? QString() : note.text(NF::Title);
    m_body = note.isNull() ? QString() : note.text(NF::Body);
    m_folderId = note.isNull() ? QString() : note.text(NF::FolderId);
    m_tags = note.isNull() ? QStringList() : tagsOf(note);
    // The loaded values become Autosave's baseline, so loading itself is not taken as an edit.
    m_autosave->reset(serialised());
    // Counts reloads of the form.
    ++m_formRevision;
    Q_EMIT formChanged();
    Q_EMIT formRebuilt();
}

QByteArray NotesPage::serialised() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The note id is part of the snapshot, so two notes with the same fields still give different
    // bytes.
    out << m_noteId << m_title << m_body << m_folderId << m_tags;
    return bytes;
}

bool NotesPage::formValid() const
{
    // Writes only go out for an existing note whose title and body are within their limits.
    return m_found && titleError().isEmpty() && bodyError().isEmpty();
}

void NotesPage::save()
{
    if (!m_found)
        return;
    m_saving = true;
    // The guard clears m_saving even when updateNote throws.
    auto done = qScopeGuard([this] { m_saving = false; });
    // Goes through updateNote with touch left on, so each save moves updatedAt.
    m_store.updateNote(m_noteId, { { QStringLiteral("title"), m_title },
                                   { QStringLiteral("body"), m_body },
                                   { QStringLiteral("folderId"),
                                     m_folderId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(m_folderId) },
                                   { QStringLiteral("tags"), m_tags } });
}

void NotesPage::formEdited()
{
    Q_EMIT formChanged();
    m_autosave->changed(serialised());
}

void NotesPage::setTitle(const QString &title)
{
    // The same value returns early, so nothing is marked as edited.
    if (title == m_title)
        return;
    m_title = title;
    formEdited();
}

void NotesPage::setBody(const QString &body)
{
    if (body == m_body)
        return;
    m_body = body;
    formEdited();
}

void NotesPage::setFolderId(const QString &folderId)
{
    if (folderId == m_folderId)
        return;
    m_folderId = folderId;
    formEdited();
}

void NotesPage::setTags(const QStringList &tags)
{
    // Compared after normalising, so " #work" typed over "work" is no change.
    const QStringList normal = NoteText::normaliseTags(tags);
    if (normal == m_tags)
        return;
    m_tags = normal;
    formEdited();
}

QString NotesPage::titleError() const
{
    // The limit comes from the schema, NoteTitleLimit.
    return m_title.size() > growth::GrowthSchemas::NoteTitleLimit
        ? QStringLiteral("Keep the title under 200 characters.")
        : QString();
}

QString NotesPage::bodyError() const
{
    return m_body.size() > growth::GrowthSchemas::NoteBodyLimit
        ? QStringLiteral("This note is too long (200,000 characters max). Split it into two notes.")
        : QString();
}

bool NotesPage::pinned() const
{
    // Read from the stored note, not from the form.
    return m_store.findNote(m_noteId).boolean(NF::Pinned);
}

QString NotesPage::editedText() const
{
    const Record note = m_store.findNote(m_noteId);
    if (note.isNull())
        return {};
    return QStringLiteral("Edited ") + m_formats.relativeDay(m_formats.dateOfMoment(note.text(NF::UpdatedAt))).toLower();
}

QString NotesPage::saveStatus() const
{
    return m_autosave->statusText();
}

QString NotesPage::mode() const
{
    // A missing or unknown stored value reads as "write".
    const QString stored = m_preferences.value(QLatin1String(ModeKey)).toString();
    if (stored == QLatin1String("preview") || stored == QLatin1String("split"))
        return stored;
    return QStringLiteral("write");
}

void NotesPage::setMode(const QString &mode)
{
    // Only "write", "preview" and "split" are accepted; anything else is ignored.
    if (mode != QLatin1String("write") && mode != QLatin1String("preview") && mode != QLatin1String("split"))
        return;
    // An unchanged mode is not written again and fires no signal.
    if (mode == this->mode())
        return;
    m_preferences.setValue(QLatin1String(ModeKey), mode);
    Q_EMIT modeChanged();
}

QString NotesPage::previewHtml() const
{
    // Renders the form's body, unsaved text included.
    return MarkdownPreview::render(m_body);
}

QString NotesPage::createNote()
{
    QVariantMap fields;
    // The new note starts in the filtered folder when that names an existing one, and carries the
    // filtered tag.
    if (!m_store.findFolder(m_filter.folder).isNull())
        fields.insert(QStringLiteral("folderId"), m_filter.folder);
    if (!m_filter.tag.isEmpty())
        fields.insert(QStringLiteral("tags"), QStringList { m_filter.tag });
    try {
        return m_store.createNote(fields).id();
    } catch (const Error &error) {
        // Failure shows a toast and returns an empty id.
        m_toasts.error(error.message(), QStringLiteral("Could not create a note."));
        return {};
    }
}

void NotesPage::togglePin()
{
    const Record note = m_store.findNote(m_noteId);
    if (note.isNull())
        return;
    try {
        // Pending edits are written before setPinned, which merges over the stored record and
        // keeps the edit time.
        m_autosave->flush();
        const bool pinned = !note.boolean(NF::Pinned);
        m_store.setPinned(m_noteId, pinned);
        m_toasts.success(pinned ? QStringLiteral("Note pinned to the top") : QStringLiteral("Note unpinned"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the note."));
    }
}

QVariantMap NotesPage::format(const QString &action, const QString &text, int start, int end) const
{
    // A backwards selection is put in order before it is passed on.
    const int from = qMin(start, end);
    const int to = qMax(start, end);
    NoteText::Edit edit { text, from, to };
    if (action == QLatin1String("bold"))
        edit = NoteText::wrap(text, from, to, QStringLiteral("**"), QStringLiteral("text"));
    else if (action == QLatin1String("italic"))
        edit = NoteText::wrap(text, from, to, QStringLiteral("_"), QStringLiteral("text"));
    else if (action == QLatin1String("code"))
        edit = NoteText::wrap(text, from, to, QStringLiteral("`"), QStringLiteral("code"));
    else if (action == QLatin1String("heading"))
        edit = NoteText::linePrefix(text, from, to, QStringLiteral("## "));
    else if (action == QLatin1String("bullets"))
        edit = NoteText::linePrefix(text, from, to, QStringLiteral("- "));
    else if (action == QLatin1String("checklist"))
        edit = NoteText::linePrefix(text, from, to, QStringLiteral("- [ ] "));
    else if (action == QLatin1String("quote"))
        edit = NoteText::linePrefix(text, from, to, QStringLiteral("> "));
    else if (action == QLatin1String("link"))
        edit = NoteText::link(text, from, to);
    // An unknown action returns the text unchanged with the ordered selection.
    return { { QStringLiteral("text"), edit.text },
             { QStringLiteral("selectionStart"), edit.selectionStart },
             { QStringLiteral("selectionEnd"), edit.selectionEnd } };
}

bool NotesPage::openLink(const QString &address)
{
    // Only addresses MarkdownPreview accepts that also parse in strict mode are passed on; the
    // result is false when the desktop cannot open them.
    if (!MarkdownPreview::isOpenableAddress(address))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

QString NotesPage::folderNameError(const QString &name, const QString &exceptId) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Give the folder a name.");
    if (trimmed.size() > growth::GrowthSchemas::FolderNameLimit)
        return QStringLiteral("Keep the name under 60 characters.");
    for (const Record &folder : m_store.folders()) {
        // Names are compared ignoring case; exceptId lets a folder keep its own name when it is
        // renamed.
        if (folder.id() != exceptId && folder.text(FF::Name).compare(trimmed, Qt::CaseInsensitive) == 0)
            return QStringLiteral("You already have a folder with this name.");
    }
    return {};
}

bool NotesPage::saveFolder(const QString &id, const QString &name)
{
    // The same checks as the dialog's, so an invalid name writes nothing.
    if (!folderNameError(name, id).isEmpty())
        return false;
    try {
        if (id.isEmpty()) {
            const Record folder = m_store.createFolder(name);
            // The new folder becomes the filter, so the list shows it at once.
            setFolder(folder.id());
            m_toasts.success(QStringLiteral("Folder “%1” created").arg(folder.text(FF::Name)));
        } else {
            m_store.renameFolder(id, name);
            // Lets the shown folder name update after the rename.
            Q_EMIT filterChanged();
            m_toasts.success(QStringLiteral("Folder renamed"));
        }
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save the folder."));
        return false;
    }
}

void NotesPage::deleteFolder(const QString &id)
{
    try {
        // Pending edits are written before the store moves the folder's notes.
        m_autosave->flush();
        const NoteStore::RemovedFolder removed = m_store.deleteFolder(id);
        // The store has already cleared the open note's folder. The form drops it as well and
        // takes the result as its new baseline, so autosave does not count the change as an edit.
        if (m_folderId == id) {
            m_folderId.clear();
            m_autosave->reset(serialised());
            Q_EMIT formChanged();
        }
        setFolder(QStringLiteral("all"));
        // The undo action keeps its own copy of the removed folder and the moved note ids.
        m_toasts.undoable(QStringLiteral("Folder “%1” deleted").arg(removed.folder.text(FF::Name)),
                          [this, removed] {
                              m_store.restoreFolder(removed);
                              // The open note follows its folder back.
                              if (removed.movedNoteIds.contains(m_noteId))
                                  fillForm();
                          },
                          QStringLiteral("Folder restored"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the folder."));
    }
}

QString NotesPage::prepareDelete()
{
    // Pending edits are written first, so the title in the message is the saved one.
    m_autosave->flush();
    const Record note = m_store.findNote(m_noteId);
    if (note.isNull())
        return {};
    const QString title = isBlank(note.text(NF::Title)) ? QStringLiteral("Untitled") : note.text(NF::Title).trimmed();
    return QStringLiteral("“%1” will be deleted. You can undo this right after.").arg(title);
}

bool NotesPage::deleteNote()
{
    try {
        m_autosave->flush();
        // Hides the deletion from refresh's noteRemoved; it is reset on both paths.
        m_saving = true;
        const collections::ChangeSet removed = m_store.deleteNote(m_noteId);
        m_saving = false;
        m_noteId.clear();
        m_found = false;
        fillForm();
        Q_EMIT noteChanged();
        // The ChangeSet returned by the store is kept by the undo action and passed to restore.
        m_toasts.undoable(QStringLiteral("Note deleted"), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Note restored"));
        return true;
    } catch (const Error &error) {
        m_saving = false;
        m_toasts.error(error);
        return false;
    }
}

void NotesPage::reload()
{
    // Reloads with the store's current key; without one nothing happens.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

} // namespace quillor::notes
