/*
 * Writes an activities sheet for the CSV export: a header row, then one row per activity in date
 * order. The certificate column shows the attached file's name when the lookup can give it.
 */
#include "CsvTables.h"

#include "GrowthSchemas.h"

#include <algorithm>

namespace quillor::csv {

using records::Record;
namespace AF = growth::ActivityField;

void CsvTables::peActivities(CsvWriter &writer, const QList<Record> &activities, const FileName &fileName)
{
    writer.addRow(QStringList { QStringLiteral("Date"), QStringLiteral("Activity"), QStringLiteral("Provider"),
                                QStringLiteral("Category"), QStringLiteral("Hours"), QStringLiteral("Certificate"),
                                QStringLiteral("Notes") });
    // Sorts a copy, so the caller's list is left as it is. Dates compare as strings, and the
    // stable sort keeps store order for activities on the same date.
    QList<Record> rows = activities;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Record &a, const Record &b) { return a.text(AF::Date) < b.text(AF::Date); });
    for (const Record &activity : rows) {
        QString certificate;
        const QString fileId = activity.text(AF::CertificateFileId);
        // With no certificate the column stays empty. Otherwise it shows the file name if a lookup
        // is set and finds one, else "yes".
        if (!fileId.isEmpty()) {
            const std::optional<QString> name = fileName ? fileName(fileId) : std::nullopt;
            certificate = name ? *name : QStringLiteral("yes");
        }
        // Hours are written through the writer's amount formatting, not as raw number text.
        writer.addRow(QVariantList { activity.text(AF::Date), activity.text(AF::Activity), activity.text(AF::Provider),
                                     activity.text(AF::Category), writer.amountOf(activity.number(AF::Hours)),
                                     certificate, activity.text(AF::Notes) });
    }
}

} // namespace quillor::csv
