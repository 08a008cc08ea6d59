/*
 * Builds the node trees of the end-of-level dialog and of the chapter intro card in code, and
 * registers each builder as a template under its own path. BuildInto registers them if needed,
 * instantiates both under one parent and links the card to the dialog. The builders set looks,
 * starting states and animation clips, and store the parts in the component's fields as handles,
 * through which the dialog logic later shows, fills and moves them. Both roots are left inactive,
 * so nothing appears until they are activated. Order matters inside the dialog: the medallion's
 * gift must be complete before the effect animator is built, because that looks it up by name.
 */
#include "level/WinVeskoDialogView.h"

#include "localisation/TextFormat.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "events/BrainMasterDialog.h"
#include "events/EventButton.h"
#include "events/EventViews.h"
#include "events/PiggyBankDialog.h"
#include "foundation/DialogController.h"
#include "foundation/MyButton.h"
#include "foundation/ScreenRatio.h"
#include "foundation/UiKit.h"
#include "level/EndLevelAnimationEventcontroller.h"
#include "level/GoldEndChapterText.h"
#include "level/IntroChapter.h"
#include "level/WinVeskoDialog.h"
#include "online/RewardedButton.h"
#include "online/RewardedButtonLook.h"
#include "shell/AnimComponents.h"
#include "shell/AnimWidgets.h"

