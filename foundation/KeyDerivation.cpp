#include "foundation/KeyDerivation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

// The plain SHA-1 calls are deprecated in favour of the generic digest interface, whose per-call
// overhead is what the derivation is written to avoid.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace KeyDerivation {
namespace {

// HMAC-SHA1 keyed by the password, its inner and outer pads hashed once: every later MAC starts
// from a copy of these states.
struct HmacStates {
    SHA_CTX inner, outer;
};

HmacStates StatesOf(const std::string& password) {
    unsigned char key[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    else
        std::copy(password.begin(), password.end(), key);
    HmacStates s;
    unsigned char pad[SHA_CBLOCK];
    for (size_t i = 0; i < SHA_CBLOCK; ++i) pad[i] = key[i] ^ 0x36;
    SHA1_Init(&s.inner);
    SHA1_Update(&s.inner, pad, SHA_CBLOCK);
    for (size_t i = 0; i < SHA_CBLOCK; ++i) pad[i] = key[i] ^ 0x5c;
    SHA1_Init(&s.outer);
    SHA1_Update(&s.outer, pad, SHA_CBLOCK);
    return s;
}

// The first MAC of each block, HMAC(password, salt || block index), and its digest words.
std::array<uint32_t, 5> FirstMac(const HmacStates& states, const std::string& salt, uint32_t index) {
    SHA_CTX c = states.inner;
    SHA1_Update(&c, salt.data(), salt.size());
    const unsigned char be[4] = {(unsigned char)(index >> 24), (unsigned char)(index >> 16), (unsigned char)(index >> 8),
                                 (unsigned char)index};
    SHA1_Update(&c, be, sizeof be);
    unsigned char u[SHA_DIGEST_LENGTH];
    SHA1_Final(u, &c);
    SHA_CTX o = states.outer;
    SHA1_Update(&o, u, sizeof u);
    SHA1_Final(u, &o);
    std::array<uint32_t, 5> w;
    for (int i = 0; i < 5; ++i)
        w[size_t(i)] = uint32_t(u[4 * i]) << 24 | uint32_t(u[4 * i + 1]) << 16 | uint32_t(u[4 * i + 2]) << 8 | u[4 * i + 3];
    return w;
}

constexpr int kIterations = 1000;
constexpr size_t kBytes = 48;  // key and IV
constexpr size_t kBlocks = (kBytes + SHA_DIGEST_LENGTH - 1) / SHA_DIGEST_LENGTH;
// After the first MAC each message is one 20-byte digest: it, its padding and the bit length of
// the pad's block and the digest fill exactly one SHA-1 block, so a MAC is two compressions.
constexpr uint32_t kMessageBits = (SHA_CBLOCK + SHA_DIGEST_LENGTH) * 8;

// PBKDF2-HMAC-SHA1 with the plain SHA-1 calls, without the generic digest interface's copies and
// clean-ups, which cost more than the hashing itself.
std::array<uint32_t, 5 * kBlocks> IteratePortable(const HmacStates& states, std::array<std::array<uint32_t, 5>, kBlocks> u) {
    std::array<uint32_t, 5 * kBlocks> t{};
    unsigned char block[SHA_CBLOCK] = {};
    block[SHA_DIGEST_LENGTH] = 0x80;
    block[SHA_CBLOCK - 2] = kMessageBits >> 8;
    block[SHA_CBLOCK - 1] = kMessageBits & 0xff;
    // Hashes the digest words in `io` on from `state` and leaves the result in `io`.
    auto mac = [&block](const SHA_CTX& state, std::array<uint32_t, 5>& io) {
        SHA_CTX c = state;
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b) block[4 * i + b] = (unsigned char)(io[size_t(i)] >> (24 - 8 * b));
        SHA1_Transform(&c, block);
        io = {c.h0, c.h1, c.h2, c.h3, c.h4};
    };
    for (size_t b = 0; b < kBlocks; ++b) {
        std::copy(u[b].begin(), u[b].end(), t.begin() + 5 * b);
        for (int i = 1; i < kIterations; ++i) {
            mac(states.inner, u[b]);
            mac(states.outer, u[b]);
            for (size_t j = 0; j < 5; ++j) t[5 * b + j] ^= u[b][j];
        }
    }
    return t;
}

#if defined(__x86_64__)
// The same with the CPU's SHA instructions, the three blocks side by side: one compression is a
// chain of dependent rounds, and three independent chains keep the unit busy while each waits.
#define WV_SHA_TARGET __attribute__((target("sha,sse4.1")))

bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || !(b & (1u << 29))) return false;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSE4_1);
}

