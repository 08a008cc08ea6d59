// The cloud service under load: 1,000 simulated players sign in with a mailed code and then save
// 20 times each, as the game does after every newest level won (read the cloud record, write the
// merged one with its version). SQLite (a file) and PostgreSQL (a throw-away server on a Unix
// socket, fsync on) behind the same service over loopback HTTP. Reported: saves and requests per
// second, and p50/p99 latency of the save requests.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <mutex>
#include <thread>
#include <vector>

#include "server/HttpServer.h"
#include "tests/common/TempPostgres.h"

namespace {
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

constexpr int kPlayers = 1000, kSaves = 20, kClients = 16;

// Keeps the codes instead of mailing them: the players read them from here.
class CodeBox : public cloud::Mailer {
public:
    CodeBox() : Mailer({}, "") {}
    bool SendEmail(const std::string& to, const std::string& subject, const std::string&, bool) override {
        std::lock_guard lock(m);
        codes[to] = subject.substr(0, subject.find(' '));
        return true;
    }
    std::string Code(const std::string& to) {
        std::lock_guard lock(m);
        return codes[to];
    }
    std::mutex m;
    std::map<std::string, std::string> codes;
};

struct Result {
    double seconds = 0;
    long requests = 0, saves = 0, failures = 0;
    std::vector<double> saveMs;
};

Result Run(const std::string& database) {
    cloud::Settings s;
    s.database = database;
    s.port = 0;
    s.threads = kClients;
    s.limits.codesPerClientPerHour = s.limits.verifiesPerClientPerHour = 1000000;
    auto store = std::make_unique<cloud::Store>(cloud::Database::Open(database, kClients + 2));
    store->Init();
    store->Clear();
    auto box = std::make_unique<CodeBox>();
    CodeBox* codes = box.get();
    auto service = std::make_shared<cloud::Service>(s, std::move(store), std::move(box));
    cloud::HttpServer server(service, s);
    std::string error;
    if (!server.Start(&error)) throw std::runtime_error(error);

    Result total;
    std::mutex totalMutex;
    auto begin = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", server.Port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            Result mine;
            auto call = [&](const char* method, const std::string& path, const json& body, const std::string& auth) {
                httplib::Headers h;
                if (!auth.empty()) h.emplace("Authorization", auth);
                ++mine.requests;
                auto r = std::string(method) == "GET" ? http.Get(path.c_str(), h)
                         : std::string(method) == "PUT" ? http.Put(path.c_str(), h, body.dump(), "application/json")
                                                        : http.Post(path.c_str(), h, body.dump(), "application/json");
                if (!r || r->status >= 300) ++mine.failures;
                return r ? json::parse(r->body, nullptr, false) : json();
            };
            // This client's players take turns, so every player's saves are spread over the run.
            std::vector<std::string> tokens;
            for (int p = c; p < kPlayers; p += kClients) {
                std::string mail = "player" + std::to_string(p) + "@bench.example";
                call("POST", "/v1/codes", {{"email", mail}}, "");
                auto session = call("POST", "/v1/sessions", {{"email", mail}, {"code", codes->Code(mail)}}, "");
                tokens.push_back("Bearer " + session.value("token", ""));
            }
            for (int round = 0; round < kSaves; ++round)
                for (size_t i = 0; i < tokens.size(); ++i) {
                    auto t0 = Clock::now();
                    auto read = call("GET", "/v1/release/save", nullptr, tokens[i]);
                    json record = {{"platform", "EDITOR"}, {"level_max", round + 1}, {"gold", 100 + round},
                                   {"hint", 3}, {"daily_data", "{}"}, {"achievement_progress", "a1_a2"}};
                    call("PUT", "/v1/release/save", {{"version", read.value("version", 0)}, {"record", record}}, tokens[i]);
                    mine.saveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    ++mine.saves;
                }
            std::lock_guard lock(totalMutex);
            total.requests += mine.requests;
            total.saves += mine.saves;
            total.failures += mine.failures;
            total.saveMs.insert(total.saveMs.end(), mine.saveMs.begin(), mine.saveMs.end());
        });
    for (auto& t : clients) t.join();
    total.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    server.Stop();
    std::sort(total.saveMs.begin(), total.saveMs.end());
    return total;
}

void Report(benchmark::State& state, const Result& r) {
    auto at = [&](double q) { return r.saveMs.empty() ? 0 : r.saveMs[size_t(q * double(r.saveMs.size() - 1))]; };
    state.counters["saves_per_s"] = double(r.saves) / r.seconds;
    state.counters["requests_per_s"] = double(r.requests) / r.seconds;
    state.counters["save_p50_ms"] = at(0.50);
    state.counters["save_p99_ms"] = at(0.99);
    state.counters["failures"] = double(r.failures);
}

void BM_CloudSavesSqlite(benchmark::State& state) {
    std::string t = (std::filesystem::temp_directory_path() / "wv-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(t.data());
    Result r;
    for (auto _ : state) r = Run((dir / "cloud.db").string());
    Report(state, r);
    std::filesystem::remove_all(dir);
}

void BM_CloudSavesPostgres(benchmark::State& state) {
    testkit::TempPostgres pg;
    std::string why;
    if (!pg.Start(why, /*durable*/ true)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Result r;
    for (auto _ : state) r = Run(pg.Url());
    Report(state, r);
}
}  // namespace

BENCHMARK(BM_CloudSavesSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CloudSavesPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
