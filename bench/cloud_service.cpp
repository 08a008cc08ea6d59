// The cloud service with its shipped settings (8 workers), each figure beside its floor in one run:
//   ConstantAnswer/N   floor: the save requests answered by a constant on the same HTTP server
//   BareUpsert/DB      floor: the record upserted straight into the database, one connection
//   CloudSaves/DB/N    1,000 players signed in with a mailed code save as the game does after a
//                      newest level won (read the cloud record, write it back with its version),
//                      from N clients at once; x_constant and x_upsert are the ratios to the floors,
//                      fewest_share the part of an even share the least served client got
//   SlowClients/DB     1,000 idle, half-sent and trickling connections from 50 addresses, kept
//                      open (reopened when closed), while a player asks for health, saves and
//                      restores on fresh connections: answers, failures (5 s without one), latency
//   LockOut/DB         a stranger's codes and wrong tries for an address, then its owner signs in
//   Guessing/DB        wrong codes checked for one address from one client and from 20
//   SecondInstance     a second server on a port in use: whether it started, who answered
//   TwoInstances       two services over one PostgreSQL: a code mailed by one verified by the
//                      other, a save written through one read through the other, codes one client
//                      gets for one address through both
// SQLite is a file; PostgreSQL a throw-away server on a Unix socket, fsync on. Run the whole
// program for the ratios: a filtered run has no floor to divide by (the ratio reads 0).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/HttpServer.h"
#include "tests/cloudservice/RawHttp.h"
#include "tests/common/TempPostgres.h"

