/*
 * Turns the recipes held by MealsStore into what the recipe screens show, and runs the recipe
 * editor. Every store change to recipes, store state change or formats change calls refresh, which
 * rebuilds a case-folded search text per recipe and a sorted tag list before signalling, so rows
 * and chips always read a fresh index. The editor has state that lives for one editing session:
 * openEditor or openImported sets the opened ingredient lines, the stored ingredient maps and the
 * draft photo. ingredientsFrom and save read that state, and closeEditor or the next open clears
 * it. Photo picks run off the main thread, and a generation counter drops any result that arrives
 * after the draft has moved on. Store calls that throw Error become toasts, and each method
 * returns a plain success or failure value.
 */
#include "RecipesPage.h"

#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "ImageDownscaler.h"
#include "MealsStore.h"
#include "RecipeRules.h"
#include "Toasts.h"

#include <QFutureWatcher>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <cmath>

namespace quillor::meals {

using records::Record;
using records::Value;
using recipes::RecipeRules;
namespace RecipeField = household::RecipeField;
namespace IngredientField = household::IngredientField;

namespace {

// Longest side, in pixels, handed to the downscaler for a picked recipe photo.
constexpr int PhotoSide = 1200;

// Puts the count before the chosen suffix, so plural(1, " recipe", " recipes") gives "1 recipe"
// and a count of 0 gives "0 recipes".
QString plural(qsizetype n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

// An empty stored amount becomes nullopt, so "no amount" stays distinct from an amount of zero
// when it is scaled or formatted.
std::optional<double> amountOf(const Value &value)
{
    if (value.isEmptyValue())
        return std::nullopt;
    return value.toDouble();
}

// Splits on plain spaces only and case-folds each piece. Trimming strips any other whitespace left
// at a piece's ends, and pieces that end up empty are dropped.
QStringList words(const QString &text)
{
    QStringList result;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString trimmed = word.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed.toCaseFolded());
    }
    return result;
}

// Turns every whitespace character (tab, newline) into a space first, so "salt\tpepper" yields the
// two search tokens "salt" and "pepper".
QStringList splitWords(const QString &text)
{
    QString spaced = text;
    for (QChar &c : spaced) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    return words(spaced);
}

// A freshly parsed ingredient has no id key. Its amount is a null QVariant when the parser found
// none, which amountOf(QVariantMap) reads back as nullopt.
QVariantMap ingredientMap(const recipes::ParsedIngredient &parsed)
{
    return {
        { QStringLiteral("name"), parsed.name },
        { QStringLiteral("amount"), parsed.amount ? QVariant(*parsed.amount) : QVariant() },
        { QStringLiteral("unit"), parsed.unit },
        { QStringLiteral("note"), parsed.note },
        { QStringLiteral("section"), parsed.section },
    };
}

// Same shape as a stored ingredient, plus its id. The section is passed through
// RecipeRules::section, so the map always carries the normalised section value.
QVariantMap ingredientMap(const Record &ingredient)
{
    return {
        { QStringLiteral("id"), ingredient.text(IngredientField::Id) },
        { QStringLiteral("name"), ingredient.text(IngredientField::Name) },
        { QStringLiteral("amount"), ingredient.at(IngredientField::Amount).isEmptyValue()
                                        ? QVariant()
                                        : QVariant(ingredient.number(IngredientField::Amount)) },
        { QStringLiteral("unit"), ingredient.text(IngredientField::Unit) },
        { QStringLiteral("note"), ingredient.text(IngredientField::Note) },
        { QStringLiteral("section"), RecipeRules::section(ingredient.text(IngredientField::Section)) },
    };
}

// Reads the "amount" key written by either ingredientMap. A missing or null value is nullopt,
// anything else is converted to double.
std::optional<double> amountOf(const QVariantMap &ingredient)
{
    const QVariant amount = ingredient.value(QStringLiteral("amount"));
    if (!amount.isValid() || amount.isNull())
        return std::nullopt;
    return amount.toDouble();
}

// Empty, zero or negative minutes give an empty string, so recipe() leaves out the "Prep"/"Cook"
// label entirely.
QString durationOrEmpty(const Value &value)
{
    if (value.isEmptyValue() || value.toInt() <= 0)
        return {};
    return RecipeRules::durationText(int(value.toInt()));
}

// Minutes as typed: blank is null, else the number (a comma read as a
// point) rounded and kept within 0 to 10000; not a number: nothing.
std::optional<QVariant> minutesOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank returns a null QVariant, not nullopt: blank is accepted and saved as null, while
    // nullopt is what save treats as a validation error.
    if (trimmed.isEmpty())
        return QVariant::fromValue(nullptr);
    bool ok = false;
    const double value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Rejects text that does not parse and any infinite or NaN result. Otherwise "12,6" becomes
    // 12.6, is rounded to 13, and "-5" clamps to 0.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QVariant(int(std::clamp(std::round(value), 0.0, 10000.0)));
}

} // namespace

