/*
 * Reads the command line into AppOptions and holds the usage, help and version texts. Arguments
 * are taken from left to right and written straight into the caller's options; the first wrong one
 * ends the parse with a one-line error. Numbers and the clock are checked here, so a bad value is
 * refused before the run starts.
 */
#include "engine/app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {
// The whole text must be the number: an empty string, "12x", "+5", a leading space or a value too
// big for the type all fail.
bool ToLong(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Finite only: "nan" would make a run that never reaches its end, "inf" one that never ends.
bool ToDouble(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
}  // namespace

namespace {
struct OptionHelp {
    const char* option;
    const char* meaning;
};
// This table, UsageText and the branches of ParseOptions are separate lists, so a new option has
// to be entered in all three.
constexpr OptionHelp kOptions[] = {
    {"--data-dir DIR", "stored preferences, downloads and records (default ~/.local/share/wordvesko)"},
    {"--size WxH", "window size (headless: 720x1280); a window otherwise fits the screen, as last left"},
    {"--headless", "no window and no sound device; fixed 1/60 s frames, as fast as the machine goes"},
    {"--frames N", "stop after N frames of game time"},
    {"--seconds S", "stop after S seconds of game time"},
    {"--clock \"YYYY-MM-DD HH:MM:SS\"", "start the game's wall clock there (local time)"},
    {"--script FILE", "scripted input (screen pixels, or nodes by name and text; the commands are above)"},
    {"--screenshot FILE.png", "write the last frame as PNG (works headless)"},
    {"--shots DIR", "a numbered PNG of the screen before every touch and key of a script, and the last frame"},
    {"--dump-tree", "at exit, the active object tree as JSON on stdout"},
    {"--autoplay N", "the QA bot plays N levels unattended; a soft-lock exits 4 naming where"},
    {"--help", "this text"},
    {"--version", "the game's version"},
};
}  // namespace

std::string HelpText() {
    std::string out = std::string(UsageText()) + "\n\nOptions:\n";
    for (auto& o : kOptions) {
        std::string line = std::string("  ") + o.option;
        // Meanings start at column 34: "  --headless" is 12 characters and gets 22 spaces. An
        // option too long for that still keeps two spaces before its meaning.
        line.resize(std::max<size_t>(line.size() + 2, 34), ' ');
        out += line + o.meaning + "\n";
    }
    out += "\nThe game's data is found next to the program (../share/wordvesko), else in $WV_DATA_DIR.\n"
           "A wrong option exits 2; a failure to start exits 1.\n";
    return out;
}

std::string VersionText() { return std::string("wordvesko ") + WV_VERSION; }

// Also opens the help text, so its line breaks and indents are laid out for the terminal.
const char* UsageText() {
    return "usage: wordvesko [--headless] [--data-dir DIR] [--size WxH] [--frames N | --seconds S]\n"
           "                 [--clock \"YYYY-MM-DD HH:MM:SS\"] [--script FILE] [--screenshot FILE.png]\n"
           "                 [--shots DIR] [--dump-tree] [--autoplay N] [--help] [--version]\n"
           "script commands: wait frames press move release tap key shot resize tap-node tap-text drag-word\n"
           "                 wait-node wait-gone expect-node expect-gone expect-text expect-layout type type-from";
}

// Checks the form first, then the ranges, then the leap day, so the later tests work on six fields
// that were really read.
std::optional<ClockText> ParseClockText(const std::string& t) {
    ClockText c{};
    char tail = 0;
    // The final %c catches anything after the seconds. A good text fills exactly six fields;
    // "2024-01-01 10:00:00x" fills seven and is refused, and a text that breaks off early fills
    // fewer.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second,
                    &tail) != 6)
        return std::nullopt;
    // February is given 29 days here; the leap year test below turns the 29th down in other years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // %2d accepts a sign, so "10:-5:00" reads as minute -5, which is why the time fields are
    // tested below 0 too. The month is tested before it indexes kDays.
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > kDays[c.month - 1] ||
        c.hour > 23 || c.minute > 59 || c.second > 59 || c.hour < 0 || c.minute < 0 || c.second < 0)
        return std::nullopt;
    // 2000 and 2024 are leap years, 1900 is not.
    bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    if (c.month == 2 && c.day == 29 && !leap) return std::nullopt;
    return c;
}

// On false, options read before the wrong one are already in `o`, so the caller must not go on
// with it. When an option is repeated, the last one counts.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option. After "--script --headless", the script's name is "--headless".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-tree") {
            o.dumpTree = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--shots") {
            if (!value(o.shots)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Splits at the first x, so "1x2x3" fails because "2x3" is not a number. The limits
            // are tested on the wide type, before the values are narrowed to int.
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size wants WxH, e.g. 720x1280";
                return false;
            }
            o.width = int(w);
            o.height = int(h);
            o.sizeGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // 0 is a valid limit. Negative values are refused because -1 in the field means no
            // limit.
            if (!ToLong(v, o.frames) || o.frames < 0) {
                error = "--frames wants a whole number";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToDouble(v, o.seconds) || o.seconds < 0) {
                error = "--seconds wants a number of seconds";
                return false;
            }
        } else if (a == "--autoplay") {
            long long n = 0;
            if (!value(v)) return false;
            // 0 is refused because in the field it means no unattended play. The upper bound keeps
            // the count well inside an int.
            if (!ToLong(v, n) || n < 1 || n > 1000000) {
                error = "--autoplay wants a number of levels";
                return false;
            }
            o.autoplay = int(n);
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
            // Parsed just to check it; the option keeps the text itself.
            if (!ParseClockText(o.clock)) {
                error = "--clock wants \"YYYY-MM-DD HH:MM:SS\"";
                return false;
            }
        } else {
            // Bare words end up here as well, since no argument is accepted without an option in
            // front of it.
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace eng