namespace {
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// The slow connections share their addresses evenly: 1,000 over 50 makes 20 from each.
constexpr int kPlayers = 1000, kSlow = 1000, kSlowAddresses = 50;
// All in seconds. kPatience is both the timeout given to a player's calls and the least latency
// booked for a failed one.
constexpr double kLoadSeconds = 3, kSlowSeconds = 6, kPatience = 5;

// The cast is needed because the clock counts in whole ticks, and a duration in double does not
// convert to them by itself.
Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Keeps the codes instead of mailing them: the players read them from here.
class CodeBox : public cloud::Mailer {
public:
    CodeBox() : Mailer({}, "") {}
    // The code is taken as the subject's first word: "123456 is your code" would keep "123456",
    // and a subject without a space is kept whole. A newer mail to the same address replaces the
    // older code, so a caller who needs an earlier one must read it before the next is sent.
    bool SendEmail(const std::string& to, const std::string& subject, const std::string&, bool) override {
        std::lock_guard lock(m);
        codes[to] = subject.substr(0, subject.find(' '));
        return true;
    }
    // Returns a copy made under the lock; an address that got no mail yields an empty string.
    std::string Code(const std::string& to) {
        std::lock_guard lock(m);
        return codes[to];
    }
    // Guards codes, which the server's threads write through SendEmail while the benchmark's
    // threads read.
    std::mutex m;
    std::map<std::string, std::string> codes;
};

// A field of an answer that may be no JSON object at all (a refused or broken call).
template <class T>
T Get(const json& j, const char* key, T fallback) {
    // The object test comes first because a call without an answer gives null and a body that does
    // not parse gives a discarded value; both end in the fallback. A present value of another type
    // still throws.
    return j.is_object() && j.contains(key) && !j[key].is_null() ? j[key].get<T>() : fallback;
}

// Gives a code that differs from the right one: 123456 becomes 123457, while 999999 would grow to
// seven digits and so turns into 100000. The code has to be a number, as stoi throws otherwise.
std::string WrongFor(const std::string& code) { return code == "999999" ? "100000" : std::to_string(std::stoi(code) + 1); }

// The round shows in the record: round 41 saves level_max 42 and gold 141, so successive rounds
// write different contents. TwoInstances relies on the 42.
json Record(int round) {
    return {{"platform", "EDITOR"}, {"level_max", round + 1}, {"gold", 100 + round}, {"hint", 3},
            {"daily_data", "{}"}, {"achievement_progress", "a1_a2"}};
}

struct Postgres {
    testkit::TempPostgres server;
    std::string why;
    bool up = false;
};
// The server is started at the first call and only tried once. A failed start is remembered with
// its reason, so every later PostgreSQL benchmark is skipped at once with the same message. Being
// static, the server is shared by all of them and lasts until the program exits.
Postgres& Pg() {
    static Postgres pg;
    static bool tried = false;
    if (!tried) {
        tried = true;
        pg.up = pg.server.Start(pg.why, /*durable*/ true);
    }
    return pg;
}

std::filesystem::path g_tempDir;  // made at the first file asked for, removed at the end

// The running number makes every name new, such as 1bare.db and then 2cloud.db, so no SQLite
// benchmark opens the file of another.
std::string TempFile(const char* name) {
    if (g_tempDir.empty()) {
        // mkdtemp writes the final name over the X's in place, hence the writable string.
        std::string t = (std::filesystem::temp_directory_path() / "wv-bench-XXXXXX").string();
        g_tempDir = mkdtemp(t.data());
    }
    static int n = 0;
    return (g_tempDir / (std::to_string(++n) + name)).string();
}

// The service as it ships, over `database`, on a free port.
struct Service {
    explicit Service(const std::string& database) {
        settings.database = database;
        // Port 0 lets the system pick a free port; Port() tells which one after the start.
        settings.port = 0;
        // A thousand players sign in from 16 addresses, about 63 from each, which an hourly limit
        // per client could refuse. Only these two limits are lifted; the others stay at their
        // defaults and are what LockOut, Guessing and TwoInstances run into.
        settings.limits.codesPerClientPerHour = settings.limits.verifiesPerClientPerHour = 1000000;
        auto store = std::make_unique<cloud::Store>(cloud::Database::Open(database, settings.threads + 2));
        store->Init();
        auto box = std::make_unique<CodeBox>();
        // The pointer is taken before the box is moved into the service, which owns it from then
        // on; it must not be used after the service is gone.
        codes = box.get();
        service = std::make_shared<cloud::Service>(settings, std::move(store), std::move(box));
        // The PostgreSQL database is shared between benchmarks, so what an earlier one stored is
        // cleared before the first request. A second Service over the same database clears it too
        // and must therefore be made before the first is used.
        service->store().Clear();
        server = std::make_unique<cloud::HttpServer>(service, settings);
        std::string error;
        if (!server->Start(&error)) throw std::runtime_error(error);
    }
    int Port() const { return server->Port(); }
    cloud::Settings settings;
    CodeBox* codes = nullptr;
    std::shared_ptr<cloud::Service> service;
    std::unique_ptr<cloud::HttpServer> server;
};

// Any method but GET and PUT is sent as POST, and GET leaves the body out. No answer at all gives
// status 0 and null; a body that is not JSON is parsed without throwing, so callers read fields
// through Get.
json Call(httplib::Client& http, const std::string& method, const std::string& path, const json& body,
          const std::string& auth, int* status = nullptr) {
    httplib::Headers h;
    if (!auth.empty()) h.emplace("Authorization", auth);
    auto r = method == "GET" ? http.Get(path.c_str(), h)
             : method == "PUT" ? http.Put(path.c_str(), h, body.dump(), "application/json")
                               : http.Post(path.c_str(), h, body.dump(), "application/json");
    if (status) *status = r ? r->status : 0;
    return r ? json::parse(r->body, nullptr, false) : json();
}

// Two steps that depend on each other: asking for a code puts it in the box, then the code is
// traded for a token, together with the request id when the service gave one. A failure is not
// reported here; it leaves "Bearer " without a token, and the calls made with it show up as
// failures.
std::string SignIn(httplib::Client& http, CodeBox& codes, const std::string& mail) {
    auto asked = Call(http, "POST", "/v1/codes", {{"email", mail}}, "");
    json verify = {{"email", mail}, {"code", codes.Code(mail)}};
    if (asked.is_object() && asked.contains("request")) verify["request"] = asked["request"];
    return "Bearer " + Get<std::string>(Call(http, "POST", "/v1/sessions", verify, ""), "token", "");
}

std::vector<std::string> SignInPlayers(int port, CodeBox* codes) {
    // The vector has its full size before the threads start, so each can write its own elements
    // without a lock.
    std::vector<std::string> tokens(kPlayers, "Bearer none");
    // The constant server has no accounts. It gets placeholder tokens, so that SaveLoad walks the
    // same number of players for the floor as for the service.
    if (!codes) return tokens;
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            httplib::Client http("127.0.0.1", port);
            http.set_interface("127.0.5." + std::to_string(t + 1));
            // Thread t takes every 16th player: thread 3 signs in players 3, 19, 35 and so on.
            for (int p = t; p < kPlayers; p += 16)
                tokens[size_t(p)] = SignIn(http, *codes, "player" + std::to_string(p) + "@bench.example");
        });
    for (auto& t : threads) t.join();
    return tokens;
}

