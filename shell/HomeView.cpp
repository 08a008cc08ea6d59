#include "shell/HomeView.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/DialogController.h"
#include "foundation/UiKit.h"
#include "shell/HomeController.h"
#include "shell/ShellViews.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

const Color kSky = Color::FromRGBA8(46, 70, 140);
const Color kTile = Color::FromRGBA8(70, 98, 178);
const Color kPurple = Color::FromRGBA8(150, 92, 200);

using Action = void (HomeController::*)();

// A round-cornered tile with an icon and a caption (a text-table key) that calls `action` on the
// controller.
Node* Tile(Node* parent, const char* name, const char* icon, const char* captionKey, Vec2 pos, HomeController* home,
           Action action, Color color = kTile) {
    eng::Handle<HomeController> h = eng::HandleOf(home);
    eng::Button* b = UiKit::MakeButton(name, parent, "", {130, 130}, pos, color, [h, action] {
        if (auto* c = h.get()) (c->*action)();
    });
    Node* n = b->node();
    UiKit::AddImage(UiKit::Box("Icon", n, {64, 64}, {0, 16}), icon)->raycastTarget = false;
    UiKit::Label("Caption", n, UiKit::Tr(captionKey), 22, {126, 34}, {0, -42}, Color::White());
    return n;
}

// A small red badge at a tile's corner.
eng::Text* Badge(Node* tile, const char* text) {
    Node* b = UiKit::Box("Badge", tile, {44, 44}, {52, 52});
    UiKit::AddImage(b, "circle", UiKit::Palette::Red)->raycastTarget = false;
    return UiKit::Label("Text", b, text, 24, {40, 40}, {}, Color::White());
}

// A lock cover over a tile.
Node* Lock(Node* parent, const char* name, Vec2 pos) {
    Node* n = UiKit::Box(name, parent, {130, 130}, pos);
    UiKit::AddImage(n, "panel_small", Color::FromRGBA8(60, 64, 90));
    UiKit::AddImage(UiKit::Box("Icon", n, {56, 56}, {0, 18}), "lock", ShellViews::Soft)->raycastTarget = false;
    return n;
}
}  // namespace

