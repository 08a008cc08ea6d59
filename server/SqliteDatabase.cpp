// SQLite driver: one connection per worker, write-ahead log so readers never wait for a writer,
// and a busy timeout so several processes (game instances sharing one file) take turns.
//
// SQLite has one writer at a time. Rather than hand the file's write lock from worker to worker
// (each hand-off a wake-up, and the holder often preempted), a file's row changes go to one
// writer thread that owns a connection of its own. It runs whatever queued up meanwhile in one
// transaction, each statement inside a savepoint of its own (a failing statement fails only its
// caller), and answers every caller only once that transaction is committed.
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

#include "server/Database.h"

namespace cloud {
namespace {

class Writer;

// SQLite counts every allocation under one lock for the whole process unless told otherwise before
// it starts; with a connection per worker that lock was the service's busiest. Told here, before
// main, while no other thread can be using SQLite (told later it would only refuse).
[[maybe_unused]] const bool kAllocationsUncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

class SqliteConnection : public SqlConnection {
public:
    // `ownsWriteTurn`: the writer's own connection, which runs inside the turn its thread holds.
    SqliteConnection(const std::string& file, bool ownsWriteTurn);
    ~SqliteConnection() override { Close(); }

    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override;
    bool Healthy() override { return db_ != nullptr; }

    // Runs one statement on this connection; `writeTurn` is taken around a statement that writes
    // unless the caller already holds it.
    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params);
    sqlite3* handle() const { return db_; }

private:
    void Close() {
        for (auto& [sql, st] : cache_) sqlite3_finalize(st);
        cache_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3_stmt* Prepare(std::string_view sql);

    std::shared_ptr<std::mutex> writeTurn_;
    std::shared_ptr<Writer> writer_;  // none on the writer's own connection
    bool ownsWriteTurn_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// A statement that changes rows (and so can share a transaction with others'); schema changes and
// pragmas run on their own.
bool ChangesRows(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    auto starts = [&](std::string_view word) {
        if (sql.size() - i < word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
        return sql.size() - i == word.size() || !std::isalnum(static_cast<unsigned char>(sql[i + word.size()]));
    };
    return starts("INSERT") || starts("UPDATE") || starts("DELETE") || starts("REPLACE");
}

// The file's writer: a thread with a connection of its own, fed by a queue.
class Writer {
public:
    // The one writer of `file` in this process, started by the first connection that asks.
    static std::shared_ptr<Writer> For(const std::string& file, std::shared_ptr<std::mutex> turn) {
        static std::mutex guard;
        static std::map<std::string, std::weak_ptr<Writer>> writers;
        std::lock_guard lock(guard);
        auto& weak = writers[file];
        auto strong = weak.lock();
        if (!strong) weak = strong = std::shared_ptr<Writer>(new Writer(file, std::move(turn)));
        return strong;
    }

    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        arrived_.notify_one();
        folding_.notify_one();
        thread_.join();
        folder_.join();
    }

    // Runs the statement in the writer's next transaction; returns once that is committed.
    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params) {
        Job job(sql, params);
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(&job);
        }
        arrived_.notify_one();
        job.answered.acquire();
        if (job.failed) throw SqlError(job.error);
        return std::move(job.rows);
    }

private:
    struct Job {
        Job(std::string_view s, const std::vector<SqlValue>& p) : sql(s), params(p) {}
        std::string_view sql;
        const std::vector<SqlValue>& params;
        SqlRows rows;
        std::string error;
        bool failed = false;
        std::binary_semaphore answered{0};
    };
    static constexpr size_t kMostInOneCommit = 256;
    static constexpr int kFoldAtPages = 1000;  // SQLite's own default for folding the log back
    static constexpr int kRestartAtPages = 4 * kFoldAtPages;  // 16 MB of log at SQLite's page size

    Writer(const std::string& file, std::shared_ptr<std::mutex> turn)
        : file_(file), turn_(std::move(turn)), conn_(file, /*ownsWriteTurn*/ true) {
        // The write-ahead log is folded back into the file on a thread of its own, so the writer
        // (and every caller waiting on it) never waits out a fold's syncs.
        sqlite3_wal_hook(conn_.handle(), &Writer::Logged, this);
        thread_ = std::thread([this] { Serve(); });
        folder_ = std::thread([this] { Fold(); });
    }

    // How long the restart waits for a reader or another process's writer, with the writer held
    // off: a few short naps, about 5 ms in all, then it leaves the log be until the next fold.
    static int AwaitReaders(void*, int tries) {
        if (tries >= 8) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(20 << tries));
        return 1;
    }

    static int Logged(void* self, sqlite3*, const char*, int pages) {
        if (pages >= kFoldAtPages) {
            auto* w = static_cast<Writer*>(self);
            {
                std::lock_guard lock(w->mutex_);
                w->fold_ = true;
            }
            w->folding_.notify_one();
        }
        return SQLITE_OK;
    }

