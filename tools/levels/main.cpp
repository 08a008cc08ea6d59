// wordvesko-levels: dump one level, check every shipped level and quiz question, print the
// difficulty ramp, and the level-data developer tools (checkdata, analytics, loglevel).
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "modes/minigames/TriviaQuestions.h"
#include "modes/minigames/WordSpellingQuestions.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelPacks.h"
#include "tools/levels/Checker.h"
#include "tools/levels/LevelDataTools.h"
#include "tools/levels/QuizChecker.h"

namespace {
// Exit status 2 is for a wrong command line, apart from the 1 that main returns when a command
// fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: wordvesko-levels [--assets DIR] [--dict DB] [--blocklist FILE] [--common FILE] [--threads N]\n"
                 "         dump PATH | check [--main N] [--daily N] [--vip N] [--no-quiz] | quiz | stats\n"
                 "         | checkdata [--daily] [--worlds N] [--subworlds N] [--levels N]\n"
                 "         | analytics [--start N] [--end N] [--out DIR] | loglevel [--out DIR]\n");
    return 2;
}

// Prints at most 50 lines and then the number left out: 60 problems end with "... and 10 more
// problems".
void PrintProblems(const std::vector<std::string>& problems) {
    const size_t shown = 50;
    for (size_t i = 0; i < problems.size() && i < shown; ++i) std::printf("%s\n", problems[i].c_str());
    if (problems.size() > shown) std::printf("... and %zu more problems\n", problems.size() - shown);
}
}  // namespace

