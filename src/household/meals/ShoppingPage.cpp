/*
 * Turns the meals store's grocery records into lists and maps for the shopping screen, and turns
 * the screen's actions into store calls. Nothing is cached: every property is rebuilt from
 * m_store.grocery() each time it is read. `changed` is re-emitted when grocery items, the store's
 * status or the number formats change, so bound properties read again. Each action catches Error,
 * shows an error toast and returns false or a message. Removals and clears keep the ChangeSet the
 * store returns so their undo toast can hand it back to restore().
 */
#include "ShoppingPage.h"

#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "MealsStore.h"
#include "PlanPage.h"
#include "RecipeRules.h"
#include "Toasts.h"

#include <cmath>

namespace quillor::meals {

using records::Record;
using records::Value;
using recipes::RecipeRules;
namespace GroceryField = household::GroceryField;

namespace {

// The singular suffix is used only when n is exactly 1, so 0 reads as "0 items".
QString plural(qsizetype n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

} // namespace

ShoppingPage::ShoppingPage(MealsStore &store, PlanPage &plan, Toasts &toasts, const settings::Formats &formats,
                           QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_plan(plan)
    , m_toasts(toasts)
    , m_formats(formats)
{
    // The store signals changes for other kinds of items too; only grocery changes refresh this
    // page.
    connect(&m_store, &MealsStore::itemsChanged, this, [this](int kind) {
        if (kind == MealsStore::Grocery)
            Q_EMIT changed();
    });
    connect(&m_store, &MealsStore::stateChanged, this, &ShoppingPage::changed);
    connect(&m_formats, &settings::Formats::changed, this, &ShoppingPage::changed);
}

// Any status other than "error" or "ready" shows as "loading".
QString ShoppingPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

int ShoppingPage::total() const
{
    return int(m_store.grocery().size());
}

// Derived rather than counted: 7 items with 5 unchecked gives 2 in the basket.
int ShoppingPage::basketCount() const
{
    return total() - m_store.uncheckedCount();
}

// Empty when the list is empty. With 5 unchecked and 2 ticked it reads "5 to get, 2 in your
// basket"; with nothing ticked the second part is left off.
QString ShoppingPage::subtitle() const
{
    if (total() == 0)
        return {};
    QString text = QStringLiteral("%1 to get").arg(m_store.uncheckedCount());
    if (basketCount() > 0)
        text += QStringLiteral(", %1 in your basket").arg(basketCount());
    return text;
}

QStringList ShoppingPage::sections() const
{
    return RecipeRules::shopSections();
}

// One row as shown both in the section groups and in the basket; tickLabel names the action that a
// tap would take.
QVariantMap ShoppingPage::row(const Record &item) const
{
    // A blank amount stays absent instead of reading as zero, so the quantity text shows only the
    // unit, or nothing.
    const std::optional<double> amount = item.at(GroceryField::Amount).isEmptyValue()
        ? std::nullopt
        : std::optional<double>(item.number(GroceryField::Amount));
    const QString name = item.text(GroceryField::Name);
    const QStringList recipes = item.variant(GroceryField::Recipes).toStringList();
    const bool checked = item.boolean(GroceryField::Checked);
    return {
        { QStringLiteral("id"), item.id() },
        { QStringLiteral("name"), name },
        { QStringLiteral("quantity"),
          RecipeRules::quantityText(amount, item.text(GroceryField::Unit),
                                    RecipeRules::localeOf(m_formats.settings().numberLocale)) },
        { QStringLiteral("recipes"), recipes.isEmpty() ? QString() : QStringLiteral("For ") + recipes.join(QStringLiteral(", ")) },
        { QStringLiteral("checked"), checked },
        { QStringLiteral("tickLabel"), (checked ? QStringLiteral("Untick ") : QStringLiteral("Tick ")) + name },
    };
}

// Groups are runs of consecutive unticked items with the same section, taken in store order. A
// section is not gathered from across the list: Dairy, Dairy, Produce, Dairy gives three groups.
QVariantList ShoppingPage::groups() const
{
    QVariantList result;
    QString current;
    QVariantList items;
    // Only non-empty runs are added, so switching away from the empty starting section creates no
    // group.
    const auto flush = [&] {
        if (!items.isEmpty())
            result.append(QVariantMap { { QStringLiteral("section"), current }, { QStringLiteral("items"), items } });
        items.clear();
    };
    for (const Record &item : m_store.grocery()) {
        if (item.boolean(GroceryField::Checked))
            continue;
        const QString section = RecipeRules::section(item.text(GroceryField::Section));
        if (section != current) {
            flush();
            current = section;
        }
        items.append(row(item));
    }
    // Closes the last run, which no later section change would flush.
    flush();
    return result;
}

// Ticked items in store order, ungrouped.
QVariantList ShoppingPage::basket() const
{
    QVariantList result;
    for (const Record &item : m_store.grocery()) {
        if (item.boolean(GroceryField::Checked))
            result.append(row(item));
    }
    return result;
}

bool ShoppingPage::addTyped(const QString &text)
{
    try {
        m_store.addTypedItem(text);
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not add to the shopping list."));
        return false;
    }
}

bool ShoppingPage::toggle(const QString &id)
{
    try {
        m_store.toggleItem(id);
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the item."));
        return false;
    }
}

// "found" is false when the id is not in the store, for example when the item has been removed in
// the meantime.
QVariantMap ShoppingPage::itemForm(const QString &id) const
{
    const Record item = m_store.findItem(id);
    if (item.isNull())
        return { { QStringLiteral("found"), false } };
    QString amount;
    if (!item.at(GroceryField::Amount).isEmptyValue()) {
        // The amount is shown in the user's number locale without grouping and with at most 4
        // significant digits, so 0.333333 becomes "0.3333".
        QLocale numbers = RecipeRules::localeOf(m_formats.settings().numberLocale);
        numbers.setNumberOptions(QLocale::OmitGroupSeparator);
        amount = numbers.toString(item.number(GroceryField::Amount), 'g', 4);
    }
    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), item.text(GroceryField::Name) },
        { QStringLiteral("amount"), amount },
        { QStringLiteral("unit"), item.text(GroceryField::Unit) },
        { QStringLiteral("section"), RecipeRules::section(item.text(GroceryField::Section)) },
        { QStringLiteral("fromPlan"), item.text(GroceryField::Source) == QLatin1String("plan") },
    };
}

