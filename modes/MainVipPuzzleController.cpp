/*
 * Runs one VIP level from load to win. Start reads the stored address, loads the level, gives it
 * to the letter pan and then to the board, and keeps input covered until WordRegionLoadDone.
 * AddWordPass gathers the played words, OnComplete begins the win presentation, IncreaseLevel
 * moves the stored address on, and InterstitialAdsClosed pays any ad reward and hides the board's
 * UI. Delayed steps look up the shared `instance` pointers again when they run, because those
 * objects can be gone by then.
 */
#include "modes/MainVipPuzzleController.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/CollectEventManager.h"
#include "events/LuckySpinDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/GuideVipControllerKV.h"
#include "localisation/LanguageControl.h"
#include "modes/ComplimentVipPuzzle.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/PanVipPuzzle.h"
#include "modes/WinVipPuzzleDialog.h"
#include "modes/WordRegionVipPuzzle.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordDefinitionDialog.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/DialogControllerNew.h"
#include "shell/iOSHapticFeedback.h"
#include "shop/Purchaser.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"

namespace {
constexpr int kVipSelectScene = 6;
// These are zero-based indexes. With 15 sub-worlds of 10 levels in a world, address 30/14/9 is the
// end, where NextAddress refuses to go on.
constexpr int kLastWorld = 30, kLastSubWorld = 14, kLastLevel = 9;

void Show(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

void Haptic() {
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
}

void OpenDialog(DialogType type) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}

std::string PuzzleName() { return FirebaseAnalyticsController::GetCurrentPuzzleName(); }
int LevelName() { return FirebaseAnalyticsController::GetCurrentLevelName(); }
}  // namespace

std::string MainVipPuzzleController::LevelPath(int w, int s, int l) {
    return "VipPuzzle/World_" + std::to_string(w) + "/SubWorld_" + std::to_string(s) + "/Level_" + std::to_string(l);
}

// Pieces of a single code point are skipped, and the loop does not stop at a match, so the last
// longer piece wins: "a|th|er" gives "ER". Without such a piece the result is empty. The
// upper-casing works byte by byte, and the unsigned char cast keeps bytes above 127 valid as
// arguments to toupper.
std::optional<std::string> MainVipPuzzleController::DoubleStrOf(const std::string& word) {
    std::optional<std::string> out;
    for (auto& piece : LevelGrid::Split(word, '|')) {
        if (LevelGrid::CodePoints(piece).size() <= 1) continue;
        std::string up = piece;
        for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
        out = up;
    }
    return out;
}

// Advances the address in place like an odometer and returns false, with the arguments unchanged,
// at the very last level. For example 3/2/9 becomes 3/3/0, and 3/14/9 becomes 4/0/0.
bool MainVipPuzzleController::NextAddress(int& w, int& s, int& l) {
    if (!(w < kLastWorld || s < kLastSubWorld || l < kLastLevel)) return false;
    int levelOld = l, subOld = s;
    l = (levelOld + 1) % 10;
    if (levelOld + 1 == 10) {
        s = (subOld + 1) % 15;
        if (subOld + 1 == 15) ++w;
    }
    return true;
}

void MainVipPuzzleController::Awake() {
    BaseController::Awake();
    instance = this;
    if (auto* bg = BackGroundController::Instance) {
        // The colours are fetched here because InitUI, called from Start, paints the preview with
        // FilledCell.
        FilledCell = bg->FilledCellVip();
        CellEmpty = bg->CellEmptyVip();
    }
    // The callback reads `instance` when it is called and does not capture this object, so after
    // OnDestroy it answers -1. The dictionary source below works the same way and then answers
    // null.
    FirebaseAnalyticsController::services.vipPlayingLevel = [] { return instance ? instance->currentPlayingLevel : -1; };
    // The dictionary opened from this scene lists the words solved here.
    DictionaryDialog::sources.vipWordPass = []() -> const std::vector<std::string>* {
        return instance ? &instance->_wordPass : nullptr;
    };
}

