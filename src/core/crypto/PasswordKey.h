#pragma once

// Internal: the AES-256 key derived from a password for one wrap, unwrap,
// seal or open. It lives on the stack and is wiped when it goes out of scope.

#include "CryptoParameters.h"

#include <QByteArray>
#include <QString>

namespace quillor::crypto::detail {

class PasswordKey
{
public:
    // PBKDF2-HMAC-SHA-256 over the password's UTF-8 exactly as typed. The
    // caller has checked the iteration count; throws only when the system's
    // cryptography fails.
    PasswordKey(const QString &password, const QByteArray &salt, int iterations);
    ~PasswordKey();
    PasswordKey(const PasswordKey &) = delete;
    PasswordKey &operator=(const PasswordKey &) = delete;

    const unsigned char *bytes() const { return m_bytes; }

private:
    unsigned char m_bytes[KeyLength];
};

} // namespace quillor::crypto::detail
