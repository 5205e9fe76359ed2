/*
 * Turns a note's Markdown into Qt rich text. cmark-gfm parses it, and Renderer walks the resulting
 * tree, writing every tag itself and escaping all literal text. render registers the core
 * extensions once, attaches four of them to a fresh parser, parses the whole UTF-8 text, and frees
 * the tree and parser once the walk is done. Each link and image address goes through
 * isAllowedAddress, which uses schemeOf; an address it rejects becomes an empty href. Renderer
 * counts quote and list depth to cap the indents, and sets a skip marker so an image's children
 * are not written after its label.
 */
#include "MarkdownPreview.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QStringList>

#include <mutex>

namespace quillor::notes {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// cmark returns a null pointer when a node has no literal; that becomes an empty string here.
QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A scheme is a letter followed by letters, digits, "+", "-" or "."; an
// address whose first ":" comes before any "/", "?" or "#" has one.
QString schemeOf(const QString &address, bool *malformed)
{
    *malformed = false;
    // Scans until the first ":" (a scheme candidate) or the first "/", "?" or "#" (no scheme),
    // whichever comes first.
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar ch = address.at(i);
        if (ch == QLatin1Char(':')) {
            const QString scheme = address.left(i);
            // An address starting with ":" has a colon but no scheme, so it is malformed rather
            // than relative.
            if (scheme.isEmpty()) {
                *malformed = true;
                return {};
            }
            for (qsizetype j = 0; j < scheme.size(); ++j) {
                const QChar c = scheme.at(j);
                const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
                const bool other = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
                    || c == QLatin1Char('-') || c == QLatin1Char('.');
                // The first character must be a letter and later ones may also be digits or "+-.":
                // "c++:x" gives "c++", while "1a:x" is malformed.
                if (!(letter || (j > 0 && other))) {
                    *malformed = true;
                    return {};
                }
            }
            // Lowercased, so "HTTPS:" and "https:" compare the same against the allowed list.
            return scheme.toLower();
        }
        // Here "docs/a:b" is relative: its slash comes before the colon, so it has no scheme and
        // is not malformed.
        if (ch == QLatin1Char('/') || ch == QLatin1Char('?') || ch == QLatin1Char('#'))
            return {};
    }
    // An address with no colon at all has no scheme.
    return {};
}

// Walks the tree with cmark's iterator rather than by recursion: a note of
// 200,000 ">" is a quote nested that deep, and must not exhaust the stack.
class Renderer {
public:
    // The output, built up across enter and exit calls and read by render once the walk ends.
    QString html;

    void render(cmark_node *document)
    {
        cmark_iter *iter = cmark_iter_new(document);
        cmark_event_type event;
        while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
            cmark_node *node = cmark_iter_get_node(iter);
            // While skipping, every event is dropped up to and including the exit of the marked
            // node itself, so none of its children reach the output.
            if (m_skipUntil) {
                if (node == m_skipUntil && event == CMARK_EVENT_EXIT)
                    m_skipUntil = nullptr;
                continue;
            }
            if (event == CMARK_EVENT_ENTER)
                enter(node, iter);
            else
                exit(node);
        }
        cmark_iter_free(iter);
    }

