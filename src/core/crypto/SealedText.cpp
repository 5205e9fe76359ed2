// Sealed text: a text encrypted under a password-derived key, written as a
// small self-describing JSON object (password-sealed backups).

#include "Crypto.h"
#include "CryptoSupport.h"
#include "GcmContext.h"
#include "PasswordKey.h"

namespace quillor::crypto {

namespace {

// These names and the 256 key length are written into every sealed object; openSealed never
// compares them and reads only iterations, salt, iv and data.
const QString KdfName = QStringLiteral("PBKDF2");
const QString HashName = QStringLiteral("SHA-256");
const QString CipherName = QStringLiteral("AES-GCM");
constexpr int CipherLength = 256;

// A missing or non-object member gives an empty object, so later lookups on it find nothing
// instead of failing.
QJsonObject member(const QJsonObject &object, QLatin1String name)
{
    return object.value(name).toObject();
}

// The Base64 bytes of a string member, or nothing when missing or malformed.
std::optional<QByteArray> bytesMember(const QJsonObject &object, QLatin1String name)
{
    // Absent or non-string values are refused here; decodeBase64 then judges the string's
    // contents.
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return detail::decodeBase64(value.toString());
}

} // namespace

// A fresh salt and IV are drawn on every call, so sealing the same text twice gives different
// output. The context becomes the GCM associated data and must be passed identically to
// openSealed.
QJsonObject sealText(const QString &text, const QString &password, const QString &context,
                     int iterations)
{
    detail::requireIterationsForWriting(iterations);
    const QByteArray salt = randomBytes(SaltLength);
    const QByteArray iv = randomBytes(IvLength);
    const QByteArray plaintext = text.toUtf8();
    const QByteArray aad = context.toUtf8();
    // Ciphertext followed by the 16-byte tag, e.g. 10 bytes of UTF-8 give 26 bytes of data.
    QByteArray data(plaintext.size() + TagLength, Qt::Uninitialized);
    {
        // The inner scope destroys the GCM context and then the derived key before the JSON is
        // built, so the key is wiped as early as possible.
        const detail::PasswordKey passwordKey(password, salt, iterations);
        detail::GcmContext gcm(passwordKey.bytes());
        gcm.encrypt(reinterpret_cast<const unsigned char *>(iv.constData()), plaintext.constData(),
                    plaintext.size(), aad.constData(), aad.size(), data.data());
    }
    // QJsonObject keeps its keys sorted, so this order is not what gets serialized; sealedToJson
    // writes the members in the order shown here.
    return QJsonObject{
        {QStringLiteral("kdf"),
         QJsonObject{{QStringLiteral("name"), KdfName},
                     {QStringLiteral("hash"), HashName},
                     {QStringLiteral("iterations"), iterations},
                     {QStringLiteral("salt"), toBase64(salt)}}},
        {QStringLiteral("cipher"),
         QJsonObject{{QStringLiteral("name"), CipherName},
                     {QStringLiteral("length"), CipherLength},
                     {QStringLiteral("iv"), toBase64(iv)}}},
        {QStringLiteral("data"), toBase64(data)},
    };
}

// Writes the sealed object as compact JSON by hand in a fixed member order. Members are read back
// without validation, so a malformed object is written as it stands.
QByteArray sealedToJson(const QJsonObject &sealed)
{
    const QJsonObject kdf = member(sealed, QLatin1String("kdf"));
    const QJsonObject cipher = member(sealed, QLatin1String("cipher"));
    const auto text = [](const QJsonObject &object, const char *name) {
        return detail::jsonString(object.value(QLatin1String(name)).toString());
    };
    const auto number = [](const QJsonObject &object, const char *name) {
        // toInteger drops any fractional part, so iterations and length are always written as
        // whole numbers.
        return QByteArray::number(object.value(QLatin1String(name)).toInteger());
    };
    // Used only to size the reservation below; Base64 text is ASCII, so Latin-1 conversion leaves
    // its length unchanged.
    const QByteArray data = sealed.value(QLatin1String("data")).toString().toLatin1();

    QByteArray json;
    json.reserve(data.size() + 200);
    json += R"({"kdf":{"name":)" + text(kdf, "name");
    json += R"(,"hash":)" + text(kdf, "hash");
    json += R"(,"iterations":)" + number(kdf, "iterations");
    json += R"(,"salt":)" + text(kdf, "salt");
    json += R"(},"cipher":{"name":)" + text(cipher, "name");
    json += R"(,"length":)" + number(cipher, "length");
    json += R"(,"iv":)" + text(cipher, "iv");
    json += R"(},"data":)" + text(sealed, "data");
    json += '}';
    return json;
}

// Every member is validated before the slow derivation; then the key is derived from the stored
// salt and count and the data decrypted with context as associated data. Damaged members, a wrong
// password and a different context all raise the same wrongPassword error.
QString openSealed(const QJsonObject &sealed, const QString &password, const QString &context)
{
    const QJsonObject kdf = member(sealed, QLatin1String("kdf"));
    const QJsonObject cipher = member(sealed, QLatin1String("cipher"));
    const std::optional<int> iterations = detail::readIterations(kdf.value(QLatin1String("iterations")));
    const std::optional<QByteArray> salt = bytesMember(kdf, QLatin1String("salt"));
    const std::optional<QByteArray> iv = bytesMember(cipher, QLatin1String("iv"));
    const std::optional<QByteArray> data = bytesMember(sealed, QLatin1String("data"));
    // Damaged members are refused before deriving: the count may be hostile.
    if (!iterations || !salt || !iv || iv->size() != IvLength || !data
        || data->size() < TagLength) {
        throw Error::wrongPassword();
    }

    const QByteArray aad = context.toUtf8();
    // The check above guarantees data holds at least the tag, so this size is never negative.
    QByteArray plaintext(data->size() - TagLength, Qt::Uninitialized);
    const detail::PasswordKey passwordKey(password, *salt, *iterations);
    detail::GcmContext gcm(passwordKey.bytes());
    // The tag covers both ciphertext and associated data, so a different context fails exactly
    // like a wrong password.
    if (!gcm.decrypt(reinterpret_cast<const unsigned char *>(iv->constData()), data->constData(),
                     data->size(), aad.constData(), aad.size(), plaintext.data())) {
        throw Error::wrongPassword();
    }
    return QString::fromUtf8(plaintext);
}

// The same sealing as sealText, over raw bytes and straight to compact JSON text without a
// QJsonObject. leading is copied verbatim after the opening brace so the caller can put its own
// members first; when not empty it needs its own trailing comma for the result to be valid JSON.
QByteArray sealToJson(QByteArrayView plaintext, const QString &password, const QString &context,
                      QByteArrayView leading, int iterations)
{
    detail::requireIterationsForWriting(iterations);
    const QByteArray salt = randomBytes(SaltLength);
    const QByteArray iv = randomBytes(IvLength);
    const QByteArray aad = context.toUtf8();
    QByteArray data(plaintext.size() + TagLength, Qt::Uninitialized);
    {
        const detail::PasswordKey passwordKey(password, salt, iterations);
        detail::GcmContext gcm(passwordKey.bytes());
        gcm.encrypt(reinterpret_cast<const unsigned char *>(iv.constData()), plaintext.data(),
                    plaintext.size(), aad.constData(), aad.size(), data.data());
    }
    QByteArray json;
    // Base64 of n bytes takes (n + 2) / 3 * 4 characters, e.g. 100 bytes of data give 34 * 4 =
    // 136; the extra 220 covers the fixed members.
    json.reserve(leading.size() + (data.size() + 2) / 3 * 4 + 220);
    json += '{';
    json += leading;
    json += R"("kdf":{"name":)" + detail::jsonString(KdfName);
    json += R"(,"hash":)" + detail::jsonString(HashName);
    json += R"(,"iterations":)" + QByteArray::number(iterations);
    json += R"(,"salt":)" + detail::jsonString(toBase64(salt));
    json += R"(},"cipher":{"name":)" + detail::jsonString(CipherName);
    json += R"(,"length":)" + QByteArray::number(CipherLength);
    json += R"(,"iv":)" + detail::jsonString(toBase64(iv));
    // data is Base64-encoded straight between literal quotes; Base64 contains no characters JSON
    // needs escaped.
    json += R"(},"data":")";
    json += data.toBase64();
    json += R"("})";
    return json;
}

