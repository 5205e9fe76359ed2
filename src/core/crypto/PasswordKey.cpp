/*
 * Derives the 32-byte AES key with PBKDF2-HMAC-SHA-256 into a fixed array at construction and
 * zeroes that array at destruction, so the key lasts only as long as the object's scope.
 */
#include "PasswordKey.h"

#include "CryptoSupport.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace quillor::crypto::detail {

PasswordKey::PasswordKey(const QString &password, const QByteArray &salt, int iterations)
{
    QByteArray utf8 = password.toUtf8();
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), KeyLength,
                                     m_bytes);
    // The UTF-8 copy is wiped before the result is checked, so the failure path leaves no password
    // bytes behind either.
    wipe(utf8);
    if (ok != 1) {
        OPENSSL_cleanse(m_bytes, sizeof m_bytes);
        throw unavailableError();
    }
}

PasswordKey::~PasswordKey()
{
    OPENSSL_cleanse(m_bytes, sizeof m_bytes);
}

} // namespace quillor::crypto::detail
