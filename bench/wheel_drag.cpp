// Cost of the drag input per frame on a nine-letter wheel with eight letters selected and the
// finger moving: the nearest-place search, the hit test and the line, plain and smoothed; and
// the smoothing of the line on its own.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/world/Camera.h"
#include "foundation/ConfigController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WheelView.h"

namespace {

// Plain pointers to components that live in the engine's node tree. They are not owned here and
// must not be used after the engine is reset.
struct Scene {
    Pan* pan = nullptr;
    LineDrawer* drawer = nullptr;
    eng::Camera* camera = nullptr;
};

// Clears the shared state, builds the camera, canvas and wheel, then plays a drag through injected
// input, so the returned scene is in the middle of a touch that is never released. The flag goes
// straight to the line drawer's useLineSwipe.
Scene Build(bool rings) {
    eng::Log::SetEcho(false);
    eng::Engine::Reset();
    eng::PrefStore::ResetForTests();
    eng::Tweens::Clear();
    eng::Input::Reset();
    eng::InstallSystems();
    eng::Audio::Init(eng::AudioMode::Silent);
    eng::Screen::SetSize(720, 1280);
    Scene s;
    eng::Node* cam = eng::Node::Create("Main Camera");
    cam->tag = "MainCamera";
    s.camera = cam->AddComponent<eng::Camera>();
    s.camera->orthographicSize = 6.4f;
    eng::Node::Create("GameManager")->AddComponent<ConfigController>();
    eng::Node* canvas = eng::Node::Create("GameCanvas");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(s.camera);
    canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
    auto parts = WheelView::Build(canvas);
    s.pan = parts.pan;
    s.drawer = parts.drawer;
    s.drawer->useLineSwipe = rings;
    eng::Engine::Instance().StepFrames(1);
    GameLevel lv;
    // Nine letters give places 0 to 8. The drag below takes places 0 to 7, which leaves one place
    // unselected. Places are used rather than letters because the n occurs twice.
    lv.word = "mountains";
    s.pan->Load(lv);
    eng::Engine::Instance().StepSeconds(0.9f);
    s.drawer->isTouch = true;
    // Select eight places, then keep the finger moving around the last one.
    auto screen = [&](int place) { return s.camera->WorldToScreenPoint(s.pan->letterPositions[size_t(place)]).xy(); };
    eng::Input::InjectPointerDown(screen(0).x, screen(0).y);
    // A frame is stepped after the press and after each move, so every place gets a frame of its
    // own with the finger on it.
    eng::Engine::Instance().StepFrames(1);
    for (int p = 1; p < 8; ++p) {
        eng::Input::InjectPointerMove(screen(p).x, screen(p).y);
        eng::Engine::Instance().StepFrames(1);
    }
    return s;
}

// The finger sweeps sideways near the eighth place (index 7), always 60 pixels off it in y. The
// offset runs from -20 to 19 and then jumps back: round 0 gives -20, round 25 gives 5, round 40
// gives -20 again. The pointer thus moves in every frame, so none is measured with a resting
// finger.
void DragFrame(benchmark::State& state) {
    Scene s = Build(state.range(0) != 0);
    eng::Vec2 base = s.camera->WorldToScreenPoint(s.pan->letterPositions[7]).xy();
    int i = 0;
    for (auto _ : state) {
        float dx = float(i++ % 40) - 20;
        eng::Input::InjectPointerMove(base.x + dx, base.y + 60);
        eng::Engine::Instance().Step(1.f / 60.f);
    }
    // The point count shows how long a line each variant works on. It has to be read before the
    // reset below, as the drawer belongs to the scene being torn down.
    state.counters["line_points"] = double(s.drawer->lineRenderer->positionCount());
    eng::Engine::Reset();
}
BENCHMARK(DragFrame)->Arg(1)->Arg(0)->ArgName("rings");

void SmoothLine(benchmark::State& state) {
    std::vector<eng::Vec3> pts;
    // Ten points on a circle of radius 1.7, one radian apart. The last angle is 9 radians, about
    // 1.4 turns, so the line goes past its start and crosses itself.
    for (int i = 0; i < 10; ++i) pts.push_back({std::cos(float(i)) * 1.7f, std::sin(float(i)) * 1.7f, 90});
    // The class name is needed in this call, since the bare name would mean this benchmark
    // function.
    for (auto _ : state) benchmark::DoNotOptimize(LineDrawer::SmoothLine(pts));
}
BENCHMARK(SmoothLine);

}  // namespace

BENCHMARK_MAIN();
