#pragma once

// The tables of the spreadsheet export, one function per file: its header
// and rows written with a CsvWriter.

#include "CsvWriter.h"

#include "Record.h"

#include <QList>

#include <functional>
#include <optional>

namespace quillor::csv {

class CsvTables {
public:
    // The name of a linked file by id: nullopt when no such file exists.
    using FileName = std::function<std::optional<QString>(const QString &id)>;

    // Education activities, by date ascending (then as given): "Date",
    // "Activity", "Provider", "Category", "Hours" (two decimals, like an
    // amount), "Certificate" (the file's name, "yes" when linked but gone,
    // empty without one), "Notes".
    static void peActivities(CsvWriter &writer, const QList<records::Record> &activities, const FileName &fileName);
};

} // namespace quillor::csv
