#pragma once

// The controller of the meal plan (singleton "MealPlan"): the shown week
// (its offset from this week is kept while the program runs), the seven
// days with their four slots, the recipe strip, planning by drag and drop
// or by the plan dialog, the entry dialog's actions, copying last week,
// clearing the week and making the shopping list from it.

#include "Record.h"

#include <QDate>
#include <QObject>
#include <QVariant>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::meals {

class MealsStore;

class PlanPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(int weekOffset READ weekOffset WRITE setWeekOffset NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QVariantList recipeChips READ recipeChips NOTIFY changed)
    Q_PROPERTY(int weekEntryCount READ weekEntryCount NOTIFY changed)
    Q_PROPERTY(QVariantList slots READ slotChoices CONSTANT)
    // Today's card: today's planned meals by slot as {id, title, recipeId,
    // hasPhoto, photoKey, color, line}; recipeId is empty when the meal has
    // no (existing) recipe.
    Q_PROPERTY(QVariantList todayMeals READ todayMeals NOTIFY changed)

public:
    PlanPage(MealsStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    int weekOffset() const { return m_offset; }
    void setWeekOffset(int offset);
    QString subtitle() const;
    QVariantList days() const;
    QVariantList recipeChips() const;
    int weekEntryCount() const;
    QVariantList slotChoices() const;
    QVariantList todayMeals() const;
    // The entries planned on `date`, by slot (breakfast, lunch, dinner,
    // snack), then in the store's order.
    static QList<records::Record> mealsOn(const QList<records::Record> &plan, const QString &date);

    QList<QDate> shownWeek() const;
    QList<QDate> weekFromToday(int weeks) const;
    static QString rangeText(const QDate &first, const QDate &last);
    static QString slotLabel(const QString &slot);

    // Drag and drop: a recipe chip dropped on a slot.
    Q_INVOKABLE bool planRecipe(const QString &recipeId, const QString &date, const QString &slot);
    Q_INVOKABLE bool moveEntry(const QString &id, const QString &date, const QString &slot);
    // The plan dialog; an empty recipe id plans the typed meal.
    Q_INVOKABLE bool plan(const QString &date, const QString &slot, const QString &recipeId, const QString &typed,
                          int servings);
    Q_INVOKABLE QVariantList searchRecipes(const QString &text) const;
    Q_INVOKABLE QVariantMap recipeChoice(const QString &id) const;
    Q_INVOKABLE QVariantMap entry(const QString &id) const;
    Q_INVOKABLE bool setServings(const QString &id, int servings);
    Q_INVOKABLE bool removeEntry(const QString &id);
    Q_INVOKABLE bool makeList();
    Q_INVOKABLE bool copyLastWeek();
    Q_INVOKABLE QVariantMap clearWeekConfirmation() const;
    Q_INVOKABLE bool clearWeek();
    Q_INVOKABLE QString today() const;

Q_SIGNALS:
    void changed();
    // Asks the screens to show the shopping list.
    void listMade();

private:
    QString dayLabel(const QDate &date) const;
    QString relativeDay(const QDate &date) const;

    MealsStore &m_store;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    int m_offset = 0;
};

} // namespace quillor::meals
