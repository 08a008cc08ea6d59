// A word's definitions from the local WordNet store, beside the floor: one bare prepared
// statement over the same tables that the look-up's first query runs, with no records made.
// The look-up also tries the base forms, so an inflected word costs a few more queries.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/WordNetStore.h"

namespace {

std::filesystem::path StoreFile() {
    auto f = eng::Resources::FindFile(WordNetStore::FILE_NAME);
    return f ? *f : std::filesystem::path(WordNetStore::FILE_NAME);
}

void LookUp(benchmark::State& state, const char* word) {
    eng::Log::SetEcho(false);
    WordNetStore store(StoreFile());
    if (!store.Lookup(word) || store.Lookup(word)->empty()) {
        state.SkipWithError("no definitions store; build the definitions target");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(store.Lookup(word));
}
void BM_LookUpWord(benchmark::State& state) { LookUp(state, "house"); }
void BM_LookUpInflectedWord(benchmark::State& state) { LookUp(state, "houses"); }
BENCHMARK(BM_LookUpWord);
BENCHMARK(BM_LookUpInflectedWord);

void BM_BarePreparedStatement(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT y.id, y.partOfSpeech, y.text, y.examples, y.source FROM senses s JOIN synsets y"
                           " ON y.id = s.synset WHERE s.word = ?1 ORDER BY s.rank",
                           -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError("no definitions store; build the definitions target");
    } else {
        for (auto _ : state) {
            sqlite3_bind_text(st, 1, "house", -1, SQLITE_STATIC);
            int rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
                ++rows;
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(rows);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_BarePreparedStatement);

}  // namespace

BENCHMARK_MAIN();
