#include "engine/app/Runner.h"

#include <malloc.h>

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/app/DataFolder.h"
#include "engine/app/Script.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/audio/Audio.h"
#include "engine/web/WebRequest.h"

namespace eng {
namespace {
constexpr float kFrame = 1.f / 60.f;
// A script is a few hundred lines; anything near this is not one (or never ends: /dev/zero).
constexpr size_t kMaxScriptBytes = 1 << 20;

// A termination request (SIGTERM, SIGINT, SIGHUP) ends the run like closing the window: the
// frame finishes, the game hears it quits and the store is saved.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int sig) { g_stopSignal = sig; }

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void CatchStopSignals(bool on) {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = on ? OnStopSignal : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kStopSignals) sigaction(sig, &sa, nullptr);
}

// The script file, read up to the cap: nullopt when it cannot be read, `tooLarge` past the cap.
std::optional<std::string> ReadScript(const std::string& path, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(size_t(in.gcount()));
    tooLarge = text.size() > kMaxScriptBytes;
    return text;
}

// --shots: numbered screenshots into one folder (001.png, 002.png ...).
class ShotSeries {
public:
    ShotSeries(const std::string& dir, std::function<void(const std::string&)> save) : dir_(dir), save_(std::move(save)) {
        if (dir_.empty() || !save_) return;
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (ec) {
            Log::Error("[Shots] cannot make " + dir_ + ": " + ec.message());
            dir_.clear();
        }
    }
    explicit operator bool() const { return !dir_.empty() && save_; }
    void Take() {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", ++count_);
        save_((std::filesystem::path(dir_) / name).string());
    }

private:
    std::string dir_;
    std::function<void(const std::string&)> save_;
    int count_ = 0;
};

// Starts drawing the pixels of the pictures the frame about to be drawn shows. Only vector
// pictures are drawn, each from its own file's text.
std::thread DrawFirstPicturesAhead() {
    UiSystem::Refresh();
    DrawList list;
    UiRenderer::BuildFrame(list);
    std::vector<SpriteId> ids;
    for (const auto& cmd : list.Commands()) {
        if (const auto* s = std::get_if<Sprite>(&cmd.payload)) ids.push_back(s->sprite);
        else if (const auto* f = std::get_if<FilledImage>(&cmd.payload)) ids.push_back(f->sprite);
    }
    return std::thread([ids = std::move(ids)] { SpriteRegistry::Default().Prepare(ids); });
}

}  // namespace

std::string ActiveTreeJson() {
    nlohmann::json out = nlohmann::json::array();
    for (auto& r : Engine::Instance().roots()) {
        if (r->destroyed() || !r->activeInHierarchy()) continue;
        nlohmann::json j;
        r->Dump(j, false);
        out.push_back(std::move(j));
    }
    return out.dump(2);
}

