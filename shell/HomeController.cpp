/*
 * Runs the home screen: Start moves the level cursor to the newest level, fills the labels,
 * decides which event, sale and guide elements show, and starts the repeating timers. After that
 * the click methods open dialogs or load scenes, while one-second ticks refresh the sale and quest
 * countdowns. What shows depends mostly on saved preferences, the level reached and the foundation
 * singletons, which are tested for null nearly everywhere. Two members tie the methods together:
 * isGuideShowing keeps the daily and quest guides from appearing together, and canClick blocks
 * quick repeated taps. The order inside Start matters, because several steps read one-time flags
 * that later steps clear.
 */
#include "shell/HomeController.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/BrainMasterDialog.h"
#include "events/ButterflyGardenViews.h"
#include "events/EventButton.h"
#include "events/LuckySpinDialog.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Music.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/NotifyController.h"
#include "modes/DailyChallengeController.h"
#include "modes/VipPuzzleController.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "puzzle/WordListController.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/DialogControllerNew.h"
#include "shell/ExternalLinks.h"
#include "shell/HomeQuotes.h"
#include "shell/Loading.h"
#include "shell/MemoryManager.h"
#include "shell/PlatformPromptDialogs.h"
#include "shell/PlatformPrompts.h"
#include "shop/IAPSaleManager.h"
#include "shop/PlacementIAP.h"
#include "shop/ProductCatalogue.h"

namespace {
constexpr int kGameplayScene = 2, kLevelSelectScene = 3, kVipLevelSelectScene = 6;
constexpr int kNumDailyLevelsEnglish = 3866;
// The first value is a marker, not a count: Start looks for exactly -5 and replaces it with 3, so
// the grant cannot repeat unless the marker is written again.
constexpr int kSpecialSpinsNever = -5, kSpecialSpinsGranted = 3;
constexpr WordSpellingDialogStatus kSpellingMain = WordSpellingDialogStatus::MAIN,
                                   kSpellingGuide = WordSpellingDialogStatus::GUILDE;
// Text-table rows of the short month names.
const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may2", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// Tolerates an unset or expired handle, so callers need no check of their own for optional scene
// elements.
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}
void PlayButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
void ShowToast(const std::string& msg) {
    if (Toast::instance) Toast::instance->ShowMessage(msg, 1.5f);
}
void Open(DialogType type) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}
ConfigController* Config() { return ConfigController::instance; }
int LevelMaxReached() { return Config() ? Config()->levelMaxReached : 0; }

// The placement's numeric value is used as the row index, so the enum and the catalogue's rows
// must stay in the same order. An index past the last row sends nothing.
void ViewItem(PlacementIAP placement) {
    auto* fa = FirebaseAnalyticsController::instance;
    auto rows = ProductCatalogue::Placements();
    size_t i = size_t(placement);
    if (!fa || i >= rows.size()) return;
    const auto& row = rows[i];
    fa->ViewItem(ProductCatalogue::ProductId(row.suffix), std::string(row.nameItem), std::string(row.promotion), "button");
}

std::string MonthName(int month) { return DailyChallengeController::GetMonthName(month); }

// Changes the letters a to z and leaves other bytes as they are, which keeps multi-byte UTF-8 text
// intact: "déc" becomes "DéC".
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool SaleRuns(DialogType type) { return IAPSaleManager::Instance && IAPSaleManager::Instance->CheckTimeShowSale(type); }
AssetBundleController* Store() { return AssetBundleController::Instance(); }
bool StarterPacksLeft() { return CUtils::GetNumCanBuySalePack("start_pack") > 0; }
}  // namespace

// The quotation rows are chosen by the language at construction; a later language change does not
// replace them in this object.
HomeController::HomeController() : randomQuotes(HomeQuotes::Rows(LanguageControl::CurrentId())) {}

void HomeController::Awake() {
    BaseController::Awake();
    // The base Awake can leave this object destroyed; returning here keeps such an object from
    // becoming the instance.
    if (destroyed()) return;
    instance = this;
}

void HomeController::OnDestroy() {
    BaseController::OnDestroy();
    CancelInvoke("RunTimeIAP");
    CancelInvoke("CountTime");
    if (Config()) Config()->IsFirstHome = false;
    if (auto* store = Store()) store->ShowHideBGHome(false);
    // Cleared only while it still points here, so a newer home screen that has already registered
    // itself is not wiped out by the old one going away.
    if (instance == this) instance = nullptr;
}

int HomeController::LevelShown() const { return LevelMaxReached() + 1; }
// LevelShown is one-based and the comparison is strict, so the level equal to DAILY_OPEN_ABOVE is
// still locked and the next one opens the daily puzzle.
bool HomeController::IsDailyUnlocked() const { return LevelShown() > DAILY_OPEN_ABOVE; }

