#include "app/PlayScene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "localisation/TextFormat.h"
#include "app/AppObjects.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "events/BTFEventController.h"
#include "events/CollectEventButton.h"
#include "events/EventViews.h"
#include "events/ButterflyGardenViews.h"
#include "events/IconEvent.h"
#include "engine/world/SpriteRenderer.h"
#include "events/EventsBoardServices.h"
#include "events/PiggyBankDialog.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/MyButton.h"
#include "foundation/ScreenRatio.h"
#include "foundation/UiKit.h"
#include "level/BoosterViews.h"
#include "level/ExtraWord.h"
#include "level/ExtraWordDialog.h"
#include "level/GuideViews.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/daily/DailyUIProcess.h"
#include "modes/minigames/MiniGameController.h"
#include "online/AdsController.h"
#include "online/RewardedButton.h"
#include "online/RewardedButtonCountdown.h"
#include "shell/DialogControllerNew.h"
#include "puzzle/BoardServices.h"
#include "puzzle/Pan.h"
#include "puzzle/WheelView.h"
#include "puzzle/WordDefinitionDialog.h"
#include "puzzle/WordRegion.h"
#include "shell/AutoPlayController.h"
#include "shell/AutoPlayView.h"
#include "shell/iOSHapticFeedback.h"
#include "shell/AnimWidgets.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/BackgroundView.h"
#include "shell/MoveAcornAnim.h"

