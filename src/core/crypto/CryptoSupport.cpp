/*
 * Stateless helpers the crypto code calls around its OpenSSL work: they wipe buffers and draw
 * random bytes. They also check Base64 text and iteration counts strictly, refusing malformed
 * input instead of repairing it.
 */
#include "CryptoSupport.h"

#include "CryptoParameters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <climits>
#include <cmath>

namespace quillor::crypto::detail {

Error unavailableError()
{
    return Error::general(QStringLiteral("Secure encryption is not available."));
}

void wipe(QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // A detached buffer belongs to this variable alone, so it is cleansed in place. Calling data()
    // on a shared buffer would detach it first, copying the secret.
    if (bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    else
        bytes = QByteArray(bytes.size(), '\0'); // let go of the shared buffer without copying it
}

void fillRandom(unsigned char *out, std::size_t length)
{
    while (length > 0) {
        // RAND_bytes takes an int length, so longer requests go in pieces of at most INT_MAX.
        const int chunk = int(std::min<std::size_t>(length, INT_MAX));
        if (RAND_bytes(out, chunk) != 1)
            throw unavailableError();
        out += chunk;
        length -= std::size_t(chunk);
    }
}

std::optional<QByteArray> decodeBase64(QStringView text)
{
    // Example: 22 characters are refused at once; "QQ==" (4) goes on.
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // At most two "=" count as padding: "...===" keeps one "=" inside the checked range and fails
    // below.
    if (text.endsWith(u"=="))
        padding = 2;
    else if (text.endsWith(u'='))
        padding = 1;
    // Whitespace and the URL-safe "-" and "_" fail here.
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const char16_t c = text[i].unicode();
        const bool valid = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        if (!valid)
            return std::nullopt;
    }
    // The abort flag makes any error Qt's decoder still finds give nullopt, not partial bytes.
    auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

std::optional<int> readIterations(const QJsonValue &value)
{
    // JSON numbers arrive as doubles; a string such as "600000" is refused.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The negated test also refuses NaN, because comparisons with NaN are false. The floor test
    // refuses 1.5, and the range test keeps the int conversion in range.
    if (!(number >= MinIterations && number <= MaxIterations) || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

void requireIterationsForWriting(int iterations)
{
    if (!isAllowedIterationCount(iterations)) {
        throw Error::general(QStringLiteral("The iteration count must be between %1 and %2.")
                                 .arg(MinIterations)
                                 .arg(MaxIterations));
    }
}

QByteArray jsonString(const QString &text)
{
    // Example: a"b becomes ["a\"b"], and mid keeps "a\"b" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace quillor::crypto::detail
