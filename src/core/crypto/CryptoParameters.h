#pragma once

// The fixed parameters of Quillor's encryption. They are part of the stored
// and transported formats: changing one makes existing data unreadable.

namespace quillor::crypto {

// PBKDF2-HMAC-SHA-256 iterations for every new wrap and seal.
inline constexpr int DefaultIterations = 600000;
// A wrapped key or sealed text whose count lies outside 1..MaxIterations is
// treated as damaged. Such records may come from a sync server or a file, and
// a hostile count must neither hang the program nor be derived with.
inline constexpr int MinIterations = 1;
inline constexpr int MaxIterations = 10000000;

inline constexpr int SaltLength = 16; // PBKDF2 salt
inline constexpr int IvLength = 12;   // AES-GCM initialisation vector
inline constexpr int KeyLength = 32;  // AES-256 key, vault key and password key alike
inline constexpr int TagLength = 16;  // GCM authentication tag, appended to the ciphertext

// True when a stored or received iteration count may be derived with.
constexpr bool isAllowedIterationCount(long long iterations)
{
    return iterations >= MinIterations && iterations <= MaxIterations;
}

} // namespace quillor::crypto
