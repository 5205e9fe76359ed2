/*
 * Renders an invoice or credit note as PDF bytes with libharu, and also builds its file name and
 * the single-byte text that the standard fonts need. make() reads the invoice and profile records
 * and picks Dutch or English texts. It then draws from top to bottom through a Writer, which owns
 * the libharu document, the current page and a shared baseline y that each section lowers. A new
 * page is added whenever the lines table, totals or notes would run too low, and the Writer keeps
 * every page so a last pass can draw the footers and page numbers. Libharu errors are recorded
 * through onError and turned into an exception by check().
 */
#include "InvoicePdf.h"

#include "BooksRules.h"
#include "BusinessSchemas.h"
#include "Error.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <hpdf.h>

#include <cmath>
#include <memory>

namespace quillor::business {

using records::Record;
using records::Value;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A4 in PostScript points. The margins below sit 50 points in from the left, right and top edges,
// and ContentWidth is Right minus Left.
constexpr double PageWidth = 595.28;
constexpr double PageHeight = 841.89;
constexpr double Left = 50;
constexpr double Right = 545.28;
constexpr double Top = 791.89;
constexpr double ContentWidth = 495.28;

struct Rgb {
    double r, g, b;
};
// Colours are 0–1 fractions per channel, the form libharu's RGB fill and stroke calls take.
constexpr Rgb TextColour { 0.11, 0.11, 0.12 };
constexpr Rgb Muted { 0.43, 0.43, 0.45 };
constexpr Rgb Rules { 0.9, 0.9, 0.92 };
constexpr Rgb Band { 0.96, 0.96, 0.97 };

// The two languages' texts.
struct Texts {
    QString invoiceTitle, creditTitle, billTo, number, date, due, reference, credits, description, quantity, price,
        btw, amount, subtotal, reverseCharge, total, korNote, vatId, coc, reverseCell;
    bool dutch;
    QString btwOver(const QString &rate, const QString &base) const
    {
        return dutch ? s("Btw ") + rate + s("% over ") + base : s("VAT ") + rate + s("% on ") + base;
    }
    QString reverseNote(const QString &name, const QString &vat) const
    {
        QString text = (dutch ? s("Btw verlegd naar ") : s("VAT reverse-charged to ")) + name;
        if (!vat.isEmpty())
            text += (dutch ? s(" (btw-nummer ") : s(" (VAT number ")) + vat + s(")");
        return text + s(".");
    }
    // The amount and date arrive already formatted by the caller. The name and number clauses are
    // added only when they are non-empty.
    QString payment(const QString &amount, const QString &date, const QString &iban, const QString &name,
                    const QString &number) const
    {
        QString text = dutch ? s("Graag ") + amount + s(" vóór ") + date + s(" overmaken op ") + iban
                             : s("Please pay ") + amount + s(" before ") + date + s(" to ") + iban;
        if (!name.isEmpty())
            text += dutch ? s(" t.n.v. ") + name : s(" (") + name + s(")");
        if (!number.isEmpty())
            text += dutch ? s(" o.v.v. factuurnummer ") + number : s(", quoting invoice number ") + number;
        return text + s(".");
    }
    QString refund(const QString &amount) const
    {
        return dutch ? s("Het bedrag van ") + amount + s(" wordt verrekend of aan u terugbetaald.")
                     : s("The amount of ") + amount + s(" will be offset or refunded to you.");
    }
};

// Only "en" selects English; any other value, including an empty one, falls back to Dutch. The
// braces fill Texts in member order, so a new field needs its string inserted at the matching
// place in both lists.
Texts textsFor(const QString &language)
{
    if (language == QLatin1String("en"))
        return { s("Invoice"), s("Credit note"), s("Bill to"), s("Invoice number"), s("Invoice date"), s("Due date"),
                 s("Reference"), s("Credit for invoice"), s("Description"), s("Qty"), s("Price"), s("VAT"),
                 s("Amount"), s("Subtotal"), s("VAT reverse charged"), s("Total"),
                 s("Exempt from VAT under the Dutch small business scheme (KOR)."), s("VAT no."), s("CoC"),
                 s("reverse"), false };
    return { s("Factuur"), s("Creditfactuur"), s("Factuur aan"), s("Factuurnummer"), s("Factuurdatum"),
             s("Vervaldatum"), s("Referentie"), s("Creditering van factuur"), s("Omschrijving"), s("Aantal"),
             s("Prijs"), s("Btw"), s("Bedrag"), s("Subtotaal"), s("Btw verlegd"), s("Totaal"),
             s("Vrijgesteld van btw op grond van de kleineondernemersregeling (KOR)."), s("Btw-nr."), s("KvK"),
             s("verlegd"), true };
}

// Rounds to two decimals, strips trailing zeros and a bare point, then uses a decimal comma. So
// 1.5 goes "1.50", "1.5", "1,5"; 10 goes "10.00", "10.", "10"; and -0.001 rounds to -0, whose "-0"
// becomes "0".
QString quantityText(double quantity)
{
    QString text = QString::number(std::round(quantity * 100) / 100, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = s("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Uses up to six significant digits with a decimal comma, so 21 prints "21" and 5.5 prints "5,5".
QString rateText(double rate)
{
    return QString::number(rate, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Libharu's error callback, where data is the Writer's m_error. Only the first error is kept, as a
// hexadecimal error code plus detail code, so a later follow-on error cannot overwrite its cause.
void onError(HPDF_STATUS error, HPDF_STATUS detail, void *data)
{
    auto *status = static_cast<QString *>(data);
    if (status->isEmpty())
        *status = QStringLiteral("PDF error %1/%2").arg(qulonglong(error), 0, 16).arg(qulonglong(detail));
}

// One document being drawn: the current page and baseline, the fonts, and
// the drawing steps the layout uses.
class Writer {
public:
    // Creates the document with onError writing into m_error and compresses all streams. It loads
    // regular and bold Helvetica with WinAnsi encoding, plus a graphics state with 10% fill alpha
    // for tinted rectangles. The closing check() throws if any of these steps recorded an error.
    explicit Writer(const Rgb &accent)
        : m_accent(accent)
    {
        m_doc = HPDF_New(onError, &m_error);
        if (!m_doc)
            throw Error::general(s("Could not make the PDF."));
        HPDF_SetCompressionMode(m_doc, HPDF_COMP_ALL);
        m_regular = HPDF_GetFont(m_doc, "Helvetica", "WinAnsiEncoding");
        m_bold = HPDF_GetFont(m_doc, "Helvetica-Bold", "WinAnsiEncoding");
        m_tint = HPDF_CreateExtGState(m_doc);
        HPDF_ExtGState_SetAlphaFill(m_tint, 0.1);
        check();
    }
    // HPDF_Free releases the document together with the pages, fonts, images and graphics state
    // created from it. None of the handles kept here stay usable after the Writer is gone.
    ~Writer() { HPDF_Free(m_doc); }

    HPDF_Doc doc() const { return m_doc; }
    const QList<HPDF_Page> &pages() const { return m_pages; }
    const Rgb &accent() const { return m_accent; }

    // Throws on any error recorded since construction. The exception carries only a general
    // message, not the libharu codes.
    void check() const
    {
        if (!m_error.isEmpty())
            throw Error::general(s("Could not make the PDF."));
    }

    // Each new page resets the shared baseline y to Top and is recorded in m_pages, which the
    // footer pass walks once drawing ends.
    void newPage()
    {
        m_page = HPDF_AddPage(m_doc);
        HPDF_Page_SetWidth(m_page, HPDF_REAL(PageWidth));
        HPDF_Page_SetHeight(m_page, HPDF_REAL(PageHeight));
        m_pages.append(m_page);
        y = Top;
    }
    // Only switches the drawing target and leaves y untouched, which suits drawing at fixed
    // positions such as the footer.
    void usePage(HPDF_Page page) { m_page = page; }

    // Measures the WinAnsi bytes that would actually be printed. Libharu reports widths in
    // thousandths of the font size, so a width of 500 at size 10 is 5 points. Text that encodes to
    // nothing measures 0.
    double width(const QString &text, double size, bool bold) const
    {
        const QByteArray bytes = InvoicePdf::winAnsi(text);
        if (bytes.isEmpty())
            return 0;
        const HPDF_TextWidth w = HPDF_Font_TextWidth(bold ? m_bold : m_regular,
                                                     reinterpret_cast<const HPDF_BYTE *>(bytes.constData()),
                                                     HPDF_UINT(bytes.size()));
        return double(w.width) * size / 1000.0;
    }

    // Each call sets the fill colour and font and wraps a single TextOut in its own text object.
    // Text that encodes to no bytes draws nothing.
    void text(double x, double baseline, const QString &value, double size, bool bold, const Rgb &colour = TextColour)
    {
        const QByteArray bytes = InvoicePdf::winAnsi(value);
        if (bytes.isEmpty())
            return;
        HPDF_Page_SetRGBFill(m_page, HPDF_REAL(colour.r), HPDF_REAL(colour.g), HPDF_REAL(colour.b));
        HPDF_Page_BeginText(m_page);
        HPDF_Page_SetFontAndSize(m_page, bold ? m_bold : m_regular, HPDF_REAL(size));
        HPDF_Page_TextOut(m_page, HPDF_REAL(x), HPDF_REAL(baseline), bytes.constData());
        HPDF_Page_EndText(m_page);
    }
    // Starts at right minus the measured width; this is how the table's numeric columns and totals
    // line up on fixed right edges.
    void rightText(double right, double baseline, const QString &value, double size, bool bold,
                   const Rgb &colour = TextColour)
    {
        text(right - width(value, size, bold), baseline, value, size, bold, colour);
    }
    // Centres across the full page width, not the content width, always in the regular font.
    void centredText(double baseline, const QString &value, double size, const Rgb &colour)
    {
        text((PageWidth - width(value, size, false)) / 2, baseline, value, size, false, colour);
    }
    // Saves and restores the graphics state around the fill, so neither the tint's alpha nor the
    // fill colour carries over into later drawing.
    void rect(double x, double bottom, double w, double h, const Rgb &colour, bool tinted = false)
    {
        HPDF_Page_GSave(m_page);
        if (tinted)
            HPDF_Page_SetExtGState(m_page, m_tint);
        HPDF_Page_SetRGBFill(m_page, HPDF_REAL(colour.r), HPDF_REAL(colour.g), HPDF_REAL(colour.b));
        HPDF_Page_Rectangle(m_page, HPDF_REAL(x), HPDF_REAL(bottom), HPDF_REAL(w), HPDF_REAL(h));
        HPDF_Page_Fill(m_page);
        HPDF_Page_GRestore(m_page);
    }
    // Draws a horizontal line at height at. The stroke colour and line width stay set on the page
    // afterwards.
    void rule(double x1, double x2, double at, double thickness, const Rgb &colour)
    {
        HPDF_Page_SetRGBStroke(m_page, HPDF_REAL(colour.r), HPDF_REAL(colour.g), HPDF_REAL(colour.b));
        HPDF_Page_SetLineWidth(m_page, HPDF_REAL(thickness));
        HPDF_Page_MoveTo(m_page, HPDF_REAL(x1), HPDF_REAL(at));
        HPDF_Page_LineTo(m_page, HPDF_REAL(x2), HPDF_REAL(at));
        HPDF_Page_Stroke(m_page);
    }
    // The logo drawn with its top at `top`; its drawn height, or -1 when it
    // could not be embedded.
    double logo(const QByteArray &png, double top)
    {
        // A failed load may have put text in m_error through the error handler. Restoring the
        // earlier value and resetting libharu's error lets check() and later calls go on with the
        // logo simply left out.
        const QString before = m_error;
        HPDF_Image image = HPDF_LoadPngImageFromMem(m_doc, reinterpret_cast<const HPDF_BYTE *>(png.constData()),
                                                    HPDF_UINT(png.size()));
        if (!image) {
            m_error = before; // the company name stands in for it
            HPDF_ResetError(m_doc);
            return -1;
        }
        const double w = HPDF_Image_GetWidth(image);
        const double h = HPDF_Image_GetHeight(image);
        // Shrinks to fit a 160 by 56 point box and never enlarges. A 320 by 80 image gives
        // min(0.5, 0.7, 1) = 0.5, so it is drawn 160 by 40 and 40 is returned.
        const double scale = std::min({ 160.0 / w, 56.0 / h, 1.0 });
        // The image is anchored at the left margin, with its bottom at top minus the drawn height.
        HPDF_Page_DrawImage(m_page, image, HPDF_REAL(Left), HPDF_REAL(top - h * scale), HPDF_REAL(w * scale),
                            HPDF_REAL(h * scale));
        return h * scale;
    }

    // Lines of `text` within `maxWidth` at `size`: split at line breaks,
    // then words joined while they fit; a word wider than the line stands
    // alone.
    QStringList wrap(const QString &value, double maxWidth, double size) const
    {
        QStringList lines;
        static const QRegularExpression space(QStringLiteral("\\s+"));
        // Each part between line breaks adds at least one line. An empty part therefore adds an
        // empty line, and blank lines in notes keep their space.
        for (const QString &part : value.split(QLatin1Char('\n'))) {
            const QStringList words = part.split(space, Qt::SkipEmptyParts);
            QString line;
            for (const QString &word : words) {
                const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                // An empty line always accepts the word. This is what places an over-long word on
                // a line of its own instead of dropping it.
                if (line.isEmpty() || width(candidate, size, false) <= maxWidth) {
                    line = candidate;
                } else {
                    lines.append(line);
                    line = word;
                }
            }
            lines.append(line);
        }
        return lines;
    }

    QByteArray bytes()
    {
        // Saving writes the whole document into libharu's memory stream. On failure, check()
        // throws if the error handler has recorded an error.
        if (HPDF_SaveToStream(m_doc) != HPDF_OK)
            check();
        HPDF_UINT32 size = HPDF_GetStreamSize(m_doc);
        // The buffer is sized from the stream, then trimmed to the byte count ReadFromStream
        // reports back through read.
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        HPDF_UINT32 read = size;
        HPDF_ReadFromStream(m_doc, reinterpret_cast<HPDF_BYTE *>(out.data()), &read);
        out.resize(qsizetype(read));
        check();
        return out;
    }

    // The current baseline, shared with make(). Sections draw relative to it and lower it as they
    // go; newPage() puts it back at Top.
    double y = Top;

private:
    HPDF_Doc m_doc = nullptr;
    HPDF_Page m_page = nullptr;
    HPDF_Font m_regular = nullptr;
    HPDF_Font m_bold = nullptr;
    HPDF_ExtGState m_tint = nullptr;
    // Every page in creation order, used for the footer pass.
    QList<HPDF_Page> m_pages;
    // The first libharu error text; empty means no error so far.
    QString m_error;
    Rgb m_accent;
};

// The logo as PNG bytes written by Qt from the decoded image (never the
// stored bytes), on white; empty when it does not decode.
QByteArray logoPng(const QString &dataUrl)
{
    // Only the text after the first comma is base64-decoded. The part before it is checked just
    // for the "data:" prefix, and QImage::fromData detects the image format from the bytes.
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (!dataUrl.startsWith(QLatin1String("data:")) || comma < 0)
        return {};
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(dataUrl.mid(comma + 1).toLatin1()));
    if (decoded.isNull())
        return {};
    // Painting onto an RGB888 image filled with white flattens any transparency onto white, so the
    // PNG handed to libharu carries no alpha channel.
    QImage flat(decoded.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, decoded);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace

// Printable ASCII and the range 0xA0–0xFF map to their own byte, and the code points listed in
// extra map to the single byte beside them. The two thin-space code points become plain spaces and
// line breaks pass through. Anything else, including tabs and other control characters, becomes
// '?'.
QByteArray InvoicePdf::winAnsi(const QString &text)
{
    static const QHash<char32_t, char> extra {
        { 0x20AC, char(0x80) }, { 0x201A, char(0x82) }, { 0x0192, char(0x83) }, { 0x201E, char(0x84) },
        { 0x2026, char(0x85) }, { 0x2020, char(0x86) }, { 0x2021, char(0x87) }, { 0x02C6, char(0x88) },
        { 0x2030, char(0x89) }, { 0x0160, char(0x8A) }, { 0x2039, char(0x8B) }, { 0x0152, char(0x8C) },
        { 0x017D, char(0x8E) }, { 0x2018, char(0x91) }, { 0x2019, char(0x92) }, { 0x201C, char(0x93) },
        { 0x201D, char(0x94) }, { 0x2022, char(0x95) }, { 0x2013, char(0x96) }, { 0x2014, char(0x97) },
        { 0x02DC, char(0x98) }, { 0x2122, char(0x99) }, { 0x0161, char(0x9A) }, { 0x203A, char(0x9B) },
        { 0x0153, char(0x9C) }, { 0x017E, char(0x9E) }, { 0x0178, char(0x9F) },
    };
    QByteArray out;
    // Each character yields exactly one byte, so the input length is a close reservation. toUcs4
    // makes a character outside the BMP a single code point, which then becomes '?'.
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c == 0x202F || c == 0x2009)
            out.append(' ');
        else if (c == '\n')
            out.append('\n');
        else if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
            out.append(char(c));
        else if (const auto it = extra.constFind(c); it != extra.cend())
            out.append(*it);
        else
            out.append('?');
    }
    return out;
}

// Uses English only when the profile language is "en". A draft without a number gets "concept".
// Each run of characters other than letters, digits, underscore, dot and hyphen becomes one
// hyphen, so the number "2026/001" yields "factuur-2026-001.pdf".
QString InvoicePdf::fileName(const Record &invoice, const Record &profile)
{
    const bool english = profile.text(ProfileField::InvoiceLanguage) == QLatin1String("en");
    const bool credit = BooksRules::isCredit(invoice);
    QString name = credit ? (english ? s("credit-note") : s("creditfactuur")) : (english ? s("invoice") : s("factuur"));
    const QString number = invoice.text(InvoiceField::Number);
    name += QLatin1Char('-') + (number.isEmpty() ? s("concept") : number);
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_.\\-]+"));
    name.replace(other, s("-"));
    return name + s(".pdf");
}

QByteArray InvoicePdf::make(const InvoicePdfInput &input)
{
    const Record &invoice = input.invoice;
    const Record &profile = input.profile;
    const Texts t = textsFor(profile.text(ProfileField::InvoiceLanguage));
    const bool credit = BooksRules::isCredit(invoice);
    const QString number = invoice.text(InvoiceField::Number);
    const QString company = profile.text(ProfileField::CompanyName);
    const InvoiceTotals totals = BooksRules::totals(invoice);
    // QColor's fractional channels are already in the 0–1 range Rgb uses.
    const Rgb accent { input.accent.redF(), input.accent.greenF(), input.accent.blueF() };

    Writer w(accent);
    const QString titleWord = credit ? t.creditTitle : t.invoiceTitle;
    // Document info strings go through winAnsi, the same as page text.
    auto info = [&](HPDF_InfoType type, const QString &value) {
        HPDF_SetInfoAttr(w.doc(), type, winAnsi(value).constData());
    };
    // Trimmed so that a draft with no number has no trailing space in its title.
    info(HPDF_INFO_TITLE, (titleWord + QLatin1Char(' ') + number).trimmed());
    info(HPDF_INFO_AUTHOR, company.isEmpty() ? s("Quillor") : company);
    info(HPDF_INFO_CREATOR, s("Quillor"));
    info(HPDF_INFO_PRODUCER, s("Quillor"));

    w.newPage();
    // An alias of the Writer's baseline, so page breaks made through the Writer and the sections
    // below all see the same value.
    double &y = w.y;

    // 1-2. Logo or company name, and the title word.
    double e = y - 28;
    // e marks the bottom of the header block, at least 28 points below the top; a logo taller than
    // that pushes it lower. logoHeight stays -1 when no logo is given, it does not decode, or
    // libharu cannot embed it, and the company name is drawn instead.
    double logoHeight = -1;
    if (!input.logoDataUrl.isEmpty()) {
        const QByteArray png = logoPng(input.logoDataUrl);
        if (!png.isEmpty())
            logoHeight = w.logo(png, y);
    }
    if (logoHeight >= 0)
        e = std::min(e, y - logoHeight);
    else if (!company.isEmpty())
        w.text(Left, y - 20, company, 18, true);
    // The title word is right-aligned in the accent colour whether or not a logo was drawn.
    w.rightText(Right, y - 22, titleWord, 26, true, accent);
    y = e - 30;

    // 3. Address columns.
    double left = y;
    // The client column at the left margin and the company column at half the page width plus 40
    // each lower their own baseline, left and right. Blank address lines are skipped in both
    // columns.
    w.text(Left, left, t.billTo.toUpper(), 8, true, Muted);
    left -= 15;
    w.text(Left, left, invoice.text(InvoiceField::ClientName), 11, true);
    left -= 14;
    for (const QString &line : invoice.text(InvoiceField::ClientAddress).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        w.text(Left, left, line, 10, false);
        left -= 14;
    }
    if (!invoice.text(InvoiceField::ClientBtwNumber).isEmpty()) {
        w.text(Left, left, t.vatId + QLatin1Char(' ') + invoice.text(InvoiceField::ClientBtwNumber), 10, false, Muted);
        left -= 14;
    }
    double right = y;
    const double rightX = PageWidth / 2 + 40;
    if (!company.isEmpty()) {
        w.text(rightX, right, company, 11, true);
        right -= 15;
    }
    QStringList companyLines;
    for (const QString &line : profile.text(ProfileField::Address).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            companyLines.append(line);
    }
    for (int field : { int(ProfileField::Email), int(ProfileField::Phone), int(ProfileField::Website) }) {
        if (!profile.text(field).isEmpty())
            companyLines.append(profile.text(field));
    }
    if (!profile.text(ProfileField::KvkNumber).isEmpty())
        companyLines.append(t.coc + QLatin1Char(' ') + profile.text(ProfileField::KvkNumber));
    if (!profile.text(ProfileField::BtwNumber).isEmpty())
        companyLines.append(t.vatId + QLatin1Char(' ') + profile.text(ProfileField::BtwNumber));
    if (!profile.text(ProfileField::Iban).isEmpty()) {
        QString iban = s("IBAN ") + profile.text(ProfileField::Iban);
        if (!profile.text(ProfileField::Bic).isEmpty())
            iban += s(" · BIC ") + profile.text(ProfileField::Bic);
        companyLines.append(iban);
    }
    for (const QString &line : companyLines) {
        w.text(rightX, right, line, 10, false, Muted);
        right -= 14;
    }
    // The information band starts 26 points below whichever column ran longer.
    y = std::min(left, right) - 26;

    // 4. Information band.
    QList<std::pair<QString, QString>> cells { { t.number, number.isEmpty() ? s("CONCEPT") : number },
                                               { t.date, input.date(invoice.text(InvoiceField::IssueDate)) } };
    // Credit notes show no due date, and their reference is labelled as the invoice being
    // credited. The band therefore holds two to four cells.
    if (!credit)
        cells.append({ t.due, input.date(invoice.text(InvoiceField::DueDate)) });
    if (!invoice.text(InvoiceField::Reference).isEmpty())
        cells.append({ credit ? t.credits : t.reference, invoice.text(InvoiceField::Reference) });
    w.rect(Left, y - 46, ContentWidth, 46, Band);
    // Splits the band evenly: with four cells each is 495.28 / 4 = 123.82 points wide, and its
    // text is indented 14 points inside.
    const double cellWidth = ContentWidth / double(cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        const double x = Left + 14 + i * cellWidth;
        w.text(x, y - 17, cells[i].first.toUpper(), 7.5, true, Muted);
        w.text(x, y - 33, cells[i].second, 10.5, true);
    }
    // Moves past the 46-point band plus a 28-point gap.
    y = y - 46 - 28;

    // 5-6. The lines table.
    auto header = [&] {
        // The header row is a tinted accent band running from 8 points below to 16 above the
        // baseline. Its labels are right-aligned on the same column edges the line cells use. It
        // lowers y by 28 and is repeated at the top of each continuation page.
        w.rect(Left, y - 8, ContentWidth, 24, accent, true);
        w.text(60, y, t.description, 8.5, true, accent);
        w.rightText(295.28, y, t.quantity, 8.5, true, accent);
        w.rightText(385.28, y, t.price, 8.5, true, accent);
        w.rightText(465.28, y, t.btw, 8.5, true, accent);
        w.rightText(535.28, y, t.amount, 8.5, true, accent);
        y -= 28;
    };
    header();
    for (const Value &value : invoice.list(InvoiceField::Lines)) {
        const Record line = value.toRecord();
        const QString description = line.text(InvoiceLineField::Description);
        // An empty description prints a dash, so the row still has one line. The description
        // column is 185.28 points wide.
        const QStringList wrapped = w.wrap(description.isEmpty() ? s("—") : description, 185.28, 10);
        // The row height is 13 points per wrapped line plus 10. If drawing the row would pass 170
        // points from the page bottom, it goes to a new page under a repeated header.
        const double h = wrapped.size() * 13 + 10;
        if (y - h < 170) {
            w.newPage();
            header();
        }
        for (int i = 0; i < wrapped.size(); ++i)
            w.text(60, y - i * 13, wrapped[i], 10, false);
        w.rightText(295.28, y, quantityText(line.number(InvoiceLineField::Quantity)), 10, false);
        w.rightText(385.28, y, input.money(line.integer(InvoiceLineField::UnitPriceCents)), 10, false);
        // For a reverse-charged line, the rate column shows the reverse-charge word instead of a
        // rate.
        w.rightText(465.28, y,
                    line.boolean(InvoiceLineField::ReverseCharge)
                        ? t.reverseCell
                        : rateText(line.number(InvoiceLineField::BtwRate)) + s("%"),
                    10, false, Muted);
        w.rightText(535.28, y, input.money(BooksRules::lineAmount(line)), 10, false);
        // After a row of n lines, y drops by n*13+6, the separator is drawn 2 points above that,
        // and y drops 12 more. A two-line row therefore lowers y by 44 in all.
        y -= wrapped.size() * 13 + 6;
        w.rule(Left, Right, y + 2, 0.5, Rules);
        y -= 12;
    }

    // 7. Totals.
    if (y < 220)
        w.newPage();
    // Totals begin on a fresh page when fewer than 220 points remained, which keeps subtotal, BTW
    // rows and total together. Then comes a 6-point gap.
    y -= 6;
    // Each totals row puts its label right-aligned at 395.28 and its amount on the table's last
    // column edge, with rows 16 points apart.
    auto row = [&](const QString &label, const QString &amount) {
        w.rightText(395.28, y, label, 10, false, Muted);
        w.rightText(535.28, y, amount, 10, false);
        y -= 16;
    };
    row(t.subtotal, input.money(totals.netCents));
    // A reverse-charged group shows its base with a zero amount. Other groups get a row when their
    // rate is above zero or there are several groups, so an invoice whose only group is at 0%
    // shows just subtotal and total.
    for (const BtwGroup &group : totals.groups) {
        if (group.reverseCharge)
            row(t.reverseCharge + s(" (") + input.money(group.baseCents) + s(")"), input.money(0));
        else if (group.rate > 0 || totals.groups.size() > 1)
            row(t.btwOver(rateText(group.rate), input.money(group.baseCents)), input.money(group.btwCents));
    }
    y -= 2;
    // The rule runs from the label area to the right margin, 12 points above the total's baseline
    // once the 2-point step is taken.
    w.rule(285.28, Right, y + 12, 1, TextColour);
    y -= 4;
    w.rightText(395.28, y, t.total, 12, true);
    w.rightText(535.28, y, input.money(totals.grossCents), 12, true);
    y -= 20;
    y -= 18;

    // 8. Notes.
    QStringList paragraphs;
    // Notes come in a fixed order: the reverse-charge statement, the KOR exemption, then either
    // the refund sentence for a credit note or the payment request when an IBAN is set, and
    // finally the invoice's own notes.
    if (totals.reverseCharge)
        paragraphs.append(t.reverseNote(invoice.text(InvoiceField::ClientName),
                                        invoice.text(InvoiceField::ClientBtwNumber)));
    if (profile.boolean(ProfileField::Kor))
        paragraphs.append(t.korNote);
    if (credit)
        paragraphs.append(t.refund(input.money(std::abs(totals.grossCents))));
    else if (!profile.text(ProfileField::Iban).isEmpty())
        paragraphs.append(t.payment(input.money(totals.grossCents), input.date(invoice.text(InvoiceField::DueDate)),
                                    profile.text(ProfileField::Iban), company, number));
    if (!invoice.text(InvoiceField::Notes).isEmpty())
        paragraphs.append(invoice.text(InvoiceField::Notes));
    // Each wrapped line checks for room on its own, so a paragraph can continue on the next page.
    // The 80-point limit keeps text above the footer rule at 44.
    for (const QString &paragraph : paragraphs) {
        for (const QString &line : w.wrap(paragraph, ContentWidth, 10)) {
            if (y < 80)
                w.newPage();
            w.text(Left, y, line, 10, false);
            y -= 14;
        }
        y -= 4;
    }

    // 9. Footer on every page, with page numbers once their count is known.
    QStringList footerLines;
    // Builds up to two centred footer lines: the profile's footer text, then company, CoC, VAT
    // number and IBAN joined with dots.
    if (!profile.text(ProfileField::InvoiceFooter).isEmpty())
        footerLines.append(profile.text(ProfileField::InvoiceFooter));
    QStringList parts;
    if (!company.isEmpty())
        parts.append(company);
    if (!profile.text(ProfileField::KvkNumber).isEmpty())
        parts.append(t.coc + QLatin1Char(' ') + profile.text(ProfileField::KvkNumber));
    if (!profile.text(ProfileField::BtwNumber).isEmpty())
        parts.append(t.vatId + QLatin1Char(' ') + profile.text(ProfileField::BtwNumber));
    if (!profile.text(ProfileField::Iban).isEmpty())
        parts.append(s("IBAN ") + profile.text(ProfileField::Iban));
    if (!parts.isEmpty())
        footerLines.append(parts.join(s("  ·  ")));
    // The footer is drawn after all content so the page count is final. A copy of the page list is
    // walked while usePage switches the drawing target.
    const QList<HPDF_Page> pages = w.pages();
    for (int i = 0; i < pages.size(); ++i) {
        w.usePage(pages[i]);
        w.rule(Left, Right, 44, 0.5, Rules);
        const double lineY[] = { 30, 19 };
        // lineY holds two baselines, matching the at most two entries footerLines can have.
        for (int l = 0; l < footerLines.size() && l < 2; ++l)
            w.centredText(lineY[l], footerLines[l], 8, Muted);
        // Page numbers appear only on documents with more than one page, right-aligned on the
        // first footer line's baseline.
        if (pages.size() > 1)
            w.rightText(Right, 30, QStringLiteral("%1/%2").arg(i + 1).arg(pages.size()), 8, false, Muted);
    }
    // Catches drawing errors before saving; bytes() checks again after the save.
    w.check();
    return w.bytes();
}

} // namespace quillor::business
