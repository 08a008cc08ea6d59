// Secrets of the service: random values from the system's cryptographic generator, and the
// hashes under which codes, session tokens and install secrets are stored.
#pragma once
#include <string>
#include <string_view>

namespace cloud::Crypto {

// `bytes` random bytes as lower-case hex. Throws when the generator fails (no weak fallback).
std::string RandomHex(size_t bytes);
// A six-digit code, uniform over 100000..999999.
int RandomCode();
std::string Sha256Hex(std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Compares without leaking where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace cloud::Crypto
