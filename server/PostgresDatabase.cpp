// PostgreSQL driver over libpq: statements are prepared once per connection, parameters sent as
// text apart from the SQL. A connection that breaks is reported unhealthy and replaced.
#include <libpq-fe.h>

#include <map>

#include "server/Database.h"

namespace cloud {
namespace {

// "?" placeholders become $1, $2 ... (our statements hold no "?" inside literals).
std::string Numbered(std::string_view sql) {
    std::string out;
    // The count goes up before it is used, so the first placeholder is $1: "a = ? AND b = ?"
    // becomes "a = $1 AND b = $2".
    int n = 0;
    for (char c : sql) {
        if (c == '?') out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

// One libpq connection with the statements prepared on it. Statement names mean something only to
// the server session that prepared them, so names_ must live and end with conn_.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        conn_ = PQconnectdb(url.c_str());
        // libpq returns an object even for a failed connect; its message has to be copied before
        // PQfinish frees it.
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw SqlError("postgresql: " + why);
        }
        PQclear(PQexec(conn_, "SET client_min_messages TO warning"));
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        const std::string& name = Prepare(sql);
        // Sized once and never grown, because values holds pointers into these strings until the
        // statement has run. Text parameters point straight into params, and a null pointer sends
        // SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            if (auto* n = std::get_if<int64_t>(&params[i])) texts[i] = std::to_string(*n), values[i] = texts[i].c_str();
            else if (auto* s = std::get_if<std::string>(&params[i])) values[i] = s->c_str();
            else values[i] = nullptr;
        }
        PGresult* r = PQexecPrepared(conn_, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        SqlRows rows = Rows(r);
        return rows;
    }

    bool Healthy() override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

private:
    // Takes over r and clears it on the error path as well as the normal one; the message belongs
    // to r, so it is copied first. A command without a result set gives no rows.
    SqlRows Rows(PGresult* r) {
        ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::string why = PQresultErrorMessage(r);
            PQclear(r);
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw SqlError("postgresql: " + why);
        }
        SqlRows rows;
        int n = PQntuples(r), cols = PQnfields(r);
        rows.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            SqlRow row;
            for (int c = 0; c < cols; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
                // apart.
                if (PQgetisnull(r, i, c)) row.cols.emplace_back();
                else row.cols.emplace_back(std::string(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c))));
            }
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }

    const std::string& Prepare(std::string_view sql) {
        std::string key(sql);
        if (auto it = names_.find(key); it != names_.end()) return it->second;
        std::string name = "s" + std::to_string(names_.size());
        // Rows throws when preparing fails, so a name enters the map only once the server knows
        // it. Names run s0, s1 and so on by map size, which stays unique because entries are never
        // removed.
        Rows(PQprepare(conn_, name.c_str(), Numbered(sql).c_str(), 0, nullptr));
        return names_.emplace(std::move(key), std::move(name)).first->second;
    }

    PGconn* conn_ = nullptr;
    std::map<std::string, std::string> names_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace cloud
