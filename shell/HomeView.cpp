#include "shell/HomeView.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "events/BrainMasterDialog.h"
#include "events/ButterflyGardenViews.h"
#include "events/EventButton.h"
#include "events/EventViews.h"
#include "events/PiggyBankDialog.h"
#include "events/SpinButtonHome.h"
#include "events/EventButton.h"
#include "events/EventViews.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ScreenRatio.h"
#include "foundation/MyButton.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shell/AnimComponents.h"
#include "shell/BackGroundController.h"
#include "shell/HomeController.h"
#include "shell/MoveAcornAnim.h"
#include "shell/ShellViews.h"
#include "shop/DailyShoppingReward.h"
#include "shop/ShopViews.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

const Color kSky = Color::FromRGBA8(46, 70, 140);
const Color kTile = Color::FromRGBA8(70, 98, 178);
const Color kPurple = Color::FromRGBA8(150, 92, 200);

using Action = void (HomeController::*)();

std::string Tx(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// A round-cornered tile with an icon and a caption (a text-table key) that calls `action` on the
// controller.
Node* Tile(Node* parent, const char* name, const char* icon, const char* captionKey, Vec2 pos, HomeController* home,
           Action action, Color color = kTile) {
    eng::Handle<HomeController> h = eng::HandleOf(home);
    eng::Button* b = UiKit::MakeButton(name, parent, "", {130, 130}, pos, color);
    if (action)
        b->onClick.Subscribe([h, action] {
            if (auto* c = h.get()) (c->*action)();
        });
    Node* n = b->node();
    UiKit::AddImage(UiKit::Box("Icon", n, {76, 76}, {0, 18}), icon)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", n, UiKit::Tr(captionKey), 22, {126, 34}, {0, -42}, Color::White()));
    return n;
}

// The header's tiles are smaller than the columns': their icons too.
void ShrinkIcon(Node* tile) {
    if (Node* icon = tile ? tile->Find("Icon") : nullptr) {
        icon->sizeDelta = {60, 60};
        icon->anchoredPosition = {0, 12};
    }
    if (Node* caption = tile ? tile->Find("Caption") : nullptr) caption->anchoredPosition = {0, -32};
}

// A small red badge at a tile's corner.
eng::Text* Badge(Node* tile, const char* text) {
    Node* b = UiKit::Box("Badge", tile, {44, 44}, {52, 52});
    UiKit::AddImage(b, "count_badge")->raycastTarget = false;
    return UiKit::Display(UiKit::Label("Text", b, text, 24, {40, 40}, {}, Color::White()));
}

// A lock cover over a tile: the same raised plate as the tiles, in slate, so a locked tile reads
// as a tile not open yet. It takes the tile's taps: they go to the tile's own handler, which tells
// the player when the tile opens.
Node* Lock(Node* parent, const char* name, Vec2 pos, std::function<void()> onTap) {
    Node* n = UiKit::Box(name, parent, {130, 130}, pos);
    UiKit::AddImage(n, "button", Color::FromRGBA8(104, 110, 146));
    auto* lock = UiKit::AddImage(UiKit::Box("Icon", n, {64, 64}, {0, 18}), "lock");
    lock->raycastTarget = false;
    lock->pixelsPerUnitMultiplier = 2;  // the padlock at half its drawn size
    lock->node()->AddComponent<NativeSizeImage>();
    auto* b = n->AddComponent<eng::Button>();
    b->onClick.Subscribe(std::move(onTap));
    return n;
}
}  // namespace

