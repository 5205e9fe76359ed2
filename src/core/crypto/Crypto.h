#pragma once

// Encryption of everything Quillor stores.
//
// One random 256-bit vault key encrypts every record with AES-256-GCM; the
// vault key is stored only wrapped under a key derived from the user's
// password (PBKDF2-HMAC-SHA-256). Backups are sealed under their own password
// with the same primitives. The byte layouts here are a file and wire format:
// other devices and independent readers rely on them.
//
// Decisions:
// - OpenSSL 3 libcrypto does the work; <openssl/...> is included only in this
//   directory's .cpp files, so no other layer sees it.
// - The vault key is a VaultKey handle with no byte getter; the raw bytes
//   exist outside it only for the moment of a wrap or unwrap and are wiped.
//   Password-derived keys live on the stack for one operation and are wiped.
// - Passwords are used as their UTF-8 bytes exactly as typed: no trimming,
//   no Unicode normalisation.
// - Every failure throws quillor::Error. Decryption failures of a wrapped key
//   or sealed text, and any damaged such record, are Error::wrongPassword();
//   record decryption failures are General errors the caller counts as
//   unreadable rows.
// - Iteration counts read from a record must lie in 1..MaxIterations, checked
//   before any derivation, so a hostile count can neither hang nor be used.

#include "CryptoParameters.h"
#include "EncryptedRecord.h"
#include "RecordCipher.h"
#include "VaultKey.h"
#include "WrappedKey.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace quillor::crypto {

// A new vault key with its wrapped form.
struct CreatedVaultKey
{
    std::shared_ptr<VaultKey> key;
    WrappedKey wrapped;
};

// --- Vault key --------------------------------------------------------------
// Wrapping and unwrapping each derive a password key: with the default count
// that takes a noticeable fraction of a second, so call them off the GUI
// thread. `iterations` for writing must lie in 1..MaxIterations (a General
// error otherwise).

// 32 random bytes, made straight into the key handle, wrapped under password.
CreatedVaultKey createVaultKey(const QString &password, int iterations = DefaultIterations);

// Wraps raw key bytes (32) with a fresh salt and IV; wipes rawKey after use.
WrappedKey wrapKey(QByteArray &rawKey, const QString &password,
                   int iterations = DefaultIterations);
// Wraps the key a handle holds, without its bytes leaving the library.
WrappedKey wrapKey(const VaultKey &key, const QString &password,
                   int iterations = DefaultIterations);

// Derives with the record's own salt and iteration count and decrypts the key.
// Throws Error::wrongPassword() when authentication fails or the record is
// damaged (iteration count out of range, IV not 12 bytes, wrapped not 48).
std::shared_ptr<VaultKey> unwrapKey(const WrappedKey &record, const QString &password);

// Unwraps with currentPassword (wrong-password error on failure) and wraps the
// same key again under newPassword with a fresh salt and IV and `iterations`,
// whatever count the old record had. The vault key does not change, so no
// record needs re-encryption.
WrappedKey rewrapKey(const WrappedKey &record, const QString &currentPassword,
                     const QString &newPassword, int iterations = DefaultIterations);

// --- Records ----------------------------------------------------------------
// Plaintext is the record's compact JSON (UTF-8); context is the record
// address ("tasks:<id>") or "meta:syncConfig", used as associated data in
// UTF-8. For many records use RecordCipher, which is faster.

EncryptedRecord encryptRecord(const VaultKey &key, const QByteArray &plaintext,
                              const QString &context);
// Returns the plaintext; parsing the JSON is the caller's. Throws a General
// error on authentication failure or a malformed row (never wrong-password).
QByteArray decryptRecord(const VaultKey &key, const EncryptedRecord &record,
                         const QString &context);

// --- Sealed text (password-sealed backups) ----------------------------------
// Members in this order:
//   kdf    {name "PBKDF2", hash "SHA-256", iterations (number), salt (Base64, 16 bytes)}
//   cipher {name "AES-GCM", length 256, iv (Base64, 12 bytes)}
//   data   Base64 of ciphertext || 16-byte tag
// Plaintext: the text's UTF-8; associated data: the context's UTF-8
// (backups use "quillor-backup:v1").

QJsonObject sealText(const QString &text, const QString &password, const QString &context,
                     int iterations = DefaultIterations);
// The compact JSON text of sealed members, in the documented member order
// (QJsonDocument would sort them).
QByteArray sealedToJson(const QJsonObject &sealed);
// Throws Error::wrongPassword() when authentication fails (wrong password,
// another context) or the members are damaged or missing; the kdf and cipher
// names are not examined.
QString openSealed(const QJsonObject &sealed, const QString &password, const QString &context);

// The same format for payloads too large for QJsonObject (whole backups):
// the plaintext and the answer stay UTF-8 bytes and no UTF-16 copy is made.
struct SealedBytes
{
    long long iterations = 0;
    QByteArray salt;
    QByteArray iv;
    QByteArray data; // ciphertext || tag, decoded from Base64
};
// Compact JSON: "{", then `leading` (already encoded members, each followed
// by a comma), then kdf, cipher and data in the documented order, then "}".
QByteArray sealToJson(QByteArrayView plaintext, const QString &password, const QString &context,
                      QByteArrayView leading = {}, int iterations = DefaultIterations);
// Opens decoded members (Error::wrongPassword() as openSealed). The answer
// has room for `slack` more bytes after its end (a parser's padding).
QByteArray openSealedBytes(const SealedBytes &sealed, const QString &password,
                           const QString &context, qsizetype slack = 0);

// --- Encoding and primitives -------------------------------------------------

// RFC 4648 standard alphabet with "=" padding and no line breaks. fromBase64
// accepts exactly that form (no whitespace, no missing padding) and throws a
// General error on anything else.
QString toBase64(const QByteArray &bytes);
QByteArray fromBase64(const QString &text);

// Bytes from the system's cryptographically secure random source.
QByteArray randomBytes(int count);

// PBKDF2-HMAC-SHA-256, `length` output bytes. Exposed for known-answer tests
// and independent checks; the library derives its keys with the same code.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int length);

} // namespace quillor::crypto
