/*
 * Builds the node trees for the teaching aids and hands handles to the dialog, guide controller,
 * level-start chain or main controller that uses them. The how-to-play dialog is registered as a
 * template under a path, while the other builders create their nodes straight away under the given
 * canvas. Those overlays start inactive, so they stay hidden until their owner switches them on.
 * Decorative images have raycastTarget turned off so that they do not take the player's touches,
 * while the dimming layers leave it at its default because they are meant to catch them.
 */
#include "level/GuideViews.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "level/GuideControllerKV.h"
#include "level/HowToPlayDialog.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "localisation/TextFormat.h"

namespace GuideViews {
namespace {

using eng::Color;
using eng::Node;
using eng::Vec2;

constexpr Color Purple{0.42f, 0.27f, 0.62f, 1};

// Builds one example tile centred at `x`. The "Dish" label is a faint copy set 2 right and 3 down,
// created before the letter so that it serves as its shadow. Both start empty and must be given
// the same text: the letter comes back as the result, the shadow through `shade`.
eng::Text* Tile(Node* parent, const char* name, float x, eng::Handle<eng::Text>& shade) {
    Node* tile = UiKit::Box(name, parent, {84, 84}, {x, 0});
    UiKit::AddImage(tile, "panel_small", Color(0.96f, 0.93f, 0.85f, 1))->raycastTarget = false;
    auto* dish = UiKit::Label("Dish", tile, "", 50, {80, 80}, {2, -3}, Color(0, 0, 0, 0.25f));
    dish->raycastTarget = false;
    shade = eng::HandleOf(dish);
    auto* t = UiKit::Label("Letter", tile, "", 50, {80, 80}, {}, Purple);
    t->raycastTarget = false;
    return t;
}

// Builds the dialog on `root`, which the template mechanism supplies. The four tiles stand 100
// apart, from -150 to 150, and the finger's sweep uses the same two ends, so moving the tiles
// means changing the clip's keys as well.
void BuildHowToPlay(Node& root) {
    auto* d = root.AddComponent<HowToPlayDialog>();
    Vec2 size{580, 600};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("how_to_play"), "");
    // Relies on the shell having a child named "Message"; the node is moved up to leave the middle
    // of the panel to the example.
    shell.panel->Find("Message")->anchoredPosition = {0, 150};
    Node* row = UiKit::Box("Example", shell.panel, {420, 90}, {0, -10});
    // The animated example: a finger sweeping along under the four tiles, leaving a trail
    // behind their letters.
    Node* trail = UiKit::Box("Trail", row, {0, 14}, {-150, 0});
    // With the pivot on its left edge the trail grows only to the right, so its start stays fixed
    // under the first tile while its width changes.
    trail->pivot = {0, 0.5f};
    UiKit::AddImage(trail, "panel_small", Color(1, 0.55f, 0.2f, 0.6f))->raycastTarget = false;
    d->text_W = eng::HandleOf(Tile(row, "TileW", -150, d->text_W_Dish));
    d->text_O = eng::HandleOf(Tile(row, "TileO", -50, d->text_O_Dish));
    d->text_R = eng::HandleOf(Tile(row, "TileR", 50, d->text_R_Dish));
    d->text_D = eng::HandleOf(Tile(row, "TileD", 150, d->text_D_Dish));
    Node* content = UiKit::Box("ContentAnim", row, {420, 90});
    Node* finger = UiKit::Box("Finger", content, {56, 56}, {-150, -32});
    finger->pivot = {0.35f, 0.9f};  // the fingertip leads the sweep
    UiKit::AddImage(finger, "hand")->raycastTarget = false;
    auto* anim = content->AddComponent<eng::Animator>();
    // The clip keeps handles, not raw pointers, and looks them up on each sample, so a sample
    // taken after either node is gone simply skips it.
    eng::Handle<Node> fh = finger->handle(), th = trail->handle();
    eng::AnimationClip sweep("Sweep", 2.4f, true);
    // One value drives both nodes: the finger's x, and the trail's width as x + 150. At x = -150
    // the width is 0, at x = 0 it is 150, and at x = 150 it is 300, so the trail's end stays at
    // the fingertip. The sweep takes 1.6 s and then holds at the last tile until 2.4 s.
    sweep.AddFloat([fh, th](float x) {
        if (auto* f = fh.get()) f->anchoredPosition.x = x;
        if (auto* t = th.get()) t->SetSize({x + 150, 14});
    }, {{0, -150, eng::Ease::InOutSine}, {1.6f, 150}, {2.4f, 150}});
    anim->AddState("Sweep", std::move(sweep));
    d->contentAnim = content->handle();
    d->traiRen = trail->handle();

