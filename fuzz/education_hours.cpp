// Hours as anyone may type them into the education log or its targets:
// whatever the text, the reading is none or a finite number of hours from 0
// up to 9999 and 99/100, blank and padded text read the same, and the hours
// written back with two decimals read as those hours rounded.
#include "EducationRules.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using quillor::education::EducationRules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<double> hours = EducationRules::hoursFromText(text);
    const std::optional<double> padded = EducationRules::hoursFromText(QStringLiteral("  ") + text + QStringLiteral("\t"));
    if (hours.has_value() != padded.has_value() || (hours && *hours != *padded))
        std::abort();
    if (!hours)
        return 0;
    if (!std::isfinite(*hours) || *hours < 0 || *hours >= 10000)
        std::abort();
    const double rounded = EducationRules::roundHours(*hours);
    const std::optional<double> again = EducationRules::hoursFromText(QString::number(rounded, 'f', 2));
    if (!again || std::fabs(*again - rounded) > 1e-9)
        std::abort();
    const std::optional<double> comma
        = EducationRules::hoursFromText(QString::number(rounded, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    if (!comma || *comma != *again)
        std::abort();
    return 0;
}
