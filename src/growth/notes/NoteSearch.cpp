/*
 * Filters and ranks notes for the notes list. folded keeps, per note id, the normalised display
 * title and the searchable text as UTF-8 bytes, and rebuilds an entry only when the given record
 * is no longer shared with the kept one. run turns the query into terms once, then applies the
 * folder filter, the tag filter and finally the byte-level term scoring to each note. With terms,
 * it sorts by score.
 */
#include "NoteSearch.h"

#include "GrowthSchemas.h"
#include "NoteText.h"
#include "SearchText.h"

#include <cstring>

namespace quillor::notes {

namespace NF = growth::NoteField;
using records::Record;
using records::Value;
using shell::SearchText;

const NoteSearch::Folded &NoteSearch::folded(const Record &note)
{
    // An id seen for the first time gets a default entry from operator[], which is then filled in
    // below.
    Folded &entry = m_folded[note.id()];
    // The texts are rebuilt only when the kept record is not shared with the one given.
    if (!entry.note.isSharedWith(note)) {
        entry.note = note;
        const QString title = SearchText::normalise(NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)));
        QString text = NoteText::plainText(note.text(NF::Body));
        // Each tag is appended as " #tag", so a search term such as "#work" can match a tag named
        // work.
        for (const Value &tag : note.list(NF::Tags))
            text += QStringLiteral(" #") + tag.toString();
        entry.titleBytes = title.toUtf8();
        entry.textBytes = SearchText::normalise(text).toUtf8();
    }
    return entry;
}

namespace {

bool holds(const QByteArray &text, const QByteArray &term)
{
    return memmem(text.constData(), size_t(text.size()), term.constData(), size_t(term.size())) != nullptr;
}

// SearchText::score over the UTF-8 forms: 3 per term in the title, else 1
// in the text, else no match; 2 more when the title starts with the first.
double scoreBytes(const QList<QByteArray> &terms, const NoteSearch::Folded &folded)
{
    // For the terms "tea" and "cup", a title "tea time" with "cup" in the body scores 3 + 1 = 4,
    // plus 2 because the title starts with "tea", giving 6.
    double total = 0;
    for (const QByteArray &term : terms) {
        if (holds(folded.titleBytes, term))
            total += 3;
        else if (holds(folded.textBytes, term))
            total += 1;
        else
            return 0;
    }
    // Needs at least one term; score checks for that, and run calls this only when terms exist.
    if (folded.titleBytes.startsWith(terms.constFirst()))
        total += 2;
    return total;
}

} // namespace

double NoteSearch::score(const QStringList &terms, const Folded &folded)
{
    // Returns 0 early, which also keeps constFirst from being called on an empty list.
    if (terms.isEmpty())
        return 0;
    QList<QByteArray> termBytes;
    for (const QString &term : terms)
        termBytes.append(term.toUtf8());
    return scoreBytes(termBytes, folded);
}

QList<NoteSearch::Match> NoteSearch::run(const QList<Record> &notes, const Filter &filter)
{
    // Terms are tokenised and converted to bytes once per run, not once per note.
    const QStringList terms = SearchText::tokens(filter.query);
    QList<QByteArray> termBytes;
    for (const QString &term : terms)
        termBytes.append(term.toUtf8());
    QList<Match> matches;
    for (const Record &note : notes) {
        // "none" keeps only notes whose folder id is an empty value or an empty string.
        if (filter.folder == QLatin1String("none")) {
            if (!note.at(NF::FolderId).isEmptyValue() && !note.text(NF::FolderId).isEmpty())
                continue;
        } else if (filter.folder != QLatin1String("all") && note.text(NF::FolderId) != filter.folder) {
            continue;
        }
        if (!filter.tag.isEmpty()) {
            bool tagged = false;
            for (const Value &tag : note.list(NF::Tags))
                tagged = tagged || tag.toString().compare(filter.tag, Qt::CaseInsensitive) == 0;
            if (!tagged)
                continue;
        }
        // Without terms, every note that passes the filters gets a score of 1 and the input order
        // stays.
        if (terms.isEmpty()) {
            matches.append({ note, 1 });
            continue;
        }
        // Folding happens only for notes that pass the filters, so a filtered-out note never gets
        // a kept entry.
        const Folded &texts = folded(note);
        const double score = scoreBytes(termBytes, texts);
        if (score > 0)
            matches.append({ note, score });
    }
    if (!terms.isEmpty()) {
        // Higher scores come first, then the later updatedAt. The stable sort keeps the input
        // order for notes equal on both.
        std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
            if (a.score != b.score)
                return a.score > b.score;
            return a.note.at(NF::UpdatedAt).timestampMs() > b.note.at(NF::UpdatedAt).timestampMs();
        });
    }
    return matches;
}

} // namespace quillor::notes
