// Pasted recipes and typed ingredient lines come from anywhere: whatever
// they hold, a parsed ingredient keeps to its field limits with a finite,
// non-negative amount that the editor's line reads back exactly, and an
// import stays within its limits.
//
// Input: UTF-8 text, read both as one ingredient line and as a whole recipe.

#include "RecipeRules.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using quillor::recipes::ParsedIngredient;
using quillor::recipes::RecipeRules;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkIngredient(const ParsedIngredient &ingredient)
{
    check(!ingredient.name.isEmpty() && ingredient.name.size() <= 120);
    check(ingredient.name == ingredient.name.trimmed());
    check(ingredient.note.size() <= 120);
    check(RecipeRules::shopSections().contains(ingredient.section));
    if (ingredient.amount) {
        check(std::isfinite(*ingredient.amount) && *ingredient.amount >= 0);
        check(!RecipeRules::amountText(ingredient.amount, ingredient.unit, QLocale::c()).isEmpty());
        // The editor writes the amount so that it reads back the same.
        const QString line = RecipeRules::exactAmountText(*ingredient.amount, QLocale(QLocale::Dutch))
            + QStringLiteral(" eggs");
        const auto again = RecipeRules::parseLine(line);
        check(again && again->amount && *again->amount == *ingredient.amount);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto ingredient = RecipeRules::parseLine(text))
        checkIngredient(*ingredient);
    RecipeRules::classify(text);
    RecipeRules::durationIn(text);
    const auto recipe = RecipeRules::importText(text);
    check(!recipe.title.isEmpty() && recipe.title.size() <= 160);
    check(recipe.description.size() <= 2000);
    check(recipe.servings >= 1 && recipe.servings <= 100);
    check(!recipe.prepMinutes || (*recipe.prepMinutes >= 0 && *recipe.prepMinutes <= 10000));
    check(!recipe.cookMinutes || (*recipe.cookMinutes >= 0 && *recipe.cookMinutes <= 10000));
    for (const QString &step : recipe.steps)
        check(!step.isEmpty() && step.size() <= 4000);
    for (const ParsedIngredient &ingredient : recipe.ingredients)
        checkIngredient(ingredient);
    return 0;
}