struct Load {
    double seconds = 0;
    long requests = 0, saves = 0, failures = 0;
    long fewest = -1;  // requests of the client that got the fewest through
    int clients = 0;
    std::vector<double> ms;
    // Needs ms sorted in ascending order, which SaveLoad does at its end. The index is rounded
    // down: of 1,000 samples, q = 0.99 picks index 989.
    double At(double q) const { return ms.empty() ? 0 : ms[size_t(q * double(ms.size() - 1))]; }
};

// `clients` keep-alive connections, each from an address of its own (a player each), saving its
// share of the players in turn.
Load SaveLoad(int port, int clients, const std::vector<std::string>& tokens) {
    Load total;
    std::mutex m;
    // One deadline for all the clients, fixed before the first thread starts.
    auto begin = Clock::now(), until = After(kLoadSeconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_interface("127.0.2." + std::to_string(c + 1));
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            // Counted privately and merged once at the end, so the clients do not wait for each
            // other's lock while the load is measured.
            Load mine;
            for (int round = 0; Clock::now() < until; ++round)
                for (size_t p = size_t(c); p < tokens.size() && Clock::now() < until; p += size_t(clients)) {
                    int got = 0, put = 0;
                    auto t0 = Clock::now();
                    auto read = Call(http, "GET", "/v1/release/save", nullptr, tokens[p], &got);
                    auto t1 = Clock::now();
                    // The version just read goes back with the write. A player without a record,
                    // or a failed read, sends 0.
                    int64_t version = Get<int64_t>(read, "version", 0);
                    Call(http, "PUT", "/v1/release/save", {{"version", version}, {"record", Record(round)}}, tokens[p], &put);
                    auto t2 = Clock::now();
                    mine.ms.push_back(Ms(t1 - t0));
                    mine.ms.push_back(Ms(t2 - t1));
                    mine.requests += 2;
                    // Each half is judged by itself, so one save can add two failures; a call
                    // without an answer has status 0 and counts too.
                    mine.failures += (got != 200) + (put != 200);
                    ++mine.saves;
                }
            std::lock_guard lock(m);
            // The -1 of a fresh Load marks that no client has reported yet; the first one sets the
            // value and the others can only lower it.
            total.fewest = total.fewest < 0 ? mine.requests : std::min(total.fewest, mine.requests);
            total.requests += mine.requests;
            total.saves += mine.saves;
            total.failures += mine.failures;
            total.ms.insert(total.ms.end(), mine.ms.begin(), mine.ms.end());
        });
    for (auto& t : threads) t.join();
    // The time really taken is used rather than kLoadSeconds, because the last saves run past the
    // deadline and their requests are in the count.
    total.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    total.clients = clients;
    std::sort(total.ms.begin(), total.ms.end());
    return total;
}

void ReportLoad(benchmark::State& state, const Load& l) {
    state.counters["requests_per_s"] = double(l.requests) / l.seconds;
    state.counters["saves_per_s"] = double(l.saves) / l.seconds;
    state.counters["p50_ms"] = l.At(0.50);
    state.counters["p99_ms"] = l.At(0.99);
    state.counters["max_ms"] = l.ms.empty() ? 0 : l.ms.back();
    state.counters["failures"] = double(l.failures);
    // 1 when every client got its even share through, near 0 when some waited all along.
    state.counters["fewest_share"] = l.requests ? double(l.fewest) * double(l.clients) / double(l.requests) : 0;
}

// Written by the floor benchmarks and read by CloudSaves, so the floors have to run first; main
// registers them in that order. A rate that was never measured reads 0 and makes the ratio 0.
std::map<int, double> g_constantRate;          // clients -> requests per second
std::map<std::string, double> g_upsertRate;    // backend -> upserts per second

