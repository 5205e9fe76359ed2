/*
 * Reads a whole number from a form field: trims the text, treats a comma as a decimal point and
 * parses with the C locale. It then checks that the number is finite, whole and within [min, max],
 * returning the first failing message with value 0.
 */
#include "WholeNumber.h"

#include <QLocale>

#include <cmath>

namespace quillor::tasks {

WholeNumber WholeNumber::read(const QString &text, int min, int max)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool readable = false;
    const double number = plain.isEmpty() ? 0 : QLocale::c().toDouble(plain, &readable);
    if (!readable || !std::isfinite(number))
        return { 0, QStringLiteral("Enter a number.") };
    // For example, "2,5" becomes 2.5 and fails here.
    if (number != std::floor(number))
        return { 0, QStringLiteral("Use a whole number.") };
    if (number < min)
        return { 0, QStringLiteral("Use %1 or more.").arg(min) };
    if (number > max)
        return { 0, QStringLiteral("Use %1 or less.").arg(max) };
    return { int(number), QString() };
}

} // namespace quillor::tasks
