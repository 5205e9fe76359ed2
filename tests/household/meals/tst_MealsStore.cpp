// The meals store: recipes saved and normalised, duplicated, deleted with
// their planned meals detached (one transaction) and put back; planning,
// moving and copying weeks; and the shopping list made from the plan: sums
// across meals and units, the merge that keeps ids, sections and ticks,
// typed items left alone, another period, and a failed write changing
// nothing.

#include "HouseholdSchemas.h"
#include "MealsStore.h"
#include "RecipeRules.h"
#include "ShoppingRules.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::meals;
using namespace quillor::household;
using quillor::testing::failureOf;
using records::Record;

namespace {

struct Fixture {
    QTemporaryDir dir;
    // The clock is fixed at 09:00 UTC on the same day as tuesday below, so timestamps only change
    // when a test moves the clock forward, as saveNormalisesAndKeepsCreatedAt does.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    // Each fixture makes one key from a passphrase, and both the store and every reloaded copy
    // load with that same key.
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    // Members are built in declaration order, so dir and clock must stay above db, and db above
    // store, because each uses the ones before it. They are destroyed in reverse, so the store
    // goes first and the temporary directory goes last.
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    MealsStore store { *db, clock };

    // The store is loaded in the constructor, so every test starts with a loaded store over an
    // empty database.
    Fixture() { store.load(key); }
    // Builds a second store over the same database and loads it. What this copy reports is what
    // reached disk, not what the first store holds in memory.
    std::unique_ptr<MealsStore> reloaded()
    {
        auto fresh = std::make_unique<MealsStore>(*db, clock);
        fresh->load(key);
        return fresh;
    }
    // Opens its own connection to the database file and runs one statement. The tests use it to
    // add and drop triggers underneath the store.
    void sql(const QByteArray &statement)
    {
        storage::Database raw(db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec(statement);
    }
    // Inserts fail, deletes still go through: a write that deleted first
    // and inserted later would lose the deleted rows.
    void failInsertsOf(const QByteArray &table)
    {
        // RAISE(ABORT) makes every insert into the named table fail. The trigger always has the
        // name fail_insert, so only one can exist at a time, and heal drops it by that name.
        sql("CREATE TRIGGER fail_insert BEFORE INSERT ON \"" + table
            + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    void heal() { sql("DROP TRIGGER fail_insert;"); }

    // Each line goes through parseLine and its result is used without a check, so every line
    // passed here must parse; a blank line or a lone bullet would not. A missing amount is stored
    // as an invalid QVariant, and the empty id makes a new recipe.
    Record recipe(const QString &title, int servings, const QStringList &lines)
    {
        QVariantList ingredients;
        for (const QString &line : lines) {
            const auto parsed = recipes::RecipeRules::parseLine(line);
            ingredients.append(QVariantMap { { "name", parsed->name },
                                             { "amount", parsed->amount ? QVariant(*parsed->amount) : QVariant() },
                                             { "unit", parsed->unit },
                                             { "note", parsed->note },
                                             { "section", parsed->section } });
        }
        return store.saveRecipe({}, { { "title", title }, { "servings", servings }, { "ingredients", ingredients } });
    }
    // Returns the first grocery record with this name, or a null Record. When two items share a
    // name, as with the two garlic items, only the first is found.
    Record item(const QString &name) const
    {
        for (const Record &i : store.grocery()) {
            if (i.text(GroceryField::Name) == name)
                return i;
        }
        return {};
    }
    // Uses the C locale, so decimals always have a point, as in "1.1 kg". An absent item gives the
    // text "missing", so a failed comparison shows something readable.
    QString quantity(const QString &name) const
    {
        const Record i = item(name);
        if (i.isNull())
            return QStringLiteral("missing");
        const auto amount = i.at(GroceryField::Amount).isEmptyValue()
            ? std::optional<double>()
            : std::optional<double>(i.number(GroceryField::Amount));
        return recipes::RecipeRules::quantityText(amount, i.text(GroceryField::Unit), QLocale::c());
    }
};

// monday and tuesday fall in the same Monday-started week, and the fixed clock's day is tuesday.
const QDate monday(2026, 12, 14);
const QDate tuesday(2026, 12, 15);

} // namespace

class MealsStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveNormalisesAndKeepsCreatedAt();
    void duplicateAndFavourite();
    void deleteDetachesMealsInOneWrite();
    void planMoveAndServings();
    void copyWeekAndWeekStarts();
    void listSums_data();
    void listSums();
    void listExampleAcrossMeals();
    void remakingKeepsIdsSectionsAndTicks();
    void typedItemsAndAnotherPeriod();
    void failedListWriteChangesNothing();
    void recipeItemsAndClearing();
};

void MealsStoreTest::saveNormalisesAndKeepsCreatedAt()
{
    Fixture f;
    // The two tag spellings "#Veg" and "veg" fold into one. The blank step and the blank-named
    // ingredient are dropped. Servings are not given, so the default of 2 is checked below.
    const Record saved = f.store.saveRecipe({}, { { "title", "  Curry " },
                                                  { "tags", QStringList { "#Veg", "veg", " quick " } },
                                                  { "steps", QStringList { " Fry ", "", "Serve" } },
                                                  { "ingredients", QVariantList { QVariantMap { { "name", " " } },
                                                                                  QVariantMap { { "name", "rice" } } } } });
    QCOMPARE(saved.text(RecipeField::Title), QStringLiteral("Curry"));
    QCOMPARE(saved.variant(RecipeField::Tags).toStringList(), QStringList({ "veg", "quick" }));
    QCOMPARE(saved.variant(RecipeField::Steps).toStringList(), QStringList({ "Fry", "Serve" }));
    QCOMPARE(saved.list(RecipeField::Ingredients).size(), 1);
    QCOMPARE(saved.integer(RecipeField::Servings), 2);
    // The clock moves one minute, so UpdatedAt must differ from the first save while CreatedAt
    // must not.
    f.clock.advanceMs(60000);
    // This edit carries only a title, and the ingredient list survives it, so fields left out of
    // an edit are kept.
    const Record edited = f.store.saveRecipe(saved.id(), { { "title", "Green curry" } });
    QCOMPARE(edited.at(RecipeField::CreatedAt), saved.at(RecipeField::CreatedAt));
    QVERIFY(edited.at(RecipeField::UpdatedAt) != saved.at(RecipeField::UpdatedAt));
    QCOMPARE(edited.list(RecipeField::Ingredients).size(), 1);
    // This id is well formed but was never saved, which gives the not-found message and not a
    // format error.
    QCOMPARE(failureOf([&] { f.store.saveRecipe("00000000-0000-4000-8000-000000000009", { { "title", "x" } }); })
                 .message(),
             QStringLiteral("That recipe no longer exists."));
    QCOMPARE(failureOf([&] { f.store.saveRecipe({}, { { "title", " " } }); }).message(),
             QStringLiteral("Give the recipe a name."));
    // The photo string is a data URL followed by 3000001 characters; saving it is refused as a
    // Validation error.
    QCOMPARE(failureOf([&] { f.store.saveRecipe({}, { { "title", "Big" }, { "photo", "data:image/jpeg;base64," + QString(3000001, 'A') } }); }).kind(),
             Error::Kind::Validation);
    // After reload only the first recipe exists, so none of the refused saves wrote anything.
    QCOMPARE(f.reloaded()->recipes().size(), 1);
}

void MealsStoreTest::duplicateAndFavourite()
{
    Fixture f;
    const Record original = f.recipe("Soup", 4, { "1 onion", "1 l stock" });
    // The original is made a favourite before copying, and the copy does not inherit that (checked
    // below).
    f.store.toggleFavorite(original.id());
    const Record copy = f.store.duplicateRecipe(original.id());
    QCOMPARE(copy.text(RecipeField::Title), QStringLiteral("Soup (copy)"));
    QCOMPARE(copy.boolean(RecipeField::Favorite), false);
    QCOMPARE(copy.integer(RecipeField::Servings), 4);
    const auto a = f.store.findRecipe(original.id()).list(RecipeField::Ingredients);
    const auto b = copy.list(RecipeField::Ingredients);
    QCOMPARE(b.size(), 2);
    // The copied ingredients get new ids instead of sharing the original's.
    QVERIFY(a[0].toRecord().id() != b[0].toRecord().id());
    // "1 l stock" was parsed into the name "stock", and the copy keeps that name.
    QCOMPARE(b[1].toRecord().text(IngredientField::Name), QStringLiteral("stock"));
    // Favourites first.
    QCOMPARE(f.store.recipes().first().id(), original.id());
}

void MealsStoreTest::deleteDetachesMealsInOneWrite()
{
    Fixture f;
    const Record soup = f.recipe("Soup", 2, { "1 onion" });
    const Record meal = f.store.planMeal(tuesday, "dinner", soup.id(), {});
    const Record other = f.store.planMeal(monday, "lunch", {}, "Eating out");

    // The recipe's removal fails: the meal keeps its recipe.
    f.sql("CREATE TRIGGER fail_delete BEFORE DELETE ON \"recipes\" BEGIN SELECT RAISE(ABORT, 'no'); END;");
    QVERIFY(failureOf([&] { f.store.deleteRecipe(soup.id()); }).kind() != Error::Kind::Validation);
    // The meal still links to the recipe both in memory and on disk. Detaching meals and deleting
    // the recipe succeed or fail together.
    QCOMPARE(f.store.findEntry(meal.id()).text(MealField::RecipeId), soup.id());
    QCOMPARE(f.reloaded()->findEntry(meal.id()).text(MealField::RecipeId), soup.id());
    QVERIFY(!f.reloaded()->findRecipe(soup.id()).isNull());
    f.sql("DROP TRIGGER fail_delete;");

    // The returned change set is what restore uses below to put back the recipe and the meal's
    // link.
    const collections::ChangeSet undo = f.store.deleteRecipe(soup.id());
    QVERIFY(f.store.findRecipe(soup.id()).isNull());
    const Record detached = f.store.findEntry(meal.id());
    QVERIFY(detached.at(MealField::RecipeId).isEmptyValue());
    // The detached meal keeps the recipe's title as its own, so the plan still reads "Soup".
    QCOMPARE(detached.text(MealField::Title), QStringLiteral("Soup"));
    // A meal without this recipe is left exactly as it was.
    QCOMPARE(f.store.findEntry(other.id()), other);
    f.store.restore(undo);
    QCOMPARE(f.store.findEntry(meal.id()).text(MealField::RecipeId), soup.id());
    QCOMPARE(f.reloaded()->findRecipe(soup.id()).text(RecipeField::Title), QStringLiteral("Soup"));
    QCOMPARE(failureOf([&] { f.store.deleteRecipe("00000000-0000-4000-8000-000000000009"); }).message(),
             QStringLiteral("That recipe no longer exists."));
}

void MealsStoreTest::planMoveAndServings()
{
    Fixture f;
    const Record soup = f.recipe("Soup", 3, { "1 onion" });
    // When a recipe is given, the typed title "ignored" is not used: title and servings (3) come
    // from the recipe. Order starts at 1 in an empty day-and-slot cell.
    const Record a = f.store.planMeal(tuesday, "dinner", soup.id(), "ignored");
    QCOMPARE(a.text(MealField::Title), QStringLiteral("Soup"));
    QCOMPARE(a.integer(MealField::Servings), 3);
    QCOMPARE(a.number(MealField::Order), 1.0);
    // The fifth argument sets servings. The typed title is trimmed, and as the second meal in the
    // cell it gets order 2.
    const Record b = f.store.planMeal(tuesday, "dinner", {}, "  Pizza night ", 5);
    QCOMPARE(b.text(MealField::Title), QStringLiteral("Pizza night"));
    QCOMPARE(b.number(MealField::Order), 2.0);
    QVERIFY(b.at(MealField::RecipeId).isEmptyValue());
    QCOMPARE(failureOf([&] { f.store.planMeal(tuesday, "dinner", {}, "  "); }).message(),
             QStringLiteral("Pick a recipe or type a meal."));
    QCOMPARE(failureOf([&] { f.store.planMeal(tuesday, "dinner", "00000000-0000-4000-8000-000000000009", {}); })
                 .message(),
             QStringLiteral("That recipe no longer exists."));
    // Moving a meal into the cell it already occupies leaves its order unchanged.
    const Record moved = f.store.moveEntry(a.id(), tuesday, "dinner");
    QCOMPARE(moved.number(MealField::Order), 1.0); // same cell: unchanged
    // Moving into an empty cell gives order 1. b, moved to the same cell afterwards, lands after
    // it with order 2.
    const Record elsewhere = f.store.moveEntry(a.id(), monday, "lunch");
    QCOMPARE(elsewhere.text(MealField::Date), QStringLiteral("2026-12-14"));
    QCOMPARE(elsewhere.number(MealField::Order), 1.0);
    QCOMPARE(f.store.moveEntry(b.id(), monday, "lunch").number(MealField::Order), 2.0);
    // Servings are rounded and held between 1 and 100: 250 becomes 100, 2.6 becomes 3 and -4
    // becomes 1.
    QCOMPARE(f.store.setServings(a.id(), 250).integer(MealField::Servings), 100);
    QCOMPARE(f.store.setServings(a.id(), 2.6).integer(MealField::Servings), 3);
    QCOMPARE(f.store.setServings(a.id(), -4).integer(MealField::Servings), 1);
    QCOMPARE(failureOf([&] { f.store.setServings("00000000-0000-4000-8000-000000000009", 2); }).message(),
             QStringLiteral("That meal is no longer planned."));
}

void MealsStoreTest::copyWeekAndWeekStarts()
{
    // Tuesday 15 December 2026: Monday start gives the 14th, Sunday the 13th,
    // Saturday the 12th, a Tuesday start the day itself.
    QCOMPARE(MealsStore::weekStart(tuesday, 1), monday);
    QCOMPARE(MealsStore::weekStart(tuesday, 0), QDate(2026, 12, 13));
    QCOMPARE(MealsStore::weekStart(tuesday, 6), QDate(2026, 12, 12));
    QCOMPARE(MealsStore::weekStart(tuesday, 2), tuesday);
    // With a Monday start, the week holding Sunday 20 December ends on that day.
    QCOMPARE(MealsStore::weekOf(QDate(2026, 12, 20), 1).last(), QDate(2026, 12, 20));

    Fixture f;
    // These are last week's and the shown week's dates; index 1 is the Tuesday of each week.
    const QList<QDate> last = MealsStore::weekOf(monday.addDays(-7), 1);
    const QList<QDate> shown = MealsStore::weekOf(monday, 1);
    // Tacos and Salad get orders 1 and 2 on last Tuesday. On the shown Tuesday, Leftovers, Pie and
    // Cake get 1, 2 and 3.
    f.store.planMeal(last[1], "dinner", {}, "Tacos");
    f.store.planMeal(last[1], "dinner", {}, "Salad");
    const Record existing = f.store.planMeal(shown[1], "dinner", {}, "Leftovers");
    f.store.planMeal(shown[1], "dinner", {}, "Pie");
    f.store.planMeal(shown[1], "dinner", {}, "Cake");
    const QList<Record> copies = f.store.copyWeek(last, shown);
    QCOMPARE(copies.size(), 2);
    // The copies keep their order numbers: 1 and 2, among 1, 2 and 3.
    QStringList titles;
    for (const Record &entry : f.store.entriesOn(shown[1]))
        titles.append(entry.text(MealField::Title));
    // When two entries share an order, the one already there comes first. So order 1 gives
    // Leftovers then Tacos, order 2 gives Pie then Salad, and Cake with order 3 comes last.
    QCOMPARE(titles, QStringList({ "Leftovers", "Tacos", "Pie", "Salad", "Cake" }));
    // Copies are new entries with their own ids.
    QVERIFY(copies[0].id() != f.store.entriesOn(last[1]).first().id());
    // Removing just the two copies brings the shown week back to its three original entries, with
    // Leftovers first.
    f.store.removeEntries({ copies[0].id(), copies[1].id() });
    QCOMPARE(f.store.entriesOn(shown[1]).size(), 3);
    QCOMPARE(f.store.entriesOn(shown[1]).first().id(), existing.id());
    // A source date with no meals gives no copies.
    QVERIFY(f.store.copyWeek({ QDate(2020, 1, 1) }, { shown[0] }).isEmpty());
}

void MealsStoreTest::listSums_data()
{
    // Each row plans recipe A on Monday and, if given, recipe B on Tuesday, both serving 2, so
    // amounts are not scaled. The quantity is the list's text for the merged item.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    // 2 tsp plus 1 tbsp is 5 tsp; at three to a tablespoon that is 1⅔ tbsp. Three teaspoons alone
    // stay in teaspoons.
    QTest::newRow("tsp and tbsp") << QStringList { "2 tsp cumin" } << QStringList { "1 tbsp cumin" } << "cumin" << "1⅔ tbsp";
    QTest::newRow("only tsp") << QStringList { "1 tsp cumin" } << QStringList { "2 tsp cumin" } << "cumin" << "3 tsp";
    QTest::newRow("tsp then 2 tbsp") << QStringList { "1 tsp cumin" } << QStringList { "2 tbsp cumin" } << "cumin" << "2⅓ tbsp";
    // 600 g plus 0.5 kg is 1100 g, shown as 1.1 kg; 500 g made only of grams stays in grams.
    QTest::newRow("g and kg") << QStringList { "600 g flour" } << QStringList { "0,5 kg flour" } << "flour" << "1.1 kg";
    QTest::newRow("grams") << QStringList { "200 g flour" } << QStringList { "300 g flour" } << "flour" << "500 g";
    QTest::newRow("only kg") << QStringList { "0,2 kg flour" } << QStringList {} << "flour" << "0.2 kg";
    // 250 ml plus one cup gives 490 ml, so a cup counts as 240 ml here.
    QTest::newRow("ml and cup") << QStringList { "250 ml milk" } << QStringList { "1 cup milk" } << "milk" << "490 ml";
    QTest::newRow("litres") << QStringList { "0,5 l milk" } << QStringList { "0,75 l milk" } << "milk" << "1.25 l";
    // "eggs" and "egg" merge, and the item is found under the name "eggs".
    QTest::newRow("plural and singular") << QStringList { "2 eggs" } << QStringList { "3 egg" } << "eggs" << "5";
    // Bare salt and "1 pinch salt" do not merge. The quantity value "salt|pinch" is a marker that
    // makes listSums count two items instead of reading a quantity.
    QTest::newRow("missing amount first") << QStringList { "salt" } << QStringList { "1 pinch salt" } << "salt" << "salt|pinch";
    QTest::newRow("no amount") << QStringList { "salt" } << QStringList { "salt" } << "salt" << "";
    // A line with no amount adds nothing to the sum, so 2 eggs remains.
    QTest::newRow("first missing then known") << QStringList { "eggs" } << QStringList { "2 eggs" } << "eggs" << "2";
}

void MealsStoreTest::listSums()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    Fixture f;
    const Record a = f.recipe("A", 2, first);
    f.store.planMeal(monday, "dinner", a.id(), {});
    if (!second.isEmpty()) {
        const Record b = f.recipe("B", 2, second);
        f.store.planMeal(tuesday, "lunch", b.id(), {});
    }
    // The Monday-started week of tuesday also holds monday, so both planned meals count.
    f.store.makeShoppingList(MealsStore::weekOf(tuesday, 1));
    if (quantity == QLatin1String("salt|pinch")) {
        // Different units make different keys.
        QCOMPARE(f.store.grocery().size(), 2);
        return;
    }
    QCOMPARE(f.store.grocery().size(), 1);
    QCOMPARE(f.quantity(name), quantity);
}

void MealsStoreTest::listExampleAcrossMeals()
{
    Fixture f;
    const Record pasta = f.recipe("Pasta", 2, { "400 g pasta", "2 cloves garlic", "1 tin tomatoes" });
    const Record salad = f.recipe("Salad", 2, { "0,5 kg pasta", "1 garlic" });
    // Pasta serves 2 and is planned for 4, so 400 g becomes 800 g. Add 0.5 kg from the salad for
    // 1.3 kg in all.
    f.store.planMeal(monday, "dinner", pasta.id(), {}, 4);
    f.store.planMeal(tuesday, "lunch", salad.id(), {}, 2);
    // A typed meal without a recipe adds no items.
    f.store.planMeal(tuesday, "dinner", {}, "Eating out");
    f.store.planMeal(monday.addDays(7), "dinner", pasta.id(), {}, 2); // next week: not counted
    const MealsStore::Made made = f.store.makeShoppingList(MealsStore::weekOf(tuesday, 1));
    // Four items: pasta, garlic in cloves, plain garlic and tomatoes.
    QCOMPARE(made.total, 4);
    QCOMPARE(made.added, 4);
    QCOMPARE(f.quantity("pasta"), QStringLiteral("1.3 kg"));
    QCOMPARE(f.item("pasta").variant(GroceryField::Recipes).toStringList(), QStringList({ "Pasta", "Salad" }));
    // The key joins the name with the unit's kind, which is why grams and kilograms merged into
    // one item.
    QCOMPARE(f.item("pasta").text(GroceryField::Key), QStringLiteral("pasta|mass"));
    QCOMPARE(f.item("pasta").text(GroceryField::Source), QStringLiteral("plan"));
    // Cloves and pieces of garlic stay apart.
    int garlic = 0;
    for (const Record &i : f.store.grocery())
        garlic += i.text(GroceryField::Name) == QLatin1String("garlic");
    QCOMPARE(garlic, 2);
    // One tin doubled by the servings gives 2, and quantityText makes the unit plural.
    QCOMPARE(f.quantity("tomatoes"), QStringLiteral("2 tins"));
    // Sorted by section, then name.
    QCOMPARE(f.store.grocery().first().text(GroceryField::Section), QStringLiteral("Produce"));
}

void MealsStoreTest::remakingKeepsIdsSectionsAndTicks()
{
    Fixture f;
    const Record pasta = f.recipe("Pasta", 2, { "400 g pasta", "1 onion" });
    const Record meal = f.store.planMeal(monday, "dinner", pasta.id(), {});
    const QList<QDate> week = MealsStore::weekOf(monday, 1);
    f.store.makeShoppingList(week);
    const Record pastaItem = f.item("pasta");
    const Record onionItem = f.item("onion");
    // Both items are ticked and onion is moved to the Other section before the list is made again.
    f.store.toggleItem(pastaItem.id());
    f.store.toggleItem(onionItem.id());
    f.store.updateItem(onionItem.id(), { { "section", "Other" } });

    // With the same plan the list is remade: nothing is added, and the existing item ids, ticks
    // and moved section stay.
    const MealsStore::Made again = f.store.makeShoppingList(week);
    QCOMPARE(again.total, 2);
    QCOMPARE(again.added, 0);
    QCOMPARE(f.item("pasta").id(), pastaItem.id());
    QVERIFY(f.item("pasta").boolean(GroceryField::Checked));
    QCOMPARE(f.item("onion").text(GroceryField::Section), QStringLiteral("Other"));

    // More servings: the amounts change and the ticks go.
    f.store.setServings(meal.id(), 4);
    f.store.makeShoppingList(week);
    QCOMPARE(f.item("pasta").id(), pastaItem.id());
    QCOMPARE(f.item("pasta").at(GroceryField::CreatedAt), pastaItem.at(GroceryField::CreatedAt));
    QCOMPARE(f.quantity("pasta"), QStringLiteral("800 g"));
    QVERIFY(!f.item("pasta").boolean(GroceryField::Checked));
    QVERIFY(!f.item("onion").boolean(GroceryField::Checked));
    QCOMPARE(f.item("onion").text(GroceryField::Section), QStringLiteral("Other"));
    // The reloaded store also has two items, so the merge updated items on disk and did not add
    // new ones.
    QCOMPARE(f.reloaded()->grocery().size(), 2);
}

void MealsStoreTest::typedItemsAndAnotherPeriod()
{
    Fixture f;
    // A typed line is parsed like an ingredient line, its section is classified, and it is marked
    // manual.
    const Record potatoes = f.store.addTypedItem("2 kg potatoes");
    QCOMPARE(potatoes.text(GroceryField::Name), QStringLiteral("potatoes"));
    QCOMPARE(potatoes.number(GroceryField::Amount), 2.0);
    QCOMPARE(potatoes.text(GroceryField::Unit), QStringLiteral("kg"));
    QCOMPARE(potatoes.text(GroceryField::Section), QStringLiteral("Produce"));
    QCOMPARE(potatoes.text(GroceryField::Source), QStringLiteral("manual"));
    // Unlike parseLine, which would give the name "milk" and the note "oat", a typed item keeps
    // the bracket as part of its name.
    QCOMPARE(f.store.addTypedItem("milk (oat)").text(GroceryField::Name), QStringLiteral("milk (oat)"));
    // A lone bullet does not parse, so it gives the hint message.
    QCOMPARE(failureOf([&] { f.store.addTypedItem(" - "); }).message(),
             QStringLiteral("Type what you need, e.g. “2 kg potatoes”."));

    const Record pasta = f.recipe("Pasta", 2, { "400 g pasta", "2 kg potatoes" });
    const Record soup = f.recipe("Soup", 2, { "1 onion" });
    f.store.planMeal(monday, "dinner", pasta.id(), {});
    f.store.planMeal(monday.addDays(7), "dinner", soup.id(), {});
    f.store.makeShoppingList(MealsStore::weekOf(monday, 1));
    // Four items: typed potatoes, typed milk, the plan's pasta and the plan's 2 kg potatoes, which
    // stay apart from the typed ones.
    QCOMPARE(f.store.grocery().size(), 4); // the typed potatoes stay apart from the plan's
    // Next week alone: this week's plan items go, the typed ones stay.
    const MealsStore::Made next = f.store.makeShoppingList(MealsStore::weekOf(monday.addDays(7), 1));
    // total counts only items made from the plan, here the soup's onion.
    QCOMPARE(next.total, 1);
    QStringList names;
    for (const Record &i : f.store.grocery())
        names.append(i.text(GroceryField::Name));
    names.sort();
    QCOMPARE(names, QStringList({ "milk (oat)", "onion", "potatoes" }));
    // The typed potatoes are still the same record, with the same id.
    QCOMPARE(f.item("potatoes").id(), potatoes.id());
    // Nothing planned: every plan item goes, typed ones stay.
    QCOMPARE(f.store.makeShoppingList({ QDate(2030, 1, 1) }).total, 0);
    QCOMPARE(f.store.grocery().size(), 2);
}

void MealsStoreTest::failedListWriteChangesNothing()
{
    Fixture f;
    const Record pasta = f.recipe("Pasta", 2, { "400 g pasta" });
    const Record soup = f.recipe("Soup", 2, { "1 onion" });
    f.store.planMeal(monday, "dinner", pasta.id(), {});
    f.store.planMeal(monday.addDays(7), "dinner", soup.id(), {});
    f.store.makeShoppingList(MealsStore::weekOf(monday, 1));
    const QList<Record> before = f.store.grocery();

    // Next week's list removes pasta and adds onion; the insert fails.
    f.failInsertsOf("groceryItems");
    // The error itself is not checked; only its effect on the list is.
    failureOf([&] { f.store.makeShoppingList(MealsStore::weekOf(monday.addDays(7), 1)); });
    // The list is unchanged both in memory and on disk after the failure.
    QCOMPARE(f.store.grocery(), before);
    QCOMPARE(f.reloaded()->grocery(), before);
    f.heal();
    // Once the trigger is gone, the same call adds onion, and pasta is gone from disk.
    QCOMPARE(f.store.makeShoppingList(MealsStore::weekOf(monday.addDays(7), 1)).added, 1);
    QCOMPARE(f.reloaded()->grocery().size(), 1);
}

void MealsStoreTest::recipeItemsAndClearing()
{
    Fixture f;
    const Record pasta = f.recipe("Pasta", 4, { "400 g pasta", "salt" });
    // The recipe serves 4 and 6 are asked for, so 400 g becomes 400 × 6 / 4 = 600 g. Salt has no
    // amount and stays without one.
    const QList<Record> added = f.store.addRecipeItems(pasta.id(), 6);
    QCOMPARE(added.size(), 2);
    QCOMPARE(f.quantity("pasta"), QStringLiteral("600 g"));
    QCOMPARE(f.item("salt").at(GroceryField::Amount).isEmptyValue(), true);
    QCOMPARE(f.item("pasta").variant(GroceryField::Recipes).toStringList(), QStringList({ "Pasta" }));
    // Items added straight from a recipe are marked manual, not plan, though they still name the
    // recipe.
    QCOMPARE(f.item("pasta").text(GroceryField::Source), QStringLiteral("manual"));
    f.store.toggleItem(f.item("salt").id());
    // Salt is now ticked, so only pasta counts as unchecked.
    QCOMPARE(f.store.uncheckedCount(), 1);
    const collections::ChangeSet cleared = f.store.clearItems("checked");
    // The change set holds the one ticked item, and restoring it brings the list back to two.
    QCOMPARE(cleared.puts(MealsStore::Grocery).size(), 1);
    QCOMPARE(f.store.grocery().size(), 1);
    f.store.restore(cleared);
    QCOMPARE(f.store.grocery().size(), 2);
    // "all" removes every item, ticked or not.
    f.store.clearItems("all");
    QVERIFY(f.store.grocery().isEmpty());
    QCOMPARE(failureOf([&] { f.store.toggleItem("00000000-0000-4000-8000-000000000009"); }).message(),
             QStringLiteral("That item is no longer on the list."));
}

QTEST_GUILESS_MAIN(MealsStoreTest)
#include "tst_MealsStore.moc"
