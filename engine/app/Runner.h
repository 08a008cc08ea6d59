// The app's run loop: opens the data folder and the preference store, loads scene 0 and steps
// frames headless (fixed 1/60 s, no sleeping) or in a window, until the run limit or quit.
#pragma once
#include <functional>

#include "engine/app/Options.h"

namespace eng {

// Backend hooks the app wires in (window, input, rendering, screenshots); all optional.
struct RunnerBackend {
    std::function<bool(const AppOptions&)> open;  // false: cannot start (exit 1)
    std::function<bool()> pollEvents;             // false: the window was closed
    std::function<void()> present;                // after each frame in windowed mode
    std::function<void(const std::string&)> screenshot;
    std::function<void(float, float)> press, move;
    std::function<void()> release;
    std::function<void(const std::string&)> key;
    std::function<double()> frameSeconds;  // windowed: real time of the last frame
    std::function<void()> close;
};

// Returns the process exit code.
int RunApp(const AppOptions& options, const std::function<void()>& registerScenes, const RunnerBackend& backend);

// Main entry: parses argv, prints usage and returns 2 on a wrong option.
int AppMain(int argc, char** argv, const std::function<void()>& registerScenes,
            const std::function<RunnerBackend(const AppOptions&)>& makeBackend);

}  // namespace eng
