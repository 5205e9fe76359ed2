/*
 * Keeps bills, their payments and the finance categories in one combined store and applies every
 * edit as a change set that is committed, or restored for undo, in one step. Each bill edit first
 * goes through a whitelist of editable fields. The schedule anchor is worked out again only when
 * due date, frequency or unit changes. markPaid and undoPayment change the payment list and the
 * bill's due date together. A per-bill map of latest payments is built on first use and dropped
 * whenever the payments change. Default categories are seeded through addDefaults, and later added
 * again on request by addSuggestedCategories. Each method that writes, except the restore and
 * import calls, checks requireKey() first.
 */
#include "FinanceStore.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "Conventions.h"
#include "ChangeSet.h"
#include "DefaultRecords.h"
#include "Error.h"
#include "Formats.h"
#include "ManualOrder.h"

#include <QSet>

namespace quillor::bills {

using collections::ChangeSet;
using collections::CollectionKind;
using collections::ManualOrder;
using records::Record;
using records::Value;

namespace {

// Ascending by the numeric order field.
bool categoriesByOrder(const Record &a, const Record &b)
{
    return a.number(CategoryOrder) < b.number(CategoryOrder);
}

// Listed in the same order as the Kind enum values: bills 0, payments 1, categories 2. Only
// categories get a comparator and a sort key, both taken from their order field.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("bills"), BillSchemas::bill(), {}, QStringLiteral("bill") },
        { QStringLiteral("payments"), BillSchemas::payment(), {}, QStringLiteral("payment") },
        { QStringLiteral("categories"), BillSchemas::category(), categoriesByOrder, QStringLiteral("category"),
          [](const Record &category) { return collections::SortKey { category.number(CategoryOrder), 0, 0, 0 }; } },
    };
}

// Fields such as paid, anchorDay, id and the timestamps are missing on purpose, so bill edits from
// callers cannot set them.
const QStringList EditableBillFields {
    QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("amountCents"), QStringLiteral("categoryId"),
    QStringLiteral("frequency"), QStringLiteral("customInterval"), QStringLiteral("customUnit"),
    QStringLiteral("nextDueDate"), QStringLiteral("paymentMethod"), QStringLiteral("notes"), QStringLiteral("active"),
};

// Copies only whitelisted names. For example {"categoryId": "", "paid": true} becomes
// {"categoryId": null}.
QVariantMap editable(const QVariantMap &fields)
{
    QVariantMap result;
    for (const QString &name : EditableBillFields) {
        const auto it = fields.constFind(name);
        if (it != fields.cend())
            result.insert(name, it.value());
    }
    // "No category" is no value.
    const auto category = result.constFind(QStringLiteral("categoryId"));
    if (category != result.cend() && category->toString().isEmpty())
        result.insert(QStringLiteral("categoryId"), QVariant::fromValue(nullptr));
    return result;
}

QVariant anchorOf(const QVariantMap &bill)
{
    const std::optional<int> anchor = BillRules::anchorFor(bill.value(QStringLiteral("frequency")).toString(),
                                                           bill.value(QStringLiteral("customUnit")).toString(),
                                                           settings::CalendarDate::toDate(bill.value(QStringLiteral("nextDueDate")).toString()));
    // Null when BillRules gives no anchor for the frequency, unit and due date.
    return anchor ? QVariant(*anchor) : QVariant::fromValue(nullptr);
}

} // namespace

FinanceStore::FinanceStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                           QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    // Registers the bill record kinds before any records are built.
    BillSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load finance data."));
    // New or removed payments make the cached latest payments wrong, so the cache is dropped and
    // built again on the next read.
    connect(this, &CombinedStore::itemsChanged, this, [this](int kind) {
        if (kind == PaymentsKind) {
            m_latestKnown = false;
            m_latestPayments.clear();
        }
    });
    addDefaults({ CategoriesKind, QStringLiteral("financeCategoriesSeeded"), [this] {
                     QList<Record> categories;
                     const QString now = this->clock().nowIso();
                     int order = 0;
                     for (const DefaultCategory &seed : BillSchemas::defaultCategories()) {
                         // The ids come from DefaultRecords::idFor with the "default-" prefix and
                         // the category name, so seeding gives the same id each time. The order
                         // starts at 1.
                         categories.append(BillSchemas::category().fromVariantStrict({
                             { QStringLiteral("id"), collections::DefaultRecords::idFor(u"default-", seed.name) },
                             { QStringLiteral("name"), seed.name },
                             { QStringLiteral("color"), seed.color },
                             { QStringLiteral("order"), ++order },
                             { QStringLiteral("createdAt"), now },
                             { QStringLiteral("updatedAt"), now },
                         }));
                     }
                     return categories;
                 } });
}