// ShowDailyButton must run before ShowQuestsHeader, so the daily guide wins when both are due, and
// before the mini-game return flag is cleared further down, because it reads that flag itself.
void HomeController::Start() {
    BaseController::Start();
    ConfigController* config = Config();
    // 2. The cursor stands on the newest level.
    ConfigController::CurrentWorld(ConfigController::UnlockedWorld());
    ConfigController::CurrentSubWorld(ConfigController::UnlockedSubWorld());
    ConfigController::CurrentLevel(ConfigController::UnlockedLevel());
    // Holds the daily index inside the list: with 3866 levels the last index is 3865, and anything
    // higher is pulled back to it.
    if (Prefs::currentLevelDaily() >= kNumDailyLevelsEnglish) Prefs::currentLevelDaily(kNumDailyLevelsEnglish - 1);
    // 3.
    CheckTurnOnATT();
    // 4.
    if (auto* n = btnButterGarden.get())
        if (auto* garden = n->GetComponent<ButtonButterGarden>()) garden->UpdateUIButterGarden();
    if (auto* store = Store()) store->ShowHideBGHome(true);
    if (auto* bg = BackGroundController::Instance) bg->ClearEffectBackground();
    if (config) config->playMode = PlayMode::MAIN;
    // 5.-7.
    SetText(_textNumLevel, l10n::Format(UiKit::Tr("home_level"), (config ? config->GetLevelCurrent() : 0) + 1));
    SetActive(quotesTransform, true);
    if (!randomQuotes.empty()) {
        const auto& q = randomQuotes[size_t(eng::Random::Range(0, int(randomQuotes.size())))];
        SetText(quotesText, q.first);
        SetText(quotesAuthor, "- " + q.second);
    }
    SetText(score, std::to_string(CUtils::GetScoreUser()));
    // 8.-9.
    if (DialogControllerNew::instance && DialogControllerNew::instance->CheckForNewDay_2(1))
        Prefs::IsCanEarnStarShopNewDay(true);
    eng::DateTime now = eng::Clock::Now();
    SetText(dayText, now.Format("dd"));
    // Month numbers start at 1 and the array at 0, so March, month 3, reads kMonths[2], "mar".
    SetText(monthText, Upper(UiKit::Tr(kMonths[now.Month() - 1])));
    // 10.
    ShowDailyButton();
    // 11.
    if (config && config->GetLevelCurrent() >= SPECIAL_SPINS_FROM_INDEX && Prefs::NumSpinSpecial() == kSpecialSpinsNever)
        Prefs::NumSpinSpecial(kSpecialSpinsGranted);
    // 12.
    ShowQuestsHeader();
    // 13.
    if (WordListController::Instance) WordListController::Instance->InitExtraWordProcess();
    DectectShowBanner();
    if (config && config->IsNewUser && GameAnalyticsController::instance)
        GameAnalyticsController::instance->SendFirstTimeClickPlay();
    // 14.-18.
    CheckSaleIAP();
    // Read once into a local because the flag is cleared a few lines below. Coming back from a
    // mini-game skips the piggy bank check and reopens the mini-game dialog instead.
    bool backFromMiniGame = Prefs::IsBackFromMiniGame();
    if (!backFromMiniGame) CheckOpenPiggyBank();
    UpdateStateMiniGame();
    SetActive(newSetting, !Prefs::NewSetting());
    if (backFromMiniGame) {
        Open(DialogType::MiniGame);
        Prefs::IsBackFromMiniGame(false);
    }
    // 19. Install-quest notices (the dialog manager allows none of them on this platform).
    if (auto* dc = DialogController::instance)
        for (NotifyType type : {NotifyType::QUEST_INSTALL_QAB, NotifyType::QUEST_INSTALL_QEJ, NotifyType::QUEST_INSTALL_QLO,
                                NotifyType::QUEST_INSTALL_QUN})
            if (dc->CheckShowNotifyQuest(type) && !dc->GetAchievementDialog() && NotifyController::Instance)
                NotifyController::Instance->Show(DialogController::MessageNotify[size_t(type)],
                                                 NotifyController::Instance->iconQuest, "Go", [] {
                                                     // Runs when the notice is tapped, up to some seconds
                                                     // later, so it looks again for an achievement dialog
                                                     // that may have opened in the meantime.
                                                     auto* d = DialogController::instance;
                                                     if (d && !d->GetAchievementDialog()) Open(DialogType::AchivementDialog);
                                                 }, 5.f);
    // 20.
    auto* db = RealtimeDBController::Instance;
    if (db) db->PushRetention();
    // A one-time flag: it is cleared even when there is no database controller, so the post is not
    // attempted again for this flag.
    if (config && config->HasShowATT) {
        if (db) db->PostATTTracking();
        config->HasShowATT = false;
    }
    // 21.-23.
    CheckUnlockEvent();
    if (Music::instance) {
        Music::instance->SetSceneTrack("sounds/music_home");
        Music::instance->PlayVipMussic();
    }
    CheckShowVipBlock();
    // 24.
    if (auto* bg = BackGroundController::Instance) bg->FetchBg();
    if (auto* store = Store()) {
        store->CleanMemoryVipBG();
        store->FetchBannerSale();
    }
    // 25.
    for (auto& b : eventButtons)
        if (auto* button = b.get()) button->Init(false, 0);
    if (auto* trivia = triviaEventButton.get()) trivia->Init(false, 0);
    // Brought up to date on entry too, so the ring does not wait for the next claim or reset.
    if (auto* n = brainMasterButton.get())
        if (auto* brain = n->GetComponent<BrainMasterButton>()) brain->InitStart();
    // 26.
    if (config && config->AddSpinFreeNewDay && CUtils::IsFirstShowSpin()) {
        // Cleared before the claim is tried, so a refused claim is not repeated on the next visit
        // to the home screen.
        config->AddSpinFreeNewDay = false;
        // True means a spin was really added, so the earning event and the spin label update
        // happen only then.
        if (CheckClaimFreeToDay()) {
            if (auto* fa = FirebaseAnalyticsController::instance)
                fa->EarnVirtualCurrency(VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::DAILY_SPIN,
                                        FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                        FirebaseAnalyticsController::GetCurrentLevelName(), "");
            if (auto* spin = DialogController::instance ? DialogController::instance->GetLuckySpinDialog() : nullptr)
                spin->UpLabelSpin(false);
        }
    }
    // 27.-28.
    if (bonusGiftButton) {
        // The button can be hidden here but is never turned on. A missing AdsController does not
        // count as capped, so then the level alone decides.
        bool capped = AdsController::instance && !AdsController::instance->CheckCappingDailyBonusComeback();
        if (LevelShown() < BONUS_GIFT_FROM || capped) bonusGiftButton->SetActive(false);
    }
    ShowBlackFridayButton();
    LoadAnimSpin();
    AnimationShowUIHome(0.5f);
    // A tracking reward still owed waits for the home screen's own dialogs to close.
    if (AllowTrackingDialog::RewardOwed())
        InvokeRepeating("OfferTracking", 2, 2, [this] {
            // Tries every two seconds and stops once nothing is owed or the offer has gone
            // through. The owed test comes first, so OfferReward is not called after the reward
            // has been settled elsewhere.
            if (!AllowTrackingDialog::RewardOwed() || AllowTrackingDialog::OfferReward()) CancelInvoke("OfferTracking");
        });
}

