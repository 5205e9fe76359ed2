/*
 * Declares the two controllers that QML uses on the budgets page. Each exposes read properties
 * plus a few setters and invokables. Every property is notified by the class's one changed signal,
 * so any refresh makes QML re-read all of them.
 */
#pragma once

// The budgets page ("/finance/budgets") for QML (singleton `Budgets`): the
// month shown with its switcher, the three figures, the budget bars of all
// category rows, the categories with their budgets, adding the suggested
// categories and deleting a category, each with its undoable toast; and the
// category editor (singleton `CategoryEditor`).

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::bills {
class FinanceStore;
}

namespace quillor::budgets {

// Holds the page's computed lists, which refresh rebuilds as lists of maps ready for QML
// delegates.
class BudgetsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString month READ month WRITE setMonth NOTIFY changed)
    Q_PROPERTY(QString monthName READ monthName NOTIFY changed)
    Q_PROPERTY(bool isThisMonth READ isThisMonth NOTIFY changed)
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)
    // [{categoryId, name, color, budget}]
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)

public:
    BudgetsPage(bills::FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    // The shown month as "yyyy-MM", never empty even while m_month is.
    QString month() const;
    // Invalid text and the current month both reset the page to following today.
    void setMonth(const QString &month);
    QString monthName() const;
    bool isThisMonth() const;
    // Three cards of {title, value, caption, danger}: the budget, the month's bills, and what is
    // left or over.
    QVariantList figures() const { return m_figures; }
    // One map per category row, built by FinanceOverview::budgetBar.
    QVariantList bars() const { return m_bars; }
    QVariantList categories() const { return m_categories; }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void thisMonth();
    Q_INVOKABLE void addSuggestedCategories();
    // Gives the title and description for the delete dialog, with the number of bills that will
    // lose the category.
    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    // True when the store deleted the category; on failure an error toast has already been shown.
    Q_INVOKABLE bool deleteCategory(const QString &id);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    bills::FinanceStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QString m_month; // empty: this month
    QVariantList m_figures;
    QVariantList m_bars;
    QVariantList m_categories;
};

// Keeps the category dialog's fields as typed; nothing reaches the store until save succeeds.
class CategoryEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString budget READ budget WRITE setBudget NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY changed)
    Q_PROPERTY(QString submitText READ submitText NOTIFY changed)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    CategoryEditorController(bills::FinanceStore &store, const settings::Formats &formats, Toasts &toasts,
                             QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString budget() const { return m_budget; }
    void setBudget(const QString &budget);
    QString color() const { return m_color; }
    void setColor(const QString &color);
    QVariantMap errors() const { return m_errors; }
    // Editing means an id was set by startEdit; startNew clears it.
    bool editing() const { return !m_id.isEmpty(); }
    QString dialogTitle() const;
    QString submitText() const;
    QStringList colors() const;

    Q_INVOKABLE void startNew();
    Q_INVOKABLE bool startEdit(const QString &id);
    // True once the category is stored. False means errors were set or a toast was shown.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void changed();

private:
    bills::FinanceStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QString m_id;
    QString m_name;
    // Kept as text, so input that does not parse can be shown back and is only parsed on save.
    QString m_budget;
    QString m_color;
    // Error messages keyed by field, "name" or "budget".
    QVariantMap m_errors;
};

} // namespace quillor::budgets
