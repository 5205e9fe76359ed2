// The budgets page and the category editor without QML: the month switcher,
// the three figures with "Over", the bars, the category rows, the delete
// texts, suggested categories with their undo, and the editor's messages.

#include "BudgetsPage.h"

#include "BillSchemas.h"
#include "BillsTestSupport.h"

#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;
using quillor::budgets::BudgetsPage;
using quillor::budgets::CategoryEditorController;

class BudgetsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void monthsFiguresAndRows()
    {
        Fixture f;
        Toasts toasts;
        // The page opens on the fixture's month, December 2026. nextMonth moves one month on, and
        // thisMonth comes back.
        BudgetsPage page(f.store, f.formats, toasts);
        QCOMPARE(page.monthName(), QStringLiteral("December 2026"));
        QVERIFY(page.isThisMonth());
        page.nextMonth();
        QCOMPARE(page.month(), QStringLiteral("2027-01"));
        QVERIFY(!page.isThisMonth());
        page.thisMonth();
        QCOMPARE(page.month(), QStringLiteral("2026-12"));

        // Housing gets a budget of 1000,00, and Taxes a budget of 0.
        f.store.updateCategory(QStringLiteral("default-housing"), { { "budgetCents", 100000 } });
        f.store.updateCategory(QStringLiteral("default-taxes"), { { "budgetCents", 0 } });
        f.store.createBill({ { "name", "Rent" }, { "amountCents", 120000 }, { "nextDueDate", "2026-12-20" },
                             { "categoryId", "default-housing" } });
        // The first figure is the budget total, 1000,00, to which the 0 of Taxes adds nothing.
        // Nothing is paid yet. The 1200,00 Rent due in December exceeds Housing's 1000,00 by
        // 200,00, so the third figure becomes "Over" and is marked danger.
        const QVariantList figures = page.figures();
        QCOMPARE(figures.at(0).toMap().value("value").toString(), f.formats.currencyCents(100000));
        QCOMPARE(figures.at(1).toMap().value("caption").toString(), f.formats.currencyCents(0) + QStringLiteral(" paid"));
        QCOMPARE(figures.at(2).toMap().value("title").toString(), QStringLiteral("Over"));
        QCOMPARE(figures.at(2).toMap().value("value").toString(), f.formats.currencyCents(20000));
        QVERIFY(figures.at(2).toMap().value("danger").toBool());
        QCOMPARE(page.bars().size(), 8); // every category, with or without amounts
        // A budget of 0,00 is shown per month, and counts as none in the bars.
        const QVariantMap taxes = page.categories().at(6).toMap();
        QCOMPARE(taxes.value("budget").toString(), f.formats.currencyCents(0) + QStringLiteral(" / month"));
        QCOMPARE(page.bars().at(6).toMap().value("text").toString(), f.formats.currencyCents(0));
        QCOMPARE(page.categories().at(1).toMap().value("budget").toString(), QStringLiteral("No budget"));
        // The text counts the bills that would lose this category.
        QCOMPARE(page.deleteConfirmation(QStringLiteral("default-housing")).value("description").toString(),
                 QStringLiteral("1 bill(s) in this category will move to “No category”. The bills themselves are kept."));
        QVERIFY(page.deleteCategory(QStringLiteral("default-housing")));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Category “Housing” deleted"));
    }

    void suggestedCategoriesAndUndo()
    {
        Fixture f;
        Toasts toasts;
        BudgetsPage page(f.store, f.formats, toasts);
        const QList<Record> seeded = f.store.categories();
        for (const Record &category : seeded)
            f.store.deleteCategory(category.id());
        // With every category deleted, all 8 suggestions are added and the toast counts them.
        page.addSuggestedCategories();
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Added 8 categories"));
        QCOMPARE(page.categories().size(), 8);
        // Runs the newest toast's undo action, which removes all 8 again.
        toasts.runAction(toasts.data(toasts.index(toasts.rowCount() - 1), Toasts::IdRole).toInt());
        QVERIFY(f.store.categories().isEmpty());
    }

    void categoryEditor()
    {
        Fixture f;
        Toasts toasts;
        CategoryEditorController editor(f.store, f.formats, toasts);
        QCOMPARE(editor.color(), QStringLiteral("#0A84FF")); // 8 categories: 8 modulo 8
        QVERIFY(!editor.save());
        QCOMPARE(editor.errors().value("name").toString(), QStringLiteral("Give the category a name."));
        // The name is trimmed and compared without case, so " housing " clashes with the seeded
        // Housing.
        editor.setName(QStringLiteral(" housing "));
        QVERIFY(!editor.save());
        QCOMPARE(editor.errors().value("name").toString(), QStringLiteral("You already have a category with this name."));
        // 41 characters are over the limit.
        editor.setName(QString(41, QLatin1Char('x')));
        QVERIFY(!editor.save());
        QCOMPARE(editor.errors().value("name").toString(), QStringLiteral("Keep the name under 40 characters."));
        editor.setName(QStringLiteral("Sport"));
        editor.setBudget(QStringLiteral("lots"));
        QVERIFY(!editor.save());
        QCOMPARE(editor.errors().value("budget").toString(),
                 QStringLiteral("Use an amount like 250 or 250,00, or leave it empty."));
        // A whole number is read as units, so "250" is stored as 25000 cents.
        editor.setBudget(QStringLiteral("250"));
        QVERIFY(editor.save());
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Category “Sport” added"));
        const Record sport = f.store.categories().constLast();
        QCOMPARE(sport.integer(BudgetCents), 25000);
        QVERIFY(editor.startEdit(sport.id()));
        // An empty budget text clears the stored budget instead of setting it to 0.
        editor.setBudget(QString());
        QVERIFY(editor.save());
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Category saved"));
        QVERIFY(f.store.findCategory(sport.id()).at(BudgetCents).isEmptyValue());
    }
};

QTEST_GUILESS_MAIN(BudgetsPageTest)
#include "tst_BudgetsPage.moc"