namespace wv {
namespace {

using eng::Color;
using eng::Node;
using eng::Vec2;

// The board's services with the game's ads behind them.
// Found words also feed the events (collect items, the butterfly key, quests).
class GameBoardServices : public EventsBoardServices {
public:
    bool IsInterstitialsReady() override { return AdsController::instance && AdsController::instance->IsInterstitialsReady(); }
    bool IsIntertitialsLoaded() override { return AdsController::instance && AdsController::instance->IsIntertitialsLoaded(); }
    bool ShowInterstitialAd(const std::string& placement) override { return CUtils::ShowInterstitialAd(placement); }
    // Today's rewarded videos are not used up: the rewarded letter in a cell may be offered.
    bool CheckCappingDailyBonusComeback() override {
        return AdsController::instance && AdsController::instance->CheckCappingDailyBonusComeback();
    }
    // A hint tapped without hints or coins: the out-of-hints offer.
    void ShowSaleHint() override {
        if (auto* keeper = DialogControllerNew::instance) keeper->CheckShowSaleHint();
    }
    void RefreshItemCounters() override {
        if (MainController::instance) MainController::instance->RefreshNumberAllItem();
    }
    void Haptic() override { iOSHapticFeedback::Instance()->UseHaptic(); }
    bool IsBGWhiteNow() override {
        auto* bg = BackGroundController::Instance;
        auto* store = bg ? bg->assetBundleController.get() : nullptr;
        return store && store->IsBGWhiteNow();
    }
    void AutoplayPassLevel() override {
        if (AutoPlayController::instance) AutoPlayController::instance->AutoplayPassLevel();
    }
};

// The header's coin count, following the wallet.
class CoinLabel : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    std::string TypeName() const override { return "CoinLabel"; }

protected:
    void Start() override {
        CurrencyController::onBallanceIncreased.Subscribe(lifetime(), [this](int) { Refresh(); });
        CurrencyController::onBalanceReduce.Subscribe(lifetime(), [this] { Refresh(); });
        Refresh();
    }
    void OnDestroy() override {
        CurrencyController::onBallanceIncreased.UnsubscribeOwner(lifetime());
        CurrencyController::onBalanceReduce.UnsubscribeOwner(lifetime());
    }

private:
    void Refresh() {
        if (label) label->text = std::to_string(CurrencyController::GetBalance());
    }
};

// Screens narrower than the design's 640x1136 fit its width (a tall phone shows more height, not
// less width); the camera grows with them, so the wheel keeps its size in world units, where the
// drag input measures its hit radius.
class FitToScreen : public eng::Component {
public:
    static constexpr float kDesignCamera = 6.4f;
    eng::Handle<eng::Camera> camera;
    std::vector<eng::Handle<eng::CanvasScaler>> scalers;
    std::string TypeName() const override { return "FitToScreen"; }
    void Apply() {
        const float w = float(std::max(1, eng::Screen::width)), h = float(std::max(1, eng::Screen::height));
        const int match = ResolutionFixed3D::MatchFor(w, h);
        for (auto& s : scalers)
            if (s) s->matchWidthOrHeight = float(match);
        if (camera) camera->orthographicSize = kDesignCamera * std::max(1.f, (h / 1136.f) / (w / 640.f));
    }

protected:
    void Update() override { Apply(); }
};

// The header row hangs from the top edge.
constexpr float kHeaderY = -58;
void TopAnchored(Node* n) { n->anchorMin = n->anchorMax = {0.5f, 1.f}; }

// The scene's layers all draw through its camera, so that their sorting layers and orders alone
// say which is on top (a layer drawn over the camera would cover every one of them) and a widget
// moved from one layer to another keeps its place.
eng::Node* Layer(const std::string& name, const std::string& sortingLayer, int order, eng::Camera* camera) {
    Node* n = Node::Create(name);
    auto* c = UiKit::MakeCanvas(*n, sortingLayer, order);
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(camera);
    return n;
}

// A full-screen image that catches every tap while it is active.
Node* Blocker(const std::string& name, Node* parent, Color color) {
    Node* n = UiKit::FullScreen(name, parent);
    UiKit::AddImage(n, "", color);
    return n;
}

void BuildExtraWordButton(Node* layer, MainController* mc, ExtraWord* extra) {
    // Left of the wheel, above the shuffle button.
    Node* button = UiKit::Box("ExtraWordButton", layer, {92, 92}, {-262, -350});
    auto* set = button->AddComponent<eng::Canvas>();
    set->sortingLayerName = "UI";
    set->sortingOrder = 10;
    mc->extraword_set = eng::HandleOf(set);
    UiKit::AddImage(button, "circle", Color::FromRGBA8(255, 244, 226));
    Node* ring = UiKit::Stretch("Ring", button);
    auto* ringImage = UiKit::AddImage(ring, "ring", UiKit::Palette::Orange);
    ringImage->type = eng::Image::Type::Filled;
    ringImage->fillMethod = eng::Image::FillMethod::Radial360;
    ringImage->fillAmount = 0;
    ringImage->raycastTarget = false;
    mc->extraProgress = eng::HandleOf(ringImage);
    Node* rotate = UiKit::Stretch("PointRotate", button);
    UiKit::AddImage(UiKit::Box("Dot", rotate, {16, 16}, {0, 46}), "circle", Color::White())->raycastTarget = false;
    mc->pointRotate = rotate->handle();
    Node* idle = UiKit::Box("PointIdle", button, {16, 16}, {0, 46});
    UiKit::AddImage(idle, "circle", Color::White())->raycastTarget = false;
    mc->pointIdle = idle->handle();
    Node* content = UiKit::Stretch("Content", button);
    UiKit::AddImage(UiKit::Box("Icon", content, {66, 66}), "extra_words")->raycastTarget = false;
    extra->content = content->handle();
    Node* claim = UiKit::Box("ImageClaim", button, {34, 34}, {34, 32});
    UiKit::AddImage(claim, "count_badge");
    UiKit::Display(UiKit::Label("Text", claim, "!", 24, {34, 34}, {}, Color::White()));
    auto* pop = claim->AddComponent<EffectShow>();  // pops in each time a reward is ready
    pop->typeShow = EffectShow::TypeShow::SCALE;
    pop->timeShow = 0.25f;
    claim->localScale = {0, 0, 0};  // as it would be with the setting in place at creation
    claim->SetActive(false);
    extra->imageClaim = claim->handle();
    Node* light = UiKit::Stretch("Light", button);
    light->SetActive(false);
    extra->lightEffect = light->handle();
    auto* b = button->AddComponent<eng::Button>();
    b->onClick.Subscribe([] {
        if (MainController::instance) MainController::instance->OnShowExtrawordDialog();
    });
    mc->extraWordButton = button->handle();
    button->SetActive(false);
}

// Shows its node exactly while `source` is active: the controller shows and hides its dictionary
// button by a node in the scene's camera space (the win flow also moves that node), while the
// button a player taps lies over the end-of-level dialog.
class FollowActive : public eng::Component {
public:
    eng::Handle<Node> source, target;
    std::string TypeName() const override { return "FollowActive"; }

protected:
    void LateUpdate() override {
        if (Node* t = target.get()) {
            // A dialog it opens (the dictionary) covers it.
            bool on = source && source->activeSelf() && !(DialogController::instance && DialogController::instance->current);
            if (t->activeSelf() != on) t->SetActive(on);
        }
    }
};

// The win flow's dictionary button: the level's words and their definitions, on the dialog right
// of its score, clear of its title and of the header row the dialog brings back for its coins.
// A button on the dialog layer that the controller shows and hides through a handle of its own
// (shown by the win flow, hidden at every level start): the button follows that handle's state.
eng::Handle<Node> ShownBy(MainController* mc, const char* name, Node* layer, Node* button) {
    button->SetActive(false);
    Node* shown = Node::Create(name, mc->node());
    shown->SetActive(false);
    auto* follow = layer->AddComponent<FollowActive>();
    follow->source = shown->handle();
    follow->target = button->handle();
    return shown->handle();
}

void BuildWinDictionaryButton(MainController* mc) {
    Node* layer = Node::Create("WinDictionary");
    UiKit::MakeCanvas(*layer, "EffectOnDialog", 0);
    auto* b = UiKit::MakeButton("DictionaryButton", layer,
                                DataMultiLanguage::Get("dictionary_dialog_title", LanguageControl::CurrentId()),
                                {190, 50}, {190, 329}, UiKit::Palette::Orange);
    b->node()->AddComponent<ButtonOpenDialog>()->dialogType = DialogType::dictionary;
    if (auto* label = b->node()->GetComponentInChildren<eng::Text>()) label->fontSize = 24;
    mc->dictionaryButton = ShownBy(mc, "DictionaryShown", layer, b->node());
    DictionaryDialog::sources.gameplayWordPass = []() -> const std::vector<std::string>* {
        return MainController::instance ? &MainController::instance->WordPass : nullptr;
    };
    // The way home from the end-of-level dialog, across from the dictionary; the win flow shows
    // it after the dialog's opening, except at a chapter end.
    auto* home = UiKit::MakeButton("HomeButtonEndlevel", layer, UiKit::Tr("setting_dialog_home_button"), {160, 50},
                                   {-208, 329}, UiKit::Palette::Orange, [] {
                                       if (MainController::instance) MainController::instance->OnBackHome();
                                   });
    if (auto* label = home->node()->GetComponentInChildren<eng::Text>()) label->fontSize = 24;
    mc->homeButtonEndlevel = ShownBy(mc, "HomeEndlevelShown", layer, home->node());
}

std::string Tx(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// The daily header block, in the caption's place: the title and the day's gift counter, where
// the butterflies of the gift cells land. The set-up shows it in the daily mode only.
void BuildDailyBlock(Node* header, MainController* mc, MonoUtils* utils) {
    Node* block = UiKit::Box("DailyPuzzleBlock", header, {250, 84}, {0, 520});
    auto* canvas = block->AddComponent<eng::Canvas>();
    canvas->sortingLayerName = "Default";
    canvas->sortingOrder = 9;
    UiKit::AddImage(block, "panel", Color::FromRGBA8(40, 52, 96));
    UiKit::Label("Title", block, Tx("daily_puzzle"), 24, {230, 34}, {0, 19}, Color::White());
    Node* gift = UiKit::Box("GiftBox", block, {34, 34}, {-38, -19});
    UiKit::AddImage(gift, "gift")->raycastTarget = false;
    auto* counter = block->AddComponent<DailyUIProcess>();
    counter->canvasThis = eng::HandleOf(canvas);
    counter->giftBox = gift->handle();
    counter->numprocessT = eng::HandleOf(UiKit::Label("Count", block, "", 26, {100, 34}, {22, -19}, UiKit::Palette::Orange));
    mc->dailyPuzzleBlock = block->handle();
    utils->posTargetButterFly = gift->handle();
    // The flying butterfly, copied per gift.
    Node* butterfly = Node::Create("ButterFlyTemplate");
    butterfly->AddComponent<eng::SpriteRenderer>()->sprite = "gift";
    butterfly->SetActive(false);
    utils->butterFly = butterfly->handle();
    block->SetActive(false);
}

// The trivia panel over the board: the stage, the question clock, the question and one slot
// per question of the round; the close button gives the question up.
void BuildTriviaPanel(MainController* mc, MiniGameController* clock, MonoUtils* utils, eng::Camera* camera) {
    Node* layer = Layer("TriviaUI", "UI", 6, camera);
    Node* panel = UiKit::Box("TriviaPanel", layer, {600, 250}, {0, 335});
    UiKit::AddImage(panel, "panel", UiKit::Palette::Panel);
    eng::Text* stage = UiKit::Label("Stage", panel, Tx("trivia_stage"), 26, {260, 40}, {-150, 95}, UiKit::Palette::Title);
    clock->stageTxt = eng::HandleOf(stage);
    Node* ring = UiKit::Box("Clock", panel, {76, 76}, {0, 95});
    UiKit::AddImage(ring, "circle", Color::FromRGBA8(40, 52, 96));
    auto* fill = UiKit::AddImage(UiKit::Stretch("Elapsed", ring), "ring", UiKit::Palette::Orange);
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Radial360;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    clock->timeImg = eng::HandleOf(fill);
    clock->timeTxt = eng::HandleOf(UiKit::Label("Seconds", ring, "60", 30, {76, 76}, {}, Color::White()));
    auto* close = UiKit::MakeButton("GiveUp", panel, "X", {56, 56}, {262, 95}, UiKit::Palette::Red);
    utils->closeButton = eng::HandleOf(close);
    close->node()->SetActive(false);
    mc->questionMiniGame = eng::HandleOf(UiKit::Label("Question", panel, "", 28, {560, 120}, {0, 5}));
    mc->numQuestion = eng::HandleOf(UiKit::Label("Count", panel, "", 24, {190, 40}, {-185, -90}, UiKit::Palette::Title));
    // The slots are laid out from the area's left edge; the two templates stay hidden.
    Node* slots = UiKit::Box("Slots", panel, {360, 34}, {100, -90});
    mc->rectSize = slots->handle();
    Node* empty = UiKit::Box("SlotTemplate", slots, {83, 34});
    UiKit::AddImage(empty, "panel_small", Color::FromRGBA8(200, 190, 176));
    empty->SetActive(false);
    mc->cellQuestionTrivia = empty->handle();
    Node* done = UiKit::Box("SlotImageTemplate", slots, {83, 34});
    UiKit::AddImage(done, "panel_small", UiKit::Palette::Green);
    done->SetActive(false);
    mc->originImages = {done->handle()};
}

// The header's states: "Idle" (the default: the row stays where it is), "HideHeaderUI" (the row
// goes up past the top edge and stays there) and "ShowHeaderUI" (it comes back down). The chest
// and the piggy bank below the row keep their places: the event flights land on them.
void HeaderClips(eng::Animator& a, const std::vector<Node*>& row) {
    struct Home {
        eng::Handle<Node> node;
        Vec2 at;
    };
    auto homes = std::make_shared<std::vector<Home>>();
    for (Node* n : row)
        if (n) homes->push_back({n->handle(), n->anchoredPosition});
    auto lift = [homes](float dy) {
        for (auto& h : *homes)
            if (Node* n = h.node.get()) n->anchoredPosition = {h.at.x, h.at.y + dy};
    };
    constexpr float kAway = 180;
    a.AddState("Idle");
    eng::AnimationClip hide("HideHeaderUI", 0.3f);
    hide.AddFloat(lift, {{0, 0, eng::Ease::InCubic}, {0.3f, kAway}});
    a.AddState(hide.name, hide);
    eng::AnimationClip show("ShowHeaderUI", 0.4f);
    show.AddFloat(lift, {{0, kAway, eng::Ease::OutCubic}, {0.4f, 0}});
    a.AddState(show.name, show);
    a.AddExitTransition(show.name, "Idle");  // once in, the row is free again (the spin guide lifts a button)
}

// The daily quests, as on home (the set-up shows them from level 4 in the main levels): left of
// the wheel, between the pick-up and the extra words; the board takes the width under the header.
Node* BuildQuestsButton(Node* layer, MainController* mc) {
    auto* b = UiKit::MakeButton("AchievementButton", layer, "", {80, 80}, {-7, -102}, Color::FromRGBA8(122, 74, 170));
    Node* n = b->node();
    n->AddComponent<ButtonOpenDialog>()->dialogType = DialogType::AchivementDialog;
    UiKit::AddImage(UiKit::Box("Icon", n, {46, 46}, {0, 9}), "quest")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", n, Tx("home_quests"), 17, {78, 22}, {0, -26}, Color::White()));
    mc->achievementButton2 = eng::HandleOf(n->AddComponent<eng::CanvasGroup>());
    return n;
}

// The remove-ads offer, right of the wheel across from the quests. The controller decides when
// it shows (never beside the piggy icon) and what a tap opens: the running remove-ads sale or the
// plain offer, both paid through the purchase flow.
Node* BuildRemoveAdsButton(Node* layer, MainController* mc) {
    auto* b = UiKit::MakeButton("RemoveAdsButton", layer, "", {80, 80}, {7, -102}, UiKit::Palette::Red);
    // Its icon on a light disc (the sign's red would sink into the button's), the caption under it.
    Node* disc = UiKit::Box("Disc", b->node(), {48, 48}, {0, 9});
    UiKit::AddImage(disc, "circle", Color::FromRGBA8(255, 244, 230))->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Icon", disc, {42, 42}), "no_ads")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", b->node(), Tx("remove_ads"), 15, {78, 22}, {0, -26}, Color::White()));
    b->node()->SetActive(false);
    mc->removeAdsButton = eng::HandleOf(b);
    return b->node();
}

