#pragma once

// The wrapped vault key as a meta value ("vaultKey", "pendingVaultKey"): a
// map with the members v, salt, iterations, iv, wrapped in this order, the
// byte fields as raw bytes.

#include "Crypto.h"

#include <QCborValue>

#include <optional>

namespace quillor::storage {

QCborValue wrappedKeyToMeta(const crypto::WrappedKey &key);
// Nothing when the value is not a wrapped key record (missing members, wrong
// types or byte lengths).
std::optional<crypto::WrappedKey> wrappedKeyFromMeta(const QCborValue &value);

} // namespace quillor::storage
