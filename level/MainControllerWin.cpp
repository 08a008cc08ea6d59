// The win flow of each play mode (end-of-level interstitial with its quick break, daily streak,
// trivia question count, the end-of-level dialog) and the way back home.
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "events/AchievementController.h"
#include "events/CollectEventButton.h"
#include "level/Compliment.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordRegion.h"
#include "shell/HomeController.h"
#include "shop/ShopDialog.h"
#include "modes/DailyChallengeController.h"
#include "engine/Clock.h"

namespace {

// Null until the config component exists, so callers test it before use. Mode() then falls back to
// MAIN, which means a missing config plays the normal win flow.
ConfigController* Config() { return ConfigController::instance; }
PlayMode Mode() { return Config() ? Config()->playMode : PlayMode::MAIN; }

void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

// The flag is set at the moment each win flow decides, after its delay in the daily and default
// flows and straight away in the mini game.
void SetDrawerWin() {
    if (LineDrawer::instance) LineDrawer::instance->win = true;
}

void PlayWin() {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Win);
}

}  // namespace

// Covers the screen before the end-of-level ad. The content scale goes back to 1 because
// InterstitialAdsClosed shrinks it to 0 when the quick break ends, so a second break would
// otherwise open with invisible content.
void MainController::OpenRewardInterstitialPanel() {
    if (contentRewardInter) contentRewardInter->localScale = {1, 1, 1};
    SetActive(starPosition, true);
    if (auto* panel = panelRewardInter.get()) {
        // Off and then on gives the node a fresh activation even when it was already showing.
        panel->node()->SetActive(false);
        panel->node()->SetActive(true);
        // An earlier fade still running would keep writing the colour, so it is killed before the
        // panel restarts from fully transparent and darkens to 220/255, about 86 percent.
        eng::Tweens::KillTweensOf(panel);
        panel->color = eng::Color(0, 0, 0, 0);
        eng::Tweens::ColorTo(panel, eng::Color(0, 0, 0, 220.f / 255.f), 0.5f);
    }
}

// Shows the end-of-level ad or, when that is impossible, goes straight to the ending. With an ad
// ready, the panel opens first and the ad follows one second later, after the half-second fade has
// finished.
void MainController::FirstShowInterstitial() {
    // Must be set before the calls below, because InterstitialAdsClosed returns at once while it
    // is false and the flow would stop here.
    OnInterstitialShowed = true;
    if (!AdsController::instance || !AdsController::instance->IsInterstitialsReady()) {
        InterstitialAdsClosed();
        return;
    }
    OpenRewardInterstitialPanel();
    Timer::Schedule(this, 1.f, [this] {
        // A refused ad gives no close to wait for, so the ending is started by hand. When the ad
        // is shown, the level is noted in the config and the ending waits for the close.
        if (!CUtils::ShowInterstitialAd("is_endlevel"))
            InterstitialAdsClosed();
        else if (Config())
            Config()->LevelShowInterEndLevel = currentPlayingLevel();
    });
}

