/*
 * Builds the field schemas of the business record kinds and registers six of them with the records
 * catalogue under their store names. Each schema is built once, into a function-local static, on
 * its first call. The order of fields in each initializer must match the position enums in the
 * header, because records are read by position, so a field added or moved here needs the same
 * change in its enum. invoiceLine is not registered on its own; it is the element type of an
 * invoice's lines. Shared helpers keep percentages and timestamps alike, and the choice fields
 * take their values from the static lists at the end.
 */
#include "BusinessSchemas.h"

#include "Catalogue.h"
#include "FieldTypes.h"

#include <QRegularExpression>

namespace quillor::business {

using records::FieldTypes;
using records::Record;
using records::Schema;
using records::Type;

namespace {

// Turns a UTF-8 literal into a QString for messages, defaults and choice values.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The type of every createdAt and updatedAt field below.
Type moment()
{
    return Type::timestamp();
}

// A percentage limited to 0 through 100. It is used for each entry of the profile's btwRates and
// for the btwRate of invoice lines and expenses.
Type rate()
{
    return Type::number().range(0, 100);
}

} // namespace

Schema BusinessSchemas::profile()
{
    // The id is a literal with the same default, so this kind holds only the record "profile".
    // invoiceNumberFormat is trimmed and must be 1 to 40 characters that pass hasNumberToken: the
    // default "{YYYY}-{NNN}" passes, while "{YYYY}" alone fails with the token message. btwRates
    // needs at least one rate, each one checked by rate(). yearlyHoursTarget is capped at
    // MaxYearlyHours, 366 × 24 = 8784 hours.
    static const Schema schema {
        { "id", Type::literal(s("profile")).withDefault(s("profile")) },
        { "companyName", FieldTypes::trimmedText(120) },
        { "address", FieldTypes::trimmedText(500) },
        { "email", FieldTypes::trimmedText(200) },
        { "phone", FieldTypes::trimmedText(60) },
        { "website", FieldTypes::trimmedText(200) },
        { "kvkNumber", FieldTypes::trimmedText(20) },
        { "btwNumber", FieldTypes::trimmedText(20) },
        { "iban", FieldTypes::trimmedText(40) },
        { "bic", FieldTypes::trimmedText(15) },
        { "logoFileId", FieldTypes::link() },
        { "paymentTermDays",
            Type::integer()
                .range(0, 365)
                .message(s("Use a number of days from 0 to 365."))
                .withDefault(14) },
        { "invoiceNumberFormat",
            Type::text()
                .trimmed()
                .min(1)
                .max(40)
                .check([](const records::Value &value) { return hasNumberToken(value.textView()); },
                    s("Include {N}, {NN}, {NNN} or {NNNN} for the number."))
                .withDefault(s("{YYYY}-{NNN}")) },
        { "btwRates",
            Type::list(rate())
                .min(1)
                .message(s("List rates like 21, 9, 0."))
                .withDefault(QVariantList { 21, 9, 0 }) },
        { "kor", Type::boolean().withDefault(false) },
        { "invoiceLanguage", Type::choice(invoiceLanguages()).withDefault(s("nl")) },
        { "invoiceFooter", FieldTypes::trimmedText(500) },
        { "defaultHourlyRateCents",
            Type::integer().min(0).message(s("Not a valid amount.")).withDefault(0) },
        { "yearlyHoursTarget",
            Type::integer()
                .range(0, MaxYearlyHours)
                .message(s("Use a whole number of hours."))
                .withDefault(1225) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// hourlyRateCents may be null or a non-negative integer. The profile's defaultHourlyRateCents, by
// contrast, is never null and defaults to 0.
Schema BusinessSchemas::client()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(120, s("Give the client a name.")) },
        { "contactPerson", FieldTypes::trimmedText(120) },
        { "email", FieldTypes::trimmedText(200) },
        { "phone", FieldTypes::trimmedText(60) },
        { "address", FieldTypes::trimmedText(500) },
        { "btwNumber", FieldTypes::trimmedText(20) },
        { "hourlyRateCents",
            Type::integer().min(0).message(s("The hourly rate is not a valid amount.")).orNull() },
        { "notes", FieldTypes::optionalText(5000) },
        { "archived", Type::boolean().withDefault(false) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// minutes ranges from 0 to MaxMinutes, which is 7 × 1440 = 10080, the minutes in seven days.
// startedAt may be null, and billable defaults to true.
Schema BusinessSchemas::timeEntry()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "clientId", FieldTypes::link() },
        { "project", FieldTypes::trimmedText(120) },
        { "description", FieldTypes::trimmedText(500) },
        { "date", Type::date() },
        { "minutes", Type::integer().range(0, MaxMinutes).withDefault(0) },
        { "billable", Type::boolean().withDefault(true) },
        { "startedAt", Type::timestamp().orNull() },
        { "invoiceId", FieldTypes::link() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// size must be a non-negative integer; name and type are plain text of up to 200 and 100
// characters, and are not trimmed.
Schema BusinessSchemas::file()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", Type::text().max(200) },
        { "type", Type::text().max(100) },
        { "size", Type::integer().min(0) },
        { "dataUrl", FieldTypes::dataAddress() },
        { "createdAt", moment() },
    };
    return schema;
}

// quantity may be negative, down to -MaxQuantity (−1,000,000). unitPriceCents has no bounds, and
// btwRate defaults to 21.
Schema BusinessSchemas::invoiceLine()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "description", FieldTypes::optionalText(500) },
        { "quantity", Type::number().range(-MaxQuantity, MaxQuantity) },
        { "unitPriceCents", Type::integer() },
        { "btwRate", rate().withDefault(21) },
        { "reverseCharge", Type::boolean().withDefault(false) },
        { "timeEntryIds", FieldTypes::links() },
    };
    return schema;
}