QDate FinanceStore::today() const
{
    // Today comes from the format settings, so a changed "today" there also moves overdue and
    // due-soon checks.
    return m_formats.todayDate();
}

Record FinanceStore::latestPayment(const QString &billId) const
{
    return latestPayments().value(billId);
}

const QHash<QString, Record> &FinanceStore::latestPayments() const
{
    // Built lazily from all payments in one pass. It is mutable so const readers can fill it, and
    // it is reset by the payments-changed handler in the constructor.
    if (!m_latestKnown) {
        m_latestPayments = BillRules::latestPayments(payments());
        m_latestKnown = true;
    }
    return m_latestPayments;
}

// --- bills -------------------------------------------------------------------------

Record FinanceStore::createBill(const QVariantMap &fields)
{
    // Fails before any work when requireKey() does not allow writing.
    requireKey();
    QVariantMap bill = editable(fields);
    // A new bill always starts unpaid. A missing schedule defaults to monthly with the unit month,
    // and the anchor day is worked out from those values.
    bill.insert(QStringLiteral("paid"), false);
    if (!bill.contains(QStringLiteral("frequency")))
        bill.insert(QStringLiteral("frequency"), QStringLiteral("monthly"));
    if (!bill.contains(QStringLiteral("customUnit")))
        bill.insert(QStringLiteral("customUnit"), QStringLiteral("month"));
    bill.insert(QStringLiteral("anchorDay"), anchorOf(bill));
    return createIn(BillsKind, bill);
}

Record FinanceStore::updateBill(const QString &id, const QVariantMap &changes)
{
    requireKey();
    const Record current = require(BillsKind, id);
    const QVariantMap before = current.toVariantMap();
    // The whitelisted edits are laid over the full current record, so updateIn receives every
    // field.
    QVariantMap bill = before;
    const QVariantMap edits = editable(changes);
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        bill.insert(it.key(), it.value());
    // The anchor is worked out again only when the due date, frequency or unit changes. Other
    // edits keep the stored anchor.
    const bool scheduleChanged = bill.value(QStringLiteral("nextDueDate")) != before.value(QStringLiteral("nextDueDate"))
        || bill.value(QStringLiteral("frequency")) != before.value(QStringLiteral("frequency"))
        || bill.value(QStringLiteral("customUnit")) != before.value(QStringLiteral("customUnit"));
    if (scheduleChanged)
        bill.insert(QStringLiteral("anchorDay"), anchorOf(bill));
    const bool once = bill.value(QStringLiteral("frequency")).toString() == QLatin1String("once");
    // Only a one-off bill can stay paid, and only when its schedule did not change. A paid one-off
    // bill given a new due date becomes unpaid again. A recurring bill is always stored as unpaid.
    bill.insert(QStringLiteral("paid"), once && !scheduleChanged && current.boolean(Paid));
    return updateIn(BillsKind, id, bill);
}

Record FinanceStore::deleteBill(const QString &id)
{
    // Returns the first bill record in the change set deleteIn gives back, which is what
    // restoreBill needs for undo.
    return deleteIn(BillsKind, { id }).puts(BillsKind).value(0);
}

void FinanceStore::restoreBill(const Record &bill)
{
    ChangeSet changes;
    changes.put(BillsKind, bill);
    // Goes through restore rather than commit, which is the path the undo toasts use.
    restore(changes);
}

QList<Record> FinanceStore::deleteBills(const QStringList &ids)
{
    return deleteIn(BillsKind, ids).puts(BillsKind);
}

// --- payments ----------------------------------------------------------------------