// Continues the flow once the ad is over or could not be shown. Mini games and daily puzzles leave
// for home; the main mode stays in the scene, plays the quick break if its panel is open, and then
// hides the board.
void MainController::InterstitialAdsClosed() {
    MyLog::Log("[Gameplay] interstitial closed");
    // Closes that arrive before an end-of-level flow has raised this flag have nothing to finish
    // here.
    if (!OnInterstitialShowed) return;
    // The close can be reported twice for one ad (the closed event and a failed display): the
    // ending, and its quick-break coins, run once.
    if (interstitialHandled_) return;
    // Set before the work starts, so a second report that arrives while the tweens below are still
    // running is already turned away.
    interstitialHandled_ = true;
    switch (Mode()) {
        case PlayMode::MINIGAME:
            Prefs::IsBackFromMiniGame(true);
            LoadScene(1, true);
            return;
        case PlayMode::DAILY: BackHomeFromDaily(); return;
        case PlayMode::MAIN: break;
        default: return;
    }
    if (!IsWin) return;
    auto hideBoard = [] {
        if (WordRegion::instance) WordRegion::instance->HideUI();
    };
    eng::Image* panel = panelRewardInter.get();
    // Without a visible panel there was no quick break: no coins fly and the board is hidden at
    // once.
    if (!panel || !panel->node()->activeInHierarchy()) {
        hideBoard();
        return;
    }
    // The panel owns its delay, so the quick break ends even while the controller is busy.
    eng::Handle<MainController> self = eng::HandleOf(this);
    // The tween callbacks run later, when the controller or the panel may be gone, so they hold
    // handles and test them instead of using raw pointers.
    eng::Handle<eng::Image> panelH = eng::HandleOf(panel);
    // The panel normally has this colour already, so the tween serves as a half-second hold. Its
    // completion starts the real fade-out, the shrinking of the content and the coin flight
    // together.
    eng::Tweens::ColorTo(panel, eng::Color(0, 0, 0, 220.f / 255.f), 0.5f).OnComplete([self, panelH, hideBoard] {
        if (!self || !panelH) return;
        eng::Tweens::ColorTo(panelH.get(), eng::Color(0, 0, 0, 0), 0.5f).OnComplete([panelH] {
            if (panelH) panelH->node()->SetActive(false);
        });
        SetActive(self->starPosition, false);
        if (self->contentRewardInter)
            eng::Tweens::Scale(self->contentRewardInter.get(), 0.f, 0.25f).SetEase(eng::Ease::InBack);
        // Coins start from the star marker, whose position can still be read after it was
        // deactivated above. Without a marker they start from the origin.
        eng::Vec3 from = self->starPosition ? self->starPosition->position() : eng::Vec3{};
        // hideBoard travels with the coin flight as its callback. Without MonoUtils no coins are
        // paid, but the board must still go, so it is called directly.
        if (MonoUtils::instance)
            MonoUtils::instance->MoveGolds(from, 5, hideBoard, true, VirtualCurrencyFrom::QUICK_BREAK,
                                           VirtualCurrencyValueType::REWARDED_AD, "", true);
        else
            hideBoard();
    });
}

// Entry point of the win. The event and the hiding of guides happen on each call; everything after
// the isGameComplete test runs once per completed level, so a repeated call cannot count a streak
// or start a second ending.
void MainController::OnComplete() {
    onComplete.Raise();
    if (panelShowGuide && panelShowGuide->activeSelf()) panelShowGuide->SetActive(false);
    SetActive(extrawordDialogSuggest, false);
    if (auto* chest = collectEventButton.get()) chest->HideGuide();
    if (isGameComplete) return;
    isGameComplete = true;
    CUtils::SetFunnelStartLevel(false);
    CUtils::SetGAStartLevel(false);
    if (auto* tp = TextPreview::instance) {
        if (!tp->content || !tp->contentNotify) {
            MyLog::LogError("TEXT PREVIEW CONFIG FALSE . PLESE FIX!");
        } else if (tp->content->activeSelf() && tp->contentNotify->activeSelf()) {
            tp->content->SetActive(false);
            tp->contentNotify->SetActive(false);
        }
    }
    switch (Mode()) {
        case PlayMode::DAILY: {
            EffectHideUI();
            // Both dates are cut to the day, so the time of play does not matter. Solving a puzzle
            // picked from an earlier date still completes that day but leaves the streak alone.
            bool today = DailyChallengeController::Instance &&
                         DailyChallengeController::Instance->IndexDayClick.Date() == eng::Clock::Now().Date();
            if (today) {
                CUtils::SetIsPlayedDailyPuzzle(true);
                Prefs::CountDailyStreak(Prefs::CountDailyStreak() + 1);
                // The record follows the streak only when it is passed: a streak going from 6 to 7
                // with a record of 6 lifts it to 7, while 4 to 5 with a record of 9 leaves 9.
                if (Prefs::CountDailyStreak() > Prefs::MaxDailyStreak()) Prefs::MaxDailyStreak(Prefs::CountDailyStreak());
            }
            AchievementController::UpdateProgressQuestDaily(QuestEventDaily::PassLevelDaily);
            // The second of delay lets the fades of EffectHideUI finish. If an ad is shown,
            // raising OnInterstitialShowed lets InterstitialAdsClosed make the trip home;
            // otherwise it starts here.
            Timer::Schedule(this, 1.f, [this] {
                SetDrawerWin();
                PlayWin();
                if (!CUtils::ShowInterstitialAd("is_endlevel_daily"))
                    BackHomeFromDaily();
                else
                    OnInterstitialShowed = true;
            });
            break;
        }
        case PlayMode::MINIGAME: {
            SetDrawerWin();
            currentLevelProcess = CUtils::GetLevelCurrentProcessMiniGame();
            const auto& games = Const::LEVEL_IN_ONE_GAME_MINI_GAMES;
            // Clamping keeps the lookup inside the table: with 5 entries, landmark 7 reads entry 4
            // and a negative one reads entry 0.
            int k = std::clamp(CUtils::GetCurrentLandmarkMiniGame(), 0, int(games.size()) - 1);
            // A mini game spans several levels. It is finished when the level progress equals the
            // table entry for its landmark; until then the win just leads to the next level.
            bool last = currentLevelProcess == games[size_t(k)];
            if (last) {
                EffectHideUI();
                PlayWin();
            }
            Timer::Schedule(this, last ? 1.f : 0.5f, [this, last] {
                // Between levels of the same mini game the scene is loaded again, with no win
                // sound, no ad and no change to the stored progress.
                if (!last) {
                    LoadScene(4, false);
                    return;
                }
                // Logged before the counters change, since it reads them. With a stored process of
                // 2 it reports 3, and the lines below then store 3; logging afterwards would
                // report 4.
                if (auto* fa = FirebaseAnalyticsController::instance)
                    fa->LevelEnd(FirebaseAnalyticsController::GetCurrentPuzzleName(), CUtils::GetProcessMiniGame() + 1, false, 0);
                CUtils::SetLevelCurrentProcessMiniGame(0);
                CUtils::SetProcessMiniGame(CUtils::GetProcessMiniGame() + 1);
                bool shown = CUtils::ShowInterstitialAd("is_minigame");
                if (shown) {
                    OnInterstitialShowed = true;
                } else {
                    // The same two steps as the MINIGAME branch of InterstitialAdsClosed, so the
                    // player gets home the same way with or without an ad.
                    Prefs::IsBackFromMiniGame(true);
                    LoadScene(1, true);
                }
            });
            break;
        }
        // MAIN and any mode not named above end here, with the dialog when there is one.
        default: {
            OffGuideLevelOne();
            EffectHideUI();
            Timer::Schedule(this, 0.5f, [this] {
                SetDrawerWin();
                ++levelsWon_;
                if (auto* dialog = winDialog.get()) {
                    dialog->node()->SetActive(true);
                    dialog->InitStart();
                } else if (initOnStart) {
                    NextLevelWithoutWinDialog();
                }
                OnEndGame.Raise();
                PlayWin();
            });
            break;
        }
    }
}

