/*
 * Keeps notes and note folders as the two kinds of one CombinedStore and turns the page's requests
 * into edits of them. Each write goes either through the base's createIn, updateIn and deleteIn,
 * or through a ChangeSet handed to commit. Methods that build their own ChangeSet (all except
 * discardNote) first call requireKey and require, so those checks run before any change is built.
 * Tags are normalised on every create and update, so stored tags are trimmed, lose one leading
 * '#', and are unique ignoring case. deleteFolder returns a RemovedFolder that restoreFolder takes
 * back to undo it.
 */
#include "NoteStore.h"

#include "Error.h"
#include "GrowthSchemas.h"
#include "NoteText.h"

#include <QCollator>

namespace quillor::notes {

using collections::ChangeSet;
using collections::CollectionKind;
using growth::NoteField::Position;
using records::Record;
using records::Value;
using records::ValueList;

namespace NF = growth::NoteField;
namespace FF = growth::NoteFolderField;

namespace {

// Pinned notes come first; within the same pin state the later updatedAt comes first, so an
// unpinned note edited at 2000 ms sorts before one edited at 1000 ms.
bool noteBefore(const Record &a, const Record &b)
{
    if (a.boolean(NF::Pinned) != b.boolean(NF::Pinned))
        return a.boolean(NF::Pinned);
    return a.at(NF::UpdatedAt).timestampMs() > b.at(NF::UpdatedAt).timestampMs();
}

// Ascending order number decides first; a tie falls back to the names under a default-locale
// collator.
bool folderBefore(const Record &a, const Record &b)
{
    if (a.number(FF::Order) != b.number(FF::Order))
        return a.number(FF::Order) < b.number(FF::Order);
    // Built once on first use, with the locale current at that moment.
    static const QCollator collator;
    return collator.compare(a.text(FF::Name), b.text(FF::Name)) < 0;
}

// The entries follow the Kind enum, so index 0 is notes and index 1 is folders.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("notes"), growth::GrowthSchemas::note(), noteBefore, QStringLiteral("note"),
          [](const Record &note) {
              // Ascending order of this key matches noteBefore: pinned gives 0 and unpinned gives
              // 1, and negating the edit time puts later edits first, e.g. 2000 and 1000 become
              // -2000 and -1000.
              return collections::SortKey { note.boolean(NF::Pinned) ? 0.0 : 1.0,
                                            -double(note.at(NF::UpdatedAt).timestampMs()), 0, 0 };
          } },
        { QStringLiteral("noteFolders"), growth::GrowthSchemas::noteFolder(), folderBefore,
          QStringLiteral("folder") },
    };
}

// Converts the stored tag values to strings; an empty list gives an empty result.
QStringList tagsOf(const Record &note)
{
    QStringList tags;
    for (const Value &tag : note.list(NF::Tags))
        tags.append(tag.toString());
    return tags;
}

// Wraps the strings as QVariants so tag lists fit into the field maps the base store takes.
QVariantList variantList(const QStringList &texts)
{
    QVariantList list;
    for (const QString &text : texts)
        list.append(text);
    return list;
}

} // namespace

NoteStore::NoteStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
    growth::GrowthSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load notes."));
}

// Only title, body, folderId and pinned are copied, so any other key in the caller's map is
// ignored. Tags are always set and normalised, so a missing entry gives an empty list; e.g. ["
// #Work", "work", ""] is stored as ["work"].
Record NoteStore::createNote(const QVariantMap &fields)
{
    QVariantMap values;
    for (const char *name : { "title", "body", "folderId", "pinned" }) {
        const QString key = QLatin1String(name);
        if (fields.contains(key))
            values.insert(key, fields.value(key));
    }
    values.insert(QStringLiteral("tags"),
                  variantList(NoteText::normaliseTags(fields.value(QStringLiteral("tags")).toStringList())));
    return createIn(Notes, values);
}

