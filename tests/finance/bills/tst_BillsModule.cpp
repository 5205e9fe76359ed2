// The bills in the shell: the Finance badges follow the store and the day,
// the palette finds bills and opens their editor, and the dialog state
// starts the right form.

#include "BillEditorController.h"
#include "BillsModule.h"
#include "BillsTestSupport.h"

#include "DialogController.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::bills;
using namespace quillor::bills::testing;

namespace {

// Members are built in declaration order, so toasts and router exist before the registry is made
// from them, and all of them exist before BillsModule is given them.
struct ModuleFixture : Fixture {
    Toasts toasts;
    shell::Router router;
    shell::ModuleRegistry modules { router, toasts };
    BillsModule module { store, formats, toasts, router, modules };

    // Reads one badge from the registry's counts; a key that is not there gives an invalid
    // QVariant and so 0.
    int count(const char *key) const { return modules.counts().value(QLatin1String(key)).toInt(); }
};

} // namespace

class BillsModuleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void badgesFollowTheStoreAndTheDay()
    {
        ModuleFixture f;
        // On the fixture's day, 15 December 2026, Rent due on the 10th is overdue, while Gym due
        // on the 20th counts as due soon.
        f.store.createBill({ { "name", "Rent" }, { "amountCents", 1000 }, { "nextDueDate", "2026-12-10" } });
        f.store.createBill({ { "name", "Gym" }, { "amountCents", 1000 }, { "nextDueDate", "2026-12-20" } });
        QCOMPARE(f.count("finance.overdueBills"), 1);
        QCOMPARE(f.count("finance.billsDueSoon"), 1);
        // The new day is followed by formats.refresh() before the counts are read. On 21 December
        // both dates are past, so both bills are overdue and none are due soon.
        f.clock.set(QDateTime(QDate(2026, 12, 21), QTime(9, 0), Qt::UTC));
        f.formats.refresh();
        QCOMPARE(f.count("finance.overdueBills"), 2);
        QCOMPARE(f.count("finance.billsDueSoon"), 0);
    }

    void paletteOpensTheEditor()
    {
        ModuleFixture f;
        // The query matches only the notes, in another case, and not the name Energy.
        const QString id = f.store.createBill({ { "name", "Energy" }, { "amountCents", 14500 }, { "nextDueDate", "2026-12-20" },
                                                { "notes", "Vattenfall contract" } }).id();
        f.store.createBill({ { "name", "Old" }, { "amountCents", 1 }, { "nextDueDate", "2026-12-20" }, { "active", false } });
        const QList<shell::SearchKind::Result> found = f.module.searchBills(QStringLiteral("vattenfall"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().subtitle, QStringLiteral("Next due 20-12-2026"));
        // A search for "old" still finds the paused bill, whose subtitle reads Paused instead of a
        // due date.
        QCOMPARE(f.module.searchBills(QStringLiteral("old")).first().subtitle, QStringLiteral("Paused"));
        // Opening the result turns the dialog state into a "bill" dialog and loads that bill into
        // the editor's form.
        found.first().open();
        QCOMPARE(f.module.dialogs().kind(), QStringLiteral("bill"));
        QCOMPARE(f.module.editor().billId(), id);
        QCOMPARE(f.module.editor().form().value("name").toString(), QStringLiteral("Energy"));
        // A bill that is gone closes its dialog again.
        f.module.dialogs().open(QStringLiteral("payBill"), { { "id", "gone" } });
        QVERIFY(!f.module.dialogs().isOpen());
    }
};

QTEST_GUILESS_MAIN(BillsModuleTest)
#include "tst_BillsModule.moc"
