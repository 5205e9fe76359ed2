/*
 * Picks a round step so that `steps` steps reach the largest value, then lists 0 and the step's
 * multiples up to the first one at or above that value.
 */
#include "ChartScale.h"

#include <cmath>

namespace quillor::ui {

QList<double> ChartScale::ticks(double largest, int steps)
{
    steps = std::max(1, steps);
    if (!(largest > 0) || !std::isfinite(largest))
        largest = 1;
    const double rough = largest / steps;
    // For largest 37 with 4 steps: rough is 9.25 and power is 1. The factor 5 reaches only 20,
    // while 10 reaches 40, so the ticks are 0, 10, 20, 30, 40.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        step = factor * power;
        if (step * steps >= largest)
            break;
    }
    // Whole units only: never a step below 1.
    step = std::max(1.0, step);
    QList<double> values;
    for (double value = 0; values.size() <= steps && value < largest + step; value += step)
        values.append(value);
    if (values.size() < 2)
        values.append(step);
    return values;
}

} // namespace quillor::ui
