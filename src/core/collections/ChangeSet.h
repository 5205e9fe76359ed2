#pragma once

// The records one edit writes and deletes, possibly across several kinds of
// a store (paying a bill: a new payment and the bill's next due date). A
// store commits a change set all at once: memory first, then one database
// transaction, and back to the previous memory if that fails.

#include "Record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillor::collections {

class ChangeSet {
public:
    // Whole records to write to the kind at this index of the store. A record
    // with the id of one already held replaces it; validated strictly when
    // committed.
    void put(int kind, const records::Record &record);
    void put(int kind, const QList<records::Record> &records);
    // Ids of the kind to delete. Ids the store does not hold are ignored.
    void remove(int kind, const QString &id);
    void remove(int kind, const QStringList &ids);

    bool isEmpty() const;
    int kindCount() const { return int(m_kinds.size()); }
    const QList<records::Record> &puts(int kind) const;
    const QStringList &removes(int kind) const;

private:
    struct Kind {
        QList<records::Record> puts;
        QStringList removes;
    };
    Kind &at(int kind);

    std::vector<Kind> m_kinds;
};

} // namespace quillor::collections