// A SHA-1 state as the instructions hold it: A..D high lane first, E in the high lane.
struct ShaState {
    __m128i abcd, e;
};

WV_SHA_TARGET ShaState ToLanes(const SHA_CTX& c) {
    return {_mm_set_epi32(int(c.h0), int(c.h1), int(c.h2), int(c.h3)), _mm_set_epi32(int(c.h4), 0, 0, 0)};
}

// Rounds 4k..4k+3 of every lane. The message of a lane is its digest, so quads 0 and 1 are its
// words and the padding, 2 and 3 constants; from quad 4 on each is worked out from the last four.
template <int K, size_t N>
WV_SHA_TARGET inline void Rounds(__m128i (&abcd)[N], __m128i (&e0)[N], __m128i (&e1)[N], __m128i (&w)[N][4]) {
    for (size_t l = 0; l < N; ++l) {
        if constexpr (K >= 4)
            w[l][K % 4] = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(w[l][K % 4], w[l][(K + 1) % 4]), w[l][(K + 2) % 4]), w[l][(K + 3) % 4]);
        __m128i& cur = K % 2 == 0 ? e0[l] : e1[l];
        __m128i& next = K % 2 == 0 ? e1[l] : e0[l];
        if constexpr (K == 0) cur = _mm_add_epi32(cur, w[l][0]);
        else cur = _mm_sha1nexte_epu32(cur, w[l][K % 4]);
        next = abcd[l];
        abcd[l] = _mm_sha1rnds4_epu32(abcd[l], cur, K / 5);
    }
}

// One compression of each lane's digest (`abcd`, `e`) on from `from`; the result replaces it.
template <size_t N, size_t... K>
WV_SHA_TARGET inline void MacLanes(const ShaState& from, __m128i (&abcd)[N], __m128i (&e)[N], std::index_sequence<K...>) {
    const __m128i pad = _mm_set_epi32(0, int(0x80000000u), 0, 0), length = _mm_set_epi32(0, 0, 0, int(kMessageBits));
    const __m128i high = _mm_set_epi32(-1, 0, 0, 0);
    __m128i w[N][4], e0[N], e1[N];
    for (size_t l = 0; l < N; ++l) {
        w[l][0] = abcd[l];
        w[l][1] = _mm_or_si128(_mm_and_si128(e[l], high), pad);
        w[l][2] = _mm_setzero_si128();
        w[l][3] = length;
        abcd[l] = from.abcd;
        e0[l] = from.e;
    }
    (Rounds<int(K)>(abcd, e0, e1, w), ...);
    for (size_t l = 0; l < N; ++l) {
        e[l] = _mm_and_si128(_mm_sha1nexte_epu32(e0[l], from.e), high);
        abcd[l] = _mm_add_epi32(abcd[l], from.abcd);
    }
}

WV_SHA_TARGET std::array<uint32_t, 5 * kBlocks> IterateWithShaExtensions(const HmacStates& states,
                                                                          const std::array<std::array<uint32_t, 5>, kBlocks>& u) {
    const ShaState inner = ToLanes(states.inner), outer = ToLanes(states.outer);
    __m128i abcd[kBlocks], e[kBlocks], tAbcd[kBlocks], tE[kBlocks];
    for (size_t l = 0; l < kBlocks; ++l) {
        abcd[l] = tAbcd[l] = _mm_set_epi32(int(u[l][0]), int(u[l][1]), int(u[l][2]), int(u[l][3]));
        e[l] = tE[l] = _mm_set_epi32(int(u[l][4]), 0, 0, 0);
    }
    for (int i = 1; i < kIterations; ++i) {
        MacLanes(inner, abcd, e, std::make_index_sequence<20>{});
        MacLanes(outer, abcd, e, std::make_index_sequence<20>{});
        for (size_t l = 0; l < kBlocks; ++l) {
            tAbcd[l] = _mm_xor_si128(tAbcd[l], abcd[l]);
            tE[l] = _mm_xor_si128(tE[l], e[l]);
        }
    }
    std::array<uint32_t, 5 * kBlocks> t;
    for (size_t l = 0; l < kBlocks; ++l) {
        t[5 * l] = uint32_t(_mm_extract_epi32(tAbcd[l], 3));
        t[5 * l + 1] = uint32_t(_mm_extract_epi32(tAbcd[l], 2));
        t[5 * l + 2] = uint32_t(_mm_extract_epi32(tAbcd[l], 1));
        t[5 * l + 3] = uint32_t(_mm_extract_epi32(tAbcd[l], 0));
        t[5 * l + 4] = uint32_t(_mm_extract_epi32(tE[l], 3));
    }
    return t;
}
#endif

