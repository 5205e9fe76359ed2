// What a note's Markdown turns into: its display title, its plain text, its
// tags, the toolbar's edits, the shared snippet, and the preview, including
// hostile notes that must come out without live markup or loaded images.

#include "MarkdownPreview.h"
#include "NoteText.h"
#include "SearchText.h"

#include <QTest>

using namespace quillor;
using namespace quillor::notes;

class NoteTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each _data function fills the rows that the test function of the same name reads with
    // QFETCH, one run per row.
    void displayTitle_data();
    void displayTitle();
    void plainText_data();
    void plainText();
    void tagsKeepFirstPlaceAndLastSpelling();
    void wrapTogglesAndSelectsInner();
    void linePrefix_data();
    void linePrefix();
    void linkSelectsTheScheme();
    void snippet_data();
    void snippet();
    void previewRendersTheExtensions();
    void hostilePreview_data();
    void hostilePreview();
    void addresses_data();
    void addresses();
    void deepNestingDoesNotOverflow();
};

// A non-blank title is trimmed and wins over the body; otherwise the first body line that keeps
// text once its heading, quote, list or task marker is stripped becomes the title, with "Untitled"
// when no line does, and the result is cut to 80 characters.
void NoteTextTest::displayTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title wins") << "  Trip  " << "# Other" << "Trip";
    QTest::newRow("heading") << "" << "## Shopping\n- milk" << "Shopping";
    // A title of only spaces counts as empty, so the empty body falls back to "Untitled".
    QTest::newRow("empty body") << "   " << "" << "Untitled";
    QTest::newRow("plain first line") << "" << "Xmas list\nmore" << "Xmas list";
    QTest::newRow("task box") << "" << "- [ ] Buy milk" << "Buy milk";
    QTest::newRow("checked task in quote") << "" << "> - [x] Done thing" << "Done thing";
    // The blank line, the lone "#" and "-  " leave nothing once their markers go, so the ordered
    // item "1. Step one" supplies the title.
    QTest::newRow("skips marker-only lines") << "" << "\n#\n-  \n1. Step one" << "Step one";
    QTest::newRow("only markers") << "" << "## \n> \n- [ ]" << "Untitled";
    // 100 'a' characters go in and the first 80 come out.
    QTest::newRow("cut to 80") << "" << QString(100, QLatin1Char('a')) << QString(80, QLatin1Char('a'));
}

void NoteTextTest::displayTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(NoteText::displayTitle(title, body), expected);
}

// Inline emphasis, code ticks, image and link syntax go, keeping alt and link text, and line-start
// markers are stripped, while fenced code content and line breaks stay.
void NoteTextTest::plainText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("emphasis") << "**bold** _it_ ~~gone~~ `code`" << "bold it gone code";
    // The fence lines themselves become empty lines, so "```cpp\nint x;\n```" leaves "\nint x;\n".
    QTest::newRow("fence keeps content") << "```cpp\nint x;\n```" << "\nint x;\n";
    QTest::newRow("image then link") << "![a cat](c.png) [site](https://x.nl)" << "a cat site";
    // Up to three spaces of indentation before a marker are stripped along with the marker.
    QTest::newRow("line markers")
        << "# Title\n   > quoted\n- [ ] task\n12. step\n* star" << "Title\nquoted\ntask\nstep\nstar";
    // Four leading spaces make an indented code line, which is kept exactly as written, marker and
    // all.
    QTest::newRow("four spaces is code, kept") << "    # not a heading" << "    # not a heading";
    // A "#" counts as a heading marker only when a space follows it.
    QTest::newRow("hash without space stays") << "#tag here" << "#tag here";
}

void NoteTextTest::plainText()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(NoteText::plainText(body), expected);
}

