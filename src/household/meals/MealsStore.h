#pragma once

// The cookbook (kind 0, `recipes`: favourites first, then by title), the
// meal plan (kind 1, `mealPlan`: by date, then order) and the shopping list
// (kind 2, `groceryItems`: by shop section, then name), in memory while
// unlocked, with the edit pattern of CombinedStore. Edits that touch more
// than one record (deleting a recipe with its planned meals, making the
// shopping list) are one transaction each.

#include "CombinedStore.h"

#include <QDate>

#include <optional>

namespace quillor::meals {

class MealsStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Recipes = 0, Plan = 1, Grocery = 2 };

    MealsStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &recipes() const { return items(Recipes); }
    const QList<records::Record> &plan() const { return items(Plan); }
    const QList<records::Record> &grocery() const { return items(Grocery); }
    records::Record findRecipe(const QString &id) const { return find(Recipes, id); }
    records::Record findEntry(const QString &id) const { return find(Plan, id); }
    records::Record findItem(const QString &id) const { return find(Grocery, id); }

    // --- recipes ---------------------------------------------------------------
    // Fields by name; ingredients as maps (id kept when given, else made;
    // blank names dropped), tags and steps normalised.
    records::Record saveRecipe(const QString &id, const QVariantMap &fields);
    records::Record toggleFavorite(const QString &id);
    records::Record duplicateRecipe(const QString &id);
    // Detaches the planned meals (recipe link cleared, title kept or set to
    // the recipe's) and removes the recipe, in one transaction. The change
    // set puts the recipe and the meals back as they were.
    collections::ChangeSet deleteRecipe(const QString &id);

    // --- meal plan -------------------------------------------------------------
    records::Record planMeal(const QDate &date, const QString &slot, const QString &recipeId,
                             const QString &typedTitle, std::optional<int> servings = std::nullopt);
    records::Record moveEntry(const QString &id, const QDate &date, const QString &slot);
    records::Record setServings(const QString &id, double servings);
    collections::ChangeSet removeEntry(const QString &id);
    collections::ChangeSet removeEntries(const QStringList &ids);
    QList<records::Record> copyWeek(const QList<QDate> &from, const QList<QDate> &to);
    QList<records::Record> entriesOn(const QDate &date) const;

    // --- shopping list ---------------------------------------------------------
    struct Made {
        int total = 0;
        int added = 0;
    };
    // Replaces the generated part of the list by the sums of the recipes
    // planned on these dates: removals, updates and additions in one
    // transaction.
    Made makeShoppingList(const QList<QDate> &dates);
    records::Record addTypedItem(const QString &text);
    // The recipe's ingredients scaled to `servings`, as typed items.
    QList<records::Record> addRecipeItems(const QString &recipeId, int servings);
    records::Record updateItem(const QString &id, const QVariantMap &fields);
    records::Record toggleItem(const QString &id);
    collections::ChangeSet removeItems(const QStringList &ids);
    // "checked" or "all".
    collections::ChangeSet clearItems(const QString &which);
    int uncheckedCount() const;

    using CombinedStore::clearAll;
    using CombinedStore::restore;

    static QDate weekStart(const QDate &date, int weekStartsOn);
    static QList<QDate> weekOf(const QDate &date, int weekStartsOn);

private:
    // The record, or the kind's own words for one that is gone.
    records::Record requireHeld(int kind, const QString &id) const;
    double nextOrder(const QDate &date, const QString &slot, const QString &skipId = {}) const;
};

} // namespace quillor::meals
