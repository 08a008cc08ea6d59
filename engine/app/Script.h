// Scripted input for headless runs and scenario tests, one command a line.
// In screen pixels:
//   wait S | frames N | press X Y | move X Y | release | tap X Y | key NAME | shot FILE.png
//   wheel N              N mouse-wheel notches where the pointer is (N < 0: towards the player)
//   resize WxH           the window (or the headless screen) takes that size, as a player drags it
// By what the screen shows (NAME: a node's name, or the end of its path "Panel/Close"):
//   tap-node NAME        tap the topmost active node so named (waits up to 10 s for it)
//   tap-text TEXT        tap the topmost active button or toggle showing TEXT (waits up to 10 s)
//   drag-word WORD       drag over the wheel letters that spell WORD, a few frames per letter
//   wait-node NAME [S]   wait-gone NAME [S]   (S seconds, default 10)
//   expect-node NAME     expect-gone NAME     expect-text NAME TEXT
//   expect-layout [NAME] no two tappable controls overlap, none lies off the screen (under NAME)
//   type TEXT            typed into the focused field, one key a frame
//   drop FILE            FILE dropped on the window (relative to the working folder)
//   type-from FOLDER REGEX   types what REGEX's first group matches in the newest file of
//                        FOLDER (as a player copies a code from a mail; waits up to 10 s)
// TEXT and NAME may be put in double quotes (needed for a NAME with spaces before a TEXT).
// Blank lines and lines starting with '#' are skipped.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct ScriptCommand {
    enum Kind {
        Wait, Frames, Press, Move, Release, Tap, Key, Shot, Wheel, Resize,
        TapNode, TapText, DragWord, WaitNode, WaitGone, ExpectNode, ExpectGone, ExpectText, ExpectLayout, Type, TypeFrom, Drop
    } kind;
    double seconds = 0;  // wait, or the time limit of a wait-node / wait-gone
    long long frames = 0;
    float x = 0, y = 0;
    std::string text;  // key name, shot file, node name, shown text, word
    std::string text2;  // expect-text: the text; type-from: the pattern
    std::string source;  // the line as written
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
    std::function<void(float)> wheel;  // notches, y > 0: away from the player
    std::function<void(const std::string&)> key, shot;
    std::function<void(int, int)> resize;  // the window's new size
    std::function<void(const std::string&)> text;  // typed text (UTF-8)
    std::function<void(const std::string&)> drop;  // a file dropped on the window
    // Screen points a finger passes to spell `word` on the game's letter wheel; nothing, with
    // the reason in `why`, while no wheel on screen can spell it or takes input.
    std::function<std::optional<std::vector<Vec2>>(const std::string& word, std::string& why)> wordPath;
    std::function<bool()> stopped;  // quit requested or run limit reached
};

// How a script ended: `ok`, or the line that failed and what was there instead.
struct ScriptResult {
    bool ok = true;
    int line = 0;
    std::string message;  // "script line N: ..."
};

// Plays the commands in order; returns when they are done, one fails, or the target says stop.
ScriptResult PlayScript(const std::vector<ScriptCommand>& commands, const ScriptTarget& target);

}  // namespace eng
