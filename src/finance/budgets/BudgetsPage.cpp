/*
 * Backs the budgets page and the category editor. BudgetsPage rebuilds its figures, bars and
 * category list in refresh whenever the store's items or state, the day or the formats change, and
 * whenever the shown month moves. QML then re-reads all of it on the single changed signal. Writes
 * go through the FinanceStore, and each delete or bulk add offers an undo toast that reverses it.
 * CategoryEditorController keeps the dialog's text and per-field errors, checks them in save, and
 * only then creates or updates the category.
 */
#include "BudgetsPage.h"

#include "AmountParser.h"
#include "BillSchemas.h"
#include "Error.h"
#include "FinanceOverview.h"
#include "FinanceStore.h"
#include "FinanceSummary.h"
#include "Formats.h"
#include "Toasts.h"

#include <QLocale>

namespace quillor::budgets {

using bills::FinanceSummary;
using records::Record;

namespace {

QDate firstOf(const QString &month)
{
    // Parses a "yyyy-MM" month as its first day; any other text gives an invalid date.
    return QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
}

// The eight list colours, offered in this order.
const QStringList Colours { QStringLiteral("#0A84FF"), QStringLiteral("#30D158"), QStringLiteral("#FF9F0A"),
                            QStringLiteral("#FF453A"), QStringLiteral("#BF5AF2"), QStringLiteral("#FF375F"),
                            QStringLiteral("#64D2FF"), QStringLiteral("#8E8E93") };

} // namespace

BudgetsPage::BudgetsPage(bills::FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    connect(&m_store, &bills::FinanceStore::itemsChanged, this, &BudgetsPage::refresh);
    connect(&m_store, &bills::FinanceStore::stateChanged, this, &BudgetsPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &BudgetsPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &BudgetsPage::refresh);
    refresh();
}

QString BudgetsPage::state() const
{
    return m_store.isReady() ? QStringLiteral("ready") : QStringLiteral("loading");
}

QString BudgetsPage::month() const
{
    // An empty month follows the store's today, so the page moves on by itself when the day
    // reaches a new month.
    return m_month.isEmpty() ? FinanceSummary::monthOf(m_store.today()) : m_month;
}

void BudgetsPage::setMonth(const QString &month)
{
    // Text that does not parse as a month falls back to the current month.
    const QString value = firstOf(month).isValid() ? month : QString();
    if (value == m_month)
        return;
    // The current month is kept as empty rather than as its text, so isThisMonth holds and the
    // page keeps following today.
    m_month = value == FinanceSummary::monthOf(m_store.today()) ? QString() : value;
    refresh();
}

QString BudgetsPage::monthName() const
{
    // The month name is always English, whatever the formats say.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(firstOf(month()), QStringLiteral("MMMM yyyy"));
}

bool BudgetsPage::isThisMonth() const
{
    return m_month.isEmpty();
}

void BudgetsPage::previousMonth()
{
    // Stepping from the first day of the shown month always reaches the month before. Reaching
    // today's month clears m_month in setMonth.
    setMonth(FinanceSummary::monthOf(firstOf(month()).addMonths(-1)));
}

void BudgetsPage::nextMonth()
{
    setMonth(FinanceSummary::monthOf(firstOf(month()).addMonths(1)));
}

void BudgetsPage::thisMonth()
{
    setMonth(QString());
}

void BudgetsPage::refresh()
{
    // The lists are cleared first, so a store that is not ready leaves an empty page and QML is
    // still notified.
    m_figures.clear();
    m_bars.clear();
    m_categories.clear();
    if (m_store.isReady()) {
        qint64 budget = 0;
        for (const Record &category : m_store.categories()) {
            // The Budget figure is the sum of the budgets of all categories.
            budget += category.integer(bills::BudgetCents);
            m_categories.append(QVariantMap {
                { QStringLiteral("categoryId"), category.id() },
                { QStringLiteral("name"), category.text(bills::CategoryName) },
                { QStringLiteral("color"), category.text(bills::CategoryColor) },
                { QStringLiteral("budget"), category.at(bills::BudgetCents).isEmptyValue()
                                                ? QStringLiteral("No budget")
                                                : m_formats.currencyCents(category.integer(bills::BudgetCents)) + QStringLiteral(" / month") },
            });
        }
        qint64 paid = 0;
        qint64 spent = 0;
        // The rows include "No category", so paid and spent cover every bill of the month. Spent
        // counts due amounts as well as paid ones.
        for (const bills::CategoryRow &row :
             FinanceSummary::categoryRows(month(), m_store.bills(), m_store.payments(), m_store.categories())) {
            paid += row.paidCents;
            spent += row.paidCents + row.dueCents;
            m_bars.append(FinanceOverview::budgetBar(row.name, row.color, row.paidCents, row.dueCents, row.budgetCents, m_formats));
        }
        const auto card = [](const QString &title, const QString &value, const QString &caption, bool danger) {
            return QVariantMap { { QStringLiteral("title"), title }, { QStringLiteral("value"), value },
                                 { QStringLiteral("caption"), caption }, { QStringLiteral("danger"), danger } };
        };
        // When spent is above the summed budget, the third card turns to "Over" with the excess
        // and danger set; otherwise it shows what is left. A budget of 50000 with 62000 spent
        // shows 12000 over.
        const bool over = spent > budget;
        m_figures = {
            card(QStringLiteral("Budget"), m_formats.currencyCents(budget), QString(), false),
            card(QStringLiteral("Bills"), m_formats.currencyCents(spent), m_formats.currencyCents(paid) + QStringLiteral(" paid"), false),
            card(over ? QStringLiteral("Over") : QStringLiteral("Left"), m_formats.currencyCents(over ? spent - budget : budget - spent),
                 QString(), over),
        };
    }
    Q_EMIT changed();
}

void BudgetsPage::addSuggestedCategories()
{
    try {
        const QList<Record> added = m_store.addSuggestedCategories();
        QStringList ids;
        for (const Record &category : added)
            ids.append(category.id());
        // The ids are captured by value, so the undo deletes exactly the categories this call
        // added.
        m_toasts.undoable(QStringLiteral("Added %1 categories").arg(added.size()), [this, ids] {
            for (const QString &id : ids)
                m_store.deleteCategory(id);
        });
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not add categories."));
    }
}

QVariantMap BudgetsPage::deleteConfirmation(const QString &id) const
{
    const Record category = m_store.findCategory(id);
    int bills = 0;
    // Adding the comparison's bool counts one for each bill whose category id matches.
    for (const Record &bill : m_store.bills())
        bills += bill.at(bills::CategoryId).textView() == id;
    return {
        { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(category.text(bills::CategoryName)) },
        { QStringLiteral("description"), QStringLiteral("%1 bill(s) in this category will move to “No category”. The bills themselves are kept.").arg(bills) },
    };
}

bool BudgetsPage::deleteCategory(const QString &id)
{
    try {
        const bills::FinanceStore::RemovedCategory removed = m_store.deleteCategory(id);
        // The removed record is captured so that the undo can restore the category.
        m_toasts.undoable(QStringLiteral("Category “%1” deleted").arg(removed.category.text(bills::CategoryName)),
                          [this, removed] { m_store.restoreCategory(removed); }, QStringLiteral("Category restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the category."));
        return false;
    }
}

// --- category editor ---------------------------------------------------------------------

CategoryEditorController::CategoryEditorController(bills::FinanceStore &store, const settings::Formats &formats,
                                                   Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    startNew();
}

void CategoryEditorController::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // Changing a field drops its error, so the message goes away as soon as the user types.
    m_errors.remove(QStringLiteral("name"));
    Q_EMIT changed();
}

