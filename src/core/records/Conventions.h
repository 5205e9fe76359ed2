#pragma once

// What every record kind shares: random UUID ids and the createdAt/updatedAt
// moments ("yyyy-MM-ddTHH:mm:ss.sssZ", UTC, from the injected clock).

#include "Record.h"

#include "Clock.h"

#include <QString>

namespace quillor::records {

class Conventions
{
public:
    // A random UUID, RFC 4122 version 4: lower-case hexadecimal with hyphens.
    static QString newId();
    static bool isUuid(QStringView text);

    // Sets createdAt and updatedAt (the fields the schema has) to now.
    static void stampCreated(Record &record, const Clock &clock);
    // Sets updatedAt (when the schema has it) to now.
    static void stampUpdated(Record &record, const Clock &clock);
};

} // namespace quillor::records
