#pragma once

// Markdown (CommonMark with tables, task lists, strikethrough, autolinks
// and footnotes) rendered to the rich-text subset a Qt Quick Text draws.
//
// Nothing in a note becomes live markup: the document tree is walked and
// every piece is written out by this renderer, text escaped. Raw HTML in the
// note is shown as the literal text it is. A link or image address is kept
// only when relative or http(s), irc(s), mailto or xmpp; any other address
// becomes empty. Images are never loaded: each becomes a link to its address
// reading "[image: alt]" ("[image]" without alt text).

#include <QString>

namespace quillor::notes {

class MarkdownPreview {
public:
    // The rich text of a body.
    static QString render(const QString &markdown);
    // Whether an address may stay in the preview (and be opened).
    static bool isAllowedAddress(const QString &address);
    // Whether an address may be handed to the desktop to open: an allowed
    // address with a scheme (a relative one points nowhere outside).
    static bool isOpenableAddress(const QString &address);
};

} // namespace quillor::notes