void HomeView::Build() {
    auto scene = ShellViews::BeginScene("HomeCanvas", kSky);
    // The home picture on the background object shows through.
    if (BackGroundController::Instance) scene.background->color = Color(1, 1, 1, 0);
    Node* root = scene.root;
    auto* home = root->AddComponent<HomeController>();
    home->sceneName = "Home";

    // Header.
    Node* header = UiKit::Box("Header", root, {640, 110}, {0, 505});
    Node* setting = Tile(header, "SettingButton", "settings", "setting_dialog_title", {-245, 0}, home, nullptr);
    setting->AddComponent<ButtonSetting>();
    setting->sizeDelta = {100, 100};
    ShrinkIcon(setting);
    home->newSetting = UiKit::Box("New", setting, {24, 24}, {40, 40})->handle();
    UiKit::AddImage(home->newSetting.get(), "count_badge");
    UiKit::Label("ScoreCaption", header, UiKit::Tr("home_score"), 22, {200, 30}, {0, 22}, ShellViews::Soft);
    home->score = eng::HandleOf(UiKit::Label("Score", header, "0", 38, {200, 48}, {0, -14}, ShellViews::Gold));
    home->profileButton =
        Tile(header, "ProfileButton", "profile", "profile", {245, 0}, home, &HomeController::OnProfileButtonClick)->handle();
    home->profileButton->sizeDelta = {100, 100};
    ShrinkIcon(home->profileButton.get());
    Node* quests = UiKit::Box("AchievementInHeader", root, {300, 50}, {0, 430});
    UiKit::AddImage(quests, "panel_small", kPurple);
    Node* questIcon = UiKit::Box("Icon", quests, {52, 52}, {-128, 4});
    UiKit::AddImage(questIcon, "quest")->raycastTarget = false;
    // Now and then the scroll gives a little wiggle.
    auto* wiggle = questIcon->AddComponent<AnimRotate>();
    wiggle->speed = 0.09f;
    wiggle->lstNewRotate = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -9, 9, -7, 7, -4, 4, 0};
    // Between the scroll and the clock: in capitals the word shrinks to this room.
    UiKit::Display(UiKit::Label("Caption", quests, Tx("home_quests"), 24, {88, 40}, {-57, 0}, Color::White()));
    quests->AddComponent<eng::Button>()->onClick.Subscribe([h = eng::HandleOf(home)] {
        if (h) h->OnQuestsClick();
    });
    home->textAchievementCountDown = eng::HandleOf(UiKit::Label("CountDown", quests, "", 22, {150, 40}, {80, 0}, ShellViews::Gold));
    // A small clock beside the time left, showing the time of day.
    Node* face = UiKit::Box("Clock", quests, {30, 30}, {6, 0});
    UiKit::AddImage(face, "circle", Color::White())->raycastTarget = false;
    auto* clock = face->AddComponent<RenderClockRealTimeNow>();
    auto hand = [face](const char* name, eng::Vec2 size, Color c) {
        Node* n = UiKit::Box(name, face, size);
        n->pivot = {0.5f, 0.f};
        UiKit::AddImage(n, "white", c)->raycastTarget = false;
        return n->handle();
    };
    clock->kim_gio = hand("HourHand", {4, 8}, UiKit::Palette::Body);
    clock->kim_phut = hand("MinuteHand", {3, 12}, kPurple);
    home->achievementInHearder = quests->handle();
    EventViews::BuildClaimBadge(quests, {146, 20});
    Node* guideQuest = UiKit::Box("GuideQuest", quests, {300, 60}, {0, -60});
    UiKit::AddImage(guideQuest, "panel_small", ShellViews::Gold);
    UiKit::Label("Text", guideQuest, UiKit::Tr("home_guide_quests"), 22, {290, 50}, {}, UiKit::Palette::Body);
    guideQuest->AddComponent<eng::Button>();
    home->guideQuest = eng::HandleOf(guideQuest->AddComponent<eng::CanvasGroup>());
    guideQuest->SetActive(false);

    // The coin balance, right of the quests.
    Node* coins = UiKit::Box("CurrencyBallance", root, {150, 50}, {235, 430});
    UiKit::AddImage(coins, "panel_small", Color::FromRGBA8(40, 52, 96));
    Node* coinIcon = UiKit::Box("CoinIcon", coins, {40, 40}, {-50, 0});
    UiKit::AddImage(coinIcon, "coin")->raycastTarget = false;
    eng::Text* coinText = UiKit::Label("Count", coins, "", 28, {96, 44}, {22, 0}, Color::White());
    coinText->node()->AddComponent<CurrencyBallance>()->imageGold = coinIcon->handle();
    // Rewards paid on home (weekday steps, quests) fly their coins to the balance.
    // They burst above the dialogs, 110 to 220 px around their source (home's own MoveAcornAnim).
    Node* utilsNode = Node::Create("MonoUtils");
    auto* utils = utilsNode->AddComponent<MonoUtils>();
    utils->posTargetGoldFly = coinIcon->handle();
    Node* burstNode = Node::Create("CoinBurst", utilsNode);
    UiKit::MakeCanvas(*burstNode, "EffectOnDialog", 5);
    auto* burst = burstNode->AddComponent<MoveAcornAnim>();
    burst->innerRadius = 110;
    burst->outerRadius = 220;
    utils->acornAnim = eng::HandleOf(burst);

    // The Black Friday sale, left of the quests, while its window is open.
    eng::Button* blackFriday = UiKit::MakeButton("BlackFridaySaleButton", root, "", {150, 46}, {-235, 421},
                                                 Color::FromRGBA8(30, 30, 36), [h = eng::HandleOf(home)] {
                                                     if (h) h->OnBlackFridayClick();
                                                 });
    UiKit::Label("Caption", blackFriday->node(), Tx("black_friday_button"), 18, {144, 22}, {0, 11}, ShellViews::Gold);
    home->timeBlackFridaySale =
        eng::HandleOf(UiKit::Label("Time", blackFriday->node(), "", 18, {144, 22}, {0, -11}, Color::White()));
    home->blackFridaySaleButton = blackFriday->node()->handle();
    blackFriday->node()->SetActive(false);

    // The starter kit and the special sale, under the header's ends while they run (their own
    // checks show them and bind their taps).
    auto saleEntry = [&](const char* name, const char* captionKey, Vec2 pos) {
        eng::Button* b = UiKit::MakeButton(name, root, "", {150, 46}, pos, Color::FromRGBA8(200, 40, 60), {});
        UiKit::Label("Caption", b->node(), Tx(captionKey), 18, {144, 22}, {0, 11}, Color::White());
        b->node()->SetActive(false);
        return b->node();
    };
    Node* starter = saleEntry("StarterSaleButton", "home_starter_sale", {-235, 367});
    home->starterSaleButton = starter->handle();
    home->timeStarterSale = eng::HandleOf(UiKit::Label("Time", starter, "", 18, {144, 22}, {0, -11}, ShellViews::Gold));
    Node* special = saleEntry("SpecialSaleButton", "home_special_sale", {235, 376});
    home->specialSaleButton = special->handle();
    home->titleSpecialSale = eng::HandleOf(special->Find("Caption")->GetComponent<eng::Text>());
    home->timeSpecialSale = eng::HandleOf(UiKit::Label("Time", special, "", 18, {144, 22}, {0, -11}, ShellViews::Gold));
    auto* specialIcon = UiKit::AddImage(UiKit::Box("Icon", special, {40, 40}, {-90, 0}), "");
    specialIcon->raycastTarget = false;
    home->iconSpecialSale = eng::HandleOf(specialIcon);

    // Middle: the date, the quotation.
    Node* middle = UiKit::Box("MiddleUI", root, {640, 420}, {0, 140});
    home->middleUI = eng::HandleOf(middle->AddComponent<eng::CanvasGroup>());
    auto* homeTitle = UiKit::Logo(UiKit::Label("Title", middle, UiKit::Tr("home_title"), 68, {440, 90}, {0, 170}, ShellViews::Gold));
    auto* titleAt = homeTitle->node()->AddComponent<PosBySCreen>();
    titleAt->normalPos = {0, 170};
    titleAt->ipXPos = titleAt->otherPos = {0, 200};
    auto* middleSize = middle->AddComponent<SizeByScreen>();
    middleSize->normalSize = {640, 420};
    middleSize->ipXSize = middleSize->otherSize = {640, 480};
    Node* quote = UiKit::Box("Quotes", middle, {320, 210}, {0, 10});
    // A night plate under the white quotation, so it reads over the bright sky and the rainbow.
    UiKit::AddImage(quote, "panel", Color{0.16f, 0.12f, 0.36f, 0.42f});
    home->quotesText = eng::HandleOf(UiKit::Label("Text", quote, "", 24, {300, 140}, {0, 20}, Color::White()));
    home->quotesAuthor =
        eng::HandleOf(UiKit::Label("Author", quote, "", 20, {300, 36}, {0, -75}, ShellViews::Soft, eng::TextAnchor::MiddleRight));
    home->quotesTransform = quote->handle();
    // Screens that keep the design's height have less room between the title and the events:
    // the quotation sits a little higher there.
    auto* lift = quote->AddComponent<ChangePosNotIpX>();
    lift->pos_them = 8;
    lift->cap_so_nhan = 1;

    // Left column: daily puzzle, VIP puzzle, lucky spin.
    Node* left = UiKit::Box("LeftUI", root, {150, 460}, {-235, -10});
    home->leftUI = left->handle();
    // The date is written on a blank calendar page: the month on its red band, the day below.
    Node* daily = Tile(left, "DailyButton", "calendar_page", "daily", {0, 160}, home, &HomeController::OnDailyPuzzleClick);
    daily->AddComponent<eng::Canvas>();
    home->monthText = eng::HandleOf(UiKit::Display(UiKit::Label("Month", daily, "", 15, {70, 18}, {0, 35}, Color::White())));
    home->dayText = eng::HandleOf(UiKit::Display(UiKit::Label("Day", daily, "", 28, {60, 34}, {0, 5}, UiKit::Palette::Body)));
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
    Node* dailyLock = Lock(left, "DailyLock", {0, 160}, [h = eng::HandleOf(home)] {
        if (h) h->OnDailyPuzzleClick();
    });
    home->lockMonthText = eng::HandleOf(UiKit::Label("Month", dailyLock, "", 20, {120, 26}, {0, -24}, ShellViews::Soft));
    home->lockDayText = eng::HandleOf(UiKit::Label("Day", dailyLock, "", 22, {120, 26}, {0, -48}, ShellViews::Soft));
    home->dailyLock = dailyLock->handle();

    eng::Handle<HomeController> h = eng::HandleOf(home);
    eng::Button* vip = UiKit::MakeButton("VipPuzzleButton", left, "", {130, 130}, {0, 15}, kPurple, [h] {
        if (h) h->OnClickSelectLevelVipPuzzle(true);
    });
    UiKit::AddImage(UiKit::Box("Icon", vip->node(), {76, 76}, {0, 18}), "crown")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", vip->node(), UiKit::Tr("home_vip"), 22, {126, 34}, {0, -42}, Color::White()));
    vip->node()->AddComponent<eng::Canvas>();
    home->btnVipPuzzle = vip->node()->handle();
    home->vipLock = Lock(left, "VipLock", {0, 15}, [h] {
        if (h) h->OnClickSelectLevelVipPuzzle(true);
    })->handle();
    Node* spin = Tile(left, "SpinHome", "spin", "spin", {0, -130}, home, &HomeController::ShowLuckySpinDialog);
    home->spinHome = spin->handle();
    // The badge of spins held, and a greyed wheel while offline (the press then explains).
    auto* spinButton = spin->AddComponent<SpinButtonHome>();
    if (Node* icon = spin->Find("Icon")) spinButton->on = icon->handle();
    Node* offline = UiKit::Box("Offline", spin, {64, 64}, {0, 16});
    UiKit::AddImage(offline, "spin", Color::FromRGBA8(120, 120, 130))->raycastTarget = false;
    offline->SetActive(false);
    spinButton->off = offline->handle();
    spinButton->numHint = eng::HandleOf(Badge(spin, ""));
    if (auto* b = spin->GetComponent<eng::Button>()) {
        b->onClick.Clear();
        b->onClick.Subscribe(spinButton->lifetime(), [s = eng::HandleOf(spinButton)] {
            if (s) s->OnSpinHomeButtonClick();
        });
    }
    home->spinAnim = eng::HandleOf(spin->AddComponent<eng::Animator>());
    spin->AddComponent<AnimScale>();  // a bump every few seconds draws the eye to the free spin

    // Right column: shop, chapters, word spelling, contact.
    Node* right = UiKit::Box("RightUI", root, {150, 460}, {235, -10});
    home->rightUI = right->handle();
    Node* shopTile = Tile(right, "ShopButton", "shop", "shop_title", {0, 160}, home, &HomeController::OnShopClick);
    ShopViews::MakeSaleEntry(shopTile);
    Tile(right, "LevelSelectButton", "chapters", "home_chapters", {0, 15}, home, &HomeController::OnOpenLevelSelectClick);
    Node* spelling = Tile(right, "SpellingButton", "spelling", "home_spelling", {0, -130}, home, &HomeController::ShowMiniGame);
    home->numQuizText = eng::HandleOf(Badge(spelling, "5"));
    home->buttonSpellingHome = spelling->handle();
    home->newGrammarQuiz = UiKit::Box("New", spelling, {20, 20}, {-52, 52})->handle();
    UiKit::AddImage(home->newGrammarQuiz.get(), "count_badge");

    // Events, between the columns: the day's weekday event and the piggy bank above, brain
    // master and the garden below. The weekday buttons share one place; only the running one shows.
    Node* events = UiKit::Box("EventsUI", root, {300, 340}, {0, -116});
    events->localScale = {0.92f, 0.92f, 1};
    for (TypeEvent t : {TypeEvent::COLLECT_LEAF, TypeEvent::COLLECT_KEY, TypeEvent::COLLECT_LETTER, TypeEvent::COLLECT_WORD}) {
        EventButton* b = EventViews::BuildEventButton(events, t);
        b->node()->anchoredPosition = {-75, 95};
        home->eventButtons.push_back(eng::HandleOf(b));
    }
    IconPiggyBank* piggy = EventViews::BuildIconPiggyBank(events);
    piggy->node()->anchoredPosition = {75, 95};
    piggy->node()->SetActive(false);
    home->iconPiggyBank = piggy->node()->handle();
    BrainMasterButton* brain = EventViews::BuildBrainMasterButton(events, [h] {
        if (h) h->ShowBrainMaster();
    });
    brain->node()->anchoredPosition = {-75, -75};
    brain->node()->SetActive(false);
    home->brainMasterButton = brain->node()->handle();
    ButtonButterGarden* garden = ButterflyGardenViews::BuildButton(events);
    garden->node()->anchoredPosition = {75, -75};
    garden->node()->SetActive(false);
    home->btnButterGarden = garden->node()->handle();

    // The trivia event, beside PLAY: shown only while the event runs (its own set-up decides);
    // a tap opens the event's hub.
    EventButton* trivia = EventViews::BuildEventButton(root, TypeEvent::MINIGAME);
    trivia->node()->anchoredPosition = {252, -290};
    trivia->node()->SetSize({120, 120});
    // A question mark in place of the gift icon: the spelling quiz already has the bulb.
    if (Node* icon = trivia->node()->Find("Icon")) {
        if (auto* img = icon->GetComponent<eng::Image>()) img->color = Color(1, 1, 1, 0);
        UiKit::Label("Mark", icon, "?", 64, {70, 70}, {}, kPurple)->fontStyle = eng::Text::FontStyle::Bold;
    }
    trivia->btn->onClick.Subscribe(trivia->lifetime(), [h = eng::HandleOf(home)] {
        if (h) h->OpenMiniGame();
    });
    trivia->node()->SetActive(false);
    home->triviaEventButton = eng::HandleOf(trivia);

    // The spelling quiz's event button, left of PLAY (English only; its own set-up decides): its
    // ring follows the levels to the next questions, and it counts the questions earned.
    EventButton* spellingEvent = EventViews::BuildEventButton(root, TypeEvent::WORDSPELLING);
    spellingEvent->node()->anchoredPosition = {-252, -290};
    spellingEvent->node()->SetSize({120, 120});
    if (Node* icon = spellingEvent->node()->Find("Icon"))
        if (auto* img = icon->GetComponent<eng::Image>()) img->sprite = "spelling";  // the quiz's one icon, as its home tile
    spellingEvent->node()->SetActive(false);
    home->eventButtons.push_back(eng::HandleOf(spellingEvent));

    // Bottom: play.
    Node* bottom = UiKit::Box("BottomUI", root, {640, 300}, {0, -390});
    home->bottomUI = bottom->handle();
    eng::Button* play = UiKit::MakeButton("PlayButton", bottom, "", {360, 130}, {0, 40}, UiKit::Palette::Green, [h] {
        if (h) h->OnPlayClick();
    });
    UiKit::Display(UiKit::Label("Caption", play->node(), UiKit::Tr("play"), 56, {340, 70}, {0, 16}, Color::White()));
    home->_textNumLevel = eng::HandleOf(UiKit::Label("Level", play->node(), "", 26, {340, 36}, {0, -38}, ShellViews::Soft));
    home->buttonPlayMain = play->node()->handle();
    // The play button breathes, and a shine crosses it now and then.
    auto* breathe = play->node()->AddComponent<ScaleObject>();
    breathe->scaleMore = 0.04f;
    breathe->timeScale = 0.7f;
    Node* shineClip = UiKit::Stretch("ShineClip", play->node());
    shineClip->AddComponent<eng::RectMask2D>();
    Node* shine = UiKit::Box("Shine", shineClip, {60, 170}, {-240, 0});
    shine->localRotation = -20;
    UiKit::AddImage(shine, "white", Color{1, 1, 1, 0.28f})->raycastTarget = false;
    auto* light = play->node()->AddComponent<EffectLight>();
    light->light = shine->handle();
    light->posStart = {-240, 0};
    light->posEnd = {240, 0};
    light->delayStart = 1.5f;
    light->repeatRate = 4;
    light->durationMove = 0.9f;
    home->btnContactUs = UiKit::MakeButton("ContactUs", bottom, UiKit::Tr("setting_dialog_contact_us"), {200, 56}, {-150, -90}, kTile, [h] {
        if (h) h->ContactUs();
    })->node()->handle();
    UiKit::MakeButton("Review", bottom, UiKit::Tr("home_rate_us"), {200, 56}, {150, -90}, kTile, [h] {
        if (h) h->ButtonReview();
    });

    // Tall phones keep the whole width; the header stays at the top and PLAY at the bottom.
    float half = 568;  // half the reference height
    // (The canvas already matches by the screen's class.)
    if (auto* scaler = root->GetComponent<eng::CanvasScaler>()) half = scaler->referenceResolution.y / 2;
    auto pin = [](Node* n, float anchorY, float shift) {
        n->anchorMin.y = n->anchorMax.y = anchorY;
        n->anchoredPosition.y += shift;
    };
    for (Node* n : {header, quests, coins, blackFriday->node(), starter, special}) pin(n, 1, -half);
    pin(bottom, 0, half);

    eng::Engine::Instance().AddRoot(std::move(scene.holder));
}
