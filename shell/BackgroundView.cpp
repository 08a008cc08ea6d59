/*
 * Builds the sprite renderers behind the screens, the ambient effect templates and the
 * chapter-change banner, and runs the fade between two chapter pictures. Build hangs the renderers
 * on the persistent background object and gives their handles to AssetBundleController and
 * BackGroundController, which share them with the code here. BackgroundFit then rescales each
 * picture to the main camera in LateUpdate. BuildChapterChange creates a hidden block, and
 * activating it starts the fade in ChapterChangeView, so the next picture's sprite has to be set
 * before that moment.
 */
#include "shell/BackgroundView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/MyLog.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "shell/AmbientEffects.h"
#include "shell/AnimComponents.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/SelectLevelController.h"

namespace {
using eng::Color;
using eng::Node;

// Behind everything; the effects sit at 7 (9 while a chapter change plays).
constexpr int kOrderMain = 0, kOrderNext = 1, kOrderTemp = 2, kOrderLoadHome = 4, kOrderHome = 5, kOrderLoading = 6;

// The sprite starts empty and is filled later by the caller or the background store; until then
// BackgroundFit leaves the node alone.
eng::SpriteRenderer* Picture(Node& parent, const char* name, int order, bool active) {
    Node* n = Node::Create(name, &parent);
    auto* ren = n->AddComponent<eng::SpriteRenderer>();
    ren->sortingLayerName = "Background";
    ren->sortingOrder = order;
    n->AddComponent<BackgroundFit>();
    n->SetActive(active);
    return ren;
}

// Common base for the ambient particle systems. Order 7 lies above every picture order in the list
// at the top, the highest of which is 6. Rates, lifetimes and colours are left to each builder.
eng::ParticleSystem* Particles(Node& root, const char* name, eng::Vec3 at) {
    Node* n = Node::Create(name, &root);
    n->SetLocalPosition(at);
    auto* ps = n->AddComponent<eng::ParticleSystem>();
    ps->sortingLayerName = "Background";
    ps->sortingOrder = 7;
    ps->fadeOut = false;
    return ps;
}

// Fades in over the first part of a particle's life and out over the rest.
Color SoftInOut(float t) { return {1, 1, 1, std::min(1.f, t * 6) * (1 - t)}; }
// Twinkles once over a particle's life.
Color Twinkle(float t) { return {1, 1, 1, std::sin(t * 3.14159265f)}; }

// Angles are in degrees with 0 pointing right, so -90 sends the flakes down from y = 8. At 5
// flakes a second living 16 to 22 seconds, about 80 to 110 are in the air at once; raising either
// number raises that load.
void Snow(Node& root) {
    auto* ps = Particles(root, "Snow", {0, 8, 0});
    ps->shapeRadius = 5;
    ps->emitDirection = -90;
    ps->emitArc = 30;
    ps->startSpeed = {0.35f, 0.8f};
    ps->startLifetime = {16, 22};
    ps->startSize = {0.05f, 0.13f};
    ps->startColor = Color{1, 1, 1, 0.9f};
    ps->rateOverTime = 5;
    // The alpha factor peaks at a sixth of the life: at t = 1/6 it is 1 * 5/6, about 0.83, and
    // then it falls evenly to 0.
    ps->colorOverLifetime = SoftInOut;
}

// Four clouds drifting slowly across the sky, behind the board.
void Clouds(Node& root) {
    UiKit::MakeCanvas(root, "Background", 7, 1)->renderMode = eng::RenderMode::ScreenSpaceCamera;
    auto* fx = root.AddComponent<CloudEffect>();
    fx->color = Color{1, 1, 1, 0.45f};
    // Below the header, behind the board.
    const struct {
        // Each row points at the CloudEffect field that receives its node's handle, so another
        // cloud needs both a row here and a field there.
        eng::Handle<Node>* slot;
        eng::Vec2 size, pos;
    } clouds[] = {{&fx->cloud_1, {160, 80}, {-130, 380}},
                  {&fx->cloud_2, {120, 60}, {220, 250}},
                  {&fx->cloud_3, {150, 75}, {-560, 330}},
                  {&fx->cloud_4, {110, 55}, {-520, 170}}};
    int i = 1;
    for (auto& c : clouds) {
        Node* n = UiKit::Box("Cloud" + std::to_string(i++), &root, c.size, c.pos);
        UiKit::AddImage(n, "BG/Effect/cloud", fx->color)->raycastTarget = false;
        *c.slot = n->handle();
    }
    // The target's x of 560 lies to the right of every starting cloud, the farthest of which
    // starts at 220.
    fx->target = UiKit::Box("Target", &root, {10, 10}, {560, 0})->handle();
}

// A flock comes from a single burst: the continuous rate is 0, and it neither loops nor plays on
// awake, so it stays empty until something plays it. Birds hands it to BirdEffectController for
// that reason. At a speed of 0.85 to 1.0 over 9 seconds a bird covers about 7.7 to 9 units, which
// takes it from x = -4.6 to somewhere between 3 and 4.4.
eng::ParticleSystem* Flock(Node& root, const char* name, eng::Vec3 from, float heading, Color color) {
    auto* ps = Particles(root, name, from);
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 9;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5, 1, 0.01f}};
    ps->shapeRadius = 0.45f;
    ps->emitDirection = heading;
    ps->emitArc = 8;
    ps->startSpeed = {0.85f, 1.0f};
    ps->startLifetime = 9;
    ps->startSize = {0.06f, 0.09f};
    ps->startColor = color;
    return ps;
}