FinanceStore::Paying FinanceStore::markPaid(const QString &billId, const std::optional<QDate> &paidDate,
                                            const std::optional<qint64> &amountCents)
{
    requireKey();
    const Record bill = require(BillsKind, billId);
    // A bill already marked paid cannot take another payment.
    if (bill.boolean(Paid))
        throw Error::general(QStringLiteral("This bill is already paid."));
    const QDate due = bill.at(NextDueDate).toDate();
    // The paid date defaults to today, and an invalid date fails with a validation error on
    // paidDate.
    const QDate paidOn = paidDate.value_or(today());
    if (!paidOn.isValid())
        throw Error::validation(QStringLiteral("Pick a date."), QStringLiteral("paidDate"));
    const Value now = Value::timestamp(clock().nowMs());

    // The payment copies the bill's name, category and due date at the moment of paying. Its
    // amount is the given one or the bill's amount.
    Record payment = BillSchemas::payment().fromVariantStrict({
        { QStringLiteral("id"), records::Conventions::newId() },
        { QStringLiteral("billId"), billId },
        { QStringLiteral("billName"), bill.text(Name) },
        { QStringLiteral("categoryId"), bill.at(CategoryId).toVariant() },
        { QStringLiteral("amountCents"), amountCents.value_or(bill.integer(AmountCents)) },
        { QStringLiteral("dueDate"), settings::CalendarDate::fromDate(due) },
        { QStringLiteral("paidDate"), settings::CalendarDate::fromDate(paidOn) },
        { QStringLiteral("createdAt"), clock().nowIso() },
    });
    Record moved = bill;
    const std::optional<QDate> next = BillRules::nextDueAfter(bill, due);
    // When BillRules gives a valid date after the current due date, the bill moves on to it. When
    // it gives none, or one that is not later, the bill keeps its due date and is marked paid.
    if (next && next->isValid() && *next > due)
        moved.set(NextDueDate, Value::date(*next));
    else
        moved.set(Paid, true);
    moved.set(UpdatedAt, now);
    // The changed bill is checked against its schema before anything is written.
    moved = kind(BillsKind).schema.validateStrict(moved);

    ChangeSet changes;
    changes.put(PaymentsKind, payment);
    changes.put(BillsKind, moved);
    // The payment and the bill are committed in one change set.
    commit(changes);
    return { payment, moved };
}

FinanceStore::Undone FinanceStore::undoPayment(const QString &paymentId)
{
    requireKey();
    const Record payment = require(PaymentsKind, paymentId);
    const QString billId = payment.text(PaymentBillId);
    // The bill's latest payment: latest due date, then latest creation.
    Record latest;
    // Only payments of the same bill are compared.
    for (const Record &other : payments()) {
        if (other.at(PaymentBillId).textView() != billId)
            continue;
        if (latest.isNull() || other.at(PaymentDueDate).dateDays() > latest.at(PaymentDueDate).dateDays()
            || (other.at(PaymentDueDate).dateDays() == latest.at(PaymentDueDate).dateDays()
                && other.at(PaymentCreatedAt).timestampMs() > latest.at(PaymentCreatedAt).timestampMs()))
            latest = other;
    }
    Undone result;
    result.payment = payment;
    ChangeSet changes;
    changes.remove(PaymentsKind, paymentId);
    const Record bill = findBill(billId);
    // The bill goes back only when it still exists, this payment is its latest, and the bill is
    // either paid or due after this payment's due date. For example, a monthly bill due on the 5th
    // of April whose latest payment was for the 5th of March goes back to the 5th of March and
    // becomes unpaid. Undoing an older payment only removes it.
    if (!bill.isNull() && latest.id() == paymentId
        && (bill.boolean(Paid) || payment.at(PaymentDueDate).dateDays() < bill.at(NextDueDate).dateDays())) {
        Record back = bill;
        back.set(NextDueDate, payment.at(PaymentDueDate));
        back.set(Paid, false);
        back.set(UpdatedAt, Value::timestamp(clock().nowMs()));
        changes.put(BillsKind, kind(BillsKind).schema.validateStrict(back));
        // The bill before the move is kept so restorePayment can put it back.
        result.billBefore = bill;
        result.movedBack = true;
    }
    commit(changes);
    return result;
}

void FinanceStore::restorePayment(const Record &payment, const Record &bill)
{
    ChangeSet changes;
    changes.put(PaymentsKind, payment);
    // A null bill restores only the payment.
    if (!bill.isNull())
        changes.put(BillsKind, bill);
    restore(changes);
}

QList<Record> FinanceStore::deletePayments(const QStringList &ids)
{
    return deleteIn(PaymentsKind, ids).puts(PaymentsKind);
}

// --- categories ----------------------------------------------------------------------

