// The game binary against what a crashing machine or a careless player leaves behind: stored
// level cursors that cannot be read, data folders it cannot use or another game holds, a
// termination request, and options or scripts that would never end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "e2e/GameRun.h"
#include "engine/Files.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"

extern char** environ;

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

namespace {

// The store of a data folder opened in this process, to prepare it before a run or read it after.
class Store {
public:
    explicit Store(const std::string& dir) {
        eng::PrefStore::ResetForTests();
        eng::PrefStore::Open(std::filesystem::path(dir) / "prefs.db");
    }
    ~Store() {
        eng::PrefStore::Close();
        eng::PrefStore::ResetForTests();
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
};

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

constexpr const char* kClock = "--clock \"2026-03-10 12:00:00\" ";

// A player on level 35 (world 0, chapter 3, level 4) with coins and hints, a VIP player on VIP
// level 26 and two daily puzzles done.
void ReturningPlayer() {
    for (auto [key, value] : {std::pair{"current_world", 0}, {"current_sub_world", 3}, {"current_level", 4},
                              {"unlocked_world", 0}, {"unlocked_sub_world", 3}, {"unlocked_level", 4},
                              {"LevelUnlockNow", 30}, {"coins", 777}, {"num_hint", 5}, {"first_play", 1},
                              {"current_worldVipPuzzle", 0}, {"current_sub_worldVipPuzzle", 2},
                              {"current_levelVipPuzzle", 5}, {"unlocked_worldVipPuzzle", 0},
                              {"unlocked_sub_worldVipPuzzle", 2}, {"unlocked_levelVipPuzzle", 5},
                              {"current_levelDaily", 2}})
        CPlayerPrefs::SetInt(key, value);
    CPlayerPrefs::SetString("DailyChallengeData",
                            R"({"md":{"2026":{"3":{"moy":3,"y":2026,"dd":[{"dom":"2026-03-01","c":true},)"
                            R"({"dom":"2026-03-02","c":true}]}}}})");
}

int Index(const char* world, const char* sub, const char* level) {
    return CPlayerPrefs::GetInt(world) * 150 + CPlayerPrefs::GetInt(sub) * 10 + CPlayerPrefs::GetInt(level);
}
int MainCurrent() { return Index("current_world", "current_sub_world", "current_level"); }
int MainUnlocked() { return Index("unlocked_world", "unlocked_sub_world", "unlocked_level"); }
int VipCurrent() { return Index("current_worldVipPuzzle", "current_sub_worldVipPuzzle", "current_levelVipPuzzle"); }

// A game started in the background (no run limit), with its stderr in a file.
class BackgroundGame {
public:
    BackgroundGame(const std::string& dir, const std::string& args) : dir_(dir) {
        std::string cmd = "exec " + std::string(WV_BINARY_DIR) + "/app/wordvesko --headless --data-dir " + dir + " " +
                          args + " >/dev/null 2>" + dir + "/bg-err.txt";
        const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
        posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    }
    ~BackgroundGame() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The game holds its folder (its process id is in the lock file) and has run a moment: long
    // enough for its first scene to start also in a sanitizer build on a busy machine.
    bool WaitUntilUp() {
        const std::string want = std::to_string(pid_) + "\n";
        for (int i = 0; i < 400; ++i) {
            if (eng::Files::ReadFile(std::filesystem::path(dir_) / "wordvesko.lock").value_or("") == want) {
                std::this_thread::sleep_for(std::chrono::milliseconds(4000));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Sends `sig` and gives the exit code (-1: killed by a signal, or no exit within 30 s).
    int Stop(int sig) {
        kill(pid_, sig);
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string Err() const { return eng::Files::ReadFile(std::filesystem::path(dir_) / "bg-err.txt").value_or(""); }

private:
    std::string dir_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace

// Each mode's cursor, damaged as a changed salt, a bad value or a damaged entry leaves it: the
// game starts, says so once, goes on from the furthest readable progress and keeps the rest.
TEST(RobustStart, UnreadableCursorsStartTheGameAndKeepTheRestOfTheProgress) {
    const std::string abc = "abc", huge = "99999999999";
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void()> expect;
    } cases[] = {
        {"main cursor holds abc", [&] { CPlayerPrefs::SetString("current_level", abc); },
         [] { EXPECT_EQ(MainCurrent(), 34); }},
        {"main cursor out of range", [&] { CPlayerPrefs::SetString("current_level", huge); },
         [] { EXPECT_EQ(MainCurrent(), 34); }},
        {"main cursor does not decipher",
         [] { eng::PrefStore::Instance().SetString("current_sub_world", "%%damaged%%"); },
         [] { EXPECT_EQ(MainCurrent(), 34); }},
        {"furthest level damaged while replaying level 13",
         [&] {
             CPlayerPrefs::SetInt("current_sub_world", 1);
             CPlayerPrefs::SetInt("current_level", 2);
             CPlayerPrefs::SetString("unlocked_level", abc);
         },
         // What the readable fields and the last session start still prove: level 31.
         [] { EXPECT_EQ(MainUnlocked(), 30); }},
        {"VIP cursor holds abc", [&] { CPlayerPrefs::SetString("current_levelVipPuzzle", abc); },
         [] { EXPECT_EQ(VipCurrent(), 25); }},
        {"daily cursor does not decipher",
         [] { eng::PrefStore::Instance().SetString("current_levelDaily", "not base64 at all"); },
         [] { EXPECT_EQ(CPlayerPrefs::GetInt("current_levelDaily", -1), 2); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = TempDir("cursor");
        {
            Store s(dir);
            ReturningPlayer();
            c.damage();
        }
        GameRun r = RunGame(std::string("--headless --seconds 6 ") + kClock + "--data-dir " + dir, "", true);
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find("cursor unreadable"), std::string::npos);
        Store s(dir);
        c.expect();
        EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 777);
        EXPECT_EQ(CPlayerPrefs::GetInt("num_hint"), 5);
        EXPECT_GE(MainUnlocked(), 30);
    }
}

// Under another cipher salt nothing stored can be read: the game still starts.
TEST(RobustStart, AChangedSaltStartsTheGame) {
    auto dir = TempDir("salt");
    {
        Store s(dir);
        ReturningPlayer();
    }
    GameRun r = RunGame(std::string("--headless --seconds 6 ") + kClock + "--data-dir " + dir, "WV_PREFS_SALT=12345", true);
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
}

TEST(RobustStart, AnUnusableDataFolderExitsOneWithOneLine) {
    auto dir = TempDir("unusable");
    e2e::WriteText(dir + "/file", "not a folder");
    for (std::string bad : {dir + "/file", dir + "/file/below", std::string("/proc/wordvesko-data")}) {
        SCOPED_TRACE(bad);
        GameRun r = RunGame("--headless --frames 10 --data-dir " + bad, "", true);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("wordvesko: cannot use the data folder " + bad, 0), 0u) << r.err;
    }
}

TEST(RobustStart, ASecondGameOnAHeldFolderExitsOneWithOneLine) {
    auto dir = TempDir("second");
    BackgroundGame first(dir, kClock);
    ASSERT_TRUE(first.WaitUntilUp()) << first.Err();
    GameRun r = RunGame("--headless --frames 10 --data-dir " + dir, "", true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "wordvesko: another game is running on the data folder " + dir + "\n");
    EXPECT_EQ(first.Stop(SIGTERM), 0);
    // Once the first has quit the folder is free again.
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + dir).exitCode, 0);
}

// A termination request is a quit: the game hears it (the countdown chest stamps the quit
// moment) and the store is saved with it.
TEST(RobustStart, TerminationSignalsQuitCleanlyWithTheirSave) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        auto dir = TempDir("signal");
        BackgroundGame game(dir, kClock);
        ASSERT_TRUE(game.WaitUntilUp()) << game.Err();
        EXPECT_EQ(game.Stop(sig), 0) << game.Err();
        EXPECT_NE(game.Err().find("quit on signal " + std::to_string(sig)), std::string::npos);
        Store s(dir);
        EXPECT_GT(CPlayerPrefs::GetLong("TimePauseGameCountDown", 0), 0) << "the quit was not saved";
    }
}

TEST(RobustStart, AScriptThatNeverEndsIsAWrongOption) {
    auto dir = TempDir("endless");
    GameRun r = RunGame("--headless --script /dev/zero --data-dir " + dir, "", true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
    GameRun nan = RunGame("--headless --seconds nan --data-dir " + dir, "", true);
    EXPECT_EQ(nan.exitCode, 2);
}

// Level 3 waits for its hint tutorial: a scene without the tutorial must not leave the board
// locked for good.
TEST(RobustStart, AFreshPlayerPlaysOnPastLevelThree) {
    auto dir = TempDir("level3");
    GameRun r = RunGame(std::string("--headless --autoplay 4 ") + kClock + "--data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("won level 3 "), std::string::npos) << r.out;
}
