/*
 * Checks the theme's colour rules and mode handling without any window. Text on a surface is
 * chosen by relative luminance against a 0.45 line. The "system" mode follows the platform's dark
 * flag and palette live, while "light" and "dark" ignore them. An unknown mode falls back to
 * "system", and icons are looked up by name.
 */
#include "Theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using quillor::ui::Theme;

class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textOnAccent_data()
    {
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("expected");
        // Relative luminance above 0.45 takes black text, else white.
        QTest::newRow("indigo #5E5CE6") << QColor("#5E5CE6") << QColor(Qt::white);
        QTest::newRow("blue #0A84FF") << QColor("#0A84FF") << QColor(Qt::white);
        QTest::newRow("green #30D158, 0.47") << QColor("#30D158") << QColor(Qt::black);
        QTest::newRow("yellow #FFD60A") << QColor("#FFD60A") << QColor(Qt::black);
        // This grey and the next differ by one step per channel, and their luminances fall on
        // either side of 0.45.
        QTest::newRow("grey #B3B3B3, just above") << QColor("#B3B3B3") << QColor(Qt::black);
        QTest::newRow("grey #B2B2B2, just below") << QColor("#B2B2B2") << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    }

    void textOnAccent()
    {
        QFETCH(QColor, surface);
        QFETCH(QColor, expected);
        QCOMPARE(Theme::textOn(surface), expected);
    }

    void luminanceEnds()
    {
        // The ends of the scale: black compares exactly to 0, and white only fuzzily to 1 because
        // of floating-point rounding.
        QCOMPARE(Theme::relativeLuminance(Qt::black), 0.0);
        QVERIFY(qFuzzyCompare(Theme::relativeLuminance(Qt::white), 1.0));
    }

    void systemModeFollowsThePlatformLive()
    {
        Theme theme;
        theme.setMode(QStringLiteral("system"));
        theme.setSystemDark(false);
        // The spy starts after the theme is already light, so only the switch to dark can count.
        QSignalSpy changed(&theme, &Theme::changed);
        QVERIFY(!theme.dark());
        const QColor lightBackground = theme.background();

        theme.setSystemDark(true);
        // Exactly one changed signal comes from one real flip.
        QCOMPARE(changed.count(), 1);
        QVERIFY(theme.dark());
        QVERIFY(theme.background() != lightBackground);

        // A fixed mode ignores the platform.
        theme.setMode(QStringLiteral("light"));
        QVERIFY(!theme.dark());
        changed.clear();
        theme.setSystemDark(false);
        // In a fixed mode a platform change emits nothing.
        QCOMPARE(changed.count(), 0);
        theme.setMode(QStringLiteral("dark"));
        QVERIFY(theme.dark());
    }

    void unknownModeMeansSystem()
    {
        Theme theme;
        theme.setMode(QStringLiteral("dark"));
        // Setting dark first means the fallback to "system" is a visible change, not the starting
        // value.
        theme.setMode(QStringLiteral("sepia"));
        QCOMPARE(theme.mode(), QStringLiteral("system"));
    }

    void platformPaletteChangeIsNoticed()
    {
        Theme theme;
        theme.setMode(QStringLiteral("system"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::WindowText, Qt::white);
        QGuiApplication::setPalette(dark);
        // QTRY because the theme sees the new application palette through an event, not within the
        // setPalette call.
        QTRY_VERIFY(theme.dark());
        QPalette light;
        light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        light.setColor(QPalette::WindowText, Qt::black);
        QGuiApplication::setPalette(light);
        QTRY_VERIFY(!theme.dark());
    }

    void iconsResolveByName()
    {
        Theme theme;
        // A known name resolves to one entry, and an unknown name resolves to an empty list rather
        // than a placeholder.
        QCOMPARE(theme.icon(QStringLiteral("lock")).size(), 1);
        QVERIFY(theme.icon(QStringLiteral("no-such-icon")).isEmpty());
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
