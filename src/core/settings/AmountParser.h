#pragma once

// Typed money to integer cents. Accepts what people type in the Dutch and
// English conventions: "12,50", "12.5", "1.234,56", "1,234.56", "€ 89,50",
// "1.234" (grouping: a whole number). Amounts are never negative.

#include <QString>

namespace quillor::settings {

class AmountParser {
public:
    enum class Status {
        Empty, // nothing typed: for optional amounts, no amount is given
        Invalid, // typed but not an amount
        Valid,
    };

    struct Result {
        Status status = Status::Empty;
        qint64 cents = 0; // only meaningful when valid

        bool isValid() const { return status == Status::Valid; }
    };

    // The largest number of cents accepted: the largest integer a JSON
    // number (and a double) holds exactly, so stored amounts survive every
    // backup, export and sync unchanged.
    static constexpr qint64 maxCents = 9007199254740991LL;

    static Result parse(const QString &text);
};

} // namespace quillor::settings