// Only recipe-kind item changes trigger a refresh, so other store items changing does not rebuild
// the index. The final refresh builds the index before anything reads rows.
RecipesPage::RecipesPage(MealsStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_formats(formats)
{
    connect(&m_store, &MealsStore::itemsChanged, this, [this](int kind) {
        if (kind == MealsStore::Recipes)
            refresh();
    });
    connect(&m_store, &MealsStore::stateChanged, this, &RecipesPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &RecipesPage::refresh);
    refresh();
}

// The number locale chosen in the format settings. It is used for every quantity and editor line,
// so changing it changes how amounts are written and shown.
QLocale RecipesPage::locale() const
{
    return RecipeRules::localeOf(m_formats.settings().numberLocale);
}

// The index is rebuilt before the signals, because rows() and chips() read m_haystacks and m_tags
// when the screens react to them. m_revision is bumped once per refresh.
void RecipesPage::refresh()
{
    rebuildIndex();
    ++m_revision;
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

// Each recipe's haystack joins its title, description, tags and ingredient names with spaces and
// case-folds the result. Tags are collected across all recipes, de-duplicated by their folded
// form.
void RecipesPage::rebuildIndex()
{
    m_haystacks.clear();
    QHash<QString, QString> tags;
    for (const Record &recipe : m_store.recipes()) {
        QStringList parts { recipe.text(RecipeField::Title), recipe.text(RecipeField::Description) };
        for (const Value &tag : recipe.list(RecipeField::Tags)) {
            parts.append(tag.toString());
            const QString folded = tag.toString().toCaseFolded();
            // The first spelling seen wins: with "Vegan" on an earlier recipe and "vegan" on a
            // later one, only "Vegan" is listed.
            if (!tags.contains(folded))
                tags.insert(folded, tag.toString());
        }
        for (const Value &ingredient : recipe.list(RecipeField::Ingredients))
            parts.append(ingredient.toRecord().text(IngredientField::Name));
        m_haystacks.insert(recipe.id(), parts.join(QLatin1Char(' ')).toCaseFolded());
    }
    // Sorting by the folded keys puts the tags in case-insensitive order, whatever spelling each
    // keeps.
    QStringList keys = tags.keys();
    std::sort(keys.begin(), keys.end());
    m_tags.clear();
    for (const QString &key : keys)
        m_tags.append(tags.value(key));
}

// "error" and "ready" pass through unchanged. Every other store status is reported as "loading".
QString RecipesPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

// Falls back to a generic message when the store gives no error text.
QString RecipesPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Could not load your recipes.") : m_store.error();
}

int RecipesPage::count() const
{
    return int(m_store.recipes().size());
}

QString RecipesPage::subtitle() const
{
    return plural(count(), QStringLiteral(" recipe"), QStringLiteral(" recipes"));
}

// Equal input does nothing. Unlike setTag, this does not emit changed, only the filter and row
// signals.
void RecipesPage::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT filterChanged();
    Q_EMIT rowsChanged();
}

void RecipesPage::setTag(const QString &tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    Q_EMIT filterChanged();
    Q_EMIT rowsChanged();
    Q_EMIT changed();
}