void ConstantAnswer(benchmark::State& state, int clients) {
    cloud::Settings s;
    s.port = 0;
    // The handler keeps a reference to this string, so it is declared before the server and
    // outlives it.
    const std::string record = json{{"version", 1}, {"record", Record(0)}}.dump();
    cloud::HttpServer server(
        [&record](const cloud::Request& r) {
            return r.method == "GET" ? cloud::Reply{200, record} : cloud::Reply{200, "{\"version\":2}"};
        },
        s);
    std::string error;
    if (!server.Start(&error)) return state.SkipWithError(error.c_str());
    auto tokens = SignInPlayers(server.Port(), nullptr);
    Load l;
    for (auto _ : state) l = SaveLoad(server.Port(), clients, tokens);
    ReportLoad(state, l);
    g_constantRate[clients] = double(l.requests) / l.seconds;
}

void BareUpsert(benchmark::State& state, bool postgres) {
    const std::string text = json(Record(7)).dump();
    // Account names repeat after 1,000 upserts, so beyond the first round each statement takes the
    // conflict branch and rewrites an existing row, as a returning player's save does.
    const char* sql =
        "INSERT INTO saves (account_id, dataset, version, record, updated_at) VALUES ($1, 'release', 1, $2, $3) "
        "ON CONFLICT (account_id, dataset) DO UPDATE SET version = saves.version + 1, record = excluded.record, "
        "updated_at = excluded.updated_at";
    const char* table = "CREATE TABLE IF NOT EXISTS saves (account_id TEXT NOT NULL, dataset TEXT NOT NULL, "
                        "version BIGINT NOT NULL, record TEXT NOT NULL, updated_at BIGINT NOT NULL, "
                        "PRIMARY KEY (account_id, dataset))";
    long done = 0;
    double seconds = 0;
    // Shared by both databases, so that they differ only in the upsert passed in. done keeps
    // counting across calls while seconds holds the last one, which fits the single iteration main
    // asks for.
    auto run = [&](auto upsert) {
        auto begin = Clock::now(), until = After(kLoadSeconds);
        for (; Clock::now() < until; ++done) upsert("account" + std::to_string(done % kPlayers), done);
        seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    };
    if (postgres) {
        if (!Pg().up) return state.SkipWithError(Pg().why.c_str());
        PGconn* c = PQconnectdb(Pg().server.Url().c_str());
        // Clears away any table of this name first, so the one measured has exactly the columns
        // above.
        PQclear(PQexec(c, "DROP TABLE IF EXISTS saves"));
        PQclear(PQexec(c, table));
        PQclear(PQprepare(c, "up", sql, 3, nullptr));
        for (auto _ : state)
            run([&](const std::string& id, long n) {
                std::string at = std::to_string(n);
                // The parameters travel as text, so the number is written out first; the strings
                // must live until the call returns, as the array only points into them.
                const char* values[] = {id.c_str(), text.c_str(), at.c_str()};
                PQclear(PQexecPrepared(c, "up", 3, values, nullptr, nullptr, 0));
            });
        // The service benchmarks that follow use the same database, and should not find this table
        // there.
        PQclear(PQexec(c, "DROP TABLE saves"));
        PQfinish(c);
    } else {
        sqlite3* db = nullptr;
        sqlite3_open(TempFile("bare.db").c_str(), &db);
        // With a write-ahead log and synchronous=NORMAL, SQLite syncs at checkpoints rather than
        // at every commit, so this floor does not include a disk sync per upsert.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, table, nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string lite = sql;
        // The statement is written with PostgreSQL's numbered parameters. Each occurs once and in
        // order, so plain question marks bind as 1, 2 and 3.
        for (const char* n : {"$1", "$2", "$3"}) lite.replace(lite.find(n), 2, "?");
        sqlite3_prepare_v2(db, lite.c_str(), -1, &st, nullptr);
        for (auto _ : state)
            run([&](const std::string& id, long n) {
                // SQLite copies the id, which changes with every call; the record text below stays
                // alive and unchanged throughout, so it is bound without a copy.
                sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, text.c_str(), int(text.size()), SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, n);
                sqlite3_step(st);
                // A statement has to be reset before it can be bound and run again; the next call
                // binds all three values anew.
                sqlite3_reset(st);
            });
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    double rate = double(done) / seconds;
    state.counters["upserts_per_s"] = rate;
    // CloudSaves looks the rate up under these same two names.
    g_upsertRate[postgres ? "PostgreSQL" : "SQLite"] = rate;
}

