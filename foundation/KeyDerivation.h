// The stored-preference cipher's key derivation (PBKDF2-HMAC-SHA1, 1,000 iterations): one
// derived key and IV per password for the life of the process. Deriving is slow next to
// everything else a read does, so the keys of a store's entries can be derived ahead on a few
// worker threads while the game starts; asking for a key that is still queued derives it at once
// on the caller's thread, one being derived is waited for.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace KeyDerivation {

struct DerivedKey {
    std::array<unsigned char, 32> key;
    std::array<unsigned char, 16> iv;
};

// The key of a password, over the given derivation salt. The reference stays valid until Clear().
const DerivedKey& Get(const std::string& password, const std::string& salt);
// The derivation itself, not kept; `extensions` false keeps to the portable code even where the
// CPU's SHA instructions would be used.
DerivedKey DeriveNow(const std::string& password, const std::string& salt, bool extensions = true);
// Derives these passwords' keys on the worker threads, in this order, unless already known.
void Prefetch(const std::vector<std::string>& passwords, const std::string& salt);
// Waits for the work under way, drops the queue and every key (a salt changed; tests).
void Clear();
// Keys known.
size_t Size();

}  // namespace KeyDerivation
