/*
 * Holds recipes, planned meals and grocery items as three kinds of one CombinedStore, each with
 * its own sort order, together with the edits that span them. Recipe saves keep only known fields
 * and normalise tags, steps and ingredients. Plan entries are ordered within a day and slot by a
 * numeric order that nextOrder extends. The shopping list is rebuilt from the planned recipes of
 * the chosen days, merged with the plan-made items already present and written in one commit.
 * Items typed in or added from a single recipe are marked manual, so rebuilding the list never
 * touches them.
 */
#include "MealsStore.h"

#include "Conventions.h"
#include "Error.h"
#include "HouseholdSchemas.h"
#include "RecipeRules.h"
#include "ShoppingRules.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <cmath>

namespace quillor::meals {

using collections::ChangeSet;
using collections::CollectionKind;
using household::HouseholdSchemas;
namespace RecipeField = household::RecipeField;
namespace IngredientField = household::IngredientField;
namespace MealField = household::MealField;
namespace GroceryField = household::GroceryField;
using records::Record;
using records::Value;
using records::ValueList;
using recipes::RecipeRules;

namespace {

const QCollator &collator()
{
    // One collator per thread, case-insensitive and in numeric mode, so "Soup 2" sorts before
    // "Soup 10".
    thread_local const QCollator c = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    return c;
}

bool recipeBefore(const Record &a, const Record &b)
{
    // Favourites come first, then recipes are ordered by title.
    if (a.boolean(RecipeField::Favorite) != b.boolean(RecipeField::Favorite))
        return a.boolean(RecipeField::Favorite);
    return collator().compare(a.text(RecipeField::Title), b.text(RecipeField::Title)) < 0;
}

bool entryBefore(const Record &a, const Record &b)
{
    const QString da = a.text(MealField::Date);
    const QString db = b.text(MealField::Date);
    // Dates compare as ISO strings. Within a day the order number decides, whatever the slot.
    if (da != db)
        return da < db;
    return a.number(MealField::Order) < b.number(MealField::Order);
}

bool itemBefore(const Record &a, const Record &b)
{
    // Groups items by their section's position from RecipeRules::sectionIndex, then orders them by
    // name.
    const int sa = RecipeRules::sectionIndex(a.text(GroceryField::Section));
    const int sb = RecipeRules::sectionIndex(b.text(GroceryField::Section));
    if (sa != sb)
        return sa < sb;
    return collator().compare(a.text(GroceryField::Name), b.text(GroceryField::Name)) < 0;
}

QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("recipes"), HouseholdSchemas::recipe(), recipeBefore, QStringLiteral("recipe") },
        { QStringLiteral("mealPlan"), HouseholdSchemas::meal(), entryBefore, QStringLiteral("meal") },
        { QStringLiteral("groceryItems"), HouseholdSchemas::groceryItem(), itemBefore, QStringLiteral("item") },
    };
}

QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QVariant amountVariant(std::optional<double> amount)
{
    // No amount is stored as null, not as zero, so an ingredient without a quantity stays
    // unquantified.
    return amount ? QVariant(*amount) : QVariant::fromValue(nullptr);
}

std::optional<double> amountOf(const Value &value)
{
    // The inverse of amountVariant: an empty field reads as no amount rather than as 0.
    if (value.isEmptyValue())
        return std::nullopt;
    return value.toDouble();
}

// Ingredients as the editor hands them: ids made for new ones, blank names
// dropped, sections read through the list.
QVariantList normaliseIngredients(const QVariantList &ingredients)
{
    QVariantList result;
    for (const QVariant &value : ingredients) {
        QVariantMap ingredient = value.toMap();
        const QString name = ingredient.value(QStringLiteral("name")).toString().trimmed();
        // A blank name drops the whole row, so an empty editor line is not saved.
        if (name.isEmpty())
            continue;
        QString id = ingredient.value(QStringLiteral("id")).toString();
        // Existing ids are kept so an edited ingredient stays the same entry; only new rows get a
        // fresh id.
        if (id.isEmpty())
            id = records::Conventions::newId();
        const QVariant amount = ingredient.value(QStringLiteral("amount"));
        // A missing or null amount becomes an explicit null. Unit and note are trimmed, and the
        // section goes through RecipeRules::section.
        result.append(QVariantMap {
            { QStringLiteral("id"), id },
            { QStringLiteral("name"), name },
            { QStringLiteral("amount"), amount.isValid() && !amount.isNull() ? amount : QVariant::fromValue(nullptr) },
            { QStringLiteral("unit"), ingredient.value(QStringLiteral("unit")).toString().trimmed() },
            { QStringLiteral("note"), ingredient.value(QStringLiteral("note")).toString().trimmed() },
            { QStringLiteral("section"), RecipeRules::section(ingredient.value(QStringLiteral("section")).toString()) },
        });
    }
    return result;
}

