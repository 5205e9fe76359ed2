// The invoice document read back with poppler-utils and checked by qpdf:
// texts in Dutch and English, "CONCEPT" on drafts, the band cells of a
// credit note, BTW rows, notes, page breaks with "n/m" footers, metadata,
// "?" for characters outside the standard fonts, the logo's size and file
// names. Pages are also rendered to PNG (pdftoppm) for looking at.

#include "BooksTestSupport.h"
#include "InvoicePdf.h"

#include <QDir>
#include <QImage>
#include <QBuffer>
#include <QProcess>
#include <QTest>

using namespace quillor;
using namespace quillor::business;
using namespace quillor::business::testing;
using records::Value;
using records::ValueList;

// Each slot writes the generated bytes to disk and inspects them with external command-line tools
// (pdftotext, pdfinfo, qpdf, pdfimages, pdftoppm). Those tools must be found on the PATH. Text
// checks run on pdftotext output, not on the PDF structure.
class InvoicePdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dutchInvoice();
    void englishCreditNote();
    void draftAndZeroRate();
    void longInvoiceBreaksPages();
    void logoSizes();
    void fileNames_data();
    void fileNames();
    void winAnsi();

private:
    // Holds every written PDF and the 72 dpi renders of logoSizes; initTestCase stops the run
    // early when it could not be created.
    QTemporaryDir m_dir;
};

namespace {

// Starts a tool, waits at most 30 seconds, and answers standard output followed by standard error
// as one string, so a tool's warnings also land in the text a test searches. exitCode, when given,
// receives the process's exit code.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

struct Document {
    QString path;
    QString text;
    QString info;
};

// Writes the bytes under name, then collects the layout text, the pdfinfo report and a qpdf
// structure check. A failed check is printed and the whole Document comes back empty, which is why
// callers test doc.path.isEmpty(). The file stays on disk either way.
Document read(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    Document doc;
    doc.path = dir.filePath(name);
    QFile file(doc.path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    // -layout keeps words at their column positions, and "-" sends the text to standard output,
    // which run() captures.
    doc.text = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), doc.path, QStringLiteral("-") });
    doc.info = run(QStringLiteral("pdfinfo"), { doc.path });
    int code = -1;
    const QString check = run(QStringLiteral("qpdf"), { QStringLiteral("--check"), doc.path }, &code);
    if (code != 0)
        qWarning().noquote() << check;
    // Rendered pages for a look (build/test/screenshots/pdf).
    const QString shots = QDir(QStringLiteral(QUILLOR_PDF_SHOTS)).absolutePath();
    QDir().mkpath(shots);
    // Renders every page at 60 dpi into the screenshot folder, named after the file's base name;
    // the outcome is not checked.
    run(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), doc.path,
                                      shots + QLatin1Char('/') + QFileInfo(name).baseName() });
    return code == 0 ? doc : Document {};
}

