// wv-levelgen: writes the main, daily and VIP level packs (assets/levels) from the common word list.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/levelgen/Generator.h"

// Turns option/value pairs into word sources, an output directory, a thread count and a seed, then
// loads the pool, generates all levels in memory and writes them out. Each stage needs the one
// before it, so a failure ends the run: exit code 2 for bad usage, 1 for a failed load or write.
int main(int argc, char** argv) {
    // Both macros must expand to string literals, since they are joined to the path text at
    // compile time.
    levelgen::PoolSources src{"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db",
                              WV_ASSETS_SRC "/wordlists/blocklist.txt"};
    std::string outDir = WV_ASSETS_SRC "/levels";
    int threads = 0;
    uint64_t seed = levelgen::DEFAULT_SEED;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Options come in pairs, so a lone trailing "--seed" stops here before its name is even
        // checked.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: wv-levelgen [--common FILE] [--db FILE] [--blocklist FILE] [--out DIR] [--threads N] [--seed N]\n");
            return 2;
        }
        // Consumes the value too, so the loop's own increment lands on the next option.
        std::string v = argv[++i];
        if (k == "--common") src.commonList = v;
        else if (k == "--db") src.dictionaryDb = v;
        else if (k == "--blocklist") src.blocklist = v;
        else if (k == "--out") outDir = v;
        else if (k == "--threads") threads = std::stoi(v);
        else if (k == "--seed") seed = std::stoull(v);
        else {
            std::fprintf(stderr, "usage: wv-levelgen [--common FILE] [--db FILE] [--blocklist FILE] [--out DIR] [--threads N] [--seed N]\n");
            return 2;
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto pool = levelgen::LoadPool(src, error);
    if (!pool) {
        std::fprintf(stderr, "wv-levelgen: %s\n", error.c_str());
        return 1;
    }
    auto out = levelgen::GenerateAll(*pool, threads, seed);
    if (!levelgen::WritePacks(out, outDir, error)) {
        std::fprintf(stderr, "wv-levelgen: %s\n", error.c_str());
        return 1;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The word count is the whole pool, including retired words that no wheel may take.
    std::printf("wv-levelgen: %zu answer words, %zu main, %zu daily and %zu VIP levels in %.2f s -> %s\n",
                pool->words.size(), out.main.size(), out.daily.size(), out.vip.size(), s, outDir.c_str());
    return 0;
}
