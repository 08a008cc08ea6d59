/*
 * Hex encoding over OpenSSL's random generator, digests and HMAC. Random bytes are drawn into a
 * buffer and encoded, or reduced to a code; digests go through the same encoder, and any OpenSSL
 * call that reports failure ends in an exception, so no partial result is returned.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace cloud::Crypto {
namespace {
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        s[2 * i] = digits[p[i] >> 4];
        s[2 * i + 1] = digits[p[i] & 15];
    }
    return s;
}

void Random(unsigned char* p, size_t n) {
    if (RAND_bytes(p, int(n)) != 1) throw std::runtime_error("the random generator failed");
}
}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    Random(b.data(), b.size());
    return Hex(b.data(), b.size());
}

int RandomCode() {
    // Rejection keeps every code equally likely: 2^32 is not a multiple of 900000.
    constexpr uint32_t span = 900000, limit = UINT32_MAX - UINT32_MAX % span;
    for (;;) {
        uint32_t v = 0;
        Random(reinterpret_cast<unsigned char*>(&v), sizeof v);
        // The limit works out at 4294800000, that is 4772 full spans, so higher draws are thrown
        // away and drawn again. A draw of 900001 leaves remainder 1 and gives 100001.
        if (v < limit) return int(100000 + v % span);
    }
}

std::string Sha256Hex(std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("hashing failed");
    return Hex(out, n);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    static const unsigned char empty = 0;
    // An empty view may carry a null pointer, so a zero-length key is given a valid address that
    // is never read.
    const void* k = key.empty() ? static_cast<const void*>(&empty) : key.data();
    if (!HMAC(EVP_sha256(), k, int(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(), out,
              &n))
        throw std::runtime_error("hashing failed");
    return Hex(out, n);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Lengths must match first, since CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cloud::Crypto
