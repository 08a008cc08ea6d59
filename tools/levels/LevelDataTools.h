// The level-data developer tools, run from `wordvesko-levels`: CheckData walks level assets and
// sorts each answer list by length, AnalyticsDataLevel turns a sample of reached levels into the
// share of players at or above each level (a CSV file), LogLevel writes the address and score of
// a fixed list of levels. Files go under "Assets/Resources/" and "Assets/LogData/" of `root`.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/GameLevel.h"

class CheckData {
public:
    enum class TYPELG { mainLV = 0, dailyLV = 1 };

    std::optional<GameLevel> gameLevel;
    int wordMax = 1, subWordMax = 15, levelMax = 10;
    int world = 0, subWorld = 0, level = 0;
    TYPELG typesLG = TYPELG::mainLV;
    std::vector<std::string> dataWord;
    std::string dataExport, dataExtraWordExport, error;
    std::filesystem::path root = ".";

    // Walks worlds 0..wordMax-1, sub-worlds 0..subWordMax-1, levels 0..levelMax-1; `visit` sees
    // each loaded level's path with its answers sorted. Missing assets are skipped.
    void ExportData(const std::function<void(const std::string& path, const std::string& sorted)>& visit = {});
    void GetDataOneLevel(int world, int subWorld, int level);
    static std::string SortDataAnswerByLetter(const std::string& answers);
    static std::vector<std::string> SortListString(std::vector<std::string> words);
    std::string PathOf(int world, int subWorld, int level) const;

    // "Assets/Resources/" + fileName + ".txt", written whole; nothing calls them.
    bool WriteFile(const std::string& fileName, const std::string& data) const;
    std::optional<std::string> ReadFile(const std::string& fileName) const;
    void SetDataLevel(const GameLevel&) {}

private:
    std::function<void(const std::string&, const std::string&)> visit_;
};

class AnalyticsDataLevel {
public:
    // The highest level each of 40,853 players reached (0 to 5,600), space-separated.
    std::string dataInDynamo = BuiltInSample();
    std::string charSplit = " |,";
    int levelStart = 0, levelEnd = 100;
    std::filesystem::path root = ".";

    // Writes "Assets/Resources/LV<start>to<end>.csv"; the path written, or none when it fails.
    std::optional<std::filesystem::path> Export();
    std::string Title() const;
    std::string FactoryData() const;
    static std::string BuiltInSample();
};

class LogLevel {
public:
    std::vector<int> level = {50, 100, 150, 200, 300, 400, 500, 650, 800, 950,
                              1150, 1350, 1550, 1850, 2150, 2450, 2850, 3250, 3650, 3800};
    std::vector<int> scoreLevel;
    std::filesystem::path root = ".";

    // Writes "Assets/LogData/DATA_LEVEL_LOG.txt"; the path written, or none when it fails.
    std::optional<std::filesystem::path> Export();
    std::string Lines();
    // The score held after finishing (world, sub-world, level): each level of chapter k is worth k + 10.
    static int ScoreUser(int a, int b, int c);
};
