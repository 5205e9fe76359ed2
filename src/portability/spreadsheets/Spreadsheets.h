#pragma once

// The spreadsheet files of the Backup & export page: one CSV file per
// module, with readable columns (names of linked records instead of ids,
// labels instead of codes, amounts in currency units), written with the
// CSV writer in the user's number format.
//
// Plain data in, bytes out: the page takes a snapshot on the GUI thread and
// builds the file on a worker thread.

#include "ImportData.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillor::portability {

struct SpreadsheetFile {
    QString key;   // the kind's store name, also the file name's key
    QString label; // "Tasks", "Checklist history", ...
};

class Spreadsheets {
public:
    // The files in the order the page lists them.
    static const QList<SpreadsheetFile> &files();
    // The file's label, or empty for a key not listed.
    static QString label(const QString &key);
    // The number of rows the file would have (one per record of its kind).
    static int rowCount(const RecordsByKind &data, const QString &key);
    // The whole file. `decimalSeparator` is the number locale's decimal mark:
    // "," gives semicolon-separated columns with decimal commas.
    static QByteArray build(const RecordsByKind &data, const QString &key, const QString &decimalSeparator);
};

} // namespace quillor::portability
