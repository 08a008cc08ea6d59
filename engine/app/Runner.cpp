#include "engine/app/Runner.h"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "engine/Time.h"
#include "engine/app/Script.h"
#include "engine/render/ScreenCapture.h"
#include "engine/audio/Audio.h"
#include "engine/web/WebRequest.h"

namespace eng {
namespace {
constexpr float kFrame = 1.f / 60.f;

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
    if (!o.dataDir.empty()) Files::SetDataDir(o.dataDir);
    PrefStore::Open(PrefStore::DefaultFile());
    if (!o.clock.empty()) Clock::Set(o.clock);

    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        auto text = Files::ReadFile(o.script);
        std::string error;
        std::optional<std::vector<ScriptCommand>> parsed;
        if (!text || !(parsed = ParseScript(*text, error))) {
            std::fprintf(stderr, "wordvesko: cannot use script %s: %s\n", o.script.c_str(),
                         text ? error.c_str() : "cannot read file");
            return 1;
        }
        script = std::move(*parsed);
    }
    if (b.open && !b.open(o)) return 1;
    if (b.screenshot) ScreenCapture::Install(b.screenshot);
    Audio::Init(Audio::ModeFor(o.headless));

    registerScenes();
    if (!SceneManager::IsRegistered(0)) {
        std::fprintf(stderr, "wordvesko: no start scene registered\n");
        Audio::Shutdown();
        if (b.close) b.close();
        return 1;
    }
    SceneManager::LoadSceneNow(0);

    Engine& engine = Engine::Instance();
    bool windowClosed = false;
    std::optional<int> runOver;  // the exit code an unattended run ended with
    auto limitReached = [&] {
        return engine.quitRequested || windowClosed || runOver || (o.frames >= 0 && Time::frameCount >= o.frames) ||
               (o.seconds >= 0 && Time::unscaledTime >= o.seconds - kFrame * 0.5);
    };
    auto stepFrame = [&] {
        if (b.pollEvents && !b.pollEvents()) windowClosed = true;
        float dt = o.headless || !b.frameSeconds ? kFrame : float(b.frameSeconds());
        engine.Step(dt);
        if (!o.headless && b.present) b.present();
        if (b.afterFrame && !runOver) runOver = b.afterFrame();
    };
    int exitCode = 0;

    if (!script.empty()) {
        ScriptTarget t;
        t.stepFrame = stepFrame;
        t.now = [] { return Time::unscaledTime; };
        t.press = b.press;
        t.move = b.move;
        t.release = b.release;
        t.key = b.key;
        t.text = b.text;
        t.drop = b.drop;
        t.shot = b.screenshot;
        t.wordPath = b.wordPath;
        t.stopped = limitReached;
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

    if (!o.screenshot.empty() && b.screenshot) b.screenshot(o.screenshot);
    engine.SendQuit();
    // No worker may finish into a world that is going away, and the sound device closes before SDL.
    Web::CancelAll();
    MainThread::WaitForTasks();
    Audio::Shutdown();
    PrefStore::Close();
    if (o.dumpTree) std::cout << ActiveTreeJson() << std::endl;
    ScreenCapture::Reset();
    if (b.close) b.close();
    if (runOver && exitCode == 0) exitCode = *runOver;
    return exitCode;
}

int AppMain(int argc, char** argv, const std::function<void()>& registerScenes,
            const std::function<RunnerBackend(const AppOptions&)>& makeBackend) {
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
