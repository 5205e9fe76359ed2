// Ten years of use: 2,000 recipes of 15 ingredients, 15,000 planned meals
// (about four a day) and a shopping list of 200 items.
//
// Measured: the recipe list per keystroke of a search (filtering and the
// card rows), the planner's week per refresh (seven days, four slots, the
// recipe strip), making the shopping list for two weeks (reading the plan,
// adding up, merging, one transaction), and importing 50,000 characters of
// pasted recipe text.

#include "HouseholdSchemas.h"
#include "MealsStore.h"
#include "PlanPage.h"
#include "RecipeRules.h"
#include "RecipesPage.h"

#include "Clock.h"
#include "Conventions.h"
#include "Crypto.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillor;
using records::Record;

namespace {

// One timestamp for every record's createdAt and updatedAt.
const QString stamp = QStringLiteral("2026-01-01T08:00:00.000Z");

// Twenty words. The pasted-text generator indexes this array with n % 20, so that code depends on
// the count staying at twenty.
const char *const words[] = { "chicken", "pasta", "tomato", "onion", "garlic", "curry", "rice", "beans", "lemon",
                              "soup", "salad", "bread", "cheese", "spinach", "potato", "mushroom", "ginger",
                              "coconut", "pepper", "carrot" };
// Ten units, the last one empty, indexed by bounded(10). The count must stay at ten.
const char *const units[] = { "g", "kg", "ml", "l", "tsp", "tbsp", "cup", "clove", "tin", "" };

// Fixture shared by all four benchmarks, built on first use by data().
struct Data {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    meals::MealsStore store { db, clock };
    Toasts toasts;
    meals::RecipesPage recipes { store, toasts, formats };
    // Both pages are constructed over the store before the constructor body loads and fills it.
    meals::PlanPage plan { store, toasts, formats };

