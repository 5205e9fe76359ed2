// The meals screens in the real application, offscreen, driven like a
// user: pasting a recipe, fixing it in the editor and saving; opening and
// saving it again without changing its amounts; dragging it onto Tuesday's
// dinner for 4 with the pointer and moving a meal with the keyboard;
// making the list, ticking, changing servings and making it again; typing
// "2 kg potatoes". Screenshots of the recipes, a recipe, the editor, the
// week and the list, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "HouseholdSchemas.h"
#include "MealsModule.h"
#include "MealsStore.h"
#include "ModuleRegistry.h"
#include "RecipeRules.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::household;
using records::Record;

namespace {

// Expected read: the title, 2 servings, 20 cooking minutes, five ingredient lines including "salt"
// with no amount and "0,03 x" with a decimal comma, and two numbered steps.
const char *pasted = "Quick tomato pasta\n"
                     "Serves 2\n"
                     "Cook time: 20 min\n"
                     "\n"
                     "400 g spaghetti\n"
                     "2 cloves garlic, crushed\n"
                     "1 tin tomatoes\n"
                     "0,03 x pepperoncino\n"
                     "salt\n"
                     "1. Boil the spaghetti in plenty of salted water.\n"
                     "2. Fry the garlic and add the tomatoes for ten minutes.\n";

// Centre of an item in scene coordinates, rounded to a whole point for the QTest mouse calls.
QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Linear search of the grocery list by name, returning an empty Record when nothing matches.
Record itemNamed(meals::MealsStore &store, const QString &name)
{
    for (const Record &item : store.grocery()) {
        if (item.text(GroceryField::Name) == name)
            return item;
    }
    return {};
}

} // namespace

class MealsScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteFixSavePlanAndShop();
    void screenshots_data();
    void screenshots();
};

