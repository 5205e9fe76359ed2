/*
 * Wraps one OpenSSL AES-256-GCM context whose cipher and key are set at construction and reused;
 * each encrypt or decrypt only sets a new IV. Associated data and text are fed in chunks of at
 * most 2^30 bytes, because the update calls take int lengths. encrypt writes ciphertext then tag
 * into a buffer of length + 16 bytes and throws on failure. decrypt takes the tag from the end of
 * its input, returns false on any failure and wipes its output. The context is freed in the
 * destructor.
 */
#include "GcmContext.h"

#include "CryptoParameters.h"
#include "CryptoSupport.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>

namespace quillor::crypto::detail {

namespace {

// EVP_*Update takes int lengths; larger inputs (big sealed backups) go in chunks.
constexpr qsizetype MaxChunk = qsizetype(1) << 30;

bool feedAad(EVP_CIPHER_CTX *ctx, const char *aad, qsizetype aadLength, bool encrypting)
{
    // With aadLength 0, as for wrapped keys, the loop never runs and aad is never read.
    for (qsizetype done = 0; done < aadLength;) {
        const int chunk = int(std::min(MaxChunk, aadLength - done));
        int written = 0;
        const auto *in = reinterpret_cast<const unsigned char *>(aad + done);
        // A null output pointer tells OpenSSL the bytes are associated data, not text to encrypt.
        const int ok = encrypting ? EVP_EncryptUpdate(ctx, nullptr, &written, in, chunk)
                                  : EVP_DecryptUpdate(ctx, nullptr, &written, in, chunk);
        if (ok != 1)
            return false;
        done += chunk;
    }
    return true;
}

} // namespace

GcmContext::GcmContext(const unsigned char *key)
    : m_ctx(EVP_CIPHER_CTX_new())
{
    // Only cipher and key here; each call supplies its IV.
    if (!m_ctx || EVP_EncryptInit_ex(m_ctx, EVP_aes_256_gcm(), nullptr, key, nullptr) != 1) {
        // EVP_CIPHER_CTX_free does nothing on null, so this covers both a failed allocation and a
        // failed init.
        EVP_CIPHER_CTX_free(m_ctx);
        throw unavailableError();
    }
}

GcmContext::~GcmContext()
{
    // Frees and wipes the key schedule.
    EVP_CIPHER_CTX_free(m_ctx);
}

void GcmContext::encrypt(const unsigned char *iv, const char *plaintext, qsizetype length,
                         const char *aad, qsizetype aadLength, char *out)
{
    // Key and cipher stay from the constructor; only the IV is set anew (the
    // default GCM IV length is 12 bytes).
    bool ok = EVP_EncryptInit_ex(m_ctx, nullptr, nullptr, nullptr, iv) == 1
        && feedAad(m_ctx, aad, aadLength, true);
    auto *o = reinterpret_cast<unsigned char *>(out);
    qsizetype produced = 0;
    for (qsizetype done = 0; ok && done < length;) {
        // Example: 3 GiB of plaintext goes in three chunks of 2^30 bytes.
        const int chunk = int(std::min(MaxChunk, length - done));
        int written = 0;
        ok = EVP_EncryptUpdate(m_ctx, o + produced, &written,
                               reinterpret_cast<const unsigned char *>(plaintext + done), chunk)
            == 1;
        // The output offset advances by what OpenSSL wrote, not by the input chunk.
        produced += written;
        done += chunk;
    }
    int written = 0;
    ok = ok && EVP_EncryptFinal_ex(m_ctx, o + produced, &written) == 1;
    produced += written;
    // The tag lands right after the ciphertext, at out + length.
    ok = ok && produced == length
        && EVP_CIPHER_CTX_ctrl(m_ctx, EVP_CTRL_GCM_GET_TAG, TagLength, o + length) == 1;
    if (!ok) {
        // The whole buffer, tag included, is cleared so no partial output is left.
        OPENSSL_cleanse(out, size_t(length + TagLength));
        throw unavailableError();
    }
}

bool GcmContext::decrypt(const unsigned char *iv, const char *data, qsizetype dataLength,
                         const char *aad, qsizetype aadLength, char *out)
{
    // Too short to hold a tag: refused without touching out.
    if (dataLength < TagLength)
        return false;
    const qsizetype length = dataLength - TagLength;
    unsigned char tag[TagLength];
    // A local copy gives the non-const pointer EVP_CIPHER_CTX_ctrl takes, since data is const.
    std::copy_n(reinterpret_cast<const unsigned char *>(data + length), TagLength, tag);

    bool ok = EVP_DecryptInit_ex(m_ctx, nullptr, nullptr, nullptr, iv) == 1
        && feedAad(m_ctx, aad, aadLength, false);
    auto *o = reinterpret_cast<unsigned char *>(out);
    qsizetype produced = 0;
    for (qsizetype done = 0; ok && done < length;) {
        const int chunk = int(std::min(MaxChunk, length - done));
        int written = 0;
        ok = EVP_DecryptUpdate(m_ctx, o + produced, &written,
                               reinterpret_cast<const unsigned char *>(data + done), chunk)
            == 1;
        produced += written;
        done += chunk;
    }
    // The expected tag must be set before DecryptFinal, which is where authentication is decided.
    ok = ok && EVP_CIPHER_CTX_ctrl(m_ctx, EVP_CTRL_GCM_SET_TAG, TagLength, tag) == 1;
    int written = 0;
    ok = ok && EVP_DecryptFinal_ex(m_ctx, o + produced, &written) == 1;
    produced += written;
    ok = ok && produced == length;
    if (!ok && length > 0) {
        // GCM hands out plaintext before the tag is checked; none of it may
        // survive a failed authentication.
        OPENSSL_cleanse(out, size_t(length));
    }
    return ok;
}

} // namespace quillor::crypto::detail
