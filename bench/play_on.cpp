// Playing on: the game binary headless with the QA bot (--autoplay N) for 20 and for 60 levels
// from a new data folder, in turn. Reported: the peak memory of each run and what the 40 levels
// between add (goal: 10 MB at most, the memory stays flat), and the wall time a level takes,
// from the difference of the two runs so start-up is left out (goal: 0.08 s).
//   build/bench/bench_play_on [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kGame = WV_BINARY_DIR "/app/wordvesko";

struct Outcome {
    double seconds = -1;
    double peakMb = 0;
};

// One run of the game playing `levels` levels in a new folder, its output thrown away.
Outcome Play(int levels) {
    const fs::path data = fs::temp_directory_path() / ("wv_bench_play_on_" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<std::string> args{kGame, "--headless", "--data-dir", data.string(), "--autoplay", std::to_string(levels)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    Outcome out;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            out.peakMb = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
        }
    }
    posix_spawn_file_actions_destroy(&io);
    fs::remove_all(data);
    return out;
}

void BM_PlayOn(benchmark::State& state) {
    std::vector<double> perLevel, grown, peak20, peak60;
    for (auto _ : state) {
        Outcome a = Play(20), b = Play(60);
        if (a.seconds < 0 || b.seconds < 0) {
            state.SkipWithError("a run did not end well");
            return;
        }
        perLevel.push_back((b.seconds - a.seconds) / 40);
        grown.push_back(b.peakMb - a.peakMb);
        peak20.push_back(a.peakMb);
        peak60.push_back(b.peakMb);
        state.SetIterationTime(a.seconds + b.seconds);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["s_per_level"] = median(perLevel);
    state.counters["peak20_MB"] = median(peak20);
    state.counters["peak60_MB"] = median(peak60);
    state.counters["grown_MB"] = median(grown);
}
BENCHMARK(BM_PlayOn)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
