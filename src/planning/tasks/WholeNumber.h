#pragma once

// A whole number typed into a form field, checked against its bounds with
// the messages the editors show: "Enter a number.", "Use a whole number.",
// "Use 1 or more.", "Use 365 or less.".

#include <QString>

namespace quillor::tasks {

struct WholeNumber {
    int value = 0;
    QString message; // empty when the text reads and lies within the bounds

    bool ok() const { return message.isEmpty(); }

    // Blanks around the number are ignored; a decimal comma reads like a point.
    static WholeNumber read(const QString &text, int min, int max);
};

} // namespace quillor::tasks
