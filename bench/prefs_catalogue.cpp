// Costs the game pays per call on the stored-value catalogues, with the derived keys cached
// (a running game): a booster read, a booster write, a coin credit (about six enciphered reads
// and writes, no analytics object), and a trivia-levels read of a full text.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"

namespace {

void Fresh() {
    eng::Log::SetEcho(false);
    eng::PrefStore::ResetForTests();
}

void BM_BoosterRead(benchmark::State& state) {
    Fresh();
    Prefs::numHint(7);
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::numHint());
}
BENCHMARK(BM_BoosterRead);

void BM_BoosterWrite(benchmark::State& state) {
    Fresh();
    int v = 0;
    for (auto _ : state) Prefs::numHint(++v & 63);
}
BENCHMARK(BM_BoosterWrite);

void BM_CoinCredit(benchmark::State& state) {
    Fresh();
    for (auto _ : state) CurrencyController::CreditBalance(1, VirtualCurrencyFrom::EXTRA_WORD, VirtualCurrencyValueType::GAME);
}
BENCHMARK(BM_CoinCredit);

void BM_LevelDoneRead(benchmark::State& state) {
    Fresh();
    CUtils::SetLevelDone({{0, {1, 2}}, {1, {1, 2, 3}}, {2, {1, 2, 3, 4}}});
    for (auto _ : state) benchmark::DoNotOptimize(CUtils::GetLevelDone());
}
BENCHMARK(BM_LevelDoneRead);

}  // namespace

BENCHMARK_MAIN();
