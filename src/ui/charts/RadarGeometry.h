#pragma once

// The geometry of a radar chart in a square drawing 300 units wide, centred
// at (150, 150), where the full radius of 106 units stands for the top of
// the scale. Spoke i of n points at the angle 2πi/n − π/2: the first one
// straight up, the others following clockwise. A missing value (negative or
// 0) sits at the centre.

#include <QList>
#include <QPointF>

namespace quillor::ui {

class RadarGeometry {
public:
    static constexpr double Size = 300;
    static constexpr double Centre = 150;
    static constexpr double Radius = 106;

    // The point of `value` (of `top`) on spoke `index` of `count`.
    static QPointF point(int index, int count, double value, double top = 10);
    // The polygon through `values` (one per spoke).
    static QList<QPointF> polygon(const QList<double> &values, double top = 10);
    // The grid ring of one level on every spoke.
    static QList<QPointF> ring(int count, double level, double top = 10);
};

} // namespace quillor::ui
