#include "SecretText.h"

#include <openssl/crypto.h>

namespace quillor::crypto {

SecretText::SecretText(const QString &text)
    // A buffer of our own: sharing the caller's would tie our wipe to theirs.
    : m_text(text.constData(), text.size())
{
}

SecretText::~SecretText()
{
    wipe();
}

void SecretText::wipe()
{
    if (m_text.isEmpty())
        return;
    // Through the shared buffer on purpose: detaching first would zero a
    // fresh copy and leave the secret where it was.
    OPENSSL_cleanse(const_cast<QChar *>(m_text.constData()), size_t(m_text.size()) * sizeof(QChar));
    m_text.clear();
}

} // namespace quillor::crypto