int MainVipPuzzleController::CostHint() { return CollectEventManager::Instance ? CollectEventManager::Instance->GetCostHint() : 100; }

void MainVipPuzzleController::Start() {
    BaseController::Start();
    if (Sound::instance) Sound::instance->Play(Sound::Others::IntroLevel, 1.f);
    auto* config = ConfigController::instance;
    if (config) {
        // InterstitialAdsClosed checks this mode and ignores the event in any other.
        config->playMode = PlayMode::VIP_PUZZLE;
        config->IsWinPuzzle = false;
    }
    if (DialogControllerNew::instance && DialogControllerNew::instance->CheckForNewDay(1)) Prefs::IsCanEarnStarShopNewDay(true);
    if (auto* bg = BackGroundController::Instance) bg->FetchBgVip();
    if (WordListController::Instance) WordListController::Instance->InitExtraWordProcess();
    isGameComplete = false;
    if (DialogController::instance) DialogController::instance->CleanUpDialog();
    _onInterstitalShowed = false;

    world = Prefs::currentWorldVipPuzzle();
    subWorld = Prefs::currentSubWorldVipPuzzle();
    level = Prefs::currentLevelVipPuzzle();
    // A running number that starts at 1, with 150 levels per world and 10 per sub-world. World 2,
    // sub-world 3, level 4 gives 30 + 300 + 4 + 1 = 335.
    currentPlayingLevel = subWorld * 10 + world * 150 + level + 1;
    gameLevel = LoadLevel(world, subWorld, level);
    // Leaving here skips the rest of the setup: no start report is sent, no ad subscription is
    // made and OnStart is not raised.
    if (!gameLevel) {
        MyLog::LogError("[VipPlay] no level asset at " + LevelPath(world, subWorld, level) + ", back to the VIP level select");
        CUtils::LoadScene(kVipSelectScene, true);
        return;
    }
    doubleStr = DoubleStrOf(gameLevel->word);
    if (PanVipPuzzle::instance) PanVipPuzzle::instance->Load(*gameLevel);
    if (WordRegionVipPuzzle::instance) WordRegionVipPuzzle::instance->Load(*gameLevel);

    InitUI();
    InitToastLock();
    DectectShowBanner();
    if (config && config->AddSpinFreeNewDay && CUtils::IsFirstShowSpin()) {
        // Cleared before the claim, so one setting of the flag leads to one attempt even if
        // today's spin was already taken.
        config->AddSpinFreeNewDay = false;
        if (CheckClaimFreeToDay() && FirebaseAnalyticsController::instance)
            FirebaseAnalyticsController::instance->EarnVirtualCurrency(VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::DAILY_SPIN,
                                                                       PuzzleName(), LevelName(), "");
        if (auto* dc = DialogController::instance)
            if (auto* spin = dc->GetLuckySpinDialog()) spin->UpLabelSpin(false);
    }
    // InitUI has already shown the spin count, but the daily claim above may have raised it, so
    // the animation and the badge are set after the claim.
    LoadAnimSpin();
    ShowNumberSpins();
    ShowAllTimeAcornByEvent();
    CheckOffButton(canvaspickUp ? canvaspickUp->node() : nullptr, canvaspowup ? canvaspowup->node() : nullptr,
                   videoRewardBtn.get());
    LevelStartReport();
    if (auto* store = AssetBundleController::Instance()) store->CleanMemoryMainBG();
    Show(extraWordButton, true);
    UpdateExtraWordButton(false);
    Timer::Schedule(this, 0.5f, [this] { StartRoutine(AmbienceLoop()); });
    interstitialToken_ = AdsController::InterstitialAdsClosed.Subscribe(lifetime(), [this] { InterstitialAdsClosed(); });
    _onInterstitalShowed = false;
    // Raised last, so that listeners find the level loaded and the UI filled in.
    OnStart.Raise();
}