// Keeps store order. A tag must equal one of the recipe's tags after case folding, and every query
// token must occur somewhere in the haystack. So "tom sou" matches a recipe titled "Tomato soup",
// and an empty query with an empty tag returns all recipes.
QStringList RecipesPage::matching(const QString &query, const QString &tag) const
{
    const QStringList tokens = splitWords(query);
    const QString foldedTag = tag.toCaseFolded();
    QStringList ids;
    for (const Record &recipe : m_store.recipes()) {
        if (!foldedTag.isEmpty()) {
            bool has = false;
            for (const Value &t : recipe.list(RecipeField::Tags)) {
                if (t.toString().toCaseFolded() == foldedTag) {
                    has = true;
                    break;
                }
            }
            if (!has)
                continue;
        }
        if (!tokens.isEmpty()) {
            // A recipe missing from the index reads as an empty haystack, so it drops out as soon
            // as any token is typed.
            const QString &haystack = m_haystacks[recipe.id()];
            bool all = true;
            for (const QString &token : tokens) {
                if (!haystack.contains(token)) {
                    all = false;
                    break;
                }
            }
            if (!all)
                continue;
        }
        ids.append(recipe.id());
    }
    return ids;
}

// Builds one map per matching id. time is prep plus cook minutes, and it is empty unless that sum
// is positive: 10 + 0 shows 10 minutes' text, 0 + 0 shows nothing.
QVariantList RecipesPage::rows() const
{
    QVariantList result;
    for (const QString &id : matching(m_query, m_tag)) {
        const Record recipe = m_store.findRecipe(id);
        const qint64 total = recipe.integer(RecipeField::PrepMinutes) + recipe.integer(RecipeField::CookMinutes);
        result.append(QVariantMap {
            { QStringLiteral("id"), id },
            { QStringLiteral("title"), recipe.text(RecipeField::Title) },
            { QStringLiteral("favorite"), recipe.boolean(RecipeField::Favorite) },
            { QStringLiteral("time"), total > 0 ? RecipeRules::durationText(int(total)) : QString() },
            { QStringLiteral("servings"), servingsText(int(recipe.integer(RecipeField::Servings))) },
            { QStringLiteral("hasPhoto"), !recipe.at(RecipeField::Photo).isEmptyValue() },
            { QStringLiteral("photoKey"), recipe.text(RecipeField::UpdatedAt) },
            { QStringLiteral("color"), placeholderColor(recipe.text(RecipeField::Title)) },
        });
    }
    return result;
}

// No chips at all when no recipe has a tag. Otherwise an "All" chip with an empty value, which
// clears the tag filter through setTag, comes before one "#tag" chip per tag in m_tags order.
QVariantList RecipesPage::chips() const
{
    if (m_tags.isEmpty())
        return {};
    QVariantList result { QVariantMap { { QStringLiteral("value"), QString() }, { QStringLiteral("label"), QStringLiteral("All") } } };
    for (const QString &tag : m_tags)
        result.append(QVariantMap { { QStringLiteral("value"), tag }, { QStringLiteral("label"), QLatin1Char('#') + tag } });
    return result;
}

// Sums the title's UTF-16 code units and picks one of the seven colours by the sum mod 7, so one
// title always gets the same colour. "Ab" sums to 65 + 98 = 163, and 163 % 7 = 2 picks the third.
// An empty title picks the first.
QString RecipesPage::placeholderColor(const QString &title)
{
    static const char *colors[] = { "#FF9F0A", "#30D158", "#FF375F", "#5E5CE6", "#40C8E0", "#BF5AF2", "#FF453A" };
    qint64 sum = 0;
    for (QChar c : title)
        sum += c.unicode();
    return QString::fromLatin1(colors[sum % 7]);
}

// Uses the same count-plus-suffix rule as plural.
QString RecipesPage::servingsText(int servings)
{
    return plural(servings, QStringLiteral(" serving"), QStringLiteral(" servings"));
}