// Acts once after the player was sent to the system settings for the tracking permission: it
// records the answer found now, then drops the flag. A missing RequestATTracking instance counts
// as not allowed.
void HomeController::CheckTurnOnATT() {
    if (!CUtils::GetToSettingATT()) return;
    bool allowed = RequestATTracking::Instance && RequestATTracking::Instance->IsAllowed();
    if (allowed) {
        SaveDataATT(true);
        if (Config()) Config()->HasRewardATT = true;
    } else {
        SaveDataATT(false);
    }
    CUtils::SetToSettingATT(false);
}

// Updates an existing record and never creates one; with nothing stored there is also nothing to
// post. The record is written back before the post is made.
void HomeController::SaveDataATT(bool allowed) {
    std::string stored = CUtils::GetDataATT();
    if (stored.empty()) return;
    auto data = DataATT::FromJson(stored);
    if (!data) return;  // a broken record stays as it is
    data->allowInSetting = allowed;
    CUtils::SetDataATT(data->ToJson());
    if (RealtimeDBController::Instance) RealtimeDBController::Instance->PostATTTracking();
}

// Shop, remove-ads and sale dialogs take precedence: while one of them is open, ShowDailyButton
// does not start the comeback check.
bool HomeController::PriorityDialogOpen() const {
    auto* dc = DialogController::instance;
    return dc && (dc->GetShopDialog() || dc->GetRemoveAdsDialog() || dc->GetSaleIAPDialog());
}

void HomeController::ComebackCheck() {
    if (DialogControllerNew::instance) DialogControllerNew::instance->CheckComeBackReadyStart();
}