    void Fold() {
        std::unique_ptr<SqliteConnection> c;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                folding_.wait(lock, [this] { return stop_ || fold_; });
                if (stop_) return;
                fold_ = false;
            }
            try {
                if (!c) {
                    c = std::make_unique<SqliteConnection>(file_, /*ownsWriteTurn*/ true);
                    sqlite3_busy_handler(c->handle(), &Writer::AwaitReaders, nullptr);
                }
                // Passive: it copies what no reader still needs and never holds up a writer.
                SqlRows done = c->Run("PRAGMA wal_checkpoint(PASSIVE)", {});
                // The log only starts over at a commit that finds every frame copied and no reader
                // still in them, and a service that writes and reads without pause never offers one:
                // the log (and its file) would grow with every commit. Once it is long, the writer is
                // held off while the last frames are copied and the readers step out of the log
                // (microseconds); its next commit then starts the log over, in the file as it is.
                if (!done.empty() && done[0].Int(1) >= kRestartAtPages) {
                    std::lock_guard turn(*turn_);
                    c->Run("PRAGMA wal_checkpoint(RESTART)", {});
                }
            } catch (const SqlError& e) {
                std::fprintf(stderr, "wordvesko-cloud: folding the log of %s failed: %s\n", file_.c_str(), e.what());
                c.reset();
            }
        }
    }

    void Serve() {
        std::vector<Job*> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                arrived_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and every caller answered
                size_t n = std::min(queue_.size(), kMostInOneCommit);
                batch.assign(queue_.begin(), queue_.begin() + long(n));
                queue_.erase(queue_.begin(), queue_.begin() + long(n));
            }
            {
                std::lock_guard turn(*turn_);
                if (!Commit(batch))
                    for (Job* j : batch) Alone(*j);  // the shared transaction failed: each on its own
            }
            for (Job* j : batch) j->answered.release();
            batch.clear();
        }
    }

    // Every job of the batch in one transaction; false (and nothing kept) when the transaction as
    // a whole could not be had or kept.
    bool Commit(std::vector<Job*>& batch) {
        if (batch.size() == 1) return Alone(*batch[0]), true;
        try {
            conn_.Run("BEGIN IMMEDIATE", {});
        } catch (const SqlError&) {
            return false;
        }
        for (Job* j : batch) {
            try {
                conn_.Run("SAVEPOINT one", {});
                j->rows = conn_.Run(j->sql, j->params);
                conn_.Run("RELEASE one", {});
            } catch (const SqlError& e) {
                // Some failures (a full disk, an I/O error) end the whole transaction.
                if (sqlite3_get_autocommit(conn_.handle())) return Forget(batch);
                try {
                    conn_.Run("ROLLBACK TO one", {});
                    conn_.Run("RELEASE one", {});
                } catch (const SqlError&) {
                    return Forget(batch);
                }
                j->rows.clear();
                j->failed = true;
                j->error = e.what();
            }
        }
        try {
            conn_.Run("COMMIT", {});
        } catch (const SqlError&) {
            return Forget(batch);
        }
        return true;
    }

    bool Forget(std::vector<Job*>& batch) {
        if (!sqlite3_get_autocommit(conn_.handle())) {
            try {
                conn_.Run("ROLLBACK", {});
            } catch (const SqlError&) {
            }
        }
        for (Job* j : batch) {
            j->rows.clear();
            j->failed = false;
            j->error.clear();
        }
        return false;
    }

    void Alone(Job& j) {
        try {
            j.rows = conn_.Run(j.sql, j.params);
        } catch (const SqlError& e) {
            j.failed = true;
            j.error = e.what();
        }
    }

    std::string file_;
    std::shared_ptr<std::mutex> turn_;
    SqliteConnection conn_;
    std::mutex mutex_;
    std::condition_variable arrived_, folding_;
    std::deque<Job*> queue_;
    bool stop_ = false, fold_ = false;
    std::thread thread_, folder_;
};

// This process's writers of one file take turns here rather than in the busy handler's sleeps
// (other processes still meet the busy timeout).
std::shared_ptr<std::mutex> WriteTurn(const std::string& file) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<std::mutex>> turns;
    std::lock_guard lock(guard);
    auto& weak = turns[file];
    auto strong = weak.lock();
    if (!strong) weak = strong = std::make_shared<std::mutex>();
    return strong;
}

SqliteConnection::SqliteConnection(const std::string& file, bool ownsWriteTurn)
    : writeTurn_(WriteTurn(file)), ownsWriteTurn_(ownsWriteTurn) {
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
        if (!ownsWriteTurn_) Run("PRAGMA journal_mode=WAL", {});
        Run("PRAGMA synchronous=NORMAL", {});
        if (!ownsWriteTurn_) writer_ = Writer::For(file, writeTurn_);
    } catch (const SqlError& e) {
        Close();
        throw SqlError("cannot open " + file + ": " + e.what());
    }
}

SqlRows SqliteConnection::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    // A transaction this connection opened itself keeps its statements here.
    if (writer_ && sqlite3_get_autocommit(db_) && ChangesRows(sql)) return writer_->Run(sql, params);
    return Run(sql, params);
}

SqlRows SqliteConnection::Run(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* st = Prepare(sql);
    std::unique_lock<std::mutex> writing;
    if (!ownsWriteTurn_ && !sqlite3_stmt_readonly(st)) writing = std::unique_lock(*writeTurn_);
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

sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
    std::string key(sql);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, key.c_str(), int(key.size()), &st, nullptr) != SQLITE_OK)
        throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    cache_.emplace(std::move(key), st);
    return st;
}

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file) {
    return std::make_unique<SqliteConnection>(file, /*ownsWriteTurn*/ false);
}

}  // namespace cloud
