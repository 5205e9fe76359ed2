/*
 * Computes manual order values. next gives the value for a record appended last, and reorder hands
 * a dragged subset's own sorted values to its new sequence. Only when those values contain a tie
 * does reorder use renumbered instead. renumbered keeps the positions of the longest strictly
 * increasing run found by longestIncreasingRun and fits every other position around them.
 */
#include "ManualOrder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillor::collections {

using records::Record;

namespace {

// Positions of one longest strictly increasing subsequence, ascending.
std::vector<int> longestIncreasingRun(const std::vector<double> &values)
{
    std::vector<int> tails; // tails[l]: index ending the best run of length l + 1
    std::vector<int> before(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        // Finds the first tail whose value is not below this one, so the whole search runs in O(n
        // log n).
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[size_t(i)],
            [&](int index, double value) { return values[size_t(index)] < value; });
        // An equal value cannot lengthen a strictly increasing run: the
        // earlier record keeps its place in it.
        if (at != tails.end() && values[size_t(*at)] == values[size_t(i)])
            continue;
        if (at != tails.begin())
            before[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<int> run;
    // Walks back from the end of the longest run through the before links, then reverses to get
    // ascending positions.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[size_t(i)])
        run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

// Values strictly increasing along the sequence; the kept positions keep
// theirs and the others fit between them, whole numbers where there is room.
std::vector<double> renumbered(const std::vector<double> &values)
{
    const int count = int(values.size());
    const std::vector<int> kept = longestIncreasingRun(values);
    std::vector<double> result = values;
    // values is never empty here because reorder returns early on empty input, so kept holds at
    // least one position.
    const int first = kept.front();
    for (int i = 0; i < first; ++i)
        result[size_t(i)] = std::ceil(values[size_t(first)]) - (first - i);
    for (size_t k = 0; k + 1 < kept.size(); ++k) {
        const int from = kept[k];
        const int to = kept[k + 1];
        const int gap = to - from - 1;
        if (gap == 0)
            continue;
        const double low = values[size_t(from)];
        const double high = values[size_t(to)];
        const double start = std::floor(low) + 1;
        // E.g. low 2, high 6, gap 3: start 3 and 5 < 6, so 3, 4, 5. With high 5 they do not fit,
        // so the values are evenly spaced: 2.75, 3.5, 4.25.
        const bool wholeNumbersFit = start + gap - 1 < high;
        for (int j = 1; j <= gap; ++j)
            result[size_t(from + j)]
                = wholeNumbersFit ? start + (j - 1) : low + (high - low) * j / (gap + 1);
    }
    const int last = kept.back();
    for (int i = last + 1; i < count; ++i)
        result[size_t(i)] = std::floor(values[size_t(last)]) + (i - last);
    return result;
}

} // namespace

double ManualOrder::next(const QList<Record> &records, int orderPosition)
{
    bool any = false;
    double largest = 0;
    for (const Record &record : records) {
        const records::Value &value = record.at(orderPosition);
        if (!value.isNumber())
            continue;
        // Records whose order field is not a number are skipped. The first number seeds largest,
        // so an all-negative set still gets its own maximum plus 1.
        largest = any ? std::max(largest, value.toDouble()) : value.toDouble();
        any = true;
    }
    return any ? largest + 1 : 1;
}

QList<Record> ManualOrder::reorder(const QList<Record> &inNewSequence, int orderPosition)
{
    std::vector<double> values;
    values.reserve(size_t(inNewSequence.size()));
    for (const Record &record : inNewSequence)
        values.push_back(record.number(orderPosition));
    if (values.empty())
        return {};

    std::vector<double> assigned = values;
    std::sort(assigned.begin(), assigned.end());
    // With distinct values the sorted values go to the new sequence as they are; one tie anywhere
    // switches to renumbering.
    if (std::adjacent_find(assigned.begin(), assigned.end()) != assigned.end())
        assigned = renumbered(values);

    QList<Record> changed;
    for (qsizetype i = 0; i < inNewSequence.size(); ++i) {
        // Records whose value is unchanged are left out, so nothing is written for them.
        if (assigned[size_t(i)] == values[size_t(i)])
            continue;
        Record record = inNewSequence[i];
        record.set(orderPosition, assigned[size_t(i)]);
        changed.append(record);
    }
    return changed;
}

} // namespace quillor::collections