    Data()
    {
        store.load(key);
        QRandomGenerator random(20261215);
        // Each call draws one of the twenty words and advances the shared generator, so the order
        // of calls below determines the generated data.
        const auto word = [&] { return QString::fromLatin1(words[random.bounded(int(std::size(words)))]); };
        QList<Record> recipeRecords;
        QStringList ids;
        for (int r = 0; r < 2000; ++r) {
            QVariantList ingredients;
            for (int i = 0; i < 15; ++i) {
                // Names are two random words. Each ingredient's section is derived from its name
                // by classify.
                const QString name = word() + QLatin1Char(' ') + word();
                ingredients.append(QVariantMap { { "id", records::Conventions::newId() },
                                                 { "name", name },
                                                 { "amount", double(random.bounded(1, 500)) },
                                                 { "unit", QString::fromLatin1(units[random.bounded(10)]) },
                                                 { "note", QString() },
                                                 { "section", recipes::RecipeRules::classify(name) } });
            }
            // Recipe ids are kept so that every planned meal below refers to a recipe that exists.
            const QString id = records::Conventions::newId();
            ids.append(id);
            recipeRecords.append(household::HouseholdSchemas::recipe().fromVariantStrict(QVariantMap {
                { "id", id },
                { "title", word() + QLatin1Char(' ') + word() + QLatin1Char(' ') + QString::number(r) },
                { "description", QStringLiteral("A %1 dish with %2.").arg(word(), word()) },
                { "servings", random.bounded(1, 7) },
                { "tags", QStringList { word() } },
                { "ingredients", ingredients },
                { "steps", QStringList { QStringLiteral("Cook it."), QStringLiteral("Serve.") } },
                { "createdAt", stamp },
                { "updatedAt", stamp },
            }));
        }
        store.importData(meals::MealsStore::Recipes, recipeRecords);
        QList<Record> meals;
        // 15,000 meals at four per day cover 3,750 days. m / 4 runs from 0 to 3749, so the plan
        // spans from 3,750 days before 31 December 2026 through 30 December 2026. m % 4 gives each
        // day one meal in each slot.
        const QDate first = QDate(2026, 12, 31).addDays(-3750);
        const QStringList slots { "breakfast", "lunch", "dinner", "snack" };
        for (int m = 0; m < 15000; ++m) {
            meals.append(household::HouseholdSchemas::meal().fromVariantStrict(QVariantMap {
                { "id", records::Conventions::newId() },
                { "date", first.addDays(m / 4).toString(Qt::ISODate) },
                { "slot", slots[m % 4] },
                { "recipeId", ids[random.bounded(int(ids.size()))] },
                { "title", QStringLiteral("Meal") },
                { "servings", random.bounded(1, 7) },
                { "order", 1 },
                { "createdAt", stamp },
            }));
        }
        store.importData(meals::MealsStore::Plan, meals);
        // Lines such as "1 g garlic 0", with amounts from 1 to 200.
        for (int i = 0; i < 200; ++i)
            store.addTypedItem(QStringLiteral("%1 g %2 %3").arg(i + 1).arg(word(), QString::number(i)));
    }
};

Data &data()
{
    static Data instance;
    return instance;
}

// Eleven prefixes of "chicken gar" are cycled in order, so each round sets a new query that
// differs from the previous one by a single keystroke.
void recipeSearchPerKeystroke(benchmark::State &state)
{
    Data &d = data();
    const QStringList typed { "c", "ch", "chi", "chic", "chick", "chicke", "chicken", "chicken ", "chicken g",
                              "chicken ga", "chicken gar" };
    int i = 0;
    for (auto _ : state) {
        // Each round sets the query and then builds the card rows for it, which is the work done
        // per keystroke.
        d.recipes.setQuery(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(d.recipes.rows());
    }
}
BENCHMARK(recipeSearchPerKeystroke)->Unit(benchmark::kMillisecond);

void plannerWeek(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // Reads the days, the recipe chips and the entry count without changing anything in
        // between.
        benchmark::DoNotOptimize(d.plan.days());
        benchmark::DoNotOptimize(d.plan.recipeChips());
        benchmark::DoNotOptimize(d.plan.weekEntryCount());
    }
}
BENCHMARK(plannerWeek)->Unit(benchmark::kMillisecond);

void makeListForTwoWeeks(benchmark::State &state)
{
    Data &d = data();
    // Two calls to weekOf, one for each of two consecutive weeks, are joined into a single list of
    // dates.
    const QList<QDate> weeks = meals::MealsStore::weekOf(QDate(2026, 12, 15), 1)
        + meals::MealsStore::weekOf(QDate(2026, 12, 22), 1);
    int round = 0;
    for (auto _ : state) {
        // Alternate the period so every round changes the list.
        const QList<QDate> dates = (round++ % 2 == 0) ? weeks : weeks.mid(0, 7);
        benchmark::DoNotOptimize(d.store.makeShoppingList(dates));
    }
}
BENCHMARK(makeListForTwoWeeks)->Unit(benchmark::kMillisecond);

void import50000Characters(benchmark::State &state)
{
    // The text is built once outside the loop. Ingredient lines are added until the text reaches
    // 40,000 characters, step lines until it reaches 50,000, and truncate then cuts it to exactly
    // 50,000, which can end it partway through a step.
    QString text = QStringLiteral("Big batch stew\nServes 8\nPrep time: 30 min\nCook: 2 h\nIngredients\n");
    int n = 0;
    while (text.size() < 40000) {
        ++n;
        // n % 20 and (n * 7) % 20 pick the two words, so the ingredient lines repeat in a fixed
        // pattern.
        text += QStringLiteral("%1 g %2 %3, finely chopped\n").arg(n).arg(words[n % 20], words[(n * 7) % 20]);
    }
    text += QStringLiteral("Method\n");
    while (text.size() < 50000)
        text += QStringLiteral("%1. Stir the pot gently and let it simmer for ten more minutes.\n").arg(++n);
    text.truncate(50000);
    for (auto _ : state)
        benchmark::DoNotOptimize(recipes::RecipeRules::importText(text));
    // Always reports 50,000, the length after truncation.
    state.counters["characters"] = double(text.size());
}
BENCHMARK(import50000Characters)->Unit(benchmark::kMillisecond);

} // namespace

// Runs the benchmarks that were selected by the command-line flags passed to Initialize.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
