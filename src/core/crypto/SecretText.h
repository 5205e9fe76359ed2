#pragma once

// A password (or other secret text) held by this program only for as long
// as an operation needs it. It keeps a copy of its own, not a share of the
// caller's string, and zeroes that very buffer when wiped or destroyed —
// also when the operation throws, and also when copies of text() still
// share it (they all hold the secret, so they all lose it).
//
// Operations that hand a password to a worker thread hold it in a
// std::shared_ptr<SecretText>: every copy of the closure then shares one
// buffer, and the last owner to let go wipes it.

#include <QString>

namespace quillor::crypto {

class SecretText
{
public:
    explicit SecretText(const QString &text);
    ~SecretText();
    SecretText(const SecretText &) = delete;
    SecretText &operator=(const SecretText &) = delete;

    const QString &text() const { return m_text; }
    // Zeroes the buffer in place and empties the text.
    void wipe();

private:
    QString m_text;
};

} // namespace quillor::crypto
