/*
 * Implements the vault key and record operations on three helpers. PasswordKey derives a key from
 * a password, salt and count, GcmContext runs AES-256-GCM under one key, and KeyAccess gives this
 * code blank VaultKey handles and their byte pointers. Every wrap goes through wrapBytes, which
 * draws a fresh salt and IV and encrypts the 32 key bytes into a 48-byte field. Unwrapping checks
 * the record's shape before deriving and decrypts straight into a new handle. Records are
 * encrypted under the vault key with their context as associated data.
 */
#include "Crypto.h"

#include "CryptoSupport.h"
#include "GcmContext.h"
#include "KeyAccess.h"
#include "PasswordKey.h"

#include <openssl/evp.h>

#include <climits>

namespace quillor::crypto {

namespace {

WrappedKey wrapBytes(const unsigned char *rawKey, const QString &password, int iterations)
{
    // Checked here as well because the wrapKey overloads reach this without their own check.
    detail::requireIterationsForWriting(iterations);
    WrappedKey record;
    record.v = 1;
    record.salt = randomBytes(SaltLength);
    record.iterations = iterations;
    record.iv = randomBytes(IvLength);
    // 32 + 16 = 48 bytes: encrypt writes the ciphertext and then the tag at offset KeyLength.
    record.wrapped = QByteArray(KeyLength + TagLength, Qt::Uninitialized);

    const detail::PasswordKey passwordKey(password, record.salt, iterations);
    detail::GcmContext gcm(passwordKey.bytes());
    // No associated data: a wrapped key is bound only to its password, salt and IV.
    gcm.encrypt(reinterpret_cast<const unsigned char *>(record.iv.constData()),
                reinterpret_cast<const char *>(rawKey), KeyLength, nullptr, 0,
                record.wrapped.data());
    return record;
}

} // namespace

CreatedVaultKey createVaultKey(const QString &password, int iterations)
{
    // Checked before the random key is drawn, so a bad count fails without that work.
    detail::requireIterationsForWriting(iterations);
    // The random bytes go straight into the key's locked page; no other copy exists.
    std::shared_ptr<VaultKey> key = KeyAccess::blank();
    detail::fillRandom(KeyAccess::mutableBytes(*key), KeyLength);
    WrappedKey wrapped = wrapBytes(KeyAccess::bytes(*key), password, iterations);
    return {std::move(key), std::move(wrapped)};
}

WrappedKey wrapKey(QByteArray &rawKey, const QString &password, int iterations)
{
    // Through a handle, so the bytes are wiped from the caller's buffer
    // before the slow derivation starts.
    const std::shared_ptr<VaultKey> key = VaultKey::fromRawBytes(rawKey);
    return wrapBytes(KeyAccess::bytes(*key), password, iterations);
}

WrappedKey wrapKey(const VaultKey &key, const QString &password, int iterations)
{
    return wrapBytes(KeyAccess::bytes(key), password, iterations);
}

std::shared_ptr<VaultKey> unwrapKey(const WrappedKey &record, const QString &password)
{
    // A damaged record is refused before deriving: its count may be hostile.
    if (!isAllowedIterationCount(record.iterations) || record.iv.size() != IvLength
        || record.wrapped.size() != KeyLength + TagLength) {
        // Every shape fault maps to the wrong-password error, so callers see one failure kind for
        // a record they cannot open.
        throw Error::wrongPassword();
    }
    const detail::PasswordKey passwordKey(password, record.salt, record.iterations);
    detail::GcmContext gcm(passwordKey.bytes());
    // Decrypted straight into the new key's page; on failure the handle is
    // destroyed and its page wiped.
    std::shared_ptr<VaultKey> key = KeyAccess::blank();
    const bool ok = gcm.decrypt(reinterpret_cast<const unsigned char *>(record.iv.constData()),
                                record.wrapped.constData(), record.wrapped.size(), nullptr, 0,
                                reinterpret_cast<char *>(KeyAccess::mutableBytes(*key)));
    if (!ok)
        throw Error::wrongPassword();
    return key;
}

WrappedKey rewrapKey(const WrappedKey &record, const QString &currentPassword,
                     const QString &newPassword, int iterations)
{
    // Checked before the slow unwrap, so a bad new count fails without first deriving with the old
    // password.
    detail::requireIterationsForWriting(iterations);
    // Unwrapping uses the old record's own count; only the new wrap uses `iterations`.
    const std::shared_ptr<VaultKey> key = unwrapKey(record, currentPassword);
    return wrapBytes(KeyAccess::bytes(*key), newPassword, iterations);
}

EncryptedRecord encryptRecord(const VaultKey &key, const QByteArray &plaintext,
                              const QString &context)
{
    // Example: a row encrypted as "tasks:7" and read back as "tasks:8" fails authentication, so a
    // row moved to another address cannot be opened.
    const QByteArray aad = context.toUtf8();
    EncryptedRecord record;
    // A new random IV on every call, as GCM needs a distinct IV for each encryption under one key.
    record.iv = randomBytes(IvLength);
    // Example: a 100-byte plaintext gives 116 bytes of data.
    record.data = QByteArray(plaintext.size() + TagLength, Qt::Uninitialized);
    detail::GcmContext gcm(KeyAccess::bytes(key));
    gcm.encrypt(reinterpret_cast<const unsigned char *>(record.iv.constData()),
                plaintext.constData(), plaintext.size(), aad.constData(), aad.size(),
                record.data.data());
    return record;
}

QByteArray decryptRecord(const VaultKey &key, const EncryptedRecord &record,
                         const QString &context)
{
    const auto unreadable = [] {
        return Error::general(QStringLiteral("Could not decrypt this record."));
    };
    // Data under 16 bytes cannot hold a tag, and the plaintext size below would be negative.
    if (record.iv.size() != IvLength || record.data.size() < TagLength)
        throw unreadable();
    const QByteArray aad = context.toUtf8();
    QByteArray plaintext(record.data.size() - TagLength, Qt::Uninitialized);
    detail::GcmContext gcm(KeyAccess::bytes(key));
    // decrypt reports failure by returning false and wipes what it wrote; the throw happens here.
    if (!gcm.decrypt(reinterpret_cast<const unsigned char *>(record.iv.constData()),
                     record.data.constData(), record.data.size(), aad.constData(), aad.size(),
                     plaintext.data())) {
        throw unreadable();
    }
    return plaintext;
}

QString toBase64(const QByteArray &bytes)
{
    // Base64 output is ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding));
}

QByteArray fromBase64(const QString &text)
{
    std::optional<QByteArray> bytes = detail::decodeBase64(text);
    if (!bytes)
        throw Error::general(QStringLiteral("This text is not valid Base64."));
    return std::move(*bytes);
}

QByteArray randomBytes(int count)
{
    // Refused before the size_t cast, where -1 would become a huge length.
    if (count < 0)
        throw Error::general(QStringLiteral("Cannot make a negative number of random bytes."));
    QByteArray bytes(count, Qt::Uninitialized);
    detail::fillRandom(reinterpret_cast<unsigned char *>(bytes.data()), size_t(count));
    return bytes;
}

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int length)
{
    // Rejected with a readable message before OpenSSL sees them.
    if (iterations < 1 || length < 1)
        throw Error::general(QStringLiteral("PBKDF2 needs at least one iteration and one byte."));
    QByteArray out(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1) {
        // Any result but 1 is treated as the system's cryptography being unavailable.
        throw detail::unavailableError();
    }
    return out;
}

} // namespace quillor::crypto