QString unsuitableRecipe()
{
    // The shared message for every lookup that finds no recipe.
    return QStringLiteral("That recipe no longer exists.");
}

} // namespace

MealsStore::MealsStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
    // Shown instead of the generic text when loading fails.
    setLoadFailureText(QStringLiteral("Could not load your recipes."));
}

QDate MealsStore::weekStart(const QDate &date, int weekStartsOn)
{
    // Qt numbers the days Monday 1 to Sunday 7; the modulo makes Sunday 0, which is the scale
    // weekStartsOn uses.
    const int weekday = date.dayOfWeek() % 7; // Sunday = 0
    // Adding 7 keeps the difference non-negative before the modulo. For example, Wednesday
    // 2024-05-15 with weekStartsOn 1 steps back (3 - 1 + 7) % 7 = 2 days to Monday 2024-05-13;
    // with weekStartsOn 0 it steps back 3 days to Sunday 2024-05-12.
    return date.addDays(-((weekday - weekStartsOn + 7) % 7));
}

QList<QDate> MealsStore::weekOf(const QDate &date, int weekStartsOn)
{
    const QDate start = weekStart(date, weekStartsOn);
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days.append(start.addDays(i));
    return days;
}

// --- recipes -------------------------------------------------------------------------

Record MealsStore::saveRecipe(const QString &id, const QVariantMap &fields)
{
    requireKey();
    // An edit of an unknown recipe fails before any field is read.
    if (!id.isEmpty())
        require(Recipes, id);
    QVariantMap values;
    // Only these keys are copied and anything else in fields is dropped. On an update, keys left
    // out keep their stored values.
    for (const char *field : { "title", "description", "servings", "prepMinutes", "cookMinutes", "photo", "source",
                               "favorite" }) {
        const auto it = fields.constFind(QLatin1String(field));
        if (it != fields.cend())
            values.insert(it.key(), it.value());
    }
    // Tags, steps and ingredients are normalised only when given, so a partial save leaves the
    // stored lists alone.
    if (fields.contains(QStringLiteral("tags")))
        values.insert(QStringLiteral("tags"),
                      RecipeRules::normaliseTags(fields.value(QStringLiteral("tags")).toStringList()));
    if (fields.contains(QStringLiteral("steps")))
        values.insert(QStringLiteral("steps"),
                      RecipeRules::normaliseSteps(fields.value(QStringLiteral("steps")).toStringList()));
    if (fields.contains(QStringLiteral("ingredients")))
        values.insert(QStringLiteral("ingredients"),
                      normaliseIngredients(fields.value(QStringLiteral("ingredients")).toList()));
    return id.isEmpty() ? createIn(Recipes, values) : updateIn(Recipes, id, values);
}

Record MealsStore::toggleFavorite(const QString &id)
{
    requireKey();
    return updateIn(Recipes, id, [](Record &recipe) {
        // Flips the stored flag, so a second call restores it.
        recipe.set(RecipeField::Favorite, Value(!recipe.boolean(RecipeField::Favorite)));
    });
}

