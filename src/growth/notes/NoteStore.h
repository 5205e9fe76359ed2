#pragma once

// Notes (kind 0, store `notes`: pinned first, then most recently edited) and
// note folders (kind 1, store `noteFolders`: `order`, then name), in memory
// while unlocked, following the edit pattern of every collection store:
// strict validation, memory first, one transaction, memory restored when the
// write fails, the locked error without a key, "That note no longer
// exists." / "That folder no longer exists." for ids it does not hold.

#include "CombinedStore.h"

#include <QStringList>
#include <QVariantMap>

namespace quillor::notes {

class NoteStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Notes = 0, Folders = 1 };

    NoteStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &notes() const { return items(Notes); }
    const QList<records::Record> &folders() const { return items(Folders); }
    records::Record findNote(const QString &id) const { return find(Notes, id); }
    records::Record findFolder(const QString &id) const { return find(Folders, id); }

    // Fields by name (title, body, folderId, tags, pinned), all optional;
    // tags normalised.
    records::Record createNote(const QVariantMap &fields = {});
    // Merges the changed fields; tags normalised (the given or the stored
    // ones); `updatedAt` moves on unless `touch` is false.
    records::Record updateNote(const QString &id, const QVariantMap &changes, bool touch = true);
    // Pinning leaves the edit time as it is.
    records::Record setPinned(const QString &id, bool pinned);
    collections::ChangeSet deleteNote(const QString &id);
    // Removes a note without asking whether it exists (an empty note left
    // behind); nothing happens when it is gone.
    void discardNote(const QString &id);

    records::Record createFolder(const QString &name);
    records::Record renameFolder(const QString &id, const QString &name);
    struct RemovedFolder {
        records::Record folder;
        QStringList movedNoteIds;
    };
    // Its notes lose the folder (their edit time stays); one write.
    RemovedFolder deleteFolder(const QString &id);
    // The undo of deleteFolder: the folder back, and those notes in it again.
    void restoreFolder(const RemovedFolder &removed);

    // Every tag of every note, once (ignoring case), sorted by locale.
    QStringList allTags() const;
    // Number of notes per folder id ("" for notes without a folder).
    QHash<QString, int> folderCounts() const;
};

} // namespace quillor::notes