// Has three outcomes: unlocked with the guide still unseen shows the guide, unlocked otherwise
// runs the comeback check, and locked shows the lock with today's date. The comeback check is
// skipped after a mini-game and while a priority dialog is open.
void HomeController::ShowDailyButton() {
    bool backFromMiniGame = Prefs::IsBackFromMiniGame();
    eng::DateTime now = eng::Clock::Now();
    if (IsDailyUnlocked()) {
        SetActive(btnDaily, true);
        SetActive(dailyLock, false);
        if (!Prefs::isShowGuideDaily() && !isGuideShowing) {
            isGuideShowing = true;
            // Moves the button to the "UI2" sorting layer for the time of the guide;
            // CloseGuideDaily puts it back on "UI".
            if (btnDaily)
                if (auto* c = btnDaily->GetComponent<eng::Canvas>()) c->sortingLayerName = "UI2";
            SetActive(guideDaily, true);
            SetActive(arrowGuideDaily, true);
            SetActive(quotesTransform, false);  // the guide's bubble takes the quotation's place
            // Saved as soon as the guide appears, not when it is closed, so leaving the screen in
            // the middle of it does not bring it back.
            Prefs::isShowGuideDaily(true);
        } else if (!backFromMiniGame) {
            if (PriorityDialogOpen()) {
                MyLog::Log("Game Show IAP Game Not Show Daily bonus");
            } else {
                ComebackCheck();
                SetActive(btnDaily, true);
            }
        }
        return;
    }
    SetActive(dailyLock, true);
    SetActive(btnDaily, false);
    SetText(lockMonthText, MonthName(now.Month()));
    SetText(lockDayText, std::to_string(now.Day()));
    if (backFromMiniGame) return;
    if (PriorityDialogOpen()) MyLog::Log("Game Show IAP Game Not Show Daily bonus");
    else ComebackCheck();
}

void HomeController::ShowQuestsHeader() {
    if (LevelShown() <= QUESTS_OPEN_ABOVE) {
        SetActive(achievementInHearder, false);
        return;
    }
    SetActive(achievementInHearder, true);
    bool dialogOpen = DialogController::instance && DialogController::instance->IsDialogShowing();
    // The quest guide needs a clear screen: no open dialog and no other guide. When it is held
    // back its preference stays unset, so a later visit can still show it.
    if (!CUtils::GetIsShowFirstGuildeQuest() && !dialogOpen && !isGuideShowing) {
        isGuideShowing = true;
        if (auto* g = guideQuest.get()) {
            g->node()->SetActive(true);
            g->alpha = 0;
            eng::Tweens::Float(eng::TargetOf(g), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, 0.5f);
            if (auto* b = g->node()->GetComponent<eng::Button>()) {
                // The click keeps a handle and tests it at the time of the tap, since the guide
                // may be gone by then.
                eng::Handle<eng::CanvasGroup> guide = guideQuest;
                b->onClick.Subscribe(lifetime(), [guide] {
                    if (guide) guide->node()->SetActive(false);
                });
            }
        }
        if (auto* header = achievementInHearder.get()) {
            // An own canvas with overrideSorting lets the header take its own place in the drawing
            // order, 12 on the "UI" layer, apart from its parent. An existing canvas is reused.
            auto* c = header->GetComponent<eng::Canvas>();
            if (!c) c = header->AddComponent<eng::Canvas>();
            c->overrideSorting = true;
            c->sortingLayerName = "UI";
            c->sortingOrder = 12;
        }
        CUtils::SetIsShowFirstGuildeQuest(true);
    }
    if (auto* quests = AchievementController::Instance) quests->UpdateNumAchievement();
    // Starts at once and repeats each second. OnDestroy cancels it by this name, so the two
    // strings must match.
    InvokeRepeating("CountTime", 0, 1, [this] { CountTime(); });
}

void HomeController::CountTime() {
    if (auto* quests = AchievementController::Instance) SetText(textAchievementCountDown, quests->TimeRefreshQuest);
}

// Sets the opening state of the sale buttons, then hands over to RunTimeIAP. The starter button is
// turned on here and the tick can only hide it, while the special sale button can go either way in
// the tick.
void HomeController::CheckSaleIAP() {
    if (SaleRuns(DialogType::SaleStarterKit) && StarterPacksLeft()) SetActive(starterSaleButton, true);
    auto* dcn = DialogControllerNew::instance;
    bool special = dcn && dcn->IsHasSpecialEvent();
    bool specialTime = dcn && dcn->CheckTimeShowSale(DialogType::SaleSpecial);
    if (special && specialTime) {
        // An empty icon name means the art is not there yet: the button stays hidden and
        // RunTimeIAP asks again each second.
        std::string icon = Store() ? Store()->GetIconSpecialSale() : "";
        if (auto* img = iconSpecialSale.get()) img->sprite = icon;
        SetActive(specialSaleButton, !icon.empty());
    } else {
        SetActive(specialSaleButton, false);
    }
    // On weak devices the sale's name is written as text from the saved banner settings. Settings
    // that do not parse, or lack "eventName", give an empty title.
    if (MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow()) {
        std::string name;
        if (auto j = eng::JsonParse(Prefs::BannerSaleConfig(), "BannerSaleConfig")) name = eng::JsonGet<std::string>(*j, "eventName", "");
        SetText(titleSpecialSale, name);
    }
    InvokeRepeating("RunTimeIAP", 0, 1, [this] { RunTimeIAP(); });
    if (auto* b = specialSaleButton.get())
        if (auto* btn = b->GetComponent<eng::Button>()) {
            // Removes earlier listeners first, so setting the button up again does not make one
            // tap open the dialog twice.
            btn->onClick.Clear();
            btn->onClick.Subscribe(lifetime(), [] {
                ViewItem(PlacementIAP::SALE_SPECIAL_IN_DIALOG);
                Open(DialogType::SaleSpecial);
            });
        }
    if (auto* b = starterSaleButton.get())
        if (auto* btn = b->GetComponent<eng::Button>()) {
            btn->onClick.Clear();
            btn->onClick.Subscribe(lifetime(), [] {
                ViewItem(PlacementIAP::PACK1);
                Open(DialogType::SaleStarterKit);
            });
        }
}

