#pragma once

// The notes list's search and filters, over the store's notes: folder
// filter ("all", "none" or a folder id), tag filter (ignoring case) and the
// search text, scored like the palette (3 per term in the display title, 1
// in the plain text and "#tags", none found: left out; 2 more when the
// title starts with the first term). With terms the best come first (ties:
// most recently edited); without, the store's order stays.
//
// The folded texts of each note are kept between keystrokes and made again
// only for notes that changed since.

#include "Record.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace quillor::notes {

class NoteSearch {
public:
    struct Filter {
        QString folder = QStringLiteral("all");
        QString tag;
        QString query;
    };
    struct Match {
        records::Record note;
        double score = 0;
    };

    QList<Match> run(const QList<records::Record> &notes, const Filter &filter);
    // Folded display title and searchable text of a note, kept.
    struct Folded {
        records::Record note;
        // Folded and in UTF-8, which a keystroke scans with memmem.
        QByteArray titleBytes;
        QByteArray textBytes;
    };
    // The palette's score (SearchText::score) of a note for folded terms.
    static double score(const QStringList &terms, const Folded &folded);
    const Folded &folded(const records::Record &note);
    // Drops what is kept (after a lock).
    void clear() { m_folded.clear(); }

private:
    QHash<QString, Folded> m_folded;
};

} // namespace quillor::notes