// Opens a record whose fields are already decoded; slack is extra capacity reserved past the
// plaintext so the caller can append to the result without reallocating.
QByteArray openSealedBytes(const SealedBytes &sealed, const QString &password,
                           const QString &context, qsizetype slack)
{
    // The same early refusal as openSealed: a disallowed count or malformed field never reaches
    // PBKDF2.
    if (!isAllowedIterationCount(sealed.iterations) || sealed.salt.isEmpty()
        || sealed.iv.size() != IvLength || sealed.data.size() < TagLength) {
        throw Error::wrongPassword();
    }
    const QByteArray aad = context.toUtf8();
    QByteArray plaintext;
    // Capacity is plaintext plus slack, size only the plaintext, e.g. 100 bytes of data and slack
    // 8 give size 84 with room for 92.
    plaintext.reserve(sealed.data.size() - TagLength + slack);
    plaintext.resize(sealed.data.size() - TagLength);
    const detail::PasswordKey passwordKey(password, sealed.salt, int(sealed.iterations));
    detail::GcmContext gcm(passwordKey.bytes());
    if (!gcm.decrypt(reinterpret_cast<const unsigned char *>(sealed.iv.constData()),
                     sealed.data.constData(), sealed.data.size(), aad.constData(), aad.size(),
                     plaintext.data())) {
        throw Error::wrongPassword();
    }
    return plaintext;
}

} // namespace quillor::crypto