int RunApp(const AppOptions& o, const std::function<void()>& registerScenes, const RunnerBackend& b) {
    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        bool tooLarge = false;
        auto text = ReadScript(o.script, tooLarge);
        if (tooLarge) {
            std::fprintf(stderr, "wordvesko: --script %s is larger than %zu bytes\n%s\n", o.script.c_str(),
                         kMaxScriptBytes, UsageText());
            return 2;
        }
        std::string error;
        std::optional<std::vector<ScriptCommand>> parsed;
        if (!text || !(parsed = ParseScript(*text, error))) {
            std::fprintf(stderr, "wordvesko: cannot use script %s: %s\n", o.script.c_str(),
                         text ? error.c_str() : "cannot read file");
            return 1;
        }
        script = std::move(*parsed);
    }

    if (!o.dataDir.empty()) Files::SetDataDir(o.dataDir);
    std::string why;
    switch (DataFolder::Take(Files::DataDir(), why)) {
        case DataFolder::Claim::Ok: break;
        case DataFolder::Claim::Held:
            std::fprintf(stderr, "wordvesko: another game is running on the data folder %s\n", Files::DataDir().c_str());
            return 1;
        case DataFolder::Claim::Unusable:
            std::fprintf(stderr, "wordvesko: cannot use the data folder %s: %s\n", Files::DataDir().c_str(), why.c_str());
            return 1;
    }
    PrefStore::Open(PrefStore::DefaultFile());
    if (PrefStore::File().empty()) {
        // Playing on would save nothing: every level won would be lost at quit.
        std::fprintf(stderr, "wordvesko: cannot keep the stored progress in %s\n", Files::DataDir().c_str());
        DataFolder::Release();
        return 1;
    }
    if (!o.clock.empty()) Clock::Set(o.clock);
    CatchStopSignals(true);
    if (b.open && !b.open(o)) {
        PrefStore::Close();
        DataFolder::Release();
        return 1;
    }
    if (b.screenshot) ScreenCapture::Install(b.screenshot);
    // The sound device opens as the second frame starts, not before the first: opening it takes
    // a while (SDL tries one sound system after another, and a sound server is talked to), and
    // the first frame has nothing to play that cannot wait for it. The silent backend stands in
    // until then, and what it played moves onto the device.
    bool soundDue = Audio::ModeFor(o.headless) == AudioMode::Sound;
    if (soundDue) Audio::Shutdown();
    else Audio::Init(AudioMode::Silent);

    registerScenes();
    if (!SceneManager::IsRegistered(0)) {
        std::fprintf(stderr, "wordvesko: no start scene registered\n");
        Audio::Shutdown();
        if (b.close) b.close();
        PrefStore::Close();
        DataFolder::Release();
        return 1;
    }
    SceneManager::LoadSceneNow(0);

    Engine& engine = Engine::Instance();
    bool windowClosed = false;
    std::optional<int> runOver;  // the exit code an unattended run ended with
    auto limitReached = [&] {
        return engine.quitRequested || windowClosed || runOver || g_stopSignal != 0 ||
               (o.frames >= 0 && Time::frameCount >= o.frames) ||
               (o.seconds >= 0 && Time::unscaledTime >= o.seconds - kFrame * 0.5);
    };
    // The window opens once the first frame is stepped, before it is drawn, while that frame's
    // pictures are drawn on threads: both take a while (the graphics driver loads, the large
    // backgrounds are rasterised), and neither touches what the other does.
    bool windowDue = !o.headless && b.show, noWindow = false;
    auto showWindow = [&] {
        windowDue = false;
        std::thread ahead = DrawFirstPicturesAhead();
        const int width = Screen::width, height = Screen::height;
        const bool shown = b.show();
        ahead.join();
        noWindow = !shown;
        if (noWindow) runOver = 1;  // the window would not open: the game quits as it came
        else if (Screen::width != width || Screen::height != height) UiSystem::Refresh();  // the window's own size
        return shown;
    };
    auto stepFrame = [&] {
        if (soundDue && Time::frameCount >= 1) {
            soundDue = false;
            Audio::Init(AudioMode::Sound);
        }
        if (b.pollEvents && !b.pollEvents()) windowClosed = true;
        float dt = o.headless || !b.frameSeconds ? kFrame : float(b.frameSeconds());
        engine.Step(dt);
        PrefStore::RetrySave();
        if (windowDue && !showWindow()) return;
        if (!o.headless && b.present) b.present();
        if (b.afterFrame && !runOver) runOver = b.afterFrame();
    };
    int exitCode = 0;
    ShotSeries shots(o.shots, b.screenshot);

    if (!script.empty()) {
        ScriptTarget t;
        t.stepFrame = stepFrame;
        t.now = [] { return Time::unscaledTime; };
        t.press = b.press;
        t.move = b.move;
        t.release = b.release;
        t.wheel = b.wheel;
        t.key = b.key;
        t.resize = b.resize;
        if (shots) {
            // What the player looks at when deciding: the frame before each touch and named key
            // (typed letters are not decisions of their own).
            t.press = [&](float x, float y) {
                shots.Take();
                if (b.press) b.press(x, y);
            };
            t.key = [&](const std::string& name) {
                if (name.size() > 1 && name != "space") shots.Take();
                if (b.key) b.key(name);
            };
        }
        t.text = b.text;
        t.drop = b.drop;
        t.shot = b.screenshot;
        t.wordPath = b.wordPath;
        t.untranslated = b.untranslated;
        t.stopped = limitReached;
        t.waitsInWallTime = true;
        ScriptResult r = PlayScript(script, t);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.message.c_str());
            exitCode = 3;
        }
    }
    // Without a limit a headless run with a script ends with the script; otherwise run on (an
    // unattended run until it says it is over).
    bool endWithScript = exitCode != 0 || (!script.empty() && o.frames < 0 && o.seconds < 0 && !b.afterFrame);
    while (!endWithScript && !limitReached()) stepFrame();

    if (!o.screenshot.empty() && b.screenshot && !noWindow) b.screenshot(o.screenshot);
    if (shots && !noWindow) shots.Take();
    engine.SendQuit();
    // No worker may finish into a world that is going away, and no sound plays on into it; the
    // sound device itself is left for the process's end (closing it waits out its buffer).
    Web::CancelAll();
    MainThread::WaitForTasks();
    Audio::ShutdownForExit();
    PrefStore::Close();
    DataFolder::Release();
    if (g_stopSignal) Log::Info("[App] quit on signal " + std::to_string(int(g_stopSignal)) + ", progress saved");
    CatchStopSignals(false);
    if (o.dumpTree) std::cout << ActiveTreeJson() << std::endl;
    ScreenCapture::Reset();
    if (b.close) b.close();
    if (runOver && exitCode == 0) exitCode = *runOver;
    return exitCode;
}

int AppMain(int argc, char** argv, const std::function<void()>& registerScenes,
            const std::function<RunnerBackend(const AppOptions&)>& makeBackend) {
    // Pictures, textures and screenshots are blocks of megabytes that come and go as screens
    // change. By default the C library raises its mapping threshold past every block it has
    // given back, and blocks of that size are then cut from the heap, whose holes a long
    // session keeps. A fixed threshold sends them straight back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions o;
    std::string error;
    if (!ParseOptions(args, o, error)) {
        std::fprintf(stderr, "wordvesko: %s\n%s\n", error.c_str(), UsageText());
        return 2;
    }
    if (o.help || o.version) {
        std::fputs((o.help ? HelpText() : VersionText() + "\n").c_str(), stdout);
        return 0;
    }
    if (o.dumpTree) Log::SetEcho(false);  // stdout carries the JSON; keep stderr quiet too
    RunnerBackend backend = makeBackend ? makeBackend(o) : RunnerBackend{};
    return RunApp(o, registerScenes, backend);
}

}  // namespace eng