// Shown only inside the sale's window; its label counts down to the sale's end.
void HomeController::ShowBlackFridayButton() {
    // No DialogControllerNew is treated as a closed sale, which hides the button.
    auto* dcn = DialogControllerNew::instance;
    bool open = dcn && dcn->CheckCanShowBlackFridaySale();
    SetActive(blackFridaySaleButton, open);
    if (open) SetText(timeBlackFridaySale, DialogControllerNew::GetBlackFridaySaleTimeRemaining());
}

void HomeController::OnBlackFridayClick() {
    PlayButtonSound();
    Open(DialogType::BlackFridaySale);
}

// Runs each second from CheckSaleIAP to move the countdowns on and hide sales that have ended
// while the player stays on the home screen.
void HomeController::RunTimeIAP() {
    auto* dcn = DialogControllerNew::instance;
    if (dcn && dcn->CheckTimeShowSale(DialogType::SaleSpecial)) {
        SetText(timeSpecialSale, dcn->TextTimeSpecialSaleShort());
        auto* img = iconSpecialSale.get();
        // Fetches the icon only while it is empty, so one that has been set is not replaced by
        // later ticks.
        if (img && img->sprite.empty() && Store()) img->sprite = Store()->GetIconSpecialSale();
        // A sale without its downloaded icon waits hidden for a later tick.
        SetActive(specialSaleButton, !img || !img->sprite.empty());
        if (img) img->SetNativeSize();
    } else {
        SetActive(specialSaleButton, false);
    }
    // Rechecked only while the button is visible, so the tick can close this sale but cannot open
    // it; opening is left to Start.
    if (blackFridaySaleButton && blackFridaySaleButton->activeSelf()) ShowBlackFridayButton();
    if (SaleRuns(DialogType::SaleStarterKit) && StarterPacksLeft()) {
        if (auto* sales = IAPSaleManager::Instance) SetText(timeStarterSale, sales->TextTimeStaterSale);
    } else {
        SetActive(starterSaleButton, false);
    }
}

// Ending a finished event comes before the check for a first opening, so the state read below is
// the one left by both. The event is ended when it was opened, was full once, and its sale no
// longer runs.
void HomeController::CheckOpenPiggyBank() {
    if (CUtils::GetOpenEventPiggyBank() && CUtils::GetFirstFullPiggyBank() && !SaleRuns(DialogType::piggyBankDialog)) {
        MyLog::Log("EndEvent");
        PiggyBank::EndEventPiggyBank();
    }
    PiggyBank::CheckOpenFirstPiggyBank();
    bool open = PiggyBank::IsPiggyBankOpen();
    int goldStart = PiggyBank::GetPiggyBankData().goldStart;
    // The intro is due while the bank still holds exactly its starting gold and has never been
    // opened; any coins added since then rule it out.
    if (open && Prefs::NumberCointPiggyBankEvent() == goldStart && CUtils::GetNumOpenPiggyBank() == 0 && Config())
        Config()->IsShowIntroPiggyBank = true;
    if (auto* icon = iconPiggyBank ? iconPiggyBank->GetComponent<IconPiggyBank>() : nullptr) icon->CheckShow();
}

// Past the last level the mini-game's button disappears and the event is locked. Otherwise a fifth
// played round resets the counter and sets the lock, and the lock test below then hides the badge
// in the same call.
void HomeController::UpdateStateMiniGame() {
    int level = Prefs::CurrentWordSpellingLevel();
    if (level > WORD_SPELLING_LAST) {
        SetActive(buttonSpellingHome, false);
        Prefs::NumWordSpellingEventsPlayed(0);
        Prefs::WordSpellingEventsIsLock(true);
        return;
    }
    if (Prefs::NumWordSpellingEventsPlayed() > 4) {
        Prefs::NumWordSpellingEventsPlayed(0);
        Prefs::WordSpellingEventsIsLock(true);
    }
    eng::Node* badge = numQuizText ? numQuizText->node()->parent() : nullptr;
    if (Prefs::WordSpellingEventsIsLock()) {
        if (badge) badge->SetActive(false);
        return;
    }
    if (badge) badge->SetActive(true);
    int played = Prefs::NumWordSpellingEventsPlayed();
    // Rounds left, at most five, and fewer near the end of the levels. At level 100 with 2 played,
    // 111 is above 4, so 5 - 2 = 3 are left; at level 208 with none played, 211 - 208 gives 3.
    int left = 211 - level > 4 ? 5 - played : 211 - level - played;
    SetText(numQuizText, std::to_string(left));
}

