// A bench whose goals are ratios to a floor measured in the same run: the floor benchmark runs
// first, and every benchmark after it prints "x_floor", its CPU time per iteration over the
// floor's (an aggregate over the floor's aggregate of the same name; a single run over the
// floor's median run). Replaces BENCHMARK_MAIN:
//   WV_BENCHMARK_MAIN_WITH_FLOOR("BM_FullScreenCopy")
// Repetitions (--benchmark_repetitions=N) add the median and the minimum of the N runs.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace wvbench {

class FloorReporter : public benchmark::ConsoleReporter {
public:
    explicit FloorReporter(std::string floor) : benchmark::ConsoleReporter(OO_None), floor_(std::move(floor)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> runs = reports;
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            const bool isFloor = r.run_name.function_name == floor_;
            const std::string& agg = r.aggregate_name;
            if (isFloor) {
                if (r.run_type == Run::RT_Aggregate) aggregates_[agg] = r.GetAdjustedCPUTime();
                else floorRuns_.push_back(r.GetAdjustedCPUTime());
                continue;
            }
            double floor = 0;
            if (r.run_type == Run::RT_Aggregate) {
                if (agg == "stddev" || agg == "cv") continue;
                auto it = aggregates_.find(agg);
                if (it != aggregates_.end()) floor = it->second;
            } else {
                floor = FloorMedian();
            }
            if (floor > 0) r.counters["x_floor"] = benchmark::Counter(r.GetAdjustedCPUTime() / floor);
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

private:
    double FloorMedian() const {
        if (floorRuns_.empty()) return 0;
        std::vector<double> v = floorRuns_;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    std::string floor_;
    std::vector<double> floorRuns_;
    std::map<std::string, double> aggregates_;
};

inline double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

inline int RunWithFloor(int argc, char** argv, const char* floor) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorReporter reporter(floor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace wvbench

// Every benchmark of the file gets the minimum of its repetitions beside the mean and median.
#define WV_BENCH(fn) BENCHMARK(fn)->ComputeStatistics("min", wvbench::Min)

#define WV_BENCHMARK_MAIN_WITH_FLOOR(floor) \
    int main(int argc, char** argv) { return wvbench::RunWithFloor(argc, argv, floor); }
