/*
 * Text helpers for notes with no state: they derive a title and search text from Markdown,
 * normalise tag lists, and compute the toolbar's edits. Each edit function clamps the selection
 * into the text, builds the changed string and returns it together with the selection to show
 * afterwards; NotesPage::format passes that result back to the editor unchanged. Regular
 * expressions are static locals, compiled once on first use.
 */
#include "NoteText.h"

#include <QRegularExpression>
#include <QSet>

namespace quillor::notes {

QString NoteText::displayTitle(const QString &title, const QString &body)
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    // A run of block markers, each with the white space around it.
    static const QRegularExpression markers(
        QStringLiteral("^\\s*(?:(?:#+|>|[-*+]|\\d+\\.|\\[[ xX]\\])\\s*)*"));
    // Scans line by line. After a trailing newline, from can equal body.size(), which yields one
    // last empty line; then from passes the size and the loop ends. Example: "\n## Plan\n" skips
    // the empty first line, strips "## " from "## Plan" and returns "Plan".
    qsizetype from = 0;
    while (from <= body.size()) {
        qsizetype end = body.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = body.size();
        QString line = body.mid(from, end - from);
        const QRegularExpressionMatch match = markers.match(line);
        // The pattern can match zero characters, so it matches every line; a line with no markers
        // loses nothing.
        if (match.hasMatch())
            line.remove(0, match.capturedLength());
        line = line.trimmed();
        if (!line.isEmpty())
            return line.left(DisplayTitleLength);
        from = end + 1;
    }
    return QStringLiteral("Untitled");
}

// The order matters. Images are replaced before links, so an image's '!' goes with it instead of
// being left before the link text. Line markers then go, and emphasis characters last. Example: "-
// [x] See [docs](a)" becomes "See docs".
QString NoteText::plainText(const QString &body)
{
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(?:`{3,}|~{3,})[^\\n]*$"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]\\n]*)\\]\\([^)\\n]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]\\n]*)\\]\\([^)\\n]*\\)"));
    static const QRegularExpression lineMarker(
        QStringLiteral("^ {0,3}(?:#{1,6}|>|[-*+]|\\d+\\.)[ \\t]+(?:\\[[ xX]\\][ \\t]+)?"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression emphasis(QStringLiteral("[*_~`]"));
    QString text = body;
    // Only the fence lines themselves are removed, not their newlines, so the code inside stays
    // and each fence leaves an empty line.
    text.replace(fence, QString());
    text.replace(image, QStringLiteral("\\1"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(lineMarker, QString());
    // Every such character goes, wherever it stands, including underscores inside words.
    text.remove(emphasis);
    return text;
}

// placeOf maps each case-folded tag to its index in result.
QStringList NoteText::normaliseTags(const QStringList &tags)
{
    QStringList result;
    QHash<QString, qsizetype> placeOf;
    for (const QString &tag : tags) {
        QString clean = tag.trimmed();
        // Only one '#' is removed: "##x" becomes "#x".
        if (clean.startsWith(QLatin1Char('#')))
            clean = clean.mid(1).trimmed();
        if (clean.isEmpty())
            continue;
        const QString key = clean.toCaseFolded();
        const auto found = placeOf.constFind(key);
        if (found != placeOf.constEnd()) {
            result[*found] = clean;
            continue;
        }
        placeOf.insert(key, result.size());
        result.append(clean);
    }
    return result;
}

NoteText::Edit NoteText::wrap(const QString &text, int start, int end, const QString &marker,
                              const QString &placeholder)
{
    // Start is clamped into 0..size and end into start..size, so a reversed or out-of-range pair
    // becomes a valid, possibly empty, range.
    start = qBound(0, start, int(text.size()));
    end = qBound(start, end, int(text.size()));
    const int m = int(marker.size());
    // Unwraps when the marker stands right outside both ends of the selection. Example: "a **b**
    // c" with 'b' selected (4..5) and marker "**" gives "a b c" with selection 2..3.
    if (start >= m && QStringView(text).mid(start - m, m) == marker && end + m <= text.size()
        && QStringView(text).mid(end, m) == marker) {
        QString changed = text;
        // The later marker is removed first, so the earlier index is still valid.
        changed.remove(end, m);
        changed.remove(start - m, m);
        return { changed, start - m, end - m };
    }
    // Otherwise wraps and selects the inner text. An empty selection at 3 with marker "_" inserts
    // "_text_" and selects 4..8.
    const QString inner = start == end ? placeholder : text.mid(start, end - start);
    QString changed = text;
    changed.replace(start, end - start, marker + inner + marker);
    return { changed, start + m, start + m + int(inner.size()) };
}

NoteText::Edit NoteText::linePrefix(const QString &text, int start, int end, const QString &prefix)
{
    start = qBound(0, start, int(text.size()));
    end = qBound(start, end, int(text.size()));
    // The start of the line holding start: one past the newline before it, or 0 when there is
    // none.
    const int blockStart = start == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), start - 1)) + 1;
    // A selection ending just after a line break does not take the next line.
    int lastChar = end > start && text.at(end - 1) == QLatin1Char('\n') ? end - 1 : end;
    int blockEnd = int(text.indexOf(QLatin1Char('\n'), lastChar));
    if (blockEnd < 0)
        blockEnd = int(text.size());
    if (lastChar < blockStart)
        blockEnd = blockStart;
    QStringList lines = text.mid(blockStart, blockEnd - blockStart).split(QLatin1Char('\n'));
    // The prefix comes off only when every touched line already has it. Otherwise each line first
    // loses any heading, task, bullet or quote marker and then gets the prefix, so "- a" and "b"
    // with prefix "- " become "- a" and "- b" instead of stacking markers.
    bool all = true;
    for (const QString &line : std::as_const(lines))
        all = all && line.startsWith(prefix);
    static const QRegularExpression marker(QStringLiteral("^(?:#{1,6} |- \\[[ xX]\\] |- |> )"));
    for (QString &line : lines) {
        if (all) {
            line.remove(0, prefix.size());
        } else {
            line.replace(marker, QString());
            line.prepend(prefix);
        }
    }
    const QString block = lines.join(QLatin1Char('\n'));
    QString changed = text;
    changed.replace(blockStart, blockEnd - blockStart, block);
    // The whole rebuilt block ends up selected, so pressing the same button again removes the
    // prefix from the same lines.
    return { changed, blockStart, blockStart + int(block.size()) };
}

NoteText::Edit NoteText::link(const QString &text, int start, int end)
{
    start = qBound(0, start, int(text.size()));
    end = qBound(start, end, int(text.size()));
    static const QString scheme = QStringLiteral("https://");
    const QString label = start == end ? QStringLiteral("link text") : text.mid(start, end - start);
    const QString inserted = QLatin1Char('[') + label + QStringLiteral("](") + scheme + QLatin1Char(')');
    QString changed = text;
    changed.replace(start, end - start, inserted);
    const int schemeAt = start + int(label.size()) + 3;
    return { changed, schemeAt, schemeAt + int(scheme.size()) };
}

} // namespace quillor::notes