// Calling invoiceLine() here builds the line schema first, so each element of lines is checked
// against it. number, year and sequence may be null; a sequence that is set must be at least 1.
// kind and status accept only the entries of invoiceKinds and invoiceStatuses.
Schema BusinessSchemas::invoice()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "kind", Type::choice(invoiceKinds()).withDefault(s("invoice")) },
        { "number", Type::text().orNull() },
        { "year", Type::integer().orNull() },
        { "sequence", Type::integer().min(1).orNull() },
        { "creditsInvoiceId", FieldTypes::link() },
        { "clientId", FieldTypes::link() },
        { "clientName", FieldTypes::trimmedText(120) },
        { "clientAddress", FieldTypes::trimmedText(500) },
        { "clientBtwNumber", FieldTypes::trimmedText(20) },
        { "reference", FieldTypes::trimmedText(120) },
        { "issueDate", Type::date() },
        { "dueDate", Type::date() },
        { "lines", Type::list(Type::object(invoiceLine())).withDefault(QVariantList {}) },
        { "status", Type::choice(invoiceStatuses()).withDefault(s("draft")) },
        { "sentAt", Type::timestamp().orNull() },
        { "paidDate", Type::date().orNull() },
        { "notes", FieldTypes::optionalText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Besides the field rules, refine adds a rule over the whole record. Its failure message is
// reported with the field name "btwCents". btwRate may be null and defaults to 21.
Schema BusinessSchemas::expense()
{
    static const Schema schema = Schema {
        { "id", FieldTypes::id() },
        { "date", Type::date() },
        { "supplier", FieldTypes::trimmedText(120) },
        { "description", FieldTypes::trimmedText(500) },
        { "category", Type::text().trimmed().max(60).withDefault(s("Other")) },
        { "amountCents", Type::integer().min(0) },
        { "btwCents", Type::integer().min(0).message(s("The BTW is not a valid amount.")).withDefault(0) },
        { "btwRate", rate().nullable().withDefault(21) },
        { "paymentId", FieldTypes::link() },
        { "receiptFileId", FieldTypes::link() },
        { "notes", FieldTypes::optionalText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    }.refine([](const Record &expense) {
        // The rule reads fields by position, so AmountCents (5) and BtwCents (6) must stay in step
        // with the order above. For example, an amount of 1000 with BTW of 210 passes, while BTW
        // of 1210 is rejected.
        return expense.integer(ExpenseField::BtwCents) <= expense.integer(ExpenseField::AmountCents);
    }, s("The BTW cannot be more than the amount."), s("btwCents"));
    return schema;
}

// The profile is registered under "bizProfile", and likewise for the others. The line schema is
// not registered, since it exists only inside an invoice.
void BusinessSchemas::registerKinds()
{
    using records::Catalogue;
    Catalogue::registerSchema(u"bizProfile", profile());
    Catalogue::registerSchema(u"bizClients", client());
    Catalogue::registerSchema(u"bizTimeEntries", timeEntry());
    Catalogue::registerSchema(u"bizFiles", file());
    Catalogue::registerSchema(u"bizInvoices", invoice());
    Catalogue::registerSchema(u"bizExpenses", expense());
}

bool BusinessSchemas::hasNumberToken(QStringView format)
{
    // Compiled once. It matches an opening brace, one or more N's and a closing brace, so a run of
    // any length counts, "{NNNNN}" included.
    static const QRegularExpression token(QStringLiteral("\\{N+\\}"));
    return token.match(format.toString()).hasMatch();
}

// The choice types above take their allowed values from these lists. A value removed from a list
// is no longer accepted for that field.
const QStringList &BusinessSchemas::invoiceKinds()
{
    static const QStringList list { s("invoice"), s("credit") };
    return list;
}

const QStringList &BusinessSchemas::invoiceStatuses()
{
    static const QStringList list { s("draft"), s("sent"), s("paid"), s("credited") };
    return list;
}

const QStringList &BusinessSchemas::invoiceLanguages()
{
    static const QStringList list { s("nl"), s("en") };
    return list;
}

// The expense schema does not use this list: category is free text of up to 60 characters, and its
// default "Other" is also the last entry here.
const QStringList &BusinessSchemas::expenseCategories()
{
    static const QStringList list { s("Office & supplies"), s("Software & subscriptions"),
        s("Hardware"), s("Travel"), s("Car"), s("Phone & internet"), s("Training"), s("Marketing"),
        s("Insurance"), s("Accountant"), s("Other") };
    return list;
}

} // namespace quillor::business
