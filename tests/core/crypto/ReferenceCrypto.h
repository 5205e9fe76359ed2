#pragma once

// A second, independent implementation of the documented primitives, written
// straight on OpenSSL and knowing nothing of the crypto library. Tests use it
// to read what the library writes and to write what the library must read,
// from the documented byte layouts alone.

#include <QByteArray>

#include <optional>

namespace quillor::crypto::reference {

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// AES-256-GCM with a 12-byte IV; the result is ciphertext || 16-byte tag.
QByteArray gcmEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext,
                      const QByteArray &aad);
// Nothing when authentication fails.
std::optional<QByteArray> gcmDecrypt(const QByteArray &key, const QByteArray &iv,
                                     const QByteArray &data, const QByteArray &aad);

QByteArray randomBytes(int count);

} // namespace quillor::crypto::reference
