#pragma once

// The record kinds of the finance module: bills (store `bills`), payments
// (`payments`, one per paid due date) and categories (`categories`).
//
// Fields are addressed by position; the enums follow the schemas' order.
// Amounts are whole cents.

#include "Record.h"
#include "Schema.h"

#include <QString>
#include <QStringList>

namespace quillor::bills {

enum BillField {
    Id,
    Name,
    Kind,
    AmountCents,
    CategoryId,
    Frequency,
    CustomInterval,
    CustomUnit,
    AnchorDay,
    NextDueDate,
    PaymentMethod,
    Notes,
    Paid,
    Active,
    CreatedAt,
    UpdatedAt,
};

enum PaymentField {
    PaymentId,
    PaymentBillId,
    PaymentBillName,
    PaymentCategoryId,
    PaymentAmountCents,
    PaymentDueDate,
    PaidDate,
    PaymentCreatedAt,
};

enum CategoryField { CategoryRecordId, CategoryName, CategoryColor, BudgetCents, CategoryOrder, CategoryCreatedAt, CategoryUpdatedAt };

struct DefaultCategory {
    QString name;
    QString color;
};

class BillSchemas {
public:
    static constexpr int NameLimit = 100;
    static constexpr int NotesLimit = 2000;
    static constexpr int MethodLimit = 40;
    static constexpr int CategoryNameLimit = 40;
    static constexpr qint64 MaxAmountCents = 100000000;

    static records::Schema bill();
    static records::Schema payment();
    static records::Schema category();
    // Fills the `bills`, `payments` and `categories` slots of the catalogue.
    static void registerKinds();

    // "once", "weekly", ... "custom", in the order offered, and their labels.
    static const QStringList &frequencies();
    static QString frequencyLabel(QStringView frequency);
    // "day", "week", "month", "year".
    static const QStringList &customUnits();
    // The frequency as a row shows it: the label, or for custom bills "Every
    // day", "Every 3 months".
    static QString describeFrequency(const records::Record &bill);
    static const QStringList &paymentMethods();
    static const QList<DefaultCategory> &defaultCategories();
};

} // namespace quillor::bills