Record MealsStore::duplicateRecipe(const QString &id)
{
    const Record original = require(Recipes, id);
    QVariantMap values = original.toVariantMap();
    // The id and stamps are removed so that createIn gives the copy its own.
    values.remove(QStringLiteral("id"));
    values.remove(QStringLiteral("createdAt"));
    values.remove(QStringLiteral("updatedAt"));
    values.insert(QStringLiteral("title"), RecipeRules::copyTitle(original.text(RecipeField::Title)));
    values.insert(QStringLiteral("favorite"), false);
    QVariantList ingredients = values.value(QStringLiteral("ingredients")).toList();
    // Every ingredient gets a new id, so the copy shares no ingredient ids with the original.
    for (QVariant &ingredient : ingredients) {
        QVariantMap map = ingredient.toMap();
        map.insert(QStringLiteral("id"), records::Conventions::newId());
        ingredient = map;
    }
    values.insert(QStringLiteral("ingredients"), ingredients);
    return createIn(Recipes, values);
}

ChangeSet MealsStore::deleteRecipe(const QString &id)
{
    const Record recipe = require(Recipes, id);
    ChangeSet changes;
    QList<Record> before;
    for (const Record &entry : plan()) {
        // Plan entries that point at the recipe are kept but detached, so the week still shows the
        // meal.
        if (entry.text(MealField::RecipeId) != id)
            continue;
        before.append(entry);
        Record detached = entry;
        detached.set(MealField::RecipeId, Value(nullptr));
        // A detached entry with no title of its own takes the recipe's title, cut to 160
        // characters, so it does not turn blank.
        if (detached.text(MealField::Title).trimmed().isEmpty())
            detached.set(MealField::Title, Value(RecipeRules::cut(recipe.text(RecipeField::Title), 160)));
        changes.put(Plan, detached);
    }
    changes.remove(Recipes, id);
    // Detaching and removal are committed together. The original entries are then added to the
    // returned set, so its undo links them again.
    ChangeSet removed = commit(changes);
    removed.put(Plan, before);
    return removed;
}

Record MealsStore::requireHeld(int kind, const QString &id) const
{
    requireKey();
    const Record record = find(kind, id);
    if (record.isNull()) {
        // The message depends on the kind: one for plan entries, one for grocery items, and the
        // recipe text for anything else.
        throw Error(Error::Kind::NotFound, kind == Plan      ? QStringLiteral("That meal is no longer planned.")
                                               : kind == Grocery ? QStringLiteral("That item is no longer on the list.")
                                                                 : unsuitableRecipe());
    }
    return record;
}

// --- meal plan -----------------------------------------------------------------------

double MealsStore::nextOrder(const QDate &date, const QString &slot, const QString &skipId) const
{
    const QString day = iso(date);
    double highest = 0;
    bool any = false;
    for (const Record &entry : plan()) {
        // skipId leaves out the entry being moved, so it does not count against itself.
        if (entry.text(MealField::Date) != day || entry.text(MealField::Slot) != slot || entry.id() == skipId)
            continue;
        highest = any ? std::max(highest, entry.number(MealField::Order)) : entry.number(MealField::Order);
        any = true;
    }
    // The result is one past the highest order in that day and slot, or 1 for an empty slot;
    // orders 1, 2 and 5 give 6. Gaps left by removals are not filled.
    return any ? highest + 1 : 1;
}

Record MealsStore::planMeal(const QDate &date, const QString &slot, const QString &recipeId,
                            const QString &typedTitle, std::optional<int> servings)
{
    requireKey();
    QString title = typedTitle.trimmed();
    // Two servings unless a number is given; when a recipe is picked and no number is given, the
    // recipe's own count is used.
    int chosen = servings.value_or(2);
    if (!recipeId.isEmpty()) {
        // A picked recipe replaces any typed title. A recipe that no longer exists is an error,
        // not a fallback to the typed text.
        const Record recipe = findRecipe(recipeId);
        if (recipe.isNull())
            throw Error(Error::Kind::NotFound, unsuitableRecipe());
        title = RecipeRules::cut(recipe.text(RecipeField::Title), 160);
        if (!servings)
            chosen = int(recipe.integer(RecipeField::Servings));
    } else if (title.isEmpty()) {
        throw Error::validation(QStringLiteral("Pick a recipe or type a meal."));
    }
    // The date is checked after the recipe and title, so a missing recipe is reported first.
    if (!date.isValid())
        throw Error::validation(QStringLiteral("Pick a day."));
    // Servings are clamped to 1–100 whatever the recipe says, and the entry goes last in its slot.
    return createIn(Plan, QVariantMap {
                              { QStringLiteral("date"), iso(date) },
                              { QStringLiteral("slot"), slot },
                              { QStringLiteral("recipeId"),
                                recipeId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(recipeId) },
                              { QStringLiteral("title"), RecipeRules::cut(title, 160) },
                              { QStringLiteral("servings"), std::clamp(chosen, 1, 100) },
                              { QStringLiteral("order"), nextOrder(date, slot) },
                          });
}

