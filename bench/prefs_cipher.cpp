// Reads of 300 distinct enciphered keys: first reads (key derivation included), repeated reads
// (each key's last deciphered text kept), a plain AES-256-CBC decipher of the same stored texts,
// and the floor: the same keys' plain texts looked up in a map and parsed, in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"

namespace {

constexpr int kKeys = 300;

const std::vector<std::string>& Keys() {
    static std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < kKeys; ++i) k.push_back("bench_key_" + std::to_string(i));
        return k;
    }();
    return keys;
}

void FillStore() {
    eng::Log::SetEcho(false);
    eng::PrefStore::ResetForTests();
    for (int i = 0; i < kKeys; ++i) CPlayerPrefs::SetInt(Keys()[i], 1000 + i);
}

void BM_FirstRead(benchmark::State& state) {
    FillStore();
    for (auto _ : state) {
        state.PauseTiming();
        PrefsCipher::ClearCache();
        state.ResumeTiming();
        long sum = 0;
        for (auto& k : Keys()) sum += CPlayerPrefs::GetInt(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

void BM_RepeatedRead(benchmark::State& state) {
    FillStore();
    for (auto& k : Keys()) CPlayerPrefs::GetInt(k);
    for (auto _ : state) {
        long sum = 0;
        for (auto& k : Keys()) sum += CPlayerPrefs::GetInt(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_RepeatedRead)->Unit(benchmark::kMicrosecond);

// What a read cannot do without: find the key's text in a map of the store's kind and parse it.
void BM_PlainMapLookUp(benchmark::State& state) {
    std::map<std::string, std::string> plain;
    for (int i = 0; i < kKeys; ++i) plain[Keys()[i]] = std::to_string(1000 + i);
    for (auto _ : state) {
        long sum = 0;
        for (auto& k : Keys()) {
            auto it = plain.find(k);
            if (it != plain.end()) sum += CPlayerPrefs::ParseInteger(it->second).value_or(0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PlainMapLookUp)->Unit(benchmark::kMicrosecond);

// Base64 decode and AES decipher only, with the keys derived beforehand.
void BM_PlainAesDecipher(benchmark::State& state) {
    FillStore();
    struct Entry {
        std::string stored;
        std::array<unsigned char, 48> keyIv;
    };
    std::vector<Entry> entries;
    const auto& settings = PrefsSettings::Current();
    for (auto& k : Keys()) {
        Entry e{eng::PrefStore::Instance().GetString(k), {}};
        std::string pw = PrefsCipher::Password(k, settings.salt);
        PKCS5_PBKDF2_HMAC(pw.data(), int(pw.size()), reinterpret_cast<const unsigned char*>(settings.derivationSalt.data()),
                          int(settings.derivationSalt.size()), 1000, EVP_sha1(), 48, e.keyIv.data());
        entries.push_back(std::move(e));
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> bytes(256), plain(256);
    for (auto _ : state) {
        int total = 0;
        for (auto& e : entries) {
            int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(e.stored.data()), int(e.stored.size()));
            n -= int(e.stored.size() - e.stored.find_last_not_of('=') - 1);
            int a = 0, b = 0;
            EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, e.keyIv.data(), e.keyIv.data() + 32);
            EVP_DecryptUpdate(ctx, plain.data(), &a, bytes.data(), n);
            EVP_DecryptFinal_ex(ctx, plain.data() + a, &b);
            total += a + b;
        }
        benchmark::DoNotOptimize(total);
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PlainAesDecipher)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
