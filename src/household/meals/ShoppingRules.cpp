/*
 * Merges the ingredients of planned meals into shopping list items. Each ingredient is keyed by
 * its singular name and unit family, or by its unit when the unit has none, so differently written
 * units of one family land together. Amounts are scaled to the planned servings and converted into
 * the family's base unit by the unit's factor. They are then summed in a Sum entry per key. After
 * all meals are read, each sum picks the unit it is shown in, and the items are sorted by name.
 */
#include "ShoppingRules.h"

#include "RecipeRules.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quillor::meals {

using recipes::RecipeRules;
using recipes::UnitInfo;

// The part after '|' is the unit's family when it has one, else the unit itself, so only units of
// the same family share a key.
QString ShoppingRules::keyOf(const QString &name, const QString &unit)
{
    const UnitInfo info = RecipeRules::unitOf(unit);
    return RecipeRules::singular(name) + QLatin1Char('|') + (info.family.isEmpty() ? info.unit : info.family);
}

// Two absent amounts are equal and one absent amount never equals a number. Otherwise the
// tolerance is relative (1e-9 of the larger value), with an absolute floor of 1e-9 below 1, so
// 0.1+0.2 equals 0.3.
bool ShoppingRules::sameAmount(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return !a && !b;
    return std::abs(*a - *b) <= 1e-9 * std::max(1.0, std::max(std::abs(*a), std::abs(*b)));
}

namespace {

// base holds the running total in the family's base unit. unitsSeen lists the units used, in
// first-seen order, to choose how the total is shown.
struct Sum {
    ListItem item;
    QString family;
    std::optional<double> base;
    QStringList unitsSeen;
};

} // namespace

QList<ListItem> ShoppingRules::sum(const QList<PlannedRecipe> &meals)
{
    QList<Sum> sums;
    QHash<QString, int> byKey;
    for (const PlannedRecipe &meal : meals) {
        for (const PlannedIngredient &ingredient : meal.ingredients) {
            const UnitInfo unit = RecipeRules::unitOf(ingredient.unit);
            const QString key = keyOf(ingredient.name, ingredient.unit);
            // Units without a family keep their own amount and are summed as they are.
            std::optional<double> amount
                = RecipeRules::scale(ingredient.amount, meal.recipeServings, meal.plannedServings);
            if (amount && !unit.family.isEmpty())
                amount = *amount * unit.factor;
            const auto found = byKey.constFind(key);
            // The first ingredient with a key sets the name, unit, section and first recipe; later
            // ones only add to it.
            if (found == byKey.cend()) {
                Sum sum;
                sum.item.key = key;
                sum.item.name = ingredient.name.trimmed();
                sum.item.unit = unit.unit;
                sum.item.section = RecipeRules::section(ingredient.section);
                sum.item.recipes.append(meal.title);
                sum.family = unit.family;
                sum.base = amount;
                sum.unitsSeen.append(unit.unit);
                byKey.insert(key, int(sums.size()));
                sums.append(sum);
                continue;
            }
            Sum &sum = sums[*found];
            // A later ingredient without an amount leaves the sum alone, while a sum that began
            // without one starts from 0 when an amount arrives.
            if (amount)
                sum.base = sum.base.value_or(0) + *amount;
            if (!sum.unitsSeen.contains(unit.unit))
                sum.unitsSeen.append(unit.unit);
            if (!sum.item.recipes.contains(meal.title))
                sum.item.recipes.append(meal.title);
            // The section is replaced only while it is still "Other", so the first specific
            // section wins.
            if (sum.item.section == QLatin1String("Other"))
                sum.item.section = RecipeRules::section(ingredient.section);
        }
    }

    QList<ListItem> items;
    items.reserve(sums.size());
    for (Sum &sum : sums) {
        ListItem item = sum.item;
        if (!sum.base) {
            item.amount = std::nullopt;
        } else if (sum.family.isEmpty()) {
            item.amount = sum.base;
        } else if (sum.family == QLatin1String("mass")) {
            const bool onlyKg = sum.unitsSeen.size() == 1 && sum.unitsSeen.first() == QLatin1String("kg");
            // Shown in kg from 1000 base units up, or when only kg was written: base 600 + 500 =
            // 1100 gives 1.1 kg, while base 300 gives 300 g.
            if (*sum.base >= 1000 || onlyKg) {
                item.amount = *sum.base / 1000;
                item.unit = QStringLiteral("kg");
            } else {
                item.amount = sum.base;
                item.unit = QStringLiteral("g");
            }
        } else {
            const double base = *sum.base;
            QSet<QString> seen(sum.unitsSeen.cbegin(), sum.unitsSeen.cend());
            const QSet<QString> spoons { QStringLiteral("tsp"), QStringLiteral("tbsp") };
            // A single unit is converted back to that unit, so 2 cups stay cups.
            if (seen.size() == 1) {
                item.unit = sum.unitsSeen.first();
                item.amount = base / RecipeRules::unitOf(item.unit).factor;
            } else if (seen.subtract(spoons).isEmpty()) {
                const bool tbsp = std::fmod(base, 15.0) == 0 || sum.unitsSeen.contains(QStringLiteral("tbsp"));
                item.unit = tbsp ? QStringLiteral("tbsp") : QStringLiteral("tsp");
                item.amount = base / (tbsp ? 15.0 : 5.0);
            } else if (base >= 1000) {
                item.unit = QStringLiteral("l");
                item.amount = base / 1000;
            } else {
                item.unit = QStringLiteral("ml");
                item.amount = base;
            }
        }
        items.append(item);
    }
    // The sort is case-insensitive and numeric, so "Egg 2" comes before "Egg 10", and it is
    // stable, so equal names keep first-seen order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(items.begin(), items.end(),
                     [&](const ListItem &a, const ListItem &b) { return collator.compare(a.name, b.name) < 0; });
    return items;
}

} // namespace quillor::meals
