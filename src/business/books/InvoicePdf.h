#pragma once

// The A4 document of an invoice or credit invoice, drawn with libharu in the
// standard Helvetica fonts (WinAnsi): logo or company name and title, the
// two address columns, the information band, the lines table (continued on
// new pages with its header row), the BTW totals, the notes and a footer
// with "n/m" page numbers. Dutch or English after the profile.

#include "Record.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

namespace quillor::business {

struct InvoicePdfInput {
    records::Record invoice;
    records::Record profile;
    std::function<QString(qint64 cents)> money;
    std::function<QString(const QString &isoDate)> date;
    QString logoDataUrl;
    QColor accent { 0x5E, 0x5C, 0xE6 };
};

class InvoicePdf {
public:
    // The PDF's bytes; throws quillor::Error when libharu fails.
    static QByteArray make(const InvoicePdfInput &input);
    // factuur-2026-001.pdf, credit-note-concept.pdf, ...
    static QString fileName(const records::Record &invoice, const records::Record &profile);
    // Text the standard fonts can print: Windows-1252 bytes, "?" for every
    // character outside it (line breaks kept), thin spaces as spaces.
    static QByteArray winAnsi(const QString &text);
};

} // namespace quillor::business
