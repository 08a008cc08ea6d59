#include "foundation/KeyDerivation.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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

// PBKDF2-HMAC-SHA1. After the first MAC of a block each message is one 20-byte digest, so it and
// its padding fill exactly one SHA-1 block after the pad's: a MAC is two compressions, without
// the generic digest interface's copies and clean-ups, which cost more than the hashing itself.
DerivedKey Derive(const std::string& password, const std::string& salt) {
    constexpr int kIterations = 1000;
    const HmacStates states = StatesOf(password);
    unsigned char block[SHA_CBLOCK] = {};
    block[SHA_DIGEST_LENGTH] = 0x80;
    constexpr unsigned bits = (SHA_CBLOCK + SHA_DIGEST_LENGTH) * 8;  // the pad's block and the digest
    block[SHA_CBLOCK - 2] = bits >> 8;
    block[SHA_CBLOCK - 1] = bits & 0xff;
    // Hashes the digest in `io` on from `state` and leaves the result in `io`.
    auto mac = [&block](const SHA_CTX& state, unsigned char* io) {
        SHA_CTX c = state;
        std::copy(io, io + SHA_DIGEST_LENGTH, block);
        SHA1_Transform(&c, block);
        const unsigned h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b) io[4 * i + b] = (unsigned char)(h[i] >> (24 - 8 * b));
    };
    std::array<unsigned char, 48> bytes{};
    for (uint32_t index = 1; (index - 1) * SHA_DIGEST_LENGTH < bytes.size(); ++index) {
        unsigned char u[SHA_DIGEST_LENGTH], t[SHA_DIGEST_LENGTH];
        SHA_CTX c = states.inner;
        SHA1_Update(&c, salt.data(), salt.size());
        const unsigned char be[4] = {(unsigned char)(index >> 24), (unsigned char)(index >> 16),
                                     (unsigned char)(index >> 8), (unsigned char)index};
        SHA1_Update(&c, be, sizeof be);
        SHA1_Final(u, &c);
        mac(states.outer, u);
        std::copy(u, u + SHA_DIGEST_LENGTH, t);
        for (int i = 1; i < kIterations; ++i) {
            mac(states.inner, u);
            mac(states.outer, u);
            for (int j = 0; j < SHA_DIGEST_LENGTH; ++j) t[j] ^= u[j];
        }
        const size_t at = (index - 1) * SHA_DIGEST_LENGTH, n = std::min<size_t>(SHA_DIGEST_LENGTH, bytes.size() - at);
        std::copy(t, t + n, bytes.begin() + at);
    }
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
        DerivedKey d = Derive(password, salt);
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
            DerivedKey d = Derive(password, salt);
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
void Prefetch(const std::vector<std::string>& passwords, const std::string& salt) { Shared().Prefetch(passwords, salt); }
void Clear() { Shared().Clear(); }
size_t Size() { return Shared().Size(); }

}  // namespace KeyDerivation
