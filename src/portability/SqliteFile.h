#pragma once

// The SQLite export: one plain table per record kind plus `quillor_info`,
// readable in any SQL tool, and reading such a file back as an import.
//
// Export builds the database in memory in one transaction and answers its
// bytes (sqlite3_serialize). Import treats the file as hostile: the bytes
// are opened read-only in memory (sqlite3_deserialize) with the defensive
// flag on and schema functions untrusted; only plain tables are read, and
// every value is checked by its storage type against its field (text in a
// number or boolean column fails validation instead of becoming 0).

#include "ImportData.h"

#include <QByteArray>

namespace quillor::portability {

class SqliteFile {
public:
    // The database file's bytes. Throws Error::general on failure.
    static QByteArray write(const RecordsByKind &data, const QString &exportedAt);
    // "quillor-2026-12-15.sqlite"
    static QString fileName(const QString &today);

    // Reads an export back as a parsed import (no settings). Failures are
    // backup-file errors.
    static ParsedImport read(const QByteArray &bytes);
};

} // namespace quillor::portability