Record MealsStore::moveEntry(const QString &id, const QDate &date, const QString &slot)
{
    const Record entry = requireHeld(Plan, id);
    // Dropping an entry on its own day and slot returns it unchanged, so it keeps its place.
    if (entry.text(MealField::Date) == iso(date) && entry.text(MealField::Slot) == slot)
        return entry;
    // A moved entry goes to the end of its new slot.
    const double order = nextOrder(date, slot, id);
    return updateIn(Plan, id, QVariantMap { { QStringLiteral("date"), iso(date) },
                                            { QStringLiteral("slot"), slot },
                                            { QStringLiteral("order"), order } });
}

Record MealsStore::setServings(const QString &id, double servings)
{
    requireHeld(Plan, id);
    // The value is rounded, then clamped: 2.5 gives 3, 0.2 gives 1 and 250 gives 100. NaN or
    // infinity gives 1.
    const int value = std::isfinite(servings) ? int(std::clamp(std::round(servings), 1.0, 100.0)) : 1;
    return updateIn(Plan, id, QVariantMap { { QStringLiteral("servings"), value } });
}

ChangeSet MealsStore::removeEntry(const QString &id)
{
    // Fails on an unknown id before anything is deleted.
    requireHeld(Plan, id);
    return deleteIn(Plan, { id });
}

ChangeSet MealsStore::removeEntries(const QStringList &ids)
{
    // Goes straight to removeIds, without a requireHeld check for each id.
    return removeIds(Plan, ids);
}

QList<Record> MealsStore::entriesOn(const QDate &date) const
{
    const QString day = iso(date);
    QList<Record> result;
    for (const Record &entry : plan()) {
        if (entry.text(MealField::Date) == day)
            result.append(entry);
    }
    return result;
}

QList<Record> MealsStore::copyWeek(const QList<QDate> &from, const QList<QDate> &to)
{
    requireKey();
    const QString now = clock().nowIso();
    const records::Schema schema = HouseholdSchemas::meal();
    QList<Record> copies;
    // Days are paired by position up to the shorter list, so from[0] is copied onto to[0], and so
    // on.
    for (int i = 0; i < std::min(from.size(), to.size()); ++i) {
        for (const Record &entry : entriesOn(from[i])) {
            // Each copy keeps the slot, order, recipe, title and servings, and gets a new id, the
            // target day and a fresh creation stamp.
            QVariantMap values = entry.toVariantMap();
            values.insert(QStringLiteral("id"), records::Conventions::newId());
            values.insert(QStringLiteral("date"), iso(to[i]));
            values.insert(QStringLiteral("createdAt"), now);
            copies.append(schema.fromVariantStrict(values));
        }
    }
    // When there is nothing to copy, nothing is committed and the result is empty.
    if (copies.isEmpty())
        return {};
    ChangeSet changes;
    // All copies go into one commit.
    changes.put(Plan, copies);
    commit(changes);
    return copies;
}

// --- shopping list -------------------------------------------------------------------

