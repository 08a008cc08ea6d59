/*
 * Applies the screen class worked out by ResolutionFixed3D to cameras, canvases and single
 * objects. The layout components read the class once, in Awake or just after Start, so a later
 * change of size reaches them through ScreenResizeWatch, which reclassifies the screen and reloads
 * the scene. DDOLCameraUI instead keeps itself current by listening to the size event and to scene
 * loads. The rest are small fixers for images and texts that don't look at the class.
 */
#include "foundation/ScreenRatio.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "online/UserManager.h"
#include "shell/BackGroundController.h"

namespace {

using Ratio = ResolutionFixed3D::Ratio;

// Falls back to classifying the raw screen size, so a component that wakes before
// ResolutionFixed3D exists still gets a class.
Ratio CurrentRatio() {
    if (ResolutionFixed3D::instance) return ResolutionFixed3D::instance->currRatio;
    return ResolutionFixed3D::Classify(eng::Screen::width, eng::Screen::height).ratio;
}

void SetMatch(eng::Node* n) {
    if (auto* scaler = n->GetComponent<eng::CanvasScaler>())
        scaler->matchWidthOrHeight = ResolutionFixed3D::CurrentCanvasMatch();
}

// Null when either the background controller or its camera is missing; callers take that as having
// no shared camera.
eng::Camera* MainCamera() {
    auto* bg = BackGroundController::Instance;
    return bg && bg->camMain ? bg->camMain.get() : nullptr;
}

bool ScreenIs(int w, int h) { return eng::Screen::width == w && eng::Screen::height == h; }

}  // namespace

// --- Resize watch ---

void ScreenResizeWatch::Start() {
    InvokeRepeating("AutoCheckChangeSize", 5.f, 1.f, [this] { AutoCheckChangeSize(); });
}

void ScreenResizeWatch::AutoCheckChangeSize() {
    // A ResolutionFixed3D on the same node is preferred over the shared instance.
    auto* res = node()->GetComponent<ResolutionFixed3D>();
    if (!res) res = ResolutionFixed3D::instance;
    if (!res || !res->canvas) return;
    eng::Vec2 now = res->canvas->size();
    float dx = now.x - res->_originSize.x, dy = now.y - res->_originSize.y;
    // Compares the squared distance, so 1e-10 stands for a change of 0.00001 units; smaller float
    // noise doesn't cause a reload.
    if (dx * dx + dy * dy < 1e-10f) return;
    res->InitRatio(eng::Screen::width, eng::Screen::height);
    res->DetectAndFixResolution();
    if (auto* cam = MainCamera()) cam->orthographicSize = res->GetSizeCam();
    res->DetectMatchWidthAndHeight();
    // Runs a frame later and captures nothing, so it needs no member of this object. The event is
    // raised before the reload, while the current scene's listeners are still subscribed.
    Timer::WaitFrame(this, 1, [] {
        UserManager::LoadRatioCanvas();
        if (ResolutionFixed3D::OnChangeSize.HasListeners()) ResolutionFixed3D::OnChangeSize.Raise();
        CUtils::ReloadScene(true);
    });
}

// --- Cameras and canvases ---

void CanvasInit::Start() {
    SetMatch(node());
    eng::Camera* main = MainCamera();
    // With a shared camera the local one is switched off and the canvas is handed to the shared
    // one. Without it the local camera stays on and gets the size for the current class.
    if (main && cameraLocal)
        cameraLocal->node()->SetActive(false);
    else if (cameraLocal && ResolutionFixed3D::instance)
        cameraLocal->orthographicSize = ResolutionFixed3D::instance->GetSizeCam();
    if (auto* canvas = node()->GetComponent<eng::Canvas>(); canvas && main) canvas->worldCamera = eng::HandleOf(main);
}

void DDOLCameraUI::AttachCamera() {
    auto* canvas = node()->GetComponent<eng::Canvas>();
    if (!canvas) return;
    // The engine's main camera is used only when there is no background controller. If no camera
    // is found the handle is emptied, so the canvas doesn't keep one from an earlier scene.
    eng::Camera* cam = BackGroundController::Instance ? MainCamera() : eng::Camera::main();
    canvas->worldCamera = cam ? eng::HandleOf(cam) : eng::Handle<eng::Camera>();
}

void DDOLCameraUI::Start() {
    AttachCamera();
    SetMatch(node());
    auto life = lifetime();
    sizeToken_ = ResolutionFixed3D::OnChangeSize.Subscribe(life, [this] { SetMatch(node()); });
    // The new scene may bring another camera, so the canvas is attached again after each load
    // while this component is active.
    sceneToken_ = eng::SceneManager::sceneLoaded().Subscribe(life, [this](int) {
        if (isActiveAndEnabled()) AttachCamera();
    });
    subscribed_ = true;
}

void DDOLCameraUI::OnDestroy() {
    // An object can be destroyed before its Start has run; the tokens are then still 0 and belong
    // to no subscription.
    if (!subscribed_) return;
    ResolutionFixed3D::OnChangeSize.Unsubscribe(sizeToken_);
    eng::SceneManager::sceneLoaded().Unsubscribe(sceneToken_);
}

// --- Layout by class ---

