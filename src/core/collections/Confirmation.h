#pragma once

#include <QString>

namespace quillor::collections {

// A typed confirmation (erasing this device, erasing the server copy) is
// accepted when the text, trimmed and upper-cased, is "ERASE".
inline bool isEraseConfirmation(const QString &typed)
{
    return typed.trimmed().toUpper() == QLatin1String("ERASE");
}

} // namespace quillor::collections
