#include "NoteSearch.h"

#include "GrowthSchemas.h"
#include "NoteText.h"
#include "SearchText.h"

namespace quillor::notes {

namespace NF = growth::NoteField;
using records::Record;
using records::Value;
using shell::SearchText;

const NoteSearch::Folded &NoteSearch::folded(const Record &note)
{
    Folded &entry = m_folded[note.id()];
    if (!entry.note.isSharedWith(note)) {
        entry.note = note;
        entry.title = SearchText::normalise(NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)));
        QString text = NoteText::plainText(note.text(NF::Body));
        for (const Value &tag : note.list(NF::Tags))
            text += QStringLiteral(" #") + tag.toString();
        entry.text = SearchText::normalise(text);
    }
    return entry;
}

QList<NoteSearch::Match> NoteSearch::run(const QList<Record> &notes, const Filter &filter)
{
    const QStringList terms = SearchText::tokens(filter.query);
    QList<Match> matches;
    for (const Record &note : notes) {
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
        if (terms.isEmpty()) {
            matches.append({ note, 1 });
            continue;
        }
        const Folded &texts = folded(note);
        const double score = SearchText::scoreNormalised(terms, texts.title, texts.text);
        if (score > 0)
            matches.append({ note, score });
    }
    if (!terms.isEmpty()) {
        std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
            if (a.score != b.score)
                return a.score > b.score;
            return a.note.at(NF::UpdatedAt).timestampMs() > b.note.at(NF::UpdatedAt).timestampMs();
        });
    }
    return matches;
}

} // namespace quillor::notes
