#pragma once

// Internal to the crypto library: the only way to the vault key's bytes.
// Nothing outside src/core/crypto includes this header.

#include "VaultKey.h"

#include <memory>

namespace quillor::crypto {

struct KeyAccess
{
    // The 32 key bytes, valid as long as the key lives.
    static const unsigned char *bytes(const VaultKey &key);
    // A new key whose 32 bytes are zero, for the caller to fill in place.
    static std::shared_ptr<VaultKey> blank();
    static unsigned char *mutableBytes(VaultKey &key);
};

} // namespace quillor::crypto
