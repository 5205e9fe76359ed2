// The finance store: bills created and updated with the anchor and paid
// rules, paying and undoing (only the latest payment moves a bill back;
// paying twice never counts twice), one-off bills, categories moved aside on
// delete and restored, seeding once and never again, locked and failed writes.

#include "BillRules.h"
#include "BillsTestSupport.h"

#include "Database.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;

namespace {

// Field map for a monthly bill, 1200,00 unless cents is given.
QVariantMap monthly(const QString &name, const QString &due, qint64 cents = 120000)
{
    return { { "name", name }, { "amountCents", cents }, { "frequency", "monthly" }, { "nextDueDate", due } };
}

// Reads the stored next due date text of the bill with that id.
QString dueOf(const FinanceStore &store, const QString &id)
{
    return store.findBill(id).text(NextDueDate);
}

} // namespace

class FinanceStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seedsTheDefaultCategoriesOnce()
    {
        Fixture f;
        // A fresh fixture holds the 8 seeded categories in their fixed order, with Housing first.
        QCOMPARE(f.store.categories().size(), 8);
        QCOMPARE(f.store.categories().first().id(), QStringLiteral("default-housing"));
        QCOMPARE(f.store.categories().at(4).id(), QStringLiteral("default-phone-internet"));
        QCOMPARE(f.store.categories().at(4).text(CategoryColor), QStringLiteral("#64D2FF"));
        // Seeding leaves the database with no pending changes.
        QCOMPARE(f.db->pendingChangeCount(), 0);
        // Deleting them all does not bring them back at the next unlock.
        for (const Record &category : f.store.categories())
            f.store.deleteCategory(category.id());
        QCOMPARE(f.reloaded()->categories().size(), 0);
    }

    void createAndUpdateKeepTheAnchor()
    {
        Fixture f;
        // The name is trimmed, and the anchor day is taken from the due date: 31 for 31 January.
        const Record rent = f.store.createBill(monthly(QStringLiteral("  Rent "), QStringLiteral("2024-01-31")));
        QCOMPARE(rent.text(Name), QStringLiteral("Rent"));
        QCOMPARE(rent.integer(AnchorDay), 31);
        QCOMPARE(rent.boolean(Paid), false);
        // Only the amount: the anchor stays.
        QCOMPARE(f.store.updateBill(rent.id(), { { "amountCents", 130000 } }).integer(AnchorDay), 31);
        // A new date sets it anew; a weekly bill has none.
        QCOMPARE(f.store.updateBill(rent.id(), { { "nextDueDate", "2024-02-15" } }).integer(AnchorDay), 15);
        QVERIFY(f.store.updateBill(rent.id(), { { "frequency", "weekly" } }).at(AnchorDay).isEmptyValue());
        // "No category" is none; setting `paid` directly does nothing.
        const Record updated = f.store.updateBill(rent.id(), { { "categoryId", "" }, { "paid", true } });
        QVERIFY(updated.at(CategoryId).isEmptyValue());
        QVERIFY(!updated.boolean(Paid));
        // An unknown id, an empty name and an amount of 100000001 cents each fail with the text
        // shown to the user.
        QCOMPARE(failureOf([&] { f.store.updateBill(QStringLiteral("gone"), {}); }).message(),
                 QStringLiteral("That bill no longer exists."));
        QCOMPARE(failureOf([&] { f.store.createBill({ { "name", "" }, { "amountCents", 1 }, { "nextDueDate", "2026-12-15" } }); }).message(),
                 QStringLiteral("Give the bill a name."));
        QCOMPARE(failureOf([&] { f.store.createBill(monthly(QStringLiteral("Big"), QStringLiteral("2026-12-15"), 100000001)); }).message(),
                 QStringLiteral("That amount is too large."));
    }

    void payingMovesOnAndUndoMovesBack()
    {
        Fixture f;
        const QString rent = f.store.createBill(monthly(QStringLiteral("Rent"), QStringLiteral("2024-01-31"))).id();
        // Without a date or amount, markPaid uses today, 15 December 2026, and the bill's amount,
        // and it records the due date being paid. With anchor 31, the next date is 29 February
        // 2024: the anchor is cut to the month's last day in a leap year.
        const FinanceStore::Paying first = f.store.markPaid(rent);
        QCOMPARE(first.payment.text(PaymentDueDate), QStringLiteral("2024-01-31"));
        QCOMPARE(first.payment.text(PaidDate), QStringLiteral("2026-12-15"));
        QCOMPARE(first.payment.integer(PaymentAmountCents), 120000);
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2024-02-29"));
        // The anchor is kept after February, so the next date is 31 March again. This payment's
        // paid date, 1 March 2024, is earlier than the first payment's.
        const FinanceStore::Paying second = f.store.markPaid(rent, QDate(2024, 3, 1), 119000);
        QCOMPARE(second.payment.integer(PaymentAmountCents), 119000);
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2024-03-31"));
        QCOMPARE(f.store.latestPayment(rent).id(), first.payment.id()); // paid on the 15th of December 2026

        // Removing the older payment leaves the due date alone.
        FinanceStore::Undone older = f.store.undoPayment(first.payment.id());
        // Because the first payment is no longer the latest after this step, the bill keeps 31
        // March.
        QVERIFY(!older.movedBack);
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2024-03-31"));
        QCOMPARE(f.store.latestPayment(rent).id(), second.payment.id());
        // Undoing the latest moves the bill back to its due date.
        FinanceStore::Undone latest = f.store.undoPayment(second.payment.id());
        QVERIFY(latest.movedBack);
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2024-02-29"));
        // With both payments undone, none are left.
        QVERIFY(f.store.payments().isEmpty());
        // The undo of the undo puts both back.
        f.store.restorePayment(latest.payment, latest.billBefore);
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2024-03-31"));
        // The first payment was removed and never restored, so a reload finds only the restored
        // second one.
        QCOMPARE(f.reloaded()->payments().size(), 1);
        QCOMPARE(failureOf([&] { f.store.undoPayment(QStringLiteral("gone")); }).message(),
                 QStringLiteral("That payment no longer exists."));
    }

    void oneOffBills()
    {
        Fixture f;
        // Paying a one-off bill marks it paid and keeps its due date, because there is no next
        // date to move to.
        const QString fee = f.store.createBill({ { "name", "Passport" }, { "amountCents", 7500 }, { "frequency", "once" },
                                                 { "nextDueDate", "2026-12-20" } }).id();
        f.store.markPaid(fee);
        QVERIFY(f.store.findBill(fee).boolean(Paid));
        QCOMPARE(dueOf(f.store, fee), QStringLiteral("2026-12-20"));
        // Paying twice is refused: one payment, never two.
        QCOMPARE(failureOf([&] { f.store.markPaid(fee); }).message(), QStringLiteral("This bill is already paid."));
        QCOMPARE(f.store.payments().size(), 1);
        // Other edits keep it paid; a new date makes it due again.
        QVERIFY(f.store.updateBill(fee, { { "notes", "Renewal" } }).boolean(Paid));
        QVERIFY(!f.store.updateBill(fee, { { "nextDueDate", "2027-01-10" } }).boolean(Paid));
        // A paid one-off bill is moved back by undoing its payment.
        f.clock.advanceMs(60000);
        f.store.markPaid(fee);
        f.store.undoPayment(f.store.latestPayment(fee).id());
        QVERIFY(!f.store.findBill(fee).boolean(Paid));
    }

    void paymentsOfADeletedBillStay()
    {
        Fixture f;
        const QString rent = f.store.createBill(monthly(QStringLiteral("Rent"), QStringLiteral("2026-12-01"))).id();
        const QString payment = f.store.markPaid(rent).payment.id();
        // The payment stays after its bill is deleted. Undoing it reports movedBack as false,
        // because there is no bill left to move.
        const Record removed = f.store.deleteBill(rent);
        QCOMPARE(f.store.payments().size(), 1);
        FinanceStore::Undone undone = f.store.undoPayment(payment);
        QVERIFY(!undone.movedBack);
        QVERIFY(f.store.payments().isEmpty());
        // Restoring the deleted record gives back a bill equal to the one removed.
        f.store.restoreBill(removed);
        QCOMPARE(f.store.findBill(rent), removed);
    }

    void categories()
    {
        Fixture f;
        // The new category is given order 9, after the 8 seeded ones.
        const Record gym = f.store.createCategory(QStringLiteral("Sport"), QStringLiteral("#30D158"), 5000);
        QCOMPARE(gym.number(CategoryOrder), 9.0);
        // The duplicate check trims and ignores case, so "sport " clashes with "Sport".
        QCOMPARE(failureOf([&] { f.store.createCategory(QStringLiteral("sport "), QStringLiteral("#30D158")); }).message(),
                 QStringLiteral("You already have a category with this name."));
        QVariantMap fields = monthly(QStringLiteral("Gym"), QStringLiteral("2026-12-20"));
        fields.insert("categoryId", gym.id());
        const QString bill = f.store.createBill(fields).id();
        // Deleting the category clears it on its bills. Restoring brings back the category, placed
        // last, and also the bill's link to it.
        const FinanceStore::RemovedCategory removed = f.store.deleteCategory(gym.id());
        QVERIFY(f.store.findBill(bill).at(CategoryId).isEmptyValue());
        QVERIFY(f.store.findCategory(gym.id()).isNull());
        f.store.restoreCategory(removed);
        QCOMPARE(f.store.findBill(bill).text(CategoryId), gym.id());
        QCOMPARE(f.store.categories().last().id(), gym.id());
        QCOMPARE(failureOf([&] { f.store.deleteCategory(QStringLiteral("gone")); }).message(),
                 QStringLiteral("That category no longer exists."));
    }

    void lockedAndFailedWrites()
    {
        Fixture f;
        const QString rent = f.store.createBill(monthly(QStringLiteral("Rent"), QStringLiteral("2026-12-01"))).id();
        {
            // A second connection to the same file adds a trigger that aborts every insert into
            // the changes table. The scope closes it before the store writes again.
            storage::Database raw(f.db->filePath(), storage::Database::Mode::ReadWriteCreate);
            raw.exec("CREATE TRIGGER fail_changes BEFORE INSERT ON changes BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
        }
        // The failed write is a storage error, and it leaves neither a payment nor a moved due
        // date behind.
        QCOMPARE(failureOf([&] { f.store.markPaid(rent); }).kind(), Error::Kind::Storage);
        QVERIFY(f.store.payments().isEmpty());
        QCOMPARE(dueOf(f.store, rent), QStringLiteral("2026-12-01"));
        // After reset the store refuses writes with the locked message.
        f.store.reset();
        QCOMPARE(failureOf([&] { f.store.markPaid(rent); }).message(),
                 QStringLiteral("Quillor is locked. Unlock it to make changes."));
        // An empty reason passed to failLoad gives the general load error text.
        f.store.failLoad(QString());
        QCOMPARE(f.store.error(), QStringLiteral("Could not load finance data."));
    }
};

QTEST_GUILESS_MAIN(FinanceStoreTest)
#include "tst_FinanceStore.moc"