// Parses the arguments, registers the resources, then runs one command. The commands that need no
// dictionary return early; check and quiz share the dictionary load and the failure count at the
// end. The status is 0 for success, 1 for a failure or findings, 2 for wrong usage.
int main(int argc, char** argv) {
    // Defaults: the game's own data folder, whatever --assets says about the levels.
    auto dataFile = [](const char* path) {
        // When the lookup finds nothing, the bare relative path is kept and so resolves against
        // the working directory.
        auto f = eng::Resources::FindFile(path);
        return f ? f->string() : std::string(path);
    };
    // Both lookups must stay ahead of the argument loop, where --assets replaces the resource
    // roots.
    std::string dbPath = dataFile("dictionary.db");
    std::string blocklist = dataFile("wordlists/blocklist.txt");
    std::string common = "/usr/share/dict/american-english-small";
    std::string command, dumpPath, outDir = ".";
    int threads = 0, mainCount = levelcheck::MAIN_LEVELS, dailyCount = levelcheck::DAILY_LEVELS, vipCount = levelcheck::VIP_LEVELS;
    bool quiz = true, daily = false;
    CheckData checkData;
    AnalyticsDataLevel analytics;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            // Moves the loop's own `i` on, so the value is not read again as an argument. A
            // missing value throws, and the catch below turns that into the usage text.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a);
                return argv[++i];
            };
            // std::stoi throws when there is no number or it does not fit an int; both end in the
            // usage text, as a negative number does.
            auto number = [&] {
                int n = std::stoi(value());
                if (n < 0) throw std::invalid_argument(a);
                return n;
            };
            // --daily takes a number for check and is a plain switch for checkdata, so it must
            // come after the command. Before it, neither branch matches and the usage text is
            // shown. The other options work on either side.
            if (a == "--assets") eng::Resources::Roots() = {value()};
            else if (a == "--dict") dbPath = value();
            else if (a == "--blocklist") blocklist = value();
            else if (a == "--common") common = value();
            else if (a == "--threads") threads = std::stoi(value());
            else if (a == "--main") mainCount = number();
            else if (a == "--daily" && command == "check") dailyCount = number();
            else if (a == "--daily" && command == "checkdata") daily = true;
            else if (a == "--vip") vipCount = number();
            else if (a == "--no-quiz") quiz = false;
            else if (a == "--worlds") checkData.wordMax = number();
            else if (a == "--subworlds") checkData.subWordMax = number();
            else if (a == "--levels") checkData.levelMax = number();
            else if (a == "--start") analytics.levelStart = number();
            else if (a == "--end") analytics.levelEnd = number();
            else if (a == "--out") outDir = value();
            else if (command.empty() && (a == "dump" || a == "check" || a == "quiz" || a == "stats" || a == "checkdata" ||
                                         a == "analytics" || a == "loglevel")) {
                // Set once: with a command already chosen, a second command word falls through to
                // Usage. dump takes the next argument as its path straight away.
                command = a;
                if (a == "dump") dumpPath = value();
            } else return Usage();
        }
    } catch (const std::exception&) {
        return Usage();
    }
    // The range test uses the defaults too: "--start 200" alone leaves the end at 100 and is
    // refused. Equal ends are allowed.
    if (command.empty() || analytics.levelEnd < analytics.levelStart) return Usage();

    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    // Registered ahead of every command because dump, check and quiz find their assets through
    // resource paths.
    LevelPacks::Register();
    TriviaQuestions::Register();
    WordSpellingQuestions::Register();

    if (command == "dump") {
        auto text = eng::Resources::TryLoad(dumpPath);
        if (!text) {
            std::fprintf(stderr, "wordvesko-levels: no level at %s\n", dumpPath.c_str());
            return 1;
        }
        // A path that loads nothing and a text that is no level get separate messages, both with
        // status 1.
        auto level = GameLevel::FromJson(*text);
        if (!level) {
            std::fprintf(stderr, "wordvesko-levels: %s is not a level asset\n", dumpPath.c_str());
            return 1;
        }
        // Prints the level as parsed and written back, not the text of the file.
        std::printf("%s\n", level->ToJson(2).c_str());
        return 0;
    }
    if (command == "stats") {
        std::fputs(levelcheck::Stats(mainCount, dailyCount, vipCount).c_str(), stdout);
        return 0;
    }
    if (command == "checkdata") {
        eng::Log::SetMinLevel(eng::LogLevel::Info);
        checkData.typesLG = daily ? CheckData::TYPELG::dailyLV : CheckData::TYPELG::mainLV;
        // The daily walk has a single world and sub-world, overriding --worlds and --subworlds
        // wherever they were given; --levels still applies.
        if (daily) checkData.wordMax = checkData.subWordMax = 1;
        int levels = 0;
        // The callback runs only for levels that load, so the count leaves out missing assets.
        checkData.ExportData([&](const std::string& path, const std::string& sorted) {
            std::printf("%s: %s\n", path.c_str(), sorted.c_str());
            ++levels;
        });
        std::printf("checkdata: %d levels sorted by answer length\n", levels);
        return 0;
    }
    if (command == "analytics" || command == "loglevel") {
        // Lets Info messages through again for these tools, after the Warning level set above.
        eng::Log::SetMinLevel(eng::LogLevel::Info);
        std::optional<std::filesystem::path> file;
        if (command == "analytics") {
            analytics.root = outDir;
            file = analytics.Export();
        } else {
            LogLevel log;
            log.root = outDir;
            file = log.Export();
        }
        if (!file) {
            std::fprintf(stderr, "wordvesko-levels: cannot write under %s\n", outDir.c_str());
            return 1;
        }
        std::printf("wrote %s\n", file->string().c_str());
        return 0;
    }

    std::string error;
    auto dict = levelcheck::LoadDictionary(dbPath, blocklist, error);
    // The order matters: *dict may be used only once the first test has shown that there is one.
    // Either failure leaves its message in `error`.
    if (!dict || !levelcheck::LoadCommonWords(common, *dict, error)) {
        std::fprintf(stderr, "wordvesko-levels: %s\n", error.c_str());
        return 1;
    }
    int failed = 0;
    if (command == "check") {
        // A steady clock, so a change of the system time cannot distort the measured seconds.
        auto t0 = std::chrono::steady_clock::now();
        auto report = levelcheck::CheckAll(mainCount, dailyCount, vipCount, *dict, threads);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        PrintProblems(report.problems);
        std::printf("checked %d main, %d daily and %d VIP levels (%d answers) in %.2f s: %d invalid; repeated answer sets %d, "
                    "repeated wheels %d\n",
                    report.mainChecked, report.dailyChecked, report.vipChecked, report.totalAnswers, s, report.invalidLevels,
                    report.repeatedAnswerSets, report.repeatedWheels);
        // Only invalid levels affect the status; the repeat counts are just printed.
        failed += report.invalidLevels;
    }
    // check runs the quiz part as well unless --no-quiz is given; the quiz command ignores that
    // option.
    if (command == "quiz" || (command == "check" && quiz)) {
        auto report = levelcheck::CheckQuizzes(*dict);
        PrintProblems(report.problems);
        std::printf("checked %d trivia and %d word-spelling questions: %zu problems; the right spelling is option 1, 2, 3 in "
                    "%d, %d, %d\n",
                    report.triviaChecked, report.spellingChecked, report.problems.size(), report.positions[0],
                    report.positions[1], report.positions[2]);
        failed += int(report.problems.size());
    }
    // Reduced to 0 or 1 because POSIX systems keep only the low 8 bits of a status: 256 findings
    // would otherwise look like success.
    return failed ? 1 : 0;
}
