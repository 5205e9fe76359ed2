/*
 * Converts between change entries and the JSON items of the sync protocol, and reads pull answers.
 * readWireItem marks an item damaged rather than guessing when an item that is not a deletion
 * lacks a well-formed iv or data.
 */
#include "SyncWire.h"

#include <QJsonArray>

namespace quillor::sync {

namespace {

// Strict decoding: a non-string value, or any invalid base64 character, gives nothing rather than
// a partly decoded array.
std::optional<QByteArray> base64(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

PullPage readPullPage(const QJsonObject &answer, qint64 since)
{
    PullPage page;
    page.items = answer.value(QStringLiteral("items")).toArray();
    // A missing or non-integer cursor keeps since, so a pull loop sees no movement.
    page.cursor = answer.value(QStringLiteral("cursor")).toInteger(since);
    page.more = answer.value(QStringLiteral("more")).toBool();
    return page;
}

QJsonObject wireItem(const storage::ChangeEntry &entry, const std::optional<storage::StoredRow> &row,
    const QString &device)
{
    // A change whose row is gone goes out as a deletion even when the entry does not say deleted.
    const bool deleted = entry.deleted || !row;
    QJsonObject item;
    item.insert(QStringLiteral("table"), entry.table);
    item.insert(QStringLiteral("id"), entry.id);
    item.insert(QStringLiteral("iv"), deleted ? QJsonValue() : QJsonValue(QString::fromLatin1(row->iv.toBase64())));
    item.insert(QStringLiteral("data"), deleted ? QJsonValue() : QJsonValue(QString::fromLatin1(row->data.toBase64())));
    item.insert(QStringLiteral("deleted"), deleted);
    item.insert(QStringLiteral("modifiedAt"), entry.at);
    item.insert(QStringLiteral("device"), device);
    return item;
}

WireItem readWireItem(const QJsonObject &object)
{
    WireItem wire;
    wire.item.table = object.value(QStringLiteral("table")).toString();
    wire.item.id = object.value(QStringLiteral("id")).toString();
    wire.item.deleted = object.value(QStringLiteral("deleted")).toBool();
    wire.item.modifiedAt = object.value(QStringLiteral("modifiedAt")).toInteger();
    wire.device = object.value(QStringLiteral("device")).toString();
    // No id means no row to address, so the item is damaged whatever else it carries.
    if (wire.item.id.isEmpty()) {
        wire.damaged = true;
        return wire;
    }
    if (wire.item.deleted)
        return wire;
    // Anything but an explicit deletion must carry a readable row: a damaged
    // item must never delete a record here.
    const std::optional<QByteArray> iv = base64(object.value(QStringLiteral("iv")));
    const std::optional<QByteArray> data = base64(object.value(QStringLiteral("data")));
    // iv must decode to exactly 12 bytes and data to at least 16. If either check fails, the item
    // is marked damaged and item.iv and item.data stay empty.
    if (!iv || !data || iv->size() != 12 || data->size() < 16) {
        wire.damaged = true;
        return wire;
    }
    wire.item.iv = *iv;
    wire.item.data = *data;
    return wire;
}

} // namespace quillor::sync
