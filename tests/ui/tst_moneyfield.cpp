// The money field in the real interface: its currency prefix follows the
// settings, and leaving the field rewrites a readable amount with two
// decimals in the number locale, without grouping.

#include "UiHarness.h"

#include "AppContext.h"
#include "SettingsStore.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;

class MoneyFieldTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickItem> placeField(UiHarness &ui)
    {
        // The host QML is built inline. Its Rectangle fills the window with z 100 so the field
        // sits above the app's own content. The Note field exists only to take focus away from
        // Amount.
        QQmlComponent component(&ui.engine());
        component.setData(R"(
            import QtQuick
            import QtQuick.Layouts
            import Quillor.Ui
            Rectangle {
                anchors.fill: parent
                z: 100
                ColumnLayout {
                    width: 320
                    anchors.centerIn: parent
                    MoneyField { label: "Amount"; Layout.fillWidth: true }
                    FormField { label: "Note"; Layout.fillWidth: true }
                }
            })",
                          QUrl(QStringLiteral("qrc:/tests/MoneyFieldHost.qml")));
        // The caller owns the item through the returned unique_ptr. On a QML error the test gets
        // null and the errors are logged.
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(ui.window()->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }

private Q_SLOTS:
    void reformatsWhenLeavingTheField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // In nl-NL "." groups thousands and "," is the decimal sign. So 1.234,5 reads as 1234.5
        // and is shown again with two decimals and no grouping.
        QTest::newRow("nl-NL grouping dropped") << "nl-NL" << "EUR" << "€" << "1.234,5" << "1234,50";
        QTest::newRow("nl-NL whole") << "nl-NL" << "EUR" << "€" << "12" << "12,00";
        QTest::newRow("en-GB") << "en-GB" << "GBP" << "£" << "1,234.5" << "1234.50";
        // Text that cannot be read as an amount is left exactly as typed.
        QTest::newRow("unreadable stays as typed") << "nl-NL" << "EUR" << "€" << "12,5x" << "12,5x";
    }

    void reformatsWhenLeavingTheField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, currency);
        QFETCH(QString, symbol);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        UiHarness ui;
        QVERIFY(ui.start());
        // An empty string means the settings took both values.
        QCOMPARE(ui.context().settings().updateOrError(
                     {{QStringLiteral("numberLocale"), locale}, {QStringLiteral("currency"), currency}}),
                 QString());
        const auto host = placeField(ui);
        QVERIFY(host);
        // The symbol appearing shows that the prefix follows the currency just set.
        QVERIFY(ui.waitFor(symbol));
        QVERIFY(ui.typeInto(QStringLiteral("Amount"), typed));
        // No rewrite happens while typing; the text stays as typed until focus leaves.
        QCOMPARE(ui.fieldText(QStringLiteral("Amount")), typed);
        // Typing into Note moves focus away from Amount, which triggers the reformat.
        QVERIFY(ui.typeInto(QStringLiteral("Note"), QStringLiteral("x")));
        QCOMPARE(ui.fieldText(QStringLiteral("Amount")), shown);
    }
};

QTEST_MAIN(MoneyFieldTest)
#include "tst_moneyfield.moc"
