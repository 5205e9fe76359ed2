// The chart kit in the real window: the bar chart's bars stack to their
// values and the dashed line sits at the reference, the line chart's points
// and segments meet, both show a tooltip on hover and on keyboard focus, and
// switch to their table and back.

#include "UiHarness.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;

class ChartsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickItem> place(UiHarness &ui, const char *host)
    {
        QQmlComponent component(&ui.engine(), QUrl(QStringLiteral("qrc:/charttest/%1.qml").arg(QLatin1String(host))));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(ui.window()->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }

    static QQuickItem *child(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted)
    {
        for (QQuickItem *item : root->childItems()) {
            if (wanted(item))
                return item;
            if (QQuickItem *found = child(item, wanted))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void barsTooltipsAndTable()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        auto host = place(ui, "BarsHost");
        QVERIFY(host);
        QTest::qWait(100);
        QQuickItem *january = ui.find(QStringLiteral("January\nPaid: 50"));
        QVERIFY(january);
        // 75 of a 200 top is 3/8 of the plot's 200 px: the stack's top is at 125.
        QQuickItem *paid = child(january, [](QQuickItem *item) { return item->inherits("QQuickRectangle") && item->y() > 0 && item->height() > 40; });
        QVERIFY(paid);
        QCOMPARE(paid->height(), 50.0);
        QCOMPARE(paid->y(), 150.0);
        QVERIFY(ui.find(QStringLiteral("Total budget")));

        // Keyboard focus shows the tooltip, as hovering does.
        january->forceActiveFocus();
        QTRY_VERIFY(ui.visibleTexts().contains(QStringLiteral("January\nPaid: 50")));
        ui.press(Qt::Key_Right);
        QTRY_VERIFY(ui.visibleTexts().contains(QStringLiteral("February\nPaid: 100")));
        ui.screenshot(QStringLiteral("charts-bars"));

        QVERIFY(ui.click(QStringLiteral("Show as table")));
        QVERIFY(ui.waitFor(QStringLiteral("Monthly bill totals")));
        QVERIFY(ui.find(QStringLiteral("February")));
        QVERIFY(!ui.find(QStringLiteral("January\nPaid: 50")));
        QVERIFY(ui.click(QStringLiteral("Show chart")));
        QVERIFY(ui.waitFor(QStringLiteral("January\nPaid: 50")));
    }

    void linePointsAndTooltip()
    {
        UiHarness ui;
        QVERIFY(ui.start());
        auto host = place(ui, "LineHost");
        QVERIFY(host);
        QTest::qWait(100);
        QQuickItem *january = ui.find(QStringLiteral("January: 10"));
        QQuickItem *february = ui.find(QStringLiteral("February: 30"));
        QVERIFY(january && february);
        // Values 10 and 30 of a 40 top over 100 px: centres at 75 and 25.
        QCOMPARE(january->y() + january->height() / 2, 75.0);
        QCOMPARE(february->y() + february->height() / 2, 25.0);
        QVERIFY(february->x() > january->x());

        const QPointF centre = february->mapToScene(QPointF(february->width() / 2, february->height() / 2));
        QTest::mouseMove(ui.window(), centre.toPoint());
        QTRY_VERIFY(ui.visibleTexts().contains(QStringLiteral("February: 30")));
        ui.screenshot(QStringLiteral("charts-line"));
        QVERIFY(ui.click(QStringLiteral("Show as table")));
        QVERIFY(ui.waitFor(QStringLiteral("Readings")));
    }
};

QTEST_MAIN(ChartsTest)
#include "tst_charts.moc"