void MainVipPuzzleController::OnDestroy() {
    BaseController::OnDestroy();
    // The subscribed callback captures this object, so it must be dropped before the object goes
    // away.
    AdsController::InterstitialAdsClosed.UnsubscribeOwner(lifetime());
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SaveDurationPlayLevel();
    // If another controller has already registered itself in Awake, its pointer is kept.
    if (instance == this) instance = nullptr;
}

void MainVipPuzzleController::DumpInfo(nlohmann::json& out) const {
    out["level"] = currentPlayingLevel;
    out["wordPass"] = _wordPass;
    out["complete"] = isGameComplete;
    out["doubleStr"] = doubleStr.value_or("");
}

void MainVipPuzzleController::InitUI() {
    // The cover stays up until WordRegionLoadDone hides it.
    Show(lockInputUI, true);
    if (levelNameText) levelNameText->text = l10n::Format(UiKit::Tr("home_level"), currentPlayingLevel);
    if (text_show_gold_use_rocket) text_show_gold_use_rocket->text = "300";
    if (text_show_gold_use_target) text_show_gold_use_target->text = "200";
    // Unlike the two fixed prices above, this one comes from CostHint, so the event manager can
    // change it.
    if (textGoldUseHint) textGoldUseHint->text = std::to_string(CostHint());
    Show(toastObj, false);
    Show(dictionaryButton, false);
    InitLockPower();
    RefreshNumberAllItem();
    if (TextPreview::instance) {
        TextPreview::instance->SetText("");
        // The preview's frame and answer colour follow the VIP background.
        TextPreview::instance->answerColor = FilledCell;
        if (auto& bg = TextPreview::instance->backgroundRT)
            if (auto* img = bg->GetComponent<eng::Image>()) img->color = FilledCell;
    }
    if (CUtils::IsAdsRemoved()) Show(removeAdsButton, false);
}

// Two cases are reported. When IsLastLevelVip is true, the report waits 0.6 s, marks the start as
// pushed and counts an attempt. Otherwise it goes out at once with `true` as the last argument,
// and no attempt is counted. The level number is captured by value, since this controller may be
// gone when the timer fires.
void MainVipPuzzleController::LevelStartReport() {
    int levelName = (ConfigController::instance ? ConfigController::instance->GetLevelCurrentVip() : 0) + 1;
    if (Prefs::IsLastLevelVip()) {
        // On the persistent game state, so a quick scene change does not lose the report.
        Timer::Schedule(ConfigController::instance, 0.6f, [levelName] {
            if (!Prefs::PushStartVipPuzzle()) Prefs::PushStartVipPuzzle(true);
            Prefs::AttemptsPlayVipPuzzle(Prefs::AttemptsPlayVipPuzzle() + 1);
            if (auto* fa = FirebaseAnalyticsController::instance) {
                fa->SetOnPlay();
                fa->LevelStart(FirebaseAnalyticsController::GetPuzzleName(PlayMode::VIP_PUZZLE), levelName, false);
            }
        });
    } else if (auto* fa = FirebaseAnalyticsController::instance) {
        fa->LevelStart(FirebaseAnalyticsController::GetPuzzleName(PlayMode::VIP_PUZZLE), levelName, true);
    }
}

// Grants at most one spin per calendar day and returns true only when it did. The day is compared,
// not the elapsed time, so a claim at 23:50 allows another at 00:10. A stored value of 0 means
// there is no earlier claim to compare with.
bool MainVipPuzzleController::CheckClaimFreeToDay() {
    int64_t last = Prefs::DayGetFreeSpin();
    eng::DateTime now = eng::Clock::Now();
    if (last != 0) {
        eng::DateTime then = eng::DateTime::FromTicks(last);
        if (then.Year() == now.Year() && then.Month() == now.Month() && then.Day() == now.Day()) return false;
    }
    // The claim time is stored along with the new count; without it, the next call on the same day
    // would grant another spin.
    Prefs::DayGetFreeSpin(now.Ticks());
    Prefs::NumLuckySpin(Prefs::NumLuckySpin() + 1);
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::DAILY_SPIN, PuzzleName(), LevelName(), "");
    return true;
}