// An empty result means the benchmark has already been marked as skipped with the reason, and the
// caller just returns.
std::string Database(benchmark::State& state, bool postgres) {
    if (!postgres) return TempFile("cloud.db");
    if (!Pg().up) state.SkipWithError(Pg().why.c_str());
    return Pg().up ? Pg().server.Url() : std::string();
}

void CloudSaves(benchmark::State& state, bool postgres, int clients) {
    std::string db = Database(state, postgres);
    if (db.empty()) return;
    // The service is started and the players signed in before the timed loop, so only the saves
    // are measured.
    Service service(db);
    auto tokens = SignInPlayers(service.Port(), service.codes);
    Load l;
    for (auto _ : state) l = SaveLoad(service.Port(), clients, tokens);
    ReportLoad(state, l);
    double constant = g_constantRate[clients], upsert = g_upsertRate[postgres ? "PostgreSQL" : "SQLite"];
    // Requests are set against the constant server's requests, but saves against upserts, since a
    // save writes one record although it takes two requests. At 3,000 requests/s over a floor of
    // 12,000, x_constant is 0.25.
    state.counters["x_constant"] = constant > 0 ? double(l.requests) / l.seconds / constant : 0;
    state.counters["x_upsert"] = upsert > 0 ? double(l.saves) / l.seconds / upsert : 0;
}

