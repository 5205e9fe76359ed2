// The sync client's reading of the server's pull and push answers: any
// text as a page of wire items. An item read as a row to write must carry a
// 12-byte IV, a ciphertext with its tag and an id; one that is no explicit
// deletion must never come out as a deletion. Readable items survive the
// way back to the wire and in again.
#include "SyncWire.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

using namespace quillor::sync;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const PullPage page = readPullPage(document.object(), 7);
    if (!document.object().contains(QStringLiteral("cursor")) && page.cursor != 7)
        std::abort();
    for (const QJsonValue &value : page.items) {
        const QJsonObject object = value.toObject();
        const WireItem wire = readWireItem(object);
        if (wire.damaged)
            continue;
        const bool saidDeleted = object.value(QStringLiteral("deleted")).toBool();
        if (wire.item.deleted != saidDeleted || wire.item.id.isEmpty())
            std::abort();
        if (wire.item.deleted)
            continue;
        if (wire.item.iv.size() != 12 || wire.item.data.size() < 16)
            std::abort();
        const quillor::storage::ChangeEntry entry { wire.item.table + QLatin1Char(':') + wire.item.id, wire.item.table,
            wire.item.id, false, wire.item.modifiedAt };
        const WireItem again
            = readWireItem(wireItem(entry, quillor::storage::StoredRow { wire.item.id, wire.item.iv, wire.item.data },
                wire.device));
        if (again.damaged || again.item.iv != wire.item.iv || again.item.data != wire.item.data
            || again.item.id != wire.item.id || again.item.modifiedAt != wire.item.modifiedAt)
            std::abort();
    }
    return 0;
}
