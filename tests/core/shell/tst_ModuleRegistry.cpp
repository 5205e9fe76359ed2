// What modules register with the shell: screens for routes, counts, dialog
// controllers, actions and the hooks around the shell's lifetime.

#include "DialogController.h"
#include "ShellFixture.h"

#include "Error.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::shell;

class TestModuleRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screensAreFoundByTheMatchedRoute()
    {
        ShellFixture f;
        const QUrl goal(QStringLiteral("qrc:/qt/qml/Quillor/Goals/qml/GoalPage.qml"));
        // Screens are keyed by route pattern, not by a concrete path.
        f.modules.addScreen(QStringLiteral("/goals/:goalId"), goal);
        f.router.navigate(QStringLiteral("/goals/g7"));
        // router.route() gives the matched pattern "/goals/:goalId", and that pattern is the key
        // screenFor looks up.
        QCOMPARE(f.modules.screenFor(f.router.route()), goal);
        // A route of the table without a screen, and no route at all.
        QCOMPARE(f.modules.screenFor(QStringLiteral("/goals/dreams")), QUrl());
        QCOMPARE(f.modules.screenFor(QString()), QUrl());
    }

    void aScreenBringsItsRoute()
    {
        ShellFixture f;
        f.router.navigate(QStringLiteral("/lab/x1"));
        // No pattern matches the path yet, so the route is empty.
        QCOMPARE(f.router.route(), QString());
        f.modules.addScreen(QStringLiteral("/lab/:id"), QUrl(QStringLiteral("qrc:/Lab.qml")));
        // Adding a screen adds its pattern to the router, which re-matches the current path at
        // once.
        QCOMPARE(f.router.route(), QStringLiteral("/lab/:id"));
    }

    void countsNotifyOnlyWhenTheyChange()
    {
        ShellFixture f;
        QSignalSpy spy(&f.modules, &ModuleRegistry::countsChanged);
        f.modules.setCount(QStringLiteral("habits"), 0);
        f.modules.setCount(QStringLiteral("habits"), 0);
        f.modules.setCount(QStringLiteral("habits"), 2);
        f.modules.setCount(QStringLiteral("habits"), 2, QStringLiteral("2 habits left"));
        // Of the four calls, three notify: the first store of 0, the change to 2 and the added
        // hint. Repeating 0 does not notify.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(f.modules.count(QStringLiteral("habits")), 2);
        QCOMPARE(f.modules.countHints().value("habits").toString(), QStringLiteral("2 habits left"));
        f.modules.setCount(QStringLiteral("habits"), 1);
        // Setting a count without a hint drops the earlier hint.
        QVERIFY(!f.modules.countHints().contains("habits"));
        // A key that was never set reads as 0.
        QCOMPARE(f.modules.count(QStringLiteral("never set")), 0);
    }

    void dialogControllersAreFoundByModule()
    {
        ShellFixture f;
        DialogController bills;
        const QUrl host(QStringLiteral("qrc:/qt/qml/Quillor/Bills/qml/BillDialogs.qml"));
        f.modules.addDialogs(QStringLiteral("bills"), &bills, host);
        QCOMPARE(f.modules.dialogs(QStringLiteral("bills")), &bills);
        QCOMPARE(f.modules.dialogs(QStringLiteral("tasks")), nullptr);
        // dialogHosts lists the host URL of each registered controller.
        QCOMPARE(f.modules.dialogHosts(), QVariantList{host});

        QSignalSpy spy(&bills, &DialogController::changed);
        bills.open(QStringLiteral("bill"), {{"name", "Rent"}});
        QVERIFY(bills.isOpen());
        QCOMPARE(bills.payload().value("name").toString(), QStringLiteral("Rent"));
        bills.close();
        QVERIFY(!bills.isOpen());
        // close clears the payload as well as the open flag.
        QVERIFY(bills.payload().isEmpty());
        bills.close();
        // There are two notifications, for open and for the first close. Closing a controller that
        // is already closed is silent.
        QCOMPARE(spy.count(), 2);
    }

    void actionsRunAndReportFailures()
    {
        ShellFixture f;
        QVariantMap seen;
        f.modules.addAction(QStringLiteral("tasks.editList"), [&seen](const QVariantMap &payload) { seen = payload; });
        f.modules.addAction(QStringLiteral("tasks.deleteList"),
                            [](const QVariantMap &) { throw Error::notFound(QStringLiteral("list")); });

        QVERIFY(f.modules.hasAction(QStringLiteral("tasks.editList")));
        QVERIFY(f.modules.trigger(QStringLiteral("tasks.editList"), {{"listId", "l1"}}));
        QCOMPARE(seen.value("listId").toString(), QStringLiteral("l1"));

        // A thrown Error makes trigger return false and turns into an error toast that carries the
        // error's message.
        QVERIFY(!f.modules.trigger(QStringLiteral("tasks.deleteList"), {{"listId", "l1"}}));
        QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("That list no longer exists."));

        // An unknown action name also returns false.
        QVERIFY(!f.modules.trigger(QStringLiteral("tasks.newList")));
        // Names come back sorted, not in the order they were added.
        QCOMPARE(f.modules.actionNames(), (QStringList{"tasks.deleteList", "tasks.editList"}));
    }

    void shellHooksRunOncePerEntryAndReportAFailingStart()
    {
        ShellFixture f;
        QStringList calls;
        f.modules.addShellHooks([&calls] {
            calls << "sync started";
            throw Error::general(QStringLiteral("Could not start sync."));
        }, [&calls] { calls << "sync stopped"; });
        // A hook pair may leave out its stop part.
        f.modules.addShellHooks([&calls] { calls << "other started"; }, nullptr);

        f.modules.shellEntered();
        // Entering again while already entered runs no start hook.
        f.modules.shellEntered();
        QCOMPARE(calls, (QStringList{"sync started", "other started"}));
        // The failing start is reported as a toast, and the next hook's start still runs.
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Could not start sync."));

        f.modules.shellLeft();
        f.modules.shellLeft();
        // Leaving runs each stop hook once, including the one whose start threw, and leaving a
        // second time runs none.
        QCOMPARE(calls, (QStringList{"sync started", "other started", "sync stopped"}));
    }
};

QTEST_GUILESS_MAIN(TestModuleRegistry)
#include "tst_ModuleRegistry.moc"
