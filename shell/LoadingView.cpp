/*
 * Builds the loading screen's node tree and hands its parts to the `Loading` component through
 * handles. Each part is made in its visible state and `Loading` later switches it: its Awake hides
 * the title, the ring and the bar, and its timers bring them back. The consent panel is the
 * exception and is switched off here. The finished tree goes to the engine as the last step.
 */
#include "shell/LoadingView.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/UiKit.h"
#include "online/UserManager.h"
#include "shell/AnimComponents.h"
#include "shell/BackGroundController.h"
#include "shell/BackgroundView.h"
#include "shell/Loading.h"
#include "shell/ShellViews.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

// Backdrop colour of the scene, seen when no background controller supplies a picture.
const Color kSky = Color::FromRGBA8(38, 52, 110);

// One consent layout: a message and its allow and close buttons.
Node* ConsentLayout(Node* panel, const char* name, const std::string& message, eng::Handle<eng::Button>& allow,
                    eng::Handle<eng::Button>& close) {
    // The layout fills the panel, so several layouts overlap and one at a time should be active.
    // The message spans y -20 to 140, Allow -120 to -40 and Close -205 to -135, which leaves gaps
    // of 20 and 15.
    Node* g = UiKit::Stretch(name, panel);
    UiKit::Label("Message", g, message, 28, {460, 160}, {0, 60}, UiKit::Palette::Body);
    allow = eng::HandleOf(UiKit::MakeButton("Allow", g, UiKit::Tr("allow_caption"), {220, 80}, {0, -80}, UiKit::Palette::Green));
    close = eng::HandleOf(UiKit::MakeButton("Close", g, UiKit::Tr("not_now"), {220, 70}, {0, -170}, UiKit::Palette::Orange));
    return g;
}
}  // namespace

