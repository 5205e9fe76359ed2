/*
 * Starts the whole interface through UiHarness and checks the main window's title and sizes, the
 * welcome screen on an empty data folder, and the font families the theme reports. It also checks
 * that the QML engine's network access manager fails every request and that the data folder grants
 * nothing to group or others.
 */
#include "UiHarness.h"

#include "AppContext.h"
#include "Theme.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;

class WindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensTheQuillorWindow()
    {
        UiHarness ui;
        // On failure the harness's own reason is printed.
        QVERIFY2(ui.start(), qPrintable(ui.failure()));
        QCOMPARE(ui.window()->title(), QStringLiteral("Quillor"));
        QCOMPARE(ui.window()->minimumSize(), QSize(380, 560));
        QCOMPARE(ui.window()->size(), QSize(1280, 840));
        // A first start on an empty data folder asks for a new password.
        QVERIFY(ui.waitFor(QStringLiteral("Welcome to Quillor")));
    }

    void loadsItsOwnFontsAndIcons()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        QCOMPARE(ui.context().theme().fontFamily(), QStringLiteral("Inter"));
        QCOMPARE(ui.context().theme().brandFontFamily(), QStringLiteral("Instrument Sans"));
        QCOMPARE(ui.context().theme().iconFontFamily(), QStringLiteral("lucide"));
    }

    // The loopback row shows that even a local address is refused.
    void refusesEveryNetworkRequestFromTheInterface_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain http") << "http://example.com/x.js";
        QTest::newRow("https") << "https://example.com/font.woff2";
        QTest::newRow("loopback") << "http://127.0.0.1:9/";
    }

    void refusesEveryNetworkRequestFromTheInterface()
    {
        QFETCH(QString, url);
        UiHarness ui;
        QVERIFY(ui.start());
        QNetworkAccessManager *manager = ui.engine().networkAccessManager();
        QVERIFY(manager);
        // The reply is owned here so each data row deletes its own.
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(url))));
        // The reply finishes asynchronously, so the test polls for it before reading its error and
        // its empty body.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::ProtocolUnknownError);
        QVERIFY(reply->readAll().isEmpty());
    }

    void keepsItsDataFolderPrivate()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        const QFileInfo info(ui.dataDir());
        QVERIFY(info.isDir());
        // Owner bits are not checked; all group and other bits must be clear.
        QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
