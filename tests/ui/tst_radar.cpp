// The radar chart's geometry: the first spoke straight up, the others
// clockwise, the full radius of 106 units for the top of the scale, missing
// and out-of-range values clamped to the centre and the rim.

#include "RadarGeometry.h"

#include <QTest>

using quillor::ui::RadarGeometry;

class RadarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void points_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("value");
        QTest::addColumn<QPointF>("expected");
        // The centre is (150,150) and the full value 10 reaches 106 units, so straight up gives y
        // = 150 − 106 = 44.
        QTest::newRow("first spoke, full score, straight up") << 0 << 4 << 10.0 << QPointF(150, 44);
        QTest::newRow("second of four points right") << 1 << 4 << 10.0 << QPointF(256, 150);
        // Half the scale is 53 units; pointing down that gives y = 150 + 53 = 203.
        QTest::newRow("third of four, half score, down") << 2 << 4 << 5.0 << QPointF(150, 203);
        QTest::newRow("fourth of four points left") << 3 << 4 << 10.0 << QPointF(44, 150);
        // A value of 0 stays at the centre whatever the spoke.
        QTest::newRow("not scored sits at the centre") << 1 << 8 << 0.0 << QPointF(150, 150);
        // 14 is above the top of 10 and is clamped to the rim, giving the same point as 10.
        QTest::newRow("above the top stays on the rim") << 0 << 3 << 14.0 << QPointF(150, 44);
        // At 45° both offsets are 106/√2 ≈ 74.95: right of the centre and up.
        QTest::newRow("second of eight, 45 degrees") << 1 << 8 << 10.0
                                                      << QPointF(150 + 106 / std::sqrt(2.0), 150 - 106 / std::sqrt(2.0));
    }
    void points()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(double, value);
        QFETCH(QPointF, expected);
        const QPointF point = RadarGeometry::point(index, count, value);
        // The points come from trigonometry, so they are compared within 1e-9 rather than exactly.
        // On failure the message prints the point that was computed.
        QVERIFY2(std::abs(point.x() - expected.x()) < 1e-9 && std::abs(point.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void ringsAndPolygons()
    {
        // Ring level 2 of 10 is 106 × 2/10 = 21.2 units from the centre, for all 5 points.
        const QList<QPointF> ring = RadarGeometry::ring(5, 2);
        QCOMPARE(ring.size(), 5);
        for (const QPointF &point : ring)
            QVERIFY(std::abs(std::hypot(point.x() - 150, point.y() - 150) - 21.2) < 1e-9);
        // The polygon has one point per value in order, so the 0 in the middle lands on the
        // centre.
        const QList<QPointF> polygon = RadarGeometry::polygon({ 10, 0, 5 });
        QCOMPARE(polygon.size(), 3);
        QCOMPARE(polygon.at(1), QPointF(150, 150));
    }
};

QTEST_GUILESS_MAIN(RadarTest)
#include "tst_radar.moc"
