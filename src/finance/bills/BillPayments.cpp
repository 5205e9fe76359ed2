/*
 * Backs the QML pay and payment-history dialogs for one bill at a time. start() picks the bill and
 * seeds the form, the setters edit the form, and pay() validates it before asking the store to
 * record a payment. The bill id, form strings and error map are shared state that every title,
 * text and history getter reads, and these getters look the bill up in the store again on each
 * call. Store item changes are re-emitted as changed, so QML rereads every property after a
 * payment is added, undone or restored.
 */
#include "BillPayments.h"

#include "AmountParser.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "Error.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "Toasts.h"

#include <algorithm>

namespace quillor::bills {

using records::Record;

namespace {

// Collects one bill's payments with the newest due date first, and the later-created payment first
// when due dates tie. historyText, history and unpaidConfirmation all share this order, and the
// last two treat the first entry as the latest payment.
QList<Record> paymentsOf(const FinanceStore &store, const QString &billId)
{
    QList<Record> list;
    for (const Record &payment : store.payments()) {
        if (payment.at(PaymentBillId).textView() == billId)
            list.append(payment);
    }
    // The sort is stable, so payments with equal due dates and creation times keep store order.
    // For example, due days 130 and 100 sort as 130 then 100.
    std::stable_sort(list.begin(), list.end(), [](const Record &a, const Record &b) {
        if (a.at(PaymentDueDate).dateDays() != b.at(PaymentDueDate).dateDays())
            return a.at(PaymentDueDate).dateDays() > b.at(PaymentDueDate).dateDays();
        return a.at(PaymentCreatedAt).timestampMs() > b.at(PaymentCreatedAt).timestampMs();
    });
    return list;
}

} // namespace

BillPayments::BillPayments(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    // Forwarding the store signal also refreshes the dialogs after a toast's undo or restore,
    // which changes the store outside this class.
    connect(&m_store, &FinanceStore::itemsChanged, this, &BillPayments::changed);
}

// An unknown id returns false and leaves the previous form untouched. Otherwise the date is reset
// to today, the amount to the bill's amount as plain text, and earlier errors are cleared.
bool BillPayments::start(const QString &billId)
{
    const Record bill = m_store.findBill(billId);
    if (bill.isNull())
        return false;
    m_billId = billId;
    m_paidOn = m_formats.today();
    m_amount = m_formats.plainAmount(bill.integer(AmountCents));
    m_errors.clear();
    Q_EMIT changed();
    return true;
}

QString BillPayments::payTitle() const
{
    return QStringLiteral("Mark %1 as paid").arg(m_store.findBill(m_billId).text(Name));
}

QString BillPayments::payText() const
{
    return QStringLiteral("For the payment due %1.").arg(m_formats.date(m_store.findBill(m_billId).text(NextDueDate)));
}

// Only a real change clears this field's error and emits, so QML writing back the same text causes
// no extra notification.
void BillPayments::setPaidOn(const QString &date)
{
    if (date == m_paidOn)
        return;
    m_paidOn = date;
    m_errors.remove(QStringLiteral("paidOn"));
    Q_EMIT changed();
}

void BillPayments::setAmount(const QString &amount)
{
    if (amount == m_amount)
        return;
    m_amount = amount;
    m_errors.remove(QStringLiteral("amount"));
    Q_EMIT changed();
}

bool BillPayments::pay()
{
    // Both fields are checked before returning, so the dialog can show both error messages at
    // once.
    m_errors.clear();
    const QDate paidOn = settings::CalendarDate::toDate(m_paidOn);
    if (!paidOn.isValid())
        m_errors.insert(QStringLiteral("paidOn"), QStringLiteral("Pick a date."));
    const settings::AmountParser::Result amount = settings::AmountParser::parse(m_amount);
    // Amounts above MaxAmountCents (100000000 cents) get the same message as text that does not
    // parse.
    if (!amount.isValid() || amount.cents > BillSchemas::MaxAmountCents)
        m_errors.insert(QStringLiteral("amount"), QStringLiteral("Use an amount like 12,50."));
    if (!m_errors.isEmpty()) {
        Q_EMIT changed();
        return false;
    }
    try {
        // markPaid may throw Error. The catch below shows it as an error toast and returns false,
        // so the dialog stays open.
        const FinanceStore::Paying paying = m_store.markPaid(m_billId, paidOn, amount.cents);
        const QString name = paying.bill.text(Name);
        // If the bill is flagged Paid after marking, the toast says so. Otherwise it names the new
        // next due date relative to today.
        const QString message = paying.bill.boolean(Paid)
            ? QStringLiteral("%1 marked as paid").arg(name)
            : QStringLiteral("%1 paid. Next due %2").arg(name, m_formats.relativeDay(paying.bill.text(NextDueDate)));
        // The undo lambda captures only the id string, not the returned records.
        const QString paymentId = paying.payment.id();
        m_toasts.undoable(message, [this, paymentId] { m_store.undoPayment(paymentId); }, QStringLiteral("Payment undone"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not mark the bill as paid."));
        return false;
    }
}

QString BillPayments::historyTitle() const
{
    return QStringLiteral("%1: payments").arg(m_store.findBill(m_billId).text(Name));
}

// The count and the total cover all payments of the bill. For example, two payments of 1250 cents
// give "2 payments" and the currency text of 2500 cents.
QString BillPayments::historyText() const
{
    const QList<Record> payments = paymentsOf(m_store, m_billId);
    if (payments.isEmpty())
        return QStringLiteral("No payments recorded yet.");
    qint64 total = 0;
    for (const Record &payment : payments)
        total += payment.integer(PaymentAmountCents);
    return QStringLiteral("%1 payment%2, %3 in total.")
        .arg(payments.size())
        .arg(payments.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(m_formats.currencyCents(total));
}

// Only the first row, the newest by paymentsOf order, gets latest set to true.
QVariantList BillPayments::history() const
{
    QVariantList rows;
    bool latest = true;
    for (const Record &payment : paymentsOf(m_store, m_billId)) {
        rows.append(QVariantMap {
            { QStringLiteral("paymentId"), payment.id() },
            { QStringLiteral("amount"), m_formats.currencyCents(payment.integer(PaymentAmountCents)) },
            { QStringLiteral("line"), QStringLiteral("Due %1 · paid %2")
                                          .arg(m_formats.date(payment.text(PaymentDueDate)), m_formats.date(payment.text(PaidDate))) },
            { QStringLiteral("latest"), latest },
        });
        latest = false;
    }
    return rows;
}

QVariantMap BillPayments::unpaidConfirmation(const QString &paymentId) const
{
    const QList<Record> payments = paymentsOf(m_store, m_billId);
    // An empty history or an id other than the first payment's leads to the older-payment text.
    const bool latest = !payments.isEmpty() && payments.constFirst().id() == paymentId;
    QString description;
    if (latest) {
        Record payment = payments.constFirst();
        description = QStringLiteral("This payment is removed and the bill is due again on %1.")
                          .arg(m_formats.date(payment.text(PaymentDueDate)));
    } else {
        description = QStringLiteral("This older payment is removed from the history. The next due date stays the same.");
    }
    return { { QStringLiteral("title"), QStringLiteral("Mark as unpaid?") }, { QStringLiteral("description"), description } };
}

// The undo action restores the removed payment together with the bill as it was before. movedBack
// picks which toast text is shown.
bool BillPayments::markUnpaid(const QString &paymentId)
{
    try {
        const FinanceStore::Undone undone = m_store.undoPayment(paymentId);
        m_toasts.undoable(undone.movedBack ? QStringLiteral("Marked as unpaid") : QStringLiteral("Payment removed"),
                          [this, undone] { m_store.restorePayment(undone.payment, undone.billBefore); },
                          QStringLiteral("Payment restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the bill."));
        return false;
    }
}

} // namespace quillor::bills
