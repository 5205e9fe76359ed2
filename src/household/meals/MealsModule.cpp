/*
 * Plugs the meals feature into the shell. The constructor registers its screens, dialog host,
 * Today widget, palette create entries, recipe search and recipe picture source. It also keeps the
 * sidebar count of unticked shopping items in step with the store. The recipes, plan and shopping
 * pages and the dialog controller are children of the module; the shopping page also holds the
 * plan page, and a list made on the plan page moves the user to the shopping screen.
 * registerQmlSingletons exposes these four objects to QML, and the destructor drops the picture
 * source the constructor added.
 */
#include "MealsModule.h"

#include "DialogController.h"
#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "MealsStore.h"
#include "ModuleRegistry.h"
#include "PictureProvider.h"
#include "PlanPage.h"
#include "RecipeRules.h"
#include "RecipesPage.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "ShoppingPage.h"
#include "TodayCondition.h"
#include "Toasts.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::meals {

using records::Record;
using records::Value;
namespace RecipeField = household::RecipeField;
namespace GroceryField = household::GroceryField;

namespace {

QUrl screen(const char *file)
{
    // Every meals screen lives in the same resource folder; only the file name varies.
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Meals/qml/%1").arg(QLatin1String(file)));
}

// The settings flag name handed to both create entries and to the search kind.
const QString flag = QStringLiteral("mealsEnabled");

} // namespace