void Birds(Node& root, float height, Color color) {
    auto* fx = root.AddComponent<BirdEffectController>();
    fx->birdParticles.push_back(eng::HandleOf(Flock(root, "BirdsRight", {-4.6f, height, 0}, 4, color)));
    // Heading 176 mirrors the first flock's 4 degrees (180 - 4), so both climb slightly while
    // crossing in opposite directions. Starting 0.8 lower keeps the two paths apart.
    fx->birdParticles.push_back(eng::HandleOf(Flock(root, "BirdsLeft", {4.6f, height - 0.8f, 0}, 176, color)));
}

void LightRays(Node& root) {
    auto* ps = Particles(root, "Rays", {-2.2f, 6.5f, 0});
    ps->shapeRadius = 1.5f;
    ps->emitDirection = -65;
    ps->emitArc = 20;
    ps->startSpeed = {0.15f, 0.3f};
    ps->startLifetime = {7, 9};
    ps->startSize = {2.2f, 3.2f};
    // With lifetimes of 7 to 9 seconds this rate keeps about 5 or 6 large rays overlapping at a
    // time.
    ps->rateOverTime = 0.7f;
    // The faint tint is given to GodRayController rather than to startColor, so a colour change
    // for the rays belongs on the controller.
    root.AddComponent<GodRayController>()->particleSystem = eng::HandleOf(ps);
    root.GetComponent<GodRayController>()->color = Color{1, 0.97f, 0.82f, 0.12f};
}

// Ripples drifting across the lake of the mountain picture, and glints on it.
void Water(Node& root) {
    auto* canvas = UiKit::MakeCanvas(root, "Background", 7, 1);
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    auto* fx = root.AddComponent<WaterEffectController>();
    fx->canvas = eng::HandleOf(canvas);
    // The ripples are a canvas image while the shimmer below is a particle system, so they are
    // placed in different units: -262 on the canvas and -1.9 in the world. Moving the waterline
    // means changing both.
    Node* ripples = UiKit::Box("Ripples", &root, {720, 70}, {0, -262});
    auto* raw = ripples->AddComponent<eng::RawImage>();
    raw->texture = "BG/Effect/water";
    raw->color = Color{1, 1, 1, 0.35f};
    raw->raycastTarget = false;
    raw->uvRect = {0, 0, 2.8f, 1};  // the strip repeats across the lake
    ripples->AddComponent<Water2D>()->scroll = {0.03f, 0};
    fx->waterObject = ripples->handle();
    auto* ps = Particles(root, "Shimmer", {0, -1.9f, 0});
    ps->shape = eng::ParticleSystem::Shape::Square;
    ps->shapeRadius = 3.4f;
    ps->startSpeed = 0;
    ps->startLifetime = {1.2f, 2.2f};
    ps->startSize = {0.04f, 0.09f};
    ps->startColor = Color{1, 1, 1, 0.8f};
    ps->rateOverTime = 6;
    // The curve gives 0 at birth, 1 at half the life and 0 again at death, so a glint with no
    // speed appears and vanishes in place without popping.
    ps->colorOverLifetime = Twinkle;
}

