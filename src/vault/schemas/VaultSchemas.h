#pragma once

// Record kinds of the vault: vault items (`vaultItems`: papers with their
// number, holder, issuer, dates and expiry reminder) and attached files
// (`attachments`, shared with appliances and trip bookings).
//
// Fields are addressed by position; each enum follows its schema's field
// order and ends with Count, the number of fields.

#include "Record.h"
#include "Schema.h"

#include <QStringList>

namespace quillor::vault {

namespace VaultItemField {
enum Position : int {
    Id,
    Kind,
    Title,
    Number,
    Holder,
    Issuer,
    IssueDate,
    ExpiryDate,
    RemindDays,
    AttachmentIds,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace AttachmentField {
enum Position : int { Id, Name, Type, Size, DataUrl, CreatedAt, Count };
}

class VaultSchemas {
public:
    static constexpr qint64 AttachmentLimit = 5 * 1024 * 1024;

    static records::Schema item();
    static records::Schema attachment();

    // Fills the `vaultItems` and `attachments` slots of the catalogue.
    static void registerKinds();

    // id, warranty, insurance, certificate, document, other.
    static const QStringList &kinds();
    // The reminder a new item of the kind starts with, in days.
    static int defaultRemindDays(QStringView kind);
};

} // namespace quillor::vault
