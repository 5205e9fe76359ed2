#pragma once

// What the import pipeline passes from step to step: the records of every
// kind keyed by store name, a parsed import file and the plan made from it.

#include "Record.h"
#include "Settings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::portability {

// Records per kind, keyed by store name ("tasks"); a missing key is empty.
using RecordsByKind = QHash<QString, QList<records::Record>>;

// The result of reading any importable file.
struct ParsedImport {
    RecordsByKind data;                       // valid records, without repeated ids
    std::optional<settings::Settings> settings; // repaired, when the file had any
    std::optional<QString> exportedAt;
    QHash<QString, int> skipped;              // invalid records per kind
    // At most five record problems, then one text per section that was not a list.
    QStringList problems;
    // Kinds whose section was there but not a list: their records are unknown,
    // so a replace leaves the current ones alone.
    QStringList unreadableSections;

    int skippedTotal() const;
    int recordCount() const;
};

enum class ImportMode { Merge, Replace };

struct KindCounts {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int removed = 0;
};

struct ImportPlan {
    ImportMode mode = ImportMode::Merge;
    RecordsByKind write;            // what to write per kind
    QHash<QString, KindCounts> counts;
    // Kinds a replace must not clear (their section could not be read).
    QStringList keep;

    int totalAdded() const;
    int totalUpdated() const;
    int totalRemoved() const;
    // True when the plan adds, updates and removes nothing.
    bool isEmpty() const { return totalAdded() == 0 && totalUpdated() == 0 && totalRemoved() == 0; }
};

} // namespace quillor::portability