void FinanceStore::requireUniqueCategoryName(const QString &name, const QString &exceptId) const
{
    // Names are compared trimmed and ignoring case. exceptId skips the category being renamed, so
    // keeping its own name is allowed.
    for (const Record &category : categories()) {
        if (category.id() != exceptId && category.text(CategoryName).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            throw Error::validation(QStringLiteral("You already have a category with this name."), QStringLiteral("name"));
    }
}

Record FinanceStore::createCategory(const QString &name, const QString &color, const std::optional<qint64> &budgetCents)
{
    requireKey();
    requireUniqueCategoryName(name, QString());
    // New categories go after the existing ones through ManualOrder::next. A missing budget is
    // stored as null.
    return createIn(CategoriesKind, QVariantMap {
                                        { QStringLiteral("name"), name },
                                        { QStringLiteral("color"), color },
                                        { QStringLiteral("budgetCents"), budgetCents ? QVariant(*budgetCents) : QVariant::fromValue(nullptr) },
                                        { QStringLiteral("order"), ManualOrder::next(categories(), CategoryOrder) },
                                    });
}

Record FinanceStore::updateCategory(const QString &id, const QVariantMap &changes)
{
    requireKey();
    require(CategoriesKind, id);
    QVariantMap edits;
    // Only name, color and budgetCents can change here. The new name must not match another
    // category.
    for (const char *field : { "name", "color", "budgetCents" }) {
        const auto it = changes.constFind(QLatin1String(field));
        if (it != changes.cend())
            edits.insert(it.key(), it.value());
    }
    if (edits.contains(QStringLiteral("name")))
        requireUniqueCategoryName(edits.value(QStringLiteral("name")).toString(), id);
    return updateIn(CategoriesKind, id, edits);
}

FinanceStore::RemovedCategory FinanceStore::deleteCategory(const QString &id)
{
    requireKey();
    RemovedCategory removed;
    removed.category = require(CategoriesKind, id);
    const Value now = Value::timestamp(clock().nowMs());
    ChangeSet changes;
    changes.remove(CategoriesKind, id);
    // Each bill in the category is saved unchanged for undo, then stored without a category. These
    // bills and the category removal are committed together.
    for (const Record &bill : bills()) {
        if (bill.at(CategoryId).textView() != id)
            continue;
        removed.bills.append(bill);
        Record moved = bill;
        moved.set(CategoryId, nullptr);
        moved.set(UpdatedAt, now);
        changes.put(BillsKind, moved);
    }
    commit(changes);
    return removed;
}

void FinanceStore::restoreCategory(const RemovedCategory &removed)
{
    ChangeSet changes;
    changes.put(CategoriesKind, removed.category);
    for (const Record &bill : removed.bills) {
        // Only bills that still exist are put back, in their saved form, so edits made to them
        // since the delete are replaced.
        if (!findBill(bill.id()).isNull())
            changes.put(BillsKind, bill);
    }
    restore(changes);
}

QList<Record> FinanceStore::addSuggestedCategories()
{
    requireKey();
    QSet<QString> names;
    // Existing names are trimmed and case-folded, so "rent " matches a default named "Rent".
    for (const Record &category : categories())
        names.insert(category.text(CategoryName).trimmed().toCaseFolded());
    double order = ManualOrder::next(categories(), CategoryOrder);
    const QString now = clock().nowIso();
    QList<Record> added;
    // Unlike the first seeding, added categories get new random ids. Their order counts up from
    // after the existing categories.
    for (const DefaultCategory &seed : BillSchemas::defaultCategories()) {
        if (names.contains(seed.name.toCaseFolded()))
            continue;
        added.append(BillSchemas::category().fromVariantStrict({
            { QStringLiteral("id"), records::Conventions::newId() },
            { QStringLiteral("name"), seed.name },
            { QStringLiteral("color"), seed.color },
            { QStringLiteral("order"), order++ },
            { QStringLiteral("createdAt"), now },
            { QStringLiteral("updatedAt"), now },
        }));
    }
    // Nothing is committed when every default name already exists.
    if (!added.isEmpty())
        importData({}, {}, added);
    return added;
}

void FinanceStore::importData(const QList<Record> &bills, const QList<Record> &payments, const QList<Record> &categories)
{
    // All three lists go into one change set and are committed together.
    ChangeSet changes;
    changes.put(BillsKind, bills);
    changes.put(PaymentsKind, payments);
    changes.put(CategoriesKind, categories);
    commit(changes);
}

} // namespace quillor::bills