// A positive servings request is clamped to 1–100, and zero or negative means the recipe's own
// count. So 250 shows 100 servings, and 0 shows the stored number. Each amount is scaled from the
// own count to the chosen one before being formatted. An unknown id returns only found: false.
QVariantMap RecipesPage::recipe(const QString &id, int servings) const
{
    const Record recipe = m_store.findRecipe(id);
    if (recipe.isNull())
        return { { QStringLiteral("found"), false } };
    const int own = int(recipe.integer(RecipeField::Servings));
    const int chosen = servings > 0 ? std::clamp(servings, 1, 100) : own;
    const QLocale numbers = locale();
    QVariantList ingredients;
    for (const Value &value : recipe.list(RecipeField::Ingredients)) {
        const Record ingredient = value.toRecord();
        const auto amount = RecipeRules::scale(amountOf(ingredient.at(IngredientField::Amount)), own, chosen);
        ingredients.append(QVariantMap {
            { QStringLiteral("id"), ingredient.text(IngredientField::Id) },
            { QStringLiteral("quantity"),
              RecipeRules::quantityText(amount, ingredient.text(IngredientField::Unit), numbers) },
            { QStringLiteral("name"), ingredient.text(IngredientField::Name) },
            { QStringLiteral("note"), ingredient.text(IngredientField::Note) },
        });
    }
    QStringList tags;
    for (const Value &tag : recipe.list(RecipeField::Tags))
        tags.append(QLatin1Char('#') + tag.toString());
    QStringList steps;
    for (const Value &step : recipe.list(RecipeField::Steps))
        steps.append(step.toString());
    const QString prep = durationOrEmpty(recipe.at(RecipeField::PrepMinutes));
    const QString cook = durationOrEmpty(recipe.at(RecipeField::CookMinutes));
    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("title"), recipe.text(RecipeField::Title) },
        { QStringLiteral("description"), recipe.text(RecipeField::Description) },
        { QStringLiteral("favorite"), recipe.boolean(RecipeField::Favorite) },
        { QStringLiteral("prep"), prep.isEmpty() ? QString() : QStringLiteral("Prep ") + prep },
        { QStringLiteral("cook"), cook.isEmpty() ? QString() : QStringLiteral("Cook ") + cook },
        { QStringLiteral("source"), recipe.text(RecipeField::Source).isEmpty()
                                        ? QString()
                                        : QStringLiteral("From ") + recipe.text(RecipeField::Source) },
        { QStringLiteral("tags"), tags.join(QLatin1Char(' ')) },
        { QStringLiteral("hasPhoto"), !recipe.at(RecipeField::Photo).isEmptyValue() },
        { QStringLiteral("photoKey"), recipe.text(RecipeField::UpdatedAt) },
        { QStringLiteral("color"), placeholderColor(recipe.text(RecipeField::Title)) },
        { QStringLiteral("ownServings"), own },
        { QStringLiteral("servings"), chosen },
        { QStringLiteral("servingsText"), servingsText(chosen) },
        { QStringLiteral("ingredients"), ingredients },
        { QStringLiteral("steps"), steps },
    };
}

// Returns an empty string on success. On failure it shows a toast and also returns the error's
// message for the caller.
QString RecipesPage::toggleFavorite(const QString &id)
{
    try {
        m_store.toggleFavorite(id);
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the recipe."));
        return error.message();
    }
}

// Returns the new copy's id, or an empty string after showing an error toast.
QString RecipesPage::duplicate(const QString &id)
{
    try {
        const Record copy = m_store.duplicateRecipe(id);
        m_toasts.success(QStringLiteral("Recipe duplicated"));
        return copy.id();
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the recipe."));
        return {};
    }
}

QVariantMap RecipesPage::deleteConfirmation(const QString &id) const
{
    return {
        { QStringLiteral("title"),
          QStringLiteral("Delete “%1”?").arg(m_store.findRecipe(id).text(RecipeField::Title)) },
        { QStringLiteral("description"),
          QStringLiteral("Meals you planned with it stay in your plan under the same name.") },
    };
}

