#pragma once

// Record kinds of the freelance business: the profile (`bizProfile`, the
// single record "profile"), clients (`bizClients`), time entries
// (`bizTimeEntries`), business files (`bizFiles`: the logo, receipts),
// invoices and credit invoices (`bizInvoices`) with their lines, and
// expenses (`bizExpenses`).
//
// Fields are addressed by position; each enum follows its schema's field
// order and ends with Count, the number of fields. Amounts are whole cents,
// durations whole minutes, BTW rates percentages.

#include "Record.h"
#include "Schema.h"

#include <QStringList>

namespace quillor::business {

namespace ProfileField {
enum Position : int {
    Id,
    CompanyName,
    Address,
    Email,
    Phone,
    Website,
    KvkNumber,
    BtwNumber,
    Iban,
    Bic,
    LogoFileId,
    PaymentTermDays,
    InvoiceNumberFormat,
    BtwRates,
    Kor,
    InvoiceLanguage,
    InvoiceFooter,
    DefaultHourlyRateCents,
    YearlyHoursTarget,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace ClientField {
enum Position : int {
    Id,
    Name,
    ContactPerson,
    Email,
    Phone,
    Address,
    BtwNumber,
    HourlyRateCents,
    Notes,
    Archived,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace TimeEntryField {
enum Position : int {
    Id,
    ClientId,
    Project,
    Description,
    Date,
    Minutes,
    Billable,
    StartedAt,
    InvoiceId,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace BusinessFileField {
enum Position : int { Id, Name, Type, Size, DataUrl, CreatedAt, Count };
}

namespace InvoiceField {
enum Position : int {
    Id,
    Kind,
    Number,
    Year,
    Sequence,
    CreditsInvoiceId,
    ClientId,
    ClientName,
    ClientAddress,
    ClientBtwNumber,
    Reference,
    IssueDate,
    DueDate,
    Lines,
    Status,
    SentAt,
    PaidDate,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace InvoiceLineField {
enum Position : int {
    Id,
    Description,
    Quantity,
    UnitPriceCents,
    BtwRate,
    ReverseCharge,
    TimeEntryIds,
    Count
};
}

namespace ExpenseField {
enum Position : int {
    Id,
    Date,
    Supplier,
    Description,
    Category,
    AmountCents,
    BtwCents,
    BtwRate,
    PaymentId,
    ReceiptFileId,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

class BusinessSchemas {
public:
    static constexpr int MaxMinutes = 7 * 1440;
    static constexpr int MaxYearlyHours = 366 * 24;
    static constexpr double MaxQuantity = 1000000;

    static records::Schema profile();
    static records::Schema client();
    static records::Schema timeEntry();
    static records::Schema file();
    static records::Schema invoice();
    static records::Schema invoiceLine();
    static records::Schema expense();

    // Fills the catalogue slots of the six business kinds.
    static void registerKinds();

    // True when an invoice number format holds a token of N's ("{NNN}").
    static bool hasNumberToken(QStringView format);

    static const QStringList &invoiceKinds(); // invoice, credit
    static const QStringList &invoiceStatuses(); // draft, sent, paid, credited
    static const QStringList &invoiceLanguages(); // nl, en
    static const QStringList &expenseCategories();
};

} // namespace quillor::business
