#pragma once

#include "CryptoParameters.h"

#include <QByteArray>
#include <QJsonObject>

namespace quillor::crypto {

// The wrapped key record (meta "vaultKey"): the vault key encrypted under a
// key derived from the user's password. Fields in their documented order.
// On the device the byte fields are kept as raw bytes.
struct WrappedKey
{
    int v = 1;                          // format version; written as 1, never examined
    QByteArray salt;                    // 16 bytes, the PBKDF2 salt
    int iterations = DefaultIterations; // the PBKDF2 iteration count used
    QByteArray iv;                      // 12 bytes
    QByteArray wrapped;                 // 48 bytes: 32 bytes of ciphertext + 16-byte tag, no associated data

    // Transport form (sync wire): the same five members in the same order,
    // byte fields as Base64 text, v and iterations as numbers; v is always 1.
    // The compact JSON text keeps the member order; the QJsonObject (whose
    // keys Qt sorts) is for embedding in a larger message.
    QByteArray toTransportJson() const;
    QJsonObject toTransport() const;

    // Reads the transport form. Anything that is not a well-formed wrapped
    // key (missing or mistyped members, malformed Base64, an iteration count
    // outside 1..MaxIterations) throws Error::wrongPassword(), the error every
    // damaged wrapped key gives. `v` is not examined.
    static WrappedKey fromTransport(const QJsonObject &object);
};

} // namespace quillor::crypto
