// Writes over SQLite: many callers' statements share commits, yet each caller hears its own
// outcome, and a killed service has stored every save it answered as stored.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "common/CloudKit.h"
#include "common/TestWorld.h"
#include "server/Database.h"

namespace {
using json = nlohmann::json;

// wordvesko-cloud over a SQLite file, started as a process of its own so it can be killed.
class ServiceProcess {
public:
    ServiceProcess(const std::filesystem::path& dir) {
        std::string bin = std::string(WV_BINARY_DIR) + "/server/wordvesko-cloud";
        std::string db = (dir / "cloud.db").string(), outbox = (dir / "outbox").string();
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(bin.c_str(), bin.c_str(), "--listen", "127.0.0.1", "--port", "0", "--database", db.c_str(),
                  "--outbox", outbox.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // "wordvesko-cloud: serving http://127.0.0.1:PORT (...)"
        std::string said;
        char buf[256];
        ssize_t n;
        while (said.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0) said.append(buf, size_t(n));
        close(out[0]);
        size_t at = said.find("127.0.0.1:");
        if (at != std::string::npos) port_ = std::atoi(said.c_str() + at + 10);
    }
    ~ServiceProcess() { Kill(); }
    int Port() const { return port_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string SignIn(httplib::Client& http, const std::filesystem::path& outbox, const std::string& mail) {
    auto asked = http.Post("/v1/codes", json{{"email", mail}}.dump(), "application/json");
    if (!asked || asked->status != 202) return {};
    json verify = {{"email", mail}, {"code", testkit::NewestMailedCode(outbox, mail)},
                   {"request", json::parse(asked->body).value("request", "")}};
    auto r = http.Post("/v1/sessions", verify.dump(), "application/json");
    return r && r->status == 200 ? json::parse(r->body).value("token", "") : std::string();
}

TEST(SqliteWrites, EachCallerHearsItsOwnOutcome) {
    auto dir = testkit::FreshDataDir("wv_sqlitewrites");
    auto db = cloud::Database::Open((dir / "w.db").string(), 16);
    db->Acquire()->Query("CREATE TABLE t (k TEXT PRIMARY KEY, n INTEGER NOT NULL)");
    constexpr int kCallers = 16, kRounds = 150;
    std::atomic<int> wrong{0}, refused{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            std::string mine = "counter" + std::to_string(c);
            db->Acquire()->Query("INSERT INTO t (k, n) VALUES (?, 0)", {mine});
            for (int64_t i = 1; i <= kRounds; ++i) {
                // Its own counter: the row that comes back is this caller's, never a neighbour's.
                auto rows = db->Acquire()->Query("UPDATE t SET n = n + 1 WHERE k = ? RETURNING k, n", {mine});
                if (rows.size() != 1 || rows[0].Text(0) != mine || rows[0].Int(1) != i) ++wrong;
                // Every third round a key that is taken: that insert alone fails.
                std::string key = i % 3 == 0 ? mine : mine + "/" + std::to_string(i);
                try {
                    db->Acquire()->Query("INSERT INTO t (k, n) VALUES (?, ?)", {key, i});
                    if (i % 3 == 0) ++wrong;
                } catch (const cloud::SqlError&) {
                    if (i % 3 == 0) ++refused;
                    else ++wrong;
                }
            }
        });
    for (auto& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(refused.load(), kCallers * (kRounds / 3));
    auto c = db->Acquire();
    EXPECT_EQ(c->Query("SELECT count(*) FROM t")[0].Int(0), kCallers * (1 + kRounds - kRounds / 3));
    EXPECT_EQ(c->Query("SELECT sum(n) FROM t WHERE k LIKE 'counter%' AND k NOT LIKE '%/%'")[0].Int(0), kCallers * kRounds);

    // A transaction a connection opens keeps its statements to itself until it ends.
    c->Query("BEGIN");
    c->Query("INSERT INTO t (k, n) VALUES ('undone', 1)");
    c->Query("ROLLBACK");
    EXPECT_TRUE(c->Query("SELECT k FROM t WHERE k = 'undone'").empty());
    {
        auto gone = std::move(c);
    }
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Readers keep SQLite from starting its log over while they may still read frames of it, and a
// service that reads all the time never leaves it a moment: left alone, the log grows with every
// commit and never shrinks, until the disk is full.
TEST(SqliteWrites, TheLogStaysShortUnderSteadyReadsAndWrites) {
    auto dir = testkit::FreshDataDir("wv_sqlitelog");
    const std::string file = (dir / "w.db").string();
    auto db = cloud::Database::Open(file, 16);
    db->Acquire()->Query("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT NOT NULL)");
    constexpr int kKeys = 64, kWriters = 4, kWrites = 3000;
    const std::string big(6000, 'x');  // a value of two pages or more: every write adds frames
    for (int k = 0; k < kKeys; ++k) db->Acquire()->Query("INSERT INTO t (k, v) VALUES (?, ?)", {"k" + std::to_string(k), big});
    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < 4; ++r)
        threads.emplace_back([&, r] {
            for (int i = r; !done; ++i, ++reads) db->Acquire()->Query("SELECT length(v) FROM t WHERE k = ?", {"k" + std::to_string(i % kKeys)});
        });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i)
                db->Acquire()->Query("UPDATE t SET v = ? WHERE k = ?", {big + std::to_string(i), "k" + std::to_string((w + i * kWriters) % kKeys)});
        });
    for (auto& t : writers) t.join();
    done = true;
    for (auto& t : threads) t.join();
    EXPECT_GT(reads.load(), 1000) << "the readers hardly ran";
    // The log's file only grows while SQLite runs: its size is the longest the log ever was. Every
    // commit adds at least two pages; the whole load, left to pile up, comes to about 50 MB, and the
    // log is started over at 16 MB.
    std::error_code ec;
    auto logBytes = std::filesystem::file_size(file + "-wal", ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_LT(logBytes, 32u << 20);
    db.reset();
    std::filesystem::remove_all(dir, ec);
}

TEST(SqliteWrites, EverySaveAnsweredAsStoredOutlivesAKill) {
    constexpr int kPlayers = 8;
    // Kills at different points of the load: early (the first commits), and well into it.
    for (int killAfter : {20, 150, 400}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " answered saves");
        auto dir = testkit::FreshDataDir("wv_savekill");
        std::vector<std::atomic<int64_t>> answered(kPlayers);  // each player's newest version heard back
        std::atomic<int> saves{0}, running{kPlayers};
        std::atomic<bool> killed{false};
        std::vector<std::string> stoppedEarly(kPlayers);  // why a player stopped before the kill
        {
            ServiceProcess service(dir);
            ASSERT_GT(service.Port(), 0);
            std::vector<std::string> tokens;
            {
                httplib::Client http("127.0.0.1", service.Port());
                for (int p = 0; p < kPlayers; ++p)
                    tokens.push_back(SignIn(http, dir / "outbox", "player" + std::to_string(p) + "@kill.example"));
            }
            for (auto& t : tokens) ASSERT_FALSE(t.empty());
            std::vector<std::thread> players;
            for (int p = 0; p < kPlayers; ++p)
                players.emplace_back([&, p] {
                    httplib::Client http("127.0.0.1", service.Port());
                    httplib::Headers auth{{"Authorization", "Bearer " + tokens[size_t(p)]}};
                    for (int64_t version = 0; !killed;) {
                        json body = {{"version", version},
                                     {"record", {{"platform", "EDITOR"}, {"level_max", version + 2}, {"gold", version + 1}}}};
                        auto r = http.Put("/v1/release/save", auth, body.dump(), "application/json");
                        if (!r || r->status != 200) {
                            if (!killed)
                                stoppedEarly[size_t(p)] = r ? std::to_string(r->status) + " " + r->body
                                                            : httplib::to_string(r.error());
                            break;
                        }
                        version = json::parse(r->body).value("version", int64_t(0));
                        answered[size_t(p)] = version;
                        ++saves;
                    }
                    --running;
                });
            while (saves < killAfter && running > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            const bool allStopped = running == 0;
            service.Kill();
            killed = true;
            for (auto& t : players) t.join();
            if (allStopped)
                for (int p = 0; p < kPlayers; ++p)
                    ADD_FAILURE() << "player " << p << " stopped before the kill: " << stoppedEarly[size_t(p)];
        }
        auto db = cloud::Database::Open((dir / "cloud.db").string(), 1);
        auto rows = db->Acquire()->Query(
            "SELECT a.email, s.version, s.record FROM saves s JOIN accounts a ON a.id = s.account_id ORDER BY a.email");
        // A player whose first save was not answered before the kill may have no save at all.
        ASSERT_LE(rows.size(), size_t(kPlayers));
        for (int p = 0; p < kPlayers; ++p) {
            const std::string mail = "player" + std::to_string(p) + "@kill.example";
            auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Text(0) == mail; });
            if (row == rows.end()) {
                EXPECT_EQ(answered[size_t(p)].load(), 0) << mail << " was told a save was stored";
                continue;
            }
            int64_t stored = row->Int(1);
            // The one save under way at the kill may have been stored unanswered, never more.
            EXPECT_GE(stored, answered[size_t(p)].load()) << mail;
            EXPECT_LE(stored, answered[size_t(p)].load() + 1) << mail;
            EXPECT_EQ(json::parse(row->Text(2)).value("gold", int64_t(-1)), stored) << "the record is the one sent with its version";
        }
        db.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
