/*
 * Declares the two vault schemas and registers them in the catalogue under the store names
 * VaultStore uses. Each schema lists its fields in the order of the matching position enum, so a
 * new field belongs at the same place in both.
 */
#include "VaultSchemas.h"

#include "Catalogue.h"
#include "FieldTypes.h"

namespace quillor::vault {

using records::FieldTypes;
using records::Schema;
using records::Type;

// The schema is built once and returned by value; remindDays accepts 0 to 730 with 30 as its
// default, though createVaultItem fills in the kind's default before validation.
Schema VaultSchemas::item()
{
    // The two dates may be left out or null: either way the item has none,
    // and each form is written back as it came.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "kind", Type::choice(kinds()) },
        { "title", FieldTypes::name(120, QStringLiteral("Give it a name.")) },
        { "number", FieldTypes::trimmedText(80) },
        { "holder", FieldTypes::trimmedText(80) },
        { "issuer", FieldTypes::trimmedText(120) },
        { "issueDate", Type::date().optional().nullable() },
        { "expiryDate", Type::date().optional().nullable() },
        { "remindDays", Type::integer().range(0, 730).withDefault(30) },
        { "attachmentIds", FieldTypes::links() },
        { "notes", FieldTypes::trimmedText(4000) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

// size is capped at AttachmentLimit, the same limit attachBytes enforces, and the name and type
// limits match the trimming there.
Schema VaultSchemas::attachment()
{
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", Type::text().max(200) },
        { "type", Type::text().max(120) },
        { "size", Type::integer().range(0, double(AttachmentLimit)) },
        { "dataUrl", FieldTypes::dataAddress() },
        { "createdAt", Type::timestamp() },
    };
    return schema;
}

void VaultSchemas::registerKinds()
{
    // These names must match the store names given in VaultStore's storeKinds.
    records::Catalogue::registerSchema(u"vaultItems", item());
    records::Catalogue::registerSchema(u"attachments", attachment());
}

const QStringList &VaultSchemas::kinds()
{
    // The kind field is a choice among exactly these six, and this order is the order they are
    // offered in.
    static const QStringList list { QStringLiteral("id"), QStringLiteral("warranty"),
        QStringLiteral("insurance"), QStringLiteral("certificate"), QStringLiteral("document"),
        QStringLiteral("other") };
    return list;
}

// "id" starts at 180 days, "certificate" at 60, and every other kind, unknown ones included, at
// 30.
int VaultSchemas::defaultRemindDays(QStringView kind)
{
    if (kind == u"id")
        return 180;
    if (kind == u"certificate")
        return 60;
    return 30;
}

} // namespace quillor::vault
