#pragma once

// The bodies the sync server reads and the items it answers with.
//
// A wire item is one record's latest copy: its store and id, the stored
// row's IV and ciphertext (raw bytes here, Base64 on the wire), whether it is
// a deletion, the change time in milliseconds and the device that made it.
// Every reader checks the whole body before anything is stored and names the
// first bad item in its message ("items[3].iv must be 12 bytes in Base64."),
// so a rejected request changes nothing.

#include <QByteArray>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillor::server {

// Record ids and device ids: at most this many UTF-16 code units.
inline constexpr size_t MaxIdLength = 200;
// Change times: milliseconds from 1970 up to the last moment a JavaScript
// date can hold (the year 275760).
inline constexpr int64_t MaxModifiedAt = 8'640'000'000'000'000;
// Cursors and vault versions stay exact in a JavaScript number.
inline constexpr int64_t MaxSafeInteger = 9'007'199'254'740'991;

struct WireItem {
    std::string table;
    std::string id;
    std::string iv; // 12 bytes; empty for a deletion
    std::string data; // ciphertext followed by the 16-byte tag; empty for a deletion
    bool deleted = false;
    int64_t modifiedAt = 0;
    std::string device;
};

struct MirrorUpsert {
    std::string table;
    std::string id;
    std::string json; // the decrypted record, compact JSON text of an object
};

struct MirrorDelete {
    std::string table;
    std::string id;
};

struct MirrorRequest {
    std::vector<MirrorUpsert> upserts;
    std::vector<MirrorDelete> deletes;
    bool replaceAll = false;
};

// A request the server refuses with 400; the message is the answer's `error`.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// {"items": [wire item, ...]}. Throws BadRequest.
std::vector<WireItem> parsePushBody(std::string_view body);
// {"upserts": [{table, id, data}], "deletes": [{table, id}], "replaceAll": bool}.
// Throws BadRequest.
MirrorRequest parseMirrorBody(std::string_view body);
// The wrapped key's transport form {v, salt, iterations, iv, wrapped}; it is
// stored as the very bytes received. Throws BadRequest.
void checkVaultBody(std::string_view body);

// The store names a wire item may carry, in their fixed order.
const std::vector<std::string> &storeNames();
bool isStoreName(std::string_view name);

// Length of UTF-8 text in UTF-16 code units (the unit every text limit counts).
size_t utf16Length(std::string_view utf8);

// One wire item as compact JSON, members in their wire order, written with
// the canonical writer.
void appendItemJson(QByteArray &out, const WireItem &item);
// A JSON string (quotes included) for UTF-8 text.
void appendJsonString(QByteArray &out, std::string_view utf8);

} // namespace quillor::server
