#include "app/PlayScene.h"

#include <memory>

#include "localisation/TextFormat.h"
#include "app/AppObjects.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "events/EventsBoardServices.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/UiKit.h"
#include "level/BoosterViews.h"
#include "level/ExtraWord.h"
#include "level/ExtraWordDialog.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "modes/minigames/MiniGameController.h"
#include "online/AdsController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/Pan.h"
#include "puzzle/WheelView.h"
#include "puzzle/WordRegion.h"
#include "shell/AutoPlayController.h"
#include "shell/AutoPlayView.h"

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

eng::Node* Layer(const std::string& name, const std::string& sortingLayer, int order) {
    Node* n = Node::Create(name);
    UiKit::MakeCanvas(*n, sortingLayer, order);
    return n;
}

// A full-screen image that catches every tap while it is active.
Node* Blocker(const std::string& name, Node* parent, Color color) {
    Node* n = UiKit::Stretch(name, parent);
    UiKit::AddImage(n, "", color);
    return n;
}

void BuildExtraWordButton(Node* layer, MainController* mc, ExtraWord* extra) {
    Node* button = UiKit::Box("ExtraWordButton", layer, {96, 96}, {-255, -470});
    auto* set = button->AddComponent<eng::Canvas>();
    set->sortingLayerName = "UI";
    set->sortingOrder = 10;
    mc->extraword_set = eng::HandleOf(set);
    UiKit::AddImage(button, "circle", Color::FromRGBA8(40, 52, 96));
    Node* ring = UiKit::Stretch("Ring", button);
    auto* ringImage = UiKit::AddImage(ring, "ring", UiKit::Palette::Orange);
    ringImage->type = eng::Image::Type::Filled;
    ringImage->fillMethod = eng::Image::FillMethod::Radial360;
    ringImage->fillAmount = 0;
    ringImage->raycastTarget = false;
    mc->extraProgress = eng::HandleOf(ringImage);
    Node* rotate = UiKit::Stretch("PointRotate", button);
    UiKit::AddImage(UiKit::Box("Dot", rotate, {16, 16}, {0, 48}), "circle", Color::White())->raycastTarget = false;
    mc->pointRotate = rotate->handle();
    Node* idle = UiKit::Box("PointIdle", button, {16, 16}, {0, 48});
    UiKit::AddImage(idle, "circle", Color::White())->raycastTarget = false;
    mc->pointIdle = idle->handle();
    Node* content = UiKit::Stretch("Content", button);
    UiKit::Label("Text", content, UiKit::Tr("play_extra"), 20, {96, 40}, {}, Color::White());
    extra->content = content->handle();
    Node* claim = UiKit::Box("ImageClaim", button, {34, 34}, {36, 36});
    UiKit::AddImage(claim, "circle", UiKit::Palette::Red);
    UiKit::Label("Text", claim, "!", 24, {34, 34}, {}, Color::White());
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

    // Woken last, so that the board, the wheel and the drag input have started before the first set-up.
    Node* controller = Node::Create("MainController");
    controller->SetActive(false);
    auto* mc = controller->AddComponent<MainController>();
    mc->initOnStart = true;
    if (trivia) controller->AddComponent<MiniGameController>();

    Node* canvas = Node::Create("GameCanvas");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(camera);
    c->sortingLayerName = "UI";
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    scaler->matchWidthOrHeight = ResolutionFixed3D::CurrentCanvasMatch();  // a tall phone keeps the board's width
    scaler->maxAspect = ResolutionFixed3D::MAX_CANVAS_ASPECT;
    c->UpdateRootTransform();
    WheelView::Parts parts = WheelView::Build(canvas);
    Node* board = Node::Create("WordRegion", canvas);
    board->AddComponent<WordRegion>();
    mc->boardObject = board->handle();
    if (parts.pan) mc->wheelObject = parts.pan->node()->handle();

    // Extra words: the button and its ring, the bubble over the preview and the flying word.
    Node* play = Layer("PlayUI", "UI", 5);
    auto* extra = play->AddComponent<ExtraWord>();
    Node* bubble = UiKit::Box("ExistMessage", play, {300, 60}, {0, 50});
    UiKit::AddImage(bubble, "panel", UiKit::Palette::Orange);
    UiKit::Label("Text", bubble, "", 30, {300, 60}, {}, Color::White());
    bubble->SetActive(false);
    extra->existMessage = bubble->handle();
    Node* flying = UiKit::Box("EffectWord", play, {300, 60});
    UiKit::Label("Text", flying, "", 34, {300, 60}, {}, Color::White());
    flying->SetActive(false);
    extra->effectWord = flying->handle();
    BuildExtraWordButton(play, mc, extra);
    // Boosters (with the hint button), rockets, the squirrel and bees, compliments.
    BoosterViews::BuildAll(canvas, controller, board);
    if (!mc->hintButton) {
        auto* hint = UiKit::MakeButton("HintButton", play, UiKit::Tr("play_hint"), {110, 80}, {255, -470}, UiKit::Palette::Green, [] {
            if (WordRegion::instance) WordRegion::instance->HintClick();
        });
        mc->hintButton = hint->node()->handle();
    }

    // Header: the level, the coins and the way home.
    Node* header = Layer("Header", "UI2", 0);
    // The header caption is the level-name line ("Level n").
    mc->levelNameText2 = eng::HandleOf(UiKit::Label("Level", header, "", 40, {360, 70}, {0, 520}, Color::White()));
    UiKit::MakeButton("Back", header, UiKit::Tr("back"), {150, 64}, {-220, 520}, UiKit::Palette::Orange, [] {
        if (MainController::instance) MainController::instance->OnBackHome();
    });
    Node* coins = UiKit::Box("Coins", header, {170, 60}, {215, 520});
    UiKit::AddImage(coins, "panel", Color::FromRGBA8(40, 52, 96));
    Node* coinIcon = UiKit::Box("CoinIcon", coins, {44, 44}, {-55, 0});
    UiKit::AddImage(coinIcon, "coin");
    auto* coinLabel = coins->AddComponent<CoinLabel>();
    coinLabel->label = eng::HandleOf(UiKit::Label("Count", coins, "", 30, {110, 50}, {25, 0}, Color::White()));
    utils->posTargetGoldFly = coinIcon->handle();
    // The header keeps to the top edge, so a taller screen gives the board more room, not less.
    for (auto& child : header->children()) {
        child->anchorMin.y = child->anchorMax.y = 1;
        child->anchoredPosition.y -= 1136 / 2.f;
    }

    // Over the game: the input lock, the quick-break panel and the first-extra-word guide.
    Node* over = Layer("Overlay", "UI2", 5);
    Node* lock = Blocker("LockInputUI", over, Color(0, 0, 0, 0));
    mc->lockInputUI = lock->handle();
    Node* quick = Blocker("PanelRewardInter", over, Color(0, 0, 0, 0));
    mc->panelRewardInter = eng::HandleOf(quick->GetComponent<eng::Image>());
    Node* quickContent = UiKit::Box("Content", quick, {520, 200});
    UiKit::Label("Text", quickContent, l10n::Format(UiKit::Tr("play_quick_break_reward"), 5), 40, {520, 100}, {0, 40}, Color::White());
    mc->contentRewardInter = quickContent->handle();
    Node* star = UiKit::Box("StarPosition", quickContent, {60, 60}, {0, -50});
    UiKit::AddImage(star, "coin");
    mc->starPosition = star->handle();
    quick->SetActive(false);
    Node* guide = Blocker("ExtrawordDialogSuggest", over, Color(0, 0, 0, 0.6f));
    mc->textMessagerExtraWord =
        eng::HandleOf(UiKit::Label("Message", guide, "", 34, {560, 160}, {0, -20}, Color::White()));
    // Beside the button; the guide moves it to the button's height.
    Node* arrow = UiKit::Box("ArrowExtra", guide, {60, 60}, {-165, -380});
    UiKit::Label("Text", arrow, "<", 56, {60, 60}, {}, UiKit::Palette::Orange);
    mc->arrowExtra = arrow->handle();
    guide->AddComponent<eng::Button>()->onClick.Subscribe([] {
        if (MainController::instance) MainController::instance->CloseDialogExtraWordOnFirstWord();
    });
    guide->SetActive(false);
    mc->extrawordDialogSuggest = guide->handle();
    // The end-of-level dialog: the win opens it; its continue button starts the next level.
    if (Node* win = WinVeskoDialogView::BuildInto(nullptr))
        mc->winDialog = eng::HandleOf(win->GetComponent<WinVeskoDialog>());
    AutoPlayView::Build(canvas);  // idle unless the developer's auto-play switch is on
    controller->SetActive(true);
}

}  // namespace

void BuildPlayScene() { BuildGameplay(/*trivia*/ false); }

void BuildTriviaScene() { BuildGameplay(/*trivia*/ true); }

}  // namespace wv
