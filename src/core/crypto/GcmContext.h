#pragma once

// Internal: one AES-256-GCM context, keyed once and then used for any number
// of encryptions and decryptions (each with its own IV). Keeping the context
// spares the key schedule and cipher set-up per record.

#include <QtGlobal>

struct evp_cipher_ctx_st;

namespace quillor::crypto::detail {

class GcmContext
{
public:
    // key: 32 bytes. Throws unavailableError() when OpenSSL cannot set up AES-256-GCM.
    explicit GcmContext(const unsigned char *key);
    ~GcmContext();
    GcmContext(const GcmContext &) = delete;
    GcmContext &operator=(const GcmContext &) = delete;

    // Writes ciphertext || tag (length + 16 bytes) to out. iv: 12 bytes.
    void encrypt(const unsigned char *iv, const char *plaintext, qsizetype length,
                 const char *aad, qsizetype aadLength, char *out);

    // data: ciphertext || tag, at least 16 bytes; out receives dataLength - 16
    // bytes. Returns false on authentication failure, with out wiped.
    [[nodiscard]] bool decrypt(const unsigned char *iv, const char *data, qsizetype dataLength,
                               const char *aad, qsizetype aadLength, char *out);

private:
    evp_cipher_ctx_st *m_ctx = nullptr;
};

} // namespace quillor::crypto::detail
