// wordvesko-levels: dump one level, check every shipped level, print the difficulty ramp.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelPacks.h"
#include "tools/levels/Checker.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: wordvesko-levels [--assets DIR] [--dict DB] [--blocklist FILE] [--threads N]\n"
                 "                        dump PATH | check [--main N] [--daily N] | stats\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Defaults: the game's own data folder, whatever --assets says about the levels.
    auto dataFile = [](const char* path) {
        auto f = eng::Resources::FindFile(path);
        return f ? f->string() : std::string(path);
    };
    std::string dbPath = dataFile("dictionary.db");
    std::string blocklist = dataFile("wordlists/blocklist.txt");
    std::string command, dumpPath;
    int threads = 0, mainCount = levelcheck::MAIN_LEVELS, dailyCount = levelcheck::DAILY_LEVELS;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a);
                return argv[++i];
            };
            if (a == "--assets") eng::Resources::Roots() = {value()};
            else if (a == "--dict") dbPath = value();
            else if (a == "--blocklist") blocklist = value();
            else if (a == "--threads") threads = std::stoi(value());
            else if (a == "--main") mainCount = std::stoi(value());
            else if (a == "--daily") dailyCount = std::stoi(value());
            else if (command.empty() && (a == "dump" || a == "check" || a == "stats")) {
                command = a;
                if (a == "dump") dumpPath = value();
            } else return Usage();
        }
    } catch (const std::exception&) {
        return Usage();
    }
    if (command.empty() || mainCount < 0 || dailyCount < 0) return Usage();

    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    LevelPacks::Register();

    if (command == "dump") {
        auto text = eng::Resources::TryLoad(dumpPath);
        if (!text) {
            std::fprintf(stderr, "wordvesko-levels: no level at %s\n", dumpPath.c_str());
            return 1;
        }
        auto level = GameLevel::FromJson(*text);
        if (!level) {
            std::fprintf(stderr, "wordvesko-levels: %s is not a level asset\n", dumpPath.c_str());
            return 1;
        }
        std::printf("%s\n", level->ToJson(2).c_str());
        return 0;
    }
    if (command == "stats") {
        std::fputs(levelcheck::Stats(mainCount, dailyCount).c_str(), stdout);
        return 0;
    }

    std::string error;
    auto dict = levelcheck::LoadDictionary(dbPath, blocklist, error);
    if (!dict) {
        std::fprintf(stderr, "wordvesko-levels: %s\n", error.c_str());
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    auto report = levelcheck::CheckAll(mainCount, dailyCount, *dict, threads);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const size_t shown = 50;
    for (size_t i = 0; i < report.problems.size() && i < shown; ++i) std::printf("%s\n", report.problems[i].c_str());
    if (report.problems.size() > shown) std::printf("... and %zu more problems\n", report.problems.size() - shown);
    std::printf("checked %d main and %d daily levels (%d answers) in %.2f s: %d invalid; repeated answer sets %d, repeated wheels %d\n",
                report.mainChecked, report.dailyChecked, report.totalAnswers, s, report.invalidLevels,
                report.repeatedAnswerSets, report.repeatedWheels);
    return report.invalidLevels ? 1 : 0;
}