// Until the end-of-level dialog is in the scene, the next level starts after a short pause,
// with the unlocked level brought up to date the way that dialog does it.
void MainController::NextLevelWithoutWinDialog() {
    Timer::Schedule(this, 1.f, [this] {
        // The unlocked level is updated first, then the old level's interface is cleared, and only
        // then does InitStart set up the next one.
        if (Config()) Config()->UpdateLevelMaxReached();
        HideUIGamePlay();
        InitStart();
    });
}

// Fades the board, dish and shuffle button and hides the header at the win. HideUIGamePlay, in
// contrast, switches nodes off with no animation.
void MainController::EffectHideUI() {
    if (Compliment::instance) Compliment::instance->ActiveComboEffect(false);
    if (WordRegion::instance) {
        eng::Node* board = WordRegion::instance->node();
        // Going from the last child down keeps the remaining indexes valid should a child leave
        // the board during the loop. Children without a CanvasGroup cannot be faded here and stay.
        for (int i = board->childCount() - 1; i >= 0; --i) {
            eng::Node* child = board->GetChild(i);
            auto* group = child ? child->GetComponent<eng::CanvasGroup>() : nullptr;
            if (!group) continue;
            if (eng::Node* second = child->GetChild(1))
                if (auto* ps = second->GetComponent<eng::ParticleSystem>()) ps->Stop();
            // Destroying waits for the end of the fade, and the handle covers a child that
            // something else has removed by then.
            eng::Handle<eng::Node> h = child->handle();
            eng::Tweens::Fade(group, 0.f, 0.1f).OnComplete([h] {
                if (h) h->Destroy();
            });
        }
    }
    HideLeftRightButton();
    if (Pan::instance && Pan::instance->dishImage) {
        eng::Handle<eng::Image> dish = Pan::instance->dishImage;
        // Stops any running dish animation and restores full alpha, so the fade starts from a
        // known state and no older tween works against it.
        eng::Tweens::KillTweensOf(dish.get());
        dish->color.a = 1;
        eng::Tweens::Fade(dish.get(), 0.f, 0.3f).OnComplete([dish] {
            if (dish) dish->node()->SetActive(false);
        });
    }
    if (Pan::instance) {
        if (Mode() != PlayMode::MINIGAME) Pan::instance->HideCombo();
        // Only the image colour fades; the button node itself stays active.
        if (Pan::instance->shuffleBtn)
            if (auto* img = Pan::instance->shuffleBtn->node()->GetComponent<eng::Image>())
                eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 0), 0.25f);
    }
    HideHeaderUI();
}