// Four glints a second living 1.2 to 2 seconds leave about 5 to 8 visible, scattered within a
// radius of 5.5 and standing still.
void Glints(Node& root) {
    auto* ps = Particles(root, "Glints", {0, 0.5f, 0});
    ps->shapeRadius = 5.5f;
    ps->startSpeed = 0;
    ps->startLifetime = {1.2f, 2};
    ps->startSize = {0.05f, 0.12f};
    ps->endSizeMultiplier = 0.3f;
    ps->startColor = Color{1, 1, 0.9f, 0.9f};
    ps->rateOverTime = 4;
    ps->colorOverLifetime = Twinkle;
}

// A firefly drifts between 0.4 units (0.08 for 5 seconds) and 2 units (0.25 for 8 seconds), with
// about 15 to 24 alive at once.
void Fireflies(Node& root) {
    auto* ps = Particles(root, "Fireflies", {0, -3.5f, 0});
    ps->shapeRadius = 4;
    ps->startSpeed = {0.08f, 0.25f};
    ps->startLifetime = {5, 8};
    ps->startSize = {0.06f, 0.11f};
    ps->startColor = Color{1, 0.95f, 0.55f, 0.95f};
    ps->rateOverTime = 3;
    ps->colorOverLifetime = Twinkle;
}

void RegisterEffects() {
    auto reg = [](const char* id, eng::Templates::Builder b) {
        // The builder is captured by value because the template runs it long after this function
        // has returned. BackgroundEffect goes on the root first, so every effect carries it
        // whatever its own builder adds.
        eng::Templates::Register(std::string("BG/Effect/E_") + id, [b](Node& root) {
            root.AddComponent<BackgroundEffect>();
            b(root);
        });
    };
    reg("0", Snow);
    reg("1", Clouds);
    reg("2", [](Node& r) { Birds(r, 4.2f, Color{0.16f, 0.18f, 0.28f, 0.85f}); });
    reg("2_1", [](Node& r) { Birds(r, 3.2f, Color{0.2f, 0.16f, 0.3f, 0.8f}); });
    reg("3", LightRays);
    reg("4", Water);
    reg("6", Glints);
    reg("7", Fireflies);
}

// The chapter-change banner: the old title above, the new one below, in a ribbon.
void BuildBanner(Node* parent, ChapterChangeView* view) {
    Node* banner = UiKit::Box("Banner", parent, {640, 200}, {0, 120});
    // The banner starts transparent, and ChapterChangeView::OnEnable raises the alpha when the
    // block is shown.
    banner->AddComponent<eng::CanvasGroup>()->alpha = 0;
    UiKit::AddImage(banner, "title_ribbon", UiKit::Palette::Orange)->raycastTarget = false;
    auto* chapter = banner->AddComponent<AnimEffectChapter>();
    // Both titles start empty; OnEnable has AnimEffectChapter write them each time the banner
    // appears.
    chapter->currentText =
        eng::HandleOf(UiKit::Label("Current", banner, "", 28, {520, 50}, {0, 40}, Color{1, 1, 1, 0.7f}));
    chapter->nextText = eng::HandleOf(UiKit::Display(UiKit::Label("Next", banner, "", 44, {560, 70}, {0, -16}, Color::White())));
    view->banner = banner->handle();
    // The middle of the coming picture, framed at the banner's left end.
    Node* frame = UiKit::Box("Window", banner, {112, 112}, {-258, 0});
    UiKit::AddImage(frame, "panel_small", Color::White())->raycastTarget = false;
    Node* window = UiKit::Box("Picture", frame, {100, 100});
    window->AddComponent<eng::RectMask2D>();
    auto* raw = window->AddComponent<eng::RawImage>();
    raw->texture = AssetBundleController::DEFAULT_MAIN;
    // Shows the full width and the middle 45% of the height: 0.275 + 0.45 / 2 = 0.5, the picture's
    // centre. In the square window this is undistorted for a picture whose width is 0.45 of its
    // height.
    raw->uvRect = {0, 0.275f, 1, 0.45f};
    raw->raycastTarget = false;
    window->AddComponent<RawImageChangeChapter>()->rawImage = eng::HandleOf(raw);
    view->thumbnail = eng::HandleOf(raw);
}
}  // namespace