void MealsScreensTest::pasteFixSavePlanAndShop()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // The window size is set before the first page is opened.
    ui.resize(1280, 1600);
    meals::MealsStore &store = ui.context().mealsStore();

    // Paste a recipe: the live line tells what was found.
    ui.go(QStringLiteral("/meals"));
    QVERIFY(ui.waitFor(QStringLiteral("Your cookbook is empty")));
    QVERIFY(ui.clickNamed(QStringLiteral("importRecipe")));
    QVERIFY(ui.waitFor(QStringLiteral("Import a recipe")));
    // Pasted: the whole text arrives at once.
    QQuickItem *area = ui.find(QStringLiteral("Recipe text"), UiHarness::Kind::Input);
    QVERIFY(area);
    area->setProperty("text", QString::fromUtf8(pasted));
    // If the summary line doesn't appear, every visible text joined with '|' is printed to show
    // what the screen said instead.
    QVERIFY2(ui.waitFor(QStringLiteral("Found Quick tomato pasta: 5 ingredients, 2 steps, serves 2, 20 min.")),
             qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    QVERIFY(ui.click(QStringLiteral("Check and save")));

    // The editor: fix the name, see the lines read, save.
    QVERIFY(ui.waitFor(QStringLiteral("New recipe")));
    QCOMPARE(ui.fieldText(QStringLiteral("Name")), QStringLiteral("Quick tomato pasta"));
    QVERIFY(ui.waitFor(QStringLiteral("Read as")));
    QVERIFY(ui.waitFor(QStringLiteral("2 cloves")));
    // typeInto adds " for two" after the prefilled name, which is why the toast and store show
    // "Quick tomato pasta for two".
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral(" for two")));
    QVERIFY(ui.click(QStringLiteral("Add recipe")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Recipe “Quick tomato pasta for two” added")),
             QStringLiteral("Recipe “Quick tomato pasta for two” added"));
    QCOMPARE(store.recipes().size(), 1);
    const Record recipe = store.recipes().first();
    QCOMPARE(recipe.integer(RecipeField::CookMinutes), 20);
    const records::ValueList ingredients = recipe.list(RecipeField::Ingredients);
    QCOMPARE(ingredients.size(), 5);
    // Index 3 is the pepperoncino line; "0,03" must be stored as the number 0.03.
    QCOMPARE(ingredients[3].toRecord().number(IngredientField::Amount), 0.03);

    // Its page, scaled: 2 cloves garlic, crushed; four servings double it.
    QVERIFY(ui.waitFor(QStringLiteral("garlic, crushed")));
    QVERIFY(ui.waitFor(QStringLiteral("2 cloves")));
    ui.dismissToasts();
    // Toasts are dismissed and popups waited out, so the serving buttons below receive the clicks.
    QTRY_VERIFY(ui.openPopups().isEmpty());
    QVERIFY(ui.clickNamed(QStringLiteral("moreServings")));
    QVERIFY(ui.clickNamed(QStringLiteral("moreServings")));
    // Two presses from the recipe's 2 servings reach 4, which doubles each amount: 2 cloves become
    // 4 and 400 g becomes 800 g.
    QVERIFY2(ui.waitFor(QStringLiteral("4 servings")), qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    QVERIFY(ui.waitFor(QStringLiteral("4 cloves")));
    QVERIFY(ui.waitFor(QStringLiteral("800 g")));

    // Opening the editor and saving keeps every amount exactly.
    QVERIFY(ui.clickNamed(QStringLiteral("editRecipe")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit recipe")));
    QVERIFY(ui.click(QStringLiteral("Save")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Recipe saved")), QStringLiteral("Recipe saved"));
    // Saving the editor unchanged must leave the ingredient list equal to the first save, 0.03
    // included.
    QCOMPARE(store.findRecipe(recipe.id()).list(RecipeField::Ingredients), ingredients);

    // Drag it onto Tuesday's dinner with the pointer, then set 4 servings.
    ui.go(QStringLiteral("/meals/plan"));
    // The plan opens on 14–20 Dec 2026, the week of Tuesday 15 Dec, and slots are named by date
    // and meal.
    QVERIFY(ui.waitFor(QStringLiteral("14–20 Dec 2026")));
    QQuickItem *chip = ui.named(QStringLiteral("recipeChip:Quick tomato pasta for two"));
    QQuickItem *dinner = ui.named(QStringLiteral("slot:2026-12-15:dinner"));
    QVERIFY(chip && dinner);
    const QPoint from = centre(chip);
    const QPoint to = centre(dinner);
    // The pointer drag presses on the chip, moves in ten steps 20 ms apart, the tenth landing
    // exactly on the dinner slot, and releases there.
    QTest::mousePress(ui.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(ui.window(), from + (to - from) * i / 10, 20);
    QTest::mouseRelease(ui.window(), Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(ui.toastSaid(QStringLiteral("Quick tomato pasta for two planned for dinner, Tuesday")),
             QStringLiteral("Quick tomato pasta for two planned for dinner, Tuesday"));
    QCOMPARE(store.plan().size(), 1);
    const QString entryId = store.plan().first().id();
    QVERIFY(ui.clickNamed(QStringLiteral("entry:Quick tomato pasta for two")));
    QVERIFY(ui.waitFor(QStringLiteral("Dinner, Tuesday 15 December")));
    QVERIFY(ui.click(QStringLiteral("More servings")));
    QVERIFY(ui.click(QStringLiteral("More servings")));
    // Two clicks from 2 reach 4 servings; QTRY_COMPARE retries until the store's entry shows 4.
    QTRY_COMPARE(store.findEntry(entryId).integer(MealField::Servings), 4);
    QVERIFY(ui.click(QStringLiteral("Done")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Dinner, Tuesday 15 December")));

    // A dinner typed on Wednesday, moved to Thursday's lunch by keyboard.
    QVERIFY(ui.clickNamed(QStringLiteral("add:2026-12-16:dinner")));
    QVERIFY(ui.waitFor(QStringLiteral("Plan a meal")));
    QVERIFY(ui.typeInto(QStringLiteral("Search recipes or type a meal"), QStringLiteral("Eating out")));
    QVERIFY(ui.waitFor(QStringLiteral("No recipe called that. “Eating out” will be planned as a meal without a recipe.")));
    QVERIFY(ui.click(QStringLiteral("Plan meal")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Eating out planned for dinner, tomorrow")),
             QStringLiteral("Eating out planned for dinner, tomorrow"));
    QQuickItem *typed = ui.named(QStringLiteral("entry:Eating out"));
    QVERIFY(typed);
    // Space picks the entry up, and Right is pressed until Thursday's lunch slot reports hovered,
    // capped at 30 presses so a missed slot ends the loop; Return drops it there.
    typed->forceActiveFocus();
    ui.press(Qt::Key_Space);
    // From the Wednesday dinner, forward to Thursday's breakfast then lunch.
    for (int i = 0; i < 30; ++i) {
        const QVariant hover = ui.named(QStringLiteral("slot:2026-12-17:lunch"))->property("hovered");
        if (hover.toBool())
            break;
        ui.press(Qt::Key_Right);
    }
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(store.plan().last().text(MealField::Date), QStringLiteral("2026-12-17"));
    QCOMPARE(store.plan().last().text(MealField::Slot), QStringLiteral("lunch"));
    // Escape cancels a keyboard drag.
    typed = ui.named(QStringLiteral("entry:Eating out"));
    typed->forceActiveFocus();
    ui.press(Qt::Key_Space);
    // A move to the left followed by Escape must leave the meal in Thursday's lunch.
    ui.press(Qt::Key_Left);
    ui.press(Qt::Key_Escape);
    QCOMPARE(store.plan().last().text(MealField::Slot), QStringLiteral("lunch"));

    // Make the list: amounts for 4, then tick the spaghetti.
    QVERIFY(ui.click(QStringLiteral("Make the shopping list for this week")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Shopping list updated: 5 items from this week's meals")),
             QStringLiteral("Shopping list updated: 5 items from this week's meals"));
    QVERIFY(ui.waitFor(QStringLiteral("Shopping list")));
    QVERIFY(ui.waitFor(QStringLiteral("800 g")));
    QVERIFY(ui.waitFor(QStringLiteral("5 to get")));
    QVERIFY(ui.click(QStringLiteral("Tick spaghetti")));
    QVERIFY(ui.waitFor(QStringLiteral("In your basket (1)")));
    QVERIFY(ui.waitFor(QStringLiteral("4 to get, 1 in your basket")));
    // After one tick, the module count for meals equals the 4 items still to get.
    QCOMPARE(ui.context().modules().counts().value(QStringLiteral("meals")).toInt(), 4);

    // Back to six servings: the spaghetti is no longer ticked.
    store.setServings(entryId, 6);
    // At 6 servings, 400 g per 2 servings becomes 1200 g, shown as "1,2 kg"; the list is made
    // again from the plan's menu.
    QVERIFY(ui.click(QStringLiteral("Make the list from your meal plan")));
    QVERIFY(ui.click(QStringLiteral("This week's meals")));
    QCOMPARE(ui.toastSaid(QStringLiteral("5 items from this week's meals")),
             QStringLiteral("5 items from this week's meals"));
    QVERIFY(ui.waitFor(QStringLiteral("1,2 kg")));
    QVERIFY(!itemNamed(store, QStringLiteral("spaghetti")).boolean(GroceryField::Checked));

    // A typed item.
    QVERIFY(ui.typeInto(QStringLiteral("Add an item, e.g. 2 kg potatoes"), QStringLiteral("2 kg potatoes")));
    QVERIFY(ui.click(QStringLiteral("Add to the list")));
    QVERIFY(ui.waitFor(QStringLiteral("potatoes")));
    const Record potatoes = itemNamed(store, QStringLiteral("potatoes"));
    QCOMPARE(potatoes.number(GroceryField::Amount), 2.0);
    QCOMPARE(potatoes.text(GroceryField::Unit), QStringLiteral("kg"));
    QCOMPARE(potatoes.text(GroceryField::Source), QStringLiteral("manual"));
    QCOMPARE(ui.fieldText(QStringLiteral("Add an item, e.g. 2 kg potatoes")), QString());

    // Deleting the recipe keeps the planned meal under its title; undo relinks it.
    ui.go(QStringLiteral("/meals/recipes/") + recipe.id());
    QVERIFY(ui.clickNamed(QStringLiteral("recipeMenu")));
    // The first click opens the confirmation, the second confirms; the planned meal then has no
    // recipe id but keeps the title, and Undo brings back the link once the popups have closed.
    QVERIFY(ui.click(QStringLiteral("Delete recipe")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete “Quick tomato pasta for two”?")));
    QVERIFY(ui.click(QStringLiteral("Delete recipe")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Recipe “Quick tomato pasta for two” deleted")),
             QStringLiteral("Recipe “Quick tomato pasta for two” deleted"));
    QVERIFY(store.findEntry(entryId).at(MealField::RecipeId).isEmptyValue());
    QCOMPARE(store.findEntry(entryId).text(MealField::Title), QStringLiteral("Quick tomato pasta for two"));
    QTRY_VERIFY(ui.openPopups().isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Recipe restored")), QStringLiteral("Recipe restored"));
    QCOMPARE(store.findEntry(entryId).text(MealField::RecipeId), recipe.id());
}

void MealsScreensTest::screenshots_data()
{
    UiHarness::addScreenshotRows();
}

void MealsScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 900);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    meals::MealsStore &store = ui.context().mealsStore();
    // Each ingredient line goes through parseLine; a missing amount becomes a null variant, so
    // "salt" is saved without one.
    const auto recipe = [&](const QString &title, int servings, const QStringList &lines, const QStringList &tags,
                            bool favourite) {
        QVariantList ingredients;
        for (const QString &line : lines) {
            const auto parsed = recipes::RecipeRules::parseLine(line);
            ingredients.append(QVariantMap { { "name", parsed->name },
                                             { "amount", parsed->amount ? QVariant(*parsed->amount) : QVariant() },
                                             { "unit", parsed->unit }, { "note", parsed->note },
                                             { "section", parsed->section } });
        }
        return store.saveRecipe({}, { { "title", title }, { "servings", servings }, { "ingredients", ingredients },
                                      { "tags", tags }, { "favorite", favourite }, { "prepMinutes", 15 },
                                      { "cookMinutes", 30 },
                                      { "description", "A weeknight favourite that keeps well." },
                                      { "steps", QStringList { "Chop the onion and garlic.",
                                                               "Fry them gently in the oil until soft.",
                                                               "Add the rest and simmer for twenty minutes." } } });
    };
    const Record curry = recipe("Chickpea curry", 4,
                                { "1 onion, chopped", "2 cloves garlic, crushed", "1 tin chickpeas",
                                  "400 ml coconut milk", "1 tbsp curry powder", "salt" },
                                { "veggie", "quick" }, true);
    const Record pasta = recipe("Pasta pomodoro", 2, { "200 g spaghetti", "1 tin tomatoes", "1 tbsp olive oil" },
                                { "quick" }, false);
    recipe("Banana bread", 8, { "3 bananas", "250 g flour", "2 eggs" }, { "baking" }, false);
    // Curry on Tuesday dinner for 4, pasta on Wednesday lunch at its own servings, a typed meal on
    // Thursday dinner; the list is made for that week, then a typed item is added and the first
    // item ticked so the list page shows a basket.
    store.planMeal(QDate(2026, 12, 15), "dinner", curry.id(), {}, 4);
    store.planMeal(QDate(2026, 12, 16), "lunch", pasta.id(), {});
    store.planMeal(QDate(2026, 12, 17), "dinner", {}, "Eating out");
    store.makeShoppingList(meals::MealsStore::weekOf(QDate(2026, 12, 15), 1));
    store.addTypedItem("2 kg potatoes");
    store.toggleItem(store.grocery().first().id());
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    ui.go(QStringLiteral("/meals"));
    QVERIFY(ui.waitFor(QStringLiteral("3 recipes")));
    ui.dismissToasts();
    QTest::qWait(150);
    QVERIFY(!ui.screenshot(QStringLiteral("meals-recipes-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/meals/recipes/") + curry.id());
    QVERIFY(ui.waitFor(QStringLiteral("Ingredients")));
    QTest::qWait(150);
    QVERIFY(!ui.screenshot(QStringLiteral("meals-recipe-%1").arg(suffix)).isEmpty());
    QVERIFY(ui.clickNamed(QStringLiteral("editRecipe")));
    QVERIFY(ui.waitFor(QStringLiteral("Read as")));
    QTest::qWait(150);
    QVERIFY(!ui.screenshot(QStringLiteral("meals-editor-%1").arg(suffix)).isEmpty());
    // Escape closes the editor, and its "Read as" text must be gone before navigating away.
    ui.press(Qt::Key_Escape);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Read as")));
    ui.go(QStringLiteral("/meals/plan"));
    QVERIFY(ui.waitFor(QStringLiteral("14–20 Dec 2026")));
    QTest::qWait(150);
    QVERIFY(!ui.screenshot(QStringLiteral("meals-week-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/meals/shopping"));
    // waitFor with a timeout argument of 300 must return null, so the empty-list text never shows,
    // and the Produce heading must then appear.
    QVERIFY(ui.waitFor(QStringLiteral("Nothing to buy"), 300) == nullptr);
    QVERIFY(ui.waitFor(QStringLiteral("Produce")));
    QTest::qWait(150);
    QVERIFY(!ui.screenshot(QStringLiteral("meals-list-%1").arg(suffix)).isEmpty());
}

QTEST_MAIN(MealsScreensTest)
#include "tst_MealsScreens.moc"