    // Both buttons are placed from the panel's size: with 580 by 600, this one sits at (0, -220)
    // and the "X" at (250, 260). Either one only closes the dialog.
    UiKit::MakeButton("OkButton", shell.panel, UiKit::Tr("play"), {240, 84}, {0, -size.y / 2 + 80}, UiKit::Palette::Green,
                      [d] { d->Close(); });
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, UiKit::Palette::Red,
                      [d] { d->Close(); });
}

// The daily hint shows the text the board wrote for the day's first-swipe word.
class FirstSwipeText : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    std::string TypeName() const override { return "FirstSwipeText"; }

protected:
    // Copies the text each time instead of waiting to be told, so a later change to
    // letterSwipFirst shows up without any call from the board. With no MainController the label
    // keeps its last text.
    void LateUpdate() override {
        if (auto* l = label.get(); l && MainController::instance) l->text = MainController::instance->letterSwipFirst;
    }
};

// A dim layer over the whole screen that takes every tap; `onTap` for one that ends a guide.
Node* Dimming(const std::string& name, Node* canvas, std::function<void()> onTap = {}) {
    Node* dim = UiKit::FullScreen(name, canvas);
    UiKit::AddImage(dim, "", Color(0, 0, 0, 0.6f));
    auto* b = dim->AddComponent<eng::Button>();
    // Without this, pressing the layer could tint it like an ordinary button, and the whole screen
    // would seem to flash.
    b->transition = eng::Selectable::Transition::None;
    // With no handler the button is still there, so the layer goes on taking taps but does nothing
    // with them.
    if (onTap) b->onClick.Subscribe(std::move(onTap));
    return dim;
}

// A speech bubble with a message.
eng::Text* Bubble(Node* parent, const std::string& text, Vec2 size, Vec2 pos) {
    // The label is 40 narrower and 24 lower than the bubble, which leaves a margin: a 470 by 190
    // bubble holds 430 by 166 of text. The text is returned, not the box, so a caller that needs
    // the box takes the parent of the text's node.
    Node* bubble = UiKit::Box("Bubble", parent, size, pos);
    UiKit::AddImage(bubble, "panel", UiKit::Palette::Panel)->raycastTarget = false;
    auto* t = UiKit::Label("Text", bubble, l10n::ReadableOnLight(text), 30, {size.x - 40, size.y - 24}, {}, UiKit::Palette::Title);
    t->raycastTarget = false;
    return t;
}

}  // namespace

void RegisterTemplates() {
    // The check makes repeated calls harmless: a path that is already registered keeps its
    // template.
    if (!eng::Templates::Has(HOW_TO_PLAY_PATH)) eng::Templates::Register(HOW_TO_PLAY_PATH, BuildHowToPlay);
}

// Stores only the path. RegisterTemplates must also have run for that path to lead to a template.
void AssignSlots(DialogController& dialogs) { dialogs.baseDialogs[int(DialogType::HowtoPlay)] = HOW_TO_PLAY_PATH; }

