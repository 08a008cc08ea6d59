// The game's real window on a virtual display (Xvfb): fitted to the free area of the screen,
// opened again where the player left it, full screen on F11 and Alt+Enter, sharp on a
// double-density display, and never smaller than the screens can lay out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/GameRun.h"

using e2e::GameRun;
using e2e::PngSize;
using e2e::ReturningPlayer;
using e2e::RunGame;
using e2e::TempDir;

namespace {

// One virtual display for one test; gone with it.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            if (!freopen("/dev/null", "w", stderr)) _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it listens; the pipe stays open until then.
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 16) {
            ssize_t got = read(fds[0], &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        // Answering clients, not only listening: a client that comes too early is turned away.
        for (int i = 0; i < 200 && std::system(("DISPLAY=" + display_ + " xprop -root >/dev/null 2>&1").c_str()) != 0; ++i)
            usleep(100 * 1000);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Up() const { return !display_.empty(); }
    // The desktop's free area, as a panel leaves it (what a window manager publishes).
    bool SetWorkArea(int x, int y, int w, int h) const {
        std::string area = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h);
        return std::system(("DISPLAY=" + display_ + " xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '" + area +
                            "' 2>/dev/null").c_str()) == 0;
    }
    std::string Env(const std::string& more = "") const {
        // The software renderer: GL under Xvfb does not follow a window that grows to full screen.
        return "DISPLAY=" + display_ + " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy " + more;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }


// Home after the day's reward boxes, with PLAY on screen and every control on the window.
constexpr const char* kHome =
    "wait-node DailyRewardDialogV2\nkey escape\nwait-gone DailyRewardDialogV2\nwait 1\nexpect-node PlayButton\n"
    "expect-layout\n";

GameRun Play(const VirtualDisplay& x, const std::string& dir, const std::string& script, const std::string& env = "") {
    e2e::WriteText(dir + "/script.txt", script);
    // In the data folder, so that the script's shots land there.
    return RunGame("--data-dir " + dir + " --clock \"2026-03-10 12:00:00\" --script " + dir + "/script.txt",
                   "cd " + dir + " && " + x.Env(env), /*keepErr*/ true);
}

nlohmann::json Stored(const std::string& dir) {
    std::ifstream f(dir + "/window.json");
    return nlohmann::json::parse(f, nullptr, false);
}

}  // namespace

TEST(Window, FitsTheFreeAreaOfTheScreenAndOpensAgainAsItWasLeft) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    VirtualDisplay x(1920, 1080);
    ASSERT_TRUE(x.Up());
    ASSERT_TRUE(x.SetWorkArea(0, 0, 1920, 1040));  // a 40-pixel panel along the bottom
    auto dir = ReturningPlayer("window-fit");

    GameRun first = Play(x, dir, std::string(kHome) + "shot first.png\nresize 450x800\nwait 2\nexpect-layout\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("[Window] 585x1040 at 667,0"), std::string::npos) << first.err;
    EXPECT_EQ(PngSize(dir + "/first.png"), std::make_pair(585, 1040));
    nlohmann::json stored = Stored(dir);
    EXPECT_EQ(stored.value("width", 0), 450);
    EXPECT_EQ(stored.value("height", 0), 800);

    GameRun again = Play(x, dir, std::string(kHome) + "shot again.png\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.err.find("[Window] 450x800 at"), std::string::npos) << again.err;
    EXPECT_EQ(PngSize(dir + "/again.png"), std::make_pair(450, 800));

    // Smaller than the screens can take: the window stops at its smallest size, which lays out.
    GameRun small = Play(x, dir, std::string(kHome) + "resize 200x300\nwait 7\nexpect-layout\nshot small.png\n");
    ASSERT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(PngSize(dir + "/small.png"), std::make_pair(360, 480));

    // A place on a display that is no longer there: fitted to the screen again.
    e2e::WriteText(dir + "/window.json", R"({"x": 4000, "y": 100, "width": 450, "height": 800, "fullscreen": false})");
    GameRun moved = Play(x, dir, "frames 30\n");
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_NE(moved.err.find("[Window] 585x1040 at 667,0"), std::string::npos) << moved.err;
}

TEST(Window, F11AndAltEnterSwitchFullScreenAndTheScreensFitThere) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    VirtualDisplay x(1920, 1080);
    ASSERT_TRUE(x.Up());
    auto dir = ReturningPlayer("window-full");
    // The screen lays out for the new size within a few seconds (the level or home comes back).
    GameRun full = Play(x, dir,
                        std::string(kHome) + "key f11\nwait 7\nexpect-node PlayButton\nexpect-layout\nshot full.png\n"
                                             "tap-node SettingButton\nwait 1\nexpect-layout SettingDialog\nkey escape\n"
                                             "wait 1\nkey escape\nexpect-node PlayButton\n");
    ASSERT_EQ(full.exitCode, 0) << full.err;
    EXPECT_EQ(PngSize(dir + "/full.png"), std::make_pair(1920, 1080));
    EXPECT_TRUE(Stored(dir).value("fullscreen", false));

    // Full screen again at the next start; Alt+Enter goes back to the window it came from.
    GameRun back = Play(x, dir, std::string(kHome) + "key alt+return\nwait 7\nexpect-layout\nshot back.png\n");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_NE(back.err.find(", full screen"), std::string::npos) << back.err;
    EXPECT_EQ(PngSize(dir + "/back.png"), std::make_pair(607, 1080));
    EXPECT_FALSE(Stored(dir).value("fullscreen", true));
}

TEST(Window, ADoubleDensityDisplayGetsTwiceThePixelsAndTheSameLayout) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    VirtualDisplay x(3840, 2160);
    ASSERT_TRUE(x.Up());
    auto dir = ReturningPlayer("window-2x");
    GameRun run = Play(x, dir, std::string(kHome) + "shot sharp.png\n", "GDK_SCALE=2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("[Window] 607x1080 at 656,0, 1214x2160 pixels"), std::string::npos) << run.err;
    EXPECT_EQ(PngSize(dir + "/sharp.png"), std::make_pair(1214, 2160));
}
