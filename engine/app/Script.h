// Scripted input for headless runs and scenario tests, one command a line, in screen pixels:
//   wait S | frames N | press X Y | move X Y | release | tap X Y | key NAME | shot FILE.png
// Blank lines and lines starting with '#' are skipped.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum Kind { Wait, Frames, Press, Move, Release, Tap, Key, Shot } kind;
    double seconds = 0;
    long long frames = 0;
    float x = 0, y = 0;
    std::string text;  // key name or shot file
    int line = 0;
};

// Parses a whole script; on the first bad line returns nullopt with "line N: ..." in `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// What a script drives: the app wires these to the engine, input and renderer.
struct ScriptTarget {
    std::function<void()> stepFrame;  // one frame of the fixed frame time
    std::function<double()> now;      // unscaled seconds
    std::function<void(float, float)> press, move;
    std::function<void()> release;
    std::function<void(const std::string&)> key, shot;
    std::function<bool()> stopped;  // quit requested or run limit reached
};

// Plays the commands in order; returns when they are done or the target says stop.
void PlayScript(const std::vector<ScriptCommand>& commands, const ScriptTarget& target);

}  // namespace eng