// pdfinfo prints one "Field: value" line per field. This answers the trimmed text after the field
// name and colon, e.g. "Title:   Factuur 2026-001" gives "Factuur 2026-001", and an empty string
// when no line matches.
QString infoField(const Document &doc, const QString &field)
{
    for (const QString &line : doc.info.split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// The store fixture with a profile, a client and the worked example's lines.
struct Books : Fixture {
    // Defaults to Dutch. The profile also sets the IBAN that the payment sentence quotes and the
    // footer text that each page prints.
    Books(const QString &language = QStringLiteral("nl"))
    {
        store.saveProfile({ { "companyName", "Studio Wolk" }, { "address", "Kade 1\n1011 AA Amsterdam" },
                            { "kvkNumber", "12345678" }, { "btwNumber", "NL001234567B01" },
                            { "iban", "NL12BANK0123456789" }, { "invoiceLanguage", language },
                            { "invoiceFooter", "Algemene voorwaarden op aanvraag" } });
        clientId = client("Bakkerij De Molen").id();
    }
    QString clientId;
    // Creates a draft dated 1 December 2026 and issues it. In a fresh fixture the first issued
    // record gets number 2026-001 and the next one 2026-002, as the tests expect.
    Record issued(const QList<Record> &lines)
    {
        const Record draft = store.createDraft(QDate(2026, 12, 1), clientId, lines);
        return store.issue(draft.id());
    }
    Record line(const QString &description, double quantity, qint64 price, double rate, bool reverse = false)
    {
        return store.newLine({ { "description", description }, { "quantity", quantity }, { "unitPriceCents", price },
                               { "btwRate", rate }, { "reverseCharge", reverse } });
    }
    // Hands the generator the same currency and date formatters the tests use, so expected amounts
    // are built with books.formats rather than written out.
    QByteArray pdf(const Record &invoice, const QString &logo = {})
    {
        InvoicePdfInput input { invoice, store.profile(),
                                [this](qint64 cents) { return formats.currencyCents(cents); },
                                [this](const QString &date) { return formats.date(date); }, logo };
        return InvoicePdf::make(input);
    }
};

// Collapses runs of whitespace, including the column padding of -layout output, so a phrase
// matches whatever spacing pdftotext put between its words.
QString simplified(const QString &text)
{
    return text.simplified();
}

} // namespace

void InvoicePdfTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void InvoicePdfTest::dutchInvoice()
{
    Books books;
    // Worked total: 7 × 9000 + 1 × 12000 = 75000 cents at 21 % adds 15750. The reverse-charged 12
    // × 7500 = 90000 cents adds no BTW, giving 180750 cents, the amount checked below. The emoji
    // has no glyph in the standard fonts and must print as "?".
    const Record invoice = books.issued({ books.line("Ontwerp 😀 logo", 7, 9000, 21), books.line("Drukwerk", 1, 12000, 21),
                                          books.line("Advies", 12, 7500, 0, true) });
    const Document doc = read(m_dir, QStringLiteral("factuur-nl.pdf"), books.pdf(invoice));
    QVERIFY2(!doc.path.isEmpty(), "qpdf --check failed");
    const QString text = simplified(doc.text);
    for (const char *expected :
         { "Factuur", "FACTUUR AAN", "Bakkerij De Molen", "FACTUURNUMMER", "2026-001", "VERVALDATUM", "Omschrijving",
           "Ontwerp ? logo", "Subtotaal", "Btw 21% over", "Btw verlegd (", "Totaal", "Btw verlegd naar Bakkerij De Molen",
           "overmaken op NL12BANK0123456789 t.n.v. Studio Wolk o.v.v. factuurnummer 2026-001.",
           "Algemene voorwaarden op aanvraag", "KvK 12345678", "verlegd" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The formatted amount is simplified too, since it may hold a no-break space that simplified
    // turns into a plain one.
    QVERIFY(text.contains(books.formats.currencyCents(180750).simplified()));
    QCOMPARE(infoField(doc, QStringLiteral("Title")), QStringLiteral("Factuur 2026-001"));
    QCOMPARE(infoField(doc, QStringLiteral("Author")), QStringLiteral("Studio Wolk"));
    QCOMPARE(infoField(doc, QStringLiteral("Creator")), QStringLiteral("Quillor"));
    QCOMPARE(infoField(doc, QStringLiteral("Producer")), QStringLiteral("Quillor"));
    QCOMPARE(infoField(doc, QStringLiteral("Pages")), QStringLiteral("1"));
    // 595.28 × 841.89 points is A4.
    QVERIFY(infoField(doc, QStringLiteral("Page size")).startsWith(QStringLiteral("595.28 x 841.89")));
    // A one-page document prints no page counter.
    QVERIFY(!text.contains(QStringLiteral("1/1")));
}

void InvoicePdfTest::englishCreditNote()
{
    Books books(QStringLiteral("en"));
    // 2 × 10000 = 20000 cents plus 21 % (4200) gives 24200, the amount the credit note promises to
    // offset or refund. The credit is issued second, so it takes 2026-002 and refers back to
    // 2026-001.
    const Record invoice = books.issued({ books.line("Design", 2, 10000, 21) });
    const Record credit = books.store.issue(books.store.makeCredit(invoice.id(), QDate(2026, 12, 15)).id());
    const Document doc = read(m_dir, QStringLiteral("credit-en.pdf"), books.pdf(credit));
    QVERIFY(!doc.path.isEmpty());
    const QString text = simplified(doc.text);
    for (const char *expected : { "Credit note", "BILL TO", "INVOICE NUMBER", "2026-002", "CREDIT FOR INVOICE",
                                  "2026-001", "Qty", "VAT 21% on", "Subtotal", "-2" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // A credit note carries neither a due date nor a request to pay.
    QVERIFY(!text.contains(QStringLiteral("DUE DATE")));
    QVERIFY(!text.contains(QStringLiteral("Please pay")));
    QVERIFY(text.contains(QStringLiteral("The amount of ") + books.formats.currencyCents(24200).simplified()
                          + QStringLiteral(" will be offset or refunded to you.")));
    QCOMPARE(infoField(doc, QStringLiteral("Title")), QStringLiteral("Credit note 2026-002"));
}

void InvoicePdfTest::draftAndZeroRate()
{
    Books books;
    // Empties IBAN and company name and turns kor on. The document then shows the exemption
    // sentence and no payment sentence, and falls back to "Quillor" as author.
    books.store.saveProfile({ { "iban", "" }, { "companyName", "" }, { "kor", true } });
    // Left as a draft: it has no number, so the title is plain "Factuur", and the page carries the
    // CONCEPT marking.
    const Record draft = books.store.createDraft(QDate(2026, 12, 1), books.clientId, { books.line("Les", 1, 5000, 0) });
    const Document doc = read(m_dir, QStringLiteral("draft.pdf"), books.pdf(draft));
    QVERIFY(!doc.path.isEmpty());
    const QString text = simplified(doc.text);
    QVERIFY(text.contains(QStringLiteral("CONCEPT")));
    QVERIFY(!text.contains(QStringLiteral("Btw 0%"))); // a lone 0 % group is not printed
    QVERIFY(!text.contains(QStringLiteral("overmaken"))); // no IBAN, no payment sentence
    QVERIFY(text.contains(QStringLiteral("Vrijgesteld van btw op grond van de kleineondernemersregeling (KOR).")));
    QCOMPARE(infoField(doc, QStringLiteral("Title")), QStringLiteral("Factuur"));
    QCOMPARE(infoField(doc, QStringLiteral("Author")), QStringLiteral("Quillor"));

    // 21 % and 0 % together print both rows.
    const Record mixed = books.store.createDraft(QDate(2026, 12, 1), books.clientId,
                                                 { books.line("A", 1, 5000, 0), books.line("B", 1, 5000, 21) });
    // With two rate groups present, each prints its own BTW row, including the 0 % one that a lone
    // group hides.
    const QString both = simplified(read(m_dir, QStringLiteral("mixed.pdf"), books.pdf(mixed)).text);
    QVERIFY(both.contains(QStringLiteral("Btw 0% over")));
    QVERIFY(both.contains(QStringLiteral("Btw 21% over")));
}

void InvoicePdfTest::longInvoiceBreaksPages()
{
    Books books;
    QList<Record> lines;
    // Thirty descriptions long enough to wrap onto two rows are meant to overflow one A4 page.
    for (int i = 1; i <= 30; ++i)
        lines.append(books.line(QStringLiteral("Regel %1 met een omschrijving die lang genoeg is om over twee regels "
                                               "te lopen in de kolom")
                                    .arg(i),
                                1, 1000, 21));
    const Document doc = read(m_dir, QStringLiteral("long.pdf"), books.pdf(books.issued(lines)));
    QVERIFY(!doc.path.isEmpty());
    const int pages = infoField(doc, QStringLiteral("Pages")).toInt();
    QVERIFY(pages >= 2);
    // Footers read "page/pages": the first page's "1/n" and the last page's "n/n" must both
    // appear.
    QVERIFY(doc.text.contains(QStringLiteral("1/%1").arg(pages)));
    QVERIFY(doc.text.contains(QStringLiteral("%1/%1").arg(pages)));
    // The header row is repeated on the next page, the footer is on each.
    QCOMPARE(doc.text.count(QStringLiteral("Omschrijving")), pages);
    QCOMPARE(doc.text.count(QStringLiteral("Algemene voorwaarden op aanvraag")), pages);
    QVERIFY(doc.text.contains(QStringLiteral("Regel 30")));
}

void InvoicePdfTest::logoSizes()
{
    Books books;
    const Record invoice = books.issued({ books.line("Design", 1, 10000, 21) });
    // Builds a PNG data URL of a solid, partly transparent fill of the given size, the form the
    // logo argument takes here.
    auto dataUrl = [](int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(94, 92, 230, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    };
    // Each tuple holds the source width and height and the expected drawn box in points. 800 × 200
    // keeps its 4:1 ratio at 160 × 40, while 100 × 100 is drawn at 56 × 56.
    for (const auto &[w, h, drawnW, drawnH] : { std::tuple { 800, 200, 160, 40 }, std::tuple { 100, 100, 56, 56 } }) {
        const Document doc = read(m_dir, QStringLiteral("logo-%1.pdf").arg(w), books.pdf(invoice, dataUrl(w, h)));
        QVERIFY(!doc.path.isEmpty());
        // pdfimages -list reports the embedded image at its pixel size, so both source dimensions
        // must appear as space-delimited columns.
        const QString list = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), doc.path });
        QVERIFY2(list.contains(QStringLiteral(" %1 ").arg(w)) && list.contains(QStringLiteral(" %1 ").arg(h)),
                 qPrintable(list));
        // The drawn size shows in the rendered page at 72 dpi as the logo's box.
        const QString png = m_dir.filePath(QStringLiteral("logo-%1").arg(w));
        // At 72 dpi one pixel is one point, so pixel runs measure the drawn size directly.
        // -singlefile writes png + ".png" with no page suffix.
        run(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                          QStringLiteral("-singlefile"), doc.path, png });
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // The logo sits at the top left margin (50, 50 at 72 dpi): its
        // width is the run of its colour along a row, its height along a column.
        auto logoColour = [&](int x, int y) {
            const QColor c = page.pixelColor(x, y);
            // The fill has far more blue than red even after blending, so a blue-minus-red margin
            // above 60 marks logo pixels.
            return c.blue() - c.red() > 60;
        };
        int drawnWidth = 0, drawnHeight = 0;
        // The scan starts 2 pixels inside the logo's left edge at x = 50, so drawnWidth + 2 is the
        // full width; the same holds vertically from y = 50.
        while (logoColour(52 + drawnWidth, 55))
            ++drawnWidth;
        while (logoColour(55, 52 + drawnHeight))
            ++drawnHeight;
        // A one-pixel tolerance absorbs edge anti-aliasing: runs of 157 and 159 both pass for a
        // 160-point box.
        QVERIFY2(std::abs(drawnWidth + 2 - drawnW) <= 1, qPrintable(QString::number(drawnWidth)));
        QVERIFY2(std::abs(drawnHeight + 2 - drawnH) <= 1, qPrintable(QString::number(drawnHeight)));
    }
    // A logo that does not decode gives the company name instead.
    const Document broken = read(m_dir, QStringLiteral("broken.pdf"),
                                 books.pdf(invoice, QStringLiteral("data:image/png;base64,AAAA")));
    // A payload that does not decode as an image must still give a document, with the company name
    // in the logo's place.
    QVERIFY(broken.text.contains(QStringLiteral("Studio Wolk")));
}

void InvoicePdfTest::fileNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    // Each row gives record kind, profile language, number and expected file name. An empty number
    // stands for a draft, which is named "concept".
    QTest::newRow("nl") << "invoice" << "nl" << "2026-001" << "factuur-2026-001.pdf";
    QTest::newRow("en credit") << "credit" << "en" << "2026-004" << "credit-note-2026-004.pdf";
    QTest::newRow("nl credit") << "credit" << "nl" << "2026-004" << "creditfactuur-2026-004.pdf";
    QTest::newRow("draft") << "invoice" << "en" << "" << "invoice-concept.pdf";
    // Spaces and slashes become hyphens: F 2026/001 gives F-2026-001.
    QTest::newRow("odd format") << "invoice" << "nl" << "F 2026/001" << "factuur-F-2026-001.pdf";
    // A run of characters other than ASCII letters and digits, here "//é ", collapses into a
    // single hyphen.
    QTest::newRow("runs of others") << "invoice" << "nl" << "a//é b" << "factuur-a-b.pdf";
}

void InvoicePdfTest::fileNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, language);
    QFETCH(QString, number);
    QFETCH(QString, name);
    // Blank schema records with only the fields under test set are enough for fileName to produce
    // the expected names.
    Record invoice = BusinessSchemas::invoice().blank();
    invoice.set(InvoiceField::Kind, kind);
    // An empty number is stored as null, the way a draft has none.
    invoice.set(InvoiceField::Number, number.isEmpty() ? Value(nullptr) : Value(number));
    Record profile = BusinessSchemas::profile().blank();
    profile.set(ProfileField::InvoiceLanguage, language);
    QCOMPARE(InvoicePdf::fileName(invoice, profile), name);
}

void InvoicePdfTest::winAnsi()
{
    // WinAnsi maps the euro sign to 0x80 and the en dash to 0x96. The narrow no-break space and
    // the thin space both become plain spaces, and the newline is kept.
    QCOMPARE(InvoicePdf::winAnsi(QStringLiteral("€ 1\u202F000\u2009– ok\nx")),
             QByteArray("\x80 1 000 \x96 ok\nx"));
    // Characters with no WinAnsi byte, here an emoji and a CJK character, each become one "?",
    // while the space between them stays.
    QCOMPARE(InvoicePdf::winAnsi(QStringLiteral("😀 中")), QByteArray("? ?"));
    // Latin-1 letters keep their own byte, é being 0xE9.
    QCOMPARE(InvoicePdf::winAnsi(QStringLiteral("café")), QByteArray("caf\xe9"));
}

QTEST_GUILESS_MAIN(InvoicePdfTest)
#include "tst_InvoicePdf.moc"