// The in-level rewarded video, right of the wheel: it slides in from the 14th level on, counts its
// offer down and steps aside again. "countdown_ads_button_idle" (the default) keeps it beside the
// screen; "show" and "hide" slide it in and out.
Node* BuildVideoRewardButton(Node* layer, MainController* mc) {
    const Vec2 home{7, -190};  // under the power-up, across from the extra words
    auto* b = UiKit::MakeButton("VideoRewardButton", layer, "", {96, 96}, home, UiKit::Palette::Green);
    Node* n = b->node();
    b->interactable = false;  // until its offer has come in
    UiKit::AddImage(UiKit::Box("Icon", n, {56, 56}, {0, 10}), "video")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Time", n, "", 20, {90, 26}, {0, -32}, Color::White()));
    auto* rewarded = n->AddComponent<RewardedButton>();
    rewarded->videoRewardType = VideoRewardType::IN_GAME;
    b->onClick.Subscribe([r = eng::HandleOf(rewarded)] {
        if (auto* chain = LevelStartChain::instance) chain->CloseDialogSuggestVideo();
        if (r) r->OnClick();
    });
    auto* anim = n->AddComponent<eng::Animator>();
    auto set = [h = n->handle()](Vec2 p) {
        if (h) h->anchoredPosition = p;
    };
    const Vec2 away{home.x + 200, home.y};
    eng::AnimationClip idle("countdown_ads_button_idle", 0.f);
    idle.AddVec2(set, {{0, away}});
    anim->AddState(idle.name, idle);
    eng::AnimationClip show("countdown_ads_button_show", 0.5f);
    show.AddVec2(set, {{0, away, eng::Ease::OutBack}, {0.5f, home}});
    anim->AddState(show.name, show);
    eng::AnimationClip hide("countdown_ads_button_hide", 0.5f);
    hide.AddVec2(set, {{0, home, eng::Ease::InCubic}, {0.5f, away}});
    anim->AddState(hide.name, hide);
    anim->AddTriggerTransition("", show.name, "show");
    anim->AddTriggerTransition("", hide.name, "hide");
    mc->videoRewardBtn = n->handle();
    return n;
}