void NoteTextTest::tagsKeepFirstPlaceAndLastSpelling()
{
    // Tags are trimmed, lower-cased and lose a leading "#"; those that end up empty are dropped,
    // and a later duplicate keeps the place of the first, so "#Work", "home", "work " give "work",
    // "home".
    QCOMPARE(NoteText::normaliseTags({ "#Work", "home", "work ", "" , "  ", "#" }),
             QStringList({ "work", "home" }));
    // Lower-casing covers non-ASCII letters, so "Ärger" and "ärger" merge into one tag.
    QCOMPARE(NoteText::normaliseTags({ "Ärger", "ärger" }), QStringList({ "ärger" }));
}

void NoteTextTest::wrapTogglesAndSelectsInner()
{
    const QString text = QStringLiteral("say hello now");
    // Selection 4..9 is "hello"; after wrapping the selection moves to 6..11, inside the markers.
    const NoteText::Edit bold = NoteText::wrap(text, 4, 9, "**", "text");
    QCOMPARE(bold.text, QStringLiteral("say **hello** now"));
    QCOMPARE(bold.text.mid(bold.selectionStart, bold.selectionEnd - bold.selectionStart), QStringLiteral("hello"));
    // Wrapping the same inner selection again toggles the markers off and restores the original
    // text and range.
    const NoteText::Edit again = NoteText::wrap(bold.text, bold.selectionStart, bold.selectionEnd, "**", "text");
    QCOMPARE(again.text, text);
    QCOMPARE(again.selectionStart, 4);
    QCOMPARE(again.selectionEnd, 9);

    // An empty selection gets a placeholder between the markers: "a" + "`code`" + "b", with "code"
    // selected at 2..6.
    const NoteText::Edit empty = NoteText::wrap("ab", 1, 1, "`", "code");
    QCOMPARE(empty.text, QStringLiteral("a`code`b"));
    QCOMPARE(empty.selectionStart, 2);
    QCOMPARE(empty.selectionEnd, 6);
}

// Every line the selection touches is changed: when all of them already have the prefix it is
// removed, otherwise it is added, and a different block marker such as a bullet, heading or
// checkbox is replaced rather than stacked.
void NoteTextTest::linePrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quote three, one quoted") << "a\n> b\nc" << 0 << 7 << "> " << "> a\n> b\n> c";
    QTest::newRow("all quoted: unquote") << "> a\n> b" << 1 << 6 << "> " << "a\nb";
    QTest::newRow("heading replaces bullet") << "x\n- item\ny" << 3 << 3 << "## " << "x\n## item\ny";
    QTest::newRow("checklist replaces heading") << "## todo" << 0 << 0 << "- [ ] " << "- [ ] todo";
    // End 4 sits just after the line break, at the start of "two", and that line is left alone.
    QTest::newRow("selection ending after a break") << "one\ntwo" << 0 << 4 << "- " << "- one\ntwo";
}

void NoteTextTest::linePrefix()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    const NoteText::Edit edit = NoteText::linePrefix(text, start, end, prefix);
    QCOMPARE(edit.text, expected);
    // The whole block is selected.
    const QString block = edit.text.mid(edit.selectionStart, edit.selectionEnd - edit.selectionStart);
    // After adding, the selected block begins with the prefix; the unquote row passes through the
    // second branch because its expected text no longer has the prefix.
    QVERIFY(block.startsWith(prefix) || !expected.contains(prefix));
    QVERIFY(edit.selectionStart == 0 || edit.text.at(edit.selectionStart - 1) == QLatin1Char('\n'));
}

void NoteTextTest::linkSelectsTheScheme()
{
    const NoteText::Edit edit = NoteText::link("see it", 4, 6);
    QCOMPARE(edit.text, QStringLiteral("see [it](https://)"));
    QCOMPARE(edit.text.mid(edit.selectionStart, edit.selectionEnd - edit.selectionStart), QStringLiteral("https://"));
    QCOMPARE(NoteText::link("", 0, 0).text, QStringLiteral("[link text](https://)"));
}

