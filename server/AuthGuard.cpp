/*
 * Guards the server's bearer token: check compares the presented token with the configured one by
 * SHA-256 digest in constant time, and counts failed tokens per client address under one mutex. On
 * each miss, failure times older than the window are dropped. The failure that brings the count to
 * MaxFailures within the window turns into a block lasting one window, during which even the right
 * token is refused.
 */
#include "AuthGuard.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <strings.h>

namespace quillor::server {

namespace {

// Hashing both sides gives 32 bytes whatever the token length, so the comparison never depends on
// how long the presented token is.
std::array<unsigned char, 32> digest(std::string_view text)
{
    std::array<unsigned char, 32> out {};
    SHA256(reinterpret_cast<const unsigned char *>(text.data()), text.size(), out.data());
    return out;
}

// Entries are dropped once they neither block nor count; beyond this many
// addresses the map is swept on every check.
constexpr size_t SweepAbove = 4096;

} // namespace

int64_t steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AuthGuard::AuthGuard(std::string_view token, int64_t windowMs, NowMs now)
    : m_tokenDigest(digest(token))
    , m_windowMs(windowMs)
    , m_now(std::move(now))
{
}

bool AuthGuard::tokenMatches(std::string_view authorization) const
{
    constexpr std::string_view Scheme = "Bearer ";
    if (authorization.size() < Scheme.size()
        || strncasecmp(authorization.data(), Scheme.data(), Scheme.size()) != 0) {
        return false;
    }
    std::string_view token = authorization.substr(Scheme.size());
    // Spaces after the scheme are skipped, so "Bearer   abc" presents "abc"; the scheme itself
    // matches in any letter case.
    while (!token.empty() && token.front() == ' ')
        token.remove_prefix(1);
    const std::array<unsigned char, 32> presented = digest(token);
    return CRYPTO_memcmp(presented.data(), m_tokenDigest.data(), presented.size()) == 0;
}

AuthGuard::Verdict AuthGuard::check(const std::string &address, std::string_view authorization)
{
    const int64_t now = m_now();
    std::lock_guard lock(m_mutex);
    if (m_attempts.size() > SweepAbove) {
        std::erase_if(m_attempts, [&](const auto &entry) {
            const Attempts &a = entry.second;
            return a.blockedUntil <= now
                && (a.failures.empty() || a.failures.back() <= now - m_windowMs);
        });
    }
    const auto found = m_attempts.find(address);
    // A blocked address gets Blocked before its token is looked at, so the right token does not
    // lift a block early.
    if (found != m_attempts.end() && found->second.blockedUntil > now)
        return Verdict::Blocked;
    if (tokenMatches(authorization))
        return Verdict::Allowed;

    Attempts &attempts = m_attempts[address];
    std::erase_if(attempts.failures, [&](int64_t at) { return at <= now - m_windowMs; });
    attempts.failures.push_back(now);
    // Example with a 60000 ms window: the tenth failure at 5000 clears the list and blocks until
    // 65000; at 65000 blockedUntil <= now, so the address is checked again with no failures on
    // record.
    if (int(attempts.failures.size()) >= MaxFailures) {
        attempts.failures.clear();
        attempts.blockedUntil = now + m_windowMs;
    }
    return Verdict::WrongToken;
}

} // namespace quillor::server