void BackgroundFit::LateUpdate() {
    auto* ren = node()->GetComponent<eng::SpriteRenderer>();
    eng::Camera* cam = eng::Camera::main();
    // An empty sprite has nothing to measure, and the size check below keeps the scale from
    // dividing by zero. In both cases the node keeps its last placement.
    if (!ren || !cam || ren->sprite.empty()) return;
    eng::Rect b = ren->LocalBounds();
    if (b.w <= 0 || b.h <= 0) return;
    eng::Rect v = cam->WorldViewRect();
    // The larger ratio covers the view, where the smaller would leave bars. For a 10 x 20 view and
    // an 8 x 12 picture the ratios are 1.25 and 1.67; scaling by 1.67 gives about 13.3 x 20, with
    // 1.67 units cut on each side.
    float s = std::max(v.w / b.w, v.h / b.h);
    eng::Vec2 c = v.Center();
    node()->SetPosition({c.x, c.y, 0});
    node()->localScale = {s, s, 1};
}

// Runs each time the block is activated. The banner and the picture are handled independently, so
// a missing controller or renderer still lets the titles play.
void ChapterChangeView::OnEnable() {
    auto* bg = BackGroundController::Instance;
    if (Node* b = banner.get()) {
        if (auto* chapter = b->GetComponent<AnimEffectChapter>()) chapter->SetTextTitleText();
        if (auto* group = b->GetComponent<eng::CanvasGroup>()) {
            group->alpha = 0;
            // With a fadeTime of 1 the banner takes 0.3 seconds to appear, and its fade out, also
            // 0.3 seconds long, is held back by a delay of 0.5. Changing fadeTime stretches these
            // together with the picture's fade.
            eng::Tweens::Sequence(
                eng::Tweens::Float(eng::TargetOf(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                                   1, fadeTime * 0.3f),
                eng::Tweens::Float(eng::TargetOf(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                                   0, fadeTime * 0.3f)
                    .SetDelay(fadeTime * 0.5f))
                .SetTarget(eng::TargetOf(group));
        }
    }
    eng::SpriteRenderer* next = bg ? bg->bgNextRenSpr.get() : nullptr;
    if (!next) return;
    // The sprite name is copied once here, so a later change to the renderer doesn't reach the
    // thumbnail. When no sprite is set the window keeps the picture it had.
    if (auto* thumb = thumbnail.get(); thumb && !next->sprite.empty()) thumb->texture = next->sprite;
    next->node()->SetActive(true);
    next->color.a = 0;
    // A fade left from an earlier showing would write to the same alpha, so it is stopped before
    // the new one starts from 0.
    eng::Tweens::KillTweensOf(next);
    eng::Tweens::Float(eng::TargetOf(next), [next] { return next->color.a; }, [next](float a) { next->color.a = a; }, 1, fadeTime);
}

void ChapterChangeView::OnDisable() {
    auto* bg = BackGroundController::Instance;
    if (eng::SpriteRenderer* next = bg ? bg->bgNextRenSpr.get() : nullptr) {
        // The tween has to stop before the alpha is cleared, otherwise a fade cut short by hiding
        // would bring the picture back. The node itself stays active and is hidden by its alpha
        // alone.
        eng::Tweens::KillTweensOf(next);
        next->color.a = 0;
    }
    if (Node* b = banner.get())
        if (auto* group = b->GetComponent<eng::CanvasGroup>()) group->alpha = 0;
}

void BackgroundView::Build(Node& background) {
    auto* bg = background.GetComponent<BackGroundController>();
    auto* store = background.GetComponent<AssetBundleController>();
    // The BgMain child marks a finished build, so a second call on the same object adds no
    // duplicate renderers.
    if (!bg || !store || background.Find("BgMain")) return;
    store->mainBgSprRen = eng::HandleOf(Picture(background, "BgMain", kOrderMain, true));
    auto* next = Picture(background, "BgNext", kOrderNext, true);
    // The next picture is active but transparent, lying just above the main one, so a chapter
    // change needs only its alpha.
    next->color.a = 0;
    next->sprite = AssetBundleController::DEFAULT_MAIN;  // until a chapter change brings the next one
    bg->bgNextRenSpr = eng::HandleOf(next);
    bg->mainTemp = eng::HandleOf(Picture(background, "BgTemp", kOrderTemp, true));
    auto* home = Picture(background, "BgHome", kOrderHome, false);
    Node::Create("HomeDecor", home->node());  // shown and hidden with the home picture
    store->homeSprRen = eng::HandleOf(home);

    // Chapter titles and light-picture flags, one line per background id.
    auto* titles = background.GetComponent<DataMiniGame>();  // the trivia's stage ends may be on it already
    // An existing component is reused so that the titles join the data it already holds.
    if (!titles) titles = background.AddComponent<DataMiniGame>();
    if (auto text = eng::Resources::Load(TITLES_PATH)) {
        titles->textAssetChapter = *text;
        titles->Parse(*text);
    } else {
        MyLog::LogError("[BG] chapter titles missing (" + std::string(TITLES_PATH) + "): level select shows numbers");
    }
    // The table is looked up on every call, so the function stays usable when the instance is gone
    // or a title is absent. Ids count from 0: id 0 without a title is shown as chapter number 1.
    ScrollViewLevelSelect::textChapter = [](int id) {
        std::string t = DataMiniGame::instance ? DataMiniGame::instance->GetTextChapter(id) : "";
        return t.empty() ? l10n::Format(UiKit::Tr("chapter_number"), id + 1) : t;
    };
    RegisterEffects();
}

// Does nothing until BackGroundController exists with its store linked, so the background object
// has to be set up before the loading scene calls this.
void BackgroundView::BuildLoadingPictures() {
    auto* bg = BackGroundController::Instance;
    auto* store = bg ? bg->assetBundleController.get() : nullptr;
    if (!store) return;
    // Unlike Picture, this creates nodes without a parent, which keeps them off the persistent
    // background object.
    auto picture = [](const char* name, int order) {
        Node* n = Node::Create(name);
        auto* ren = n->AddComponent<eng::SpriteRenderer>();
        ren->sortingLayerName = "Background";
        ren->sortingOrder = order;
        n->AddComponent<BackgroundFit>();
        n->SetActive(false);
        return ren;
    };
    auto* loading = picture("BgLoading", kOrderLoading);
    // The loading picture gets its sprite now, while the home picture below stays empty and is
    // left to the store.
    loading->sprite = store->GetBGLoading();
    store->loadingBgSprRen = eng::HandleOf(loading);
    store->loadSprRen = eng::HandleOf(picture("BgLoadHome", kOrderLoadHome));
}

Node* BackgroundView::BuildChapterChange(Node* layer) {
    Node* block = UiKit::Stretch("BgBlock", layer);
    auto* view = block->AddComponent<ChapterChangeView>();
    BuildBanner(block, view);
    // Hidden only after the banner is complete, so that activating it later runs OnEnable with all
    // its handles filled.
    block->SetActive(false);
    return block;
}