// Closes the click gate and opens it after CLICK_COOLDOWN. Callers must test canClick themselves,
// because this does not.
void HomeController::Debounce() {
    canClick = false;
    Timer::Schedule(this, CLICK_COOLDOWN, [this] { canClick = true; });
}

void HomeController::OnPlayClick() {
    if (Config()) Config()->playMode = PlayMode::MAIN;
    CUtils::LoadScene(kGameplayScene, true);
}

void HomeController::OnOpenLevelSelectClick() {
    PlayButtonSound();
    CUtils::LoadScene(kLevelSelectScene, true);
}

// Opens the daily dialog when today already has saved progress, goes straight into the puzzle when
// it has none, and shows a toast while the mode is locked. The branches all run on to the timer at
// the end, which has to be reached or the button would stay dead.
void HomeController::OnDailyPuzzleClick() {
    if (!canClick) return;
    canClick = false;
    PlayButtonSound();
    if (IsDailyUnlocked()) {
        if (!Prefs::isShowGuideDaily()) Prefs::isShowGuideDaily(true);
        eng::DateTime today = eng::Clock::Now().Date();
        auto* daily = DailyChallengeController::Instance;
        bool inProgress = daily && !CUtils::GetDataLevelProgressDaily().empty();
        if (daily) {
            DailyChallengeDayData day = daily->GetDayData(today);
            int lang = LanguageControl::CurrentId();
            // Progress is kept per language: id 2 reads dlGe, id 1 reads dlFr, and other ids read
            // dl. An empty string means today's puzzle has not been started in that language.
            inProgress = !(lang == 2 ? day.dlGe : lang == 1 ? day.dlFr : day.dl).empty();
        }
        if (inProgress) {
            Open(DialogType::DailyChallenge);
        } else {
            // The chosen day and the play mode are set before the scene load is requested, so they
            // are in place for the scene that follows.
            if (daily) daily->IndexDayClick = today;
            if (Config()) Config()->playMode = PlayMode::DAILY;
            CUtils::LoadScene(kGameplayScene, true);
        }
    } else if (Toast::instance) {
        std::string text = DataMultiLanguage::Get("toast_level_unlock_daily", LanguageControl::CurrentId());
        // Fills the first "{0}" with the level number; a translation without the placeholder is
        // shown as it stands.
        size_t at = text.find("{0}");
        if (at != std::string::npos) text.replace(at, 3, std::to_string(DAILY_OPEN_ABOVE));
        ShowToast(text);
    }
    Timer::Schedule(this, CLICK_COOLDOWN, [this] { canClick = true; });
}

void HomeController::OnProfileButtonClick() {
    PlayButtonSound();
    if (LevelShown() > LEVEL_SHOW_EDIT_PROFILE_BTN) {
        Open(DialogType::ProfileInfoDialog);
        return;
    }
    // The cooldown covers only the locked toast, so repeated taps do not pile up messages; opening
    // the profile is not held back by it.
    if (!canClick) return;
    ShowToast(l10n::Format(UiKit::Tr("home_edit_profile_locked"), LEVEL_SHOW_EDIT_PROFILE_BTN));
    Debounce();
}

// Decides how the VIP button looks. Its intro is shown once and waits for dialogs to close; until
// the mode is open, only the button's image is switched off and its node is left active.
void HomeController::CheckVipPuzzle() {
    // Any saved VIP progress proves the player knows the mode, so its guide is marked as already
    // shown.
    if (Prefs::unlockedLevelVipPuzzle() > 0 || Prefs::unlockedSubWorldVipPuzzle() > 0 || Prefs::unlockedWorldVipPuzzle() > 0)
        Prefs::isShowGuildeVipPuzzle(true);
    auto image = [this](bool on) {
        if (btnVipPuzzle)
            if (auto* img = btnVipPuzzle->GetComponent<eng::Image>()) img->SetEnabled(on);
    };
    auto showButton = [&] {
        SetActive(btnVipPuzzle, true);
        image(true);
        SetActive(vipLock, false);
    };
    // Stores tomorrow's date under the week key and then unlocks the new day; the unlock is
    // skipped when no VIP controller exists.
    auto nextVipDay = [] {
        CPlayerPrefs::SetString(VipPuzzleController::kNewWeekKey, CUtils::ConvertDateToString(eng::Clock::Now().AddDays(1)));
        if (VipPuzzleController::Instance) VipPuzzleController::SetNewDayUnlock();
    };
    bool dialogOpen = DialogController::instance && DialogController::instance->IsDialogShowing();
    if (LevelShown() > VIP_OPEN_ABOVE || !Prefs::FirstSubVip()) {
        if (!dialogOpen && !Prefs::IsShowIntrolVipPuzzle()) {
            Prefs::IsShowIntrolVipPuzzle(true);
            SetActive(btnVipPuzzle, true);
            SetActive(vipLock, false);
            nextVipDay();
            return;
        }
        // Reached with the intro unseen only because a dialog is open. The button's image stays
        // off and the intro preference stays unset, so a later call can still show it.
        if (!Prefs::IsShowIntrolVipPuzzle() && !isGuideShowing) {
            image(false);
            return;
        }
        if (VipPuzzleController::CheckForNewDayVip()) nextVipDay();
        showButton();
        return;
    }
    if (LevelMaxReached() == 80 && Prefs::IsShowIntrolVipPuzzle()) showButton();
    else image(false);
}

