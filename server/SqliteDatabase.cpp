// SQLite driver: one connection per worker, write-ahead log so readers never wait for a writer,
// and a busy timeout so several processes (game instances sharing one file) take turns.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "server/Database.h"

namespace cloud {
namespace {

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& file) : writeLock_(WriteLock(file)) {
        std::error_code ec;
        auto parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 10000);
        try {
            Query("PRAGMA journal_mode=WAL", {});
            Query("PRAGMA synchronous=NORMAL", {});
        } catch (const SqlError& e) {
            Close();
            throw SqlError("cannot open " + file + ": " + e.what());
        }
    }
    ~SqliteConnection() override { Close(); }

    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* st = Prepare(sql);
        // SQLite has one writer at a time: this process's writers queue here rather than in the
        // busy handler's sleeps (other processes still meet the busy timeout).
        std::unique_lock<std::mutex> writing;
        if (!sqlite3_stmt_readonly(st)) writing = std::unique_lock(*writeLock_);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (size_t i = 0; i < params.size(); ++i) {
            int at = int(i + 1);
            if (auto* n = std::get_if<int64_t>(&params[i])) sqlite3_bind_int64(st, at, *n);
            else if (auto* s = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(st, at, s->data(), int(s->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(st, at);
        }
        SqlRows rows;
        for (;;) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(st);
                throw SqlError("sqlite: " + why);
            }
            SqlRow row;
            int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL) row.cols.emplace_back();
                else
                    row.cols.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                      size_t(sqlite3_column_bytes(st, c))));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(st);
        return rows;
    }

    bool Healthy() override { return db_ != nullptr; }

private:
    void Close() {
        for (auto& [sql, st] : cache_) sqlite3_finalize(st);
        cache_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        std::string key(sql);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, key.c_str(), int(key.size()), &st, nullptr) != SQLITE_OK)
            throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        cache_.emplace(std::move(key), st);
        return st;
    }

    static std::shared_ptr<std::mutex> WriteLock(const std::string& file) {
        static std::mutex guard;
        static std::map<std::string, std::weak_ptr<std::mutex>> locks;
        std::lock_guard lock(guard);
        auto& weak = locks[file];
        auto strong = weak.lock();
        if (!strong) weak = strong = std::make_shared<std::mutex>();
        return strong;
    }

    std::shared_ptr<std::mutex> writeLock_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file) { return std::make_unique<SqliteConnection>(file); }

}  // namespace cloud
