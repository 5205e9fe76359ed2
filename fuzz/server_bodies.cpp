// quillor-server's readers of request bodies: push, readable copy and the
// wrapped key. The first byte picks the reader, the rest is the body. A
// push body that is accepted must also come back unchanged through the
// answer writer and the reader again.
#include "WireFormat.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quillor::server;

namespace {

bool sameItem(const WireItem &a, const WireItem &b)
{
    return a.table == b.table && a.id == b.id && a.iv == b.iv && a.data == b.data
        && a.deleted == b.deleted && a.modifiedAt == b.modifiedAt && a.device == b.device;
}

void roundTrip(const std::vector<WireItem> &items)
{
    QByteArray json("{\"items\":[");
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            json.append(',');
        appendItemJson(json, items[i]);
    }
    json.append("]}");
    const std::vector<WireItem> again
        = parsePushBody(std::string_view(json.constData(), size_t(json.size())));
    if (again.size() != items.size())
        std::abort();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!sameItem(items[i], again[i]))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view body(reinterpret_cast<const char *>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0:
            roundTrip(parsePushBody(body));
            break;
        case 1:
            parseMirrorBody(body);
            break;
        default:
            checkVaultBody(body);
            break;
        }
    } catch (const BadRequest &) {
    }
    return 0;
}