// With isLoadScene false it stops after dropping the button's sorting override, without leaving
// the home screen. Locked players get the toast before anything is changed.
void HomeController::OnClickSelectLevelVipPuzzle(bool isLoadScene) {
    PlayButtonSound();
    if (LevelShown() <= 80 && Prefs::FirstSubVip()) {
        ShowToast(UiKit::Tr("vip_unlock_toast"));
        return;
    }
    if (btnVipPuzzle)
        if (auto* c = btnVipPuzzle->GetComponent<eng::Canvas>()) c->overrideSorting = false;
    if (!isLoadScene) return;
    // The fader would cover the screen for good in front of a scene this build does not have.
    if (!eng::SceneManager::IsRegistered(kVipLevelSelectScene)) {
        MyLog::LogWarning("[Home] the VIP level select is not in this build");
        ShowToast(UiKit::Tr("coming_soon"));
        return;
    }
    // The background choice and the closing of the open dialog both come before the load, while
    // this scene's objects are still there.
    if (auto* store = Store()) store->SetBGLevelSelectVip();
    if (DialogController::instance) DialogController::instance->CloseCurrentDialog();
    CUtils::LoadScene(kVipLevelSelectScene, true);
}

void HomeController::CheckShowVipBlock() {
    // The VIP look's art comes with the VIP track; the play button and the event are ours.
    SetActive(buttonPlayMain, true);
    OnSubscription.Raise();
}

// Returns true only when it really adds a spin. The day is stamped before the spin count is looked
// at, so a player who still has spins uses up today's claim without receiving one. A stored 0
// means no claim was ever made.
bool HomeController::CheckClaimFreeToDay() {
    eng::DateTime now = eng::Clock::Now();
    int64_t stored = Prefs::DayGetFreeSpin();
    if (stored != 0) {
        eng::DateTime last = eng::DateTime::FromTicks(stored);
        // Compares calendar days, not elapsed hours: a claim at 23:59 allows the next one at
        // 00:01.
        if (last.Year() == now.Year() && last.Month() == now.Month() && last.Day() == now.Day()) return false;
    }
    Prefs::DayGetFreeSpin(now.Ticks());
    if (Prefs::NumLuckySpin() > 0) return false;
    Prefs::NumLuckySpin(1);
    return true;
}

// Plays once per arrival through the loading screen, since it clears IsLoadingToHome first; other
// calls leave the layout as it is.
void HomeController::AnimationShowUIHome(float duration) {
    if (!Config() || !Config()->IsLoadingToHome) return;
    Config()->IsLoadingToHome = false;
    if (auto* g = middleUI.get()) {
        g->alpha = 0;
        eng::Tweens::Float(eng::TargetOf(g), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, duration);
    }
    auto slide = [duration](const eng::Handle<eng::Node>& h, eng::Vec2 offset) {
        eng::Node* n = h.get();
        if (!n) return;
        // The resting place must be read before the offset is added, since the tween ends there. A
        // left panel resting at x = 40 starts at -260 and slides back to 40, passing it slightly
        // because of OutBack.
        eng::Vec2 place = n->anchoredPosition;
        n->anchoredPosition = place + offset;
        eng::Tweens::AnchorPos(n, place, duration).SetEase(eng::Ease::OutBack);
    };
    slide(leftUI, {-300, 0});
    slide(rightUI, {300, 0});
    slide(bottomUI, {0, -500});
}

// Every button of the given type is switched on and initialised again, not just the first match.
void HomeController::UpdateEventButton(TypeEvent typeEvent) {
    for (auto& b : eventButtons)
        if (auto* button = b.get(); button && button->typeEvent == typeEvent) {
            button->node()->SetActive(true);
            button->Init(false, 0);
        }
}

// Refreshes the date labels for an unlocked daily button; while it is locked they are left to
// ShowDailyButton.
void HomeController::UpdateButtonDaily() {
    if (!IsDailyUnlocked()) return;
    eng::DateTime now = eng::Clock::Now();
    SetText(monthText, MonthName(now.Month()));
    SetText(dayText, std::to_string(now.Day()));
}

