/*
 * Turns the store's meal plan into QVariant lists and maps for a week grid of days by slots, for
 * today's meals, for recipe search and for editing one entry. It also wraps store edits in
 * try/catch blocks that report through Toasts. The shown week is the week holding today's date
 * moved by `m_offset` weeks, cut by `MealsStore::weekOf` with the user's first weekday. The page
 * emits `changed` on plan or recipe changes, store state changes and format or today changes, and
 * views then read the page again. Removals keep the returned ChangeSet for an undo toast that
 * restores it, while copying a week is undone by removing the copies' ids.
 */
#include "PlanPage.h"

#include "CalendarDate.h"
#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "MealsStore.h"
#include "RecipeRules.h"
#include "RecipesPage.h"
#include "Toasts.h"

#include <QSet>

#include <algorithm>

namespace quillor::meals {

using records::Record;
using records::Value;
namespace RecipeField = household::RecipeField;
namespace MealField = household::MealField;

namespace {

// The schema's slot list fixes the slot order, both for the cells in `days()` and for the sort in
// `mealsOn`.
const QStringList &slotValues()
{
    return household::HouseholdSchemas::mealSlots();
}

// The suffix brings its own leading space: n = 1 gives "1 item" and n = 3 gives "3 items".
QString plural(qsizetype n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

QString shortMonth(const QDate &date)
{
    return settings::CalendarDate::monthAbbreviation(date.month());
}

} // namespace

PlanPage::PlanPage(MealsStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_formats(formats)
{
    // Shopping-list edits do not change anything this page shows, so grocery changes are filtered
    // out and the grid is not rebuilt for them.
    connect(&m_store, &MealsStore::itemsChanged, this, [this](int kind) {
        if (kind != MealsStore::Grocery)
            Q_EMIT changed();
    });
    connect(&m_store, &MealsStore::stateChanged, this, &PlanPage::changed);
    connect(&m_formats, &settings::Formats::changed, this, &PlanPage::changed);
    connect(&m_formats, &settings::Formats::todayChanged, this, &PlanPage::changed);
}

// "error" and "ready" pass through as they are, and every other store status is reported as
// "loading".
QString PlanPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

// Setting the same offset again emits nothing.
void PlanPage::setWeekOffset(int offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Q_EMIT changed();
}

QString PlanPage::today() const
{
    return m_formats.today();
}

// Offset 0 is the week holding today. Offset 2 moves today by 14 days before `weekOf` takes that
// day's week, and -1 gives the week before.
QList<QDate> PlanPage::shownWeek() const
{
    return MealsStore::weekOf(m_formats.todayDate().addDays(7 * m_offset), m_formats.weekStartsOn());
}

// Works like `shownWeek`, but takes its week count from the caller, so `m_offset` is ignored.
QList<QDate> PlanPage::weekFromToday(int weeks) const
{
    return MealsStore::weekOf(m_formats.todayDate().addDays(7 * weeks), m_formats.weekStartsOn());
}

// Only the last date's year is printed, so a range across a year end shows one year. The same
// month and year give "day–day month year"; otherwise each day gets its own month.
QString PlanPage::rangeText(const QDate &first, const QDate &last)
{
    if (first.month() == last.month() && first.year() == last.year())
        return QStringLiteral("%1–%2 %3 %4").arg(first.day()).arg(last.day()).arg(shortMonth(last)).arg(last.year());
    return QStringLiteral("%1 %2 – %3 %4 %5")
        .arg(first.day())
        .arg(shortMonth(first))
        .arg(last.day())
        .arg(shortMonth(last))
        .arg(last.year());
}

// Only the first character is upper-cased, so "breakfast" becomes "Breakfast". An empty slot comes
// back empty.
QString PlanPage::slotLabel(const QString &slot)
{
    if (slot.isEmpty())
        return slot;
    return slot.left(1).toUpper() + slot.mid(1);
}

QString PlanPage::subtitle() const
{
    const QList<QDate> week = shownWeek();
    return rangeText(week.first(), week.last());
}

QVariantList PlanPage::slotChoices() const
{
    QVariantList result;
    for (const QString &slot : slotValues())
        result.append(QVariantMap { { QStringLiteral("value"), slot }, { QStringLiteral("label"), slotLabel(slot) } });
    return result;
}

QString PlanPage::dayLabel(const QDate &date) const
{
    return QStringLiteral("%1 %2").arg(date.day()).arg(shortMonth(date));
}

// ISO dates sort as strings in date order, so a plain string range test picks the week's entries.
// This holds only while stored dates are ISO text.
int PlanPage::weekEntryCount() const
{
    const QList<QDate> week = shownWeek();
    const QString first = week.first().toString(Qt::ISODate);
    const QString last = week.last().toString(Qt::ISODate);
    int count = 0;
    for (const Record &entry : m_store.plan()) {
        const QString date = entry.text(MealField::Date);
        if (date >= first && date <= last)
            ++count;
    }
    return count;
}

QVariantList PlanPage::days() const
{
    const QList<QDate> week = shownWeek();
    const QDate todayDate = m_formats.todayDate();
    // Entries of the week by day and slot, in store order.
    QHash<QString, QVariantList> cells;
    const QString first = week.first().toString(Qt::ISODate);
    const QString last = week.last().toString(Qt::ISODate);
    for (const Record &entry : m_store.plan()) {
        const QString date = entry.text(MealField::Date);
        if (date < first || date > last)
            continue;
        // An entry counts as having a recipe only if its link is set and that recipe is still in
        // the store, so a dangling id counts as none.
        const bool hasRecipe = !entry.at(MealField::RecipeId).isEmptyValue()
            && !m_store.findRecipe(entry.text(MealField::RecipeId)).isNull();
        // Cells are keyed "date|slot". Entries append in the order the plan list holds them, and
        // servings show as "×" and the whole number.
        cells[date + QLatin1Char('|') + entry.text(MealField::Slot)].append(QVariantMap {
            { QStringLiteral("id"), entry.id() },
            { QStringLiteral("title"), entry.text(MealField::Title) },
            { QStringLiteral("hasRecipe"), hasRecipe },
            { QStringLiteral("servings"), QStringLiteral("×%1").arg(entry.integer(MealField::Servings)) },
        });
    }
    QVariantList result;
    for (const QDate &date : week) {
        const QString iso = date.toString(Qt::ISODate);
        const QString weekday = m_formats.weekdayName(date.dayOfWeek());
        QVariantList slots;
        // Every slot of every day gets a map, with an empty entry list when nothing is planned, so
        // the grid is always seven days by all slots when the week has seven days.
        for (const QString &slot : slotValues()) {
            slots.append(QVariantMap {
                { QStringLiteral("slot"), slot },
                { QStringLiteral("label"), slotLabel(slot) },
                { QStringLiteral("addLabel"), QStringLiteral("Add %1 on %2").arg(slot, weekday) },
                { QStringLiteral("entries"), cells.value(iso + QLatin1Char('|') + slot) },
            });
        }
        result.append(QVariantMap {
            { QStringLiteral("date"), iso },
            { QStringLiteral("weekday"), weekday },
            { QStringLiteral("isToday"), date == todayDate },
            { QStringLiteral("label"), date == todayDate ? QStringLiteral("Today") : dayLabel(date) },
            { QStringLiteral("slots"), slots },
        });
    }
    return result;
}

// `stable_sort` keeps the plan's order within one slot. A slot missing from the schema list gets
// index -1 and sorts before all known slots.
QList<Record> PlanPage::mealsOn(const QList<Record> &plan, const QString &date)
{
    QList<Record> meals;
    for (const Record &entry : plan) {
        if (entry.text(MealField::Date) == date)
            meals.append(entry);
    }
    std::stable_sort(meals.begin(), meals.end(), [](const Record &a, const Record &b) {
        return slotValues().indexOf(a.text(MealField::Slot)) < slotValues().indexOf(b.text(MealField::Slot));
    });
    return meals;
}

QVariantList PlanPage::todayMeals() const
{
    QVariantList result;
    // Today's date text from Formats is compared with the entries' stored Date text, so both must
    // be written the same way.
    for (const Record &entry : mealsOn(m_store.plan(), m_formats.today())) {
        const Record recipe = entry.at(MealField::RecipeId).isEmptyValue()
            ? Record()
            : m_store.findRecipe(entry.text(MealField::RecipeId));
        // `photoKey` is the recipe's UpdatedAt text, empty when there is no linked recipe.
        // `hasPhoto` needs a recipe with a non-empty photo.
        const qint64 servings = entry.integer(MealField::Servings);
        result.append(QVariantMap {
            { QStringLiteral("id"), entry.id() },
            { QStringLiteral("title"), entry.text(MealField::Title) },
            { QStringLiteral("recipeId"), recipe.isNull() ? QString() : recipe.id() },
            { QStringLiteral("hasPhoto"), !recipe.isNull() && !recipe.at(RecipeField::Photo).isEmptyValue() },
            { QStringLiteral("photoKey"), recipe.isNull() ? QString() : recipe.text(RecipeField::UpdatedAt) },
            { QStringLiteral("color"), RecipesPage::placeholderColor(entry.text(MealField::Title)) },
            { QStringLiteral("line"), QStringLiteral("%1 · %2 servings").arg(slotLabel(entry.text(MealField::Slot))).arg(servings) },
        });
    }
    return result;
}

QVariantList PlanPage::recipeChips() const
{
    QVariantList result;
    for (const Record &recipe : m_store.recipes()) {
        result.append(QVariantMap { { QStringLiteral("id"), recipe.id() },
                                    { QStringLiteral("title"), recipe.text(RecipeField::Title) },
                                    { QStringLiteral("color"),
                                      RecipesPage::placeholderColor(recipe.text(RecipeField::Title)) } });
    }
    return result;
}

bool PlanPage::planRecipe(const QString &recipeId, const QString &date, const QString &slot)
{
    try {
        const QDate day = QDate::fromString(date, Qt::ISODate);
        // No typed title and no servings are passed, so both are left to `planMeal`.
        const Record entry = m_store.planMeal(day, slot, recipeId, {});
        m_toasts.success(QStringLiteral("%1 planned for %2, %3")
                             .arg(entry.text(MealField::Title), slot, m_formats.weekdayName(day.dayOfWeek())));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not plan that meal."));
        return false;
    }
}

bool PlanPage::moveEntry(const QString &id, const QString &date, const QString &slot)
{
    try {
        m_store.moveEntry(id, QDate::fromString(date, Qt::ISODate), slot);
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not plan that meal."));
        return false;
    }
}

QString PlanPage::relativeDay(const QDate &date) const
{
    // Days ahead are picked in order. Zero and ±1 get words, 2 to 6 ahead give the lower-cased
    // weekday, and any other distance, such as 7 or -2, gives the formatted date.
    const qint64 ahead = m_formats.todayDate().daysTo(date);
    if (ahead == 0)
        return QStringLiteral("today");
    if (ahead == 1)
        return QStringLiteral("tomorrow");
    if (ahead == -1)
        return QStringLiteral("yesterday");
    if (ahead >= 2 && ahead <= 6)
        return m_formats.weekdayName(date.dayOfWeek()).toLower();
    return m_formats.date(date.toString(Qt::ISODate));
}

bool PlanPage::plan(const QString &date, const QString &slot, const QString &recipeId, const QString &typed,
                    int servings)
{
    try {
        const QDate day = QDate::fromString(date, Qt::ISODate);
        // A servings value of 0 or less means no count is passed, and the store uses its own
        // default.
        const Record entry = m_store.planMeal(day, slot, recipeId, typed,
                                              servings > 0 ? std::optional<int>(servings) : std::nullopt);
        m_toasts.success(
            QStringLiteral("%1 planned for %2, %3").arg(entry.text(MealField::Title), slot, relativeDay(day)));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not plan that meal."));
        return false;
    }
}

QVariantList PlanPage::searchRecipes(const QString &text) const
{
    // Words are case-folded. Every word must occur somewhere in the title or tags, as a substring,
    // and empty text matches every recipe.
    QStringList tokens;
    for (const QString &word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tokens.append(word.toCaseFolded());
    QVariantList result;
    for (const Record &recipe : m_store.recipes()) {
        QStringList parts { recipe.text(RecipeField::Title) };
        for (const Value &tag : recipe.list(RecipeField::Tags))
            parts.append(tag.toString());
        const QString haystack = parts.join(QLatin1Char(' ')).toCaseFolded();
        bool all = true;
        for (const QString &token : tokens)
            all = all && haystack.contains(token);
        if (!all)
            continue;
        // Each id here comes from the store's own list, so `recipeChoice` finds it.
        result.append(recipeChoice(recipe.id()));
    }
    return result;
}

// An id with no recipe gives an empty map, not a map with a "found" flag.
QVariantMap PlanPage::recipeChoice(const QString &id) const
{
    const Record recipe = m_store.findRecipe(id);
    if (recipe.isNull())
        return {};
    return { { QStringLiteral("id"), id },
             { QStringLiteral("title"), recipe.text(RecipeField::Title) },
             { QStringLiteral("servings"), int(recipe.integer(RecipeField::Servings)) } };
}

QVariantMap PlanPage::entry(const QString &id) const
{
    const Record entry = m_store.findEntry(id);
    if (entry.isNull())
        return { { QStringLiteral("found"), false } };
    const QDate date = QDate::fromString(entry.text(MealField::Date), Qt::ISODate);
    QVariantList dayChoices;
    // The day choices are the shown week, with the entry's own date put in front when it falls
    // outside that week, so the current date is always offered.
    QList<QDate> week = shownWeek();
    if (!week.contains(date))
        week.prepend(date);
    for (const QDate &day : week) {
        dayChoices.append(QVariantMap {
            { QStringLiteral("value"), day.toString(Qt::ISODate) },
            { QStringLiteral("label"), QStringLiteral("%1 %2").arg(m_formats.weekdayName(day.dayOfWeek()), dayLabel(day)) } });
    }
    const QString recipeId = entry.text(MealField::RecipeId);
    const bool hasRecipe = !entry.at(MealField::RecipeId).isEmptyValue() && !m_store.findRecipe(recipeId).isNull();
    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("title"), entry.text(MealField::Title) },
        { QStringLiteral("text"), QStringLiteral("%1, %2 %3 %4")
                                      .arg(slotLabel(entry.text(MealField::Slot)), m_formats.weekdayName(date.dayOfWeek()))
                                      .arg(date.day())
                                      .arg(QLocale(QLocale::English).standaloneMonthName(date.month())) },
        { QStringLiteral("servings"), int(entry.integer(MealField::Servings)) },
        { QStringLiteral("date"), date.toString(Qt::ISODate) },
        { QStringLiteral("slot"), entry.text(MealField::Slot) },
        { QStringLiteral("recipeId"), hasRecipe ? recipeId : QString() },
        { QStringLiteral("dayChoices"), dayChoices },
    };
}

bool PlanPage::setServings(const QString &id, int servings)
{
    try {
        m_store.setServings(id, servings);
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not plan that meal."));
        return false;
    }
}

bool PlanPage::removeEntry(const QString &id)
{
    try {
        // The title is read before removal because the record is gone afterwards.
        const QString title = m_store.findEntry(id).text(MealField::Title);
        const collections::ChangeSet removed = m_store.removeEntry(id);
        // The ChangeSet is captured by value, so undo restores exactly what this removal took out.
        m_toasts.undoable(QStringLiteral("%1 removed from the plan").arg(title),
                          [this, removed] { m_store.restore(removed); }, QStringLiteral("Meal put back"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not remove that meal."));
        return false;
    }
}

bool PlanPage::makeList()
{
    try {
        const MealsStore::Made made = m_store.makeShoppingList(shownWeek());
        // A total of 0 gets its own message, and `listMade` is emitted on every success, even when
        // nothing was made.
        if (made.total == 0)
            m_toasts.success(QStringLiteral("No recipe ingredients in this week yet"));
        else
            m_toasts.success(QStringLiteral("Shopping list updated: ")
                             + plural(made.total, QStringLiteral(" item"), QStringLiteral(" items"))
                             + QStringLiteral(" from this week's meals"));
        Q_EMIT listMade();
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not make the shopping list."));
        return false;
    }
}

bool PlanPage::copyLastWeek()
{
    try {
        const QList<QDate> shown = shownWeek();
        // Each shown date moved back 7 days, so copies land on the same weekday one week later.
        QList<QDate> last;
        for (const QDate &date : shown)
            last.append(date.addDays(-7));
        const QList<Record> copies = m_store.copyWeek(last, shown);
        // With nothing copied, the call still succeeds, but no undo is offered.
        if (copies.isEmpty()) {
            m_toasts.success(QStringLiteral("Last week had no meals to copy"));
            return true;
        }
        QStringList ids;
        for (const Record &copy : copies)
            ids.append(copy.id());
        m_toasts.undoable(plural(copies.size(), QStringLiteral(" meal"), QStringLiteral(" meals"))
                              + QStringLiteral(" copied from last week"),
                          [this, ids] { m_store.removeEntries(ids); }, QStringLiteral("Copy undone"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not copy last week's meals."));
        return false;
    }
}

// The count uses the same week range as `clearWeek`, so the number shown matches what gets
// removed.
QVariantMap PlanPage::clearWeekConfirmation() const
{
    return { { QStringLiteral("title"), QStringLiteral("Clear this week?") },
             { QStringLiteral("description"), QStringLiteral("All %1 planned meals for %2 are removed. Your recipes stay.")
                                                  .arg(weekEntryCount())
                                                  .arg(subtitle()) } };
}

bool PlanPage::clearWeek()
{
    try {
        QStringList ids;
        QSet<QString> days;
        // A set of the week's ISO dates lets each plan entry be checked with one lookup. An empty
        // week still calls `removeEntries` and shows the undo toast.
        for (const QDate &date : shownWeek())
            days.insert(date.toString(Qt::ISODate));
        for (const Record &entry : m_store.plan()) {
            if (days.contains(entry.text(MealField::Date)))
                ids.append(entry.id());
        }
        const collections::ChangeSet removed = m_store.removeEntries(ids);
        m_toasts.undoable(QStringLiteral("Week cleared"), [this, removed] { m_store.restore(removed); },
                          QStringLiteral("Meals put back"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not clear the week."));
        return false;
    }
}

} // namespace quillor::meals
