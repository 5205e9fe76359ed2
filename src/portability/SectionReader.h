#pragma once

// Collects the records of an import file's data sections, kind by kind, as
// the backup rules ask: each element validated leniently with its kind's
// schema, invalid ones skipped and counted, repeated ids dropped (the first
// one stays), and the problems listed in catalogue order: at most five
// record problems ("Tasks #3: dueDate is invalid.") plus one text for each
// section that was not a list.

#include "ImportData.h"

#include "Issue.h"

#include <QSet>

namespace quillor::portability {

class SectionReader {
public:
    static constexpr int ProblemLimit = 5;

    // The kind's schema, or a null one for a name outside the catalogue or a
    // kind without a schema (its section is then not read).
    static records::Schema schemaOf(QStringView storeName);

    // The section of this kind was present but not a list.
    void notAList(const QString &storeName);
    // One element of a section, at 1-based position: a valid record, or a
    // null one with its issue.
    void element(const QString &storeName, const records::Record &record, const records::Issue &issue,
                 int position);

    ParsedImport finish(std::optional<settings::Settings> settings, std::optional<QString> exportedAt);

private:
    struct Section {
        bool notList = false;
        QList<records::Record> records;
        QSet<QString> ids;
        int skipped = 0;
        QStringList problems; // the first few record problems of this kind
    };
    QHash<QString, Section> m_sections;
};

} // namespace quillor::portability
