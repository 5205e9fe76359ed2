#pragma once

// The in-memory vault key: the one random AES-256 key every record is
// encrypted with.

#include <QByteArray>

#include <memory>

namespace quillor::crypto {

// A non-exportable handle on the vault key. It never hands out its bytes: the
// one copy lives in its own page of memory, locked against swapping and kept
// out of core dumps where the system allows, and is wiped on destruction.
// Copying is impossible; share it through std::shared_ptr (VaultKeyPtr).
class VaultKey
{
public:
    ~VaultKey();
    VaultKey(const VaultKey &) = delete;
    VaultKey &operator=(const VaultKey &) = delete;

    // Takes 32 raw key bytes and overwrites the caller's buffer with zeros
    // (also when it throws, a General error, because the size is wrong). A
    // buffer shared with another QByteArray is not written through: only the
    // caller's own copy is dropped.
    static std::shared_ptr<VaultKey> fromRawBytes(QByteArray &raw);

    // True when both handles hold the same key (constant time).
    bool sameKeyAs(const VaultKey &other) const;

private:
    VaultKey();
    struct Private;
    std::unique_ptr<Private> d;
    friend struct KeyAccess;
};

using VaultKeyPtr = std::shared_ptr<const VaultKey>;

} // namespace quillor::crypto
