// Command line of the game binary (see README): window or headless, data folder, run length,
// clock, scripted input, screenshot, tree dump and unattended play.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    std::string dataDir;  // empty: the user's data directory
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;  // --size: that window, not the one fitted to the screen
    bool headless = false;
    long long frames = -1;  // stop after N frames (-1: no limit)
    double seconds = -1;    // stop after S seconds of game time (-1: no limit)
    std::string clock;      // "YYYY-MM-DD HH:MM:SS", local time
    std::string script;
    std::string screenshot;
    std::string shots;      // a PNG of the screen before every touch and named key, and at the end
    bool dumpTree = false;
    int autoplay = 0;      // levels to play unattended (0: none)
    bool help = false;     // print HelpText() and exit 0
    bool version = false;  // print VersionText() and exit 0
};

// Parses argv. On a wrong option returns false and sets `error` to one line.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* UsageText();
// Every option with its meaning (--help).
std::string HelpText();
// "wordvesko " and the version the build was configured with (--version).
std::string VersionText();

// "YYYY-MM-DD HH:MM:SS" -> fields; nullopt when malformed or out of range.
struct ClockText {
    int year, month, day, hour, minute, second;
};
std::optional<ClockText> ParseClockText(const std::string& text);

}  // namespace eng