MealsStore::Made MealsStore::makeShoppingList(const QList<QDate> &dates)
{
    requireKey();
    QSet<QString> days;
    for (const QDate &date : dates)
        days.insert(iso(date));
    QList<PlannedRecipe> planned;
    for (const Record &entry : plan()) {
        if (!days.contains(entry.text(MealField::Date)))
            continue;
        // Typed meals, and entries whose recipe was deleted, have no recipe and add nothing.
        const Record recipe = findRecipe(entry.text(MealField::RecipeId));
        if (recipe.isNull())
            continue;
        PlannedRecipe meal;
        meal.title = recipe.text(RecipeField::Title);
        meal.recipeServings = int(recipe.integer(RecipeField::Servings));
        meal.plannedServings = int(entry.integer(MealField::Servings));
        for (const Value &value : recipe.list(RecipeField::Ingredients)) {
            const Record ingredient = value.toRecord();
            meal.ingredients.append(PlannedIngredient { ingredient.text(IngredientField::Name),
                                                        amountOf(ingredient.at(IngredientField::Amount)),
                                                        ingredient.text(IngredientField::Unit),
                                                        ingredient.text(IngredientField::Section) });
        }
        planned.append(meal);
    }
    // ShoppingRules::sum merges the planned ingredients into list items, each carrying a key.
    const QList<ListItem> sums = ShoppingRules::sum(planned);

    QHash<QString, Record> existing;
    QStringList removals;
    for (const Record &item : grocery()) {
        // Only items the plan made are merged or removed; manual items are left alone.
        if (item.text(GroceryField::Source) != QLatin1String("plan"))
            continue;
        const QString key = item.text(GroceryField::Key);
        // If two plan items share a key, the first one is kept and the later ones are queued for
        // removal.
        if (existing.contains(key))
            removals.append(item.id());
        else
            existing.insert(key, item);
    }

    const records::Schema schema = HouseholdSchemas::groceryItem();
    const QString now = clock().nowIso();
    ChangeSet changes;
    Made made;
    QSet<QString> produced;
    for (const ListItem &sum : sums) {
        produced.insert(sum.key);
        ++made.total;
        QVariantMap values {
            { QStringLiteral("name"), RecipeRules::cut(sum.name, 120) },
            { QStringLiteral("amount"), amountVariant(sum.amount) },
            { QStringLiteral("unit"), RecipeRules::cut(sum.unit, 20) },
            { QStringLiteral("recipes"), sum.recipes },
            { QStringLiteral("key"), sum.key },
            { QStringLiteral("source"), QStringLiteral("plan") },
        };
        const auto before = existing.constFind(sum.key);
        if (before != existing.cend()) {
            const Record old = *before;
            // A matching item keeps its id, creation stamp and section, so a section the user
            // changed survives. Its tick survives only if the amount and unit are unchanged; for
            // example, a ticked 500 g that becomes 750 g is unticked.
            const bool same = ShoppingRules::sameAmount(amountOf(old.at(GroceryField::Amount)), sum.amount)
                && old.text(GroceryField::Unit) == values.value(QStringLiteral("unit")).toString();
            values.insert(QStringLiteral("id"), old.id());
            values.insert(QStringLiteral("createdAt"), old.text(GroceryField::CreatedAt));
            values.insert(QStringLiteral("section"), old.text(GroceryField::Section));
            values.insert(QStringLiteral("checked"), same && old.boolean(GroceryField::Checked));
        } else {
            // added counts new items only, while total counts every item made.
            ++made.added;
            values.insert(QStringLiteral("id"), records::Conventions::newId());
            values.insert(QStringLiteral("createdAt"), now);
            values.insert(QStringLiteral("section"), sum.section);
            values.insert(QStringLiteral("checked"), false);
        }
        changes.put(Grocery, schema.fromVariantStrict(values));
    }
    for (auto it = existing.cbegin(); it != existing.cend(); ++it) {
        // Plan items that no meal produces any more are removed.
        if (!produced.contains(it.key()))
            removals.append(it.value().id());
    }
    changes.remove(Grocery, removals);
    // Removals, updates and additions together: a failed write leaves the
    // list as it was.
    if (!changes.isEmpty())
        commit(changes);
    return made;
}