void LoadingView::Build() {
    auto scene = ShellViews::BeginScene("LoadingCanvas", kSky);
    Node* root = scene.root;
    // Placed on the root so that one alpha value fades everything beneath it.
    auto* group = root->AddComponent<eng::CanvasGroup>();
    auto* loading = root->AddComponent<Loading>();
    root->AddComponent<UserManager>();
    loading->canvasScaler = eng::HandleOf(root->GetComponent<eng::CanvasScaler>());
    loading->canvasGroupLoading = eng::HandleOf(group);

    // `Loading` tints this image to transparent white during its fade. With a background
    // controller it is transparent from the start, so that tween changes nothing visible.
    loading->loadingBackground = eng::HandleOf(scene.background);
    // The loading picture on the background object shows through.
    if (BackGroundController::Instance) scene.background->color = Color(1, 1, 1, 0);
    BackgroundView::BuildLoadingPictures();

    // Logo and title overlap in height, 80 and 220 being their centres; `Loading` hides the one
    // when it shows the other.
    Node* logo = UiKit::Box("LogoBlock", root, {420, 300}, {0, 80});
    UiKit::AddImage(UiKit::Box("Mark", logo, {180, 180}, {0, 50}), "star");
    UiKit::Label("Studio", logo, UiKit::Tr("studio_name"), 36, {420, 60}, {0, -90}, ShellViews::Soft);
    loading->logoBlock = logo->handle();

    Node* title = UiKit::Box("TitleGame", root, {560, 200}, {0, 220});
    UiKit::Logo(UiKit::Label("Title", title, UiKit::Tr("home_title"), 80, {560, 110}, {0, 20}, ShellViews::Gold));
    UiKit::Label("Tagline", title, UiKit::Tr("loading_tagline"), 30, {560, 50}, {0, -60}, ShellViews::Soft);
    loading->titleGame = title->handle();

    Node* anim = UiKit::Box("AnimLoading", root, {120, 120}, {0, -200});
    UiKit::AddImage(anim, "ring", ShellViews::Soft);
    loading->animLoading = anim->handle();
    // Inside the ring the game's creatures roll by, one after another, like a slot reel.
    Node* window = UiKit::Box("Reel", anim, {96, 96});
    // Cuts the strip off at the 96 by 96 window, so pictures waiting above or leaving below are
    // not seen.
    window->AddComponent<eng::RectMask2D>();
    Node* reel = UiKit::Box("Strip", window, {130, 130});
    // Shrinks the 130 unit pictures to about 81, which fits the window with a small margin.
    reel->localScale = {0.62f, 0.62f, 1};
    const std::vector<std::string> creatures = {"bee", "butterfly", "squirrel", "cocoon"};
    Node* first = UiKit::Box("Picture0", reel, {130, 130});
    auto* firstImage = UiKit::AddImage(first, creatures[0]);
    firstImage->raycastTarget = false;
    // The offset of 155 is about 96 after scaling, one window height. The waiting picture's lower
    // edge is then near 56, beyond the window's edge at 48.
    Node* second = UiKit::Box("Picture1", reel, {130, 130}, {0, 155});
    UiKit::AddImage(second, creatures[1])->raycastTarget = false;
    Node* below = UiKit::Box("Below", reel, {1, 1}, {0, -155});  // where each picture rolls to
    // The component gets the first picture's image, the list of names to show and the node below
    // as its target, so these have to exist before this point.
    auto* roll = reel->AddComponent<AnimSprite>();
    roll->img = eng::HandleOf(firstImage);
    roll->sps = creatures;
    roll->point = below->handle();
    roll->speed = 1.4f;

    Node* bar = UiKit::Box("Slider", root, {440, 28}, {0, -330});
    UiKit::AddImage(bar, "panel_small", Color::FromRGBA8(20, 28, 64));
    Node* fill = UiKit::Stretch("Fill", bar);
    UiKit::AddImage(fill, "panel_small", ShellViews::Gold);
    auto* slider = bar->AddComponent<eng::Slider>();
    slider->fillRect = fill->handle();
    // A display, not a control: the player cannot drag it, and `Loading` sets its value.
    slider->interactable = false;
    loading->slider = eng::HandleOf(slider);

    // The privacy policy, readable before anything is stored or sent.
    UiKit::MakeButton("PrivacyPolicy", root, UiKit::Tr("setting_dialog_privacy"), {240, 44}, {0, -470},
                      eng::Color(1, 1, 1, 0.18f), [h = eng::HandleOf(loading)] {
                          if (h) h->OnPrivacyPolicyClick();
                      });
    // Both labels start empty; `Loading` fills in the user id and version in its Start.
    loading->userIdText = eng::HandleOf(UiKit::Label("UserId", root, "", 20, {600, 30}, {0, -520}, ShellViews::Soft));
    loading->versionText = eng::HandleOf(UiKit::Label("Version", root, "", 20, {600, 30}, {0, -548}, ShellViews::Soft));

    // A dark sheet at 60 percent covers the whole screen behind the consent panel.
    Node* consent = UiKit::FullScreen("AllowTrackingDialog", root);
    UiKit::AddImage(consent, "white", Color{0, 0, 0, .6f});
    Node* panel = UiKit::Box("Panel", consent, {540, 520});
    UiKit::AddImage(panel, "panel", UiKit::Palette::Panel);
    loading->contentGroupA =
        ConsentLayout(panel, "ContentGroupA", UiKit::Tr("consent_message_a"), loading->allowBtnA, loading->closeBtnA)->handle();
    loading->contentGroupB =
        ConsentLayout(panel, "ContentGroupB", UiKit::Tr("consent_message_b"), loading->allowBtnB, loading->closeBtnB)->handle();
    loading->contentGroupC =
        ConsentLayout(panel, "ContentGroupC", UiKit::Tr("consent_message_c"), loading->allowBtnC, loading->closeBtnC)->handle();
    // A stays on as the default layout. Showing another means switching A off as well, since all
    // three share the same area.
    loading->contentGroupB->SetActive(false);
    loading->contentGroupC->SetActive(false);
    consent->SetActive(false);
    loading->allowTrackingDialog = consent->handle();
    // Added last, so the engine receives a complete tree in which the handles `Loading` uses are
    // already set.
    eng::Engine::Instance().AddRoot(std::move(scene.holder));
}
