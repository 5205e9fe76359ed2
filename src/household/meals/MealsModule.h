#pragma once

// The meals module in the application shell: the screens /meals,
// /meals/recipes/:recipeId, /meals/plan and /meals/shopping, the dialogs
// mounted once ("recipe" with an "id", a preset "title" or imported "text";
// "import"; "deleteRecipe", "plan" with "date", "slot" or "recipeId";
// "entry", "item" and "clearWeek" / "clearList"), the sidebar count of
// unticked shopping items, the palette's recipe results, its "New recipe"
// and "Add … to the shopping list" entries, and the recipe photos of
// image://pictures/recipes/<id>.

#include "SearchKind.h"

#include <QObject>

#include <memory>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
class TodayCondition;
}

namespace quillor::meals {

class MealsStore;
class PlanPage;
class RecipesPage;
class ShoppingPage;

class MealsModule : public QObject {
    Q_OBJECT

public:
    MealsModule(MealsStore &store, Toasts &toasts, const settings::Formats &formats, shell::Router &router,
                shell::ModuleRegistry &modules, QObject *parent = nullptr);
    ~MealsModule() override;

    RecipesPage &recipes() const { return *m_recipes; }
    PlanPage &plan() const { return *m_plan; }
    ShoppingPage &shopping() const { return *m_shopping; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Recipes, MealPlan, Shopping and MealsDialogs.
    void registerQmlSingletons();
    QList<shell::SearchKind::Result> searchRecipes(const QString &query) const;

private:
    void updateCount();

    MealsStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    Toasts &m_toasts;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    std::shared_ptr<shell::TodayCondition> m_widget;
    RecipesPage *m_recipes = nullptr;
    PlanPage *m_plan = nullptr;
    ShoppingPage *m_shopping = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::meals