// The choice depends on the stored spin count at the time of the call, so call this again after
// the count changes.
void MainVipPuzzleController::LoadAnimSpin() {
    if (!spinAnim) return;
    if (Prefs::NumLuckySpin() > 0)
        spinAnim->SetTrigger("OnSpinBtn");
    else
        spinAnim->Rebind();
}

void MainVipPuzzleController::ShowNumberSpins() {
    if (!textNumSpin) return;
    int n = Prefs::NumLuckySpin();
    textNumSpin->text = std::to_string(n);
    // The label's parent is the badge, so hiding it at zero hides the number as well.
    if (eng::Node* badge = textNumSpin->node()->parent()) badge->SetActive(n > 0);
}

void MainVipPuzzleController::ShowAllTimeAcornByEvent() {
    for (auto& a : acornMasterItemShowTimes)
        if (auto* label = a.get()) {
            label->node()->SetActive(true);
            label->ShowTimeByEvent();
        }
}

// Refreshes just the labels for the given kind. The loop goes on after a match, so several labels
// of that kind are all updated.
void MainVipPuzzleController::ShowTimeAcornByEvent(AcornItemEarn acornItemEarn) {
    for (auto& a : acornMasterItemShowTimes)
        if (auto* label = a.get(); label && label->acornItemEarn == acornItemEarn) {
            label->node()->SetActive(true);
            label->ShowTimeByEvent();
        }
}

void MainVipPuzzleController::RefreshNumberAllItem() {
    NumHintChanging();
    NumPickUpChanging();
    NumPowUpChanging();
    ShowNumberSpins();
}

void MainVipPuzzleController::CheckShowBtnRemoveAds() {
    if (CUtils::IsAdsRemoved()) Show(removeAdsButton, false);
}

// An empty string stands for an unknown word. The lookup uses find, so asking for a word does not
// add it to the map.
std::string MainVipPuzzleController::GetDefinitions(const std::string& word) const {
    auto it = dataDefinitios.find(word);
    return it == dataDefinitios.end() ? std::string() : it->second;
}

// emplace leaves an existing entry alone, so the first definition given for a word is the one that
// stays.
void MainVipPuzzleController::AddWordDefinitions(const std::string& word, const std::string& definitions) {
    dataDefinitios.emplace(word, definitions);
}

void MainVipPuzzleController::ShowCanvasGroupObj(eng::CanvasGroup* cg) {
    if (!cg) return;
    cg->alpha = 1;
    cg->blocksRaycasts = true;
}

bool MainVipPuzzleController::IsValidToShowRemoveAds() {
    auto* config = ConfigController::instance;
    if (!AdsController::instance || !config || CUtils::IsAdsRemoved()) return false;
    if (DialogControllerNew::instance && DialogControllerNew::instance->CheckTimeShowSale(DialogType::SaleRemoveAds)) return false;
    if (!config->HasInterShowed || CUtils::GetCountInterShowInDay() <= 0) return false;
    // Passes only on the level right after the one recorded in LevelShowInter, and from level 13
    // on: a recorded 14 allows 15, while a recorded 11 allows nothing.
    if (currentPlayingLevel < 13 || currentPlayingLevel != config->LevelShowInter + 1) return false;
    // A positive answer also changes the day's counter, so this is not a pure query. Call it when
    // the offer is really about to be shown.
    CUtils::SetCountInterShowInDay(-1);
    return true;
}

