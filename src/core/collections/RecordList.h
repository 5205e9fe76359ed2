#pragma once

// The records of one kind as a store holds them: the list in sort order and
// an index by id. Internal to the collection stores.
//
// The order is defined the simple way: after an edit the list is what a
// stable sort would make of the previous list with the replaced records put
// in their places and the new records added at the end (and, after a load,
// of the records in ascending id order). Small edits reach that same list
// without sorting: a record that still fits between its neighbours stays
// where it is, one that no longer fits moves by binary search, and new
// records are inserted after their equals. Large edits (imports, undoing a
// large delete) rebuild and sort the whole list.
//
// Every change goes through the observer row by row (insert, remove, move,
// change), or as one reset for a rebuild, so list models can follow without
// resetting, and is recorded in an Undo so a failed write can put the list
// back exactly as it was.

#include "CollectionKind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillor::collections {

class RecordList {
public:
    using Record = records::Record;

    // Receives every change of the list; "begin" comes before the list
    // changes and "end" after. Rows of a move: `to` is the row the record has
    // once it moved.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void beginInsert(int kind, int row) = 0;
        virtual void endInsert(int kind, int row) = 0;
        virtual void beginRemove(int kind, int row) = 0;
        virtual void endRemove(int kind, int row) = 0;
        virtual void beginMove(int kind, int from, int to) = 0;
        virtual void endMove(int kind, int from, int to) = 0;
        virtual void changed(int kind, int row) = 0;
        virtual void beginReset(int kind) = 0;
        virtual void endReset(int kind) = 0;
    };

    // A sorted list with its index, built off the GUI thread.
    struct Snapshot {
        QList<Record> items;
        QHash<QString, Record> byId;
    };

    // What an edit did, newest last, to be reverted when the write fails.
    class Undo {
    public:
        bool isEmpty() const { return m_entries.empty(); }

    private:
        friend class RecordList;
        enum class Type { Inserted, Removed, Changed, Moved, Reset };
        struct Entry {
            Type type;
            int row = 0;
            int to = 0;
            Record record;
            QList<Record> items;
            QHash<QString, Record> byId;
        };
        std::vector<Entry> m_entries;
    };

    // Edits of more records than this rebuild and re-sort the whole list.
    static constexpr qsizetype LargeEdit = 128;

    RecordList(const CollectionKind &kind, int index, Observer *observer);

    // Sorts records given in ascending id order and indexes them. Touches no
    // shared state: safe on any thread.
    static Snapshot build(const CollectionKind &kind, QList<Record> items);
    // The stable sort of a whole list by the kind's order (by its sort key
    // first when it has one).
    static void sort(const CollectionKind &kind, QList<Record> &items);

    const QList<Record> &items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    // The record with this id, or a null record.
    Record find(const QString &id) const { return m_byId.value(id); }
    bool contains(const QString &id) const { return m_byId.contains(id); }
    QString idOf(const Record &record) const { return record.at(m_idPosition).toString(); }

    void adopt(Snapshot snapshot);
    void clear();

    // Removes the records with these ids, then replaces or adds the puts,
    // keeping the order. The caller passes only ids that are present, no id
    // twice, and no id both removed and put.
    void apply(const QList<Record> &puts, const QStringList &removeIds, Undo &undo);
    // Goes back to the list as it was before the edits recorded in undo.
    void revert(Undo &undo);

private:
    bool less(const Record &a, const Record &b) const { return m_less(a, b); }
    // Row of a present record, found by binary search on the order.
    int rowOf(const Record &current) const;
    void applyInPlace(const QList<Record> &puts, const QStringList &removeIds, Undo &undo);
    void applyRebuild(const QList<Record> &puts, const QStringList &removeIds, Undo &undo);
    void replace(const QList<Record> &replaced, Undo &undo);
    void insertAt(int row, const Record &record, Undo *undo);
    Record removeAt(int row, Undo *undo);

    const CollectionKind &m_kind;
    SortOrder m_less;
    int m_idPosition = -1;
    int m_index = 0;
    Observer *m_observer = nullptr;
    QList<Record> m_items;
    QHash<QString, Record> m_byId;
};

} // namespace quillor::collections
