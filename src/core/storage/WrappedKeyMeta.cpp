/*
 * Converts a crypto::WrappedKey to and from a CBOR map stored as a meta value. Reading checks the
 * member types first, then the byte lengths and the iteration range. Any mismatch gives
 * std::nullopt instead of a partly filled key.
 */
#include "WrappedKeyMeta.h"

#include <QCborMap>

namespace quillor::storage {

QCborValue wrappedKeyToMeta(const crypto::WrappedKey &key)
{
    QCborMap map;
    map.insert(QLatin1StringView("v"), key.v);
    map.insert(QLatin1StringView("salt"), key.salt);
    map.insert(QLatin1StringView("iterations"), key.iterations);
    map.insert(QLatin1StringView("iv"), key.iv);
    map.insert(QLatin1StringView("wrapped"), key.wrapped);
    return map;
}

std::optional<crypto::WrappedKey> wrappedKeyFromMeta(const QCborValue &value)
{
    if (!value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue v = map.value(QLatin1StringView("v"));
    const QCborValue salt = map.value(QLatin1StringView("salt"));
    const QCborValue iterations = map.value(QLatin1StringView("iterations"));
    const QCborValue iv = map.value(QLatin1StringView("iv"));
    const QCborValue wrapped = map.value(QLatin1StringView("wrapped"));
    // A missing member reads as an undefined value and fails these type checks just like a wrong
    // type.
    if (!v.isInteger() || !salt.isByteArray() || !iterations.isInteger() || !iv.isByteArray()
        || !wrapped.isByteArray())
        return std::nullopt;
    crypto::WrappedKey key;
    key.v = int(v.toInteger());
    key.salt = salt.toByteArray();
    key.iterations = int(iterations.toInteger());
    key.iv = iv.toByteArray();
    key.wrapped = wrapped.toByteArray();
    // The iteration bound is checked on the full 64-bit value, so a number too big for int is
    // rejected instead of being wrapped by the cast above. A count of 0 or one above
    // crypto::MaxIterations also fails.
    if (key.salt.size() != crypto::SaltLength || key.iv.size() != crypto::IvLength
        || key.wrapped.size() != crypto::KeyLength + crypto::TagLength || iterations.toInteger() < 1
        || iterations.toInteger() > crypto::MaxIterations)
        return std::nullopt;
    return key;
}

} // namespace quillor::storage
