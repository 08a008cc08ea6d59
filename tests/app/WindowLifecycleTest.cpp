// The desktop window's focus and minimise events, as SDL reports them, reach the game as the
// app going to the background and back: the store is on disk the moment the window loses focus.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sqlite3.h>

#include "app/Backend.h"
#include "app/Scenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/input/Screen.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/LateBinding.h"
#include "puzzle/LevelPacks.h"

namespace {

// The entry as the file on disk holds it (another connection than the store's own).
bool OnDisk(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

void Push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

class WindowLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_window");
        eng::PrefStore::Open(dir / "prefs.db");
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        LateBindings::ResetForTests();
        LevelPacks::Register();
        wv::RegisterScenes();
        options.width = 360;
        options.height = 640;
        backend = wv::MakeBackend(options);
    }
    void TearDown() override {
        backend.close();
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A change made after the last save, then the window event.
    bool SavedBy(Uint8 windowEvent, const std::string& probe) {
        CPlayerPrefs::SetInt(probe, 1);
        if (OnDisk(dir / "prefs.db", probe)) return false;  // saved already: proves nothing
        Push(windowEvent);
        backend.pollEvents();
        return OnDisk(dir / "prefs.db", probe);
    }

    std::filesystem::path dir;
    eng::AppOptions options;
    eng::RunnerBackend backend;
};

}  // namespace

TEST_F(WindowLifecycle, FocusLossAndMinimiseSaveAndTheWayBackResumes) {
    ASSERT_TRUE(backend.open(options) && backend.show()) << "no window (tests run with SDL_VIDEODRIVER=offscreen)";
    eng::SceneManager::LoadSceneNow(0);
    eng::Engine::Instance().StepSeconds(2.f);
    int pauses = 0, resumes = 0;
    auto listening = std::make_shared<int>(0);  // the listener goes with the test
    eng::Engine::Instance().onApplicationPause.Subscribe(listening, [&](bool paused) { ++(paused ? pauses : resumes); });

    EXPECT_TRUE(SavedBy(SDL_WINDOWEVENT_FOCUS_LOST, "probe_focus"));
    EXPECT_EQ(pauses, 1);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.pollEvents();
    EXPECT_EQ(resumes, 1);

    EXPECT_TRUE(SavedBy(SDL_WINDOWEVENT_MINIMIZED, "probe_minimise"));
    EXPECT_EQ(pauses, 2);
    // Minimised windows lose focus too: that is the same stay in the background, not a second one.
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    backend.pollEvents();
    EXPECT_EQ(pauses, 2);
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.pollEvents();
    EXPECT_EQ(resumes, 2);
}