Record MealsStore::addTypedItem(const QString &text)
{
    requireKey();
    // Text that parses to nothing is a validation error.
    const auto parsed = RecipeRules::parseLine(text);
    if (!parsed)
        throw Error::validation(QStringLiteral("Type what you need, e.g. “2 kg potatoes”."));
    QString name = parsed->name;
    // The parsed note goes after the name in parentheses, so name "potatoes" with note "waxy"
    // becomes "potatoes (waxy)".
    if (!parsed->note.isEmpty())
        name += QStringLiteral(" (") + parsed->note + QLatin1Char(')');
    return createIn(Grocery, QVariantMap {
                                 { QStringLiteral("name"), RecipeRules::cut(name, 120) },
                                 { QStringLiteral("amount"), amountVariant(parsed->amount) },
                                 { QStringLiteral("unit"), parsed->unit },
                                 { QStringLiteral("section"), parsed->section },
                                 { QStringLiteral("source"), QStringLiteral("manual") },
                             });
}

QList<Record> MealsStore::addRecipeItems(const QString &recipeId, int servings)
{
    const Record recipe = require(Recipes, recipeId);
    const records::Schema schema = HouseholdSchemas::groceryItem();
    const QString now = clock().nowIso();
    QList<Record> items;
    for (const Value &value : recipe.list(RecipeField::Ingredients)) {
        const Record ingredient = value.toRecord();
        // Each amount is scaled by RecipeRules::scale from the recipe's servings to the requested
        // servings.
        const auto amount = RecipeRules::scale(amountOf(ingredient.at(IngredientField::Amount)),
                                               double(recipe.integer(RecipeField::Servings)), servings);
        // Items are marked manual with an empty key, so a later makeShoppingList neither merges
        // nor removes them.
        items.append(schema.fromVariantStrict(QVariantMap {
            { QStringLiteral("id"), records::Conventions::newId() },
            { QStringLiteral("name"), ingredient.text(IngredientField::Name) },
            { QStringLiteral("amount"), amountVariant(amount) },
            { QStringLiteral("unit"), ingredient.text(IngredientField::Unit) },
            { QStringLiteral("section"), RecipeRules::section(ingredient.text(IngredientField::Section)) },
            { QStringLiteral("checked"), false },
            { QStringLiteral("source"), QStringLiteral("manual") },
            { QStringLiteral("recipes"), QStringList { recipe.text(RecipeField::Title) } },
            { QStringLiteral("key"), QString() },
            { QStringLiteral("createdAt"), now },
        }));
    }
    // A recipe without ingredients commits nothing.
    if (items.isEmpty())
        return {};
    ChangeSet changes;
    changes.put(Grocery, items);
    commit(changes);
    return items;
}

Record MealsStore::updateItem(const QString &id, const QVariantMap &fields)
{
    requireHeld(Grocery, id);
    QVariantMap values;
    // Only these fields can be edited; source, key and recipes stay as they were made.
    for (const char *field : { "name", "amount", "unit", "section", "checked" }) {
        const auto it = fields.constFind(QLatin1String(field));
        if (it != fields.cend())
            values.insert(it.key(), it.value());
    }
    return updateIn(Grocery, id, values);
}

Record MealsStore::toggleItem(const QString &id)
{
    requireHeld(Grocery, id);
    return updateIn(Grocery, id, [](Record &item) {
        item.set(GroceryField::Checked, Value(!item.boolean(GroceryField::Checked)));
    });
}

ChangeSet MealsStore::removeItems(const QStringList &ids)
{
    // Every id is checked first, so one unknown id stops the call before anything is deleted.
    for (const QString &id : ids)
        requireHeld(Grocery, id);
    return deleteIn(Grocery, ids);
}

ChangeSet MealsStore::clearItems(const QString &which)
{
    requireKey();
    // "all" clears every item; any other value clears only the ticked ones.
    const bool all = which == QLatin1String("all");
    QStringList ids;
    for (const Record &item : grocery()) {
        if (all || item.boolean(GroceryField::Checked))
            ids.append(item.id());
    }
    // When there is nothing to clear, an empty set is returned without committing.
    if (ids.isEmpty())
        return {};
    return removeIds(Grocery, ids);
}

int MealsStore::uncheckedCount() const
{
    // Counts the unticked items; MealsModule shows this number as the sidebar count.
    int count = 0;
    for (const Record &item : grocery()) {
        if (!item.boolean(GroceryField::Checked))
            ++count;
    }
    return count;
}

} // namespace quillor::meals
