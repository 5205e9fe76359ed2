// The vision page in the real application, offscreen: the year theme saved
// and removed, the wheel rated by keyboard (saved on key release and with a
// note on focus loss), an area added through the dialog and hidden;
// screenshots light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "AreaStore.h"
#include "GrowthSchemas.h"
#include "Theme.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::areas;

class VisionScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setTheYearTheme()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        AreaStore &store = ui.context().areaStore();
        ui.go(QStringLiteral("/goals/vision"));
        QVERIFY(ui.waitFor(QStringLiteral("Theme for 2026")));
        // Save stays disabled until the field differs from the stored theme. After a save it is
        // disabled again, once the page catches up, which QTRY waits for.
        QVERIFY(!ui.find(QStringLiteral("Save"), UiHarness::Kind::Button)->isEnabled());
        // Spaces are typed around the theme to check that the store receives it trimmed.
        QVERIFY(ui.typeInto(QStringLiteral("Theme for 2026"), QStringLiteral("  Year of courage ")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Theme for 2026 saved")), QStringLiteral("Theme for 2026 saved"));
        QCOMPARE(store.yearTheme(QStringLiteral("2026")), QStringLiteral("Year of courage"));
        QTRY_VERIFY(!ui.find(QStringLiteral("Save"), UiHarness::Kind::Button)->isEnabled());

        // Emptied and saved: the record goes.
        QQuickItem *field = ui.find(QStringLiteral("Theme for 2026"), UiHarness::Kind::Input);
        QVERIFY(field);
        // The field is focused and emptied with select-all and Backspace. Saving the empty text
        // deletes the year's record, and the toast then says "removed" instead of "saved".
        field->forceActiveFocus();
        ui.press(Qt::Key_A, Qt::ControlModifier);
        ui.press(Qt::Key_Backspace);
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Theme for 2026 removed")), QStringLiteral("Theme for 2026 removed"));
        QVERIFY(store.yearThemes().isEmpty());
    }

    void rateTheWheelByKeyboard()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        AreaStore &store = ui.context().areaStore();
        ui.go(QStringLiteral("/goals/vision"));
        QVERIFY(ui.waitFor(QStringLiteral("Wheel of Life")));
        QVERIFY(ui.find(QStringLiteral("December 2026")));
        QQuickItem *slider = ui.find(QStringLiteral("Health score"));
        QVERIFY(slider);
        // The slider is focused so the arrow keys reach it. No December score exists before the
        // first key press.
        slider->forceActiveFocus();
        QVERIFY(store.score(QStringLiteral("2026-12"), QStringLiteral("area-health")).isEmpty());
        // Two Right presses are expected to store a score of 7. QTRY waits for the save, and the
        // row then shows 7/10.
        ui.press(Qt::Key_Right);
        ui.press(Qt::Key_Right);
        QTRY_COMPARE(store.score(QStringLiteral("2026-12"), QStringLiteral("area-health")).value("score").toInt(), 7);
        QVERIFY(ui.waitFor(QStringLiteral("7/10")));
        // The note appears once scored, and is saved when it loses focus.
        QVERIFY(ui.typeInto(QStringLiteral("Why this score? (optional)"), QStringLiteral("Running twice a week")));
        ui.press(Qt::Key_Tab);
        QTRY_COMPARE(store.score(QStringLiteral("2026-12"), QStringLiteral("area-health")).value("note").toString(),
                     QStringLiteral("Running twice a week"));

        // Last month had a lower score: the row shows the change.
        store.saveWheelScore(QStringLiteral("2026-11"), QStringLiteral("area-health"), 5, {});
        QVERIFY(ui.waitFor(QStringLiteral("+2")));
        QVERIFY(ui.click(QStringLiteral("Previous month")));
        QVERIFY(ui.waitFor(QStringLiteral("November 2026")));
        QVERIFY(ui.waitFor(QStringLiteral("5/10")));
        QVERIFY(ui.click(QStringLiteral("Next month")));
        QVERIFY(ui.waitFor(QStringLiteral("December 2026")));
        // Back in December, the current month, the Next month button is disabled.
        QVERIFY(!ui.find(QStringLiteral("Next month"), UiHarness::Kind::Button)->isEnabled());
    }

    void addAndHideAnArea()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // The window is made tall so the list of areas is inside the window without scrolling.
        ui.resize(1280, 1900); // the list of areas in view
        AreaStore &store = ui.context().areaStore();
        ui.go(QStringLiteral("/goals/vision"));
        QVERIFY(ui.waitFor(QStringLiteral("Life areas")));
        // The first Add area click opens the dialog. The second click, the dialog's own button,
        // finds the name empty, shows an error and leaves the dialog open.
        QVERIFY(ui.click(QStringLiteral("Add area")));
        QVERIFY(ui.waitFor(QStringLiteral("New life area")));
        // The dialog's own "Add area" with no name keeps it open.
        QVERIFY(ui.click(QStringLiteral("Add area")));
        QVERIFY(ui.waitFor(QStringLiteral("Give the area a name.")));
        QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Music")));
        QVERIFY(ui.typeInto(QStringLiteral("Vision: in 5 years, this part of my life looks like…"),
                            QStringLiteral("Playing in a small band")));
        QVERIFY(ui.click(QStringLiteral("Add area")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Life area “Music” added")), QStringLiteral("Life area “Music” added"));
        // The new area is added after the eight defaults, as area nine.
        QCOMPARE(store.areas().size(), 9);
        QCOMPARE(store.areas().last().text(growth::LifeAreaField::Name), QStringLiteral("Music"));
        QVERIFY(ui.waitFor(QStringLiteral("Playing in a small band")));

        // The dialog must be gone before Edit Music is clicked, so the lookup finds the page's
        // button and not a control in the closing dialog.
        QVERIFY(ui.waitUntilGone(QStringLiteral("New life area")));
        QVERIFY(ui.click(QStringLiteral("Edit Music")));
        QVERIFY(ui.waitFor(QStringLiteral("Edit life area")));
        QVERIFY(ui.click(QStringLiteral("Hide this area")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Life area saved")), QStringLiteral("Life area saved"));
        // Hiding marks the area as archived. The page labels it Hidden, and it no longer has a
        // score slider on the wheel.
        QVERIFY(store.areas().last().boolean(growth::LifeAreaField::Archived));
        QVERIFY(ui.waitFor(QStringLiteral("Hidden")));
        QVERIFY(!ui.find(QStringLiteral("Music score")));
    }

    void screenshots_data()
    {
        // The shared rows supply the dark and width columns that the test reads with QFETCH.
        UiHarness::addScreenshotRows();
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Tall enough for the whole page.
        ui.resize(width, width > 700 ? 1900 : 3000);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        AreaStore &store = ui.context().areaStore();
        store.saveYearTheme(QStringLiteral("2026"), QStringLiteral("Year of courage"));
        // November scores every area. December leaves out the last one, so the wheel shows one
        // area with no current score next to seven that have one.
        const QList<int> november { 6, 5, 4, 7, 5, 3, 6, 4 };
        const QList<int> december { 7, 6, 4, 8, 6, 5, 6, 3 };
        for (int i = 0; i < 8; ++i) {
            const QString id = store.areas().at(i).id();
            store.saveWheelScore(QStringLiteral("2026-11"), id, november.at(i), {});
            if (i != 7)
                store.saveWheelScore(QStringLiteral("2026-12"), id, december.at(i), {});
        }
        // A long vision is given to Health so the capture shows how long text is laid out.
        store.saveArea(QStringLiteral("area-health"),
                       { { "vision", "Strong and rested: running a half marathon every spring, cooking most "
                                     "evenings, sleeping eight hours." } });
        // The suffix names the theme and whether the width is wide or narrow. It is shared by both
        // captures from the same row.
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/goals/vision"));
        QVERIFY(ui.waitFor(QStringLiteral("Wheel of Life")));
        ui.dismissToasts();
        // Short pauses before each capture give the page and the dialog time to finish drawing.
        QTest::qWait(200);
        QVERIFY(!ui.screenshot(QStringLiteral("vision-") + suffix).isEmpty());
        QVERIFY(ui.click(QStringLiteral("Edit Health")));
        QVERIFY(ui.waitFor(QStringLiteral("Edit life area")));
        QTest::qWait(200);
        QVERIFY(!ui.screenshot(QStringLiteral("vision-dialog-") + suffix).isEmpty());
    }
};

QTEST_MAIN(VisionScreensTest)
#include "tst_VisionScreens.moc"
