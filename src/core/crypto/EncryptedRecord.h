#pragma once

#include <QByteArray>

namespace quillor::crypto {

// An encrypted record, as a stored row holds it: `iv` is the 12-byte
// initialisation vector, `data` the AES-256-GCM ciphertext of the record's
// compact JSON followed by the 16-byte tag. The associated data is the UTF-8
// of a context text (the record address "<store>:<id>", or "meta:syncConfig")
// that is not stored here.
struct EncryptedRecord
{
    QByteArray iv;
    QByteArray data;
};

} // namespace quillor::crypto