// Shows the extra-word count as a share of the target. With `isStart` the ring jumps to its value;
// otherwise it runs for one second from the previous word's share. With 3 words of 10 it goes from
// 0.2 to 0.3, and the pointer ends at -108 degrees.
void MainVipPuzzleController::UpdateExtraWordButton(bool isStart) {
    int n = WordListController::Instance ? int(WordListController::Instance->GetExtraWord().size()) : 0;
    // At least 1, because the target is a divisor below.
    int t = std::max(1, Prefs::extraTarget());
    float r = float(n) / float(t);
    auto apply = [this](float v) {
        // The clamp holds the ring full when there are more words than the target, and holds it at
        // empty when the count is 0 and the animation starts from a negative share.
        float fill = std::clamp(v, 0.f, 1.f);
        if (extraProgress) extraProgress->fillAmount = fill;
        if (pointRotate) pointRotate->localRotation = -fill * 360.f;
    };
    if (isStart) {
        apply(r);
        return;
    }
    Show(pointIdle, r != 0);
    Show(pointRotate, r != 0);
    if (!extraProgress) return;
    // A running animation is stopped first, or two of them would write the same fill when words
    // arrive within a second.
    eng::Tweens::KillTweensOf(extraProgress.get());
    eng::Tweens::FromTo<float>(apply, float(n - 1) / float(t), r, 1.f).SetTarget(eng::TargetOf(extraProgress));
}

void MainVipPuzzleController::AddWordPass(const std::string& word, bool HasCheckExtraWord) {
    // A repeated word ends here, so it is neither listed twice nor checked again as an extra word.
    if (std::find(_wordPass.begin(), _wordPass.end(), word) != _wordPass.end()) return;
    _wordPass.push_back(word);
    if (HasCheckExtraWord && DictionaryManager::Instance) {
        // Needed only as the output argument of the check; its result is not used here.
        bool canClaim = false;
        DictionaryManager::Instance->CheckExtraWordByLanguage(word, canClaim);
    }
    if (LanguageControl::CurrentId() == 0) HasOpenWord = true;
}

void MainVipPuzzleController::WordRegionLoadDone() {
    Show(lockInputUI, false);
    // The drag input is enabled together with lifting the cover, once the board has finished
    // loading.
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->isTouch = true;
    if (auto* board = WordRegionVipPuzzle::instance; board && board->compliment) board->compliment->GetNumAnswer();
}

// Advances the stored progress after a win. The old sub-world, level and IsLastLevelVip result are
// taken first, because the stored address is overwritten below and the old values can't be read
// back from it.
void MainVipPuzzleController::IncreaseLevel() {
    wasIncreasedLevel = true;
    numLevelsOld = 10;
    int w = Prefs::currentWorldVipPuzzle(), s = Prefs::currentSubWorldVipPuzzle(), l = Prefs::currentLevelVipPuzzle();
    subWorldOld = s;
    levelOld = l;
    isLastLevelOld = Prefs::IsLastLevelVip();
    // At the very last level the stored address stays as it is and the level select is loaded. The
    // code below still runs, so the quest progress and the save are not lost.
    if (!NextAddress(w, s, l)) {
        CUtils::LoadScene(kVipSelectScene, true);
    } else {
        Prefs::currentWorldVipPuzzle(w);
        Prefs::currentSubWorldVipPuzzle(s);
        Prefs::currentLevelVipPuzzle(l);
    }
    // The unlocked address follows only when the won level was the last one reached. Winning an
    // older level again moves the current address and leaves the unlocked one alone.
    if (isLastLevelOld) {
        MyLog::Log("LAST LEVEL . LEVEL UNLOCK INCREASE!");
        Prefs::unlockedWorldVipPuzzle(Prefs::currentWorldVipPuzzle());
        Prefs::unlockedSubWorldVipPuzzle(Prefs::currentSubWorldVipPuzzle());
        Prefs::unlockedLevelVipPuzzle(Prefs::currentLevelVipPuzzle());
    }
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::PassLevelVip);
    // The won level is on disk before the win presentation starts (at once: a delayed save may
    // still be 2 s away).
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(false);
}

void MainVipPuzzleController::OpenRewardInterstitialPanel() {
    MyLog::Log("Handle show interstitial: Ads is ready to show!");
    isShowQuickBreak = true;
    if (!panelRewardInter) return;
    panelRewardInter->node()->SetActive(true);
    // Reset to fully transparent, so the fade to the dark overlay starts from clear each time the
    // panel is opened.
    panelRewardInter->color = {0, 0, 0, 0};
    eng::Tweens::ColorTo(panelRewardInter.get(), eng::Color(0, 0, 0, 0.8627451f), 0.5f);
}

