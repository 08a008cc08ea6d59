/*
 * Decides what a player meets when a level starts. CheckShowDialog tests its steps in a fixed
 * order; the first that applies opens a dialog, sale or tutorial and ends the chain, except for
 * the booster unlocks, which let it go on. The tutorials for the first swipe, the hint button and
 * the lucky spin are run here too, and those that move a button remember its parent and sibling
 * index so that closing can put it back. Calls to the game's controllers go largely through Game,
 * which SetGame can replace.
 */
#include "level/LevelStartChain.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/Boosters.h"
#include "level/GuideControllerKV.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "foundation/UiKit.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"
#include "modes/daily/WelcomeGiftDialog.h"
#include "online/AdsController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WordRegion.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "shell/ShellAnalytics.h"
#include "events/BTFEventController.h"
#include "events/ButterflyGardenController.h"
#include "events/PiggyBankDialog.h"
#include "shop/IAPSaleManager.h"

using eng::Node;

namespace {
ConfigController* Config() { return ConfigController::instance; }
// This runs one behind the 1-based level number for a player at the newest level: the level-1
// guide asks for 0 and the level-3 guide for 2.
int MaxReached() { return Config() ? Config()->levelMaxReached : 0; }
PlayMode Mode() { return Config() ? Config()->playMode : PlayMode::MAIN; }
bool AnyDialog() { return DialogController::instance && DialogController::instance->IsDialogShowing(); }

std::string Upper(std::string_view s) {
    std::string out;
    for (auto& l : GuideControllerKV::UpperLetters(s)) out += l;
    return out;
}
std::string Trim(const std::string& s) {
    // For " cat " a is 1 and b is 3, giving substr(1, 3). A blank string has no first character,
    // so npos returns an empty string before the length is used.
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
std::string Colored(const char* lead, const std::string& word) {
    return std::string(lead) + "<color=#ff0084>" + word + "</color>";
}

void ViewItem(const char* placement) {
    ShellAnalytics::SendEvent("view_item", {{"placement", placement}, {"promotion", "auto"}});
}

// Reports currency given by a guide to analytics; callers change the balance themselves, as
// CloseDialogGuideHint does with its three hints.
void Earn(VirtualCurrencyNameType type, int amount) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(type, amount, VirtualCurrencyFrom::GUIDE,
                                FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
}
}  // namespace

// --- what the chain asks of the game: the direct calls ---

using Game = LevelStartChain::Game;
namespace {
Game* installedGame = nullptr;
Game& G() { return LevelStartChain::game(); }
}  // namespace

// The default Game is created on first use and serves whenever no other has been installed.
Game& LevelStartChain::game() {
    static Game real;
    return installedGame ? *installedGame : real;
}
// The pointer is stored without taking ownership, so the object must outlive its use here; nullptr
// brings the default Game back.
void LevelStartChain::SetGame(Game* g) { installedGame = g; }

int Game::CurrentPlayingLevel() {
    if (auto* mc = MainController::instance) return mc->currentPlayingLevel();
    // Without a MainController the config's 0-based level is raised by one to match the 1-based
    // number used in the chain; with no config either, level 1 is assumed.
    return Config() ? Config()->GetLevelCurrent() + 1 : 1;
}
void Game::LockInputUI(bool on) {
    if (auto* mc = MainController::instance; mc && mc->lockInputUI) mc->lockInputUI->SetActive(on);
}
void Game::ToggleCell(int line) {
    if (auto* mc = MainController::instance) mc->ToggleCell(line);
}
bool Game::IsGameComplete() { return MainController::instance && MainController::instance->isGameComplete; }
void Game::RefreshNumberAllItem() {
    if (auto* mc = MainController::instance) mc->RefreshNumberAllItem();
}
void Game::InitUnlockPickUp() {
    if (auto* b = Boosters::instance) b->InitUnlockPickUp();
}
void Game::InitUnlockPower() {
    if (auto* b = Boosters::instance) b->InitUnlockPower();
}
void Game::InitLockPower() {
    if (auto* b = Boosters::instance) b->InitLockPower();
}
bool Game::BoardHasBee() { return WordRegion::instance && WordRegion::instance->HasBee(); }
bool Game::LevelHasButterflyKey() { return BTFEventController::Instance && BTFEventController::Instance->IsHasBtfInLevel; }
bool Game::ButterGardenIntroSeen() { return ButterfliesGardenController::IsShowIntroButterGarden(); }
bool Game::ButterGardenRunning() { return ButterfliesGardenController::IsInEventButterGarden(); }
void Game::ButterGardenPrepare() {
    // The garden is reloaded before the board is asked to build its cocoon.
    if (auto* g = ButterfliesGardenController::instance) {
        g->ReloadAll();
        g->GetNumMakeCocoon();
    }
    if (auto* board = WordRegion::instance) board->BuildCocoon();
}
bool Game::IsSaleReady(DialogType type) { return IAPSaleManager::Instance && IAPSaleManager::Instance->IsSaleReady(type); }
void Game::ShowDialogSale(DialogType type) {
    if (auto* sales = IAPSaleManager::Instance) sales->ShowDialogSale(type);
}
bool Game::CheckShowSaleInMain(int level) {
    return IAPSaleManager::Instance && IAPSaleManager::Instance->CheckShowSaleInMain(level);
}
bool Game::PiggyIntroDue() { return PiggyBank::CheckShowDialogPiggyBank(); }
std::string Game::GuideWord() {
    auto* g = GuideControllerKV::instance;
    if (!g) return "";
    // The word is searched for anew before answerGuide is read; an empty list gives an empty word.
    g->FindWordToGuide();
    return g->answerGuide.empty() ? std::string() : g->answerGuide.front();
}
std::vector<std::string> Game::ListAnswers() {
    // Returns a copy, so the caller's list does not depend on the board staying alive.
    return WordRegion::instance ? WordRegion::instance->answer : std::vector<std::string>{};
}
void Game::CallShowGuide() {
    if (auto* g = GuideControllerKV::instance) g->CallShowGuide();
}
void Game::InvokeGuide() {
    if (auto* g = GuideControllerKV::instance) g->InvokeGuide();
}
void Game::PanGuideDish(bool on) {
    if (Pan::instance) Pan::instance->SetGuideDish(on);
}
void Game::SpinButtonShow() {
    if (auto* mc = MainController::instance) mc->LoadAnimSpin();
}
void Game::SpinButtonClick() {
    if (auto* chain = LevelStartChain::instance) chain->ShowLuckySpinDialog();
}
void Game::MoveShopFromRight() {
    if (auto* mono = MonoUtils::instance) mono->MoveShopFromRight();
}
void Game::LineDrawerTouch(bool on) {
    if (LineDrawer::instance) LineDrawer::instance->isTouch = on;
}
void Game::StopSquirrelGuide() {
    if (auto* g = GuideControllerKV::instance) {
        g->IsShowGuide = false;
        g->ResetPointLine();
    }
}

void LevelStartChain::Awake() {
    if (!instance) instance = this;
}

void LevelStartChain::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int LevelStartChain::PlayingLevel() const {
    return G().CurrentPlayingLevel();
}

void LevelStartChain::Open(DialogType type) {
    if (auto* dc = DialogController::instance) dc->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}

void LevelStartChain::EventBump() {
    // The flag is set when the stored event level equals the level being played, so when another
    // step takes the bee event's place at level 37 the stored level moves to 38.
    if (_hasEventDialogShow) CUtils::SetLevelEventGameNext(CUtils::GetLevelEventGameNext() + 1);
}

void LevelStartChain::DecreaseLevelPassSession() {
    // Takes back a count of exactly 1; a count of 3, for example, stays 3.
    if (auto* c = Config(); c && c->LevelPassThisSession == 1) c->LevelPassThisSession = 0;
}

// --- the chain ---

void LevelStartChain::CheckShowDialog() {
    const int L = PlayingLevel();
    const int M = MaxReached();
    const bool last = Prefs::IsLastLevel();
    auto* config = Config();
    auto* ads = AdsController::instance;
    // HasShowBeeEvent stands first because of more than its result: when true it also sets
    // LevelHasBee, which later makes HasShowShopBee fail, whatever the other two conditions say.
    _hasEventDialogShow = HasShowBeeEvent() && CUtils::GetLevelEventGameNext() == L && last;

    // Levels 3, 1 and 13 leave the chain here whether or not their guide really shows, so none of
    // the dialogs below can open over a tutorial on those levels.
    if (L == 3) {
        Timer::Schedule(this, 0.5f, [this] { ShowDialogGuideHint(); });
        return;
    }
    if (L == 1) {
        ShowGuideHowToPlay(MainController::instance ? MainController::instance->NumberLetter : 0);
        return;
    }
    if (L == 13) {
        if (!CUtils::IsFirstShowSpin() && Prefs::NumLuckySpin() >= 1 && Mode() == PlayMode::MAIN)
            Timer::Schedule(this, 0.5f, [] {
                if (auto* dcn = DialogControllerNew::instance) dcn->SetDateTimeShowDailyBonus();
                CUtils::SetFirstShowSpin(true);
                Earn(VirtualCurrencyNameType::SPIN, Prefs::NumLuckySpin());
                if (auto* c = instance) c->ShowGuideSpin();
            });
        // Independent of the guide above: a stored value of exactly -5 becomes 3, and other values
        // are left alone.
        if (Prefs::NumSpinSpecial() == -5) Prefs::NumSpinSpecial(3);
        DecreaseLevelPassSession();
        return;
    }
    // Offered on the level right after the one recorded in LevelShowInterEndLevel, so a recorded
    // 20 allows it at 21. The session flag is shared with the buyRemoveAds step further down, so
    // after one of them the other stays away for the session.
    if (L > 13 && G().IsSaleReady(DialogType::SaleRemoveAds) && ads &&
        !ads->removeAdsDialogShowedInThisSession && config && L == config->LevelShowInterEndLevel + 1) {
        ads->removeAdsDialogShowedInThisSession = true;
        G().ShowDialogSale(DialogType::SaleRemoveAds);
        DecreaseLevelPassSession();
        return;
    }
    if (!G().ButterGardenIntroSeen() && G().ButterGardenRunning() && last) {
        G().ButterGardenPrepare();
        CUtils::SetTimeShowIntroButterGarden(eng::Clock::Now());
        Open(DialogType::ButterflyGardenIntro);
        DecreaseLevelPassSession();
        return;
    }
    // The booster unlocks run beside the chain: it goes on.
    auto unlock = [this](void (Game::*init)()) {
        G().LockInputUI(true);
        DecreaseLevelPassSession();
        // The callback copies this and init, because the unlock lambda is a local that no longer
        // exists when the timer fires.
        Timer::Schedule(this, 0.5f, [this, init] {
            (G().*init)();
            EventBump();
        });
    };
    // InitLockPower runs whenever no unlock starts, which includes a player at 29 who has already
    // been shown the pick-up unlock.
    if (M == 29 && !Prefs::isShowUnlockPickUp()) unlock(&Game::InitUnlockPickUp);
    else if (M == 49 && !Prefs::isShowUnlockPowUp()) unlock(&Game::InitUnlockPower);
    else G().InitLockPower();

    if (config && config->AutoOpenSpinStartMain) {
        // Cleared before opening, so one request opens the spin once and the next level start does
        // not repeat it.
        config->AutoOpenSpinStartMain = false;
        Open(DialogType::LuckySpin);
        DecreaseLevelPassSession();
        return;
    }
    // IsTimeToShowRate is asked before last is tested, so it can change LevelShowRateLate even
    // when the player is not on the newest level.
    if (IsTimeToShowRate(L) && last) {
        if (config) config->IsOpenRateSetting = false;
        // IsTimeToShowRate refuses once this count passes 4, so counting up from 0 leaves room for
        // five prompts.
        Prefs::CountShowRate(Prefs::CountShowRate() + 1);
        Open(DialogType::Rate);
        EventBump();
        DecreaseLevelPassSession();
        return;
    }
    if (M == 300 && !Prefs::IsShowGuideMinigame() && last) {
        // Stored before the dialog opens, so the guide is not offered again at the next start.
        Prefs::IsShowGuideMinigame(true);
        Open(DialogType::GuildeMiniGame);
        DecreaseLevelPassSession();
        return;
    }
    if (M == 80 && !Prefs::IsShowIntrolVipPuzzle() && last) {
        Open(DialogType::VipPuzzleIntro);
        DecreaseLevelPassSession();
        return;
    }
    // The check opens the dialog itself when it returns true, so only the session count is left to
    // handle.
    if (CheckShowPiggyBankIntro()) {
        DecreaseLevelPassSession();
        return;
    }
    if (HasShowBeeReward()) {
        Open(DialogType::BeeRewardDialog);
        DecreaseLevelPassSession();
        return;
    }
    if (HasShowShopBee() && last && CurrencyController::GetBee() <= 0) {
        // HasShowShopBee needs this flag unset and at least 8 bees used. Setting the one and
        // zeroing the other keeps the shop from being offered again at the next level start.
        CUtils::SetShowDialogShopBee(true);
        Prefs::NumBeeUsed(0);
        Open(DialogType::BeeShopDialog);
        DecreaseLevelPassSession();
        return;
    }
    if (Mode() == PlayMode::MAIN && HasShowBeeEvent()) {
        Open(DialogType::BeeIntroDialog);
        CUtils::SetShowIntroBee();
        DecreaseLevelPassSession();
        return;
    }
    // IsValidToShowRemoveAds comes first and writes a preference when it succeeds, so that write
    // happens even if an open dialog or the session flag then blocks this step.
    if (IsValidToShowRemoveAds() && !AnyDialog() && ads && !ads->removeAdsDialogShowedInThisSession) {
        ViewItem("REMOVE_ADS_IN_DIALOG");
        ads->removeAdsDialogShowedInThisSession = true;
        Open(DialogType::buyRemoveAds);
        DecreaseLevelPassSession();
        return;
    }
    // From here down the steps no longer call DecreaseLevelPassSession, unlike those above that
    // open a dialog.
    if (G().CheckShowSaleInMain(L)) return;
    if (CheckShowRefillCoin()) {
        Open(DialogType::WelcomeGift);
        return;
    }
    if (auto* dcn = DialogControllerNew::instance; dcn && dcn->IsCanShowIntroQuad() && !AnyDialog()) {
        // The weekend's chapter reward starts here; its announcing dialog is not part of this
        // build, so the week starts without it (the end-of-level dialog shows the reward).
        CUtils::SetDayQuadPrevious(eng::Clock::Now());
        auto* dc = DialogController::instance;
        // Opening is tried only when the controller has an entry for this dialog type.
        if (dc && !dc->baseDialogs[size_t(DialogType::QuadChapterReward)].empty()) {
            Open(DialogType::QuadChapterReward);
        } else {
            // The static flag limits the log line to once per program run, though this branch may
            // be reached again.
            static bool told = false;
            if (!told) eng::Log::Info("[Gameplay] the weekend chapter reward starts without its dialog (none in this build)");
            told = true;
        }
    }
}

// --- step conditions ---

bool LevelStartChain::HasShowBeeEvent() {
    // All conditions must hold together: level 37, the newest level, an intro not yet seen and no
    // butterfly key on the board.
    if (PlayingLevel() != 37 || !Prefs::IsLastLevel() || CUtils::HasShowIntroBee() || G().LevelHasButterflyKey())
        return false;
    LevelHasBee = true;
    return true;
}

bool LevelStartChain::HasShowBeeReward() {
    const int L = PlayingLevel();
    // The reward is due every twelve levels after 37: at 49, 61, 73 and so on, since (49 - 37) %
    // 12 is 0. Level 37 itself is ruled out by L <= 37, as it belongs to the bee intro.
    if (!Prefs::IsLastLevel() || L <= 37 || (L - 37) % 12 != 0 || CUtils::GetShowDialogRewardBee() ||
        CurrencyController::GetBee() > 0 || G().LevelHasButterflyKey() || G().BoardHasBee())
        return false;
    // As in HasShowBeeEvent, a true answer marks the level as having a bee, so this is not a plain
    // query.
    LevelHasBee = true;
    return true;
}

bool LevelStartChain::HasShowShopBee() const {
    return Prefs::NumBeeUsed() >= 8 && !CUtils::GetShowDialogShopBee() && !LevelHasBee;
}

bool LevelStartChain::IsTimeToShowRate(int currentLevel) {
    auto* c = Config();
    if (CUtils::IsGameRated() || Prefs::CountShowRate() > 4) return false;
    const int L = PlayingLevel();
    // A postponed prompt is tested before the remainder: postponed from level 8, it is due at 9,
    // where (9 - 8) % 150 is 1 and the test below would refuse it.
    if (c && c->LevelShowRateLate == L) return true;
    // The remainder keeps the dividend's sign, so levels below 8 never match.
    if ((currentLevel - 8) % 150 != 0) return false;
    // Regular prompts fall on levels 8, 158, 308 and so on. If the recorded interstitial level is
    // 7, then at level 8 this condition is false and the prompt moves to 9.
    if (!c || c->LevelShowInterEndLevel + 1 != L) {
        // Clears a leftover postponement; 0 matches no 1-based level.
        if (c) c->LevelShowRateLate = 0;
        return true;
    }
    // The previous level ended with an interstitial: the prompt waits one level.
    c->LevelShowRateLate = L + 1;
    return false;
}

bool LevelStartChain::IsValidToShowRemoveAds() {
    auto* c = Config();
    if (!AdsController::instance || CUtils::IsAdsRemoved()) return false;
    // A remove-ads sale that is due takes precedence over this dialog.
    if (auto* dcn = DialogControllerNew::instance; dcn && dcn->CheckTimeShowSale(DialogType::SaleRemoveAds)) return false;
    const int L = PlayingLevel();
    // Needs an interstitial to have been shown on the level just before: with LevelShowInter at 20
    // this passes at 21 and no other level. Levels below 13 never pass.
    if (!c || !c->HasInterShowed || L < 13 || L != c->LevelShowInter + 1) return false;
    CUtils::SetCountInterShowInDay(-1);
    return true;
}

bool LevelStartChain::CheckShowRefillCoin() const { return WelcomeGiftDialog::ShouldOffer(); }

bool LevelStartChain::CheckShowPiggyBankIntro() {
    if (!G().PiggyIntroDue() || CUtils::GetFirstFullPiggyBank() || CUtils::GetFirstIntroPiggyBank()) return false;
    // Recorded before opening, so the intro is a one-time event; the getter above turns later
    // calls away.
    CUtils::SetFirstIntroPiggyBank(true);
    if (CUtils::GetNumOpenPiggyBank() == 0)
        if (auto* c = Config()) c->IsShowIntroPiggyBank = true;
    ViewItem("PIGGY_BANK_IN_DIALOG");
    Open(DialogType::piggyBankDialog);
    EventBump();
    return true;
}

// --- level-1 swipe panel ---

int LevelStartChain::LineOfWord(const std::vector<std::string>& answers, const std::string& word) {
    // Case does not count: the taught word is an answer shown in upper case.
    const std::string w = Upper(word);
    // The search runs from the end, so of two equal answers the later line wins. With {"cat", "dog
    // "} and "DOG" it returns 1, as blanks are trimmed and case is ignored.
    for (int i = int(answers.size()) - 1; i >= 0; --i)
        if (Upper(Trim(answers[size_t(i)])) == w) return i;
    // No match gives 0, the same as a match on the first line, so callers cannot tell the two
    // apart.
    return 0;
}

// Runs one step of the level-1 tutorial, chosen by number: 0 teaches the first word, 1 the second,
// and any other value closes the panel and records completion.
void LevelStartChain::ShowGuideHowToPlay(int number) {
    // Replaying level 1 after finishing a level shows nothing, as the reached level is then above
    // 0.
    if (MaxReached() != 0) return;
    if (auto* c = Config()) c->IsShowingTutorialLevelOne = true;
    if (auto* p = panelShowGuide.get()) {
        p->node()->SetActive(true);
        // The panel is active but invisible for the half-second delay, then fades in over another
        // half second.
        p->alpha = 0;
        eng::Tweens::Float(eng::TargetOf(p), [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, 1, 0.5f)
            .SetDelay(0.5f);
    }
    if (auto* c = canvasPan.get()) {
        c->overrideSorting = true;
        c->sortingLayerName = "UI";
        c->sortingOrder = 15;
    }
    if (auto* c = touchPointGuide.get()) c->sortingOrder = 16;
    G().PanGuideDish(true);

    const std::string word = Upper(G().GuideWord());
    // Finds the board line of the taught word, so that ToggleCell marks the line the text is
    // talking about.
    const int line = LineOfWord(G().ListAnswers(), word);
    auto setText = [this](const std::string& s) {
        if (auto* t = textGuide.get()) t->text = s;
    };
    // The panel's English is the tutorial's own; other languages take the text table's rows.
    auto say = [&](const char* lead, const char* key) {
        setText(LanguageControl::CurrentId() == 0 ? Colored(lead, word) : l10n::Format(UiKit::Tr(key), word));
    };
    if (number == 0) {
        say("Swipe the word ", "guide_level_1_message_0");
        G().ToggleCell(line);
        if (auto* fa = FirebaseAnalyticsController::instance) fa->SendEventTutorialBegin();
    } else if (number == 1) {
        say("Great! Now add the word ", "guide_level_1_message_1");
        G().ToggleCell(line);
        Timer::Schedule(this, 0.3f, [] {
            // Completion is checked when the timer fires, not when it is set, since the level may
            // end within the 0.3 seconds.
            if (!G().IsGameComplete()) G().CallShowGuide();
        });
    } else {
        if (auto* p = panelShowGuide.get()) {
            // The fade may still be waiting or running when the last step comes, so it is stopped
            // before the panel is hidden.
            eng::Tweens::KillTweensOf(eng::TargetOf(p).id);
            p->node()->SetActive(false);
        }
        // The saved flag keeps the tutorial-complete event from being sent again if this step is
        // reached another time.
        if (!CUtils::GetIsShowGuideLevelOne()) {
            if (auto* fa = FirebaseAnalyticsController::instance) fa->SendEventTutorialComplete();
            CUtils::SetIsShowGuideLevelOne(true);
        }
        G().ToggleCell(-1);
        if (auto* c = Config()) c->IsShowingTutorialLevelOne = false;
    }
}

void LevelStartChain::OffGuideLevelOne() {
    if (auto* p = panelShowGuide.get()) p->node()->SetActive(false);
    // The squirrel guide's swipe step keeps its own panel: it ends with the first level's.
    if (LevelFigures* figures = LevelFigures::instance; figures && figures->OffGuideSquirrel()) G().StopSquirrelGuide();
}

// --- level-3 hint tutorial ---

void LevelStartChain::ShowDialogGuideHint() {
    const int M = MaxReached();
    // A player who has reached 3 or more counts as having seen the hint intro. Below that the
    // guide needs exactly 2, which means level 3 is being played for the first time.
    if (M + 1 > 3) CUtils::SetIsShowIntroHint(true);
    if (CUtils::IsShowIntroHint() || M != 2 || !CanShowGuideHint()) return;
    G().LockInputUI(true);
    G().LineDrawerTouch(false);
    int lang = std::clamp(LanguageControl::CurrentId(), 0, 2);
    // lang was clamped to 0..2 so that it stays within the message table.
    if (auto* t = contenGuideHintText.get()) t->text = howToUseHint_text_message[lang];
    Node* hint = hintButton.get();
    // The parent is remembered before step2 moves the button into the overlay;
    // CloseDialogGuideHint needs it to move the button back.
    if (hint) hintParent_ = hint->parent() ? hint->parent()->handle() : eng::Handle<Node>();
    G().RefreshNumberAllItem();
    Node* overlay = guideHintDialog.get();
    if (!overlay) return;
    overlay->SetActive(true);
    if (auto* a = arrowHint.get()) a->SetActive(false);
    auto* img = guideHintImage.get();
    if (img) img->color = eng::Color(0, 0, 0, 0);
    // Runs after the overlay's fade, so it fetches the button and overlay from their handles again
    // and gives up if either is gone.
    auto step2 = [this] {
        Node* hb = hintButton.get();
        Node* ov = guideHintDialog.get();
        if (!hb || !ov) return;
        hb->SetActive(true);
        // Must be read before SetParent, because afterwards the index would describe the button's
        // place in the overlay.
        hintSibling_ = hb->GetSiblingIndex();
        // Passing true keeps the button's place on screen while its parent changes, so the home
        // position read below matches where it stood.
        hb->SetParent(ov, true);
        if (auto* c = hb->GetComponent<eng::Canvas>()) c->overrideSorting = false;
        // The animator is off while the tween moves the button, so the two do not both drive its
        // position; it is switched on again when the slide ends.
        if (auto* a = rightBlockAnimator.get()) a->SetEnabled(false);
        eng::Vec2 home = hb->anchoredPosition;
        // The button starts 300 units to the right and slides home, with OutBack carrying it
        // slightly past the target before it settles.
        hb->anchoredPosition.x += 300;
        eng::Tweens::AnchorPos(hb, home, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([this] {
            if (auto* a = rightBlockAnimator.get()) a->SetEnabled(true);
            for (auto* n : {handleHint.get(), arrowHint.get()}) {
                if (!n) continue;
                n->SetActive(true);
                // The hand and arrow start at zero size and pop up to full size once the button is
                // in place.
                n->localScale = {0, 0, 1};
                eng::Tweens::Scale(n, 1.f, 0.2f).SetEase(eng::Ease::OutBack);
            }
            if (auto* t = textFreeHint.get()) t->SetActive(true);
        });
    };
    if (img) {
        eng::Tweens::Float(eng::TargetOf(img), [img] { return img->color.a; }, [img](float a) { img->color.a = a; },
                           0.627451f, 0.2f)
            .OnComplete(step2);
    } else {
        // With no image to fade, the button step follows at once.
        step2();
    }
}

void LevelStartChain::CloseDialogGuideHint() {
    const int M = MaxReached();
    if (M + 1 > 3) CUtils::SetIsShowIntroHint(true);
    // The same test as on opening. It also guards the reward: the flag stored further down makes a
    // second close return here without adding three more hints.
    if (CUtils::IsShowIntroHint() || M != 2) return;
    Prefs::numHint(Prefs::numHint() + 3);
    Prefs::HintEarnInLevel(Prefs::HintEarnInLevel() + 3);
    Earn(VirtualCurrencyNameType::HINT, 3);
    G().LockInputUI(false);
    G().LineDrawerTouch(true);
    if (auto* ov = guideHintDialog.get()) ov->SetActive(false);
    if (Node* hb = hintButton.get()) {
        if (Node* parent = hintParent_.get()) hb->SetParent(parent, true);
        // step2 switched the button's own sorting off so that it would draw with the overlay; this
        // turns it back on.
        if (auto* c = hb->GetComponent<eng::Canvas>()) c->overrideSorting = true;
        // The index counts within the parent, so it is restored after the button is back under its
        // old one.
        hb->SetSiblingIndex(hintSibling_);
    }
    if (auto* t = textFreeHint.get()) t->SetActive(false);
    if (auto* h = handleHint.get()) h->SetActive(false);
    CUtils::SetIsShowIntroHint(true);
    G().RefreshNumberAllItem();
    G().InvokeGuide();
    if (auto* s = shopButton.get()) s->SetActive(true);
    G().MoveShopFromRight();
}

// --- lucky-spin guide ---

void LevelStartChain::LiftSpinButton(bool on) {
    Node* b = spinButton.get();
    if (!b) return;
    auto* c = b->GetComponent<eng::Canvas>();
    // A canvas is added only for lifting; lowering a button that has none leaves it untouched.
    if (!c && on) c = b->AddComponent<eng::Canvas>();
    if (!c) return;
    c->overrideSorting = on;
    if (on) {
        c->sortingLayerName = "UI";
        c->sortingOrder = 14;
    }
}

bool LevelStartChain::IsShowGuideSpin() const { return guideSpin && guideSpin->activeSelf(); }

void LevelStartChain::ShowGuideSpin() {
    if (auto* b = spinButton.get()) b->SetActive(true);
    G().SpinButtonShow();
    if (auto* a = guideSpinAnimator.get()) a->SetTrigger("show");
    if (auto* g = guideSpin.get()) g->SetActive(true);
    if (auto* a = arrowSpin.get()) a->SetActive(true);
    // The button keeps this raised sorting until HideGuideSpin lowers it.
    LiftSpinButton(true);
}

// Brings out and lifts the spin button just as ShowGuideSpin does, but without the guide panel and
// arrow.
void LevelStartChain::ShowButtonLuckySpinBeforeGuide() {
    if (auto* b = spinButton.get()) b->SetActive(true);
    G().SpinButtonShow();
    LiftSpinButton(true);
}

void LevelStartChain::ShowLuckySpinDialog() {
    // While the guide is open, a tap closes it first; HideGuideSpin then clicks the button again,
    // and that second pass opens the spin dialog.
    if (IsShowGuideSpin()) HideGuideSpin();
    else Open(DialogType::LuckySpin);
}

void LevelStartChain::HideGuideSpin() {
    if (auto* a = guideSpinAnimator.get()) a->SetTrigger("hide");
    // The wait gives the hide animation 0.2 seconds before its node is switched off.
    Timer::Schedule(this, 0.2f, [this] {
        if (auto* g = guideSpin.get()) g->SetActive(false);
        if (auto* a = arrowSpin.get()) a->SetActive(false);
        LiftSpinButton(false);
        // Must follow the SetActive(false) above: with the default Game this calls
        // ShowLuckySpinDialog, which would start HideGuideSpin again if the guide still counted as
        // showing.
        G().SpinButtonClick();
    });
}

// --- other overlays ---

void LevelStartChain::ShowGuideQuest() {
    // Line drawing stays off until HideGuideQuest turns it on again.
    G().LineDrawerTouch(false);
    Prefs::IsOpenQuest(true);
    if (auto* g = guildeQuest.get()) g->SetActive(true);
    if (Node* b = achievementButton2.get()) {
        b->SetActive(true);
        if (auto* cg = b->GetComponent<eng::CanvasGroup>()) {
            // The button may have been faded out by its group, so both its visibility and its
            // response to taps are restored.
            cg->alpha = 1;
            cg->blocksRaycasts = true;
        }
        auto* c = b->GetComponent<eng::Canvas>();
        if (!c) c = b->AddComponent<eng::Canvas>();
        c->overrideSorting = true;
    }
}

void LevelStartChain::HideGuideQuest() {
    Node* g = guildeQuest.get();
    // Leaving when the guide is not open keeps a stray call from switching line drawing on while
    // another overlay has it off.
    if (!g || !g->activeSelf()) return;
    G().LineDrawerTouch(true);
    g->SetActive(false);
}

void LevelStartChain::HideGuildeNotifiDaily() {
    if (auto* n = notificationDaily.get()) n->SetActive(false);
    // There is no open check here, unlike in HideGuideQuest, so each call turns line drawing on.
    G().LineDrawerTouch(true);
    if (auto* c = dailyHeaderCanvas.get()) {
        c->sortingLayerName = "Default";
        c->sortingOrder = 9;
    }
}

// Does what the shuffle and video overlays share on closing: unlocks input, allows line drawing
// and hides the overlay. The callers move the button back themselves.
void LevelStartChain::PutBack(Node* button, Node* overlay) {
    G().LockInputUI(false);
    G().LineDrawerTouch(true);
    if (overlay) overlay->SetActive(false);
    (void)button;
}

void LevelStartChain::CloseDialogGuideShuffle() {
    Node* ov = guideShuffleDialog.get();
    // A repeated close ends here, so input and line drawing are not released twice.
    if (!ov || !ov->activeSelf()) return;
    PutBack(shuffleButton.get(), ov);
    // Without a remembered parent the button stays where it is.
    if (Node* b = shuffleButton.get(); b && shuffleParent_) {
        b->SetParent(shuffleParent_.get(), true);
        // Set after SetParent, since the index refers to the restored parent's children.
        b->SetSiblingIndex(shuffleSibling_);
    }
}

void LevelStartChain::CloseDialogSuggestVideo() {
    Node* ov = suggestVideoDialog.get();
    // Follows the same order as CloseDialogGuideShuffle: check that it is open, release input,
    // then parent before sibling index.
    if (!ov || !ov->activeSelf()) return;
    PutBack(videoButton.get(), ov);
    if (Node* b = videoButton.get(); b && videoParent_) {
        b->SetParent(videoParent_.get(), true);
        b->SetSiblingIndex(videoSibling_);
    }
}
