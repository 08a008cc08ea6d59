// The dictionary look-up that every released swipe makes, on the built database: a hit, a miss,
// and the new-word check of an already found word, beside the floor: the game's own look-up
// statement run bare (bind, step, reset) on the packaged file, in the same run (x_floor; goal:
// a hit within 1.2 times it).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>

#include "bench/FloorRatio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "puzzle/DictionaryManager.h"

namespace {

struct World {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "wv_bench_dictionary";
    DictionaryManager* dm = nullptr;
    World() {
        eng::Log::SetEcho(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        eng::Engine::Reset();
        dm = eng::Node::Create("Dictionary")->AddComponent<DictionaryManager>();
        dm->Init();
        bool claim = false;
        dm->CheckExtraWordByLanguage("cat", claim);
        eng::MainThread::WaitForTasks();
    }
    ~World() {
        eng::Engine::Reset();
        std::filesystem::remove_all(dir);
    }
};

World& Shared() {
    static World w;
    return w;
}

void BM_BarePreparedStatement(benchmark::State& state) {
    Shared();
    auto file = DataService::PackagedFile(DictionaryManager::DATABASE_NAME);
    if (!file) {  // the assets are found beside the build's binaries
        state.SkipWithError("no packaged dictionary: run the bench from the build's bench folder");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(("file:" + file->string() + "?mode=ro&immutable=1").c_str(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    // The statement the game prepares for a look-up (index only: the word's Id and text).
    sqlite3_prepare_v2(db, "SELECT Id, Word FROM WordEN WHERE Word = ?1 LIMIT 1", -1, &st, nullptr);
    const std::string word = "house";
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, word.data(), int(word.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
WV_BENCH(BM_BarePreparedStatement);

void BM_LookUpHit(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) benchmark::DoNotOptimize(dm->CheckContainDictionaryByLanguage("HOUSE"));
}
WV_BENCH(BM_LookUpHit);

void BM_LookUpMiss(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) benchmark::DoNotOptimize(dm->CheckContainDictionaryByLanguage("QZXW"));
}
WV_BENCH(BM_LookUpMiss);

void BM_NewWordCheckOfAFoundWord(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) {
        bool claim = false;
        dm->CheckExtraWordByLanguage("CAT", claim);
        benchmark::DoNotOptimize(claim);
    }
}
WV_BENCH(BM_NewWordCheckOfAFoundWord);

}  // namespace

WV_BENCHMARK_MAIN_WITH_FLOOR("BM_BarePreparedStatement")
