// Preference store: Save() of 1,000 changed entries (one transaction, synchronous FULL), the
// common case of one changed entry in a store of 1,000, and opening such a store at start-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/PrefStore.h"

using eng::PrefStore;

namespace {
// A new temporary folder for one benchmark call. mkdtemp writes the unique name over the X
// characters in place, so it needs the writable buffer of a local string; the result is copied
// into dir before that string goes away.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::string t = (std::filesystem::temp_directory_path() / "wv-bench-XXXXXX").string();
        dir = mkdtemp(t.data());
    }
    // The store is reset before its folder is deleted. Passing an error code makes a failed
    // removal return quietly, since an exception must not leave a destructor.
    ~Scratch() {
        PrefStore::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Writes n entries whose type depends on i alone, so a key keeps its type from round to round
// while its value changes. With n = 1000 and round 2, key_3 is the integer 2003, key_4 the float 2
// + 1 = 3 and key_5 a text ending in 2. A thousand entries are 334 integers, 333 floats and 333
// texts.
void Fill(int round, int n) {
    auto& p = PrefStore::Instance();
    for (int i = 0; i < n; ++i) {
        std::string key = "key_" + std::to_string(i);
        switch (i % 3) {
            case 0: p.SetInt(key, round * n + i); break;
            case 1: p.SetFloat(key, float(round) + i * 0.25f); break;
            default: p.SetString(key, "a stored text of some length, round " + std::to_string(round)); break;
        }
    }
}

void BM_Save1000Changed(benchmark::State& state) {
    eng::Log::SetEcho(false);
    Scratch s;
    PrefStore::Open(s.dir / "prefs.db");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Raising the round first gives all 1,000 entries new values, so no save is handed an
        // unchanged set. The filling itself is kept out of the time.
        Fill(++round, 1000);
        state.ResumeTiming();
        if (!PrefStore::Instance().Save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Save1000Changed)->Unit(benchmark::kMillisecond);

void BM_SaveOneOf1000(benchmark::State& state) {
    eng::Log::SetEcho(false);
    Scratch s;
    PrefStore::Open(s.dir / "prefs.db");
    Fill(0, 1000);
    // Saving the 1,000 entries before the loop leaves only the coins entry to be written by the
    // timed saves. Its counter goes up each time, so the value always differs from the one saved
    // before.
    PrefStore::Instance().Save();
    int coins = 0;
    for (auto _ : state) {
        PrefStore::Instance().SetInt("coins", ++coins);
        if (!PrefStore::Instance().Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneOf1000)->Unit(benchmark::kMillisecond);

void BM_Open1000(benchmark::State& state) {
    eng::Log::SetEcho(false);
    Scratch s;
    auto file = s.dir / "prefs.db";
    PrefStore::Open(file);
    Fill(0, 1000);
    // The file is filled and closed once, and the loop then opens that same file again and again.
    // key_0 is one of the integer entries, so GetInt matches its stored type.
    PrefStore::Close();
    for (auto _ : state) {
        PrefStore::Open(file);
        benchmark::DoNotOptimize(PrefStore::Instance().GetInt("key_0"));
        PrefStore::ResetForTests();
    }
}
BENCHMARK(BM_Open1000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
