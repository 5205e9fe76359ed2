#include "VaultKey.h"

#include "CryptoParameters.h"
#include "CryptoSupport.h"
#include "KeyAccess.h"

#include <openssl/crypto.h>

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstring>

namespace quillor::crypto {

// The key gets a page of its own: mlock works on whole pages and does not
// nest, so sharing a page with other data (or another key) would let one
// munlock unlock the other.
struct VaultKey::Private
{
    Private()
    {
#if defined(Q_OS_UNIX)
        const long page = sysconf(_SC_PAGESIZE);
        if (page >= KeyLength) {
            void *mapped = mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped != MAP_FAILED) {
                bytes = static_cast<unsigned char *>(mapped);
                mappedLength = size_t(page);
                // Both are best effort: without RLIMIT_MEMLOCK room the key
                // still works, it may just reach swap.
                locked = mlock(mapped, mappedLength) == 0;
#if defined(MADV_DONTDUMP)
                madvise(mapped, mappedLength, MADV_DONTDUMP);
#endif
            }
        }
#endif
        if (!bytes)
            bytes = new unsigned char[KeyLength];
        std::memset(bytes, 0, KeyLength);
    }

    ~Private()
    {
        OPENSSL_cleanse(bytes, KeyLength);
#if defined(Q_OS_UNIX)
        if (mappedLength) {
            if (locked)
                munlock(bytes, mappedLength);
            munmap(bytes, mappedLength);
            return;
        }
#endif
        delete[] bytes;
    }

    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    unsigned char *bytes = nullptr;
    size_t mappedLength = 0; // 0 when the bytes are on the ordinary heap
    bool locked = false;
};

VaultKey::VaultKey()
    : d(std::make_unique<Private>())
{
}

VaultKey::~VaultKey() = default;

std::shared_ptr<VaultKey> VaultKey::fromRawBytes(QByteArray &raw)
{
    if (raw.size() != KeyLength) {
        detail::wipe(raw);
        throw Error::general(QStringLiteral("The vault key is damaged."));
    }
    auto key = KeyAccess::blank();
    std::memcpy(KeyAccess::mutableBytes(*key), raw.constData(), KeyLength);
    detail::wipe(raw);
    return key;
}

bool VaultKey::sameKeyAs(const VaultKey &other) const
{
    return CRYPTO_memcmp(d->bytes, other.d->bytes, KeyLength) == 0;
}

const unsigned char *KeyAccess::bytes(const VaultKey &key)
{
    return key.d->bytes;
}

std::shared_ptr<VaultKey> KeyAccess::blank()
{
    return std::shared_ptr<VaultKey>(new VaultKey);
}

unsigned char *KeyAccess::mutableBytes(VaultKey &key)
{
    return key.d->bytes;
}

} // namespace quillor::crypto