// m_shopping is built from *m_plan. This works because m_plan is declared, and so initialised,
// before m_shopping in the class; reordering those members would hand the shopping page an unset
// pointer.
MealsModule::MealsModule(MealsStore &store, Toasts &toasts, const settings::Formats &formats, shell::Router &router,
                         shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_router(router)
    , m_modules(modules)
    , m_recipes(new RecipesPage(store, toasts, formats, this))
    , m_plan(new PlanPage(store, toasts, formats, this))
    , m_shopping(new ShoppingPage(store, *m_plan, toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/meals"), screen("RecipesPage.qml"));
    m_modules.addScreen(QStringLiteral("/meals/recipes/:recipeId"), screen("RecipePage.qml"));
    m_modules.addScreen(QStringLiteral("/meals/plan"), screen("PlanPage.qml"));
    m_modules.addScreen(QStringLiteral("/meals/shopping"), screen("ShoppingPage.qml"));
    m_modules.addDialogs(QStringLiteral("meals"), m_dialogs, screen("MealsDialogHost.qml"));
    // The condition reads the formats setting on each call, so formats must outlive the module. It
    // is shared so that the widget callback below keeps it alive through its own copy.
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [&formats] { return formats.settings().mealsEnabled; });
    m_modules.addTodayWidget(QStringLiteral("meals"), screen("MealsWidget.qml"), [widget = m_widget] { return (*widget)(); });
    // A formats change refreshes the condition, so switching meals on or off updates the Today
    // widget.
    connect(&formats, &settings::Formats::changed, this, [this] { m_widget->update(); });
    m_modules.addCreateEntry({ QStringLiteral("recipe"), QStringLiteral("New recipe “{q}”"), QStringLiteral("New recipe"),
                               QStringLiteral("chef-hat"), flag, {}, [this](const QString &query) {
                                   // The typed palette text becomes the preset title of the recipe
                                   // dialog.
                                   m_dialogs->open(QStringLiteral("recipe"), { { QStringLiteral("title"), query } });
                               } });
    m_modules.addCreateEntry({ QStringLiteral("shopping"), QStringLiteral("Add “{q}” to the shopping list"), QString(),
                               QStringLiteral("shopping-cart"), flag, {}, [this](const QString &query) {
                                   // The item is added at once, and the toast's undo removes it
                                   // again by the id it received.
                                   const Record item = m_store.addTypedItem(query);
                                   const QString id = item.id();
                                   m_toasts.undoable(QStringLiteral("“%1” added to the shopping list")
                                                         .arg(item.text(GroceryField::Name)),
                                                     [this, id] { m_store.removeItems({ id }); },
                                                     QStringLiteral("Removed"));
                               } });
    // Description, each tag as #tag and the ingredient names.
    m_index = new shell::SearchIndex(m_store, MealsStore::Recipes, [](const Record &recipe) {
        // The title is searched as the main text, and everything else as one newline-joined block.
        QStringList secondary { recipe.text(RecipeField::Description) };
        for (const Value &tag : recipe.list(RecipeField::Tags))
            secondary.append(QLatin1Char('#') + tag.toString());
        for (const Value &ingredient : recipe.list(RecipeField::Ingredients))
            secondary.append(ingredient.toRecord().text(household::IngredientField::Name));
        return shell::SearchIndex::Texts { recipe.text(RecipeField::Title), secondary.join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("recipe"), QStringLiteral("Recipes"), QStringLiteral("chef-hat"), flag,
                              [this](const QString &query) { return searchRecipes(query); } });
    // The second hook closes the recipe editor.
    m_modules.addShellHooks({}, [this] { m_recipes->closeEditor(); });
    ui::PictureProvider::addSource(QStringLiteral("recipes"),
                                   [this](const QString &rest) { return m_recipes->picture(rest); });
    // Making a shopping list from the plan moves the user to the shopping screen.
    connect(m_plan, &PlanPage::listMade, this,
            [this] { m_router.navigate(QStringLiteral("/meals/shopping")); });
    connect(&m_store, &MealsStore::stateChanged, this, &MealsModule::updateCount);
    // Only changes to grocery items can change the count; recipe and plan edits are ignored here.
    connect(&m_store, &MealsStore::itemsChanged, this, [this](int kind) {
        if (kind == MealsStore::Grocery)
            updateCount();
    });
    // Sets the count once at start, before any store signal arrives.
    updateCount();
}

MealsModule::~MealsModule()
{
    // Removes the source registered in the constructor, whose callback refers to m_recipes.
    ui::PictureProvider::removeSource(QStringLiteral("recipes"));
}

void MealsModule::registerQmlSingletons()
{
    // Each object is registered as a single instance; ownership stays with the module through
    // QObject parenting.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Recipes", m_recipes);
    qmlRegisterSingletonInstance(uri, 1, 0, "MealPlan", m_plan);
    qmlRegisterSingletonInstance(uri, 1, 0, "Shopping", m_shopping);
    qmlRegisterSingletonInstance(uri, 1, 0, "MealsDialogs", m_dialogs);
}

void MealsModule::updateCount()
{
    // Shows 0 while the store is not ready, instead of counting its list.
    m_modules.setCount(QStringLiteral("meals"), m_store.isReady() ? m_store.uncheckedCount() : 0,
                       QStringLiteral("Items left on the shopping list"));
}

QList<shell::SearchKind::Result> MealsModule::searchRecipes(const QString &query) const
{
    return m_index->find(query, [this](const Record &recipe) -> shell::SearchKind::Result {
        QStringList subtitle;
        // Prep and cook minutes are added together. For example, 10 and 20 minutes with 4 servings
        // give "30 min · serves 4"; with no time at all the subtitle is only "serves 4".
        const qint64 minutes = recipe.integer(RecipeField::PrepMinutes) + recipe.integer(RecipeField::CookMinutes);
        if (minutes > 0)
            subtitle.append(QStringLiteral("%1 min").arg(minutes));
        subtitle.append(QStringLiteral("serves %1").arg(recipe.integer(RecipeField::Servings)));
        const QString id = recipe.id();
        // The id is captured by value, so the result can still navigate to the recipe page after
        // the record copy is gone.
        return { recipe.text(RecipeField::Title), subtitle.join(QStringLiteral(" · ")), QString(), 0,
                 [this, id] { m_router.navigate(QStringLiteral("/meals/recipes/") + id); } };
    });
}

} // namespace quillor::meals