GuideControllerKV* BuildGuide(Node* canvas) {
    Node* finger = UiKit::Box("PointTouch", canvas, {100, 100});
    finger->pivot = {0.35f, 0.9f};  // the fingertip is the touch point
    // The glow is centred on the fingertip: in a 100 by 100 box the pivot (0.35, 0.9) lies at
    // (-15, 40) from the centre. Changing the finger's size or pivot means changing this offset
    // too.
    UiKit::AddImage(UiKit::Box("Tip", finger, {44, 44}, {-15, 40}), "glow", Color(1, 0.45f, 0.6f, 0.9f))->raycastTarget = false;
    UiKit::AddImage(finger, "hand")->raycastTarget = false;
    auto* cg = finger->AddComponent<eng::CanvasGroup>();
    // The finger moves over the letters the player has to drag across, so it must let touches
    // through to the wheel.
    cg->blocksRaycasts = false;
    finger->SetActive(false);

    Node* guide = Node::Create("GuideControllerKV", canvas);
    auto* line = guide->AddComponent<eng::LineRenderer>();
    // The line's points are read as world positions, so they do not depend on where this guide
    // node sits.
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = 0.3f;
    line->sortingLayerName = "MyLineRenderer";
    auto* g = guide->AddComponent<GuideControllerKV>();
    g->lineRenderer = eng::HandleOf(line);
    g->pointTouch = finger->handle();
    return g;
}

void BuildLevelStartOverlays(LevelStartChain& chain, Node* canvas) {
    // Between the first level's board and the word preview, clear of both at every screen height.
    Node* panel = UiKit::Box("PanelShowGuide", canvas, {560, 60}, {0, 44});
    UiKit::AddImage(panel, "panel_small", Color(1, 1, 1, 0.95f))->raycastTarget = false;
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    chain.panelShowGuide = eng::HandleOf(group);
    chain.textGuide = eng::HandleOf(UiKit::Label("Text", panel, "", 30, {540, 56}, {}, Purple));
    panel->SetActive(false);

    Node* overlay = UiKit::FullScreen("GuideHintDialog", canvas);
    // Starts fully transparent. The chain holds the image, so it can change the colour without
    // looking the node up.
    chain.guideHintImage = eng::HandleOf(UiKit::AddImage(overlay, "", Color(0, 0, 0, 0)));
    chain.contenGuideHintText = eng::HandleOf(UiKit::Label("Text", overlay, "", 36, {560, 120}, {0, -5}, Color::White()));
    // Round the hint button, at the wheel's lower right.
    Node* hand = UiKit::Box("HandleHint", overlay, {70, 70}, {230, -520});
    UiKit::AddImage(hand, "hand")->raycastTarget = false;
    // The hand, the arrow and the free label are each switched off on their own, so activating the
    // overlay does not reveal them; each must be activated separately.
    hand->SetActive(false);
    chain.handleHint = hand->handle();
    Node* arrow = UiKit::Box("ArrowHint", overlay, {60, 60}, {180, -480});
    UiKit::AddImage(arrow, "arrow", Color(1, 0.8f, 0.3f, 1))->raycastTarget = false;
    arrow->SetActive(false);
    chain.arrowHint = arrow->handle();
    auto* free = UiKit::Label("TextFreeHint", overlay, UiKit::Tr("free_caps"), 30, {120, 40}, {265, -405}, Color(1, 0.85f, 0.3f, 1));
    free->node()->SetActive(false);
    chain.textFreeHint = free->node()->handle();
    overlay->SetActive(false);
    chain.guideHintDialog = overlay->handle();
}