DerivedKey Derive(const std::string& password, const std::string& salt, bool extensions) {
    const HmacStates states = StatesOf(password);
    std::array<std::array<uint32_t, 5>, kBlocks> u;
    for (size_t b = 0; b < kBlocks; ++b) u[b] = FirstMac(states, salt, uint32_t(b + 1));
    std::array<uint32_t, 5 * kBlocks> t;
#if defined(__x86_64__)
    static const bool sha = HasShaExtensions();
    if (extensions && sha) t = IterateWithShaExtensions(states, u);
    else t = IteratePortable(states, u);
#else
    (void)extensions;
    t = IteratePortable(states, u);
#endif
    std::array<unsigned char, kBytes> bytes;
    for (size_t i = 0; i < kBytes; ++i) bytes[i] = (unsigned char)(t[i / 4] >> (24 - 8 * (i % 4)));
    DerivedKey d;
    std::copy(bytes.begin(), bytes.begin() + 32, d.key.begin());
    std::copy(bytes.begin() + 32, bytes.end(), d.iv.begin());
    return d;
}

class Pool {
public:
    // The crypto library ends itself at exit, in the reverse order of what registered: started
    // here, before this pool is made, it ends after the pool's destructor has joined the workers
    // (started first by a worker, it would end under a derivation still running). An empty set
    // of options would return at once without starting anything.
    Pool() { OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr); }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    const DerivedKey& Get(const std::string& password, const std::string& salt) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (auto it = keys_.find(password); it != keys_.end()) return it->second;
            if (!running_.count(password)) break;
            done_.wait(lock);
        }
        // Still queued or never asked for: sooner here than behind the queue.
        if (auto q = std::find(queue_.begin(), queue_.end(), password); q != queue_.end()) queue_.erase(q);
        running_.insert(password);
        lock.unlock();
        DerivedKey d = Derive(password, salt, true);
        lock.lock();
        running_.erase(password);
        done_.notify_all();
        return keys_.emplace(password, d).first->second;
    }

    void Prefetch(const std::vector<std::string>& passwords, const std::string& salt) {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        salt_ = salt;
        for (auto& p : passwords)
            if (!keys_.count(p) && !running_.count(p)) queue_.push_back(p);
        const size_t want = std::min<size_t>(Workers(), queue_.size());
        while (threads_.size() < want) threads_.emplace_back([this] { Work(); });
        wake_.notify_all();
    }

    void Clear() {
        std::unique_lock lock(mutex_);
        queue_.clear();
        done_.wait(lock, [this] { return running_.empty(); });
        keys_.clear();
    }

    size_t Size() {
        std::lock_guard lock(mutex_);
        return keys_.size();
    }

private:
    static size_t Workers() { return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4); }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            std::string password = std::move(queue_.front());
            queue_.pop_front();
            if (keys_.count(password) || running_.count(password)) continue;
            running_.insert(password);
            const std::string salt = salt_;
            lock.unlock();
            DerivedKey d = Derive(password, salt, true);
            lock.lock();
            running_.erase(password);
            keys_.emplace(password, d);
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::unordered_map<std::string, DerivedKey> keys_;  // keeps its nodes: references stay valid
    std::unordered_set<std::string> running_;
    std::deque<std::string> queue_;
    std::string salt_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

Pool& Shared() {
    static Pool pool;
    return pool;
}

}  // namespace

const DerivedKey& Get(const std::string& password, const std::string& salt) { return Shared().Get(password, salt); }
DerivedKey DeriveNow(const std::string& password, const std::string& salt, bool extensions) {
    return Derive(password, salt, extensions);
}
void Prefetch(const std::vector<std::string>& passwords, const std::string& salt) { Shared().Prefetch(passwords, salt); }
void Clear() { Shared().Clear(); }
size_t Size() { return Shared().Size(); }

}  // namespace KeyDerivation
