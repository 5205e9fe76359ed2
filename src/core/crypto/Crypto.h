#pragma once

// Encryption of everything Quillor stores.
//
// One random 256-bit vault key encrypts every record with AES-256-GCM; the
// vault key is stored only wrapped under a key derived from the user's
// password (PBKDF2-HMAC-SHA-256). Backups are sealed under their own password
// with the same primitives. The byte layouts here are a file and wire format:
// other devices and independent readers rely on them.
//
// <openssl/...> is included only in this directory's .cpp files.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace quillor::crypto {

inline constexpr int DefaultIterations = 600000;
// A wrapped key with a count outside this range is treated as damaged: the
// record may come from a sync server, and a hostile count must not hang us.
inline constexpr int MaxIterations = 10000000;
inline constexpr int SaltLength = 16;
inline constexpr int IvLength = 12;
inline constexpr int KeyLength = 32;
inline constexpr int TagLength = 16;

// The in-memory vault key. It never hands out its bytes: the one copy lives in
// locked memory (kept out of swap where the system allows) and is wiped on
// destruction. Copying is impossible; share it through std::shared_ptr.
class VaultKey
{
public:
    ~VaultKey();
    VaultKey(const VaultKey &) = delete;
    VaultKey &operator=(const VaultKey &) = delete;

    // Takes the raw bytes and wipes the caller's buffer.
    static std::shared_ptr<VaultKey> fromRawBytes(QByteArray &raw);

    // True when both handles hold the same key (constant time).
    bool sameKeyAs(const VaultKey &other) const;

private:
    VaultKey();
    struct Private;
    std::unique_ptr<Private> d;
    friend struct KeyAccess;
};
using VaultKeyPtr = std::shared_ptr<const VaultKey>;

// The wrapped key record, meta "vaultKey": fields in this order.
struct WrappedKey
{
    int v = 1;
    QByteArray salt;     // 16 bytes
    int iterations = DefaultIterations;
    QByteArray iv;       // 12 bytes
    QByteArray wrapped;  // 48 bytes: 32 ciphertext + 16 tag

    // Transport form (sync wire): same members, same order, byte fields as
    // Base64 text; v is always written as 1.
    QByteArray toTransportJson() const;
    QJsonObject toTransport() const;
    // Throws Error::wrongPassword() for a record that is not a wrapped key.
    static WrappedKey fromTransport(const QJsonObject &object);
};

// An encrypted record or stored row: iv 12 bytes, data = ciphertext || tag.
struct EncryptedRecord
{
    QByteArray iv;
    QByteArray data;
};

struct CreatedVaultKey
{
    std::shared_ptr<VaultKey> key;
    WrappedKey wrapped;
};

// All functions throw quillor::Error; the wrong-password ones throw
// Error::wrongPassword() ("That password is not correct.").

CreatedVaultKey createVaultKey(const QString &password, int iterations = DefaultIterations);
// Wipes rawKey after use.
WrappedKey wrapKey(QByteArray &rawKey, const QString &password, int iterations = DefaultIterations);
std::shared_ptr<VaultKey> unwrapKey(const WrappedKey &record, const QString &password);
WrappedKey rewrapKey(const WrappedKey &record, const QString &currentPassword,
                     const QString &newPassword, int iterations = DefaultIterations);

// Record encryption under the vault key; context is the record address
// ("tasks:<id>") or "meta:syncConfig". Plaintext is the record's compact JSON.
EncryptedRecord encryptRecord(const VaultKey &key, const QByteArray &plaintext, const QString &context);
// Throws a General error on authentication failure (never wrong-password).
QByteArray decryptRecord(const VaultKey &key, const EncryptedRecord &record, const QString &context);

// A cipher bound to one vault key for bulk work (load, import, re-encrypt):
// one OpenSSL context reused across records, IVs drawn in batches. Not
// thread-safe: one per thread.
class RecordCipher
{
public:
    explicit RecordCipher(VaultKeyPtr key);
    ~RecordCipher();
    RecordCipher(const RecordCipher &) = delete;
    RecordCipher &operator=(const RecordCipher &) = delete;

    EncryptedRecord encrypt(const QByteArray &plaintext, const QByteArray &contextUtf8);
    // Returns false (and leaves out untouched or cleared) when authentication fails.
    bool decrypt(const char *iv, qsizetype ivLength, const char *data, qsizetype dataLength,
                 const QByteArray &contextUtf8, QByteArray &out);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Sealed text (password-sealed backups). Members in this order: kdf, cipher, data.
QJsonObject sealText(const QString &text, const QString &password, const QString &context,
                     int iterations = DefaultIterations);
QByteArray sealedToJson(const QJsonObject &sealed); // compact, member order as documented
QString openSealed(const QJsonObject &sealed, const QString &password, const QString &context);

// RFC 4648 standard alphabet, "=" padding, no line breaks. fromBase64 throws
// a General error on malformed input.
QString toBase64(const QByteArray &bytes);
QByteArray fromBase64(const QString &text);

QByteArray randomBytes(int count);

// PBKDF2-HMAC-SHA-256 over the password's UTF-8 bytes exactly as typed.
// Exposed for known-answer tests.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

} // namespace quillor::crypto
