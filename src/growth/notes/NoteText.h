#pragma once

// The texts derived from a note: the title shown for it, the plain text of
// its Markdown (what search and snippets read), its tags in normal form, and
// the toolbar's edits of the Markdown source. Plain functions, no state.

#include <QString>
#include <QStringList>

namespace quillor::notes {

class NoteText {
public:
    static constexpr int DisplayTitleLength = 80;
    static constexpr int ListSnippetLength = 110;

    // The trimmed title when not blank; else the first body line that is
    // not empty once its leading block markers (#, >, -, *, +, "1.", task
    // boxes) are removed, cut to 80 characters; else "Untitled".
    static QString displayTitle(const QString &title, const QString &body);
    // The body without Markdown syntax: fence lines lose their backticks and
    // language word, images become their alt text, links their text, line
    // markers go, and every *, _, ~ and backtick is removed.
    static QString plainText(const QString &body);
    // Trimmed, one leading "#" removed, empty ones dropped, duplicates
    // (ignoring case) dropped: a tag keeps the place of its first occurrence
    // and the spelling of its last.
    static QStringList normaliseTags(const QStringList &tags);

    // One edit of the toolbar: the new text and the selection after it.
    struct Edit {
        QString text;
        int selectionStart = 0;
        int selectionEnd = 0;
    };
    // Wraps the selection in `marker` (or unwraps it when the marker stands
    // right around it); an empty selection becomes `placeholder`.
    static Edit wrap(const QString &text, int start, int end, const QString &marker, const QString &placeholder);
    // Toggles `prefix` on every line the selection touches.
    static Edit linePrefix(const QString &text, int start, int end, const QString &prefix);
    // "[selection or link text](https://)" with "https://" selected.
    static Edit link(const QString &text, int start, int end);
};

} // namespace quillor::notes
