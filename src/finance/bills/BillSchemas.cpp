/*
 * Defines the record schemas for bills, payments and categories and registers them with the
 * catalogue under the kinds "bills", "payments" and "categories". It also provides the fixed lists
 * the UI offers: frequencies and their labels, custom units, payment methods and default
 * categories. Each schema and list is built once in a function-local static and returned from it.
 * Fields are read by position through the header's enums, so each schema's entry order has to
 * match its enum.
 */
#include "BillSchemas.h"

#include "Catalogue.h"

namespace quillor::bills {

using records::Schema;
using records::Type;

Schema BillSchemas::bill()
{
    // Entry order matches BillField. Inserting a field shifts every later index that the enum
    // addresses.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the bill a name."))
                .max(NameLimit, QStringLiteral("Keep the name under 100 characters.")) },
        { "kind", Type::choice({ QStringLiteral("bill"), QStringLiteral("subscription") }).withDefault(QStringLiteral("bill")) },
        { "amountCents",
            Type::integer().min(0, QStringLiteral("Enter an amount.")).max(MaxAmountCents, QStringLiteral("That amount is too large.")) },
        { "categoryId", Type::text().orNull() },
        { "frequency", Type::choice(frequencies()).withDefault(QStringLiteral("monthly")) },
        { "customInterval",
            Type::integer().min(1, QStringLiteral("Use 1 or more.")).max(365, QStringLiteral("Use 365 or less.")).withDefault(1) },
        { "customUnit", Type::choice(customUnits()).withDefault(QStringLiteral("month")) },
        { "anchorDay", Type::integer().range(1, 31).orNull() },
        { "nextDueDate", Type::date().message(QStringLiteral("Pick the next due date.")) },
        { "paymentMethod", Type::text().trimmed().max(MethodLimit).withDefault(QString()) },
        { "notes",
            Type::text().trimmed().max(NotesLimit, QStringLiteral("Notes can be at most 2000 characters.")).withDefault(QString()) },
        { "paid", Type::boolean().withDefault(false) },
        { "active", Type::boolean().withDefault(true) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

Schema BillSchemas::payment()
{
    // Entry order matches PaymentField, including the dueDate and paidDate positions that the
    // sorting code reads.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "billId", Type::text().min(1) },
        { "billName", Type::text().withDefault(QString()) },
        { "categoryId", Type::text().orNull() },
        { "amountCents", Type::integer().min(0) },
        { "dueDate", Type::date() },
        { "paidDate", Type::date() },
        { "createdAt", Type::timestamp() },
    };
    return schema;
}

Schema BillSchemas::category()
{
    // Entry order matches CategoryField. The default colour is the same one the "Other" default
    // category uses.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the category a name."))
                .max(CategoryNameLimit, QStringLiteral("Keep the name under 40 characters.")) },
        { "color",
            Type::text()
                .pattern(QStringLiteral("#[0-9A-Fa-f]{6}"), QStringLiteral("Choose one of the colours."))
                .withDefault(QStringLiteral("#8E8E93")) },
        { "budgetCents", Type::integer().min(0).orNull() },
        { "order", Type::number().withDefault(0) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

// Each call registers all three schemas through the catalogue's registerSchema.
void BillSchemas::registerKinds()
{
    records::Catalogue::registerSchema(u"bills", bill());
    records::Catalogue::registerSchema(u"payments", payment());
    records::Catalogue::registerSchema(u"categories", category());
}

const QStringList &BillSchemas::frequencies()
{
    // Position matters: frequencyLabel reads the label at the same index in its parallel list.
    static const QStringList list {
        QStringLiteral("once"), QStringLiteral("weekly"), QStringLiteral("biweekly"),
        QStringLiteral("monthly"), QStringLiteral("bimonthly"), QStringLiteral("quarterly"),
        QStringLiteral("halfyearly"), QStringLiteral("yearly"), QStringLiteral("custom"),
    };
    return list;
}

QString BillSchemas::frequencyLabel(QStringView frequency)
{
    static const QStringList labels {
        QStringLiteral("One-off"), QStringLiteral("Every week"), QStringLiteral("Every 2 weeks"),
        QStringLiteral("Every month"), QStringLiteral("Every 2 months"), QStringLiteral("Every quarter"),
        QStringLiteral("Every 6 months"), QStringLiteral("Every year"), QStringLiteral("Custom"),
    };
    // The labels are indexed in parallel with frequencies(). For example, "quarterly" is at index
    // 5, giving "Every quarter". An unknown frequency gives an empty string.
    const qsizetype at = frequencies().indexOf(frequency.toString());
    return at < 0 ? QString() : labels.at(at);
}

const QStringList &BillSchemas::customUnits()
{
    static const QStringList list { QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                                    QStringLiteral("year") };
    return list;
}

QString BillSchemas::describeFrequency(const records::Record &bill)
{
    const QString frequency = bill.text(Frequency);
    if (frequency != QLatin1String("custom"))
        return frequencyLabel(frequency);
    const qint64 interval = bill.integer(CustomInterval);
    const QString unit = bill.text(CustomUnit);
    // Interval 1 gives "Every week". Interval 3 with unit "month" gives "Every 3 months", because
    // the plural is formed by appending "s" to the unit.
    return interval == 1 ? QStringLiteral("Every ") + unit : QStringLiteral("Every %1 %2s").arg(interval).arg(unit);
}

const QStringList &BillSchemas::paymentMethods()
{
    static const QStringList list {
        QStringLiteral("Direct debit"), QStringLiteral("Bank transfer"), QStringLiteral("iDEAL"),
        QStringLiteral("Credit card"), QStringLiteral("Debit card"), QStringLiteral("PayPal"),
        QStringLiteral("Cash"), QStringLiteral("Other"),
    };
    return list;
}

const QList<DefaultCategory> &BillSchemas::defaultCategories()
{
    static const QList<DefaultCategory> list {
        { QStringLiteral("Housing"), QStringLiteral("#0A84FF") },
        { QStringLiteral("Utilities"), QStringLiteral("#FF9F0A") },
        { QStringLiteral("Insurance"), QStringLiteral("#30D158") },
        { QStringLiteral("Subscriptions"), QStringLiteral("#BF5AF2") },
        { QStringLiteral("Phone & internet"), QStringLiteral("#64D2FF") },
        { QStringLiteral("Transport"), QStringLiteral("#FF453A") },
        { QStringLiteral("Taxes"), QStringLiteral("#FFD60A") },
        { QStringLiteral("Other"), QStringLiteral("#8E8E93") },
    };
    return list;
}

} // namespace quillor::bills