void HomeView::Build() {
    auto scene = ShellViews::BeginScene("HomeCanvas", kSky);
    Node* root = scene.root;
    auto* home = root->AddComponent<HomeController>();
    home->sceneName = "Home";

    // Header.
    Node* header = UiKit::Box("Header", root, {640, 110}, {0, 505});
    Node* setting = Tile(header, "SettingButton", "gear", "setting_dialog_title", {-245, 0}, home, &HomeController::OnSettingClick);
    setting->sizeDelta = {100, 100};
    home->newSetting = UiKit::Box("New", setting, {24, 24}, {40, 40})->handle();
    UiKit::AddImage(home->newSetting.get(), "circle", UiKit::Palette::Red);
    UiKit::Label("ScoreCaption", header, UiKit::Tr("home_score"), 22, {200, 30}, {0, 22}, ShellViews::Soft);
    home->score = eng::HandleOf(UiKit::Label("Score", header, "0", 38, {200, 48}, {0, -14}, ShellViews::Gold));
    home->profileButton =
        Tile(header, "ProfileButton", "heart", "profile", {245, 0}, home, &HomeController::OnProfileButtonClick)->handle();
    home->profileButton->sizeDelta = {100, 100};
    Node* quests = UiKit::Box("AchievementInHeader", root, {300, 50}, {0, 430});
    UiKit::AddImage(quests, "panel_small", kPurple);
    UiKit::Label("Caption", quests, UiKit::Tr("setting_dialog_quest_button"), 24, {140, 40}, {-60, 0}, Color::White());
    home->textAchievementCountDown = eng::HandleOf(UiKit::Label("CountDown", quests, "", 22, {150, 40}, {70, 0}, ShellViews::Gold));
    home->achievementInHearder = quests->handle();
    Node* guideQuest = UiKit::Box("GuideQuest", quests, {300, 60}, {0, -60});
    UiKit::AddImage(guideQuest, "panel_small", ShellViews::Gold);
    UiKit::Label("Text", guideQuest, UiKit::Tr("home_guide_quests"), 22, {290, 50}, {}, UiKit::Palette::Body);
    guideQuest->AddComponent<eng::Button>();
    home->guideQuest = eng::HandleOf(guideQuest->AddComponent<eng::CanvasGroup>());
    guideQuest->SetActive(false);

    // Middle: the date, the quotation.
    Node* middle = UiKit::Box("MiddleUI", root, {640, 420}, {0, 140});
    home->middleUI = eng::HandleOf(middle->AddComponent<eng::CanvasGroup>());
    UiKit::Label("Title", middle, UiKit::Tr("home_title"), 64, {420, 90}, {0, 170}, ShellViews::Gold)->fontStyle = eng::Text::FontStyle::Bold;
    Node* quote = UiKit::Box("Quotes", middle, {320, 210}, {0, 10});
    UiKit::AddImage(quote, "panel", Color{1, 1, 1, .12f});
    home->quotesText = eng::HandleOf(UiKit::Label("Text", quote, "", 24, {300, 140}, {0, 20}, Color::White()));
    home->quotesAuthor =
        eng::HandleOf(UiKit::Label("Author", quote, "", 20, {300, 36}, {0, -75}, ShellViews::Soft, eng::TextAnchor::MiddleRight));
    home->quotesTransform = quote->handle();

    // Left column: daily puzzle, VIP puzzle, lucky spin.
    Node* left = UiKit::Box("LeftUI", root, {150, 460}, {-235, -10});
    home->leftUI = left->handle();
    Node* daily = Tile(left, "DailyButton", "star", "daily", {0, 160}, home, &HomeController::OnDailyPuzzleClick);
    daily->AddComponent<eng::Canvas>();
    home->monthText = eng::HandleOf(UiKit::Label("Month", daily, "", 20, {100, 26}, {0, 46}, ShellViews::Gold));
    home->dayText = eng::HandleOf(UiKit::Label("Day", daily, "", 26, {60, 30}, {0, 16}, Color::White()));
    home->btnDaily = daily->handle();
    Node* guide = UiKit::Box("GuideDaily", left, {220, 60}, {150, 210});
    UiKit::AddImage(guide, "panel_small", ShellViews::Gold);
    UiKit::Label("Text", guide, UiKit::Tr("home_guide_daily"), 20, {210, 50}, {}, UiKit::Palette::Body);
    guide->AddComponent<eng::Button>()->onClick.Subscribe([h = eng::HandleOf(home)] {
        if (h) h->CloseGuideDaily();
    });
    guide->SetActive(false);
    home->guideDaily = guide->handle();
    Node* arrow = UiKit::Box("ArrowGuideDaily", left, {50, 50}, {80, 160});
    UiKit::AddImage(arrow, "arrow", ShellViews::Gold)->raycastTarget = false;
    arrow->SetActive(false);
    home->arrowGuideDaily = arrow->handle();
    Node* dailyLock = Lock(left, "DailyLock", {0, 160});
    home->lockMonthText = eng::HandleOf(UiKit::Label("Month", dailyLock, "", 20, {120, 26}, {0, -24}, ShellViews::Soft));
    home->lockDayText = eng::HandleOf(UiKit::Label("Day", dailyLock, "", 22, {120, 26}, {0, -48}, ShellViews::Soft));
    home->dailyLock = dailyLock->handle();

    eng::Handle<HomeController> h = eng::HandleOf(home);
    eng::Button* vip = UiKit::MakeButton("VipPuzzleButton", left, "", {130, 130}, {0, 15}, kPurple, [h] {
        if (h) h->OnClickSelectLevelVipPuzzle(true);
    });
    UiKit::AddImage(UiKit::Box("Icon", vip->node(), {64, 64}, {0, 16}), "gift")->raycastTarget = false;
    UiKit::Label("Caption", vip->node(), UiKit::Tr("home_vip"), 22, {126, 34}, {0, -42}, Color::White());
    vip->node()->AddComponent<eng::Canvas>();
    home->btnVipPuzzle = vip->node()->handle();
    home->vipLock = Lock(left, "VipLock", {0, 15})->handle();
    Node* spin = Tile(left, "SpinHome", "circle", "spin", {0, -130}, home, &HomeController::ShowLuckySpinDialog);
    home->spinHome = spin->handle();
    home->spinAnim = eng::HandleOf(spin->AddComponent<eng::Animator>());

    // Right column: shop, chapters, word spelling, contact.
    Node* right = UiKit::Box("RightUI", root, {150, 460}, {235, -10});
    home->rightUI = right->handle();
    Tile(right, "ShopButton", "coin", "shop_title", {0, 160}, home, &HomeController::OnShopClick);
    Tile(right, "LevelSelectButton", "arrow", "home_chapters", {0, 15}, home, &HomeController::OnOpenLevelSelectClick);
    Node* spelling = Tile(right, "SpellingButton", "bulb", "home_spelling", {0, -130}, home, &HomeController::ShowMiniGame);
    home->numQuizText = eng::HandleOf(Badge(spelling, "5"));
    home->buttonSpellingHome = spelling->handle();
    home->newGrammarQuiz = UiKit::Box("New", spelling, {20, 20}, {-52, 52})->handle();
    UiKit::AddImage(home->newGrammarQuiz.get(), "circle", ShellViews::Gold);

    // Bottom: play.
    Node* bottom = UiKit::Box("BottomUI", root, {640, 300}, {0, -390});
    home->bottomUI = bottom->handle();
    eng::Button* play = UiKit::MakeButton("PlayButton", bottom, "", {360, 130}, {0, 40}, UiKit::Palette::Green, [h] {
        if (h) h->OnPlayClick();
    });
    UiKit::Label("Caption", play->node(), UiKit::Tr("play"), 52, {340, 70}, {0, 14}, Color::White())->fontStyle = eng::Text::FontStyle::Bold;
    home->_textNumLevel = eng::HandleOf(UiKit::Label("Level", play->node(), "", 26, {340, 36}, {0, -38}, ShellViews::Soft));
    home->buttonPlayMain = play->node()->handle();
    home->btnContactUs = UiKit::MakeButton("ContactUs", bottom, UiKit::Tr("setting_dialog_contact_us"), {200, 56}, {-150, -90}, kTile, [h] {
        if (h) h->ContactUs();
    })->node()->handle();
    UiKit::MakeButton("Review", bottom, UiKit::Tr("home_rate_us"), {200, 56}, {150, -90}, kTile, [h] {
        if (h) h->ButtonReview();
    });

    eng::Engine::Instance().AddRoot(std::move(scene.holder));
}
