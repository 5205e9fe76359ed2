/*
 * Converts a wrapped key record to and from its sync transport form. Both writers emit the same
 * five members with byte fields in Base64, and the reader turns any member it cannot use into the
 * wrongPassword error.
 */
#include "WrappedKey.h"

#include "Crypto.h"
#include "CryptoSupport.h"

namespace quillor::crypto {

QByteArray WrappedKey::toTransportJson() const
{
    QByteArray json;
    json.reserve(160);
    // v goes out as the literal 1 whatever the field holds, followed by the members in their
    // documented order.
    json += R"({"v":1,"salt":)";
    json += detail::jsonString(toBase64(salt));
    json += R"(,"iterations":)";
    json += QByteArray::number(iterations);
    json += R"(,"iv":)";
    json += detail::jsonString(toBase64(iv));
    json += R"(,"wrapped":)";
    json += detail::jsonString(toBase64(wrapped));
    json += '}';
    return json;
}

QJsonObject WrappedKey::toTransport() const
{
    return QJsonObject{
        {QStringLiteral("v"), 1},
        {QStringLiteral("salt"), toBase64(salt)},
        {QStringLiteral("iterations"), iterations},
        {QStringLiteral("iv"), toBase64(iv)},
        {QStringLiteral("wrapped"), toBase64(wrapped)},
    };
}

WrappedKey WrappedKey::fromTransport(const QJsonObject &object)
{
    // Each byte member must be a string of valid Base64; absence, another JSON type or bad
    // encoding all throw.
    const auto bytesOf = [&object](QLatin1String name) {
        const QJsonValue value = object.value(name);
        std::optional<QByteArray> bytes;
        if (value.isString())
            bytes = detail::decodeBase64(value.toString());
        if (!bytes)
            throw Error::wrongPassword();
        return *bytes;
    };
    // The count is read first, so an unusable count fails before any byte member is decoded.
    const std::optional<int> iterations =
        detail::readIterations(object.value(QLatin1String("iterations")));
    if (!iterations)
        throw Error::wrongPassword();

    WrappedKey record;
    record.v = 1;
    record.salt = bytesOf(QLatin1String("salt"));
    record.iterations = *iterations;
    record.iv = bytesOf(QLatin1String("iv"));
    record.wrapped = bytesOf(QLatin1String("wrapped"));
    return record;
}

} // namespace quillor::crypto
