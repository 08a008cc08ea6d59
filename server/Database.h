// The service's storage connection: SQLite (a file) or PostgreSQL (a URL), behind one small
// interface. Statements are written once, with "?" placeholders; the PostgreSQL driver numbers
// them. Values always travel as parameters, never inside the SQL text.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloud {

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

struct SqlRow {
    std::vector<std::optional<std::string>> cols;
    std::string Text(size_t i) const { return i < cols.size() && cols[i] ? *cols[i] : std::string(); }
    int64_t Int(size_t i) const;
};
using SqlRows = std::vector<SqlRow>;

enum class Dialect { Sqlite, Postgres };

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // One statement; its rows (RETURNING included). Throws SqlError.
    virtual SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // False when the connection is lost and should be replaced.
    virtual bool Healthy() = 0;
};

// A pool of connections to one database, shared by the service's worker threads.
class Database {
public:
    // Throws SqlError when the first connection cannot be made.
    static std::unique_ptr<Database> Open(const std::string& where, int maxConnections);
    ~Database();

    Dialect dialect() const { return dialect_; }

    class Lease {
    public:
        Lease(Database& db, std::unique_ptr<SqlConnection> c) : db_(&db), c_(std::move(c)) {}
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection* operator->() { return c_.get(); }

    private:
        Database* db_;
        std::unique_ptr<SqlConnection> c_;
    };
    Lease Acquire();

private:
    Database(Dialect dialect, std::string where, int maxConnections);
    std::unique_ptr<SqlConnection> Connect();
    void Release(std::unique_ptr<SqlConnection> c);

    Dialect dialect_;
    std::string where_;
    int max_, open_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace cloud
