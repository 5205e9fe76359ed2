/*
 * Gathers an import file's sections kind by kind while a parser feeds it elements, then packs them
 * into a ParsedImport. Each call to notAList or element updates the per-store Section in
 * m_sections and creates it on first use. finish walks the catalogue's import order and turns
 * those sections into data, skip counts and problem texts. It then empties m_sections, so the
 * reader can start over.
 */
#include "SectionReader.h"

#include "Catalogue.h"

namespace quillor::portability {

namespace {

QString capitalised(const QString &label)
{
    return label.isEmpty() ? label : label.left(1).toUpper() + label.mid(1);
}

} // namespace

records::Schema SectionReader::schemaOf(QStringView storeName)
{
    return records::Catalogue::schema(storeName);
}

void SectionReader::notAList(const QString &storeName)
{
    // The flag wins in finish: any records also given for a section marked this way are dropped.
    m_sections[storeName].notList = true;
}

void SectionReader::element(const QString &storeName, const records::Record &record,
                            const records::Issue &issue, int position)
{
    Section &section = m_sections[storeName];
    if (record.isNull()) {
        ++section.skipped;
        // Every invalid element is counted, but only the first five per kind keep a text; finish
        // caps the total again.
        if (section.problems.size() < ProblemLimit) {
            const records::KindInfo *kind = records::Catalogue::find(storeName);
            const QString label = capitalised(kind ? kind->label : storeName);
            // An issue without a path is named "record".
            const QString path = issue.path.isEmpty() ? QStringLiteral("record") : issue.path;
            section.problems.append(QStringLiteral("%1 #%2: %3 is invalid.").arg(label).arg(position).arg(path));
        }
        return;
    }
    const QString id = record.id();
    // Later duplicates are dropped silently: they are neither counted as skipped nor reported.
    if (section.ids.contains(id))
        return;
    section.ids.insert(id);
    section.records.append(record);
}

ParsedImport SectionReader::finish(std::optional<settings::Settings> settings, std::optional<QString> exportedAt)
{
    ParsedImport parsed;
    parsed.settings = std::move(settings);
    parsed.exportedAt = std::move(exportedAt);
    int listed = 0;
    // Sections named outside the import order are never read out, whatever they hold.
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        auto it = m_sections.find(kind.storeName);
        if (it == m_sections.end())
            continue;
        Section &section = *it;
        if (section.notList) {
            parsed.problems.append(
                QStringLiteral("The %1 section is not a list and was ignored.").arg(kind.label));
            parsed.unreadableSections.append(kind.storeName);
            // A not-a-list text is always added and counts toward the limit, so it can push out
            // record problems of later kinds.
            ++listed;
            continue;
        }
        for (const QString &problem : std::as_const(section.problems)) {
            // Once five texts are listed, later record problems are left out, but later not-a-list
            // texts are still added.
            if (listed >= ProblemLimit)
                break;
            parsed.problems.append(problem);
            ++listed;
        }
        if (section.skipped > 0)
            parsed.skipped.insert(kind.storeName, section.skipped);
        // A section whose elements were all invalid still gets an empty data entry.
        parsed.data.insert(kind.storeName, std::move(section.records));
    }
    m_sections.clear();
    return parsed;
}

int ParsedImport::skippedTotal() const
{
    int total = 0;
    for (int count : skipped)
        total += count;
    return total;
}

int ParsedImport::recordCount() const
{
    int total = 0;
    for (const auto &list : data)
        total += int(list.size());
    return total;
}

} // namespace quillor::portability
