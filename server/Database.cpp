/*
 * Lends database connections to threads, up to a fixed maximum. Acquire takes an idle connection,
 * opens another, or waits; the Lease gives it back when destroyed. The mutex guards the idle list
 * and the open count, which covers both idle and leased connections.
 */
#include "server/Database.h"

#include <cstdlib>

namespace cloud {

int64_t SqlRow::Int(size_t i) const {
    std::string t = Text(i);
    // A NULL or absent column reads as empty text and so as 0.
    return t.empty() ? 0 : std::strtoll(t.c_str(), nullptr, 10);
}

std::unique_ptr<Database> Database::Open(const std::string& where, int maxConnections) {
    bool pg = where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
    std::unique_ptr<Database> db(new Database(pg ? Dialect::Postgres : Dialect::Sqlite, where, maxConnections));
    db->idle_.push_back(db->Connect());  // fail now, not at the first request
    db->open_ = 1;
    return db;
}

Database::Database(Dialect dialect, std::string where, int maxConnections)
    : dialect_(dialect), where_(std::move(where)), max_(maxConnections < 1 ? 1 : maxConnections) {}

Database::~Database() = default;

std::unique_ptr<SqlConnection> Database::Connect() {
    return dialect_ == Dialect::Postgres ? OpenPostgres(where_) : OpenSqlite(where_);
}

Database::Lease Database::Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    // The slot is claimed before unlocking, so the maximum holds while a slow connect runs without
    // blocking others.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, Connect());
    } catch (...) {
        std::lock_guard again(mutex_);
        // A failed connect gives its slot back and wakes one waiter to try.
        --open_;
        freed_.notify_one();
        throw;
    }
}

void Database::Release(std::unique_ptr<SqlConnection> c) {
    std::lock_guard lock(mutex_);
    if (c && c->Healthy()) idle_.push_back(std::move(c));
    else --open_;  // a lost connection is dropped; the next lease opens a fresh one
    freed_.notify_one();
}

Database::Lease::~Lease() {
    // Moving a lease empties its c_, so only the final holder releases.
    if (db_ && c_) db_->Release(std::move(c_));
}

}  // namespace cloud