// Clears the controls around the board for the win display, then brings home and dictionary back
// in two steps where they are allowed.
void MainController::HideWhenWin() {
    if (dictionaryButton) {
        eng::Vec3 p = dictionaryButton->position();
        dictionaryButton->SetPosition({1, p.y, p.z});
    }
    SetActive(objSpinButton, false);
    if (levelText) levelText->node()->SetActive(false);
    SetActive(dictionaryButton, false);
    SetActive(homeButtonEndlevel, false);
    HideCanvasGroupObj(achievementButton2.get());
    Timer::Schedule(this, 0.7f, [this] {
        bool chapterEnd = WinVeskoDialog::instance && WinVeskoDialog::instance->IsChapterEnd();
        int levelMax = Config() ? Config()->levelMaxReached : 0;
        // Home returns once levelMaxReached is at least 2: a value of 1 gives 2 and stays hidden,
        // 2 gives 3 and shows. A missing config counts as 0. The dictionary button follows 0.1
        // seconds later, about 0.8 seconds after the call.
        if (!chapterEnd && levelMax + 1 >= 3) {
            SetActive(homeButtonEndlevel, true);
            Timer::Schedule(this, 0.1f, [this] { SetActive(dictionaryButton, true); });
        }
    });
    CloseDialogExtraWordOnFirstWord();
}

void MainController::HideUIGamePlay() {
    SetActive(dictionaryButton, false);
    SetActive(homeButtonEndlevel, false);
    SetActive(wheelObject, false);
    SetActive(boardObject, false);
    for (auto& n : uIGamePlay) SetActive(n, false);
    if (auto* tp = TextPreview::instance; tp && tp->content && tp->contentNotify) {
        tp->content->SetActive(false);
        tp->contentNotify->SetActive(false);
    }
    // Setting the point count to zero removes the drawn line without touching the renderer itself.
    if (LineDrawer::instance && LineDrawer::instance->lineRenderer) LineDrawer::instance->lineRenderer->SetPositionCount(0);
}

// Reached from the win timer when no ad was shown, or from InterstitialAdsClosed after one. The
// day that was opened is marked and saved before OnBackHome starts the scene change.
void MainController::BackHomeFromDaily() {
    SetDrawerWin();
    if (auto* daily = DailyChallengeController::Instance) {
        daily->IndexDayComplete = daily->IndexDayClick;
        DailyChallengeDayData day = daily->GetDayData(daily->IndexDayClick);
        day.SetCompleted();
        day.Save();
    }
    OnBackHome();
}

// Shared by the back action and the daily ending. It does nothing but play the sound when the home
// screen is already there, and an open shop is closed instead of leaving the scene.
void MainController::OnBackHome() {
    if (Sound::instance) Sound::instance->PlayButton();
    if (HomeController::instance) return;
    // Scene 4 is the one the mini game flow loads, so leaving it must raise the same flag as a
    // finished mini game.
    if (eng::SceneManager::GetActiveSceneIndex() == 4) Prefs::IsBackFromMiniGame(true);
    if (DialogController::instance && DialogController::instance->GetShopDialog()) {
        DialogController::instance->CloseCurrentDialog();
        return;
    }
    LoadScene(1, true);
    StartRoutine(BackHomeRoutine());
}

eng::Routine MainController::BackHomeRoutine() {
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    // The engine only steps frames while the app has focus, so no focus wait is needed here.
    if (Mode() == PlayMode::DAILY) {
        if (WordRegion::instance) WordRegion::instance->SaveLevelProgress();
        // The routine is started on DialogController rather than here, so that opening the daily
        // dialog does not hang on this controller outliving the scene change.
        if (DialogController::instance)
            DialogController::instance->StartRoutine(CUtils::ShowDialogAfterSceneLoad(1, DialogType::DailyChallenge));
    }
}

// Leaves directly, without the button sound, shop check or daily follow-up of OnBackHome.
void MainController::TransitionTriviaToHome() { LoadScene(1, false); }