void ScreenControl::Awake() {
    auto* scaler = node()->GetComponent<eng::CanvasScaler>();
    // Both helpers skip handles that aren't set, so a screen may lack some of these blocks.
    auto at = [](const eng::Handle<eng::Node>& h, eng::Vec2 p) {
        if (h) h->anchoredPosition = p;
    };
    auto size = [](const eng::Handle<eng::Node>& h, eng::Vec2 s) {
        if (h) h->SetSize(s);
    };
    Ratio r = CurrentRatio();
    // These two classes share the bubble, grid and header layout; RatioIphoneX then moves three
    // more blocks. Other classes keep their authored positions, and only Ratio34 gets a different
    // grid size.
    if (r == Ratio::RatioIphoneX || r == Ratio::RatioOthers) {
        if (scaler) scaler->matchWidthOrHeight = ResolutionFixed3D::CanvasMatchFor(r, eng::Screen::width, eng::Screen::height);
        at(boundaryBubble, {0, -250});
        size(gridAnswer, {630, 250});
        at(gridAnswer, {0, -242});
        at(header, {0, -65});
        if (r == Ratio::RatioIphoneX) {
            at(currentLevelButton, {56, 217});
            at(boundaryImage, {0, 495});
            at(bottomBlock, {0, 225});
        }
    } else {
        if (scaler) scaler->matchWidthOrHeight = 1;
        if (r == Ratio::Ratio34) size(gridAnswer, {800, 200});
    }
}

void PosBySCreen::Awake() {
    // Unlike SizeByScreen, this doesn't classify the screen itself: without the instance the node
    // keeps its authored position and scale.
    if (!ResolutionFixed3D::instance) return;
    eng::Node* n = node();
    auto scale = [n](eng::Vec2 s) { n->localScale = {s.x, s.y, 0}; };
    switch (ResolutionFixed3D::instance->currRatio) {
        case Ratio::RatioOthers:
            if (hasDetailAND) {
                // ScreenIs wants an exact pixel match. 1080x2400 shares the position of 720x1600
                // because it is the same shape at 1.5 times the size.
                if (isChange720x1600 && (ScreenIs(720, 1600) || ScreenIs(1080, 2400)))
                    n->anchoredPosition = pos720x1600;
                else if (isChange720x1520 && ScreenIs(720, 1520))
                    n->anchoredPosition = pos720x1520;
                // This size leaves at once, so neither otherPos nor otherScale is applied over it.
                if (isChange720x1650 && ScreenIs(720, 1650)) {
                    n->anchoredPosition = pos720x1650;
                    return;
                }
            }
            if (isChangeOtherPos) n->anchoredPosition = otherPos;
            if (isChangeOtherScale) scale(otherScale);
            break;
        case Ratio::RatioIphoneX:
            if (isChangeIpXPos) n->anchoredPosition = ipXPos;
            if (isChangeIpXScale) scale(ipXScale);
            break;
        default:
            if (isChangeNormalPos) n->anchoredPosition = normalPos;
            if (isChangeNormalScale) scale(normalScale);
            break;
    }
}

void SizeByScreen::Awake() {
    switch (CurrentRatio()) {
        case Ratio::RatioOthers:
            if (isChangeOtherSize) node()->SetSize(otherSize);
            break;
        case Ratio::RatioIphoneX:
            if (isChangeIpXSize) node()->SetSize(ipXSize);
            break;
        default:
            if (isChangeNormalSize) node()->SetSize(normalSize);
            break;
    }
}

void CalculateScrollviewSize::Start() {
    // Calculate reads finished sizes of the canvas and this node, so it waits one frame after
    // Start.
    Timer::WaitFrame(this, 1, [this] { Calculate(); });
}

void CalculateScrollviewSize::Calculate() {
    Ratio r = CurrentRatio();
    if ((r != Ratio::RatioOthers && r != Ratio::RatioIphoneX) || !dialogCanvas) return;
    float h = dialogCanvas->size().y;
    eng::Vec3 world(0, h, 0);
    if (auto* cam = eng::Camera::main()) world = cam->ScreenToWorldPoint({0, h, 0});
    // Turns the canvas's top edge into this node's own space; the height is then half the canvas
    // plus the distance to that edge, less the margin. With a canvas of 1600, a local y of 300 and
    // offSetY 100 it is 800 + 300 - 100 = 1000. The width is kept.
    eng::Vec2 local = node()->InverseTransformPoint(world.xy());
    node()->SetSize({node()->size().x, h * .5f + std::abs(local.y) - offSetY});
}

// --- Images and texts ---

void FixSizeRawImage::Start() {
    float k = UserManager::RatioCanvas;
    node()->localScale = {k, k, k};
}

void ImgByScreen::Awake() { image_ = eng::HandleOf(node()->GetComponent<eng::Image>()); }

void ImgByScreen::Start() {
    if (!image_) return;
    // The sprite goes in first, because the native size is taken from it.
    image_->sprite = spNormal;
    image_->SetNativeSize();
}

void NativeSizeImage::Start() {
    if (auto* img = node()->GetComponent<eng::Image>()) img->SetNativeSize();
}

void IgnoreTransparent::Start() {
    if (auto* img = node()->GetComponent<eng::Image>()) img->alphaHitTestMinimumThreshold = .1f;
}

void TextFollow::Update() {
    auto* own = node()->GetComponent<eng::Text>();
    // Copied every frame, so changes show without an event. If the followed text is destroyed, the
    // last copy stays.
    if (own && textToFollow && !textToFollow->destroyed()) own->text = textToFollow->text;
}