// The back key on a panel with one way out presses that way.
class EscapePresses : public eng::Component {
public:
    eng::Handle<eng::Button> button;
    std::string TypeName() const override { return "EscapePresses"; }

protected:
    void Update() override {
        if (button && eng::Input::GetKeyDown("escape")) button->onClick.Raise();
    }
};

// The claim panel of the in-level video: 40 coins fly from it to the header when claimed (also
// by the back key: the reward is the player's).
void BuildClaimAdsRewardPanel(Node* over) {
    Node* panel = Blocker("ClaimAdsRewardPanel", over, Color(0, 0, 0, 0.6f));
    Node* card = UiKit::Box("Card", panel, {440, 300});
    UiKit::AddImage(card, "panel", UiKit::Palette::Panel);
    Node* coin = UiKit::Box("Coin", card, {80, 80}, {-50, 50});
    UiKit::AddImage(coin, "coin")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Amount", card, "x40", 44, {140, 70}, {50, 50}, UiKit::Palette::Title));
    auto* claim = UiKit::MakeButton("ClaimButton", card, Tx("claim"), {220, 70}, {0, -80}, UiKit::Palette::Green, [c = coin->handle()] {
        auto* keeper = DialogControllerNew::instance;
        if (!keeper || !keeper->claimAdsRewardDialogActive) return;
        if (c) keeper->posMoveGold = c->position();
        keeper->ClaimAdsReward();
    });
    panel->AddComponent<EscapePresses>()->button = eng::HandleOf(claim);
    panel->SetActive(false);
    if (auto* keeper = DialogControllerNew::instance) {
        keeper->claimAdsRewardDialog = panel->handle();
        if (keeper->claimAdsRewardDialogActive) panel->SetActive(true);  // a claim left open stays claimable
    }
}

