#pragma once

// Times of day as records keep them ("HH:mm"): parsing what the user types
// ("9", "930", "9:30", "9.30pm", "12am") and showing a stored time in the
// 24-hour or 12-hour format.

#include <QString>

namespace quillor::settings {

class TimeOfDay {
public:
    enum class Status {
        Empty, // nothing typed: no time is given
        Invalid,
        Valid,
    };

    struct Result {
        Status status = Status::Empty;
        QString time; // "HH:mm" when valid

        bool isValid() const { return status == Status::Valid; }
    };

    static Result parse(const QString &text);

    // True for "HH:mm" with hours 00-23 and minutes 00-59.
    static bool isValid(const QString &time);

    // "24h" leaves the time as it is; "12h" writes 13:05 as "1:05 PM" and
    // 00:30 as "12:30 AM". Text that is not a valid time comes back unchanged.
    static QString format(const QString &time, const QString &timeFormat);
};

} // namespace quillor::settings
