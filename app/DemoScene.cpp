/*
 * Builds a small test scene and animates it. BuildDemoScene makes the shared app objects first,
 * then the camera, the canvas and its widgets, and at the end gives the widgets to a
 * DemoController as handles. The controller's Start pops the panel in and wires the tap button,
 * OnTap counts and answers each tap, and Update recomputes the wave. Each of them tests its
 * handles, so a widget that is gone only loses its own effect. Two more buttons open a sample
 * dialog and load the first playable scene.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "app/AppObjects.h"
#include "foundation/CUtilsScene.h"
#include "foundation/DialogController.h"

namespace wv {
namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

// 32 points make 31 segments, each about 18 units wide over the 560 of the wave. More points give
// a smoother curve but more work in every Update.
constexpr int kWavePoints = 32;
constexpr float kWaveWidth = 560, kWaveHeight = 36;

const Color kBackground = Color::FromRGBA8(16, 22, 48);
const Color kPanel = Color::FromRGBA8(38, 58, 118);
const Color kButton = Color::FromRGBA8(255, 138, 61);
const Color kSoft = Color::FromRGBA8(170, 186, 235);

// Label and most widgets of the scene are placed through this; pos and size are in canvas units,
// relative to the parent.
Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    return n;
}

eng::Text* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
                 Color color = Color::White(), bool bold = false) {
    auto* t = Box(parent, name, pos, size)->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->fontStyle = bold ? eng::Text::FontStyle::Bold : eng::Text::FontStyle::Normal;
    // Labels lie on top of buttons. Taking no raycasts, they let a tap on the caption reach the
    // button underneath.
    t->raycastTarget = false;
    return t;
}

// Dresses an existing node instead of making one. Sliced keeps the sprite's corners in shape, so
// "panel_small" serves both the 320x100 tap button and the 150x64 dialog button.
eng::Image* Panel(Node* n, const std::string& sprite, Color color) {
    auto* img = n->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->type = eng::Image::Type::Sliced;
    img->color = color;
    return img;
}

// Sparks: a cone of warm dots that fall and fade.
eng::ParticleSystem* Sparks(Node* n, bool looping, int count) {
    auto* ps = n->AddComponent<eng::ParticleSystem>();
    ps->looping = looping;
    // A looping system runs by itself and gets its burst below. The other one stays silent until
    // OnTap calls Emit, as the steady rate is 0 for both.
    ps->playOnAwake = looping;
    ps->duration = 1.5f;
    ps->rateOverTime = 0;
    if (looping) ps->bursts.push_back({0, count, 1, .01f});
    ps->startLifetime = {1.2f, 1.8f};
    ps->startSpeed = {160, 380};
    ps->startSize = {12, 24};
    ps->startColor = {Color::FromRGBA8(255, 220, 90), Color::FromRGBA8(255, 110, 60)};
    ps->gravityModifier = 40;  // canvas units: a few hundred per second squared
    ps->emitDirection = 90;
    ps->emitArc = 150;
    ps->endSizeMultiplier = .6f;
    // Sparks live at most 1.8 seconds, so the cap is reached only by very fast tapping: 13 taps of
    // 30 sparks are 390.
    ps->maxParticles = 400;
    // It started playing when added, before it had its bursts: start again with them.
    ps->Stop(false, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
    if (looping) ps->Play(false);
    return ps;
}
}  // namespace

void DemoController::Start() {
    if (Node* p = panel.get()) {
        // Set to zero before the tween, which grows from the current scale; starting from 1 there
        // would be no growth to see. OutBack goes a little past full size before it settles.
        p->localScale = {0, 0, 1};
        eng::Tweens::Scale(p, 1.f, .5f).SetEase(eng::Ease::OutBack).SetDelay(.15f);
    }
    // The handler holds a raw this, so the subscription is given weak_from_this() as its owner.
    if (Node* b = button.get())
        if (auto* btn = b->GetComponent<eng::Button>())
            btn->onClick.Subscribe(weak_from_this(), [this] { OnTap(); });
}

void DemoController::OnTap() {
    ++taps_;
    // The first tap shows "Merci !"; from the second on the count is part of the text, so the
    // third shows "Danke! ×3".
    if (auto* l = label.get()) l->text = taps_ == 1 ? "Merci !" : "Danke! ×" + std::to_string(taps_);
    if (auto* c = counter.get()) c->text = "Taps: " + std::to_string(taps_);
    if (Node* b = button.get()) {
        // A punch still running is ended first, so that quick taps do not start a new one from a
        // half-punched scale.
        eng::Tweens::KillTweensOf(b, true);
        eng::Tweens::PunchScale(b, {.15f, .15f, 0}, .3f);
    }
    if (auto* ps = tapBurst.get()) ps->Emit(30);
}

void DemoController::Update() {
    auto* line = wave.get();
    if (!line) return;
    // The curve depends on the engine's time alone. Nothing is carried from frame to frame, so a
    // skipped frame does no harm.
    float t = float(eng::Time::time);
    std::vector<eng::Vec3> pts;
    pts.reserve(kWavePoints);
    for (int i = 0; i < kWavePoints; ++i) {
        // Dividing by 31, not 32, makes u run from 0 to exactly 1, so x goes from -280 at the
        // first point to 280 at the last.
        float u = float(i) / (kWavePoints - 1);
        float x = (u - .5f) * kWaveWidth;
        // u * 4 * pi puts two full waves across the width, and subtracting t * 3 moves them to the
        // right, one wavelength in about 2.1 seconds. The last factor is 0.4 at the ends and 1 in
        // the middle, so the swing is at most 14.4 units at the edges and 36 at the centre.
        float y = kWaveHeight * std::sin(u * 4 * eng::kPi - t * 3) * (.4f + .6f * std::sin(u * eng::kPi));
        pts.push_back({x, y, 0});
    }
    line->SetPositions(std::move(pts));
}

void DemoController::DumpInfo(nlohmann::json& out) const { out["taps"] = taps_; }

// The dialog behind the demo's "Dialog" button: a notice over the shared dim layer.
void ShowDemoDialog() {
    auto* dc = DialogController::instance;
    if (!dc) return;
    // The demo borrows the HowtoPlay slot, which keeps this path after the dialog has closed.
    dc->baseDialogs[int(DialogType::HowtoPlay)] = "Dialog/OkDialog";
    dc->ShowDialog(DialogType::HowtoPlay, DialogShow::REPLACE_CURRENT);
    // The texts go into the dialog that is current after the call. They are set on every showing,
    // and skipped if there is none.
    if (Dialog* d = dc->current.get()) {
        if (auto* t = d->title.get()) t->text = "Très <color=yellow>bien</color> !";
        if (auto* m = d->message.get()) m->text = "Sehr <color=#66ccff>gut</color>! Tap OK or press Escape.";
    }
}

void BuildDemoScene() {
    // Must come first: the Dialog button needs the DialogController. The default argument also
    // means that analytics and ads are started here, not by a loading scene.
    EnsureAppObjects();
    Node* camNode = Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    camNode->AddComponent<eng::Camera>()->backgroundColor = kBackground;

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();  // 640x1136 reference, match width
    auto* demo = canvas->AddComponent<DemoController>();

    Label(canvas, "Title", {-60, 470}, {460, 90}, "Word Vesko", 54, Color::FromRGBA8(255, 214, 102), true);
    Label(canvas, "Subtitle", {-60, 405}, {460, 40}, "engine demo", 28, kSoft);

    // The greeting texts, the tap button and the counter are children of this node, so the pop-in
    // that scales the panel carries them along.
    Node* panel = Box(canvas, "Panel", {0, 60}, {560, 560});
    Panel(panel, "panel", kPanel);
    Label(panel, "Greeting", {0, 215}, {500, 50}, "Bonjour · Hallo", 30, kSoft);
    Label(panel, "French", {0, 135}, {520, 80}, "Très <color=yellow>bien</color> !", 56, Color::White(), true);
    Label(panel, "German", {0, 55}, {520, 80}, "Sehr <color=#66ccff>gut</color>!", 56, Color::White(), true);
    Label(panel, "Letters", {0, -25}, {520, 44}, "« Déjà vu » – Größe, Übung, Maß", 28, kSoft);

    Node* button = Box(panel, "Button", {0, -130}, {320, 100});
    Panel(button, "panel_small", kButton);
    auto* btn = button->AddComponent<eng::Button>();
    btn->transition = eng::Selectable::Transition::ColorTint;
    // A child of the button with no size of its own, so the sparks start from the button's middle.
    eng::ParticleSystem* tapSparks = Sparks(Box(button, "TapBurst", {0, 0}, {0, 0}), false, 30);
    eng::Text* label = Label(button, "Label", {0, 0}, {300, 90}, "Tap me", 42, Color::White(), true);
    eng::Text* counter = Label(panel, "Counter", {0, -225}, {400, 44}, "Taps: 0", 30, kSoft);

    // Twice the wave height, because the line swings up to 36 units both above and below the
    // centre.
    Node* waveNode = Box(canvas, "Wave", {0, -320}, {kWaveWidth, 2 * kWaveHeight});
    auto* line = waveNode->AddComponent<eng::LineRenderer>();
    // The points Update computes are relative to this node; read as world positions they would
    // ignore where the node is placed.
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = 8;
    line->startColor = Color::FromRGBA8(255, 95, 162);
    line->endColor = Color::FromRGBA8(95, 211, 255);

    Sparks(Box(canvas, "Fireworks", {0, -500}, {0, 0}), true, 45);

    Node* dialogButton = Box(canvas, "DialogButton", {220, 470}, {150, 64});
    Panel(dialogButton, "panel_small", Color::FromRGBA8(92, 184, 92));
    // The handler captures nothing, so it needs no owner, unlike the one in DemoController::Start.
    dialogButton->AddComponent<eng::Button>()->onClick.Subscribe([] { ShowDemoDialog(); });
    Label(dialogButton, "Label", {0, 0}, {140, 56}, "Dialog", 28, Color::White(), true);

    // The first playable levels: the board, the wheel and the dictionary.
    Node* playButton = Box(canvas, "PlayButton", {0, -410}, {260, 84});
    Panel(playButton, "panel_small", Color::FromRGBA8(92, 184, 92));
    // Scene 2 is the play screen for the main and daily levels.
    playButton->AddComponent<eng::Button>()->onClick.Subscribe([] { CUtils::LoadScene(2, true); });
    Label(playButton, "Label", {0, 0}, {240, 70}, "Play", 40, Color::White(), true);

    // Filled last, once all the widgets exist. Start reads panel and button from here, so it has
    // to run after these lines, or the panel would not pop in and taps would go unanswered.
    demo->panel = panel;
    demo->button = button;
    demo->label = label;
    demo->counter = counter;
    demo->tapBurst = tapSparks;
    demo->wave = line;
}

}  // namespace wv
