// The game's first frame as a whole process (start, first frame, quit), for a new data folder and
// for a returning player's, headless and in a window (when a display is there), beside the floor:
// an empty program linked with the same libraries. Wall time of each run, measured here:
//   build/bench/bench_first_frame [--benchmark_repetitions=5]
// Each iteration runs the floor, a fresh start and a returning start in turn; the counters are
// their medians and ratios.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kGame = WV_BINARY_DIR "/app/wordvesko";
const std::string kFloor = WV_BINARY_DIR "/bench/bench_floor_app";

// Wall seconds of one run of `args`, its output thrown away.
double Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&io);
        return -1;
    }
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&io);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}

fs::path Scratch(const char* name) {
    return fs::temp_directory_path() / ("wv_bench_first_frame_" + std::to_string(getpid()) + "_" + name);
}

std::vector<std::string> GameArgs(const fs::path& data, bool windowed) {
    std::vector<std::string> a{kGame, "--frames", "1", "--data-dir", data.string()};
    if (!windowed) a.push_back("--headless");
    // A window fits the display unless told its size: the phone's, as the goal is set for.
    if (windowed) a.insert(a.end(), {"--size", "720x1280"});
    return a;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Floor, fresh and returning in turn (so a drift of the machine's speed hits all three alike);
// the medians and their ratios are the counters.
void FirstFrames(benchmark::State& state, bool windowed) {
    if (windowed && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const fs::path fresh = Scratch("fresh"), returning = Scratch("returning");
    fs::remove_all(returning);
    if (Run(GameArgs(returning, windowed)) < 0) {  // the player has been here before
        state.SkipWithError("the game does not start");
        return;
    }
    std::vector<double> floor, first, again;
    for (auto _ : state) {
        fs::remove_all(fresh);
        double a = Run({kFloor}), b = Run(GameArgs(fresh, windowed)), c = Run(GameArgs(returning, windowed));
        if (a < 0 || b < 0 || c < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        floor.push_back(a);
        first.push_back(b);
        again.push_back(c);
        state.SetIterationTime(a + b + c);
    }
    fs::remove_all(fresh);
    fs::remove_all(returning);
    const double f = Median(floor), n = Median(first), r = Median(again);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["fresh_ms"] = n * 1e3;
    state.counters["returning_ms"] = r * 1e3;
    state.counters["fresh/returning"] = r > 0 ? n / r : 0;
    state.counters["returning/floor"] = f > 0 ? r / f : 0;
}

void BM_FirstFrameHeadless(benchmark::State& state) { FirstFrames(state, false); }
void BM_FirstFrameWindowed(benchmark::State& state) { FirstFrames(state, true); }
BENCHMARK(BM_FirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstFrameWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
