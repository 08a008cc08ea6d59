// An unattended run (--autoplay N): switches the auto-play bot on, lets the player stand-in tap
// through what holds the bot up, and reports on stdout one line per won level
// ("won level L coins C hints H") and at the end "autoplay: N levels in S s of game time".
// When no level is won for two minutes of game time it reports "stuck on level L: REASON" and
// leaves stuck.png and the tree dump (stuck-tree.json) in the data folder.
#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

class AutoPlayRun {
public:
    static constexpr double STUCK_SECONDS = 120;
    static constexpr double ANSWER_AFTER = 2;  // seconds held up before the stand-in taps
    static constexpr int EXIT_STUCK = 4;

    struct Hooks {
        std::function<void(const std::string& path)> screenshot;
        std::function<std::string()> treeJson;
    };
    AutoPlayRun(int levels, Hooks hooks, std::FILE* out = stdout);
    ~AutoPlayRun();
    AutoPlayRun(const AutoPlayRun&) = delete;
    AutoPlayRun& operator=(const AutoPlayRun&) = delete;

    // After every frame: the exit code once the run is over (0 done, EXIT_STUCK stuck).
    std::optional<int> AfterFrame();

    int levelsWon() const { return won_; }

private:
    void Report(int level);
    std::optional<int> Stuck(double now);
    void StandIn(double now);

    int levels_;
    Hooks hooks_;
    std::FILE* out_;
    bool started_ = false;
    int won_ = 0;
    std::optional<int> pendingWin_;  // won, reported once the win flow has moved on
    bool levelStarted_ = false;
    double lastWin_ = 0;
    double heldSince_ = -1;
    bool releaseNext_ = false;
    int endGameToken_ = 0, initStartToken_ = 0;
};