// The title is read before deleting, because the record can no longer be looked up afterwards. The
// undo action restores the ChangeSet captured by value when deleteRecipe returned.
bool RecipesPage::deleteRecipe(const QString &id)
{
    try {
        const QString title = m_store.findRecipe(id).text(RecipeField::Title);
        const collections::ChangeSet removed = m_store.deleteRecipe(id);
        m_toasts.undoable(QStringLiteral("Recipe “%1” deleted").arg(title), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Recipe restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the recipe."));
        return false;
    }
}

// Collects the ids of the items actually added, so undo removes exactly those and not items of the
// same name already on the list.
bool RecipesPage::addToShoppingList(const QString &id, int servings)
{
    try {
        const QList<Record> added = m_store.addRecipeItems(id, servings);
        QStringList ids;
        for (const Record &item : added)
            ids.append(item.id());
        m_toasts.undoable(plural(added.size(), QStringLiteral(" ingredient"), QStringLiteral(" ingredients"))
                              + QStringLiteral(" added to the shopping list"),
                          [this, ids] { m_store.removeItems(ids); }, QStringLiteral("Removed from the list"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not add to the shopping list."));
        return false;
    }
}

// --- editor ------------------------------------------------------------------------------

QString RecipesPage::editorText(const Record &recipe) const
{
    // One editor line per stored ingredient, written in the current number locale.
    QStringList lines;
    for (const Value &value : recipe.list(RecipeField::Ingredients)) {
        const Record ingredient = value.toRecord();
        lines.append(RecipeRules::editorLine(amountOf(ingredient.at(IngredientField::Amount)),
                                             ingredient.text(IngredientField::Unit),
                                             ingredient.text(IngredientField::Name),
                                             ingredient.text(IngredientField::Note), locale()));
    }
    return lines.join(QLatin1Char('\n'));
}

// Clears all editor state before reading the recipe, so nothing from an earlier session leaks in.
// An empty or unknown id returns a blank form with the trimmed preset title and "2" servings, and
// m_editingId stays empty.
QVariantMap RecipesPage::openEditor(const QString &id, const QString &presetTitle)
{
    m_editingId.clear();
    m_openedLines.clear();
    m_before.clear();
    // Bumping the generation makes a photo still being downscaled for the previous draft be
    // ignored when it finishes.
    ++m_photoGeneration;
    m_photoBusy = false;
    m_draftPhoto.clear();
    const Record recipe = id.isEmpty() ? Record() : m_store.findRecipe(id);
    if (recipe.isNull()) {
        Q_EMIT draftChanged();
        return { { QStringLiteral("id"), QString() },
                 { QStringLiteral("title"), presetTitle.trimmed() },
                 { QStringLiteral("servings"), QStringLiteral("2") },
                 { QStringLiteral("prep"), QString() },
                 { QStringLiteral("cook"), QString() },
                 { QStringLiteral("ingredients"), QString() },
                 { QStringLiteral("steps"), QString() },
                 { QStringLiteral("tags"), QStringList() },
                 { QStringLiteral("description"), QString() },
                 { QStringLiteral("source"), QString() } };
    }
    m_editingId = id;
    QStringList lines;
    for (const Value &value : recipe.list(RecipeField::Ingredients)) {
        const Record ingredient = value.toRecord();
        const QVariantMap map = ingredientMap(ingredient);
        const QString line = RecipeRules::editorLine(amountOf(map), map.value(QStringLiteral("unit")).toString(),
                                                     map.value(QStringLiteral("name")).toString(),
                                                     map.value(QStringLiteral("note")).toString(), locale());
        // Each shown line is paired with its stored map, so saving the line unchanged keeps that
        // exact ingredient. m_before keeps the maps for matching edited lines by name.
        m_openedLines.append({ line, map });
        m_before.append(map);
        lines.append(line);
    }
    // The draft starts with the stored photo, so save keeps it unless removePhoto or a new pick
    // replaces it.
    m_draftPhoto = recipe.at(RecipeField::Photo).isEmptyValue() ? QString() : recipe.text(RecipeField::Photo);
    Q_EMIT draftChanged();
    QStringList tags;
    for (const Value &tag : recipe.list(RecipeField::Tags))
        tags.append(tag.toString());
    QStringList steps;
    for (const Value &step : recipe.list(RecipeField::Steps))
        steps.append(step.toString());
    // An empty stored minutes field shows as an empty box, not "0".
    const auto minutes = [&](int position) {
        const Value &value = recipe.at(position);
        return value.isEmptyValue() ? QString() : QString::number(value.toInt());
    };
    return { { QStringLiteral("id"), id },
             { QStringLiteral("title"), recipe.text(RecipeField::Title) },
             { QStringLiteral("servings"), QString::number(recipe.integer(RecipeField::Servings)) },
             { QStringLiteral("prep"), minutes(RecipeField::PrepMinutes) },
             { QStringLiteral("cook"), minutes(RecipeField::CookMinutes) },
             { QStringLiteral("ingredients"), lines.join(QLatin1Char('\n')) },
             { QStringLiteral("steps"), steps.join(QLatin1Char('\n')) },
             { QStringLiteral("tags"), tags },
             { QStringLiteral("description"), recipe.text(RecipeField::Description) },
             { QStringLiteral("source"), recipe.text(RecipeField::Source) } };
}

// Starts from a blank form, so any previous editor state is cleared. m_before stays empty, so
// imported lines never inherit ids. Each imported line is recorded with its parse, so a line left
// as it is saves exactly as imported. Tags and source keep the blank form's values.
QVariantMap RecipesPage::openImported(const QString &text)
{
    QVariantMap form = openEditor({});
    const recipes::ImportedRecipe imported = RecipeRules::importText(text);
    QStringList lines;
    for (const recipes::ParsedIngredient &ingredient : imported.ingredients) {
        const QString line
            = RecipeRules::editorLine(ingredient.amount, ingredient.unit, ingredient.name, ingredient.note, locale());
        m_openedLines.append({ line, ingredientMap(ingredient) });
        lines.append(line);
    }
    form.insert(QStringLiteral("title"), imported.title);
    form.insert(QStringLiteral("description"), imported.description);
    form.insert(QStringLiteral("servings"), QString::number(imported.servings));
    form.insert(QStringLiteral("prep"), imported.prepMinutes ? QString::number(*imported.prepMinutes) : QString());
    form.insert(QStringLiteral("cook"), imported.cookMinutes ? QString::number(*imported.cookMinutes) : QString());
    form.insert(QStringLiteral("ingredients"), lines.join(QLatin1Char('\n')));
    form.insert(QStringLiteral("steps"), imported.steps.join(QLatin1Char('\n')));
    return form;
}

QVariantList RecipesPage::ingredientsFrom(const QString &text) const
{
    // A line as it was opened keeps its stored ingredient, whatever the
    // parser would make of it now.
    QList<bool> used(m_openedLines.size(), false);
    QVariantList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        bool kept = false;
        for (int i = 0; i < m_openedLines.size(); ++i) {
            // Compares the trimmed line to the opened line's text. Each opened line can match
            // once, so two equal lines reuse two opened entries, not one twice.
            if (!used[i] && m_openedLines[i].text == line.trimmed()) {
                used[i] = true;
                result.append(m_openedLines[i].ingredient);
                kept = true;
                break;
            }
        }
        if (kept)
            continue;
        // A line the parser rejects is dropped without any error.
        const auto parsed = RecipeRules::parseLine(line);
        if (!parsed)
            continue;
        QVariantMap ingredient = ingredientMap(*parsed);
        const QString singular = RecipeRules::singular(parsed->name);
        // An edited line takes the id and section of the first stored ingredient whose singular
        // name matches. Changing "200 g flour" to "250 g flour" is therefore saved as the same
        // flour ingredient with a new amount.
        for (const QVariantMap &before : m_before) {
            if (RecipeRules::singular(before.value(QStringLiteral("name")).toString()) == singular) {
                ingredient.insert(QStringLiteral("id"), before.value(QStringLiteral("id")));
                ingredient.insert(QStringLiteral("section"), before.value(QStringLiteral("section")));
                break;
            }
        }
        result.append(ingredient);
    }
    // Two lines of one name would otherwise share an id.
    QSet<QString> ids;
    // The first line with an id keeps it, and later lines with the same id lose theirs.
    for (QVariant &value : result) {
        QVariantMap map = value.toMap();
        const QString id = map.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            continue;
        if (ids.contains(id)) {
            map.remove(QStringLiteral("id"));
            value = map;
        }
        ids.insert(id);
    }
    return result;
}

// Preview rows for the editor, limited to the first 40 ingredients. A missing quantity shows as a
// dash.
QVariantList RecipesPage::readAs(const QString &ingredientsText) const
{
    QVariantList rows;
    const QLocale numbers = locale();
    for (const QVariant &value : ingredientsFrom(ingredientsText)) {
        if (rows.size() >= 40)
            break;
        const QVariantMap ingredient = value.toMap();
        const QString quantity
            = RecipeRules::quantityText(amountOf(ingredient), ingredient.value(QStringLiteral("unit")).toString(), numbers);
        rows.append(QVariantMap { { QStringLiteral("quantity"), quantity.isEmpty() ? QStringLiteral("–") : quantity },
                                  { QStringLiteral("name"), ingredient.value(QStringLiteral("name")) },
                                  { QStringLiteral("note"), ingredient.value(QStringLiteral("note")) },
                                  { QStringLiteral("section"), ingredient.value(QStringLiteral("section")) } });
    }
    return rows;
}

// Counts raw parser successes only. Unlike ingredientsFrom it does not reuse opened lines, so an
// opened line the parser would reject is not counted.
int RecipesPage::parsedCount(const QString &ingredientsText) const
{
    int count = 0;
    for (const QString &line : ingredientsText.split(QLatin1Char('\n'))) {
        if (RecipeRules::parseLine(line))
            ++count;
    }
    return count;
}

// Checks fields in order (title, servings, prep, cook, ingredient count) and returns the first
// problem as {error, field}. Servings "2.5" fails toInt and reports on servings. Success returns
// the saved id and whether a new recipe was created.
QVariantMap RecipesPage::save(const QVariantMap &form)
{
    const auto problem = [](const QString &message, const QString &field) {
        return QVariantMap { { QStringLiteral("error"), message }, { QStringLiteral("field"), field } };
    };
    const QString title = form.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty())
        return problem(QStringLiteral("Give the recipe a name."), QStringLiteral("title"));
    bool ok = false;
    const int servings = form.value(QStringLiteral("servings")).toString().trimmed().toInt(&ok);
    if (!ok || servings < 1 || servings > 100)
        return problem(QStringLiteral("Use a whole number from 1 to 100."), QStringLiteral("servings"));
    const auto prep = minutesOf(form.value(QStringLiteral("prep")).toString());
    if (!prep)
        return problem(QStringLiteral("Use minutes, e.g. 20."), QStringLiteral("prep"));
    const auto cook = minutesOf(form.value(QStringLiteral("cook")).toString());
    if (!cook)
        return problem(QStringLiteral("Use minutes, e.g. 20."), QStringLiteral("cook"));
    const QVariantList ingredients = ingredientsFrom(form.value(QStringLiteral("ingredients")).toString());
    if (ingredients.size() > 200)
        return problem(QStringLiteral("Keep it under 200 ingredients."), QStringLiteral("ingredients"));

    const QString id = form.value(QStringLiteral("id")).toString();
    // Steps are split on newlines as typed, so blank lines stay in the list. A null photo is
    // written when the draft has none, so removing the photo clears it on save.
    const QVariantMap fields {
        { QStringLiteral("title"), title },
        { QStringLiteral("servings"), servings },
        { QStringLiteral("prepMinutes"), *prep },
        { QStringLiteral("cookMinutes"), *cook },
        { QStringLiteral("ingredients"), ingredients },
        { QStringLiteral("steps"), form.value(QStringLiteral("steps")).toString().split(QLatin1Char('\n')) },
        { QStringLiteral("tags"), form.value(QStringLiteral("tags")).toStringList() },
        { QStringLiteral("description"), form.value(QStringLiteral("description")).toString() },
        { QStringLiteral("source"), form.value(QStringLiteral("source")).toString().trimmed() },
        { QStringLiteral("photo"), m_draftPhoto.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(m_draftPhoto) },
    };
    try {
        const Record saved = m_store.saveRecipe(id, fields);
        // An empty form id means a new recipe, which gets a toast naming its saved title.
        if (id.isEmpty())
            m_toasts.success(QStringLiteral("Recipe “%1” added").arg(saved.text(RecipeField::Title)));
        else
            m_toasts.success(QStringLiteral("Recipe saved"));
        // Clears the editing session only after a successful save. On failure the draft, including
        // its photo, stays open for another try.
        closeEditor();
        return { { QStringLiteral("id"), saved.id() }, { QStringLiteral("created"), id.isEmpty() } };
    } catch (const Error &error) {
        // A field over its limit (a photo too large) reads as a failed save.
        if (error.kind() == Error::Kind::Validation)
            m_toasts.error(QStringLiteral("Could not save the recipe."));
        else
            m_toasts.error(error, QStringLiteral("Could not save the recipe."));
        // The empty message tells the caller that saving failed and a toast has already been
        // shown, rather than that a field is wrong.
        return problem(QString(), QString());
    }
}

void RecipesPage::pickPhoto(const QUrl &file)
{
    // The generation is taken before starting, and only a result carrying the current generation
    // is applied. A later pick, removePhoto, openEditor or closeEditor makes this result stale.
    const int generation = ++m_photoGeneration;
    m_photoBusy = true;
    Q_EMIT draftChanged();
    auto *watcher = new QFutureWatcher<ui::DownscaledImage>(this);
    connect(watcher, &QFutureWatcher<ui::DownscaledImage>::finished, this, [this, watcher, generation] {
        const ui::DownscaledImage image = watcher->result();
        // The watcher is deleted whether or not its result is used.
        watcher->deleteLater();
        if (generation != m_photoGeneration)
            return;
        m_photoBusy = false;
        if (image.ok())
            m_draftPhoto = image.dataAddress;
        else
            Q_EMIT photoFailed(image.error.isEmpty() ? QStringLiteral("Could not use that photo.") : image.error);
        Q_EMIT draftChanged();
    });
    // The chosen file URL is converted to a local path before being downscaled to PhotoSide.
    watcher->setFuture(ui::ImageDownscaler::downscaleAsync(file.toLocalFile(), PhotoSide));
}

void RecipesPage::removePhoto()
{
    // Bumping the generation stops an in-flight downscale from putting a photo back after it was
    // removed.
    ++m_photoGeneration;
    m_photoBusy = false;
    m_draftPhoto.clear();
    Q_EMIT draftChanged();
}

// Resets the same editor state openEditor clears, and bumps the generation so a pending photo
// result is dropped.
void RecipesPage::closeEditor()
{
    m_editingId.clear();
    m_openedLines.clear();
    m_before.clear();
    ++m_photoGeneration;
    m_photoBusy = false;
    m_draftPhoto.clear();
    Q_EMIT draftChanged();
}

// Builds the import preview line, for example "Found Pancakes: 5 ingredients, 3 steps, serves 4,
// 25 min." Minutes appear when either time was found, and a missing one counts as 0. Blank text
// returns an empty string.
QString RecipesPage::importSummary(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return {};
    const recipes::ImportedRecipe imported = RecipeRules::importText(text);
    QString line = QStringLiteral("Found ") + imported.title + QStringLiteral(": ")
        + plural(imported.ingredients.size(), QStringLiteral(" ingredient"), QStringLiteral(" ingredients"))
        + QStringLiteral(", ") + plural(imported.steps.size(), QStringLiteral(" step"), QStringLiteral(" steps"))
        + QStringLiteral(", serves ") + QString::number(imported.servings);
    if (imported.prepMinutes || imported.cookMinutes)
        line += QStringLiteral(", ") + QString::number(imported.prepMinutes.value_or(0) + imported.cookMinutes.value_or(0))
            + QStringLiteral(" min");
    return line + QLatin1Char('.');
}

// "draft" returns the editor's current photo data. Any other value is read as a recipe id followed
// by an optional "/..." part, so "abc/123" looks up recipe "abc". An unknown recipe or one without
// a photo gives an empty string.
QString RecipesPage::picture(const QString &rest) const
{
    if (rest == QLatin1String("draft"))
        return m_draftPhoto;
    const QString id = rest.section(QLatin1Char('/'), 0, 0);
    const Record recipe = m_store.findRecipe(id);
    return recipe.isNull() || recipe.at(RecipeField::Photo).isEmptyValue() ? QString() : recipe.text(RecipeField::Photo);
}

} // namespace quillor::meals