void BuildLiftedGuides(LevelStartChain& chain, MainController* main, Node* canvas) {
    // The spin guide: the spin button (top left, beside the way back) is lifted above the dimming;
    // tapping it ends the guide and opens the wheel.
    Node* spin = Dimming("GuideSpin", canvas);
    Node* bubble = Bubble(spin, UiKit::Tr("guide_spin"), {470, 190}, {40, 250})->node()->parent();
    Node* arrow = UiKit::Box("ArrowSpin", spin, {64, 64}, {-133, -145});
    // Anchored to the top edge of the screen, so the arrow stays 145 below it whatever the screen
    // height.
    arrow->anchorMin = arrow->anchorMax = {0.5f, 1.f};
    arrow->localRotation = 90;  // pointing up at the button
    UiKit::AddImage(arrow, "arrow", Color(1, 0.8f, 0.3f, 1))->raycastTarget = false;
    arrow->SetActive(false);
    chain.arrowSpin = arrow->handle();
    // "show" pops the bubble in, "hide" takes it away.
    auto* anim = spin->AddComponent<eng::Animator>();
    eng::Handle<Node> bh = bubble->handle();
    // Both clips scale only the bubble, through a handle. The dimming layer and the arrow are not
    // touched, so playing "hide" does not end the guide by itself: the layer goes on taking taps
    // until its node is deactivated.
    auto scale = [bh](float k) {
        if (Node* b = bh.get()) b->localScale = {k, k, 1};
    };
    anim->AddState("Idle");
    eng::AnimationClip show("show", 0.3f);
    // OutBack runs a little past full size before settling at 1, which gives the pop.
    show.AddFloat(scale, {{0, 0, eng::Ease::OutBack}, {0.3f, 1}});
    anim->AddState(show.name, show);
    eng::AnimationClip hide("hide", 0.2f);
    hide.AddFloat(scale, {{0, 1, eng::Ease::InCubic}, {0.2f, 0}});
    anim->AddState(hide.name, hide);
    // The trigger names are the contract with whoever holds guideSpinAnimator: setting "show" or
    // "hide" plays the clip of that name.
    anim->AddTriggerTransition("", show.name, "show");
    anim->AddTriggerTransition("", hide.name, "hide");
    chain.guideSpinAnimator = eng::HandleOf(anim);
    spin->SetActive(false);
    chain.guideSpin = spin->handle();

    // After the first daily word: the day's gift counter explained; a tap anywhere goes on.
    eng::Handle<LevelStartChain> ch = eng::HandleOf(&chain);
    Node* notice = Dimming("NotificationDaily", canvas, [ch] {
        if (ch) ch->HideGuildeNotifiDaily();
    });
    Node* up = UiKit::Box("Arrow", notice, {64, 64}, {0, -140});
    up->anchorMin = up->anchorMax = {0.5f, 1.f};
    up->localRotation = 90;
    UiKit::AddImage(up, "arrow", Color(1, 0.8f, 0.3f, 1))->raycastTarget = false;
    Bubble(notice, UiKit::Tr("guide_gift_daily"), {520, 200}, {0, 240});
    UiKit::Label("TapToContinue", notice, UiKit::Tr("tap_to_continue"), 28, {520, 40}, {0, 110}, Color::White())->raycastTarget = false;
    notice->SetActive(false);
    chain.notificationDaily = notice->handle();
    // `main` is optional: by this point the chain is fully wired except for the daily header
    // canvas. When present, `main` shares the same notice node with the chain.
    if (!main) return;
    main->notificationDaily = notice->handle();
    // Read once, at build time, so dailyPuzzleBlock must be set before this call for the chain to
    // get its canvas.
    if (Node* block = main->dailyPuzzleBlock.get()) chain.dailyHeaderCanvas = eng::HandleOf(block->GetComponent<eng::Canvas>());
}

void BuildDailyFirstSwipe(MainController& main, Node* canvas) {
    // Where the first level's panel sits: between the board and the word preview.
    Node* hint = UiKit::Box("SwipsSuggestFirtDaily", canvas, {560, 60}, {0, 44});
    UiKit::AddImage(hint, "panel_small", Color(1, 1, 1, 0.95f))->raycastTarget = false;
    auto* text = UiKit::Label("Text", hint, "", 30, {540, 56}, {}, Purple);
    text->raycastTarget = false;
    // The label is created empty; this component fills it while the hint is active, so no other
    // code has to set the text.
    hint->AddComponent<FirstSwipeText>()->label = eng::HandleOf(text);
    hint->SetActive(false);
    main.swipsSuggestFirtDaily = hint->handle();
}

}  // namespace GuideViews
