#pragma once

// Numbers as people type them off a meter or a pump: "12.345,6",
// "12,345.6", "1234,5", "12.345". White space is dropped; when both a comma
// and a point occur, the last one is the decimal separator and the other
// groups digits; a lone comma is the decimal separator. Nothing negative,
// nothing but digits with at most one decimal part.

#include <QString>

#include <optional>

namespace quillor::meters {

class DecimalNumber {
public:
    static std::optional<double> parse(const QString &text);
    // A plain number with a point and up to `decimals` decimals, without
    // trailing zeros or grouping: 1000, 1234.5.
    static QString plain(double value, int decimals = 3);
};

} // namespace quillor::meters
