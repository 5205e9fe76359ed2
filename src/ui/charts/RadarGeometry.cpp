/*
 * Places a value on its spoke by scaling it, clamped to 0..top, to the radius and turning it by
 * the spoke's angle. polygon and ring call point once per spoke.
 */
#include "RadarGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillor::ui {

QPointF RadarGeometry::point(int index, int count, double value, double top)
{
    if (count <= 0 || top <= 0)
        return { Centre, Centre };
    const double angle = 2 * M_PI * index / count - M_PI / 2;
    // Value 5 of top 10 on spoke 0 gives distance 53, so the point is (150, 97), straight up.
    const double distance = Radius * std::clamp(value, 0.0, top) / top;
    return { Centre + distance * std::cos(angle), Centre + distance * std::sin(angle) };
}

QList<QPointF> RadarGeometry::polygon(const QList<double> &values, double top)
{
    QList<QPointF> points;
    points.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        points.append(point(i, int(values.size()), values.at(i), top));
    return points;
}

QList<QPointF> RadarGeometry::ring(int count, double level, double top)
{
    return polygon(QList<double>(count, level), top);
}

} // namespace quillor::ui
