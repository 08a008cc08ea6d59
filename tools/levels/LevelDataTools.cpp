/*
 * Batch tools that read level data or player figures and write text files below `root`. CheckData
 * walks the level addresses and hands each level's tidied answers to a callback.
 * AnalyticsDataLevel turns a list of reached levels into the share of entries at or beyond each
 * level, as a two-line CSV. LogLevel converts level numbers into addresses and running scores. The
 * two Export methods build their text first, write it through WriteWhole and return the path, or
 * nothing when the write fails.
 */
#include "tools/levels/LevelDataTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "puzzle/LevelGrid.h"

namespace {

namespace fs = std::filesystem;

std::string TrimChars(std::string_view s, std::string_view chars) { return std::string(LevelGrid::Trim(s, chars)); }

// Replaces the file whole; its folder is made when missing.
bool WriteWhole(const fs::path& file, const std::string& data) {
    // The folder error is not looked at here: if the folder is missing the stream fails to open,
    // the write does nothing and the flush reports false. Binary mode keeps line ends as given.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << data;
    return bool(out.flush());
}

// A share as the shortest text that reads back as the same double ("1", "0.25", ...).
std::string Number(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// ---- CheckData ----

std::string CheckData::PathOf(int w, int s, int l) const {
    std::string folder = typesLG == TYPELG::dailyLV ? "DailyPuzzle" : "English";
    return folder + "/World_" + std::to_string(w) + "/SubWorld_" + std::to_string(s) + "/Level_" + std::to_string(l);
}

// The sort is stable, so words of equal length keep the order they came in.
std::vector<std::string> CheckData::SortListString(std::vector<std::string> words) {
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    return words;
}

// Splits on spaces and bars, drops repeats and puts short words first: "cat|at|cat|tea" becomes
// "at|cat|tea". Doubled separators yield one empty word, which sorts to the front and is cut off
// by the final trim.
std::string CheckData::SortDataAnswerByLetter(const std::string& answers) {
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word, which would otherwise never be stored.
    for (char c : TrimChars(answers, " ") + " ") {
        if (c == ' ' || c == '|') {
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    std::string out;
    for (auto& w : SortListString(words)) out += w + "|";
    return TrimChars(out, " |");
}

void CheckData::GetDataOneLevel(int w, int s, int l) {
    std::string path = PathOf(w, s, l);
    gameLevel = GameLevel::Load(path);
    if (!gameLevel) return;  // an address with no asset is skipped
    gameLevel->answers = SortDataAnswerByLetter(gameLevel->answers);
    if (visit_) visit_(path, gameLevel->answers);
}

// The loop counters are members, so they show the current address during the walk. The callback is
// dropped at the end so that nothing it captured is kept beyond the call.
void CheckData::ExportData(const std::function<void(const std::string&, const std::string&)>& visit) {
    visit_ = visit;
    dataWord.clear();
    dataExport.clear();
    dataExtraWordExport.clear();
    for (world = 0; world < wordMax; ++world)
        for (subWorld = 0; subWorld < subWordMax; ++subWorld)
            for (level = 0; level < levelMax; ++level) GetDataOneLevel(world, subWorld, level);
    eng::Log::Info("number EXTRA_WORD: " + std::to_string(dataWord.size()));
    eng::Log::Info("-------------------End Export data------------");
    visit_ = nullptr;
}

bool CheckData::WriteFile(const std::string& fileName, const std::string& data) const {
    return WriteWhole(root / "Assets/Resources" / (fileName + ".txt"), data);
}

std::optional<std::string> CheckData::ReadFile(const std::string& fileName) const {
    return eng::Files::ReadFile(root / "Assets/Resources" / (fileName + ".txt"));
}

// ---- AnalyticsDataLevel ----

std::string AnalyticsDataLevel::BuiltInSample() {
    // A made-up but typical funnel: many players stop early, fewer go on, a few reach the top.
    eng::Rng rng(0xA11A5ull);
    std::string out;
    for (int i = 0; i < 40853; ++i) {
        // Draws from an exponential curve with a mean near 420: u = 0.5 gives level 291. The floor
        // of 1e-9 keeps log away from 0, and the top is cut at 5600.
        double u = std::max(1e-9, double(rng.Value()));
        int lv = std::min(5600, int(-std::log(u) * 420.0));
        out += (i ? " " : "") + std::to_string(lv);
    }
    return out;
}

std::string AnalyticsDataLevel::Title() const {
    std::string t;
    for (int i = levelStart; i <= levelEnd; ++i) t += "Level " + std::to_string(i) + " ,";
    return TrimChars(t, charSplit);
}

// Shares are taken of all entries, including those that are not numbers. With entries 3, 5, x and
// 8, level 5 is reached by 2 of 4, so it gets 0.5.
std::string AnalyticsDataLevel::FactoryData() const {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : TrimChars(dataInDynamo, charSplit) + charSplit[0]) {
        if (charSplit.find(c) != std::string::npos) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    eng::Log::Info("[AnalyticsDataLevel] " + std::to_string(pieces.size()) + " entries");
    std::vector<long> values;
    for (auto& p : pieces) {
        std::string v = TrimChars(p, " \t");
        long n = 0;
        if (!v.empty() && std::from_chars(v.data(), v.data() + v.size(), n).ec == std::errc()) values.push_back(n);
    }
    std::sort(values.begin(), values.end());
    std::string out;
    for (int i = levelStart; i <= levelEnd; ++i) {
        // In the sorted list everything from lower_bound on is at least i, so the distance to the
        // end is the count.
        long atLeast = long(values.end() - std::lower_bound(values.begin(), values.end(), long(i)));
        out += Number(pieces.empty() ? 0.0 : double(atLeast) / double(pieces.size())) + ", ";
    }
    return TrimChars(out, charSplit);
}

std::optional<fs::path> AnalyticsDataLevel::Export() {
    fs::path file = root / "Assets/Resources" / ("LV" + std::to_string(levelStart) + "to" + std::to_string(levelEnd) + ".csv");
    if (!WriteWhole(file, Title() + "\n" + FactoryData())) return std::nullopt;
    return file;
}

// ---- LogLevel ----

int LogLevel::ScoreUser(int a, int b, int c) {
    int d = b + 15 * a;
    int before = d <= 0 ? 0 : 110 * b + 1650 * a + 10 * ((d - 1) * (d - 2) / 2) - 10;
    int within = c + 1 <= 0 ? 0 : d + c * (d + 10) + 10;
    return before + within;
}

std::string LogLevel::Lines() {
    scoreLevel.clear();
    std::string text;
    for (int L : level) {
        // The list counts levels from 1 and addresses from 0: level 161 becomes n 160, so world 1,
        // subworld 1, level 0.
        int n = L - 1, w = n / 150, s = n % 150 / 10, l = n % 10;
        text += "   LEVELINPUT -  " + std::to_string(n) + "   WORD_   " + std::to_string(w) + "   SUBWORD_   " +
                std::to_string(s) + "   LEVEL_   " + std::to_string(l) + "\n";
        scoreLevel.push_back(ScoreUser(w, s, l));
    }
    return text;
}

std::optional<fs::path> LogLevel::Export() {
    // Lines must run first, because it also refills scoreLevel, which the next loop reads.
    std::string text = Lines();
    std::string scores;
    for (int s : scoreLevel) scores += std::to_string(s) + ", ";
    eng::Log::Error(scores);
    fs::path file = root / "Assets/LogData/DATA_LEVEL_LOG.txt";
    if (!WriteWhole(file, text)) return std::nullopt;
    eng::Log::Warning("Write File OKE");
    return file;
}
