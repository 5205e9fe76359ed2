#pragma once

// Base64 as the wire uses it: RFC 4648 standard alphabet, "=" padding, no
// line breaks, nothing else accepted.

#include <optional>
#include <string>
#include <string_view>

namespace quillor::server {

void appendBase64(std::string &out, std::string_view bytes);
std::string toBase64(std::string_view bytes);
// The decoded bytes, or nothing for any text that is not strict Base64.
std::optional<std::string> fromBase64(std::string_view text);

} // namespace quillor::server
