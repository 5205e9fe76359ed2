/*
 * Holds the bill editor's state for QML: a form map of typed strings and values, a map of field
 * messages, and the id of the bill being edited (empty for a new one). startNew() or startEdit()
 * fills the form, set() changes one field at a time, and save() checks the form with validate()
 * before it writes through FinanceStore. Both outcomes are reported as toasts. A named after-save
 * step, registered with setAfterSave() and chosen by startNew() presets, runs once after a new
 * bill is created.
 */
#include "BillEditorController.h"

#include "AmountParser.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "Error.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "Toasts.h"

#include <cmath>

namespace quillor::bills {

using records::Record;

namespace {

// Builds the value/label pair that every choice list hands to QML.
QVariantMap choice(const QString &value, const QString &label)
{
    return { { QStringLiteral("value"), value }, { QStringLiteral("label"), label } };
}

} // namespace

BillEditorController::BillEditorController(FinanceStore &store, const settings::Formats &formats, Toasts &toasts,
                                           QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    // Calling startNew() here means the form holds the defaults before QML first reads it.
    startNew();
}

QString BillEditorController::dialogTitle() const
{
    return editing() ? QStringLiteral("Edit bill") : QStringLiteral("New bill");
}

QString BillEditorController::submitText() const
{
    return editing() ? QStringLiteral("Save") : QStringLiteral("Add bill");
}

QVariantList BillEditorController::frequencyChoices() const
{
    QVariantList choices;
    for (const QString &frequency : BillSchemas::frequencies())
        choices.append(choice(frequency, BillSchemas::frequencyLabel(frequency)));
    return choices;
}

QVariantList BillEditorController::unitChoices() const
{
    return { choice(QStringLiteral("day"), QStringLiteral("day(s)")), choice(QStringLiteral("week"), QStringLiteral("week(s)")),
             choice(QStringLiteral("month"), QStringLiteral("month(s)")), choice(QStringLiteral("year"), QStringLiteral("year(s)")) };
}

QVariantList BillEditorController::methodChoices() const
{
    // The empty value comes first, so a form with no payment method shows "Not set".
    QVariantList choices { choice(QString(), QStringLiteral("Not set")) };
    for (const QString &method : BillSchemas::paymentMethods())
        choices.append(choice(method, method));
    return choices;
}

QVariantList BillEditorController::categoryChoices() const
{
    QVariantList choices { choice(QString(), QStringLiteral("No category")) };
    for (const Record &category : m_store.categories()) {
        // The categories are read again on every call. The property notifies on formChanged, so
        // the list is rebuilt whenever the form is reset or edited.
        QVariantMap entry = choice(category.id(), category.text(CategoryName));
        entry.insert(QStringLiteral("color"), category.text(CategoryColor));
        choices.append(entry);
    }
    return choices;
}

void BillEditorController::startNew(const QVariantMap &presets)
{
    m_billId.clear();
    // An empty m_billId makes editing() false, which drives the title, the button text and whether
    // save() creates or updates.
    m_form = {
        { QStringLiteral("kind"), QStringLiteral("bill") },
        { QStringLiteral("name"), QString() },
        { QStringLiteral("amount"), QString() },
        { QStringLiteral("categoryId"), QString() },
        { QStringLiteral("frequency"), QStringLiteral("monthly") },
        { QStringLiteral("nextDueDate"), m_formats.today() },
        { QStringLiteral("customInterval"), QStringLiteral("1") },
        { QStringLiteral("customUnit"), QStringLiteral("month") },
        { QStringLiteral("paymentMethod"), QString() },
        { QStringLiteral("notes"), QString() },
        { QStringLiteral("active"), true },
    };
    // Only keys that are already in the form are copied. "afterSave" and "afterSaveFor" are read
    // separately below and never become form fields.
    for (auto it = presets.cbegin(); it != presets.cend(); ++it) {
        if (m_form.contains(it.key()))
            m_form.insert(it.key(), it.value());
    }
    m_afterSave = presets.value(QStringLiteral("afterSave")).toString();
    m_afterSaveFor = presets.value(QStringLiteral("afterSaveFor")).toString();
    m_errors.clear();
    Q_EMIT formChanged();
    Q_EMIT errorsChanged();
}

bool BillEditorController::startEdit(const QString &id)
{
    const Record bill = m_store.findBill(id);
    if (bill.isNull())
        return false;
    m_billId = id;
    // The stored values are turned back into their typed form. For example, AmountCents 1250 goes
    // through plainAmount, the interval 3 becomes "3", and an empty CategoryId becomes "" for "No
    // category".
    m_form = {
        { QStringLiteral("kind"), bill.text(Kind) },
        { QStringLiteral("name"), bill.text(Name) },
        { QStringLiteral("amount"), m_formats.plainAmount(bill.integer(AmountCents)) },
        { QStringLiteral("categoryId"), bill.at(CategoryId).isEmptyValue() ? QString() : bill.text(CategoryId) },
        { QStringLiteral("frequency"), bill.text(Frequency) },
        { QStringLiteral("nextDueDate"), bill.text(NextDueDate) },
        { QStringLiteral("customInterval"), QString::number(bill.integer(CustomInterval)) },
        { QStringLiteral("customUnit"), bill.text(CustomUnit) },
        { QStringLiteral("paymentMethod"), bill.text(PaymentMethod) },
        { QStringLiteral("notes"), bill.text(Notes) },
        { QStringLiteral("active"), bill.boolean(Active) },
    };
    m_errors.clear();
    Q_EMIT formChanged();
    Q_EMIT errorsChanged();
    return true;
}

void BillEditorController::set(const QString &field, const QVariant &value)
{
    // Setting a field to its current value emits nothing.
    if (m_form.value(field) == value)
        return;
    m_form.insert(field, value);
    // Changing a field clears its own message, and errorsChanged is only emitted when a message
    // was there.
    if (m_errors.remove(field) > 0)
        Q_EMIT errorsChanged();
    Q_EMIT formChanged();
}

bool BillEditorController::validate(qint64 *cents, int *interval)
{
    m_errors.clear();
    // The checks use the trimmed name, but the form value itself is left untrimmed.
    const QString name = m_form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Give the bill a name."));
    else if (name.size() > BillSchemas::NameLimit)
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Keep the name under 100 characters."));

    // The amount is written to *cents even when it fails. save() only uses it when validate()
    // returns true.
    const settings::AmountParser::Result amount = settings::AmountParser::parse(m_form.value(QStringLiteral("amount")).toString());
    if (amount.status == settings::AmountParser::Status::Empty)
        m_errors.insert(QStringLiteral("amount"), QStringLiteral("Enter an amount."));
    else if (!amount.isValid())
        m_errors.insert(QStringLiteral("amount"), QStringLiteral("Use an amount like 12,50."));
    else if (amount.cents > BillSchemas::MaxAmountCents)
        m_errors.insert(QStringLiteral("amount"), QStringLiteral("That amount is too large."));
    *cents = amount.cents;

    if (!settings::CalendarDate::isValid(m_form.value(QStringLiteral("nextDueDate")).toString()))
        m_errors.insert(QStringLiteral("nextDueDate"), QStringLiteral("Pick the next due date."));

    *interval = 1;
    // For any other frequency the interval stays 1, and that is the value save() stores.
    if (m_form.value(QStringLiteral("frequency")).toString() == QLatin1String("custom")) {
        const QString typed = m_form.value(QStringLiteral("customInterval")).toString().trimmed();
        bool number = false;
        // For example, "2.0" passes and gives 2, "2.5" asks for a whole number, "0" asks for 1 or
        // more, and "366" asks for 365 or less.
        const double value = typed.toDouble(&number);
        QString problem;
        if (!number)
            problem = QStringLiteral("Enter a number.");
        else if (value != std::floor(value))
            problem = QStringLiteral("Use a whole number.");
        else if (value < 1)
            problem = QStringLiteral("Use 1 or more.");
        else if (value > 365)
            problem = QStringLiteral("Use 365 or less.");
        if (problem.isEmpty())
            *interval = int(value);
        else
            m_errors.insert(QStringLiteral("customInterval"), problem);
    }
    if (m_form.value(QStringLiteral("notes")).toString().trimmed().size() > BillSchemas::NotesLimit)
        m_errors.insert(QStringLiteral("notes"), QStringLiteral("Notes can be at most 2000 characters."));
    // errorsChanged is emitted on every check, even when there are no messages before or after.
    Q_EMIT errorsChanged();
    return m_errors.isEmpty();
}

bool BillEditorController::save()
{
    qint64 cents = 0;
    int interval = 1;
    if (!validate(&cents, &interval))
        return false;
    // Only amountCents and customInterval come from validation. Every other value is passed on
    // from the form as typed.
    const QVariantMap fields {
        { QStringLiteral("kind"), m_form.value(QStringLiteral("kind")) },
        { QStringLiteral("name"), m_form.value(QStringLiteral("name")) },
        { QStringLiteral("amountCents"), cents },
        { QStringLiteral("categoryId"), m_form.value(QStringLiteral("categoryId")) },
        { QStringLiteral("frequency"), m_form.value(QStringLiteral("frequency")) },
        { QStringLiteral("nextDueDate"), m_form.value(QStringLiteral("nextDueDate")) },
        { QStringLiteral("customInterval"), interval },
        { QStringLiteral("customUnit"), m_form.value(QStringLiteral("customUnit")) },
        { QStringLiteral("paymentMethod"), m_form.value(QStringLiteral("paymentMethod")) },
        { QStringLiteral("notes"), m_form.value(QStringLiteral("notes")) },
        { QStringLiteral("active"), m_form.value(QStringLiteral("active")) },
    };
    try {
        // The returned record supplies the name for the toast and is passed to the after-save
        // step.
        const Record bill = editing() ? m_store.updateBill(m_billId, fields) : m_store.createBill(fields);
        m_toasts.success((editing() ? QStringLiteral("%1 saved") : QStringLiteral("%1 added")).arg(bill.text(Name)));
        // m_billId is not changed by creating a bill, so editing() is still false here after a
        // create. A stored step name has no effect when an existing bill is updated.
        const auto step = m_afterSaveSteps.constFind(m_afterSave);
        if (!editing() && step != m_afterSaveSteps.cend()) {
            // The name is cleared before the step runs, so a second save does not run it again.
            // m_afterSaveFor is kept.
            m_afterSave.clear();
            (*step)(m_afterSaveFor, bill);
        }
        return true;
    } catch (const Error &error) {
        // The form and the editing state are kept when saving fails, so the same form can be saved
        // again.
        m_toasts.error(error.message(), QStringLiteral("Could not save the bill."));
        return false;
    }
}

} // namespace quillor::bills
