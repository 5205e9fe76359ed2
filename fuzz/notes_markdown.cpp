// A note's Markdown, as anyone may have typed or imported it: the preview
// renderer, the display title, the plain text and the toolbar's edits. The
// preview must never hold markup of the note's own: every tag is one the
// renderer writes, no image is ever asked for, and no address outside the
// allowed schemes survives.
#include "MarkdownPreview.h"
#include "NoteText.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace quillor::notes;

namespace {

void checkPreview(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z0-9]+)([^>]*)>"));
    static const QStringList own { "p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "ul", "ol", "li", "pre",
                                   "code", "hr", "br", "i", "b", "s", "a", "sup", "small", "table", "tr", "th", "td" };
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!own.contains(match.captured(2)))
            std::abort();
        const QString attributes = match.captured(3);
        if (attributes.contains(QLatin1String("on")) && attributes.contains(QLatin1Char('=')) && match.captured(2) != QLatin1String("a")
            && match.captured(2) != QLatin1String("table") && match.captured(2) != QLatin1String("ol"))
            std::abort();
        const QRegularExpressionMatch address = href.match(attributes);
        if (address.hasMatch()) {
            // Escaped as written; unescape the few entities the renderer makes.
            QString url = address.captured(1);
            url.replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (!MarkdownPreview::isAllowedAddress(url))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 300000)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkPreview(MarkdownPreview::render(text));
    const QString title = NoteText::displayTitle(QString(), text);
    if (title.isEmpty() || title.size() > NoteText::DisplayTitleLength)
        std::abort();
    NoteText::plainText(text);
    const int start = size > 0 ? data[0] % (int(text.size()) + 1) : 0;
    const int end = size > 1 ? start + data[1] % (int(text.size()) - start + 1) : start;
    const NoteText::Edit bold = NoteText::wrap(text, start, end, QStringLiteral("**"), QStringLiteral("text"));
    // Bold twice on what the first wrap left selected gives the text back.
    if (start != end && bold.text.size() > text.size()
        && NoteText::wrap(bold.text, bold.selectionStart, bold.selectionEnd, QStringLiteral("**"),
                          QStringLiteral("text")).text
            != text)
        std::abort();
    NoteText::linePrefix(text, start, end, QStringLiteral("> "));
    NoteText::link(text, start, end);
    NoteText::normaliseTags(text.split(QLatin1Char(',')));
    return 0;
}
