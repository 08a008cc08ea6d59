// The app's run loop: opens the data folder and the preference store, loads scene 0 and steps
// frames headless (fixed 1/60 s, no sleeping) or in a window, until the run limit or quit.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/app/Options.h"

namespace eng {

// Backend hooks the app wires in (window, input, rendering, screenshots); all optional.
struct RunnerBackend {
    std::function<bool(const AppOptions&)> open;  // false: cannot start (exit 1)
    // Windowed: opens the window, once the first frame is stepped (false: cannot start, exit 1).
    std::function<bool()> show;
    std::function<bool()> pollEvents;             // false: the window was closed
    std::function<void()> present;                // after each frame in windowed mode
    std::function<void(const std::string&)> screenshot;
    std::function<void(float, float)> press, move;
    std::function<void()> release;
    std::function<void(float)> wheel;
    std::function<void(const std::string&)> key;
    std::function<void(int, int)> resize;          // script resize: the window's new size
    std::function<void(const std::string&)> text;  // typed text
    std::function<void(const std::string&)> drop;  // a file dropped on the window
    // Script drag-word: the screen points that spell a word on the game's letter wheel.
    std::function<std::optional<std::vector<Vec2>>(const std::string& word, std::string& why)> wordPath;
    // Script expect-translated: the texts left in English under the given nodes.
    std::function<std::string(const std::vector<Node*>& roots)> untranslated;
    // Called after every frame of an unattended run; an exit code ends the run.
    std::function<std::optional<int>()> afterFrame;
    std::function<double()> frameSeconds;  // windowed: real time of the last frame
    std::function<void()> close;
};

// The active object tree as --dump-tree prints it (JSON).
std::string ActiveTreeJson();

// Returns the process exit code: 0, 1 when it cannot start, 3 when a script line failed, or the
// code the backend's afterFrame gave.
int RunApp(const AppOptions& options, const std::function<void()>& registerScenes, const RunnerBackend& backend);

// Main entry: parses argv, prints usage and returns 2 on a wrong option.
int AppMain(int argc, char** argv, const std::function<void()>& registerScenes,
            const std::function<RunnerBackend(const AppOptions&)>& makeBackend);

}  // namespace eng
