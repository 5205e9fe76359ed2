/*
 * Bulk record encryption around one GcmContext keyed once from the vault key. Private owns that
 * context and a batch of random IVs that encrypt takes 12 bytes at a time. Both decrypt overloads
 * go through the pointer form, which checks lengths before touching the cipher and empties the
 * output on any failure.
 */
#include "RecordCipher.h"

#include "CryptoParameters.h"
#include "CryptoSupport.h"
#include "GcmContext.h"
#include "KeyAccess.h"

#include <array>
#include <cstring>

namespace quillor::crypto {

namespace {

// About 4 KB of IVs per draw from the random source.
constexpr std::size_t IvsPerBatch = 341;

} // namespace

struct RecordCipher::Private
{
    explicit Private(const VaultKey &key)
        : gcm(KeyAccess::bytes(key))
    {
    }

    // Each IV of the batch is handed out once, then the batch is refilled.
    const unsigned char *takeIv()
    {
        // With 341 IVs of 12 bytes the array holds 4092 bytes; nextIv reaching that size means
        // every IV has been handed out, so the whole batch is drawn again.
        if (nextIv == ivs.size()) {
            detail::fillRandom(ivs.data(), ivs.size());
            nextIv = 0;
        }
        const unsigned char *iv = ivs.data() + nextIv;
        nextIv += IvLength;
        return iv;
    }

    detail::GcmContext gcm;
    std::array<unsigned char, IvsPerBatch * IvLength> ivs{};
    std::size_t nextIv = IvsPerBatch * IvLength; // empty: the first encryption fills it
};

RecordCipher::RecordCipher(VaultKeyPtr key)
{
    if (!key)
        throw Error::locked();
    d = std::make_unique<Private>(*key);
}

RecordCipher::~RecordCipher() = default;

EncryptedRecord RecordCipher::encrypt(const QByteArray &plaintext, const QByteArray &contextUtf8)
{
    const unsigned char *iv = d->takeIv();
    EncryptedRecord record;
    // The IV is copied out now, because a later refill overwrites the batch slot this pointer
    // refers to.
    record.iv = QByteArray(reinterpret_cast<const char *>(iv), IvLength);
    record.data = QByteArray(plaintext.size() + TagLength, Qt::Uninitialized);
    d->gcm.encrypt(iv, plaintext.constData(), plaintext.size(), contextUtf8.constData(),
                   contextUtf8.size(), record.data.data());
    return record;
}

bool RecordCipher::decrypt(const char *iv, qsizetype ivLength, const char *data,
                           qsizetype dataLength, const QByteArray &contextUtf8, QByteArray &out)
{
    // Checked before resizing: a dataLength below 16 would make the plaintext size negative.
    if (ivLength != IvLength || dataLength < TagLength || !iv || !data) {
        out.clear();
        return false;
    }
    // Resizing keeps the buffer's existing capacity, so a caller that passes the same out for
    // every row avoids a reallocation per record.
    out.resize(dataLength - TagLength);
    const bool ok = d->gcm.decrypt(reinterpret_cast<const unsigned char *>(iv), data, dataLength,
                                   contextUtf8.constData(), contextUtf8.size(), out.data());
    if (!ok)
        out.clear();
    return ok;
}

bool RecordCipher::decrypt(const EncryptedRecord &record, const QByteArray &contextUtf8,
                           QByteArray &out)
{
    return decrypt(record.iv.constData(), record.iv.size(), record.data.constData(),
                   record.data.size(), contextUtf8, out);
}

} // namespace quillor::crypto
