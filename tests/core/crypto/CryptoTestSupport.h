#pragma once

// Small helpers shared by the crypto tests.

#include "Error.h"

#include <QByteArray>

#include <optional>

namespace quillor::crypto::test {

// The quillor::Error a call throws, or nothing when it returns.
template <typename Call>
std::optional<Error> errorOf(Call &&call)
{
    try {
        call();
    } catch (const Error &error) {
        return error;
    }
    return std::nullopt;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The same bytes with one byte changed.
inline QByteArray flipped(QByteArray bytes, qsizetype index)
{
    bytes[index] = char(bytes[index] ^ 0x01);
    return bytes;
}

} // namespace quillor::crypto::test
