#pragma once

// Where the server keeps the encrypted sync data: per record address the
// latest wire item, the wrapped key's transport form, and two counters that
// only ever grow (the pull cursor and the vault's version).
//
// Two back ends implement it: SqliteSyncStore (one file in DATA_DIR, the
// default) and PostgresSyncStore (DATABASE_URL, shared by several server
// processes). Both give every accepted item the next number of one sequence
// while holding the single write lock, so the order of the numbers is the
// order of the commits and a pull never skips an item that commits later.
// Failures throw quillor::Error (kind Storage).

#include "WireFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillor::server {

struct StoredVault {
    std::string json; // the transport form exactly as it was put
    int64_t updatedAt = 0;
};

struct PushResult {
    size_t accepted = 0;
    // The server's copies of records whose pushed copy was not newer.
    std::vector<WireItem> current;
};

// A pull page ends early, with `more`, once its items hold this many bytes
// of iv and data (about 11 MB as Base64 in the answer): records carrying
// files would otherwise make a page of 500 items gigabytes large. A single
// item larger than that still makes a page of its own.
inline constexpr size_t PullPageBytes = 8u * 1024 * 1024;

struct PullPage {
    std::vector<WireItem> items;
    int64_t cursor = 0;
    bool more = false;
};

class SyncStore {
public:
    virtual ~SyncStore() = default;

    virtual std::optional<StoredVault> vault() = 0;
    // Stores the wrapped key; its version is max(now, last version + 1), so it
    // grows with every put, also across an erase.
    virtual int64_t putVault(std::string_view json, int64_t nowMs) = 0;
    // Last writer wins per record address, in one transaction: a pushed copy
    // replaces the stored one only when its modifiedAt is greater; otherwise
    // the stored copy goes into `current`.
    virtual PushResult push(const std::vector<WireItem> &items) = 0;
    // Items with a sequence number above `since`, in sequence order.
    virtual PullPage pull(int64_t since, int limit) = 0;
    // Removes every item and the wrapped key; the counters keep their values.
    virtual void eraseEverything() = 0;
    // For the start-up line: what and where, never a password.
    virtual std::string description() const = 0;
};

} // namespace quillor::server
