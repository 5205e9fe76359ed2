// The finance overview in the real application, offscreen: the figures,
// the chart switched to its table and back, a bar's tooltip on hover, quick
// pay from the upcoming list, and screenshots.

#include "UiHarness.h"

#include "AppContext.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::bills;

namespace {

void addBills(FinanceStore &store)
{
    // The lambda builds a bill from the map the caller passes, which is copied and extended. It
    // sets monthly only when the caller gives no frequency and returns the new bill's id, so Rent
    // can be marked paid afterwards.
    const auto add = [&](const char *name, qint64 cents, const char *due, QVariantMap more = {}) {
        more.insert("name", QString::fromUtf8(name));
        more.insert("amountCents", cents);
        more.insert("nextDueDate", QString::fromLatin1(due));
        if (!more.contains("frequency"))
            more.insert("frequency", "monthly");
        return store.createBill(more).id();
    };
    // Rent starts on 1 July and five payments are recorded, one on the first of each month from
    // July to November. This leaves December's rent unpaid.
    const QString rent = add("Rent", 125000, "2026-07-01", { { "categoryId", "default-housing" } });
    for (int month = 0; month < 5; ++month)
        store.markPaid(rent, QDate(2026, 7 + month, 1));
    // Energy and Netflix fall due later in December and Car insurance falls due in March. So
    // December's open bills are Rent 125000 + Energy 14500 + Netflix 1399 = 140899 cents, the
    // figure the tooltip test expects.
    add("Energy", 14500, "2026-12-18", { { "categoryId", "default-utilities" } });
    add("Netflix", 1399, "2026-12-20", { { "kind", "subscription" }, { "categoryId", "default-subscriptions" } });
    add("Car insurance", 64000, "2027-03-01", { { "frequency", "yearly" }, { "categoryId", "default-insurance" } });
    // The Housing budget of 130000 cents is above the 125000-cent rent, and the Utilities budget
    // of 20000 is above the 14500-cent energy bill, so neither category is over.
    store.updateCategory(QStringLiteral("default-housing"), { { "budgetCents", 130000 } });
    store.updateCategory(QStringLiteral("default-utilities"), { { "budgetCents", 20000 } });
}

} // namespace

class FinanceScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overviewChartTableAndTooltip()
    {
        UiHarness ui;
        // Each test starts the whole application on an empty vault and then fills its finance
        // store directly, without using the screens.
        QVERIFY(ui.startWithNewVault());
        addBills(ui.context().financeStore());
        ui.go(QStringLiteral("/finance"));
        QVERIFY(ui.waitFor(QStringLiteral("Monthly totals")));
        QVERIFY(ui.find(QStringLiteral("Upcoming bills")));

        // The chart's table and back.
        QVERIFY(ui.click(QStringLiteral("Show as table")));
        QVERIFY(ui.waitFor(QStringLiteral("Monthly bill totals")));
        QVERIFY(ui.find(QStringLiteral("December 2026")));
        QVERIFY(ui.click(QStringLiteral("Show chart")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Monthly bill totals")));

        // Hovering a month shows its figures.
        const settings::Formats &formats = ui.context().formats();
        // Nothing is paid in December. "Still to pay" and "Total" both use %2, the 140899 cents
        // worked out in addBills. The text is also used to find the December bar.
        const QString tip = QStringLiteral("December 2026\nPaid: %1\nStill to pay: %2\nTotal: %2")
                                .arg(formats.currencyCents(0), formats.currencyCents(140899));
        QQuickItem *december = nullptr;
        QTRY_VERIFY((december = ui.find(tip)) != nullptr);
        QQuickItem *flickable = december;
        // The loop climbs the parent items from the bar to the closest enclosing Flickable, the
        // view that has to be scrolled so the bar sits inside the window.
        while (flickable && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        QVERIFY(flickable);
        // The view is scrolled down in two steps: first far past the end, then to the exact
        // bottom, contentHeight minus the view's height but never below zero. The short waits let
        // the layout settle before the bar's centre is mapped to scene coordinates.
        flickable->setProperty("contentY", 10000);
        QTest::qWait(100);
        flickable->setProperty("contentY", qMax(0.0, flickable->property("contentHeight").toReal() - flickable->height()));
        QTest::qWait(100);
        const QPointF centre = december->mapToScene(QPointF(december->width() / 2, december->height() / 2));
        QTest::mouseMove(ui.window(), centre.toPoint());
        // The mouse is moved onto the bar's centre. QTRY waits for hovered to turn true, and only
        // then are the tooltip texts read and the screenshot taken.
        QTRY_VERIFY(december->property("hovered").toBool());
        ui.screenshot(QStringLiteral("finance-chart-tooltip"));
        QStringList texts = ui.visibleTexts();
        QVERIFY2(texts.contains(tip), qPrintable(texts.join(QLatin1Char('|'))));

        // Quick pay from the upcoming list.
        flickable->setProperty("contentY", 0);
        QVERIFY(ui.click(QStringLiteral("Mark Rent as paid")));
        // Only the start of the toast is checked, because the rest names the next due date.
        QVERIFY(ui.toastSaid(QStringLiteral("x")).startsWith(QStringLiteral("Rent paid. Next due")));
    }

    void budgetsMonthAndSuggestedCategories()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        FinanceStore &store = ui.context().financeStore();
        // All seeded categories are deleted first, so the budgets page opens on its empty state
        // with the suggestion button.
        const QList<records::Record> seeded = store.categories();
        for (const records::Record &category : seeded)
            store.deleteCategory(category.id());
        ui.go(QStringLiteral("/finance/budgets"));
        QVERIFY(ui.waitFor(QStringLiteral("No categories yet")));
        // Adding the suggested categories creates eight. One of them is Phone & internet, whose
        // options button proves the list has been drawn.
        QVERIFY(ui.click(QStringLiteral("Add suggested categories")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Added 8 categories")), QStringLiteral("Added 8 categories"));
        QVERIFY(ui.waitFor(QStringLiteral("Options for “Phone & internet”")));
        // Undo removes all eight again: both the empty state and an empty store confirm it.
        // QTRY_COMPARE waits for the second add to reach the store.
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QVERIFY(ui.waitFor(QStringLiteral("No categories yet")));
        QVERIFY(store.categories().isEmpty());
        QVERIFY(ui.click(QStringLiteral("Add suggested categories")));
        QTRY_COMPARE(store.categories().size(), 8);

        // Another month, and back.
        QVERIFY(ui.waitFor(QStringLiteral("December 2026")));
        // Moving to another month shows a "Back to this month" button. Using it returns to
        // December and the button disappears.
        QVERIFY(ui.click(QStringLiteral("Next month")));
        QVERIFY(ui.waitFor(QStringLiteral("January 2027")));
        QVERIFY(ui.click(QStringLiteral("Back to this month")));
        QVERIFY(ui.waitFor(QStringLiteral("December 2026")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Back to this month")));

        // A budget set in the editor.
        QVERIFY(ui.click(QStringLiteral("Options for “Housing”")));
        QVERIFY(ui.click(QStringLiteral("Edit name, colour or budget")));
        QVERIFY(ui.waitFor(QStringLiteral("Edit category")));
        // The budget is typed in whole units. Saving 1300 is expected to show as 130000 cents per
        // month on the category.
        QVERIFY(ui.typeInto(QStringLiteral("Monthly budget"), QStringLiteral("1300")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Category saved")), QStringLiteral("Category saved"));
        QVERIFY(ui.waitFor(ui.context().formats().currencyCents(130000) + QStringLiteral(" / month")));
    }

    void screenshots_data()
    {
        // There are four rows, light and dark each at a wide and a narrow width. The row's data
        // tag becomes part of every screenshot name.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light-1280") << false << 1280;
        QTest::newRow("dark-1280") << true << 1280;
        QTest::newRow("light-420") << false << 420;
        QTest::newRow("dark-420") << true << 420;
    }

    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // The theme and window size are set before the bills are added and before navigating, so
        // every capture uses them.
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ui.resize(width, 1400);
        addBills(ui.context().financeStore());
        ui.go(QStringLiteral("/finance"));
        QVERIFY(ui.waitFor(QStringLiteral("Monthly totals")));
        // Toasts are dismissed so none of them covers the captured overview.
        ui.dismissToasts();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!ui.screenshot(QStringLiteral("finance-overview-") + tag).isEmpty());
        ui.go(QStringLiteral("/finance/budgets"));
        QVERIFY(ui.waitFor(QStringLiteral("Categories")));
        QVERIFY(!ui.screenshot(QStringLiteral("finance-budgets-") + tag).isEmpty());
        QVERIFY(ui.click(QStringLiteral("New category")));
        QVERIFY(ui.waitFor(QStringLiteral("Add category")));
        QVERIFY(!ui.screenshot(QStringLiteral("finance-category-editor-") + tag).isEmpty());
    }
};

QTEST_MAIN(FinanceScreensTest)
#include "tst_FinanceScreens.moc"
