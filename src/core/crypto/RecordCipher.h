#pragma once

#include "EncryptedRecord.h"
#include "VaultKey.h"

#include <QByteArray>

#include <memory>

namespace quillor::crypto {

// Record encryption for bulk work (unlock, writes of many rows, import,
// re-encryption): one AES-256-GCM context keyed once and reused for every
// record, which is about three times faster than a context per record, and
// IVs drawn from the secure random source in batches of a few kilobytes, each
// used once. Produces exactly the layout of encryptRecord/decryptRecord, so
// the two can be mixed freely.
//
// Not thread-safe: create one per worker thread. An instance may outlive the
// VaultKey it was made from; it keeps its own key schedule until destroyed.
class RecordCipher
{
public:
    // Throws Error::locked() for a null key.
    explicit RecordCipher(VaultKeyPtr key);
    ~RecordCipher();
    RecordCipher(const RecordCipher &) = delete;
    RecordCipher &operator=(const RecordCipher &) = delete;

    // Encrypts with a fresh IV; contextUtf8 is the associated data (the
    // record address as UTF-8). Throws a General error only when the system's
    // cryptography fails.
    EncryptedRecord encrypt(const QByteArray &plaintext, const QByteArray &contextUtf8);

    // Decrypts a row without copying its fields first. Returns false, with
    // `out` emptied, when the IV is not 12 bytes, the data is shorter than the
    // tag or authentication fails (wrong key, damaged bytes, another context).
    // On success `out` holds the plaintext; its storage is reused when it has
    // room, so a loop can pass the same buffer for every row.
    [[nodiscard]] bool decrypt(const char *iv, qsizetype ivLength, const char *data,
                               qsizetype dataLength, const QByteArray &contextUtf8,
                               QByteArray &out);
    [[nodiscard]] bool decrypt(const EncryptedRecord &record, const QByteArray &contextUtf8,
                               QByteArray &out);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quillor::crypto
