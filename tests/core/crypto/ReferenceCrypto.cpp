/*
 * Computes PBKDF2-HMAC-SHA256, AES-256-GCM sealing and opening, and random bytes directly through
 * OpenSSL's EVP and RAND calls, so the tests can check the library against a separate computation.
 * Each OpenSSL result goes through require, which throws std::runtime_error on failure. That
 * exception is not a quillor::Error, so errorOf lets it propagate. Sealing writes the ciphertext
 * followed by a 16-byte tag, and opening splits that same layout apart.
 */
#include "ReferenceCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace quillor::crypto::reference {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

unsigned char *bytes(QByteArray &array)
{
    return reinterpret_cast<unsigned char *>(array.data());
}

void require(bool ok)
{
    if (!ok)
        throw std::runtime_error("OpenSSL call failed in the reference implementation");
}

} // namespace

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    require(PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), bytes(salt),
                              int(salt.size()), iterations, EVP_sha256(), length, bytes(out))
            == 1);
    return out;
}

QByteArray gcmEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext,
                      const QByteArray &aad)
{
    // Only AES-256 keys and 12-byte IVs are accepted. Other sizes throw here instead of being
    // encrypted.
    require(key.size() == 32 && iv.size() == 12);
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    require(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) == 1);
    int length = 0;
    // Associated data is fed in with a null output buffer, so it is authenticated but adds no
    // ciphertext. Empty AAD skips the call.
    if (!aad.isEmpty())
        require(EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(aad), int(aad.size())) == 1);
    // For a 32-byte plaintext this gives 32 + 16 = 48 bytes, and the tag fills the last 16.
    QByteArray out(plaintext.size() + 16, '\0');
    int produced = 0;
    if (!plaintext.isEmpty()) {
        require(EVP_EncryptUpdate(ctx.get(), bytes(out), &produced, bytes(plaintext),
                                  int(plaintext.size()))
                == 1);
    }
    require(EVP_EncryptFinal_ex(ctx.get(), bytes(out) + produced, &length) == 1);
    // GCM emits every ciphertext byte during update, so this checks that the final call added
    // nothing past the plaintext length.
    require(produced + length == plaintext.size());
    require(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, bytes(out) + plaintext.size())
            == 1);
    return out;
}

std::optional<QByteArray> gcmDecrypt(const QByteArray &key, const QByteArray &iv,
                                     const QByteArray &data, const QByteArray &aad)
{
    // Sizes that cannot form a valid record return nothing instead of throwing. Fewer than 16
    // bytes leaves no room for the tag.
    if (key.size() != 32 || iv.size() != 12 || data.size() < 16)
        return std::nullopt;
    const qsizetype cipherLength = data.size() - 16;
    QByteArray tag = data.right(16);
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    require(EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) == 1);
    int length = 0;
    if (!aad.isEmpty())
        require(EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(aad), int(aad.size())) == 1);
    QByteArray out(cipherLength, '\0');
    int produced = 0;
    if (cipherLength > 0) {
        require(EVP_DecryptUpdate(ctx.get(), bytes(out), &produced, bytes(data), int(cipherLength))
                == 1);
    }
    // The expected tag has to be set before the final call, because that call is where the
    // comparison happens.
    require(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, bytes(tag)) == 1);
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(out) + produced, &length) != 1)
        return std::nullopt;
    return out;
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, '\0');
    require(RAND_bytes(bytes(out), count) == 1);
    return out;
}

} // namespace quillor::crypto::reference