// Holds `kSlow` connections open from many loopback addresses: a third silent, a third with
// half a head sent, a third sending a header line every second. A closed one is opened again.
class SlowCrowd {
public:
    explicit SlowCrowd(int port) : port_(port), slots_(kSlow) {
        thread_ = std::thread([this] { Run(); });
    }
    ~SlowCrowd() {
        // The thread must have ended before the sockets are closed, because it uses the slots
        // without a lock. It sees the flag after its current poll, which waits at most 50 ms.
        stop_ = true;
        thread_.join();
        for (auto& s : slots_)
            if (s.fd >= 0) close(s.fd);
    }
    int Open() const { return open_; }
    long Reopened() const { return reopened_; }

private:
    // connected turns true once the socket can be written to; next is the time of the following
    // header line and matters only to the trickling third.
    struct Slot {
        int fd = -1;
        bool connected = false;
        Clock::time_point next;
    };
    void Connect(size_t i) {
        Slot& s = slots_[i];
        // Only a slot that already had a socket counts as reopened, so the first thousand
        // connections do not.
        if (s.fd >= 0) close(s.fd), ++reopened_;
        s = Slot{};
        // Non-blocking, so that connect returns at once and one thread can bring up all the
        // connections; poll tells later when each is ready.
        s.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        std::string from = "127.0.1." + std::to_string(1 + i % kSlowAddresses);
        inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        bind(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        a.sin_port = htons(uint16_t(port_));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        connect(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    void Run() {
        for (size_t i = 0; i < slots_.size(); ++i) Connect(i);
        std::vector<pollfd> polls(slots_.size());
        while (!stop_) {
            for (size_t i = 0; i < slots_.size(); ++i)
                polls[i] = pollfd{slots_[i].fd, short(POLLIN | (slots_[i].connected ? 0 : POLLOUT)), 0};
            poll(polls.data(), polls.size(), 50);
            auto now = Clock::now();
            int open = 0;
            for (size_t i = 0; i < slots_.size(); ++i) {
                Slot& s = slots_[i];
                short ev = polls[i].revents;
                // Whatever the server sends is read and thrown away; what does not fit the buffer
                // waits for the next poll. An end of stream or a real error reopens the slot,
                // while EAGAIN only means there is nothing to read yet.
                if (ev & (POLLERR | POLLHUP | POLLIN)) {
                    char buf[4096];
                    ssize_t n = recv(s.fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (n == 0 || (n < 0 && errno != EAGAIN)) {
                        Connect(i);
                        // The events belong to the socket just closed and must not be applied to
                        // its replacement.
                        continue;
                    }
                }
                if (!s.connected && (ev & POLLOUT)) {
                    s.connected = true;
                    s.next = now + std::chrono::seconds(1);
                    // The slot number decides the behaviour for good: remainder 1 stops in the
                    // middle of a header name, remainder 2 sends whole lines, and remainder 0
                    // sends nothing.
                    if (i % 3 == 1) Send(s, "PUT /v1/release/save HTTP/1.1\r\nHost: x\r\nContent-Le");
                    if (i % 3 == 2) Send(s, "GET /v1/health HTTP/1.1\r\n");
                }
                if (s.connected && i % 3 == 2 && now >= s.next) {
                    // The blank line that would end the head is never sent, so the request stays
                    // unfinished however many lines arrive.
                    Send(s, "X-Slow: 1\r\n");
                    s.next = now + std::chrono::seconds(1);
                }
                open += s.connected;
            }
            // Stored once per pass, so another thread reading it sees a full count and not one
            // still being added up.
            open_ = open;
        }
    }
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the program. The result is dropped on purpose: a lost connection shows up in a later
    // poll.
    static void Send(Slot& s, const char* text) { (void)!send(s.fd, text, std::strlen(text), MSG_NOSIGNAL); }

    int port_;
    std::vector<Slot> slots_;
    // The atomics are what the crowd's thread shares with the measuring one; the slots are touched
    // by the thread alone until it has been joined.
    std::atomic<bool> stop_{false};
    std::atomic<int> open_{0};
    std::atomic<long> reopened_{0};
    std::thread thread_;
};

void SlowClients(benchmark::State& state, bool postgres) {
    std::string db = Database(state, postgres);
    if (db.empty()) return;
    Service service(db);
    std::string token;
    {
        // The inner block closes this connection before the crowd arrives, so no keep-alive
        // connection of the player's is left over from signing in.
        httplib::Client http("127.0.0.1", service.Port());
        token = SignIn(http, *service.codes, "player@bench.example");
    }
    std::vector<double> ms;
    long answered = 0, failed = 0;
    int open = 0;
    long reopened = 0;
    for (auto _ : state) {
        SlowCrowd crowd(service.Port());
        // Gives the crowd a second to connect before the player's first call is timed.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int64_t version = 0;
        auto until = After(kSlowSeconds);
        for (int i = 0; Clock::now() < until; ++i) {
            httplib::Client http("127.0.0.1", service.Port());  // a player arriving
            // The limit applies to connecting, reading and writing separately, so a failed call
            // can take longer than 5 s altogether.
            http.set_connection_timeout(time_t(kPatience));
            http.set_read_timeout(time_t(kPatience));
            http.set_write_timeout(time_t(kPatience));
            int status = 0;
            auto t0 = Clock::now();
            if (i % 3 == 0) Call(http, "GET", "/v1/health", nullptr, "", &status);
            if (i % 3 == 1) {
                auto put = Call(http, "PUT", "/v1/release/save", {{"version", version}, {"record", Record(i)}}, token, &status);
                // The version moves on only when the save was accepted, so the next save carries
                // the last one the service confirmed.
                if (status == 200) version = Get<int64_t>(put, "version", version);
            }
            if (i % 3 == 2) Call(http, "GET", "/v1/release/save", nullptr, token, &status);
            double took = Ms(Clock::now() - t0);
            // A failure is booked with at least 5,000 ms, even when the refusal came quickly;
            // otherwise fast failures would make the latencies look better.
            if (status == 200) ++answered, ms.push_back(took);
            else ++failed, ms.push_back(std::max(took, kPatience * 1000));
        }
        // Read while the crowd still exists; it is destroyed at the end of each iteration.
        open = crowd.Open();
        reopened = crowd.Reopened();
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0 : ms[size_t(q * double(ms.size() - 1))]; };
    state.counters["answered"] = double(answered);
    state.counters["failed"] = double(failed);
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["slow_open"] = open;
    state.counters["slow_reopened"] = double(reopened);
}

// A call from another loopback address, as another client.
json CallFrom(const std::string& from, int port, const std::string& path, const json& body, int* status) {
    testkit::RawConnection raw(port, from);
    std::string text = body.dump();
    // Content-Length is the byte length of the body, and Connection: close asks the server to
    // close after its one answer, as every call here opens a connection of its own.
    raw.Send("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
             std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    std::string answer = raw.ReadAnswer(kPatience);
    *status = testkit::RawConnection::Status(answer);
    // The body starts after the blank line, 4 characters on. An answer without one, such as an
    // empty one after the wait, gives null.
    size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? json() : json::parse(answer.substr(at + 4), nullptr, false);
}

// A client asks codes for `mail` and tries wrong ones until refused: {codes, wrong tries checked}.
std::pair<int, int> Spree(Service& service, const std::string& from, const std::string& mail) {
    int codes = 0, wrong = 0, status = 0;
    // At most 20 codes with 6 tries each, so 120 wrong tries if nothing is refused. The first
    // request for a code not answered with 202 ends the spree.
    for (int round = 0; round < 20; ++round) {
        auto asked = CallFrom(from, service.Port(), "/v1/codes", {{"email", mail}}, &status);
        if (status != 202) break;
        ++codes;
        json body = {{"email", mail}, {"code", WrongFor(service.codes->Code(mail))}};
        if (Get<std::string>(asked, "request", "") != "") body["request"] = asked["request"];
        for (int t = 0; t < 6; ++t) {
            auto a = CallFrom(from, service.Port(), "/v1/sessions", body, &status);
            // Only an answer of wrong_code proves that the try was really checked. Any other
            // answer is not counted and ends the tries on this code, and the next round asks for a
            // new one.
            if (Get<std::string>(a, "error", "") != "wrong_code") break;
            ++wrong;
        }
    }
    return {codes, wrong};
}

void LockOut(benchmark::State& state, bool postgres) {
    std::string db = Database(state, postgres);
    if (db.empty()) return;
    for (auto _ : state) {
        Service service(db);
        const std::string mail = "owner@bench.example";
        httplib::Client owner("127.0.0.1", service.Port());
        auto first = Call(owner, "POST", "/v1/codes", {{"email", mail}}, "");
        // Kept now because the box holds one code per address and the stranger's requests will
        // replace it.
        std::string firstCode = service.codes->Code(mail);
        auto [codes, wrong] = Spree(service, "127.0.0.2", mail);
        json verify = {{"email", mail}, {"code", firstCode}};
        if (Get<std::string>(first, "request", "") != "") verify["request"] = first["request"];
        int firstOk = 0, asked = 0, signedIn = 0;
        // First the code mailed before the spree is tried, then a newly requested one, so the
        // counters tell whether the old code survived and whether the owner can still get another.
        Call(owner, "POST", "/v1/sessions", verify, "", &firstOk);
        auto again = Call(owner, "POST", "/v1/codes", {{"email", mail}}, "", &asked);
        // If no new mail went out, the box still holds the last code sent for this address, and
        // the sign-in is tried with that.
        verify = {{"email", mail}, {"code", service.codes->Code(mail)}};
        if (Get<std::string>(again, "request", "") != "") verify["request"] = again["request"];
        Call(owner, "POST", "/v1/sessions", verify, "", &signedIn);
        state.counters["stranger_codes"] = codes;
        state.counters["stranger_wrong_tries"] = wrong;
        state.counters["owner_first_code_ok"] = firstOk == 200;
        state.counters["owner_new_code_sent"] = asked == 202;
        state.counters["owner_signed_in"] = signedIn == 200;
    }
}

void Guessing(benchmark::State& state, bool postgres) {
    std::string db = Database(state, postgres);
    if (db.empty()) return;
    for (auto _ : state) {
        Service service(db);
        // The single client and the group of 20 try different mail addresses, so what the first
        // used up on its own is not charged to the second. In each pair from Spree, second is the
        // number of wrong tries checked.
        int one = Spree(service, "127.0.3.1", "one@bench.example").second, all = 0;
        for (int c = 1; c <= 20; ++c) all += Spree(service, "127.0.4." + std::to_string(c), "all@bench.example").second;
        state.counters["wrong_one_client"] = one;
        state.counters["wrong_20_clients"] = all;
    }
}

void SecondInstance(benchmark::State& state) {
    for (auto _ : state) {
        cloud::Settings s;
        s.port = 0;
        cloud::HttpServer first([](const cloud::Request&) { return cloud::Reply{200, "\"first\""}; }, s);
        std::string error;
        if (!first.Start(&error)) return state.SkipWithError(error.c_str());
        // The second server is given the port the first one got, while the first is still
        // listening.
        s.port = first.Port();
        cloud::HttpServer second([](const cloud::Request&) { return cloud::Reply{200, "\"second\""}; }, s);
        bool started = second.Start(&error);
        int byFirst = 0, bySecond = 0;
        for (int i = 0; i < 200; ++i) {
            // A new client for each request means a new connection, so if both servers listen on
            // the port, either may get it.
            httplib::Client http("127.0.0.1", s.port);
            auto r = http.Get("/v1/health");
            byFirst += r && r->body == "\"first\"";
            bySecond += r && r->body == "\"second\"";
        }
        state.counters["second_started"] = started;
        state.counters["answered_by_first"] = byFirst;
        state.counters["answered_by_second"] = bySecond;
    }
}

void TwoInstances(benchmark::State& state) {
    std::string db = Database(state, true);
    if (db.empty()) return;
    for (auto _ : state) {
        // Both are made before any request, because each constructor clears the shared database.
        Service a(db), b(db);
        httplib::Client toA("127.0.0.1", a.Port()), toB("127.0.0.1", b.Port());
        const std::string mail = "both@bench.example";
        auto asked = Call(toA, "POST", "/v1/codes", {{"email", mail}}, "");
        // The code is in a's box, as a mailed it, but it is redeemed at b; the token from b then
        // writes through a and reads through b.
        json verify = {{"email", mail}, {"code", a.codes->Code(mail)}};
        if (Get<std::string>(asked, "request", "") != "") verify["request"] = asked["request"];
        int crossed = 0, wrote = 0, read = 0;
        std::string token = "Bearer " + Get<std::string>(Call(toB, "POST", "/v1/sessions", verify, "", &crossed), "token", "");
        // Version 0, since this account has not saved before.
        Call(toA, "PUT", "/v1/release/save", {{"version", 0}, {"record", Record(41)}}, token, &wrote);
        auto back = Call(toB, "GET", "/v1/release/save", nullptr, token, &read);
        // Starts at 1 for the code already asked for at the sign-in. The loop then takes b and a
        // in turn until one refuses, so the figure can reach 41 at most.
        int codes = 1;
        for (int i = 0; i < 40; ++i) {
            int status = 0;
            Call(i % 2 ? toA : toB, "POST", "/v1/codes", {{"email", mail}}, "", &status);
            if (status != 202) break;
            ++codes;
        }
        state.counters["code_crosses"] = crossed == 200;
        // Record(41) carries level_max 42. The test for an object comes before the record is
        // indexed, so a failed read gives 0 instead of an exception.
        state.counters["save_crosses"] = wrote == 200 && read == 200 && Get<json>(back, "record", json()).is_object() && back["record"].value("level_max", 0) == 42;
        state.counters["codes_through_both"] = codes;
    }
}
}  // namespace

int main(int argc, char** argv) {
    // A thousand slow connections and their thousand accepted ends live in this one process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // Two ends for each of 1,000 connections need over 2,000 descriptors, more than the usual
        // soft limit of 1,024; a process may raise that up to its hard limit without privileges.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    auto add = [](const std::string& name, auto fn) {
        // Each benchmark sets its own duration, so one iteration is enough and the library must
        // not repeat it to fill time. Real time is used because the work happens on other threads,
        // which the main thread's CPU time would miss.
        benchmark::RegisterBenchmark(name.c_str(), fn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    };
    // Benchmarks run in the order they are registered: the constant floor for each client count
    // comes first, then for each database the bare upsert before the saves that divide by it.
    for (int clients : {1, 16, 64})
        add("ConstantAnswer/" + std::to_string(clients), [clients](benchmark::State& s) { ConstantAnswer(s, clients); });
    for (bool pg : {false, true}) {
        std::string db = pg ? "PostgreSQL" : "SQLite";
        add("BareUpsert/" + db, [pg](benchmark::State& s) { BareUpsert(s, pg); });
        for (int clients : {1, 16, 64})
            add("CloudSaves/" + db + "/" + std::to_string(clients),
                [pg, clients](benchmark::State& s) { CloudSaves(s, pg, clients); });
        add("SlowClients/" + db, [pg](benchmark::State& s) { SlowClients(s, pg); });
        add("LockOut/" + db, [pg](benchmark::State& s) { LockOut(s, pg); });
        add("Guessing/" + db, [pg](benchmark::State& s) { Guessing(s, pg); });
    }
    add("SecondInstance", [](benchmark::State& s) { SecondInstance(s); });
    add("TwoInstances", [](benchmark::State& s) { TwoInstances(s); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The services and databases using these files are gone by now. A failed removal only sets the
    // error code and does not change the exit status.
    if (!g_tempDir.empty()) std::filesystem::remove_all(g_tempDir, ec);
    return 0;
}
