// Level set-up: choosing the level for the play mode, loading it into the wheel and the board,
// and the per-level state and counters.
#include "level/MainController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/CollectEventButton.h"
#include "events/CollectEventManager.h"
#include "events/LuckySpinDialog.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/OwedGrants.h"
#include "level/WinVeskoDialog.h"
#include "foundation/DialogController.h"
#include "foundation/Music.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/Boosters.h"
#include "level/Compliment.h"
#include "level/LevelConfig.h"
#include "level/LevelFigures.h"
#include "level/LevelStartChain.h"
#include "level/RewardInCell.h"
#include "level/Rockets.h"
#include "localisation/LanguageControl.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/FirstShowInterDialog.h"
#include "online/LocalFunnel.h"
#include "online/RealtimeDBController.h"
#include "modes/DailyChallengeController.h"
#include "modes/minigames/MiniGameController.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordRegion.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/DialogControllerNew.h"

namespace {

ConfigController* Config() { return ConfigController::instance; }
// Zero-based like GetLevelCurrent, and 0 without a config. The gates below therefore add 1 to
// compare it with the level number the player sees: LevelMax() == 2 means level 3 is the furthest
// one reached.
int LevelMax() { return Config() ? Config()->levelMaxReached : 0; }
PlayMode Mode() { return Config() ? Config()->playMode : PlayMode::MAIN; }

void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

// The answers trimmed and split on "|" and ",".
std::vector<std::string> SplitAnswerList(const std::string& answers) {
    // Only the two ends of the whole string are trimmed. Blanks beside an inner separator stay in
    // the words, and two separators in a row give an empty word: "CAT||DOG" becomes "CAT", "",
    // "DOG". A blank string gives an empty list.
    std::vector<std::string> out;
    std::string cur;
    size_t b = answers.find_first_not_of(" \t\r\n"), e = answers.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return out;
    for (char c : answers.substr(b, e - b + 1)) {
        if (c == '|' || c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last word has no separator after it, so it is added here.
    out.push_back(cur);
    return out;
}

std::string LevelPath(int w, int s, int l) {
    return "English/World_" + std::to_string(w) + "/SubWorld_" + std::to_string(s) + "/Level_" + std::to_string(l);
}

}  // namespace

// The 1-based number of the level on the board. ResetVariables puts the stored value back to 0,
// which here means "not set yet", and the answer is then worked out from the config; without one
// it is level 1.
int MainController::currentPlayingLevel() const {
    if (_currentPlayingLevel > 0) return _currentPlayingLevel;
    return Config() ? Config()->GetLevelCurrent() + 1 : 1;
}

bool MainController::IsMode(int mode) const { return int(Mode()) == mode; }

void MainController::Awake() {
    BaseController::Awake();
    // The scene's new controller takes over even while the last scene's is still being removed.
    instance = this;
    // The trivia controller is looked for on this same node; a scene without one leaves the handle
    // as it was.
    if (auto* trivia = node()->GetComponent<MiniGameController>()) miniGameController = eng::HandleOf(trivia);
    // A raw pointer to a member of this controller is handed out, so OnDestroy has to take it back
    // before the member dies.
    WordDefinitionCache::gameplay = &dataDefinitios;
}

void MainController::Start() {
    BaseController::Start();
    _interstitialToken = AdsController::InterstitialAdsClosed.Subscribe(lifetime(), [this] { InterstitialAdsClosed(); });
    FirstShowInterDialog::OnNoticeClosed.Subscribe(lifetime(), [this] { FirstShowInterstitial(); });
    // With initOnStart off nothing is set up here, and the level waits until InitStart is called
    // from elsewhere.
    if (initOnStart) InitStart();
}

void MainController::OnDestroy() {
    BaseController::OnDestroy();
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SaveDurationPlayLevel();
    AdsController::InterstitialAdsClosed.Unsubscribe(_interstitialToken);
    FirstShowInterDialog::OnNoticeClosed.UnsubscribeOwner(lifetime());
    // The timers started in InitStart capture this controller, so they must stop before it goes
    // away. Events delayed by less than a second are dropped with them when the scene is left that
    // early.
    Timer::StopSchedule(this);
    StopAllRoutines();
    // The chapter's ambient effects belong to the play screen.
    if (instance == this && BackGroundController::Instance) BackGroundController::Instance->ClearEffectBackground();
    // A new scene's controller may have taken over in its Awake already. Both pointers are cleared
    // only while they still point here, or the new controller would lose its own registration.
    if (instance == this) instance = nullptr;
    if (WordDefinitionCache::gameplay == &dataDefinitios) WordDefinitionCache::gameplay = nullptr;
}

// Clears what belongs to one level, so that InitStart can run again on the same controller. It
// must come before any loading: InitStart recognises a failed load by an empty gameLevel, and a
// level left over from the last round would pass for a good one.
void MainController::ResetVariables() {
    IsWin = LevelHasBee = isShowToast = OnInterstitialShowed = isGameComplete = HasOpenWord = false;
    interstitialHandled_ = false;
    isShowPickUp = IsShowGuideSquirrel = isShowGuideReward = false;
    NumberLetter = _scoreThisLevel = ScoreStartLevel = _currentPlayingLevel = currentLevelProcess = 0;
    isLastLevelOld = false;
    numLevelsOld = subWorldOld = levelOld = 0;
    indexLineHasSquirrel = -1;
    listAnswers.clear();
    gameLevel.reset();
    triviaQuestion.clear();
    squirrelCell.reset();
    cellHasReward.reset();
    WordPass.clear();
    dataDefinitios.Clear();
    if (beeButton) beeButton->anchoredPosition = {0, -80};
    // The scene's booster and tutorial parts keep their own share of the level's state.
    if (auto* r = Rockets::instance) r->ResetForLevel();
    if (auto* r = RewardInCell::instance) r->ResetForLevel();
    if (auto* f = LevelFigures::instance) f->ResetForLevel();
}

// Sets up one level from start to end. State is cleared first, the loader of the play mode then
// fills gameLevel, listAnswers is taken from it, and InitUI and InitProcessMain build the screen
// and the board from both. The order matters, since each stage reads what the one before it left.
void MainController::InitStart() {
    ResetVariables();
    ShowHeaderUI();
    ShowHideAll(true);
    SetActive(bgBlock, false);
    if (auto* bg = BackGroundController::Instance) {
        FilledCell = bg->FilledCell();
        CellEmpty = bg->CellEmpty();
    }
    for (auto& n : uIGamePlay) SetActive(n, true);
    SetActive(boardObject, true);
    SetActive(wheelObject, true);
    // Listeners of this event, and of OnStartGame further down, run before the level is loaded:
    // gameLevel is still null and listAnswers empty.
    OnInitStart.Raise();
    Prefs::CanMoveItemQuest(false);
    // After a chapter change that keeps the new picture over the old one, the overlay fades out.
    if (auto* bg = BackGroundController::Instance; bg && bg->isChangeChapter && bg->CheckEffect("2")) {
        if (eng::SpriteRenderer* temp = bg->mainTemp.get()) {
            auto* store = bg->assetBundleController.get();
            // An overlay with no picture borrows the main background's, so there is something to
            // fade from.
            if (temp->sprite.empty() && store && store->mainBgSprRen) temp->sprite = store->mainBgSprRen->sprite;
            // A fade still running from an earlier change would go on pulling the alpha down, so
            // it is stopped before the colour is put back to opaque.
            eng::Tweens::KillTweensOf(temp);
            temp->color = eng::Color::White();
            // The fade lasts ten seconds and the renderer may be gone by its end, so the
            // completion goes through a handle instead of the raw pointer.
            eng::Handle<eng::SpriteRenderer> h = eng::HandleOf(temp);
            eng::Tweens::Float(eng::TargetOf(temp), [temp] { return temp->color.a; }, [temp](float a) { temp->color.a = a; }, 0, 10.f)
                .OnComplete([h] {
                    if (auto* t = h.get()) t->sprite.clear();
                });
        }
        // Cleared even when there was no overlay to fade, so that a later level start does not
        // repeat the fade for the same chapter change.
        bg->isChangeChapter = false;
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::IntroLevel, 1.f);
    _currentPlayingLevel = (Config() ? Config()->GetLevelCurrent() : 0) + 1;
    if (Config()) Config()->IsWinPuzzle = false;
    InitHeaderUI();
    if (DialogControllerNew::instance && DialogControllerNew::instance->CheckForNewDay_2(true))
        Prefs::IsCanEarnStarShopNewDay(true);
    if (Config()) Config()->IsShowingTutorialLevelOne = false;
    if (auto* bg = BackGroundController::Instance) {
        bg->FetchBg();
        if (bg->camRenBgCur) bg->camRenBgCur->node()->SetActive(false);
        if (bg->camRenBGNext) bg->camRenBGNext->node()->SetActive(false);
    }
    // The picture is on screen by now; its effects follow.
    eng::Tweens::DelayedCall(eng::TargetOf(this), 0.15f, [] {
        // Looked up again when the delay ends, because the background controller may have gone by
        // then.
        if (auto* bg = BackGroundController::Instance) {
            bg->LoadEffectBackground(false);
            bg->ChangeLayerEffect(false, 0);
        }
    });
    Timer::Schedule(this, 5.f, [this] { PlayAmbienceSound(); });
    OnStartGame.Raise();
    if (WordListController::Instance) WordListController::Instance->InitExtraWordProcess();
    isGameComplete = false;
    ScoreStartLevel = CUtils::GetScoreUser();
    if (Music::instance) {
        Music::instance->SetSceneTrack("sounds/music_game");
        Music::instance->PlayVipMussic();
    }
    if (DialogController::instance) DialogController::instance->CleanUpDialog();
    PiggyBank::CheckOpenFirstPiggyBank();
    // Achievements show from level 4 on, in the main mode only: with LevelMax() at 2 the test is 3
    // < 4 and the button is hidden, at 3 it is 4 < 4 and the button shows.
    if (LevelMax() + 1 < 4 || Mode() != PlayMode::MAIN)
        HideCanvasGroupObj(achievementButton2.get());
    else
        ShowCanvasGroupObj(achievementButton2.get());
    OnInterstitialShowed = false;

    switch (Mode()) {
        case PlayMode::DAILY: LoadDaily(); break;
        case PlayMode::MINIGAME: LoadMiniGame(); break;
        default: {
            // The hint button appears once level 3 has been reached (2 + 1 > 2), and the way home
            // once the first level is won.
            SetActive(hintButton, LevelMax() + 1 > 2);
            SetActive(backHomeButton, LevelMax() >= 1);
            // While level 3 is the furthest one and the hint tutorial has not been shown, the hint
            // button is held back again.
            if (LevelMax() == 2 && !CUtils::IsShowIntroHint()) {
                SetActive(hintButton, false);
                // The shop button is switched on further down in this same pass, as LevelMax() + 1
                // is 3 here. Hiding it at once would be undone, so it waits a tenth of a second.
                Timer::Schedule(this, 0.1f, [this] { SetActive(shopButton, false); });
            }
            if (Config()) Config()->CountSwipeFalse(0);
            world = ConfigController::CurrentWorld();
            subWorld = ConfigController::CurrentSubWorld();
            level = ConfigController::CurrentLevel();
            LoadGameLevel();
            // The event code gets the level by reference, so it is called only when loading gave
            // one.
            if (auto* events = CollectEventManager::Instance; events && gameLevel)
                events->SetLetterHightLight(*gameLevel, Config() ? Config()->GetLevelCurrent() : 0);
            SetActive(swipsSuggestFirtDaily, false);
            SetActive(shopButton, LevelMax() + 1 > 2);
            SetActive(videoRewardBtn, LevelMax() + 1 > 13);
            if (levelText) {
                levelText->node()->SetActive(true);
                // The number is read after loading, because LoadGameLevel may have moved the
                // current level past one that cannot be played.
                levelText->text = l10n::Format(UiKit::Tr("home_level"), (Config() ? Config()->GetLevelCurrent() : 0) + 1);
            }
            break;
        }
    }

    // The one place where a failed load of any mode ends up. The loaders only leave gameLevel
    // empty, and returning here keeps the rest of the set-up, which reads the level, from running.
    if (!gameLevel) {
        MyLog::LogError("[Gameplay] no level asset for this set-up; back to the level select");
        LoadScene(3, true);
        return;
    }
    if (Mode() == PlayMode::MINIGAME) {
        // A trivia question has a single answer, so it is kept whole and not split at separators.
        listAnswers = {gameLevel->answers};
        ShowMiniQuestion(*gameLevel, triviaQuestion);
    } else {
        listAnswers = SplitAnswerList(gameLevel->answers);
    }
    if (extraWordButton) {
        // The extra-word button shows from level 20 (LevelMax() at 19), or earlier for a player
        // who has the first-time flag set.
        bool show = CUtils::GetExtraWordCollectFirstTime() || LevelMax() + 1 >= 20;
        extraWordButton->SetActive(show);
        if (show) UpdateExtraWordButton(true);
    }
    SetActive(introChapter, false);
    InitUI();
    InitProcessMain();
    InitToastLock();
    DectectShowBanner();
    // Must come before the button below reads the flag. While level 13 is the furthest one,
    // LevelMax() is 12 and 13 > 13 fails, so the flag stays unset and WordRegionLoadDone can still
    // prepare the lucky-spin guide. From level 14 on the flag is set even if that guide was not
    // seen.
    if (!CUtils::IsFirstShowSpin() && LevelMax() + 1 > 13) CUtils::SetFirstShowSpin(true);
    SetActive(objSpinButton, CUtils::IsFirstShowSpin() && Mode() == PlayMode::MAIN);
    // The free spin of a new day waits in this flag until the spin has been unlocked. It is
    // cleared before the claim, so a restart of the level does not try a second time.
    if (Config() && Config()->AddSpinFreeNewDay && CUtils::IsFirstShowSpin()) {
        Config()->AddSpinFreeNewDay = false;
        if (CheckClaimFreeToDay()) {
            if (FirebaseAnalyticsController::instance)
                FirebaseAnalyticsController::instance->EarnVirtualCurrency(
                    VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::DAILY_SPIN,
                    FirebaseAnalyticsController::GetCurrentPuzzleName(), FirebaseAnalyticsController::GetCurrentLevelName(), "");
            if (auto* dc = DialogController::instance)
                if (auto* spin = dc->GetLuckySpinDialog()) spin->UpLabelSpin(false);
        }
    }
    LoadAnimSpin();
    ShowNumberSpins();
    ShowAllTimeAcornByEvent();
    // Only the newest main level is reported; replays of older ones are left out.
    if (Mode() == PlayMode::MAIN && Prefs::IsLastLevel()) {
        LocalFunnel::SetListInforLevel(true, false);
        static constexpr int kReported[] = {12, 15, 20, 25, 50, 100};
        int playing = currentPlayingLevel();
        // A few chosen level numbers send a start event, once per level: the stored flag stops a
        // restart of the same level from sending it again. The flag is set even when there is no
        // analytics controller.
        if (std::find(std::begin(kReported), std::end(kReported), playing) != std::end(kReported) &&
            !CUtils::GetSendEventStartLevelCurrent()) {
            if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SendStartLevel(playing);
            CUtils::SetSendEventStartLevelCurrent(true);
        }
        if (DialogControllerNew::instance) DialogControllerNew::instance->SendEventLevel();
    }
    if (auto* db = RealtimeDBController::Instance; db && Config()) {
        if (Config()->IsNewUser) db->PushRetention();
        if (Config()->HasShowATT) {
            // Posted once, then cleared, so the next level start does not post it again.
            db->PostATTTracking();
            Config()->HasShowATT = false;
        }
    }
    CheckOffButton(buttonPickUp.get(), buttonPowUp.get(), videoRewardBtn.get());
    if (Mode() == PlayMode::MAIN && Prefs::IsLastLevel())
        Timer::Schedule(this, 0.5f, [] {
            if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SetUserPropertyMainLevel();
        });
    // The timer belongs to this controller, so a player who leaves within 0.8 seconds is not
    // counted as having started the level.
    Timer::Schedule(this, 0.8f, [this] { PushEventStartLevel(); });
    if (Mode() != PlayMode::MINIGAME) {
        ShowLeftRightButton();
        if (Pan::instance && Pan::instance->dishImage) {
            eng::Image* dish = Pan::instance->dishImage.get();
            // A fade left from the last start would fight the new one over the alpha. The dish
            // then goes from invisible to opaque in one second.
            eng::Tweens::KillTweensOf(dish);
            dish->color = eng::Color(1, 1, 1, 0);
            eng::Tweens::Fade(dish, 1.f, 1.f);
        }
    }
}

void MainController::LoadScene(int sceneIndex, bool useScreenFader) {
    // An index this app has not registered goes to scene 0, so the caller's request still ends on
    // a screen that exists.
    if (!eng::SceneManager::IsRegistered(sceneIndex)) {
        MyLog::LogWarning("[Gameplay] scene " + std::to_string(sceneIndex) + " is not in this app; going to the first scene");
        sceneIndex = 0;
    }
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

// Loads the board of the current main level into gameLevel, moving the player's progress on where
// a board cannot be played. On failure gameLevel stays empty and InitStart leaves the scene.
void MainController::LoadGameLevel() {
    ConvertLevel();
    gameLevel = GameLevel::LoadPlayable(LevelPath(world, subWorld, level));
    // A level that cannot be played is passed over, as if won, for the next one that can: the
    // player is never held on an empty or unwinnable board. A run of them ends in level select.
    for (int tries = 0; !gameLevel && tries < 20 && Config(); ++tries) {
        // GetLevelCurrent is zero-based, and next is the index after it. It is split as 150 levels
        // per world and 10 per sub-world: index 150 becomes world 1, sub-world 0, level 0.
        int next = Config()->GetLevelCurrent() + 1;
        // Read before the current level is changed below, since the question is whether the level
        // being passed over was the newest one.
        bool newest = Prefs::IsLastLevel();
        ConfigController::CurrentWorld(next / 150);
        ConfigController::CurrentSubWorld(next % 150 / 10);
        ConfigController::CurrentLevel(next % 10);
        // Passing over a level on a replay moves only the current position. The highest level
        // reached is raised, and saved at once, only when the newest level was the one passed
        // over.
        if (newest) {
            Config()->SetLevelMaxReached(next);
            if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(false);
        }
        // The stored number is 1-based, so it is one more than the index.
        _currentPlayingLevel = next + 1;
        ConvertLevel();
        gameLevel = GameLevel::LoadPlayable(LevelPath(world, subWorld, level));
        if (gameLevel) MyLog::LogError("[Gameplay] going on with level " + std::to_string(next + 1));
    }
}

// Gives every level index past the shipped ones an existing board, and the same one each time. The
// index is multiplied by the sum of its digits and folded into a fixed range. For an index of
// 30000 above the limit, the sum is 3, the product 90000, 90000 % 24050 is 17850, and the board is
// 17950. An index within the limit is returned unchanged.
int MainController::ConvertLevelIndex(int a) {
    if (a > Const::TOTAL_LEVEL_ENGLISH_IN_GAME) {
        int s = 0;
        for (int v = a; v > 0; v /= 10) s += v % 10;
        // The product wraps as the game's 32-bit arithmetic does.
        int32_t p = int32_t(uint32_t(a) * uint32_t(s));
        a = p % 24050 + 100;
    }
    return a;
}

// Sets the position of the board to load, which is not the player's saved position: the two differ
// once ConvertLevelIndex maps an index to another board. Index 1234 gives world 8 (1200 levels),
// sub-world 3 and level 4.
void MainController::ConvertLevel() {
    int a = ConvertLevelIndex(Config() ? Config()->GetLevelCurrent() : 0);
    world = a / 150;
    subWorld = a % 150 / 10;
    level = a % 10;
}

// A day before the first puzzle (a clock set back) plays the first one rather than no board.
int MainController::DailyLevelOf(int dayIndex, int total) { return total > 0 ? std::max(dayIndex, 0) % total : -1; }

// Whole days from the first daily puzzle to the day picked in the calendar (today without one).
int MainController::DailyDateIndex() {
    auto* daily = DailyChallengeController::Instance;
    // From midnight, so any day before the first puzzle counts as negative.
    return DailyChallengeController::GetDateIndex((daily ? daily->IndexDayClick : eng::Clock::Now()).Date());
}

// The daily puzzles repeat when they run out: with 365 of them, day 400 plays number 35. With a
// total of 0 the level is -1, nothing is loaded, and InitStart treats the set-up as failed.
void MainController::LoadDaily() {
    world = subWorld = 0;
    level = DailyLevelOf(DailyDateIndex(), Config() ? Config()->TotalLevelDailyInGame() : Const::TOTAL_LEVEL_DAILY_ENGLISH);
    if (levelText) levelText->node()->SetActive(false);
    if (level >= 0) gameLevel = GameLevel::LoadPlayable("DailyPuzzle/World_0/SubWorld_0/Level_" + std::to_string(level));
}

// Picks a level from first to last that is not in played, using r (not negative) as the random
// draw, and adds it to the list. For 5 to 9 with {5, 7} played, 6, 8 and 9 are open; r = 4 gives 4
// % 3 = 1, so 8 is picked and the list becomes {5, 7, 8}.
int MainController::PickTriviaLevel(int first, int last, std::vector<int>& played, int r) {
    // Broken stage bounds pick nothing (the set-up then treats the asset as missing).
    if (last < 0 || first > last) return -1;
    std::vector<int> donePart, open;
    size_t next = 0;
    for (int n = first; n <= last; ++n) {
        // One pass over both sequences, which works only while played is in ascending order.
        if (next < played.size() && played[next] == n) {
            donePart.push_back(n);
            ++next;
        } else {
            open.push_back(n);
        }
    }
    int pick;
    if (int(donePart.size()) < last - first) {
        // The list of open levels cannot be empty here: fewer than last - first are done, out of
        // last - first + 1, so the remainder has a divisor.
        pick = open[size_t(r) % open.size()];
    } else {
        // Start the stage's list over, within the stage: a number of an earlier stage has no
        // question here.
        played.clear();
        // Any level of the stage can come up now. A stage of a single level takes this branch on
        // each call and gets first.
        pick = first + r % (last - first + 1);
    }
    played.push_back(pick);
    // Puts the new number in its place, which the pass at the top needs on the next call.
    std::sort(played.begin(), played.end());
    return pick;
}

// Chooses a trivia question of the current stage and turns it into a one-row board. Each early
// return leaves gameLevel empty, which InitStart answers by leaving the scene.
void MainController::LoadMiniGame() {
    if (levelText) levelText->node()->SetActive(false);
    world = subWorld = level = 0;
    currentLevelProcess = CUtils::GetLevelCurrentProcessMiniGame();
    std::vector<int> stages = DataMiniGame::instance ? DataMiniGame::instance->dataMiniGames : std::vector<int>{};
    int k = CUtils::GetCurrentLandmarkMiniGame();
    if (stages.empty() || k < 0 || k >= int(stages.size())) {
        MyLog::LogError("[Gameplay] no trivia stage " + std::to_string(k));
        return;
    }
    // The table holds the last level number of each stage, and a stage begins right after the one
    // before it. With {4, 9}, stage 0 covers 0 to 4 and stage 1 covers 5 to 9.
    int last = stages[size_t(k)], first = k == 0 ? 0 : stages[size_t(k) - 1] + 1;
    auto done = CUtils::GetLevelDone();
    // A reference into done, so the number PickTriviaLevel adds is part of what SetLevelDone
    // stores.
    std::vector<int>& played = done[k];
    int pick = PickTriviaLevel(first, last, played, eng::Random::Range(0, 100000));
    if (pick < 0) {
        MyLog::LogError("[Gameplay] trivia stage " + std::to_string(k) + " has no levels");
        return;
    }
    // The pick is stored before the question is loaded or answered, so a question that was left
    // unfinished also counts as played.
    CUtils::SetLevelDone(done);
    auto text = eng::Resources::Load("MiniGame/Questions/Stage_" + std::to_string(k) + "/Level_" + std::to_string(pick));
    if (!text) return;
    gameLevel = GameLevel::FromJson(*text);
    if (!gameLevel) return;
    // The question text is read from the JSON separately. Parsing runs without exceptions: broken
    // text gives a value that is not an object, and triviaQuestion stays empty.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("question") && j["question"].is_string()) triviaQuestion = j["question"];
    // One row of the answer's letters, each a plain cell.
    std::string row;
    // Each letter is followed by "0" and a separator, and the last separator is dropped: "CAT"
    // becomes "C0|A0|T0".
    for (char c : gameLevel->answers) row += std::string(1, c) + "0|";
    if (!row.empty()) row.pop_back();
    gameLevel->dataGrid = {row};
}

// Puts the controls into their state at the start of a level. It turns the input lock on, and
// WordRegionLoadDone turns it off again once the board is ready.
void MainController::InitUI() {
    SetActive(lockInputUI, true);
    if (levelNameText2)
        levelNameText2->text = l10n::Format(UiKit::Tr("level"), LevelConfig::GetLevel(
                                   ConfigController::CurrentWorld(), ConfigController::CurrentSubWorld(), ConfigController::CurrentLevel()));
    // Acorns collected earlier in this level come back from storage, where AddAcorn writes each
    // change, so they outlive a restart of the scene.
    _scoreThisLevel = CUtils::GetScoreThisLevel();
    if (priceRocket) priceRocket->text = "300";
    if (pricePickUp) pricePickUp->text = "200";
    // The event manager sets the price of a hint; without one it reads 100.
    if (priceHint) priceHint->text = std::to_string(CollectEventManager::Instance ? CollectEventManager::Instance->GetCostHint() : 100);
    SetActive(toastObj, false);
    isShowToast = false;
    SetActive(beeButton, false);
    SetActive(dictionaryButton, false);
    if (Boosters::instance) Boosters::instance->InitLockPower();
    RefreshNumberAllItem();
    if (TextPreview::instance) TextPreview::instance->SetText("");
    if (removeAdsButton) removeAdsButton->node()->SetActive(false);
    // The chest button decides the piggy and remove-ads icons itself.
    if (auto* chest = collectEventButton.get())
        chest->Init();
    else
        CheckShowIconPiggyBankAndRemoveAds();
}

// This method and those after it, up to ShowGuideHowToPlay, pass the call to the part of the scene
// that does the work. A scene without that part ignores the call, so callers need no check of
// their own.
void MainController::RefreshNumberAllItem() {
    if (Boosters::instance) Boosters::instance->RefreshNumberAllItem();
}

void MainController::NumHintChanging() {
    if (Boosters::instance) Boosters::instance->NumHintChanging();
}

void MainController::NumPickUpChanging(bool isShowIntrol) {
    if (Boosters::instance) Boosters::instance->NumPickUpChanging(isShowIntrol);
}

void MainController::NumPowUpChanging(bool isShowIntrol) {
    if (Boosters::instance) Boosters::instance->NumPowUpChanging(isShowIntrol);
}

void MainController::ToggleCell(int line) {
    if (Boosters::instance) Boosters::instance->ToggleCell(line);
}

void MainController::InitShowDicByWordOpend(int line) {
    if (Boosters::instance) Boosters::instance->InitShowDicByWordOpend(line);
}

void MainController::OnDicInWordFirstClick() {
    if (Boosters::instance) Boosters::instance->OnDicInWordFirstClick();
}

void MainController::ShowIntroReward5S(Cell* cell) {
    if (RewardInCell::instance) RewardInCell::instance->ShowIntroReward5S(cell);
}

void MainController::ShowReward5SInCell(Cell* cell) {
    if (RewardInCell::instance) RewardInCell::instance->ShowReward5SInCell(cell);
}

void MainController::ShowHintRewardInCell() {
    if (RewardInCell::instance) RewardInCell::instance->ShowHintRewardInCell();
}

void MainController::HideIntrolRewardInCell() {
    if (RewardInCell::instance) RewardInCell::instance->HideIntrolRewardInCell();
}

void MainController::HideIntroReward5s() {
    if (RewardInCell::instance) RewardInCell::instance->HideIntroReward5s();
}

void MainController::ShowGuideHowToPlay(int numberLetter) {
    if (LevelStartChain::instance) LevelStartChain::instance->ShowGuideHowToPlay(numberLetter);
}

// The squirrel comes only on the newest main level with no event countdown running. Levels 68, 69
// and 70 have it, then the first two of every twenty counted from 68: 88 and 89, 108 and 109.
// Level 71 gives 3 % 20 = 3 and has none.
bool MainController::HasSquirrel() const {
    int p = currentPlayingLevel();
    bool countDown = CollectEventManager::Instance && CollectEventManager::Instance->IsActiveCountDown();
    return Prefs::IsLastLevel() && !countDown && Mode() == PlayMode::MAIN && p >= 68 && (p <= 70 || (p - 68) % 20 < 2);
}

// Hands the loaded level to the letter wheel, the leaf event and the board. It needs gameLevel and
// listAnswers, so InitStart calls it after both are set.
void MainController::InitProcessMain() {
    if (!gameLevel) return;
    if (Pan::instance) Pan::instance->Load(*gameLevel);
    if (CollectEventManager::Instance) CollectEventManager::Instance->InitLeaf(listAnswers);
    // The stored value is the moment the firefly ends, in clock ticks, so it is active while that
    // lies ahead of now.
    bool firefly = Prefs::TimeLimitedFirefly() > eng::Clock::Now().Ticks() && Mode() == PlayMode::MAIN;
    // There are three ways to get a bee on the board: owning at least one from level 37 on with
    // its intro seen, a running firefly in the main mode, or a daily puzzle whose stored index is
    // not 0.
    bool hasBee = (CurrencyController::GetBee() >= 1 && currentPlayingLevel() >= 37 && CUtils::HasShowIntroBee()) ||
                  firefly || (Mode() == PlayMode::DAILY && Prefs::currentLevelDaily() != 0);
    if (WordRegion::instance) WordRegion::instance->Load(*gameLevel, hasBee, HasSquirrel());
}

void MainController::InitHeaderUI() {
    if (Mode() == PlayMode::DAILY) {
        SetActive(dailyPuzzleBlock, true);
        if (dictionaryButton) dictionaryButton->anchoredPosition.x = 300;
    } else {
        SetActive(dailyPuzzleBlock, false);
    }
    // The daily block and the trivia panel take the level caption's place.
    if (levelNameText2) levelNameText2->node()->SetActive(Mode() != PlayMode::DAILY && Mode() != PlayMode::MINIGAME);
}

// The turning point from loading to play: it releases the input and then starts the guides of the
// mode. The board has to be complete by now, as the answers and cells are read here.
void MainController::WordRegionLoadDone() {
    onWordRegionLoadDone.Raise();
    // The input waits for the level-3 hint tutorial only where a level-start chain will show it;
    // without one the board would stay locked for good.
    bool hintTutorial = Mode() == PlayMode::MAIN && currentPlayingLevel() == 3 && LevelMax() == 2 &&
                        !CUtils::IsShowIntroHint() && LevelStartChain::instance && LevelStartChain::instance->CanShowGuideHint();
    if (!hintTutorial) {
        SetActive(lockInputUI, false);
        if (LineDrawer::instance) LineDrawer::instance->isTouch = true;
    }
    if (Mode() == PlayMode::MAIN) {
        // Comes before the dialog chain, so the spin button is already there when the chain
        // reaches the level-13 guide.
        if (currentPlayingLevel() == 13 && !CUtils::IsFirstShowSpin() && LevelStartChain::instance)
            LevelStartChain::instance->ShowButtonLuckySpinBeforeGuide();
        // While the squirrel guide is showing, neither the rockets nor a start dialog may open
        // over it.
        if (!IsShowGuideSquirrel) {
            // Passed on as a callback, so the dialogs wait for the rockets. The chain is looked up
            // when the callback runs, because the scene may have changed while they flew.
            auto chain = [] {
                if (LevelStartChain::instance) LevelStartChain::instance->CheckShowDialog();
            };
            if (Rockets::instance)
                Rockets::instance->CheckBuildRocket(chain);
            else
                chain();
        }
    } else if (Mode() == PlayMode::DAILY) {
        // The first daily puzzle shows the swipe suggestion and the dish guide; passing false
        // switches both off on later ones.
        bool first = !CUtils::IsFirstPlayDaily();
        SetActive(swipsSuggestFirtDaily, first);
        if (Pan::instance) Pan::instance->SetGuideDish(first);
        if (WordRegion::instance) WordRegion::instance->HandleIntroDaily();
    }
    if (Compliment::instance) Compliment::instance->GetNumAnswer();
    // In the test mode the answers are written on the screen, one to a line.
    if (Config() && Config()->FinalTestMode && textAnswers && WordRegion::instance) {
        std::string all;
        for (auto& a : WordRegion::instance->answer) all += (all.empty() ? "" : "\n") + a;
        textAnswers->text = all;
    }
}

// Records a word once per level; a repeated word returns before the dictionary is asked, so it
// cannot count twice as an extra word.
void MainController::AddWordPass(const std::string& word, bool hasCheckExtraWord) {
    if (std::find(WordPass.begin(), WordPass.end(), word) != WordPass.end()) return;
    WordPass.push_back(word);
    if (hasCheckExtraWord && DictionaryManager::Instance) {
        // The call needs a place for this result, but nothing here reads it.
        bool canClaim = false;
        DictionaryManager::Instance->CheckExtraWordByLanguage(word, canClaim);
    }
    // Set only while the game runs in English, by both the language index and the type.
    if (LanguageControl::instance && LanguageControl::instance->idLanguage == 0 &&
        LanguageControl::instance->TYPE == LanguageControl::Language::English)
        HasOpenWord = true;
}

// Like AddWordPass it ignores repeats and shares the same list, but it names the level to the
// dictionary itself and leaves HasOpenWord alone.
void MainController::AddWordCheat(const std::string& word) {
    if (std::find(WordPass.begin(), WordPass.end(), word) != WordPass.end()) return;
    WordPass.push_back(word);
    if (DictionaryManager::Instance)
        DictionaryManager::Instance->CheckExtraWordCheat(word, ConfigController::CurrentWorld(),
                                                         ConfigController::CurrentSubWorld(), ConfigController::CurrentLevel());
}

// The running total is stored with each change, and InitUI reads it back at the next set-up.
void MainController::AddAcorn(int value) {
    _scoreThisLevel += value;
    CUtils::SetScoreThisLevel(_scoreThisLevel);
}

// Moves the player on by one level after a win. The old position is kept first, because the
// chapter test below still needs it once the current values have changed.
void MainController::IncreaseLevel() {
    numLevelsOld = Utils::GetNumLevels();
    subWorldOld = ConfigController::CurrentSubWorld();
    levelOld = ConfigController::CurrentLevel();
    isLastLevelOld = Prefs::IsLastLevel();
    // Counts up with carry, 10 levels to a sub-world and 15 sub-worlds to a world: world 2,
    // sub-world 14, level 9 becomes world 3, sub-world 0, level 0.
    ConfigController::CurrentLevel((levelOld + 1) % 10);
    if (levelOld + 1 == 10) {
        ConfigController::CurrentSubWorld((subWorldOld + 1) % 15);
        if (subWorldOld + 1 == 15) ConfigController::CurrentWorld(ConfigController::CurrentWorld() + 1);
    }
    // Winning a replayed level unlocks nothing and owes no chapter gift; only a win on the newest
    // level does.
    if (isLastLevelOld) {
        ConfigController::UnlockedWorld(ConfigController::CurrentWorld());
        ConfigController::UnlockedSubWorld(ConfigController::CurrentSubWorld());
        ConfigController::UnlockedLevel(ConfigController::CurrentLevel());
        // The win that ends a chapter owes its gift, in the same save as the win: the end-of-level
        // dialog pays it at its claim, or the next start does if the game dies before.
        const int won = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
        // The position has moved on already, so the zero-based index of the new level equals the
        // 1-based number of the one just won: after winning index 149 it reads 150. The gift is
        // recorded without a save of its own, as the save at the end of this method covers both.
        if (WinVeskoDialog::EndsChapter(won, true, levelOld, numLevelsOld))
            OwedGrants::Owe({WinVeskoDialog::ChapterGiftId(won), WinVeskoDialog::ChapterGift(), {},
                             VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME},
                            /*save*/ false);
    }
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::PassLevel);
    brainMasterWordsOld = AchievementController::AddLevelWordsToBrainMaster();
    // Listeners see the new current level, while the old position is still in the fields ending in
    // Old.
    onIncreaseLevel.Raise();
    // A won level is on disk before the next one starts, whatever happens to the process.
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(false);
}

void MainController::PushEventStartLevel() {
    auto* fa = FirebaseAnalyticsController::instance;
    if (Mode() == PlayMode::DAILY) {
        if (!Config()) return;
        // The timer belongs to the config and not to this controller, so the stop in OnDestroy
        // does not reach it. The daily start is counted 0.6 seconds after this call even if the
        // scene has been left.
        Timer::Schedule(Config(), 0.6f, [] {
            if (!Prefs::PushStartDaily()) Prefs::PushStartDaily(true);
            Prefs::AttemptsPlayDaily(Prefs::AttemptsPlayDaily() + 1);
            if (auto* f = FirebaseAnalyticsController::instance) {
                f->SetOnPlay();
                f->LevelStart(FirebaseAnalyticsController::GetCurrentPuzzleName(), Prefs::currentLevelDaily() + 1, false);
            }
        });
        return;
    }
    // Trivia sends no start event.
    if (Mode() != PlayMode::MAIN) return;
    // Only the newest level counts as an attempt; any other start is reported as a replay and
    // leaves the counter alone.
    bool replay = true;
    if (Prefs::IsLastLevel()) {
        if (!Prefs::PushStartMain()) Prefs::PushStartMain(true);
        Prefs::AttemptsPlayMain(Prefs::AttemptsPlayMain() + 1);
        if (fa) fa->SetOnPlay();
        replay = false;
    }
    if (fa)
        fa->LevelStart(FirebaseAnalyticsController::GetCurrentPuzzleName(), FirebaseAnalyticsController::GetCurrentLevelName(),
                       replay);
}

void MainController::ChangingStateCell() {
    if (!WordRegion::instance) return;
    for (Cell* c : WordRegion::instance->LevelCells())
        if (c->IsHasReward5s()) c->ToggleAdsInCell(false);
}

void MainController::CloseDialogGuideHint() {
    if (LevelStartChain::instance) LevelStartChain::instance->CloseDialogGuideHint();
    // Also hides this controller's own handle to the dialog, so it closes in a scene that has no
    // start chain.
    SetActive(guideHintDialog, false);
}

void MainController::OffGuideLevelOne() {
    if (LevelStartChain::instance) LevelStartChain::instance->OffGuideLevelOne();
}

void MainController::DumpInfo(nlohmann::json& out) const {
    // The stored number as it is, so 0 shows that no level has been set up, where
    // currentPlayingLevel() would fall back to the config.
    out["currentPlayingLevel"] = _currentPlayingLevel;
    out["isWin"] = IsWin;
    out["isGameComplete"] = isGameComplete;
    // The number of words found, not the words themselves.
    out["wordPass"] = WordPass.size();
    out["levelsWon"] = levelsWon_;
}