// The trigger starts the spin button's animation when spins are left; with none, Rebind puts the
// animator back to its initial state.
void HomeController::LoadAnimSpin() {
    auto* anim = spinAnim.get();
    if (!anim) return;
    if (Prefs::NumLuckySpin() != 0) anim->SetTrigger("OnSpinBtn");
    else anim->Rebind();
}

void HomeController::CheckUnlockEvent() {
    if (LevelShown() > MINIGAME_GUIDE_ABOVE && !Prefs::IsShowGuideMinigame()) Prefs::IsShowGuideMinigame(true);
    CheckVipPuzzle();
}

void HomeController::ShowMiniGame() {
    PlayButtonSound();
    if (auto* fa = FirebaseAnalyticsController::instance) fa->SendEventOpenMinigame();
    // The "new" mark is dropped on the first opening and the change is saved, so it does not
    // return on the next visit.
    if (Prefs::NewGrammarQuiz()) {
        Prefs::NewGrammarQuiz(false);
        SetActive(newGrammarQuiz, false);
    }
    if (auto* dcn = DialogControllerNew::instance)
        dcn->ShowDialogWordSpelling(Prefs::WordSpellingEventsIsLock() ? kSpellingGuide : kSpellingMain, true);
}

// The analytics event is sent only when the mini-game event exists and the dialog was requested.
void HomeController::OpenMiniGame() {
    auto* dcn = DialogControllerNew::instance;
    if (!dcn || !dcn->HasEventMiniGame()) return;
    Open(DialogType::MiniGame);
    if (auto* fa = FirebaseAnalyticsController::instance) fa->OpenTrivia();
}

void HomeController::ShowLuckySpinDialog() { Open(DialogType::LuckySpin); }
void HomeController::ShowDailyReward() { Open(DialogType::DailyReward); }
void HomeController::ShowBrainMaster() { Open(DialogType::BrainMaster); }
void HomeController::ShowDialogPromotion() { Open(DialogType::Promotion); }

// One button serves two sales. The special sale is tested first and wins when both run; with
// neither running the tap does nothing.
void HomeController::SaleIAPClick() {
    auto* dcn = DialogControllerNew::instance;
    if (!dcn) return;
    if (dcn->CheckTimeShowSale(DialogType::SaleSpecial)) {
        ViewItem(PlacementIAP::SALE_SPECIAL_IN_DIALOG);
        Open(DialogType::SaleSpecial);
    } else if (dcn->CheckTimeShowSale(DialogType::SaleDoubleGold)) {
        ViewItem(PlacementIAP::SALE_DOUBLE_IN_DIALOG);
        Open(DialogType::SaleDoubleGold);
    }
}

void HomeController::ContactUs() {
    PlayButtonSound();
    ExternalLinks::Open(contactUsUrl);
}

void HomeController::ButtonReview() {
    PlayButtonSound();
    // A configured review address takes precedence, and the store page is used when it is empty.
    ExternalLinks::Open(reviewUrl.empty() ? ExternalLinks::StorePage() : reviewUrl);
}

void HomeController::CallOnLoggin() {
    PlayButtonSound();
    OnLoginFBClick();
}

// Sign-in with Apple is not offered on this platform.
void HomeController::OnLoginFBClick() {}
void HomeController::CallOnLogOut() { PlayButtonSound(); }
void HomeController::OnGotItClick() { PlayButtonSound(); }

// Undoes what ShowDailyButton set up for the guide and brings the quotation back. isGuideShowing
// is not reset here, so closing this guide does not let the quest guide follow at once.
void HomeController::CloseGuideDaily() {
    if (btnDaily)
        if (auto* c = btnDaily->GetComponent<eng::Canvas>()) c->sortingLayerName = "UI";
    SetActive(arrowGuideDaily, false);
    SetActive(guideDaily, false);
    SetActive(quotesTransform, true);
}

void HomeController::OnShopClick() {
    PlayButtonSound();
    Open(DialogType::Shop);
}

void HomeController::OnQuestsClick() {
    if (!canClick) return;
    // The gate closes before the dialog is requested, so a second tap within the cooldown is
    // ignored.
    Debounce();
    PlayButtonSound();
    Open(DialogType::AchivementDialog);
}

void HomeController::Test_2() { Open(DialogType::SaleBigest); }

void HomeController::TestReloaddMMinigame() {
    CUtils::ReloadMiniGame();
    if (DialogControllerNew::instance) DialogControllerNew::instance->StartMinigameEvent();
}

// Reports the two flags that explain a guide not appearing or a button not reacting.
void HomeController::DumpInfo(nlohmann::json& out) const {
    out["isGuideShowing"] = isGuideShowing;
    out["canClick"] = canClick;
}