// Scene 2 plays the main and daily levels; scene 4 is the same screen in the trivia mode, with
// the question clock beside the controller.
void BuildGameplay(bool trivia) {
    EnsureAppObjects();
    if (trivia && ConfigController::instance) ConfigController::instance->playMode = PlayMode::MINIGAME;
    ExtraWordDialog::RegisterTemplate();
    BoardServices::Install(std::make_unique<GameBoardServices>());

    Node* camNode = Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = Color::FromRGBA8(28, 28, 34);

    Node* utilsNode = Node::Create("MonoUtils");
    auto* utils = utilsNode->AddComponent<MonoUtils>();
    // Coin bursts, above the dialogs: a ring of 110 to 220 px around the source, then into the
    // header's coin.
    Node* burstNode = Node::Create("CoinBurst", utilsNode);
    auto* burstCanvas = UiKit::MakeCanvas(*burstNode, "EffectOnDialog", 5);
    auto* burst = burstNode->AddComponent<MoveAcornAnim>();
    burst->innerRadius = 110;
    burst->outerRadius = 220;
    utils->acornAnim = eng::HandleOf(burst);

    // Woken last, so that the board, the wheel and the drag input have started before the first set-up.
    Node* controller = Node::Create("MainController");
    controller->SetActive(false);
    auto* mc = controller->AddComponent<MainController>();
    if (trivia) mc->sceneName = "MiniGame";
    mc->initOnStart = true;
    MiniGameController* clock = nullptr;
    if (trivia) {
        clock = controller->AddComponent<MiniGameController>();
        mc->miniGameController = eng::HandleOf(clock);
    }

    Node* canvas = Node::Create("GameCanvas");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(camera);
    c->sortingLayerName = "UI";
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    scaler->maxAspect = ResolutionFixed3D::MAX_CANVAS_ASPECT;
    canvas->AddComponent<ScreenControl>();  // the match by screen class: a tall phone keeps the board's width
    c->UpdateRootTransform();
    WheelView::Parts parts = WheelView::Build(canvas);
    Node* board = Node::Create("WordRegion", canvas);
    // The trivia answer is one row under the question panel (the board sizes itself otherwise).
    if (trivia) {
        board->sizeDelta = {600, 110};
        board->anchoredPosition = {0, 130};
    }
    board->AddComponent<WordRegion>();
    mc->boardObject = board->handle();
    if (parts.pan) mc->wheelObject = parts.pan->node()->handle();

    // Extra words: the button and its ring, the bubble over the preview and the flying word.
    Node* play = Layer("PlayUI", "UI", 5, camera);
    auto* extra = play->AddComponent<ExtraWord>();
    Node* bubble = UiKit::Box("ExistMessage", play, {300, 60}, {0, 50});
    UiKit::AddImage(bubble, "panel", UiKit::Palette::Orange);
    UiKit::Label("Text", bubble, "", 30, {300, 60}, {}, Color::White());
    bubble->SetActive(false);
    extra->existMessage = bubble->handle();
    // The extra word flies to its button as a tile of its own, in the preview's face.
    Node* flying = UiKit::Box("EffectWord", play, {230, 72});
    UiKit::AddImage(flying, "panel", UiKit::Palette::Orange)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Text", flying, "", 42, {220, 64}, {}, Color::White()));
    // It draws over the board in its own canvas, a short orange trail behind it.
    auto* flyingCanvas = flying->AddComponent<eng::Canvas>();
    flyingCanvas->overrideSorting = true;
    flyingCanvas->sortingLayerName = "UI";
    flyingCanvas->sortingOrder = 12;
    Node* trailNode = Node::Create("Trail", flying);
    auto* trail = trailNode->AddComponent<eng::TrailRenderer>();  // the flight picks it up
    trail->sortingLayerName = "UI";
    trail->sortingOrder = 11;
    trail->startWidth = 0.4f;
    trail->endWidth = 0;
    trail->startColor = Color(1, 0.66f, 0.2f, 0.8f);
    trail->endColor = Color(1, 0.85f, 0.4f, 0);
    flying->SetActive(false);
    extra->effectWord = flying->handle();
    BuildExtraWordButton(play, mc, extra);
    // Boosters (with the hint button), rockets, the squirrel and bees, compliments.
    BoosterViews::BuildAll(canvas, controller, board);
    // The side columns: quests under the pick-up, remove-ads and the video under the power-up;
    // they leave with the boosters at a win.
    Node* leftSide = mc->leftBlock ? mc->leftBlock->node() : play;
    Node* rightSide = mc->rightBlock ? mc->rightBlock->node() : play;
    Node* video = BuildVideoRewardButton(rightSide, mc);
    BuildQuestsButton(leftSide, mc);
    // The extra words join the left column, so they too leave at a win (same place on screen).
    if (Node* extraButton = mc->extraWordButton.get(); extraButton && leftSide != play) {
        extraButton->SetParent(leftSide, false);
        extraButton->anchoredPosition = {-7, -196};  // a clear gap under the quests, its badge included
    }
    BuildRemoveAdsButton(rightSide, mc);
    // The swipe tutorial's finger and line share the wheel's canvas.
    GuideViews::BuildGuide(canvas);

    // Header: the level, the coins and the way home, along the top edge whatever the screen's height.
    Node* header = Layer("Header", "UI2", 0, camera);
    Node* headerLayer = header;
    // The header caption is the level-name line ("Level n").
    mc->levelNameText2 = eng::HandleOf(UiKit::Display(UiKit::Label("Level", header, "", 42, {200, 70}, {0, kHeaderY}, Color::White())));
    TopAnchored(mc->levelNameText2->node());
    auto* back = UiKit::MakeButton("Back", header, UiKit::Tr("back"), {130, 64}, {-240, kHeaderY}, UiKit::Palette::Orange, [] {
        if (MainController::instance) MainController::instance->OnBackHome();
    });
    TopAnchored(back->node());
    mc->backHomeButton = back->node()->handle();
    // The settings, in the top right corner (their dialog holds the way home and the dictionary).
    auto* settings = UiKit::PictureButton("SettingButton", header, "settings", {54, 54}, {291, kHeaderY});
    settings->node()->AddComponent<ButtonSetting>();
    TopAnchored(settings->node());
    Node* coins = UiKit::Box("Coins", header, {150, 60}, {186, kHeaderY});
    TopAnchored(coins);
    UiKit::AddImage(coins, "panel", Color(0, 0, 0, 0.35f));
    Node* coinIcon = UiKit::Box("CoinIcon", coins, {44, 44}, {-48, 0});
    UiKit::AddImage(coinIcon, "coin");
    auto* coinLabel = coins->AddComponent<CoinLabel>();
    coinLabel->label = eng::HandleOf(UiKit::Label("Count", coins, "", 30, {54, 50}, {1, 0}, Color::White()));  // clear of the "+"
    utils->posTargetGoldFly = coinIcon->handle();
    // The shop, from level 3: a "+" at the coins' end.
    auto* shop = UiKit::MakeButton("ShopButton", coins, "+", {44, 44}, {50, 0}, UiKit::Palette::Green);
    auto* openShop = shop->node()->AddComponent<ButtonOpenDialog>();
    openShop->dialogType = DialogType::Shop;
    shop->node()->SetActive(false);
    mc->shopButton = shop->node()->handle();
    // The lucky spin, from level 13, with its count of spins.
    auto* spin = BoosterViews::CaptionedButton("SpinButton", header, {68, 68}, {-133, kHeaderY}, "spin",
                                               DataMultiLanguage::Get("spin", LanguageControl::CurrentId()), [] {
        if (auto* chain = LevelStartChain::instance) chain->ShowLuckySpinDialog();
    });
    TopAnchored(spin->node());
    Node* spinBadge = UiKit::Box("NumSpin", spin->node(), {30, 30}, {30, 30});  // on the corner, off the caption
    UiKit::AddImage(spinBadge, "circle", UiKit::Palette::Red)->raycastTarget = false;
    mc->textNumSpin = eng::HandleOf(UiKit::Label("Count", spinBadge, "", 20, {30, 30}, {}, Color::White()));
    spin->node()->SetActive(false);
    mc->objSpinButton = spin->node()->handle();
    // Under the header: the countdown chest the butterfly keys fly into, and the piggy bank.
    Node::Create("BTFEventController")->AddComponent<BTFEventController>();
    CollectEventButton* chest = EventViews::BuildCollectEventButton(header);
    chest->node()->anchoredPosition = {-215, 410};
    mc->collectEventButton = eng::HandleOf(chest);
    IconPiggyBank* piggy = EventViews::BuildIconPiggyBank(header);
    piggy->node()->anchoredPosition = {215, 410};
    piggy->node()->SetActive(false);
    mc->iconPiggyBank = eng::HandleOf(piggy);
    // The whole header slides up at a win and back for the dialog's coins.
    header->AddComponent<eng::CanvasGroup>();
    auto* headerAnim = header->AddComponent<eng::Animator>();
    HeaderClips(*headerAnim, {mc->levelNameText2->node(), back->node(), coins, spin->node(), settings->node()});
    mc->headerBlock = eng::HandleOf(headerAnim);
    // The garden's cocoons taken in the level slide in from the left edge.
    IconEvent* cocoons = ButterflyGardenViews::BuildCocoonIcon(header);
    cocoons->node()->anchoredPosition = {-250, -10};  // beside the word preview, clear of grid and wheel
    mc->iconEventLeftButterGarden = eng::HandleOf(cocoons);
    EventViews::BuildWeekdayFlights(*utils, utilsNode);
    // The coins fly in the space of the counter they land on (the header's canvas).
    if (auto* hc = header->GetComponent<eng::Canvas>()) {
        burstCanvas->renderMode = hc->renderMode;
        burstCanvas->worldCamera = hc->worldCamera;
    }
    BuildDailyBlock(header, mc, utils);
    if (clock) {
        BuildTriviaPanel(mc, clock, utils, camera);
        // The question panel takes the room under the header, where the chest and the piggy bank
        // sit in the other modes: here they sit small in the header row, between Back and the coins.
        for (auto [icon, x] : {std::pair{mc->collectEventButton ? mc->collectEventButton->node() : nullptr, -95.f},
                               std::pair{mc->iconPiggyBank ? mc->iconPiggyBank->node() : nullptr, 95.f}}) {
            if (!icon) continue;
            TopAnchored(icon);
            icon->anchoredPosition = {x, kHeaderY + 4};
            icon->localScale = {0.5f, 0.5f, 1};
        }
    }
    GuideViews::BuildDailyFirstSwipe(*mc, play);

    // Over the game: the input lock, the quick-break panel and the first-extra-word guide.
    Node* over = Layer("Overlay", "UI2", 5, camera);
    // The level-start chain and its tutorials, above the input lock: the hint tutorial lifts the
    // hint button into its overlay, where the one tap the lock lets through lands.
    auto* chain = controller->AddComponent<LevelStartChain>();
    Node* guides = Layer("Guides", "UI2", 6, camera);
    GuideViews::BuildLevelStartOverlays(*chain, guides);
    // Under the controls the guides lift (on "UI" 14), over the board and the wheel.
    Node* lifted = Layer("LiftedGuides", "UI", 13, camera);
    GuideViews::BuildLiftedGuides(*chain, mc, lifted);
    chain->hintButton = mc->hintButton;
    chain->shopButton = mc->shopButton;
    chain->spinButton = mc->objSpinButton;
    chain->rightBlockAnimator = mc->rightBlock;
    chain->achievementButton2 = mc->achievementButton2 ? mc->achievementButton2->node()->handle() : eng::Handle<Node>();
    chain->videoButton = mc->videoRewardBtn;
    mc->guideHintDialog = chain->guideHintDialog;
    Node* lock = Blocker("LockInputUI", over, Color(0, 0, 0, 0));
    mc->lockInputUI = lock->handle();
    Node* quick = Blocker("PanelRewardInter", over, Color(0, 0, 0, 0));
    mc->panelRewardInter = eng::HandleOf(quick->GetComponent<eng::Image>());
    Node* quickContent = UiKit::Box("Content", quick, {520, 200});
    UiKit::Label("Text", quickContent, l10n::Format(UiKit::Tr("play_quick_break_reward"), 5), 40, {520, 100}, {0, 40}, Color::White());
    mc->contentRewardInter = quickContent->handle();
    Node* star = UiKit::Box("StarPosition", quickContent, {60, 60}, {0, -50});
    Node* coin = UiKit::Stretch("Coin", star);
    UiKit::AddImage(coin, "coin")->raycastTarget = false;
    coin->AddComponent<RotationSpin>();  // the coin turns while the break lasts
    mc->starPosition = star->handle();
    quick->SetActive(false);
    BuildClaimAdsRewardPanel(over);
    Node* guide = Blocker("ExtrawordDialogSuggest", over, Color(0, 0, 0, 0.6f));
    mc->textMessagerExtraWord =
        eng::HandleOf(UiKit::Label("Message", guide, "", 34, {560, 160}, {0, -20}, Color::White()));
    // The wheel waits for this tap: say so.
    UiKit::Label("TapToContinue", guide, UiKit::Tr("tap_to_continue"), 28, {560, 50}, {0, -120}, UiKit::Palette::Orange);
    // Beside the button; the guide moves it to the button's height.
    Node* arrow = UiKit::Box("ArrowExtra", guide, {60, 60}, {-165, -380});
    UiKit::Label("Text", arrow, "<", 56, {60, 60}, {}, UiKit::Palette::Orange);
    mc->arrowExtra = arrow->handle();
    guide->AddComponent<eng::Button>()->onClick.Subscribe([] {
        if (MainController::instance) MainController::instance->CloseDialogExtraWordOnFirstWord();
    });
    guide->SetActive(false);
    mc->extrawordDialogSuggest = guide->handle();
    // The chapter change: the next picture fades in under the banner with both titles.
    Node* change = BackgroundView::BuildChapterChange(Layer("ChapterChange", "UI2", 4, camera));
    mc->bgBlock = change->handle();
    mc->changeChapterClip = change->GetComponent<ChapterChangeView>()->fadeTime = 1.6f;
    // The end-of-level dialog: the win opens it; its continue button starts the next level.
    if (Node* win = WinVeskoDialogView::BuildInto(nullptr))
        mc->winDialog = eng::HandleOf(win->GetComponent<WinVeskoDialog>());
    BuildWinDictionaryButton(mc);
    AutoPlayView::Build(canvas);  // idle unless the developer's auto-play switch is on
    FitToScreen* fit = camNode->AddComponent<FitToScreen>();
    fit->camera = eng::HandleOf(camera);
    for (Node* n : {canvas, play, headerLayer, over, guides, lifted})
        if (auto* scaler = n->GetComponent<eng::CanvasScaler>()) fit->scalers.push_back(eng::HandleOf(scaler));
    fit->Apply();
    controller->SetActive(true);
    // The count-down follows this scene's controller, awake only now.
    auto* countdown = video->AddComponent<CountdownAdsRewardButton>();
    countdown->animator = eng::HandleOf(video->GetComponent<eng::Animator>());
    countdown->button = eng::HandleOf(video->GetComponent<eng::Button>());
    if (Node* t = video->Find("Time")) countdown->timerText = eng::HandleOf(t->GetComponent<eng::Text>());
    if (trivia) video->SetActive(false);
}

}  // namespace

void BuildPlayScene() { BuildGameplay(/*trivia*/ false); }

void BuildTriviaScene() { BuildGameplay(/*trivia*/ true); }

}  // namespace wv
