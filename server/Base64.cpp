/*
 * Encodes bytes as padded standard Base64 and decodes it strictly. Encoding turns each group of
 * three input bytes into four characters through a 24-bit number, and pads one or two trailing
 * bytes with "=". Decoding feeds each character's 6-bit value from the lookup table into a bit
 * buffer and emits a byte whenever eight bits are ready. It refuses a bad length, unknown
 * characters, an "=" out of place and non-zero leftover bits.
 */
#include "Base64.h"

#include <array>
#include <cstdint>

namespace quillor::server {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every entry starts at -1, so anything outside the 64 alphabet characters, "=" included, decodes
// as invalid.
constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table {};
    for (auto &entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> DecodeTable = makeDecodeTable();

} // namespace

char *encodeBase64(char *p, std::string_view bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8) | s[i + 2];
        *p++ = Alphabet[(n >> 18) & 63];
        *p++ = Alphabet[(n >> 12) & 63];
        *p++ = Alphabet[(n >> 6) & 63];
        *p++ = Alphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        const uint32_t n = uint32_t(s[i]) << 16;
        *p++ = Alphabet[(n >> 18) & 63];
        *p++ = Alphabet[(n >> 12) & 63];
        *p++ = '=';
        *p++ = '=';
    } else if (rest == 2) {
        // Two trailing bytes, e.g. "Ma" (0x4D 0x61), give n = 0x4D6100 and the text "TWE=".
        const uint32_t n = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8);
        *p++ = Alphabet[(n >> 18) & 63];
        *p++ = Alphabet[(n >> 12) & 63];
        *p++ = Alphabet[(n >> 6) & 63];
        *p++ = '=';
    }
    return p;
}

void appendBase64(std::string &out, std::string_view bytes)
{
    const size_t start = out.size();
    // The string is resized to the exact length first so encodeBase64 can write in place; for 4
    // bytes that is (4 + 2) / 3 * 4 = 8 characters.
    out.resize(start + base64Length(bytes.size()));
    encodeBase64(out.data() + start, bytes);
}

void appendBase64(QByteArray &out, std::string_view bytes)
{
    const qsizetype start = out.size();
    out.resize(start + qsizetype(base64Length(bytes.size())));
    encodeBase64(out.data() + start, bytes);
}

std::string toBase64(std::string_view bytes)
{
    std::string out;
    appendBase64(out, bytes);
    return out;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    // "TWE=" has one padding character, so only "TWE" is decoded: 18 bits yield two bytes and
    // leave two bits, which must be zero; "TWF=" leaves 01 and is refused. An empty text decodes
    // to an empty string.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const int8_t value = DecodeTable[static_cast<unsigned char>(text[i])];
        if (value < 0)
            return std::nullopt;
        // Only the low bits of buffer are read, so older bits shifting out of the 32-bit unsigned
        // value do no harm.
        buffer = (buffer << 6) | uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    // The bits left over after the last whole byte must be zero, so that each
    // byte string has exactly one text.
    if ((buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

} // namespace quillor::server
