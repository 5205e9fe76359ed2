// The gate screens driven like a user: first run, locked, wrong and right
// password, forgotten password, password change and auto-lock.

#include "UiHarness.h"

#include "AppContext.h"
#include "AutoLock.h"
#include "Clock.h"
#include "LockController.h"
#include "SettingsStore.h"
#include "Toasts.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;

namespace {

// Drives the lock gate screens end to end through UiHarness, which starts the app on a data
// directory, finds items by visible text, types, clicks and waits. Most tests create a vault with
// createVault and then walk one flow. The flows are a restart into the locked screen, the password
// rules at setup, the erase confirmation, a password change, auto-lock on a hand-driven clock, and
// screenshots of each gate. State is read through the harness's app context: the lock status
// string (setup, locked or unlocked) and the last toast message. Password is the vault password
// each flow creates and later unlocks with.
const QString Password = QStringLiteral("correct horse battery");

// Lowers the lock controller's key-derivation count to 1000 so vault creation does not slow each
// test; it must run before the create button is pressed.
void cheapKeys(UiHarness &ui)
{
    ui.context().lock().setIterations(1000);
}

// Returns false at the first step that fails. Success means the lock status actually reached
// unlocked within 10 seconds, not just that the button was clicked.
bool createVault(UiHarness &ui, const QString &password = Password)
{
    if (!ui.waitFor(QStringLiteral("Welcome to Quillor")))
        return false;
    cheapKeys(ui);
    return ui.typeInto(QStringLiteral("Password"), password)
        && ui.typeInto(QStringLiteral("Confirm password"), password) && ui.click(QStringLiteral("Create vault"))
        && QTest::qWaitFor([&] { return ui.context().lock().status() == QLatin1String("unlocked"); }, 10000);
}

} // namespace

class GatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunThenLockedThenUnlocked()
    {
        UiHarness first;
        QVERIFY2(first.start(), qPrintable(first.failure()));
        QVERIFY(first.waitFor(QStringLiteral("Welcome to Quillor")));
        QVERIFY(createVault(first));
        QCOMPARE(first.context().toasts().lastMessage(), QStringLiteral("Your encrypted vault is ready"));
        // The second harness reuses this directory, so it starts on an existing vault and shows
        // the locked screen instead of the welcome screen.
        const QString dataDir = first.dataDir();
        first.stop();

        UiHarness again(dataDir);
        QVERIFY(again.start());
        QVERIFY(again.waitFor(QStringLiteral("Quillor is locked")));
        QVERIFY(again.typeInto(QStringLiteral("Password"), QStringLiteral("wrong horse battery")));
        QVERIFY(again.click(QStringLiteral("Unlock")));
        QVERIFY(again.waitFor(QStringLiteral("That password is not correct."), 10000));
        QCOMPARE(again.context().lock().status(), QStringLiteral("locked"));

        QQuickItem *field = again.find(QStringLiteral("Password"), UiHarness::Kind::Input);
        QVERIFY(field);
        // Cleared first because typing adds to the field's current text, which
        // passwordRulesShowAtTheirFields relies on.
        field->setProperty("text", QString());
        QVERIFY(again.typeInto(QStringLiteral("Password"), Password));
        // Return in the password field submits just like the unlock button.
        again.press(Qt::Key_Return);
        QVERIFY(again.waitFor(QStringLiteral("Lock Quillor"), 10000));

        QVERIFY(again.click(QStringLiteral("Lock Quillor")));
        QVERIFY(again.waitFor(QStringLiteral("Quillor is locked")));
    }

    void passwordRulesShowAtTheirFields()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        QVERIFY(ui.waitFor(QStringLiteral("Welcome to Quillor")));
        // "short" has 5 characters, under the 8-character rule.
        QVERIFY(ui.typeInto(QStringLiteral("Password"), QStringLiteral("short")));
        QVERIFY(ui.click(QStringLiteral("Create vault")));
        QVERIFY(ui.waitFor(QStringLiteral("Use at least 8 characters.")));
        // Appended to the field, the password becomes "short enough" (12 characters), while the
        // confirmation ends in "!". The length rule passes and the match rule fails, and the
        // status stays setup throughout.
        QVERIFY(ui.typeInto(QStringLiteral("Password"), QStringLiteral(" enough")));
        QVERIFY(ui.typeInto(QStringLiteral("Confirm password"), QStringLiteral("short enough!")));
        QVERIFY(ui.click(QStringLiteral("Create vault")));
        QVERIFY(ui.waitFor(QStringLiteral("The passwords don't match.")));
        QCOMPARE(ui.context().lock().status(), QStringLiteral("setup"));
    }

    void forgotPasswordErasesEverything()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        QVERIFY(createVault(ui));
        QVERIFY(ui.click(QStringLiteral("Lock Quillor")));
        QVERIFY(ui.click(QStringLiteral("Forgot password?")));
        QVERIFY(ui.waitFor(QStringLiteral("Erase everything?")));

        // "erase it" is refused: the toast asks again, the dialog stays open and the vault stays
        // locked.
        QVERIFY(ui.typeInto(QStringLiteral("Type ERASE to confirm"), QStringLiteral("erase it")));
        QVERIFY(ui.click(QStringLiteral("Erase")));
        QCOMPARE(ui.context().toasts().lastMessage(), QStringLiteral("Type ERASE to confirm."));
        QVERIFY(ui.find(QStringLiteral("Erase everything?")));
        QCOMPARE(ui.context().lock().status(), QStringLiteral("locked"));

        QQuickItem *typed = ui.find(QStringLiteral("Type ERASE to confirm"), UiHarness::Kind::Input);
        QVERIFY(typed);
        typed->setProperty("text", QString());
        // Lower case with surrounding spaces is accepted; the vault is erased and the welcome
        // screen returns.
        QVERIFY(ui.typeInto(QStringLiteral("Type ERASE to confirm"), QStringLiteral(" erase ")));
        QVERIFY(ui.click(QStringLiteral("Erase")));
        QVERIFY(ui.waitFor(QStringLiteral("Welcome to Quillor")));
        QCOMPARE(ui.context().toasts().lastMessage(), QStringLiteral("All data erased"));
    }

    void changePasswordThenUnlockWithTheNewOne()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        QVERIFY(createVault(ui));
        // Tall enough to show the settings page down to its Security section.
        ui.resize(1280, 2000);
        QVERIFY(ui.click(QStringLiteral("Settings")));
        QVERIFY(ui.click(QStringLiteral("Change password")));
        QVERIFY(ui.waitFor(QStringLiteral("Current password"), 5000, UiHarness::Kind::Input));
        QVERIFY(ui.typeInto(QStringLiteral("Current password"), QStringLiteral("not the password")));
        QVERIFY(ui.typeInto(QStringLiteral("New password"), QStringLiteral("a new secret")));
        QVERIFY(ui.typeInto(QStringLiteral("Confirm new password"), QStringLiteral("a new secret")));
        QVERIFY(ui.click(QStringLiteral("Change password")));
        // A wrong current password is reported in the dialog; the field is then cleared and
        // retyped, because typing appends.
        QVERIFY(ui.waitFor(QStringLiteral("Your current password is not correct."), 10000));

        QQuickItem *current = ui.find(QStringLiteral("Current password"), UiHarness::Kind::Input);
        current->setProperty("text", QString());
        QVERIFY(ui.typeInto(QStringLiteral("Current password"), Password));
        QVERIFY(ui.click(QStringLiteral("Change password")));
        // Polled for up to 10 seconds until the toast appears; the dialog then closes.
        QTRY_COMPARE_WITH_TIMEOUT(ui.context().toasts().lastMessage(), QStringLiteral("Password changed"), 10000);
        QVERIFY(ui.waitUntilGone(QStringLiteral("Current password")));

        QVERIFY(ui.click(QStringLiteral("Lock Quillor")));
        QVERIFY(ui.typeInto(QStringLiteral("Password"), QStringLiteral("a new secret")));
        // Unlocking with the new password proves the change was stored, not merely acknowledged.
        QVERIFY(ui.click(QStringLiteral("Unlock")));
        QVERIFY(ui.waitFor(QStringLiteral("Lock Quillor"), 10000));
    }

    void autoLockFiresAfterTheIdleTime()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        QVERIFY(createVault(ui));
        // updateOrError returns an empty string on success; one minute of idle time is 60,000 ms.
        QCOMPARE(ui.context().settings().updateOrError({{QStringLiteral("autoLockMinutes"), 1}}), QString());
        // The harness clock is advanced by hand and check() is called directly, so the timing does
        // not depend on real time. At 30 s the limit is not reached and the lock button is still
        // shown.
        ui.clock().advanceMs(30 * 1000);
        ui.context().autoLock().check();
        QVERIFY(ui.find(QStringLiteral("Lock Quillor")));
        // 30 + 31 = 61 s passes the 60 s limit, so this check locks.
        ui.clock().advanceMs(31 * 1000);
        ui.context().autoLock().check();
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked")));
    }

    void screenshotsOfEveryGate_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("width");
        // Two themes times two widths, 1280 and 390, all at a height of 840.
        QTest::newRow("light wide") << "light" << 1280;
        QTest::newRow("dark wide") << "dark" << 1280;
        QTest::newRow("light narrow") << "light" << 390;
        QTest::newRow("dark narrow") << "dark" << 390;
    }

    void screenshotsOfEveryGate()
    {
        QFETCH(QString, theme);
        QFETCH(int, width);
        // Yields names such as gate-locked-dark-390, so each row writes its own files.
        const QString suffix = QStringLiteral("-%1-%2").arg(theme).arg(width);
        UiHarness ui;
        QVERIFY(ui.start());
        ui.resize(width, 840);
        QCOMPARE(ui.context().settings().updateOrError({{QStringLiteral("theme"), theme}}), QString());
        QVERIFY(ui.waitFor(QStringLiteral("Welcome to Quillor")));
        QVERIFY(!ui.screenshot(QStringLiteral("gate-welcome") + suffix).isEmpty());
        // The server setup screen is visited only for its screenshot; Back returns to the welcome
        // screen that createVault waits for.
        QVERIFY(ui.click(QStringLiteral("I already use Quillor with a sync server")));
        QVERIFY(ui.waitFor(QStringLiteral("Set up from your server")));
        QVERIFY(!ui.screenshot(QStringLiteral("gate-server") + suffix).isEmpty());
        QVERIFY(ui.click(QStringLiteral("Back")));
        QVERIFY(createVault(ui));
        // lockNow locks through the controller directly, so the locked screen appears without
        // clicking the header button.
        ui.context().lock().lockNow();
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked")));
        QVERIFY(!ui.screenshot(QStringLiteral("gate-locked") + suffix).isEmpty());
        QVERIFY(ui.click(QStringLiteral("Forgot password?")));
        QVERIFY(ui.waitFor(QStringLiteral("Erase everything?")));
        QVERIFY(!ui.screenshot(QStringLiteral("gate-erase") + suffix).isEmpty());
    }
};

// Uses the GUI variant of the test main, since the harness shows Qt Quick items.
QTEST_MAIN(GatesTest)
#include "tst_gates.moc"
