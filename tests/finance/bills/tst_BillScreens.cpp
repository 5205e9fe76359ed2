// The bill screens in the real application, offscreen, driven like a user:
// adding a monthly bill, paying it from its row and seeing the next due
// date, undoing, the payment history with "Mark unpaid", and screenshots of
// the page, the editor and the pay dialog.

#include "UiHarness.h"

#include "AppContext.h"
#include "BillSchemas.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "LockController.h"
#include "Router.h"
#include "Theme.h"
#include "Toasts.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::bills;

// Each slot starts its own UiHarness with a new vault, so no state carries over between tests or
// rows.
class BillScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addPayUndoAndMarkUnpaid();
    void screenshots_data();
    void screenshots();
};

// Covers the whole loop on one monthly bill: add it, pay it from its row, undo, pay again, then
// remove the payment from the history.
void BillScreensTest::addPayUndoAndMarkUnpaid()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    FinanceStore &store = ui.context().financeStore();
    ui.go(QStringLiteral("/finance/bills"));
    QVERIFY(ui.waitFor(QStringLiteral("No bills yet")));
    QVERIFY(ui.click(QStringLiteral("Add a bill")));
    QVERIFY(ui.waitFor(QStringLiteral("New bill")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Rent")));
    // The comma is read as the decimal sign, so the amount becomes 125050 cents.
    QVERIFY(ui.typeInto(QStringLiteral("Amount"), QStringLiteral("1250,50")));
    QVERIFY(ui.click(QStringLiteral("Add bill")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Rent added")), QStringLiteral("Rent added"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Add bill")));
    QCOMPARE(store.bills().size(), 1);
    const QString rent = store.bills().constFirst().id();
    QCOMPARE(store.findBill(rent).integer(AmountCents), 125050);
    // The new bill is due on the fixture's today, 15 December 2026, which undo later restores.
    QVERIFY(ui.waitFor(QStringLiteral("Due today")));

    // Paying from the row moves it on a month.
    QVERIFY(ui.click(QStringLiteral("Mark “Rent” paid")));
    // The relative-day wording can vary, so only the fixed start of the toast is checked.
    QVERIFY(ui.toastSaid(QStringLiteral("Rent paid. Next due ") + ui.context().formats().relativeDay("2027-01-15"))
                .startsWith(QStringLiteral("Rent paid. Next due")));
    QCOMPARE(store.findBill(rent).text(NextDueDate), QStringLiteral("2027-01-15"));
    QVERIFY(ui.waitFor(QStringLiteral("Due 15-01-2027")));
    // Undo puts the due date back.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Payment undone")), QStringLiteral("Payment undone"));
    QCOMPARE(store.findBill(rent).text(NextDueDate), QStringLiteral("2026-12-15"));
    QVERIFY(store.payments().isEmpty());

    // Pay again, then mark it unpaid from the history.
    QVERIFY(ui.click(QStringLiteral("Mark “Rent” paid")));
    // Polls until the second payment has been stored.
    QTRY_COMPARE(store.payments().size(), 1);
    ui.dismissToasts();
    QVERIFY(ui.click(QStringLiteral("Options for “Rent”")));
    QVERIFY(ui.click(QStringLiteral("Payment history")));
    QVERIFY(ui.waitFor(QStringLiteral("Rent: payments")));
    QVERIFY(ui.find(QStringLiteral("Due 15-12-2026 · paid 15-12-2026")));
    // The first "Mark unpaid" is the history row's button; the second, after the question appears,
    // confirms it.
    QVERIFY(ui.click(QStringLiteral("Mark unpaid")));
    QVERIFY(ui.waitFor(QStringLiteral("Mark as unpaid?")));
    // The confirmation names the date the bill goes back to, the due date of the removed payment.
    QVERIFY(ui.find(QStringLiteral("This payment is removed and the bill is due again on 15-12-2026.")));
    ui.screenshot(QStringLiteral("bills-mark-unpaid"));
    QVERIFY(ui.click(QStringLiteral("Mark unpaid")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Marked as unpaid")), QStringLiteral("Marked as unpaid"));
    QVERIFY(store.payments().isEmpty());
    // Removing the payment restores the due date the payment had moved on.
    QCOMPARE(store.findBill(rent).text(NextDueDate), QStringLiteral("2026-12-15"));
    QVERIFY(ui.waitFor(QStringLiteral("No payments recorded yet.")));
    // The confirmation is gone before the history's own button is pressed.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Mark as unpaid?")));
    ui.dismissToasts();
    QVERIFY(ui.click(QStringLiteral("Close")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Rent: payments")));
}

// Light and dark themes at a wide and a narrow width; the row's tag ends up in each screenshot's
// name.
void BillScreensTest::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("light-1280") << false << 1280;
    QTest::newRow("dark-1280") << true << 1280;
    QTest::newRow("light-420") << false << 420;
    QTest::newRow("dark-420") << true << 420;
}

void BillScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    ui.resize(width, 900);
    FinanceStore &store = ui.context().financeStore();
    // Creates a bill through the store, monthly unless a frequency is given, and returns its id.
    const auto add = [&](const char *name, qint64 cents, const char *due, QVariantMap more = {}) {
        more.insert("name", QString::fromUtf8(name));
        more.insert("amountCents", cents);
        more.insert("nextDueDate", QString::fromLatin1(due));
        if (!more.contains("frequency"))
            more.insert("frequency", "monthly");
        return store.createBill(more).id();
    };
    add("Rent", 125000, "2026-12-01", { { "categoryId", "default-housing" }, { "paymentMethod", "Bank transfer" } });
    add("Energy", 14500, "2026-12-15", { { "categoryId", "default-utilities" }, { "paymentMethod", "Direct debit" } });
    const QString netflix = add("Netflix", 1399, "2026-12-18", { { "kind", "subscription" }, { "categoryId", "default-subscriptions" } });
    add("Car insurance", 64000, "2027-03-01", { { "frequency", "yearly" }, { "categoryId", "default-insurance" } });
    // Gives Netflix a recorded payment, so the page shows one bill that has already been paid.
    store.markPaid(netflix, QDate(2026, 11, 18));
    ui.go(QStringLiteral("/finance/bills"));
    QVERIFY(ui.waitFor(QStringLiteral("Energy")));
    ui.dismissToasts();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // An empty result counts as a failed screenshot.
    QVERIFY(!ui.screenshot(QStringLiteral("bills-page-") + tag).isEmpty());
    QVERIFY(ui.click(QStringLiteral("Options for “Energy”")));
    QVERIFY(ui.click(QStringLiteral("Edit")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit bill")));
    QVERIFY(!ui.screenshot(QStringLiteral("bills-editor-") + tag).isEmpty());
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit bill")));
    QVERIFY(ui.click(QStringLiteral("Options for “Rent”")));
    // The menu entry opens the pay dialog where a date or amount can be set, as opposed to paying
    // straight from the row.
    QVERIFY(ui.click(QStringLiteral("Mark paid with date or amount…")));
    QVERIFY(ui.waitFor(QStringLiteral("Mark Rent as paid")));
    QVERIFY(!ui.screenshot(QStringLiteral("bills-pay-") + tag).isEmpty());
}

QTEST_MAIN(BillScreensTest)
#include "tst_BillScreens.moc"
