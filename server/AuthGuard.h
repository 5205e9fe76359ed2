#pragma once

// The bearer token check and the limit on failed tokens.
//
// The token is compared in constant time (SHA-256 of both sides, then
// CRYPTO_memcmp, so neither the content nor the length leaks through
// timing). After MaxFailures failed tokens from one address within the
// window, that address is answered 429 for one window, whatever it sends;
// then it starts afresh. The clock is injected so that tests can move it.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillor::server {

class AuthGuard {
public:
    static constexpr int MaxFailures = 10;

    using NowMs = std::function<int64_t()>;

    AuthGuard(std::string_view token, int64_t windowMs, NowMs now);

    enum class Verdict { Allowed, WrongToken, Blocked };

    // `authorization` is the Authorization header ("Bearer <token>"), empty
    // when the request has none.
    Verdict check(const std::string &address, std::string_view authorization);

private:
    bool tokenMatches(std::string_view authorization) const;

    struct Attempts {
        std::vector<int64_t> failures; // times within the window, oldest first
        int64_t blockedUntil = 0;
    };

    std::array<unsigned char, 32> m_tokenDigest {};
    int64_t m_windowMs;
    NowMs m_now;
    std::mutex m_mutex;
    std::unordered_map<std::string, Attempts> m_attempts;
};

// Milliseconds on a clock that never goes back.
int64_t steadyNowMs();

} // namespace quillor::server
