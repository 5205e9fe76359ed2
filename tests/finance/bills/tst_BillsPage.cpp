// The Bills page, the bill editor and the payment dialogs without QML:
// filters, search, order, pills and the subtitle; quick pay and its undo;
// the editor's messages and defaults; paying with details; the history with
// "Mark unpaid" and "Remove".

#include "BillEditorController.h"
#include "BillPayments.h"
#include "BillsPage.h"
#include "BillsTestSupport.h"

#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;

namespace {

// The page, the editor and the payments controller are all built over the same store, formats and
// toasts, so one can act on a bill and the page's rows can then be read back.
struct PageFixture : Fixture {
    Toasts toasts;
    BillsPage page { store, formats, toasts };
    BillEditorController editor { store, formats, toasts };
    BillPayments payments { store, formats, toasts };

    // Starts from a monthly bill of 10,00 and lets each entry in more replace its default, since
    // QVariantMap::insert overwrites an existing key; for example, Energy with amountCents 43479
    // and quarterly keeps only name and nextDueDate from the defaults.
    QString add(const QString &name, const QString &due, const QVariantMap &more = {})
    {
        QVariantMap fields { { "name", name }, { "amountCents", 1000 }, { "frequency", "monthly" }, { "nextDueDate", due } };
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            fields.insert(it.key(), it.value());
        return store.createBill(fields).id();
    }
    // Reads one role from every visible row, in row order; the default "name" gives the bill
    // names, and "pill" or "lastPaid" give the other texts.
    QStringList shown(const char *role = "name") const
    {
        QStringList values;
        for (int row = 0; row < page.rowModel().count(); ++row)
            values << page.rowModel().at(row).value(QLatin1String(role)).toString();
        return values;
    }
    // Runs the action of the newest toast, found by its IdRole on the last row, so at least one
    // toast must be listed before this is called.
    void undoLast()
    {
        toasts.runAction(toasts.data(toasts.index(toasts.rowCount() - 1), Toasts::IdRole).toInt());
    }
};

} // namespace

class BillsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orderPillsAndSubtitle()
    {
        PageFixture f;
        // The fixture's day is 15 December 2026, so the pills below count from it: the 14th is
        // overdue by 1 day, the 16th is tomorrow, the 22nd is in 7 days, and 1 February 2027 is
        // shown as a date.
        f.add(QStringLiteral("Rent"), QStringLiteral("2026-12-14"));
        f.add(QStringLiteral("Energy"), QStringLiteral("2026-12-15"), { { "amountCents", 43479 }, { "frequency", "quarterly" } });
        f.add(QStringLiteral("Netflix"), QStringLiteral("2026-12-16"), { { "kind", "subscription" } });
        f.add(QStringLiteral("Gym"), QStringLiteral("2026-12-22"));
        f.add(QStringLiteral("Tax"), QStringLiteral("2027-02-01"));
        f.add(QStringLiteral("Old"), QStringLiteral("2026-12-01"), { { "active", false } });
        // Rows follow the due date, and the paused Old is hidden even though its 1 December date
        // is the earliest.
        QCOMPARE(f.shown(), QStringList({ "Rent", "Energy", "Netflix", "Gym", "Tax" }));
        QCOMPARE(f.shown("pill"), QStringList({ "Overdue by 1 day", "Due today", "Due tomorrow", "Due in 7 days",
                                                "Due 01-02-2027" }));
        // The hidden paused bill is still counted here, so the page can say that there are
        // inactive bills.
        QCOMPARE(f.page.inactiveCount(), 1);
        // 4 × 10,00 + 434,79 / 3 = 184,93
        QCOMPARE(f.page.subtitle(), QStringLiteral("5 shown · about %1 per month").arg(f.formats.currencyCents(18493)));
        // Once inactive bills are shown, Old comes last despite its earlier date, its pill reads
        // Paused, and the subtitle counts 6.
        f.page.setShowInactive(true);
        QCOMPARE(f.shown().last(), QStringLiteral("Old"));
        QCOMPARE(f.shown("pill").last(), QStringLiteral("Paused"));
        QCOMPARE(f.page.subtitle().left(7), QStringLiteral("6 shown"));
    }

    void filtersAndSearch()
    {
        PageFixture f;
        // The notes hold "Énergie", and the query "energie" still finds them, so the search
        // ignores accents and case.
        f.add(QStringLiteral("Energy"), QStringLiteral("2026-12-20"), { { "notes", "Contract Énergie Direct" },
                                                                        { "categoryId", "default-utilities" } });
        f.add(QStringLiteral("Netflix"), QStringLiteral("2026-12-21"), { { "kind", "subscription" } });
        f.page.setQuery(QStringLiteral("energie"));
        QCOMPARE(f.shown(), QStringList({ "Energy" }));
        // Words must stand next to each other, in that order.
        f.page.setQuery(QStringLiteral("energie direct"));
        QCOMPARE(f.shown(), QStringList({ "Energy" }));
        f.page.setQuery(QStringLiteral("direct energie"));
        QVERIFY(f.shown().isEmpty());
        // "utilities" does not appear in the name or the notes, so this match comes from the
        // bill's category.
        f.page.setQuery(QStringLiteral("utilities"));
        QCOMPARE(f.shown(), QStringList({ "Energy" }));
        f.page.setQuery(QString());
        // The kind filter also shows up in the page's location as a query parameter.
        f.page.setKind(QStringLiteral("subscription"));
        QCOMPARE(f.shown(), QStringList({ "Netflix" }));
        QCOMPARE(f.page.location(), QStringLiteral("/finance/bills?kind=subscription"));
        f.page.setKind(QStringLiteral("all"));
        // "none" selects bills that have no category, which here is only Netflix.
        f.page.setCategory(QStringLiteral("none"));
        QCOMPARE(f.shown(), QStringList({ "Netflix" }));
        f.page.setCategory(QStringLiteral("default-utilities"));
        QCOMPARE(f.shown(), QStringList({ "Energy" }));
        // After clearFilters both bills are shown again, and showInactive is left on.
        f.page.clearFilters();
        QCOMPARE(f.shown().size(), 2);
        QVERIFY(f.page.showInactive());
    }

    void quickPayAndUndo()
    {
        PageFixture f;
        const QString rent = f.add(QStringLiteral("Rent"), QStringLiteral("2026-12-15"));
        // A monthly bill due 15 December moves to 15 January 2027, and the toast names the new
        // date through relativeDay.
        f.page.quickPay(rent);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Rent paid. Next due %1").arg(f.formats.relativeDay("2027-01-15")));
        QCOMPARE(f.page.row(rent).value("lastPaid").toString(), QStringLiteral("Last paid 15-12-2026"));
        // Undoing the payment puts the due date back to 15 December.
        f.undoLast();
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Payment undone"));
        QCOMPARE(f.store.findBill(rent).text(NextDueDate), QStringLiteral("2026-12-15"));
        // A one-off bill keeps its date once paid, so its row shows "Was due" and a second quick
        // pay is refused with the store's message as a toast.
        const QString fee = f.add(QStringLiteral("Fee"), QStringLiteral("2026-12-20"), { { "frequency", "once" } });
        f.page.quickPay(fee);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Fee marked as paid"));
        QCOMPARE(f.page.row(fee).value("line").toString(), QStringLiteral("Was due 20-12-2026"));
        f.page.quickPay(fee);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("This bill is already paid."));
        // Pausing a bill turns off canPay on its row.
        f.page.setActive(rent, false);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Rent paused"));
        QVERIFY(!f.page.row(rent).value("canPay").toBool());
    }

    void editorMessagesAndSaving()
    {
        PageFixture f;
        // A new form starts on the fixture's day and with a monthly frequency.
        QCOMPARE(f.editor.form().value("nextDueDate").toString(), QStringLiteral("2026-12-15"));
        QCOMPARE(f.editor.form().value("frequency").toString(), QStringLiteral("monthly"));
        // An empty form fails, and the name and amount errors are both set at once.
        QVERIFY(!f.editor.save());
        QCOMPARE(f.editor.errors().value("name").toString(), QStringLiteral("Give the bill a name."));
        QCOMPARE(f.editor.errors().value("amount").toString(), QStringLiteral("Enter an amount."));
        f.editor.set("name", QStringLiteral("Rent"));
        // Each bad amount fails on its own message. 1,000,000.01 is 100000001 cents, the same
        // amount the store refuses in tst_FinanceStore.
        for (const auto &[typed, message] : std::initializer_list<std::pair<const char *, const char *>> {
                 { "12,5x", "Use an amount like 12,50." }, { "1,000,000.01", "That amount is too large." } }) {
            f.editor.set("amount", QString::fromLatin1(typed));
            QVERIFY(!f.editor.save());
            QCOMPARE(f.editor.errors().value("amount").toString(), QString::fromLatin1(message));
        }
        f.editor.set("amount", QStringLiteral("12,50"));
        // A custom frequency also needs customInterval, which must be a whole number from 1 to
        // 365. The empty text and the text "x" get the same message.
        f.editor.set("frequency", QStringLiteral("custom"));
        for (const auto &[typed, message] : std::initializer_list<std::pair<const char *, const char *>> {
                 { "", "Enter a number." }, { "x", "Enter a number." }, { "2.5", "Use a whole number." },
                 { "0", "Use 1 or more." }, { "366", "Use 365 or less." } }) {
            f.editor.set("customInterval", QString::fromLatin1(typed));
            QVERIFY(!f.editor.save());
            QCOMPARE(f.editor.errors().value("customInterval").toString(), QString::fromLatin1(message));
        }
        f.editor.set("customInterval", QStringLiteral("3"));
        // "12,50" is stored as 1250 cents, and a custom interval of 3 is described as "Every 3
        // months".
        QVERIFY(f.editor.save());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Rent added"));
        const Record rent = f.store.bills().constFirst();
        QCOMPARE(rent.integer(AmountCents), 1250);
        QCOMPARE(BillSchemas::describeFrequency(rent), QStringLiteral("Every 3 months"));
        // In edit mode the title changes, and "12.50" with a dot gives the same 1250 cents, so
        // both decimal marks are accepted.
        QVERIFY(f.editor.startEdit(rent.id()));
        QCOMPARE(f.editor.dialogTitle(), QStringLiteral("Edit bill"));
        f.editor.set("amount", QStringLiteral("12.50"));
        QVERIFY(f.editor.save());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Rent saved"));
        QCOMPARE(f.store.findBill(rent.id()).integer(AmountCents), 1250);
    }

    void payWithDetailsAndHistory()
    {
        PageFixture f;
        // 1200,00 due on 1 November 2026, which is already past on the fixture's day.
        const QString rent = f.add(QStringLiteral("Rent"), QStringLiteral("2026-11-01"), { { "amountCents", 120000 } });
        QVERIFY(f.payments.start(rent));
        QCOMPARE(f.payments.payTitle(), QStringLiteral("Mark Rent as paid"));
        QCOMPARE(f.payments.payText(), QStringLiteral("For the payment due 01-11-2026."));
        // An empty date and an unreadable amount are both reported from one pay() call.
        f.payments.setPaidOn(QString());
        f.payments.setAmount(QStringLiteral("abc"));
        QVERIFY(!f.payments.pay());
        QCOMPARE(f.payments.errors().value("paidOn").toString(), QStringLiteral("Pick a date."));
        QCOMPARE(f.payments.errors().value("amount").toString(), QStringLiteral("Use an amount like 12,50."));
        f.payments.setPaidOn(QStringLiteral("2026-11-03"));
        // A payment of 1150,00 made on 3 November covers the 1 November due date and moves the
        // bill to 1 December.
        f.payments.setAmount(QStringLiteral("1150,00"));
        QVERIFY(f.payments.pay());
        // The second payment is made one second later on the fixture's clock, using the defaults:
        // today and 1200,00. It moves the bill from 1 December to 1 January 2027, so the total is
        // 1150,00 + 1200,00 = 2350,00.
        f.clock.advanceMs(1000);
        QVERIFY(f.payments.start(rent));
        QVERIFY(f.payments.pay());
        QCOMPARE(f.store.findBill(rent).text(NextDueDate), QStringLiteral("2027-01-01"));

        QCOMPARE(f.payments.historyTitle(), QStringLiteral("Rent: payments"));
        QCOMPARE(f.payments.historyText(), QStringLiteral("2 payments, %1 in total.").arg(f.formats.currencyCents(235000)));
        const QVariantList history = f.payments.history();
        QCOMPARE(history.size(), 2);
        // History lists the newest payment first, and only that one carries latest.
        QCOMPARE(history.first().toMap().value("line").toString(), QStringLiteral("Due 01-12-2026 · paid 15-12-2026"));
        QVERIFY(history.first().toMap().value("latest").toBool());
        const QString older = history.last().toMap().value("paymentId").toString();
        const QString latest = history.first().toMap().value("paymentId").toString();
        // The texts differ because only removing the latest payment moves the due date back.
        QCOMPARE(f.payments.unpaidConfirmation(older).value("description").toString(),
                 QStringLiteral("This older payment is removed from the history. The next due date stays the same."));
        QCOMPARE(f.payments.unpaidConfirmation(latest).value("description").toString(),
                 QStringLiteral("This payment is removed and the bill is due again on 01-12-2026."));
        // Removing the older payment leaves 1 January. Removing the latest one then puts the bill
        // back to that payment's due date, 1 December.
        QVERIFY(f.payments.markUnpaid(older));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Payment removed"));
        QCOMPARE(f.store.findBill(rent).text(NextDueDate), QStringLiteral("2027-01-01"));
        QVERIFY(f.payments.markUnpaid(latest));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Marked as unpaid"));
        QCOMPARE(f.store.findBill(rent).text(NextDueDate), QStringLiteral("2026-12-01"));
        // The undo brings back only the latest payment, so the history is left with 1 payment and
        // the due date returns to 1 January.
        f.undoLast();
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Payment restored"));
        QCOMPARE(f.store.findBill(rent).text(NextDueDate), QStringLiteral("2027-01-01"));
        QCOMPARE(f.payments.historyText().left(9), QStringLiteral("1 payment"));
    }
};

QTEST_GUILESS_MAIN(BillsPageTest)
#include "tst_BillsPage.moc"