private:
    // Deeper quotes and lists still show their text, without more indents.
    static constexpr int MaxNesting = 24;

    // Set only by an image that has children.
    cmark_node *m_skipUntil = nullptr;
    // Counts open quotes and lists together. It goes up on every enter and down on every exit,
    // past the cap too, so the two stay balanced.
    int m_nesting = 0;
    // Counts the footnote definitions seen so far, so that only the first one is preceded by a
    // rule.
    int m_footnotes = 0;

    // Extension nodes such as tables and strikethrough are told apart here by their type string.
    static QString typeName(cmark_node *node) { return QString::fromLatin1(cmark_node_get_type_string(node)); }

    // The text of an inline tree without markup (an image's alt text).
    static QString plain(cmark_node *root)
    {
        // Only enter events are used. Text, code and inline HTML keep their characters and breaks
        // become spaces: "a *b*" followed by a line break and "c" gives "a b c".
        QString text;
        cmark_iter *iter = cmark_iter_new(root);
        cmark_event_type event;
        while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
            if (event != CMARK_EVENT_ENTER)
                continue;
            cmark_node *node = cmark_iter_get_node(iter);
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
            case CMARK_NODE_HTML_INLINE:
                text += fromUtf8(cmark_node_get_literal(node));
                break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                text += QLatin1Char(' ');
                break;
            default:
                break;
            }
        }
        cmark_iter_free(iter);
        return text;
    }

    static QString href(cmark_node *node)
    {
        const QString url = fromUtf8(cmark_node_get_url(node));
        // A rejected address gives an empty href, so the link text still shows but has no target.
        return MarkdownPreview::isAllowedAddress(url) ? url : QString();
    }

    void literalLines(const QString &text)
    {
        QString body = text;
        // Trailing newlines are removed first so that the block does not end with stray <br/>
        // tags.
        while (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        html += escaped(body).replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    }

    static bool inTightItem(cmark_node *paragraph)
    {
        // A paragraph directly in an item of a tight list is written without <p>, so the item does
        // not get paragraph spacing.
        cmark_node *item = cmark_node_parent(paragraph);
        if (!item || cmark_node_get_type(item) != CMARK_NODE_ITEM)
            return false;
        cmark_node *list = cmark_node_parent(item);
        return list && cmark_node_get_list_tight(list);
    }

    static bool isFootnoteLabelParagraph(cmark_node *paragraph)
    {
        cmark_node *parent = cmark_node_parent(paragraph);
        // The first paragraph of a footnote definition gets the footnote's label written in front
        // of it.
        return parent && cmark_node_get_type(parent) == CMARK_NODE_FOOTNOTE_DEFINITION
            && cmark_node_first_child(parent) == paragraph;
    }

    static bool isHeader(cmark_node *row)
    {
        // A cell is a header when its row is of type table_header or the table extension flags the
        // row as a header.
        return row && (typeName(row) == QLatin1String("table_header") || cmark_gfm_extensions_get_table_row_is_header(row));
    }

    bool nestedTooDeep() const { return m_nesting > MaxNesting; }

    void enter(cmark_node *node, cmark_iter *iter)
    {
        // Used for footnote definitions without content, for images, and for the fallback of
        // unknown leaf nodes.
        const bool leaf = !cmark_node_first_child(node);
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_DOCUMENT:
            return;
        case CMARK_NODE_PARAGRAPH:
            if (!inTightItem(node))
                html += QStringLiteral("<p>");
            if (isFootnoteLabelParagraph(node))
                html += QStringLiteral("<small>[%1]</small> ")
                            .arg(escaped(fromUtf8(cmark_node_get_literal(cmark_node_parent(node)))));
            return;
        case CMARK_NODE_HEADING:
            // The level is clamped, so the output always names a tag from h1 to h6.
            html += QStringLiteral("<h%1>").arg(qBound(1, cmark_node_get_heading_level(node), 6));
            return;
        case CMARK_NODE_BLOCK_QUOTE:
            // The 25th nested quote is still counted but gets no tag; its text shows at the indent
            // of the 24th.
            if (++m_nesting <= MaxNesting)
                html += QStringLiteral("<blockquote>");
            return;
        case CMARK_NODE_LIST:
            if (++m_nesting > MaxNesting)
                return;
            // A start above 1 is written as an attribute; a start of 0 or 1 gives a plain <ol>.
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
                const int start = cmark_node_get_list_start(node);
                html += start > 1 ? QStringLiteral("<ol start=\"%1\">").arg(start) : QStringLiteral("<ol>");
            } else {
                html += QStringLiteral("<ul>");
            }
            return;
        case CMARK_NODE_ITEM:
            // Items of a list beyond the cap are separated by line breaks instead of being wrapped
            // in <li>.
            html += nestedTooDeep() ? QStringLiteral("<br/>") : QStringLiteral("<li>");
            // Task list items are recognised by their type string and shown with a checked or
            // unchecked box character.
            if (typeName(node) == QLatin1String("tasklist"))
                html += cmark_gfm_extensions_get_tasklist_item_checked(node) ? QStringLiteral("☑ ")
                                                                              : QStringLiteral("☐ ");
            return;
        case CMARK_NODE_CODE_BLOCK: {
            QString code = fromUtf8(cmark_node_get_literal(node));
            // cmark ends a code block's literal with a newline; dropping one keeps the <pre> from
            // ending in a blank line.
            if (code.endsWith(QLatin1Char('\n')))
                code.chop(1);
            html += QStringLiteral("<pre>") + escaped(code) + QStringLiteral("</pre>");
            return;
        }
        case CMARK_NODE_HTML_BLOCK:
            // Raw HTML is the note's text, not markup.
            html += QStringLiteral("<p>");
            literalLines(fromUtf8(cmark_node_get_literal(node)));
            html += QStringLiteral("</p>");
            return;
        case CMARK_NODE_THEMATIC_BREAK:
            html += QStringLiteral("<hr/>");
            return;
        case CMARK_NODE_FOOTNOTE_DEFINITION:
            // The first definition opens the footnote section with a rule; later ones only add to
            // the count.
            if (m_footnotes++ == 0)
                html += QStringLiteral("<hr/>");
            // A definition with no content writes its label on its own; one with content gets the
            // label from its first paragraph instead.
            if (leaf)
                html += QStringLiteral("<p><small>[%1]</small></p>")
                            .arg(escaped(fromUtf8(cmark_node_get_literal(node))));
            return;
        case CMARK_NODE_TEXT:
        case CMARK_NODE_HTML_INLINE:
            // Inline HTML shows as typed: "<b>" stays the three characters.
            html += escaped(fromUtf8(cmark_node_get_literal(node)));
            return;
        case CMARK_NODE_SOFTBREAK:
            html += QLatin1Char('\n');
            return;
        case CMARK_NODE_LINEBREAK:
            html += QStringLiteral("<br/>");
            return;
        case CMARK_NODE_CODE:
            html += QStringLiteral("<code>") + escaped(fromUtf8(cmark_node_get_literal(node)))
                + QStringLiteral("</code>");
            return;
        case CMARK_NODE_EMPH:
            html += QStringLiteral("<i>");
            return;
        case CMARK_NODE_STRONG:
            html += QStringLiteral("<b>");
            return;
        case CMARK_NODE_LINK:
            // The address is escaped as well as checked, so a quote in it cannot close the
            // attribute.
            html += QStringLiteral("<a href=\"%1\">").arg(escaped(href(node)));
            return;
        case CMARK_NODE_IMAGE: {
            // Never an <img>: the address is a link, the alt text its label.
            const QString alt = plain(node).trimmed();
            html += QStringLiteral("<a href=\"%1\">").arg(escaped(href(node)))
                + escaped(alt.isEmpty() ? QStringLiteral("[image]") : QStringLiteral("[image: %1]").arg(alt))
                + QStringLiteral("</a>");
            // Only an image with children needs skipping. An empty image's exit event reaches
            // exit(), which writes nothing for it.
            if (!leaf)
                m_skipUntil = node;
            Q_UNUSED(iter)
            return;
        }
        case CMARK_NODE_FOOTNOTE_REFERENCE:
            html += QStringLiteral("<sup>[%1]</sup>").arg(escaped(fromUtf8(cmark_node_get_literal(node))));
            return;
        default:
            break;
        }
        // Extension node types have no fixed enum case above, so they are matched by their type
        // string.
        const QString type = typeName(node);
        if (type == QLatin1String("table")) {
            html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" style=\"border-collapse: collapse\">");
        } else if (type == QLatin1String("table_row") || type == QLatin1String("table_header")) {
            html += QStringLiteral("<tr>");
        } else if (type == QLatin1String("table_cell")) {
            cmark_node *row = cmark_node_parent(node);
            html += isHeader(row) ? QStringLiteral("<th>") : QStringLiteral("<td>");
        } else if (type == QLatin1String("strikethrough")) {
            html += QStringLiteral("<s>");
        } else if (leaf) {
            html += escaped(fromUtf8(cmark_node_get_literal(node)));
        }
    }

    void exit(cmark_node *node)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            // A tight paragraph followed by another block in the same item is separated from it by
            // a line break instead of </p>.
            if (!inTightItem(node))
                html += QStringLiteral("</p>");
            else if (cmark_node_next(node))
                html += QStringLiteral("<br/>");
            return;
        case CMARK_NODE_HEADING:
            html += QStringLiteral("</h%1>").arg(qBound(1, cmark_node_get_heading_level(node), 6));
            return;
        case CMARK_NODE_BLOCK_QUOTE:
            // Comparing the depth before the decrement closes a tag exactly when enter opened one:
            // leaving depth 25 writes nothing and leaves 24.
            if (m_nesting-- <= MaxNesting)
                html += QStringLiteral("</blockquote>");
            return;
        case CMARK_NODE_LIST:
            if (m_nesting-- <= MaxNesting)
                html += cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? QStringLiteral("</ol>")
                                                                             : QStringLiteral("</ul>");
            return;
        case CMARK_NODE_ITEM:
            // Mirrors enter: items whose list is beyond the cap got a line break, not <li>, so
            // they get no closing tag.
            if (!nestedTooDeep())
                html += QStringLiteral("</li>");
            return;
        case CMARK_NODE_EMPH:
            html += QStringLiteral("</i>");
            return;
        case CMARK_NODE_STRONG:
            html += QStringLiteral("</b>");
            return;
        case CMARK_NODE_LINK:
            html += QStringLiteral("</a>");
            return;
        default:
            break;
        }
        const QString type = typeName(node);
        if (type == QLatin1String("table")) {
            html += QStringLiteral("</table>");
        } else if (type == QLatin1String("table_row") || type == QLatin1String("table_header")) {
            html += QStringLiteral("</tr>");
        } else if (type == QLatin1String("table_cell")) {
            cmark_node *row = cmark_node_parent(node);
            html += isHeader(row) ? QStringLiteral("</th>") : QStringLiteral("</td>");
        } else if (type == QLatin1String("strikethrough")) {
            html += QStringLiteral("</s>");
        }
    }
};