void CategoryEditorController::setBudget(const QString &budget)
{
    if (budget == m_budget)
        return;
    m_budget = budget;
    m_errors.remove(QStringLiteral("budget"));
    Q_EMIT changed();
}

void CategoryEditorController::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
}

QString CategoryEditorController::dialogTitle() const
{
    return editing() ? QStringLiteral("Edit category") : QStringLiteral("New category");
}

QString CategoryEditorController::submitText() const
{
    return editing() ? QStringLiteral("Save") : QStringLiteral("Add category");
}

QStringList CategoryEditorController::colors() const
{
    return Colours;
}

void CategoryEditorController::startNew()
{
    m_id.clear();
    m_name.clear();
    m_budget.clear();
    // New categories cycle through the colours by the current count: with 9 categories, 9 % 8
    // picks index 1, the second colour.
    m_color = Colours.at(int(m_store.categories().size() % Colours.size()));
    m_errors.clear();
    Q_EMIT changed();
}

bool CategoryEditorController::startEdit(const QString &id)
{
    const Record category = m_store.findCategory(id);
    // False tells the caller that the id is unknown, and the fields are left as they were.
    if (category.isNull())
        return false;
    m_id = id;
    m_name = category.text(bills::CategoryName);
    // The budget is shown as a plain amount so that save can parse it back; no budget gives an
    // empty field.
    m_budget = category.at(bills::BudgetCents).isEmptyValue() ? QString() : m_formats.plainAmount(category.integer(bills::BudgetCents));
    m_color = category.text(bills::CategoryColor);
    m_errors.clear();
    Q_EMIT changed();
    return true;
}

bool CategoryEditorController::save()
{
    // Clearing first means only the problems of this attempt are shown.
    m_errors.clear();
    const QString name = m_name.trimmed();
    if (name.isEmpty())
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Give the category a name."));
    else if (name.size() > bills::BillSchemas::CategoryNameLimit)
        m_errors.insert(QStringLiteral("name"), QStringLiteral("Keep the name under 40 characters."));
    std::optional<qint64> budget;
    const settings::AmountParser::Result parsed = settings::AmountParser::parse(m_budget);
    // A valid amount within the maximum becomes the budget, and an empty field means no budget.
    // Any other text, or an amount that is too large, is an error.
    if (parsed.status == settings::AmountParser::Status::Valid && parsed.cents <= bills::BillSchemas::MaxAmountCents)
        budget = parsed.cents;
    else if (parsed.status != settings::AmountParser::Status::Empty)
        m_errors.insert(QStringLiteral("budget"), QStringLiteral("Use an amount like 250 or 250,00, or leave it empty."));
    // Both fields are checked before returning, so the user sees every error at once.
    if (!m_errors.isEmpty()) {
        Q_EMIT changed();
        return false;
    }
    try {
        if (editing()) {
            // A null budgetCents removes the budget in the store.
            m_store.updateCategory(m_id, { { QStringLiteral("name"), name },
                                           { QStringLiteral("color"), m_color },
                                           { QStringLiteral("budgetCents"), budget ? QVariant(*budget) : QVariant::fromValue(nullptr) } });
            m_toasts.success(QStringLiteral("Category saved"));
        } else {
            const Record category = m_store.createCategory(name, m_color, budget);
            m_toasts.success(QStringLiteral("Category “%1” added").arg(category.text(bills::CategoryName)));
        }
        return true;
    } catch (const Error &error) {
        // A validation error about the name is shown at the name field; every other failure
        // becomes an error toast.
        if (error.kind() == Error::Kind::Validation && error.subKind() == QLatin1String("name")) {
            m_errors.insert(QStringLiteral("name"), error.message());
            Q_EMIT changed();
        } else {
            m_toasts.error(error.message(), QStringLiteral("Could not save the category."));
        }
        return false;
    }
}

} // namespace quillor::budgets
