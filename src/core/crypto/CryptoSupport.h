#pragma once

// Internal helpers shared by the crypto library's .cpp files.

#include "Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>

namespace quillor::crypto::detail {

// The error when the system's cryptography fails (no secure random source,
// no AES-GCM or PBKDF2 available).
Error unavailableError();

// Overwrites the buffer with zeros. A buffer shared with other QByteArrays is
// not written through (the other holders keep their copy); the caller's
// variable then becomes zeros of the same size without copying the secret.
void wipe(QByteArray &bytes);

// Fills `out` from the secure random source; throws unavailableError().
void fillRandom(unsigned char *out, std::size_t length);

// Strict RFC 4648 Base64: standard alphabet, "=" padding, nothing else.
std::optional<QByteArray> decodeBase64(QStringView text);

// An iteration count read from JSON: a whole number in 1..MaxIterations.
std::optional<int> readIterations(const QJsonValue &value);

// Throws a General error when a count given for a new wrap or seal is out of range.
void requireIterationsForWriting(int iterations);

// A JSON string literal, quotes and escapes included.
QByteArray jsonString(const QString &text);

} // namespace quillor::crypto::detail
