#pragma once

// Base64 as the wire uses it: RFC 4648 standard alphabet, "=" padding, no
// line breaks, nothing else accepted.

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

namespace quillor::server {

constexpr size_t base64Length(size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}
// Writes the text for `bytes` at p (base64Length(bytes.size()) characters)
// and answers the end.
char *encodeBase64(char *p, std::string_view bytes);
void appendBase64(std::string &out, std::string_view bytes);
void appendBase64(QByteArray &out, std::string_view bytes);
std::string toBase64(std::string_view bytes);
// The decoded bytes, or nothing for any text that is not strict Base64.
std::optional<std::string> fromBase64(std::string_view text);

} // namespace quillor::server
