#pragma once

// Adding up the ingredients of planned meals into shopping list items: one
// key per singular name and unit family (or unit), amounts scaled to the
// planned servings, grams and millilitres as the common base, and the unit
// each sum is shown in.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::meals {

struct PlannedIngredient {
    QString name;
    std::optional<double> amount;
    QString unit;
    QString section;
};

struct PlannedRecipe {
    QString title;
    int recipeServings = 2;
    int plannedServings = 2;
    QList<PlannedIngredient> ingredients;
};

struct ListItem {
    QString key;
    QString name;
    std::optional<double> amount;
    QString unit;
    QString section;
    QStringList recipes;
};

class ShoppingRules {
public:
    static QString keyOf(const QString &name, const QString &unit);
    // Sorted by name (locale-aware).
    static QList<ListItem> sum(const QList<PlannedRecipe> &meals);
    // Same amounts within floating point noise.
    static bool sameAmount(std::optional<double> a, std::optional<double> b);
};

} // namespace quillor::meals
