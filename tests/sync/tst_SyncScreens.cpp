// The sync page in the real application, offscreen, driven like a user
// against the real quillor-server on loopback: the connect form's checks,
// connecting, the sidebar's status, the join view with a wrong password,
// erasing with the typed confirmation; screenshots of both views.

#include "UiHarness.h"

#include "AppContext.h"
#include "Navigation.h"
#include "ServerProcess.h"
#include "SyncEngine.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"
#include "LockController.h"
#include "SyncTestSupport.h"
#include "Theme.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;

namespace {

// Waits up to 5 s for an input with this label and returns false if none appears. Ctrl+A selects
// the field's current text so the typed text replaces it rather than appending to it.
bool retype(UiHarness &ui, const QString &field, const QString &text)
{
    QQuickItem *input = ui.waitFor(field, 5000, UiHarness::Kind::Input);
    if (!input)
        return false;
    input->forceActiveFocus();
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(text);
    return true;
}

// The server process's own default token, so the form and the loopback server always agree on it.
QString token()
{
    return QString::fromLatin1(testing::ServerProcess::defaultToken());
}

} // namespace

class TestSyncScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The form's checks come in order: an empty address, then a non-local http address, then a
    // short token. Each must be cleared before the next message can show. The test then connects
    // and erases.
    void connectCheckAndErase()
    {
        testing::ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        UiHarness ui;
        QVERIFY2(ui.startWithNewVault(), qPrintable(ui.failure()));
        // A fresh vault that has never connected shows this label in the sidebar.
        QCOMPARE(ui.context().navigation().syncLabel(), QStringLiteral("Sync is off"));
        ui.go(QStringLiteral("/sync"));
        QVERIFY(ui.waitFor(QStringLiteral("Connect a sync server")));

        // Clicking Connect with the address still empty must give the address prompt, not a
        // network error.
        QVERIFY(ui.click(QStringLiteral("Connect")));
        QVERIFY(ui.waitFor(QStringLiteral("Enter the address of your sync server.")));
        QVERIFY(retype(ui, QStringLiteral("Server address"), QStringLiteral("http://sync.example.com")));
        QVERIFY(ui.click(QStringLiteral("Connect")));
        // Plain http is refused for a host outside the local network.
        QVERIFY(ui.waitFor(QStringLiteral("Use an https:// address for a server outside your own network.")));
        // A loopback http address passes the address check, so the next error can only come from
        // the token.
        QVERIFY(retype(ui, QStringLiteral("Server address"), QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
        // "too short" has 9 characters, below the 32-character minimum.
        QVERIFY(retype(ui, QStringLiteral("Sync token"), QStringLiteral("too short")));
        QVERIFY(ui.click(QStringLiteral("Connect")));
        QVERIFY(ui.waitFor(QStringLiteral("The sync token is at least 32 characters. Copy it from the server’s .env file.")));
        QVERIFY(retype(ui, QStringLiteral("Sync token"), token()));
        QVERIFY(ui.click(QStringLiteral("Connect")));
        // toastSaid returns the toast it saw, so on failure the comparison shows the text that
        // actually appeared.
        QCOMPARE(ui.toastSaid(QStringLiteral("Connected. Your data is syncing."), 20000), QStringLiteral("Connected. Your data is syncing."));
        QVERIFY(ui.waitFor(QStringLiteral("This device: This device")));
        // The sidebar label becomes "Synced" only after the first round finishes, and the toast
        // can come before that.
        QVERIFY(QTest::qWaitFor([&] { return ui.context().navigation().syncLabel() == QLatin1String("Synced"); }, 20000));
        QVERIFY(ui.find(QStringLiteral("Last sync: Just now")));

        // Clears the connect toast so the later toastSaid can match only the erase message.
        ui.dismissToasts();
        QVERIFY(ui.click(QStringLiteral("Erase server copy")));
        QVERIFY(ui.waitFor(QStringLiteral("Erase the server copy?")));
        QVERIFY(ui.typeInto(QStringLiteral("Type ERASE to confirm"), QStringLiteral("ERASE")));
        QVERIFY(ui.click(QStringLiteral("Erase")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Server copy erased. This device is disconnected."), 20000), QStringLiteral("Server copy erased. This device is disconnected."));
        QCOMPARE(ui.context().navigation().syncLabel(), QStringLiteral("Sync is off"));
        // The erase reached the server as well: its vault endpoint answers 404 afterwards.
        QCOMPARE(server.get("/api/vault").status, 404);
    }

    // A second device prepares the server copy with one task, and the app on first run then pulls
    // it with that device's password.
    void setUpFromServer()
    {
        // Another device already syncs one task.
        testing::ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        testing::SyncDevice other;
        other.lock.setupNow(QStringLiteral("other password"));
        const records::Record task = tasks::TaskSchemas::task().fromVariantStrict({
            { "id", "task-from-laptop" }, { "title", "Renew the parking permit" }, { "order", 1 },
            { "createdAt", "2026-12-01T08:00:00.000Z" }, { "updatedAt", "2026-12-01T08:00:00.000Z" } });
        // The task is written under the other device's lock key, so the server receives it from
        // that device's data.
        other.database.writeRecords(other.lock.key(), QStringLiteral("tasks"), { { task.id(), task.toJson() } });
        QSignalSpy connected(&other.engine, &sync::SyncEngine::finished);
        other.engine.connectServer(url, token(), QString());
        // Waits for the first finished signal of the other engine, meaning its vault now exists on
        // the server.
        QVERIFY(QTest::qWaitFor([&] { return connected.size() > 0; }, 20000));

        // A new device, first run: "Get my data" with the password of the other device.
        UiHarness ui;
        // start() rather than startWithNewVault(), so the app opens on the first-run welcome
        // screen.
        QVERIFY2(ui.start(), qPrintable(ui.failure()));
        QVERIFY(ui.waitFor(QStringLiteral("Welcome to Quillor"), 10000));
        QVERIFY(ui.click(QStringLiteral("I already use Quillor with a sync server")));
        QVERIFY(retype(ui, QStringLiteral("Server address"), url));
        QVERIFY(retype(ui, QStringLiteral("Sync token"), token()));
        QVERIFY(retype(ui, QStringLiteral("Your Quillor password"), QStringLiteral("other password")));
        QVERIFY(retype(ui, QStringLiteral("Name of this device"), QStringLiteral("Desktop")));
        QVERIFY(ui.click(QStringLiteral("Get my data")));
        QVERIFY(ui.waitFor(QStringLiteral("Main content"), 30000));
        // The main view can appear before the pulled task is stored, so this polls the store
        // separately.
        QVERIFY(QTest::qWaitFor([&] {
            return !ui.context().taskStore().findTask(QStringLiteral("task-from-laptop")).isNull();
        }, 20000));
        QVERIFY(ui.context().syncEngine().connected());
    }

    // The server already holds another device's vault, so connecting a device that has its own new
    // vault leads to the join view. A wrong password must leave this device disconnected.
    void joinView()
    {
        testing::ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        testing::SyncDevice other;
        other.lock.setupNow(QStringLiteral("other password"));
        QSignalSpy connected(&other.engine, &sync::SyncEngine::finished);
        other.engine.connectServer(url, token(), QString());
        QVERIFY(QTest::qWaitFor([&] { return connected.size() > 0; }, 20000));

        UiHarness ui;
        QVERIFY2(ui.startWithNewVault(), qPrintable(ui.failure()));
        ui.go(QStringLiteral("/sync"));
        QVERIFY(retype(ui, QStringLiteral("Server address"), url));
        QVERIFY(retype(ui, QStringLiteral("Sync token"), token()));
        QVERIFY(ui.click(QStringLiteral("Connect")));
        QVERIFY(ui.waitFor(QStringLiteral("Join your other devices"), 20000));
        QVERIFY(ui.click(QStringLiteral("Join and merge")));
        // Pressing Join and merge with an empty password gives this prompt before any check
        // against the server.
        QVERIFY(ui.waitFor(QStringLiteral("Enter the password you use on your other device.")));
        QVERIFY(retype(ui, QStringLiteral("Password of your other device"), QStringLiteral("not it")));
        QVERIFY(ui.click(QStringLiteral("Join and merge")));
        QVERIFY(ui.waitFor(QStringLiteral("That's not the password used on your other device."), 20000));
        // A failed join must not leave the engine half-connected.
        QVERIFY(!ui.context().syncEngine().connected());
    }

    // The rows come from the harness and supply the dark and width columns fetched below.
    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        testing::ServerProcess server;
        QVERIFY2(server.start(), server.log().constData());
        UiHarness ui;
        QVERIFY2(ui.startWithNewVault(), qPrintable(ui.failure()));
        ui.resize(width, 900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // For example, dark at width 1000 gives "dark-wide", and light at 600 gives
        // "light-narrow".
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/sync"));
        QVERIFY(ui.waitFor(QStringLiteral("Connect a sync server")));
        QVERIFY(!ui.screenshot(QStringLiteral("sync-connect-") + suffix).isEmpty());
        QVERIFY(retype(ui, QStringLiteral("Server address"), QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
        QVERIFY(retype(ui, QStringLiteral("Sync token"), token()));
        QVERIFY(ui.click(QStringLiteral("Connect")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Connected. Your data is syncing."), 20000), QStringLiteral("Connected. Your data is syncing."));
        ui.dismissToasts();
        // Waits for the engine to go idle so the second screenshot never shows a sync in progress.
        QVERIFY(QTest::qWaitFor([&] { return ui.context().syncEngine().status() == QLatin1String("idle"); }, 20000));
        QVERIFY(!ui.screenshot(QStringLiteral("sync-connected-") + suffix).isEmpty());
    }
};

QTEST_MAIN(TestSyncScreens)
#include "tst_SyncScreens.moc"