void NoteTextTest::snippet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("expected");
    const QString longText = QString(200, QLatin1Char('x')) + QStringLiteral(" needle ") + QString(200, QLatin1Char('y'));
    // Runs of spaces and line breaks fold to one space and the ends are trimmed; the token matches
    // nothing, but the text is short enough to show whole.
    QTest::newRow("short, white space folded") << "  a \n\n b  " << QStringList { "zz" } << "a b";
    // "needle" starts at index 201, and the window starts 36 characters earlier, at 165, holding
    // 35 'x', " needle " and 67 'y' (35 + 8 + 67 = 110), with "…" on each cut side. The missing
    // token "none" is passed over.
    QTest::newRow("window around hit")
        << longText << QStringList { "none", "needle" }
        << QStringLiteral("…") + QString(36 - 1, QLatin1Char('x')) + QStringLiteral(" needle ")
            + QString(110 - 36 - 7, QLatin1Char('y')) + QStringLiteral("…");
    // With no hit the window is the head of the text: 60 'a', a space and 49 'b' make 110, then
    // "…" because the text goes on.
    QTest::newRow("no hit: head") << QString(60, QLatin1Char('a')) + QStringLiteral(" ") + QString(80, QLatin1Char('b'))
                                  << QStringList { "zz" }
                                  << QString(60, QLatin1Char('a')) + QStringLiteral(" ")
            + QString(49, QLatin1Char('b')) + QStringLiteral("…");
    // The 155-character text ends soon after the hit, so the window is pinned to the end: 105 'x'
    // and " Élan" make 110, with "…" only in front. The token "elan" must find "Élan" despite case
    // and accent.
    QTest::newRow("hit near the end clamps")
        << QString(150, QLatin1Char('x')) + QStringLiteral(" Élan") << QStringList { "elan" }
        << QStringLiteral("…") + QString(110 - 5, QLatin1Char('x')) + QStringLiteral(" Élan");
}

void NoteTextTest::snippet()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QFETCH(QString, expected);
    // Every row uses a window of 110 characters.
    QCOMPARE(shell::SearchText::snippet(text, tokens, 110), expected);
}

void NoteTextTest::previewRendersTheExtensions()
{
    const QString html = MarkdownPreview::render(
        "# Head\n\n| a | b |\n|---|---|\n| 1 | ~~2~~ |\n\n- [x] done\n- [ ] open\n\nwww.example.com and "
        "note[^1]\n\n[^1]: The footnote.\n");
    QVERIFY2(html.contains("<h1>Head</h1>"), qPrintable(html));
    QVERIFY(html.contains("<tr><th>a</th><th>b</th></tr>"));
    QVERIFY(html.contains("<s>2</s>"));
    QVERIFY(html.contains("☑ done"));
    QVERIFY(html.contains("☐ open"));
    QVERIFY(html.contains("<a href=\"http://www.example.com\">www.example.com</a>"));
    QVERIFY(html.contains("<sup>[1]</sup>"));
    QVERIFY(html.contains("The footnote."));
    // Empty Markdown renders to an empty string.
    QCOMPARE(MarkdownPreview::render(""), QString());
}