void MainVipPuzzleController::InterstitialAdsClosed() {
    MyLog::Log("->>>>>>>>>i>>>>>>>>>>>>>>>>>>>>>>> InterstitialAdsClosed: in Dialog Win");
    bool vip = ConfigController::instance && ConfigController::instance->playMode == PlayMode::VIP_PUZZLE;
    bool won = LineDrawerVipPuzzle::instance && LineDrawerVipPuzzle::instance->win;
    // The event comes from the ads controller, not from this level, so it counts only when this
    // controller's ad flag is set, the mode is VIP and the level is won. `win` is set 0.75 s after
    // OnComplete, so an ad closed earlier is ignored.
    if (!_onInterstitalShowed || !vip || !won) return;
    // A visible reward panel means five coins are paid before the board hides. Without it the
    // board hides at once.
    if (panelRewardInter && panelRewardInter->node()->activeSelf()) {
        Timer::Schedule(this, 0.5f, [this] {
            if (panelRewardInter)
                eng::Tweens::ColorTo(panelRewardInter.get(), eng::Color(0, 0, 0, 0), 0.5f).OnComplete([h = panelRewardInter] {
                    if (h) h->node()->SetActive(false);
                });
            Show(starPosition, false);
            if (contentRewardInter) eng::Tweens::Scale(contentRewardInter.get(), 0.f, 0.25f).SetEase(eng::Ease::InBack);
            eng::Vec3 from = starPosition ? starPosition->position() : node()->position();
            // Captures nothing and looks the board up when it runs, so it is usable after the coin
            // flight even if the board has gone meanwhile.
            auto hide = [] {
                if (WordRegionVipPuzzle::instance) WordRegionVipPuzzle::instance->HideUI();
            };
            if (MonoUtils::instance)
                MonoUtils::instance->MoveGolds(from, 5, hide, true, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME, "",
                                               true, false);
            else {
                // No flight layer: the coins are still paid before the board hides.
                CurrencyController::CreditBalance(5, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
                hide();
            }
        });
    } else {
        MyLog::Log("Haven't reward interstitial!");
        if (WordRegionVipPuzzle::instance) WordRegionVipPuzzle::instance->HideUI();
    }
}

void MainVipPuzzleController::OnComplete() {
    // Further calls return here, so the fade-out and the win timer start once per level.
    if (isGameComplete) return;
    isGameComplete = true;
    TextPreview* preview = TextPreview::instance;
    // Missing preview parts only cause a warning; the win sequence below still goes ahead.
    if (!preview || !preview->content || !preview->contentNotify) {
        MyLog::LogWarning("TEXT PREVIEW CONFIG FALSE . PLESE FIX!");
    } else if (preview->content->activeSelf() && preview->contentNotify->activeSelf()) {
        preview->content->SetActive(false);
        preview->contentNotify->SetActive(false);
    }
    EffectHideUI();
    // The win flag, dialog and sound wait 0.75 s, which gives the dish fade started by
    // EffectHideUI time to finish.
    Timer::Schedule(this, 0.75f, [this] {
        if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->win = true;
        Show(winDialog, true);
        if (Sound::instance) Sound::instance->Play(Sound::Others::Win, 1.f);
    });
}

void MainVipPuzzleController::EffectHideUI() {
    for (auto& a : {leftBlock, rightBlock})
        if (a) {
            a->speed = 1.4f;
            a->SetEnabled(true);
        }
    if (auto* pan = PanVipPuzzle::instance; pan && pan->dishImage) {
        eng::Image* dish = pan->dishImage.get();
        eng::Tweens::FromTo<float>([dish](float a) { dish->color = eng::Color(1, 1, 1, a); }, 1.f, 0.f, 0.5f)
            .SetTarget(eng::TargetOf(dish))
            .OnComplete([h = pan->dishImage] {
                // The handle is tested because the image may be destroyed before the fade ends.
                if (h) h->node()->SetActive(false);
            });
    }
    // The delay and the fade add up to 1.5 s, and the canvas group stays interactable until then.
    if (canvasBlock)
        eng::Tweens::Fade(canvasBlock.get(), 0.f, 0.75f).SetDelay(0.75f).OnComplete([h = canvasBlock] {
            if (h) h->interactable = false;
        });
}

void MainVipPuzzleController::HideWhenWin() {
    if (dictionaryButton) {
        eng::Vec3 p = dictionaryButton->position();
        // Puts the button at x = 0 before hiding it, so the shift below starts from a known place
        // and does not add up over repeated calls.
        dictionaryButton->SetPosition({0, p.y, p.z});
    }
    Show(dictionaryButton, false);
    Show(objSpinButton, false);
    if (achievementButton2) {
        achievementButton2->alpha = 0;
        achievementButton2->blocksRaycasts = false;
    }
    if (levelNameText) levelNameText->node()->SetActive(false);
    Timer::Schedule(this, 0.7f, [this] {
        Show(dictionaryButton, true);
        // With `levelMaxReached` at 3 or less, the button reappears at x = -1; from 4 on it stays
        // in the centre.
        if (dictionaryButton && ConfigController::instance && ConfigController::instance->levelMaxReached + 1 <= 4) {
            eng::Vec3 p = dictionaryButton->position();
            dictionaryButton->SetPosition({p.x - 1, p.y, p.z});
        }
    });
}

void MainVipPuzzleController::HideUIGamePlay() {
    Show(dictionaryButton, false);
    if (PanVipPuzzle::instance) PanVipPuzzle::instance->node()->SetActive(false);
    if (WordRegionVipPuzzle::instance) WordRegionVipPuzzle::instance->node()->SetActive(false);
    for (auto& n : uIGamePlay) Show(n, false);
    if (auto* p = TextPreview::instance; p && p->content && p->contentNotify) {
        p->content->SetActive(false);
        p->contentNotify->SetActive(false);
    }
    // With zero points the line has nothing left to draw, so no stroke stays on screen after the
    // drag input stops.
    if (auto* d = LineDrawerVipPuzzle::instance; d && d->lineRenderer) d->lineRenderer->SetPositionCount(0);
}

void MainVipPuzzleController::ShowGuideVip() {
    // Must be set before GuideFinger starts, since that routine ends as soon as it finds this flag
    // false.
    isGuideVip = true;
    if (auto* kv = GuideVipControllerKV::Instance) kv->CallShowGuide();
    if (!objGuildeVip) return;
    eng::Node* guide = objGuildeVip->node();
    // Without the level-play guide a finger of our own traces the first three tiles.
    if (eng::Node* finger = guide->Find("Finger"); finger && !GuideVipControllerKV::Instance && PanVipPuzzle::instance) {
        std::vector<eng::Vec3> path = PanVipPuzzle::instance->letterPositions;
        if (path.size() > 3) path.resize(3);
        // A trace needs a start and at least one target. This also protects GuideFinger, which
        // reads path[0] without a check.
        if (path.size() >= 2) {
            finger->SetActive(true);
            StartRoutine(GuideFinger(finger->handle(), path));
        }
    }
    guide->SetActive(true);
    if (txtDoubleStrGuilde) txtDoubleStrGuilde->text = doubleStr.value_or("");
    objGuildeVip->color.a = 0;
    eng::Tweens::Fade(objGuildeVip.get(), 0.7f, 0.5f);
    if (guide->childCount() > 0) {
        eng::Node* child = guide->GetChild(0);
        // The first child starts at zero width and height, so that it pops up while the background
        // fades in.
        child->localScale = {0, 0, 1};
        eng::Tweens::Scale(child, 1.f, 0.5f).SetEase(eng::Ease::OutBack);
    }
}

void MainVipPuzzleController::HideGuideVip() {
    // Clearing the flag is what stops GuideFinger; the routine notices it after its current wait.
    isGuideVip = false;
    if (auto* kv = GuideVipControllerKV::Instance) kv->CancelGuide();
    if (!objGuildeVip) return;
    eng::Node* guide = objGuildeVip->node();
    eng::Tweens::Fade(objGuildeVip.get(), 0.f, 0.5f);
    // Hides the guide and gives the drag input back. With a child it runs when the 0.3 s shrink
    // ends, otherwise immediately.
    auto done = [h = guide->handle()] {
        if (h) h->SetActive(false);
        if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->isTouch = true;
    };
    if (guide->childCount() > 0)
        eng::Tweens::Scale(guide->GetChild(0), 0.f, 0.3f).SetEase(eng::Ease::InBack).OnComplete(done);
    else
        done();
}

// The path is taken by value because the routine outlives the local vector in ShowGuideVip. Each
// leg moves for 0.5 s within a 0.6 s wait, so the finger rests briefly on each tile. With three
// tiles one round lasts 0.6 + 0.6 + 0.4 = 1.6 s.
eng::Routine MainVipPuzzleController::GuideFinger(eng::Handle<eng::Node> finger, std::vector<eng::Vec3> path) {
    while (isGuideVip && finger) {
        finger->SetPosition(path[0]);
        for (size_t i = 1; i < path.size(); ++i) {
            eng::Tweens::Move(finger.get(), path[i], 0.5f);
            co_await eng::WaitForSeconds{0.6f};
            // Checked again after the wait, because the guide may have been closed or the finger
            // destroyed in the meantime.
            if (!isGuideVip || !finger) co_return;
        }
        co_await eng::WaitForSeconds{0.4f};
    }
}

eng::Routine MainVipPuzzleController::AmbienceLoop() {
    while (true) {
        Sound* sound = Sound::instance;
        // Tested on each round, as the sound object can disappear during a wait. Without clips the
        // loop ends for the rest of the level.
        if (!sound || sound->ambienceBirds.empty()) co_return;
        auto& clip = sound->ambienceBirds[size_t(eng::Random::Range(0, int(sound->ambienceBirds.size())))];
        sound->Play(clip);
        // Waits for the clip to finish before the random pause. The minimum of 0.1 s, or 1 s for a
        // null clip, keeps this wait above zero.
        co_await eng::WaitForSeconds{clip ? std::max(0.1f, clip->Length()) : 1.f};
        co_await eng::WaitForSeconds{float(eng::Random::Range(3, 6))};
    }
}

void MainVipPuzzleController::OnDictionaryClick() {
    Haptic();
    OpenDialog(DialogType::dictionary);
}

void MainVipPuzzleController::OnShowExtrawordDialog() { OpenDialog(DialogType::ExtraWord); }

void MainVipPuzzleController::ShowLuckySpinDialog() { OpenDialog(DialogType::LuckySpin); }

void MainVipPuzzleController::OnShowSaleRemoveAds() {
    // One answer picks both the reported placement and the dialog opened, so the analytics entry
    // matches what the player sees.
    bool sale = DialogControllerNew::instance && DialogControllerNew::instance->CheckTimeShowSale(DialogType::SaleRemoveAds);
    PlacementIAP placement = sale ? PlacementIAP::SALE_REMOVE_ADS_IN_DIALOG : PlacementIAP::REMOVE_ADS_IN_DIALOG;
    if (auto* fa = FirebaseAnalyticsController::instance) {
        std::string item = Purchaser::GetNameItem(placement);
        fa->ViewItem(item, Purchaser::ConvertItemNameToNameProduct(item), Purchaser::ConvertPlacementIAPToPromotion(placement),
                     "button");
    }
    OpenDialog(sale ? DialogType::SaleRemoveAds : DialogType::buyRemoveAds);
}

void MainVipPuzzleController::OnBackHome() { CUtils::LoadScene(kVipSelectScene, true); }
