/*
 * Compares a parsed import file with the records the device holds, kind by kind in the catalogue's
 * import order, and builds the texts that describe the result. planImport indexes each kind's
 * current records by id and sorts every incoming record into added, updated or unchanged. In
 * replace mode it also counts the current ids the file lacks as removed. The totals sum the
 * per-kind counts, and the importTexts helpers turn store names and counts into labels through the
 * catalogue.
 */
#include "ImportPlan.h"

#include "Catalogue.h"

#include <QSet>

namespace quillor::portability {

namespace {

// Gives the record's last edit time as text: updatedAt when set, else createdAt, else an empty
// string. Callers compare these with plain string order, which matches time order only for ISO
// timestamps of one form. An empty string sorts below any other text, so in merge a file record
// with neither stamp never replaces a current one.
QString editTime(const records::Record &record)
{
    const records::Value &updated = record.value(u"updatedAt");
    if (!updated.isEmptyValue())
        return updated.toString();
    const records::Value &created = record.value(u"createdAt");
    if (!created.isEmptyValue())
        return created.toString();
    return QString();
}

} // namespace

ImportPlan planImport(const RecordsByKind &current, const ParsedImport &parsed, ImportMode mode)
{
    ImportPlan plan;
    plan.mode = mode;
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        const QString &store = kind.storeName;
        const QList<records::Record> existing = current.value(store);
        // A replace skips an unreadable kind before looking at its records, so the kind gets no
        // writes and no counts and is only listed in keep.
        if (mode == ImportMode::Replace && parsed.unreadableSections.contains(store)) {
            plan.keep.append(store);
            continue;
        }
        const QList<records::Record> incoming = parsed.data.value(store);
        // A kind that is empty on both sides adds no entry to write or counts.
        if (existing.isEmpty() && incoming.isEmpty())
            continue;
        // Current records by id; if two share an id, the later one in the list is the one compared
        // against.
        QHash<QString, records::Record> byId;
        byId.reserve(existing.size());
        for (const records::Record &record : existing)
            byId.insert(record.id(), record);

        KindCounts counts;
        QList<records::Record> write;
        QSet<QString> incomingIds;
        for (const records::Record &record : incoming) {
            const QString id = record.id();
            incomingIds.insert(id);
            const auto found = byId.constFind(id);
            if (found == byId.constEnd()) {
                ++counts.added;
                write.append(record);
                continue;
            }
            // Replace takes every matching incoming record. Merge takes one only when its edit
            // time is strictly later, so equal times keep the device's copy.
            const bool take = mode == ImportMode::Replace || editTime(record) > editTime(*found);
            if (!take) {
                ++counts.unchanged;
                continue;
            }
            // A taken record is written even when identical; the JSON comparison only decides
            // whether it counts as updated or as unchanged.
            if (record.toJson() != found->toJson())
                ++counts.updated;
            else
                ++counts.unchanged;
            write.append(record);
        }
        // Only replace removes anything. Each current id missing from the file counts once, and
        // the plan carries only this count, not a list of ids.
        if (mode == ImportMode::Replace) {
            for (const records::Record &record : existing) {
                if (!incomingIds.contains(record.id()))
                    ++counts.removed;
            }
        }
        if (!write.isEmpty())
            plan.write.insert(store, write);
        // A kind gets a counts entry only when something was counted; for example, a merge of a
        // kind the file leaves empty adds none.
        if (counts.added || counts.updated || counts.unchanged || counts.removed)
            plan.counts.insert(store, counts);
    }
    return plan;
}

// Sums over the kinds that have counts; kinds without an entry add nothing.
int ImportPlan::totalAdded() const
{
    int total = 0;
    for (const KindCounts &c : counts)
        total += c.added;
    return total;
}

int ImportPlan::totalUpdated() const
{
    int total = 0;
    for (const KindCounts &c : counts)
        total += c.updated;
    return total;
}

int ImportPlan::totalRemoved() const
{
    int total = 0;
    for (const KindCounts &c : counts)
        total += c.removed;
    return total;
}

namespace importTexts {

// A store name outside the catalogue comes back as it stands, whatever the count; a count of 0
// takes the plural label.
QString label(const QString &storeName, int count)
{
    const records::KindInfo *kind = records::Catalogue::find(storeName);
    if (!kind)
        return storeName;
    return count == 1 ? kind->singular : kind->label;
}

QString kindTitle(const QString &storeName)
{
    // Any count other than 1 picks the plural label; 2 is used here only to get that form.
    const QString text = label(storeName, 2);
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QString items(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString merged(const ImportPlan &plan)
{
    const int added = plan.totalAdded();
    const int updated = plan.totalUpdated();
    // The noun agrees with new plus updated: 1 new and 0 updated gives "item", while 0 and 0 gives
    // "items".
    return QStringLiteral("Imported %1 new and %2 updated %3")
        .arg(added)
        .arg(updated)
        .arg(added + updated == 1 ? QStringLiteral("item") : QStringLiteral("items"));
}

QString restored(const ParsedImport &parsed)
{
    QStringList entries;
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        // Counts what the file holds per kind, not what the plan writes, so records the plan
        // leaves unchanged are still counted.
        const int count = int(parsed.data.value(kind.storeName).size());
        if (count > 0)
            entries.append(QString::number(count) + QLatin1Char(' ') + label(kind.storeName, count));
    }
    QString list;
    // Joins with "and" before the last entry, so three entries a, b and c read "a, b and c".
    if (entries.isEmpty())
        list = QStringLiteral("nothing");
    else if (entries.size() == 1)
        list = entries.first();
    else
        list = entries.mid(0, entries.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + entries.last();
    return QStringLiteral("Restored ") + list;
}

} // namespace importTexts

} // namespace quillor::portability
