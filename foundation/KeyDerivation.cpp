#include "foundation/KeyDerivation.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace KeyDerivation {
namespace {

DerivedKey Derive(const std::string& password, const std::string& salt) {
    std::array<unsigned char, 48> bytes{};
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      int(salt.size()), 1000, EVP_sha1(), int(bytes.size()), bytes.data());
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