namespace WinVeskoDialogView {
namespace {

using eng::Color;
using eng::Handle;
using eng::Node;
using eng::Vec2;

constexpr Color Purple{0.42f, 0.27f, 0.62f, 1};
constexpr Color Gold{1.f, 0.80f, 0.25f, 1};
constexpr Color Track{1, 1, 1, 0.18f};

eng::ParticleSystem* Sparks(Node* parent, const char* name, Color color) {
    Node* n = UiKit::Box(name, parent, {10, 10});
    auto* ps = n->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 30;  // canvas units below
    ps->startLifetime = {0.4f, 0.8f};
    ps->startSpeed = {60, 160};
    ps->startSize = {8, 16};
    ps->startColor = color;
    ps->maxParticles = 120;
    return ps;
}

eng::Text* Text(Node* parent, const char* name, const std::string& s, float size, Vec2 box, Vec2 pos,
                Color c = Color::White()) {
    auto* t = UiKit::Label(name, parent, s, size, box, pos, c);
    // Labels often lie on top of buttons; as raycast targets they would take the tap meant for the
    // button below.
    t->raycastTarget = false;
    return t;
}

// A continue control: a button with a canvas group, a caption and an "effect" glow.
Node* ContinueControl(Node* parent, const char* name, Color color, WinVeskoDialog* d, Handle<eng::Text>& caption,
                      std::vector<Handle<Node>>& glows) {
    // The click captures the dialog pointer directly. That holds because the control is built
    // inside the dialog's own tree. Whichever continue control is tapped, the same OnContinueClick
    // runs.
    eng::Button* b = UiKit::MakeButton(name, parent, "", {320, 96}, {0, -80}, color, [d] { d->OnContinueClick(); });
    Node* n = b->node();
    n->AddComponent<eng::CanvasGroup>();
    Node* effect = UiKit::Stretch("effect", n);
    Node* glow = UiKit::Box("Glow", effect, {380, 150});
    UiKit::AddImage(glow, "glow", Color(1, 1, 0.7f, 0.5f))->raycastTarget = false;
    // Siblings are drawn in order, so moving the glow to the front of the list puts it behind the
    // button's other children.
    effect->SetAsFirstSibling();
    glows.push_back(glow->handle());
    // The caption starts empty and is returned through the reference parameter, so each control
    // fills a different text field of the dialog.
    caption = eng::HandleOf(UiKit::Display(Text(n, "Text", "", 40, {300, 80}, {0, 3})));
    return n;
}

// The look of the end-level gift button: button sprite, "GET n", one icon per gift kind, bee.
void GiftLook(Node* button, eng::Image* img) {
    auto* look = button->AddComponent<UIRewardedButton>();
    look->img_btn_reward = eng::HandleOf(img);
    look->txt_reward = eng::HandleOf(UiKit::Display(Text(button, "GiftText", l10n::Format(UiKit::Tr("get_amount"), 25), 34, {180, 70}, {40, 3})));
    // By reward kind: coins, star, hint, pick-up, spin.
    static const char* icons[] = {"coin", "star", "hint", "pickup", "spin"};
    // The position in lstObjs is the reward kind, so this order must match the kinds named above:
    // index 2 is the hint icon. The node name is made from one character, which works for indexes
    // 0 to 9.
    for (int i = 0; i < 5; ++i) {
        Node* icon = UiKit::Box(std::string("Gift") + char('0' + i), button, {64, 64}, {-90, 2});
        UiKit::AddImage(icon, icons[i])->raycastTarget = false;
        icon->SetActive(false);
        look->lstObjs.push_back(icon->handle());
    }
    // The bee occupies the same spot as the five icons. Like them it starts hidden, since two
    // visible at once would overlap.
    Node* bee = UiKit::Box("Bee", button, {64, 64}, {-90, 2});
    UiKit::AddImage(bee, "bee")->raycastTarget = false;
    bee->SetActive(false);
    look->beeObj = bee->handle();
}

// Builds the glow behind the medallion with its three clips: the chapter-end flare, the gift
// opening and the fade-out. The medal may be null; its handles then stay empty, and the steps that
// would move it or open its gift do nothing.
void BuildEffectAnimator(Node* parent, WinVeskoDialog* d, Node* medal) {
    Node* fx = UiKit::Box("EffectEndLevel", parent, {420, 420}, {0, 110});
    auto* glow = UiKit::AddImage(fx, "glow", Color(1, 0.9f, 0.5f, 0));
    glow->raycastTarget = false;
    auto* events = fx->AddComponent<EndLevelAnimationEventcontroller>();
    events->particleSystem = eng::HandleOf(Sparks(fx, "Burst", Gold));
    // The clips' events go through relays: the sparks, and the chapter gift opening.
    auto* relay = fx->AddComponent<CallBackAnim>();
    relay->event1 = [h = eng::HandleOf(events)] {
        if (auto* e = h.get()) e->PlayParticle();
    };
    auto* trigger = fx->AddComponent<AnimEventTrigger>();
    Handle<AnimationEvents> giftEvents;
    // Found by name and by component, so the medal needs a child called "Gift" that already
    // carries AnimationEvents when this runs. Otherwise the opening clip plays without the gift's
    // own effect.
    if (Node* gift = medal ? medal->Find("Gift") : nullptr) giftEvents = eng::HandleOf(gift->GetComponent<AnimationEvents>());
    trigger->event1.Subscribe(trigger->lifetime(), [giftEvents] {
        if (auto* g = giftEvents.get()) g->ActiveEffect();
    });
    auto* anim = fx->AddComponent<eng::Animator>();
    fx->AddComponent<ResetAnimatorToDefault>()->_animator = eng::HandleOf(anim);
    anim->keepStateOnDisable = true;
    Handle<eng::Image> gh = eng::HandleOf(glow);
    Handle<Node> fxh = fx->handle(), mh = medal ? medal->handle() : Handle<Node>();
    // Writes the alpha alone, which lets the clips fade the glow without disturbing its warm tint.
    auto alpha = [gh](float a) {
        if (auto* g = gh.get()) g->color.a = a;
    };
    auto scale = [fxh](float s) {
        if (auto* n = fxh.get()) n->localScale = {s, s, 1};
    };
    auto medalScale = [mh](float s) {
        if (auto* n = mh.get()) n->localScale = {s, s, 1};
    };
    eng::AnimationClip endChapter("EndChapter_Effect", 1.2f);
    // The glow rises to 0.9 by 0.4 s and settles at 0.55, the value at which the gift-opening clip
    // begins, so going from one to the other shows no jump in brightness.
    endChapter.AddFloat(alpha, {{0, 0, eng::Ease::OutQuad}, {0.4f, 0.9f}, {1.2f, 0.55f}});
    endChapter.AddFloat(scale, {{0, 0.8f, eng::Ease::OutBack}, {0.5f, 1.15f}, {1.2f, 1.f}});
    // Sparks start at 0.1 s, while the glow is still growing, so the burst seems to cause the
    // flare.
    endChapter.AddEvent(0.1f, [r = eng::HandleOf(relay)] {
        if (auto* c = r.get()) c->CallEvent1();
    });
    eng::AnimationClip openGift("Open_Gift_EndChapter", 1.0f);
    // The medallion swells to 0.85, dips to 0.6 at half time and then shrinks away completely. It
    // is still at scale 0 when the clip ends, so it must be scaled up again before it can be seen.
    openGift.AddFloat(medalScale, {{0, 0.7f, eng::Ease::InOutQuad}, {0.25f, 0.85f}, {0.5f, 0.6f}, {1.f, 0.f}});
    openGift.AddFloat(alpha, {{0, 0.55f}, {0.5f, 1.f}, {1.f, 0.3f}});
    // Fires at 0.5 s, the moment the glow peaks at full alpha. One relay plays the sparks, the
    // other tells the chapter gift to show its effect, so both fall on the same beat.
    openGift.AddEvent(0.5f, [r = eng::HandleOf(relay), t = eng::HandleOf(trigger)] {
        if (auto* c = r.get()) c->CallEvent1();
        if (auto* g = t.get()) g->CallEvent1();
    });
    eng::AnimationClip exits("Exits", 0.5f);
    exits.AddFloat(alpha, {{0, 0.5f}, {0.5f, 0.f}});
    // Faded out, the effect goes back to its resting state for the next time.
    exits.AddEvent(0.5f, [r = eng::HandleOf(fx->GetComponent<ResetAnimatorToDefault>())] {
        if (auto* c = r.get()) c->ResetToDeafultState();
    });
    anim->AddState("Idle");
    anim->AddState("EndChapter_Effect", std::move(endChapter));
    anim->AddState("Open_Gift_EndChapter", std::move(openGift));
    anim->AddState("Exits", std::move(exits));
    // Each trigger has the same name as its state, so firing "Exits" plays "Exits". A new clip
    // needs its state and an entry in this list.
    for (const char* t : {"EndChapter_Effect", "Open_Gift_EndChapter", "Exits"}) anim->AddTriggerTransition("", t, t);
    d->_EffectAnimatorEndLevel = eng::HandleOf(anim);
    fx->SetActive(false);
}

// Builds the whole dialog on the given root. Parts are created from back to front, since later
// siblings are drawn over earlier ones, and the ones that depend on the outcome of the level start
// hidden.
void BuildDialog(Node& root) {
    UiKit::MakeCanvas(root, "Dialog", 0);
    auto* group = root.AddComponent<eng::CanvasGroup>();
    auto* d = root.AddComponent<WinVeskoDialog>();
    d->canvasGroup = eng::HandleOf(group);

    Node* dim = UiKit::FullScreen("Dim", &root);
    // Unlike the decorations, the dim keeps its raycast target, so taps beside the buttons end
    // here and do not reach what lies behind the dialog.
    d->overlayBackground = eng::HandleOf(UiKit::AddImage(dim, "", Color(0, 0, 0, 0.75f)));

    // Title and score.
    Node* title = UiKit::Box("Title", &root, {540, 110}, {0, 420});
    auto* ribbon = UiKit::AddImage(title, "title_ribbon");
    ribbon->type = eng::Image::Type::Sliced;
    ribbon->raycastTarget = false;
    UiKit::Display(Text(title, "Text", UiKit::Tr("win_level_complete"), 46, {400, 70}, {0, 12}, Gold));
    d->titleImage = title->handle();
    Node* score = UiKit::Box("Score", &root, {360, 70}, {0, 330});
    auto* star = UiKit::AddImage(UiKit::Box("Star", score, {64, 64}, {-110, 0}), "star");
    star->raycastTarget = false;
    star->pixelsPerUnitMultiplier = 2;
    star->node()->AddComponent<ImgByScreen>()->spNormal = "star";
    // The shade sits under the score (drawn first) and follows it as it counts up.
    auto* shade = Text(score, "Shade", "0", 50, {240, 70}, {32, -3}, Color(0.2f, 0.1f, 0.3f, 1));
    auto* scoreText = Text(score, "TextScores", "0", 50, {240, 70}, {30, 0});
    shade->node()->AddComponent<TextFollow>()->textToFollow = eng::HandleOf(scoreText);
    d->textScores = eng::HandleOf(scoreText);

    // Ring, bar and progress.
    Node* slides = UiKit::Box("Slides", &root, {640, 520}, {0, 40});
    // One canvas group over ring and bar lets the dialog fade both together.
    d->canvasGroupSlides = eng::HandleOf(slides->AddComponent<eng::CanvasGroup>());
    Node* ring = UiKit::Box("Ring", slides, {320, 320}, {0, 70});
    UiKit::AddImage(ring, "ring", Track)->raycastTarget = false;
    Node* fill = UiKit::Stretch("Fill", ring);
    auto* fillImg = UiKit::AddImage(fill, "ring", Gold);
    fillImg->raycastTarget = false;
    fillImg->type = eng::Image::Type::Filled;
    fillImg->fillMethod = eng::Image::FillMethod::Radial360;
    fillImg->fillOrigin = 2;
    fillImg->fillAmount = 0;
    d->_fillSlider = eng::HandleOf(fillImg);
    // The pivot shares the ring's centre and the dot sits 148 above it, just inside the ring's
    // radius of 160. Turning the pivot therefore carries the dot round the ring, which is why
    // _handlePoint refers to the pivot and not to the dot.
    Node* pivot = UiKit::Stretch("HandlePivot", ring);
    Node* handle = UiKit::Box("Handle", pivot, {36, 36}, {0, 148});
    auto* point = UiKit::AddImage(handle, "circle", Color::White());
    point->raycastTarget = false;
    d->pointCenter = eng::HandleOf(point);
    d->_handlePoint = pivot->handle();
    // Parented to the dot, so the sparks travel with it along the ring.
    d->effectRoundHandle = eng::HandleOf(Sparks(handle, "Sparks", Gold));

    Node* bar = UiKit::Box("Bar", slides, {420, 30}, {0, -150});
    // The shaded capsule of the game's progress bars, in the dialog's night and gold.
    UiKit::AddImage(bar, "bar", Color(0, 0, 0, 0.45f))->raycastTarget = false;
    Node* barFill = UiKit::Stretch("Fill", bar);
    auto* barFillImg = UiKit::AddImage(barFill, "bar", Gold);
    barFillImg->raycastTarget = false;
    d->sliderFillImage = eng::HandleOf(barFillImg);
    auto* slider = bar->AddComponent<eng::Slider>();
    slider->fillRect = barFill->handle();
    // The bar displays progress and takes no input; its value is set from code.
    slider->interactable = false;
    d->sliderEndChapter = eng::HandleOf(slider);
    d->txt_progress_endchapter = eng::HandleOf(Text(bar, "Progress", "0/4", 26, {200, 36}, {}));
    d->effectSliderMain = eng::HandleOf(Sparks(bar, "BarSparks", Gold));

    // The centre medallion with the chapter gift.
    Node* medal = UiKit::Box("CenterEffect", &root, {230, 230}, {0, 110});
    d->centerEffect = eng::HandleOf(medal->AddComponent<eng::CanvasGroup>());
    auto* medalImg = UiKit::AddImage(medal, "circle", Purple);
    medalImg->raycastTarget = false;
    d->imageCenter = eng::HandleOf(medalImg);
    // The chapter gift breathes in its light; when it opens, a burst of turning rays takes its place.
    Node* giftLight = UiKit::Box("GiftLight", medal, {230, 230});
    UiKit::AddImage(giftLight, "glow", Color(1, 0.95f, 0.6f, 1))->raycastTarget = false;
    giftLight->AddComponent<GiftLightEffect>();
    // The name "Gift" is looked up in BuildEffectAnimator; renaming this node would silently cut
    // it off from the opening clip.
    Node* chapterGift = UiKit::Box("Gift", medal, {140, 140});
    UiKit::AddImage(chapterGift, "gift")->raycastTarget = false;
    // (Beside the medallion, not in it: the medallion shrinks away as the gift opens.)
    Node* rays = UiKit::Box("OpenLight", &root, {380, 380}, medal->anchoredPosition);
    UiKit::AddImage(rays, "light_rays")->raycastTarget = false;
    rays->AddComponent<LightEffectGift>()->speed = 60;
    rays->SetActive(false);
    // The rays stay inactive until the gift's animation event makes use of them through this
    // handle.
    chapterGift->AddComponent<AnimationEvents>()->effectShow = rays->handle();
    d->effectStar = eng::HandleOf(Sparks(medal, "StarEffect", Color(1, 1, 0.8f, 1)));
    d->posStartMoveGold = UiKit::Box("PosStartMoveGold", medal, {10, 10})->handle();
    // Has to come after the gift and its AnimationEvents are in place, because the animator picks
    // up the component while it is being built.
    BuildEffectAnimator(&root, d, medal);

    // The chapter gift: "+ 25" and the row under it.
    auto* earn = Text(&root, "GoldEarnEndChapter", "+ 25", 44, {260, 60}, {0, -170}, Gold);
    earn->node()->SetActive(false);
    d->textGoldEarnEndChapter = eng::HandleOf(earn);
    Node* row = UiKit::Box("GoldRow", earn->node(), {300, 44}, {0, -50});
    // The layout places the children in the order they are added: "you earn", the amount, the
    // event amount, then the word for coins. Changing the order of creation changes the sentence.
    row->AddComponent<eng::HorizontalLayoutGroup>()->spacing = 10;
    auto* rowCmp = row->AddComponent<GoldEndChapterText>();
    rowCmp->youEarnText = eng::HandleOf(Text(row, "YouEarn", UiKit::Tr("you_earn"), 28, {120, 40}, {}));
    rowCmp->goldValueText = eng::HandleOf(Text(row, "Gold", "25", 30, {60, 40}, {}, Gold));
    auto* eventText = Text(row, "GoldEvent", "25", 26, {60, 40}, {}, Color(1, 1, 1, 0.7f));
    // Being a child of the event amount, the red stroke needs both itself and that label active
    // before it is visible.
    Node* strike = UiKit::Box("Strike", eventText->node(), {50, 4});
    UiKit::AddImage(strike, "white", Color(0.9f, 0.2f, 0.2f, 1))->raycastTarget = false;
    strike->SetActive(false);
    eventText->node()->SetActive(false);
    rowCmp->goldEventText = eng::HandleOf(eventText);
    rowCmp->goldLabelText = eng::HandleOf(Text(row, "Coins", UiKit::Tr("coins"), 28, {80, 40}, {}));
    d->goldRow = eng::HandleOf(rowCmp);
    // The dialog and the row component hold handles to the same labels, so a text set through one
    // is the text the other sees.
    d->goldEndChapterText = rowCmp->goldValueText;
    d->textGoldEarnEndEvent = rowCmp->goldEventText;
    d->ImageDeleteGoldRewardEvent = strike->handle();
    Node* x3 = UiKit::Box("X3", earn->node(), {70, 44}, {170, 10});
    UiKit::AddImage(x3, "panel_small", Color(0.9f, 0.2f, 0.3f, 1))->raycastTarget = false;
    Text(x3, "Text", "x3", 28, {60, 40}, {});
    x3->SetActive(false);
    d->imgX3 = x3->handle();

    // Continue controls and the two video offers.
    Node* block = UiKit::Box("BlockButton", &root, {640, 300}, {0, -370});
    d->_blockButton = block->handle();
    Node* x2Level = UiKit::Box("X2EndLevel", block, {340, 100}, {0, 50});
    d->btnX2EndLevel = x2Level->handle();
    eng::Button* gift = UiKit::MakeButton("EndLevelVideo", x2Level, "", {320, 90}, {}, UiKit::Palette::Orange);
    auto* giftRb = gift->node()->AddComponent<RewardedButton>();
    giftRb->videoRewardType = VideoRewardType::END_LEVEL;
    GiftLook(gift->node(), gift->node()->GetComponent<eng::Image>());
    d->endLevelRewardedButton = eng::HandleOf(giftRb);
    // Placed at the same position as the end-level offer. With both active this one would cover
    // the other, so they are meant as alternatives.
    Node* x2Chapter = UiKit::Box("X2EndChapter", block, {340, 100}, {0, 50});
    d->btnX2EndChapter = x2Chapter->handle();
    eng::Button* dbl = UiKit::MakeButton("EndChapterVideo", x2Chapter, "", {320, 90}, {}, UiKit::Palette::Orange);
    auto* dblRb = dbl->node()->AddComponent<RewardedButton>();
    // The reward type is what tells the two video buttons apart; the rest of their setup is nearly
    // the same.
    dblRb->videoRewardType = VideoRewardType::END_CHAPTER;
    UiKit::AddImage(UiKit::Box("Video", dbl->node(), {56, 56}, {-115, 2}), "video")->raycastTarget = false;
    d->endChapterVideoText = eng::HandleOf(UiKit::Display(Text(dbl->node(), "Text", l10n::Format(UiKit::Tr("claim_amount"), 50), 36, {220, 70}, {25, 3})));
    d->endChapterRewardedButton = eng::HandleOf(dblRb);
    // The three continue controls share one position inside the block and differ in name, colour
    // and fields. Their glows are collected in effectBtnNext in the order of these calls.
    d->btnContinue = ContinueControl(block, "BtnContinue", UiKit::Palette::Green, d, d->continueText, d->effectBtnNext)
                         ->handle();
    d->btnContinue_2 =
        ContinueControl(block, "BtnContinue2", UiKit::Palette::Green, d, d->continueText_2, d->effectBtnNext)->handle();
    d->btnSkip = ContinueControl(block, "BtnSkip", UiKit::Palette::Orange, d, d->skipText, d->effectBtnNext)->handle();
    d->btnSkip->SetActive(false);
    block->SetActive(false);

    // Side buttons and effects.
    // Right over the header's own "+" (the header's coins sit 186 right of centre, 58 down from
    // the top edge, their "+" 50 further right), lit over the dim and opening the same shop.
    Node* shop = UiKit::MakeButton("ShopButton", &root, "+", {44, 44}, {236, -58}, UiKit::Palette::Green)->node();
    shop->anchorMin = shop->anchorMax = {0.5f, 1.f};
    shop->AddComponent<ButtonOpenDialog>()->dialogType = DialogType::Shop;
    d->shopButton = shop->handle();
    Node* vip = UiKit::Box("VipButton", &root, {110, 48}, {-240, -58});
    // Anchored to the top centre, so the -58 is measured down from the top edge and the badge
    // stays level with the shop button at different screen heights.
    vip->anchorMin = vip->anchorMax = {0.5f, 1.f};
    UiKit::AddImage(vip, "panel_small", Gold)->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Crown", vip, {44, 44}, {-34, 2}), "crown")->raycastTarget = false;
    UiKit::Display(Text(vip, "Text", UiKit::Tr("home_vip"), 26, {60, 36}, {16, 0}, Purple));
    vip->SetActive(false);
    d->vipButton = vip->handle();
    // Brain master and piggy bank stand in one container but keep their own active flags, so each
    // can be shown alone while the container is on.
    Node* right = UiKit::Box("RightBlock", &root, {110, 300}, {260, 150});
    d->rightWinDialogBlock = right->handle();
    Node* brain = EventViews::BuildBrainMasterButton(right, [d] { d->ShowDialogBrainMaster(); })->node();
    brain->name = "BrainMaster";
    brain->anchoredPosition = {-14, 80};
    brain->localScale = {0.7f, 0.7f, 1};
    brain->SetActive(false);
    d->brainMasterButton = brain->handle();
    Node* piggy = EventViews::BuildIconPiggyBank(right)->node();
    piggy->anchoredPosition = {0, -40};
    piggy->localScale = {0.75f, 0.75f, 1};
    piggy->SetActive(false);
    d->iconPiggyBank = piggy->handle();
    // Registering the container rather than its buttons lets HideUIEndChapter hide or restore the
    // pair in one step, without changing the state of either button.
    d->eventButtonsHideTimeAcorn.push_back(right->handle());

    // Opened with STACK, where the follow-up weekday and piggy-bank dialogs use REPLACE_CURRENT.
    // The lambda captures nothing and looks the controller up at the tap.
    Node* quest = UiKit::MakeButton("QuestButton", &root, "", {90, 90}, {-260, 150}, Purple, [] {
                      if (auto* dc = DialogController::instance)
                          dc->ShowDialog(DialogType::AchivementDialog, DialogShow::STACK);
                  })->node();
    UiKit::AddImage(UiKit::Box("Icon", quest, {64, 64}, {0, 3}), "quest")->raycastTarget = false;
    d->textQuestCountDown = eng::HandleOf(Text(quest, "CountDown", "", 22, {150, 30}, {0, -62}));
    // QuestButtonAtOpening decides from level, claims and chapter end whether the button is shown.
    quest->SetActive(false);
    d->questButton = quest->handle();
    EventViews::BuildClaimBadge(quest, {34, 34});
    Node* guide = UiKit::Box("GuideQuest", quest, {240, 90}, {170, 0});
    // The panel keeps its raycast target, because it is the surface the guide's button needs to
    // receive the tap.
    UiKit::AddImage(guide, "panel_small", Color(1, 1, 1, 0.95f));
    Text(guide, "Text", UiKit::Tr("home_guide_quests"), 24, {220, 70}, {}, Purple);
    // No click is attached here: QuestButtonAtOpening subscribes the one that hides the guide when
    // it shows it for the first time.
    guide->AddComponent<eng::Button>();
    d->guideQuest = eng::HandleOf(guide->AddComponent<eng::CanvasGroup>());
    guide->SetActive(false);
    // The spelling quiz's event button: the win decides whether it shows; a tap opens the quiz.
    EventButton* spellingButton = EventViews::BuildEventButton(&root, TypeEvent::WORDSPELLING);
    Node* spelling = spellingButton->node();
    spelling->name = "WordSpellingButton";
    spelling->anchoredPosition = {-245, 20};
    if (Node* icon = spelling->Find("Icon"))
        if (auto* img = icon->GetComponent<eng::Image>()) img->sprite = "spelling";  // the quiz's one icon, as its home tile
    spelling->SetActive(false);
    d->wordspellingEventButton = spelling->handle();
    // The day's weekday event: the level's items fly into it; only the running one shows.
    for (TypeEvent t : {TypeEvent::COLLECT_LEAF, TypeEvent::COLLECT_KEY, TypeEvent::COLLECT_LETTER, TypeEvent::COLLECT_WORD}) {
        // The four buttons share one position and start hidden. Their order in eventButtons also
        // matters: if more than one event were running, CheckShowDialog would open the dialog of
        // the first in this list.
        EventButton* b = EventViews::BuildEventButton(&root, t);
        b->onHomeScreen = false;
        b->node()->anchoredPosition = {-260, -110};
        b->node()->localScale = {0.75f, 0.75f, 1};
        b->node()->SetActive(false);
        d->eventButtons.push_back(eng::HandleOf(b));
    }
    // Despite its name this is where the flights begin: FlyItem places the cloned item here and
    // moves it to the button.
    d->posTarget = UiKit::Box("PosTarget", &root, {10, 10}, {0, -60})->handle();
    // Can stay active from the start, as its particle system does not play by itself and so draws
    // nothing until it is started.
    Node* white = UiKit::Box("ParticleWhite", &root, {10, 10}, {0, 110});
    Sparks(white, "Particles", Color::White());
    d->particleWhite = white->handle();
    Node* confetti = UiKit::Box("Confetti", &root, {10, 10}, {0, 560});
    Sparks(confetti, "Particles", Color(1, 0.5f, 0.7f, 1));
    confetti->SetActive(false);
    d->confetti = confetti->handle();
    // A fixed object of the gameplay scene, shown by activating it.
    root.SetActive(false);
}

// Builds the card that announces a chapter. A single 2.6 s clip drives it, and two timed events in
// that clip report back to the card.
void BuildIntroChapter(Node& root) {
    UiKit::MakeCanvas(root, "EffectOnDialog", 10);
    auto* group = root.AddComponent<eng::CanvasGroup>();
    // Starts transparent, so the card does not flash up at full strength before the clip sets its
    // first alpha.
    group->alpha = 0;
    auto* card = root.AddComponent<IntroChapter>();
    Node* bg = UiKit::FullScreen("Background", &root);
    UiKit::AddImage(bg, "", Color(0.10f, 0.06f, 0.18f, 0.92f));
    Node* banner = UiKit::Box("Banner", &root, {560, 260}, {0, 40});
    UiKit::AddImage(banner, "panel", Purple)->raycastTarget = false;
    card->txt_1 = eng::HandleOf(UiKit::Display(Text(banner, "Title", "", 54, {520, 90}, {0, 40}, Gold)));
    card->txt_3 = eng::HandleOf(Text(banner, "Levels", "", 34, {520, 60}, {0, -50}));
    auto* anim = root.AddComponent<eng::Animator>();
    Handle<eng::CanvasGroup> gh = eng::HandleOf(group);
    Handle<Node> bh = banner->handle();
    eng::AnimationClip show("show_intro_chapter", 2.6f);
    // Fades in over 0.4 s, holds until 2.2 s and fades out by 2.6 s, leaving 1.8 s at full
    // strength to read the text.
    show.AddFloat([gh](float a) {
        if (auto* g = gh.get()) g->alpha = a;
    }, {{0, 0, eng::Ease::OutQuad}, {0.4f, 1}, {2.2f, 1, eng::Ease::InQuad}, {2.6f, 0}});
    // The banner springs from 0.6 to full size in 0.5 s, then drifts slowly to 1.05 so that it
    // does not look frozen during the hold.
    show.AddFloat([bh](float s) {
        if (auto* b = bh.get()) b->localScale = {s, s, 1};
    }, {{0, 0.6f, eng::Ease::OutBack}, {0.5f, 1}, {2.6f, 1.05f}});
    Handle<IntroChapter> ch = eng::HandleOf(card);
    // The card's frame events reach the card through relays.
    auto* frame1 = root.AddComponent<AnimCallback>();
    frame1->action1 = [ch] {
        if (auto* c = ch.get()) c->ActionFrameAnim1();
    };
    auto* done = root.AddComponent<AnimationCompleteEvent>();
    done->response = [ch] {
        if (auto* c = ch.get()) c->ActionFrameAnim2();
    };
    // Comes at 0.5 s, just after the fade-in ends, when the background already covers what lies
    // behind the card.
    show.AddEvent(0.5f, [r = eng::HandleOf(frame1)] {
        if (auto* c = r.get()) c->CallAction1();
    });
    // Set at the clip's full length, so the card hears of the end when it is transparent again. If
    // the clip's duration changes, this time has to change with it.
    show.AddEvent(2.6f, [r = eng::HandleOf(done)] {
        if (auto* c = r.get()) c->OnAnimationDone();
    });
    anim->AddState("Idle");
    anim->AddState("show_intro_chapter", std::move(show));
    anim->AddTriggerTransition("", "show_intro_chapter", "show_intro_chapter");
    // Returns to Idle when the clip ends, which leaves the animator ready for the trigger at the
    // next chapter.
    anim->AddExitTransition("show_intro_chapter", "Idle");
    card->animator = eng::HandleOf(anim);
    root.SetActive(false);
}

}  // namespace

// Can be called repeatedly: a path that already has a template is left alone, so one registered
// earlier under the same path stays in force.
void RegisterTemplates() {
    if (!eng::Templates::Has(PATH)) eng::Templates::Register(PATH, BuildDialog);
    if (!eng::Templates::Has(INTRO_CHAPTER_PATH)) eng::Templates::Register(INTRO_CHAPTER_PATH, BuildIntroChapter);
}

// Returns the dialog, still inactive, for the caller to keep. The two templates are separate trees
// and cannot refer to each other while being built, so the link to the card is made here. If the
// card could not be created, the dialog is returned without it.
eng::Node* BuildInto(eng::Node* parent) {
    RegisterTemplates();
    eng::Node* card = eng::Templates::Instantiate(INTRO_CHAPTER_PATH, parent);
    eng::Node* dialog = eng::Templates::Instantiate(PATH, parent);
    if (dialog && card)
        if (auto* d = dialog->GetComponent<WinVeskoDialog>()) d->introChapter = eng::HandleOf(card->GetComponent<IntroChapter>());
    return dialog;
}

}  // namespace WinVeskoDialogView