Record NoteStore::updateNote(const QString &id, const QVariantMap &changes, bool touch)
{
    requireKey();
    const Record current = require(Notes, id);
    QVariantMap merged = changes;
    // Identity and timestamps cannot come from the caller; dropping them keeps the store's own
    // values.
    merged.remove(QStringLiteral("id"));
    merged.remove(QStringLiteral("createdAt"));
    merged.remove(QStringLiteral("updatedAt"));
    // Without new tags, the stored ones are normalised again and written back, so every update
    // writes tags.
    const QStringList tags = changes.contains(QStringLiteral("tags"))
        ? changes.value(QStringLiteral("tags")).toStringList()
        : tagsOf(current);
    merged.insert(QStringLiteral("tags"), variantList(NoteText::normaliseTags(tags)));
    if (touch)
        return updateIn(Notes, id, merged);
    // Without touch, the stored edit time is written back explicitly, so the note's updatedAt, and
    // its place among notes sorted by edit time, stays as it was.
    merged.insert(QStringLiteral("updatedAt"), current.at(NF::UpdatedAt).toVariant());
    QVariantMap whole = current.toVariantMap();
    for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        whole.insert(it.key(), it.value());
    // The changes are laid over the full stored record, and the whole result is rebuilt under the
    // notes schema before anything is committed.
    const Record valid = kind(Notes).schema.fromVariantStrict(whole);
    ChangeSet edit;
    edit.put(Notes, valid);
    commit(edit);
    return valid;
}

Record NoteStore::setPinned(const QString &id, bool pinned)
{
    // Passes touch as false, so only pinned changes, besides tags being rewritten in normal form.
    return updateNote(id, { { QStringLiteral("pinned"), pinned } }, false);
}

// The returned ChangeSet is what NotesPage later hands to restore for undo.
ChangeSet NoteStore::deleteNote(const QString &id)
{
    return deleteIn(Notes, { id });
}

// Returns without writing when the id is not held; otherwise the note is removed in one commit.
void NoteStore::discardNote(const QString &id)
{
    if (findNote(id).isNull())
        return;
    ChangeSet edit;
    edit.remove(Notes, id);
    commit(edit);
}

// The new folder is placed after every existing one: highest order plus one, or 0 when there are
// none. For example, orders 0, 3 and 1 give 4.
Record NoteStore::createFolder(const QString &name)
{
    double highest = -1;
    bool any = false;
    for (const Record &folder : folders()) {
        // The first folder seeds highest, so negative orders are handled; the -1 start only stands
        // when there are no folders.
        highest = any ? qMax(highest, folder.number(FF::Order)) : folder.number(FF::Order);
        any = true;
    }
    Record draft(kind(Folders).schema);
    draft.set(FF::Name, name.trimmed());
    draft.set(FF::Order, any ? highest + 1 : 0.0);
    return createIn(Folders, draft);
}

// The name is trimmed, and the whole folder is validated strictly before a one-record commit; its
// order is unchanged.
Record NoteStore::renameFolder(const QString &id, const QString &name)
{
    requireKey();
    Record folder = require(Folders, id);
    folder.set(FF::Name, name.trimmed());
    const Record valid = kind(Folders).schema.validateStrict(folder);
    ChangeSet edit;
    edit.put(Folders, valid);
    commit(edit);
    return valid;
}

NoteStore::RemovedFolder NoteStore::deleteFolder(const QString &id)
{
    requireKey();
    RemovedFolder removed { require(Folders, id), {} };
    ChangeSet edit;
    // The notes are put directly rather than through updateNote, so their updatedAt and tags stay
    // as stored. Clearing them and removing the folder share one ChangeSet, so they are written
    // together.
    for (const Record &note : notes()) {
        if (note.text(NF::FolderId) != id)
            continue;
        Record moved = note;
        moved.set(NF::FolderId, Value(nullptr));
        edit.put(Notes, moved);
        removed.movedNoteIds.append(note.id());
    }
    edit.remove(Folders, id);
    commit(edit);
    return removed;
}

// The saved folder record comes back with its id and order. Each recorded note that still exists
// is pointed at it again, whatever folder it has now; notes deleted since are skipped.
void NoteStore::restoreFolder(const RemovedFolder &removed)
{
    requireKey();
    ChangeSet edit;
    edit.put(Folders, removed.folder);
    for (const QString &noteId : removed.movedNoteIds) {
        Record note = findNote(noteId);
        if (note.isNull())
            continue;
        note.set(NF::FolderId, removed.folder.id());
        edit.put(Notes, note);
    }
    commit(edit);
}

// Normalising all tags together collapses duplicates across notes ignoring case, keeping the
// spelling seen last in notes() order; the result is then sorted with a default-locale collator.
QStringList NoteStore::allTags() const
{
    QStringList all;
    for (const Record &note : notes())
        all += tagsOf(note);
    all = NoteText::normaliseTags(all);
    QCollator collator;
    std::sort(all.begin(), all.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return all;
}

// Keys are folderId texts as stored, so ids of folders that no longer exist are counted too.
QHash<QString, int> NoteStore::folderCounts() const
{
    QHash<QString, int> counts;
    for (const Record &note : notes())
        ++counts[note.text(NF::FolderId)];
    return counts;
}

} // namespace quillor::notes