void attach(cmark_parser *parser, const char *name)
{
    // An extension name that is not registered is skipped without error, and the parser simply
    // lacks that syntax.
    if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name))
        cmark_parser_attach_syntax_extension(parser, extension);
}

} // namespace

bool MarkdownPreview::isAllowedAddress(const QString &address)
{
    // Checked before the scheme, because a tab or newline inside "javascript" would otherwise not
    // be caught by the scheme list.
    for (const QChar ch : address) {
        // Control characters and white space let an address read as another
        // scheme to whoever opens it ("java\tscript:").
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.isSpace())
            return false;
    }
    bool malformed = false;
    const QString scheme = schemeOf(address, &malformed);
    // A malformed scheme is rejected outright instead of being treated as a relative address.
    if (malformed)
        return false;
    // Relative addresses such as "#top" or "notes/a" have no scheme and are kept.
    if (scheme.isEmpty())
        return true;
    static const QStringList allowed { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("irc"),
                                       QStringLiteral("ircs"), QStringLiteral("mailto"), QStringLiteral("xmpp") };
    // Schemes are compared in lower case, so "JavaScript:x" becomes "javascript" and is refused.
    return allowed.contains(scheme);
}

bool MarkdownPreview::isOpenableAddress(const QString &address)
{
    if (!isAllowedAddress(address))
        return false;
    bool malformed = false;
    // Allowed and carrying a scheme: "mailto:x" passes, while the relative "notes/a" is allowed
    // but not openable.
    return !schemeOf(address, &malformed).isEmpty();
}

QString MarkdownPreview::render(const QString &markdown)
{
    static std::once_flag registered;
    // call_once registers the core extensions a single time even when several threads render at
    // once.
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    // With these options, footnotes are parsed and the input's UTF-8 is validated.
    const int options = CMARK_OPT_FOOTNOTES | CMARK_OPT_VALIDATE_UTF8;
    cmark_parser *parser = cmark_parser_new(options);
    for (const char *name : { "table", "tasklist", "strikethrough", "autolink" })
        attach(parser, name);
    const QByteArray source = markdown.toUtf8();
    // The whole note is fed in one call before finish builds the tree.
    cmark_parser_feed(parser, source.constData(), size_t(source.size()));
    cmark_node *document = cmark_parser_finish(parser);
    Renderer renderer;
    // If the parser returns no document, the result is an empty string.
    if (document)
        renderer.render(document);
    cmark_node_free(document);
    cmark_parser_free(parser);
    return renderer.html;
}

} // namespace quillor::notes