// The amount is checked before the name, so only the first problem is reported. Each message is
// both shown as a toast and returned.
QString ShoppingPage::saveItem(const QString &id, const QVariantMap &form)
{
    const QString amountText = form.value(QStringLiteral("amount")).toString().trimmed();
    // A null variant stands for "no amount" when the field is blank.
    QVariant amount = QVariant::fromValue(nullptr);
    if (!amountText.isEmpty()) {
        // The text is rejected when no amount can be read at its start.
        const auto read = RecipeRules::amountAtStart(amountText);
        if (!read.amount) {
            const QString message = QStringLiteral("Use a number for the amount, like 2 or 1,5.");
            m_toasts.error(message);
            return message;
        }
        amount = *read.amount;
    }
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty()) {
        const QString message = QStringLiteral("Give the item a name.");
        m_toasts.error(message);
        return message;
    }
    try {
        // The name is cut to 120 characters and the unit to 20, and the section is passed through
        // RecipeRules::section before it is stored.
        m_store.updateItem(id, { { QStringLiteral("name"), RecipeRules::cut(name, 120) },
                                 { QStringLiteral("amount"), amount },
                                 { QStringLiteral("unit"), RecipeRules::cut(form.value(QStringLiteral("unit")).toString().trimmed(), 20) },
                                 { QStringLiteral("section"), RecipeRules::section(form.value(QStringLiteral("section")).toString()) } });
        m_toasts.success(QStringLiteral("Item saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the item."));
        // Falls back to the generic message when the error carries none, so a failure never
        // returns an empty string, which would mean success.
        return error.message().isEmpty() ? QStringLiteral("Could not save the item.") : error.message();
    }
}

bool ShoppingPage::removeItem(const QString &id)
{
    try {
        // The name is read before removal so the toast can still show it.
        const QString name = m_store.findItem(id).text(GroceryField::Name);
        const collections::ChangeSet removed = m_store.removeItems({ id });
        // The undo lambda captures the ChangeSet by value, so it can still restore the item after
        // this call returns.
        m_toasts.undoable(QStringLiteral("“%1” removed").arg(name), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Item put back"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not remove the item."));
        return false;
    }
}

bool ShoppingPage::clearTicked()
{
    try {
        const collections::ChangeSet removed = m_store.clearItems(QStringLiteral("checked"));
        // The number of grocery records in the ChangeSet is the number cleared. With none ticked,
        // no toast is shown and the call still succeeds.
        const qsizetype n = removed.puts(MealsStore::Grocery).size();
        if (n == 0)
            return true;
        // 1 gives "1 ticked item cleared"; 3 gives "3 ticked items cleared".
        m_toasts.undoable(QStringLiteral("%1 ticked item%2 cleared").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")),
                          [this, removed] { m_store.restore(removed); }, QStringLiteral("Items put back"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not clear the list."));
        return false;
    }
}

QVariantMap ShoppingPage::clearAllConfirmation() const
{
    return { { QStringLiteral("title"), QStringLiteral("Clear the whole list?") },
             { QStringLiteral("description"),
               QStringLiteral("All %1 items are removed, ticked or not.").arg(total()) } };
}

bool ShoppingPage::clearAll()
{
    try {
        const collections::ChangeSet removed = m_store.clearItems(QStringLiteral("all"));
        // The toast is shown even when the list was already empty.
        m_toasts.undoable(QStringLiteral("Shopping list cleared"), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("List put back"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not clear the list."));
        return false;
    }
}

bool ShoppingPage::makeFrom(const QString &period)
{
    QList<QDate> dates;
    QString name;
    // Any period other than "next" or "both" is treated as this week.
    if (period == QLatin1String("next")) {
        dates = m_plan.weekFromToday(1);
        name = QStringLiteral("next week");
    } else if (period == QLatin1String("both")) {
        // Both weeks' dates are joined into one list, so the store makes a single list from the
        // two weeks.
        dates = m_plan.weekFromToday(0) + m_plan.weekFromToday(1);
        name = QStringLiteral("the next two weeks");
    } else {
        dates = m_plan.weekFromToday(0);
        name = QStringLiteral("this week");
    }
    try {
        const MealsStore::Made made = m_store.makeShoppingList(dates);
        if (made.total == 0)
            m_toasts.success(QStringLiteral("No recipes planned for %1 yet").arg(name));
        else
            m_toasts.success(plural(made.total, QStringLiteral(" item"), QStringLiteral(" items"))
                             + QStringLiteral(" from ") + name + QStringLiteral("'s meals"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not make the shopping list."));
        return false;
    }
}

} // namespace quillor::meals