void NoteTextTest::hostilePreview_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("shown");
    // Raw HTML comes out escaped as text, links with a refused scheme keep their text but get an
    // empty href, and images become links labelled "[image: alt]" or "[image]".
    QTest::newRow("script block") << "<script>alert(1)</script>" << "&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("img onerror inline") << "hi <img src=x onerror=alert(1)> there"
                                        << "hi &lt;img src=x onerror=alert(1)&gt; there";
    QTest::newRow("javascript link") << "[click](javascript:alert(1))" << "<a href=\"\">click</a>";
    QTest::newRow("data link") << "[d](data:text/html;base64,PHNjcmlwdD4=)" << "<a href=\"\">d</a>";
    // A tab written as a character reference inside "javascript" must not get the scheme past the
    // check.
    QTest::newRow("entity-hidden scheme") << "[x](jav&#x09;ascript:alert(1))" << "<a href=\"\">x</a>";
    QTest::newRow("image never loads") << "![cat](https://example.com/c.png \"t\")"
                                       << "<a href=\"https://example.com/c.png\">[image: cat]</a>";
    QTest::newRow("image without alt, bad scheme") << "![](file:///etc/passwd)" << "<a href=\"\">[image]</a>";
    QTest::newRow("html in a table") << "| a |\n|---|\n| <b onclick=x>b</b> |"
                                     << "<td>&lt;b onclick=x&gt;b&lt;/b&gt;</td>";
    QTest::newRow("html in a footnote") << "x[^n]\n\n[^n]: <iframe src=evil>" << "&lt;iframe src=evil&gt;";
    // The double quote is escaped, so it cannot close the href attribute and open a new one.
    QTest::newRow("quote in address") << "[q](https://a.nl/\"onmouseover=x)"
                                      << "<a href=\"https://a.nl/&quot;onmouseover=x\">q</a>";
    QTest::newRow("mailto kept") << "<mailto:me@example.com>" << "<a href=\"mailto:me@example.com\">";
}

void NoteTextTest::hostilePreview()
{
    QFETCH(QString, markdown);
    QFETCH(QString, shown);
    const QString html = MarkdownPreview::render(markdown);
    QVERIFY2(html.contains(shown), qPrintable(html));
    // Only this renderer's own tags: none from the note, never an image.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z0-9]+)"));
    static const QStringList own { "p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "ul", "ol", "li", "pre",
                                   "code", "hr", "br", "i", "b", "s", "a", "sup", "small", "table", "tr", "th", "td" };
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(2).toLower();
        QVERIFY2(own.contains(name), qPrintable(name + QStringLiteral(" in ") + html));
    }
    QVERIFY(!html.contains("<img"));
    QVERIFY(!html.contains("javascript:"));
}

// "allowed" decides whether an address may stand in an href, "openable" whether it may be opened
// outside the app. Relative paths and fragments are allowed but not openable, schemes compare
// ignoring case, and a control character inside a scheme or a colon with no scheme before it is
// refused.
void NoteTextTest::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("openable");
    QTest::newRow("https") << "https://example.com" << true << true;
    QTest::newRow("upper-case http") << "HTTP://example.com" << true << true;
    QTest::newRow("ircs") << "ircs://irc.example.net/chan" << true << true;
    QTest::newRow("xmpp") << "xmpp:me@example.com" << true << true;
    QTest::newRow("relative") << "notes/other.md" << true << false;
    QTest::newRow("fragment with colon") << "#a:b" << true << false;
    QTest::newRow("javascript") << "JavaScript:alert(1)" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << false << false;
    QTest::newRow("vbscript") << "vbscript:x" << false << false;
    QTest::newRow("tab inside scheme") << "java\tscript:x" << false << false;
    QTest::newRow("leading colon") << ":x" << false << false;
}

void NoteTextTest::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QFETCH(bool, openable);
    QCOMPARE(MarkdownPreview::isAllowedAddress(address), allowed);
    QCOMPARE(MarkdownPreview::isOpenableAddress(address), openable);
}

void NoteTextTest::deepNestingDoesNotOverflow()
{
    // 100000 quote markers, then 3000 list items each indented two spaces deeper than the last (up
    // to 5998 spaces), must render without exhausting the stack, which would crash the process;
    // the checks only ask that the text survives.
    const QString quotes = QString(100000, QLatin1Char('>')) + QStringLiteral(" deep");
    QVERIFY(MarkdownPreview::render(quotes).contains("deep"));
    QString lists;
    for (int i = 0; i < 3000; ++i)
        lists += QString(i * 2, QLatin1Char(' ')) + QStringLiteral("- item\n");
    QVERIFY(MarkdownPreview::render(lists).contains("item"));
}

// Runs under a QCoreApplication with no window system, which the text functions under test do not
// need.
QTEST_GUILESS_MAIN(NoteTextTest)
#include "tst_NoteText.moc"
