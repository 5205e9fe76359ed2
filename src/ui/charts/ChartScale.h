#pragma once

// The value axis of a chart: from 0 to a round top above the largest value,
// in a few round steps (1, 2 or 5 times a power of ten), so that labels read
// as whole units.

#include <QList>

namespace quillor::ui {

class ChartScale {
public:
    // The tick values from 0 up to and including the top; at least one step.
    static QList<double> ticks(double largest, int steps = 4);
};

} // namespace quillor::ui
