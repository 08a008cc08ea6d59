/*
 * Runs the end-of-level screen, from booking the won level's score to starting the next level.
 * InitStart resets the state, works out whether a chapter has ended and starts a chain of timed
 * steps: medal, score count-up, progress ring, then the continue button. A press leads to
 * NextLevel, at a chapter end by way of PayChapterGift and the landing of the coins. The dialog is
 * reused between levels, so delayed steps compare a captured _openings with the current one.
 * _isClaimEndChapter guards the gift against a second claim, and _isLeaving does the same for the
 * exit.
 */
#include "level/WinVeskoDialog.h"

#include <algorithm>

#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "events/AchievementController.h"
#include "events/BrainMasterDialog.h"
#include "events/EventButton.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Music.h"
#include "foundation/MyLog.h"
#include "foundation/OwedGrants.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/GoldEndChapterText.h"
#include "level/IntroChapter.h"
#include "level/MainController.h"
#include "level/RewardButtonControler.h"
#include "modes/VipPuzzleController.h"
#include "puzzle/TextPreview.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "puzzle/LineDrawer.h"
#include "online/BIManager.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/LocalFunnel.h"
#include "online/RealtimeDBController.h"
#include "online/RewardedButton.h"
#include "online/RewardedButtonLook.h"
#include "online/RewardedVideoDialog.h"
#include "online/UserDetectController.h"
#include "shell/DialogControllerNew.h"
#include "shell/MemoryManager.h"
#include "shell/iOSHapticFeedback.h"

using eng::Color;
using eng::Node;

namespace {
template <class F, class... A>
void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// These helpers accept a missing node or component and then do nothing, so the dialog also works
// with a layout that lacks some controls.
eng::Button* ButtonOf(Node* n) { return n ? n->GetComponent<eng::Button>() : nullptr; }
eng::CanvasGroup* GroupOf(Node* n) { return n ? n->GetComponent<eng::CanvasGroup>() : nullptr; }
void SetActive(const eng::Handle<Node>& h, bool on) {
    if (auto* n = h.get()) n->SetActive(on);
}
template <class T>
void SetActiveOf(const eng::Handle<T>& h, bool on) {
    if (auto* c = h.get()) c->node()->SetActive(on);
}
void SetText(const eng::Handle<eng::Text>& h, const std::string& s) {
    if (auto* t = h.get()) t->text = s;
}
void Interactable(Node* n, bool on) {
    if (auto* b = ButtonOf(n)) b->interactable = on;
}
void RewardedInteractable(const eng::Handle<RewardedButton>& h, bool on) {
    if (auto* rb = h.get()) {
        Interactable(rb->node(), on);
        if (auto* c = rb->content.get()) Interactable(c, on);
    }
}
void LevelUpEvent() {
    if (auto* fa = FirebaseAnalyticsController::instance) fa->LevelUp();
}
ConfigController* Config() { return ConfigController::instance; }
bool LowTierDevice() { return MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow(); }
MainController* Gameplay() { return MainController::instance; }
bool GameplayExists() { return Gameplay() != nullptr; }
void StartNextLevel() {
    if (auto* mc = Gameplay()) mc->InitStart();
}
void ShowHideAll(bool on) {
    if (auto* mc = Gameplay()) mc->ShowHideAll(on);
}
void HideUIGamePlay() {
    if (auto* mc = Gameplay()) mc->HideUIGamePlay();
}
bool EarnedBeeEndLevel() { return Gameplay() && Gameplay()->isEarnedBeeEndLevel; }
// The word-spelling button of the dialog, when the events layer has placed one.
EventButton* WordSpellingButton(const eng::Handle<Node>& n) { return n ? n->GetComponent<EventButton>() : nullptr; }
}  // namespace

// --- chapter arithmetic ---

int WinVeskoDialog::NumLevelInChapter(int levelPlaying) {
    // Levels 1 to 12 make three chapters of 4, levels 13 to 20 one chapter of 8, and from 21 on a
    // chapter has 10. The position, count and range functions below use the same borders and have
    // to change together with this one.
    if (levelPlaying < 13) return 4;
    if (levelPlaying <= 20) return 8;
    return 10;
}

// A replayed level doesn't end a chapter, since isLastLevel is required. Below 20 the ends are
// fixed at 4, 8 and 12; from 20 on it is the last level of the sub-world, which is index 9 when
// there are 10.
bool WinVeskoDialog::EndsChapter(int L, bool isLastLevel, int level, int numLevels) {
    return isLastLevel && (L == 4 || L == 8 || L == 12 || (L >= 20 && level == numLevels - 1));
}

// The event gift is three times the plain one, and InitGift relies on that: it divides by 3 to
// show the plain 25 beside the 75.
int WinVeskoDialog::ChapterGift() {
    const bool event = DialogControllerNew::instance && DialogControllerNew::instance->IsEventEquaChapterReward();
    return event ? 75 : 25;
}

// The key under which the gift is owed, such as "chapter:20". InitStart, PayChapterGift and
// VideoRewarded must use the same key or the debt isn't found.
std::string WinVeskoDialog::ChapterGiftId(int L) { return "chapter:" + std::to_string(L); }

// Zero-based place in the chapter: levels 5 and 13 give 0, level 20 gives 7 and level 30 gives 9.
// Adding 4 before the second remainder keeps the result from going negative, so a level of 0 gives
// 3.
int WinVeskoDialog::PositionInChapter(int L) {
    if (L < 13) return ((L - 1) % 4 + 4) % 4;
    if (L <= 20) return (L - 13) % 8;
    return (L - 1) % 10;
}

// One-based count of levels done in the chapter, L included. A remainder of 0 means the chapter is
// full: level 12 gives 12 % 4 = 0 and so 4, while level 14 gives 2 of 8.
int WinVeskoDialog::ProgressCount(int L) {
    int n = NumLevelInChapter(L);
    int m = ((L >= 13 && L <= 20) ? L - 12 : L) % n;
    return m == 0 ? n : m;
}

// Expects L to be the level that closed a chapter: 4 gives 5 to 8, 12 gives 13 to 20, and 20 gives
// 21 to 30.
std::pair<int, int> WinVeskoDialog::NextChapterRange(int L) {
    if (L < 12) return {L + 1, L + 4};
    if (L < 20) return {L + 1, 20};
    return {L + 1, L + 10};
}

// Builds the text from the last digit backwards, with a comma after a group of three when more
// digits follow, then reverses it. 1234567 becomes "1,234,567", and the minus is added last so
// that it ends up in front.
std::string WinVeskoDialog::valueCoreShow(long long number) {
    bool negative = number < 0;
    std::string digits = std::to_string(negative ? -number : number);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) out.push_back(',');
        out.push_back(*it);
        ++count;
    }
    if (negative) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

void WinVeskoDialog::ShowHideBtn(eng::CanvasGroup* cg, bool show) {
    if (!cg) return;
    // The four settings move together, so a hidden button can't catch a touch and a shown one
    // isn't left transparent.
    cg->node()->SetActive(show);
    cg->interactable = show;
    cg->blocksRaycasts = show;
    cg->alpha = show ? 1.f : 0.f;
}

// --- lifecycle ---

void WinVeskoDialog::Awake() {
    Dialog::Awake();
    instance = eng::HandleOf(this);
    // The claim dialog of a paid video reports back here.
    RewardedVideoDialog::endLevelGoldReward = [] { return instance ? instance->GoldReward() : 25; };
    // The hooks look the dialog up when they are called. With none open, the actions do nothing
    // and the amounts fall back to a default.
    RewardedVideoDialog::onEndLevelGiftUpdated = [] {
        if (auto* d = instance.get()) d->UpdateGoldRewardEndlevel();
    };
    RewardedVideoDialog::onEndChapterGoldMoved = [] {
        if (auto* d = instance.get()) d->MoveGoldDone();
    };
    FirebaseAnalyticsController::services.endChapterGold = [] { return instance ? instance->GoldReward() : 0; };
    MemoryManager::endOfLevelDialogOpen = [] { return bool(instance); };
    if (!canvasGroup) canvasGroup = eng::HandleOf(node()->GetComponent<eng::CanvasGroup>());
    // Both video buttons stay hidden until CheckUnlock has worked out which ending this is.
    SetActiveOf(endLevelRewardedButton, false);
    SetActiveOf(endChapterRewardedButton, false);
}

void WinVeskoDialog::Start() {
    Dialog::Start();
    if (auto* mc = Gameplay()) mc->CloseDialogExtraWordOnFirstWord();
}

void WinVeskoDialog::OnEnable() {
    if (LineDrawer::instance && GameplayExists()) {
        LineDrawer::instance->isTouch = false;
        HideUIGamePlay();
    }
    // OnDisable clears the shared handle, so a reused dialog has to register itself again here.
    if (!instance) instance = eng::HandleOf(this);
    if (overlayBackground) ShowOverlayBackground(true);
    InvokeRepeating("CountTime", 0, 1, [this] { CountTime(); });
}

void WinVeskoDialog::OnDisable() {
    // The test keeps a dialog that is going away from unregistering another one that has taken its
    // place.
    if (instance.get() == this) instance.reset();
    CancelInvoke("CountTime");
}

// The back key presses the continue control once it shows; dialogs opened over this one take it first.
void WinVeskoDialog::Update() {
    if (!eng::Input::GetKeyDown("escape")) return;
    if (DialogController::instance && DialogController::instance->current) return;
    if (!_blockButton || !_blockButton->activeInHierarchy()) return;
    Node* target = ContinueTarget();
    auto* cg = GroupOf(target);
    auto* b = ButtonOf(target);
    // The alpha test matters because the block is active for about 1.3 seconds before
    // ShowBlockButton reveals the button. The interactable test stops a second press after
    // OnContinueClick.
    if (!target || !target->activeInHierarchy() || (cg && cg->alpha <= 0) || (b && !b->interactable)) return;
    OnContinueClick();
}

// --- opening ---

void WinVeskoDialog::InitStart() {
    OnStart.Raise();
    // Timers left from the previous opening hold the old number and stop when they compare it, so
    // this has to come before new steps are scheduled.
    ++_openings;
    _goldReward = 0;
    isLastLevel = false;
    strLevelNext.clear();
    _isChapterEnd = _isClaimEndChapter = false;
    _countClickContinue = 0;
    level = numLevels = subWorld = scoreUser = 0;
    _levelCurrentPlaying = 0;
    _hasShowDialogPiggyBank = _ignoreNextStateRewardBtn = _isFirstShowFullPiggyBank = false;
    _isLeaving = false;

    ResetControls();

    if (auto* dcn = DialogControllerNew::instance) {
        dcn->NumLevelPassOnSession(dcn->NumLevelPassOnSession() + 1);
        if (auto* dc = DialogController::instance; dc && dc->current) dc->CloseCurrentDialog();
    }
    if (!Config() || Config()->playMode == PlayMode::MAIN) {
        if (auto* vip = VipPuzzleController::Instance) {
            // Pictures the VIP holder has none of keep the dialog's own.
            auto take = [](const eng::Handle<eng::Image>& img, const std::string& sprite) {
                if (auto* i = img.get(); i && !sprite.empty()) i->sprite = sprite;
            };
            take(imageCenter, vip->vipRoundBg);
            take(_fillSlider, vip->vipRoundSlider);
            take(pointCenter, vip->vipRoundPoint);
            take(sliderFillImage, vip->vipSlider);
            if (auto* t = continueText.get()) t->color = vip->vipShineHome;
        }
        SetActive(vipButton, true);
    }

    auto* config = ConfigController::instance;
    const int Lw = config ? config->GetLevelCurrent() : 1;
    _levelCurrentPlaying = Lw;
    strLevelNext = l10n::Format(UiKit::Tr("home_level"), Lw + 1);

    InitDataSlider();

    // The level's score moves into the total and is then set to zero, so opening the dialog again
    // can't add it twice: 1200 plus 30 stores 1230 and leaves 0.
    _scoreLevel = CUtils::GetScoreThisLevel();
    scoreUser = CUtils::GetScoreUser() + _scoreLevel;
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::CollectCalmness, _scoreLevel);
    CUtils::SetScoreUser(scoreUser);
    CUtils::SetScoreThisLevel(0);
    // From here _scoreStart and _scoreLevel serve the count-up on screen; the total is already
    // stored. The gameplay controller's own figures are preferred when it exists.
    _scoreStart = Gameplay() ? Gameplay()->ScoreStartLevel : scoreUser - _scoreLevel;
    if (auto* mc = Gameplay()) _scoreLevel = mc->ScoreThisLevel();
    ShowScore(_scoreStart);

    // The timed chain starts before the ending is known. That works because _isChapterEnd is first
    // read in CollectAcornDone, about 1.3 seconds later, when CheckUnlock below has set it.
    EffectScaleFirstEndGame();

    _isClaimEndChapter = false;
    if (auto* icon = iconPiggyBank ? iconPiggyBank->GetComponent<IconPiggyBank>() : nullptr)
        icon->Hide();
    else if (iconPiggyBank)
        iconPiggyBank->SetActive(false);

    if (Prefs::IsLastLevel()) LocalFunnel::SetListInforLevel(false, true);

    // InitGift comes before CheckUnlock because the claim texts written there use _goldReward.
    // _chapterGiftOwed is read after both, since it depends on _isChapterEnd.
    InitGift();
    UpdateWeekdayEventButton();
    CheckUnlock();
    _chapterGiftOwed = _isChapterEnd && OwedGrants::IsOwed(ChapterGiftId(Lw));

    if (isLastLevel) {
        if (Prefs::WordSpellingEventsIsLock()) {
            int c = Prefs::CountPlayLevelMainToOpenMiniGame() + 1;
            Prefs::CountPlayLevelMainToOpenMiniGame(c);
            // The fifth newly won level opens the word spelling event: c goes through 1 to 4
            // without effect, then 5 resets the counter and clears the lock.
            if (c > 4) {
                Prefs::CountPlayLevelMainToOpenMiniGame(0);
                Prefs::WordSpellingEventsIsLock(false);
            }
        }
        CUtils::SetSendEventStartLevelCurrent(false);
        BIManager::PostLevelMaxProfileToDB();
        if (auto* db = RealtimeDBController::Instance) db->CheckGameDataHasbeenInServer();
        if (auto* dcn = DialogControllerNew::instance) dcn->UpdateGoldByLevel(Lw, CurrencyController::GetBalance());
        if (auto* ga = GameAnalyticsController::instance) ga->SendLevelFinish(Lw);
    }

    QuestButtonAtOpening();
    // The ladder's fill grows by the words this level added.
    if (auto* brain = brainMasterButton ? brainMasterButton->GetComponent<BrainMasterButton>() : nullptr) {
        brain->WordsGetInLevel = Gameplay() ? Gameplay()->brainMasterWordsOld : 0;
        brain->InitStart();
        brain->Init();
    }
    UserDetectController::SendSegment();
    if (auto* mono = MonoUtils::instance) mono->HideIndicatorGold(0);
    if (auto* mc = Gameplay()) mc->HideWhenWin();
    if (auto* quests = AchievementController::Instance) quests->UpdateNumAchievement();
    CUtils::SetShowDialogRewardBee(false);
    CUtils::SetShowDialogShopBee(false);
    if (EarnedBeeEndLevel() && Prefs::IsLastLevel()) {
        CUtils::SetLevelVideoRewardBee(CUtils::GetLevelVideoRewardBee() + 3);
        // The bee takes this level's turn, so NextLevel is told not to step the reward button's
        // state.
        _ignoreNextStateRewardBtn = true;
    }
    if (config) ++config->LevelPassThisSession;
    if (Prefs::CurrentWordSpellingLevel() <= 210 && !_isChapterEnd)
        if (auto* spelling = WordSpellingButton(wordspellingEventButton)) spelling->ShowEndLevelButtonWordSpelling();
    // The unattended player reloads the play scene at once; a chapter end is claimed first, so
    // its gift is paid (the claim leads on to the next level).
    if (config && config->autoPlay) {
        if (_isChapterEnd) {
            // The claim is checked again when the timer fires, because the gift may have been
            // claimed by hand in the meantime.
            const int opening = _openings;
            Timer::Schedule(this, 0.1f, [this, opening] {
                if (opening == _openings && !_isClaimEndChapter) OnContinueClick();
            });
        } else {
            Timer::Schedule(this, 0.1f, [] { CUtils::LoadScene(2, false, false); });
        }
    }
    if (auto* mc = Gameplay()) mc->ShowHeaderUI();
    if (!_isChapterEnd) CheckShowIconPiggyBank(nullptr);
}

void WinVeskoDialog::ResetControls() {
    // Undoes what the last opening left behind: OnContinueClick disabled buttons and NextLevel
    // faded the dialog to alpha 0. Without this a reused dialog would open invisible and with dead
    // buttons.
    RewardedInteractable(endChapterRewardedButton, true);
    if (auto* rb = endLevelRewardedButton.get()) {
        if (auto* look = rb->node()->GetComponent<UIRewardedButton>()) look->UpdateUI();
        RewardedInteractable(endLevelRewardedButton, true);
    }
    SetActive(confetti, false);
    for (auto* h : {&btnContinue, &btnContinue_2}) {
        Interactable(h->get(), true);
        // A button with a canvas group also goes to alpha 0 here; ShowBlockButton brings it back
        // through the same helper.
        if (auto* cg = GroupOf(h->get())) ShowHideBtn(cg, false);
        else SetActive(*h, false);
    }
    Interactable(btnSkip.get(), true);
    if (!effectBtnNext.empty()) {
        for (auto* h : {&effectBtnNext.front(), &effectBtnNext.back()})
            if (auto* n = h->get(); n && n->parent()) n->parent()->SetActive(false);
    }
    if (auto* cg = canvasGroup.get()) cg->alpha = 1;
    if (auto* cg = canvasGroupSlides.get()) cg->alpha = 0;
    for (auto& h : eventButtonsHideTimeAcorn) SetActive(h, true);
    // The dialog's "+" stands in for the header's, so it shows only where the header has one.
    auto* mc = Gameplay();
    SetActive(shopButton, mc && mc->shopButton && mc->shopButton->activeInHierarchy());
}

void WinVeskoDialog::InitDataSlider() {
    const int Lw = _levelCurrentPlaying;
    // Draws the ring as it stood before this win, so that CollectAcornDone can animate the step.
    // For level 6, n = 4 and p = 1: the handle sits at -90 degrees, the fill at 0.25 and the text
    // reads "1/4".
    const int n = NumLevelInChapter(Lw), p = PositionInChapter(Lw);
    if (auto* h = _handlePoint.get()) h->localRotation = -360.f / float(n) * float(p);
    if (auto* f = _fillSlider.get()) f->fillAmount = float(p) / float(n);
    if (auto* s = sliderEndChapter.get()) s->SetValueWithoutNotify(float(p) / float(n));
    const int m = ProgressCount(Lw);
    SetText(txt_progress_endchapter, std::to_string(m - 1) + "/" + std::to_string(n));
    MyLog::Log("DataSlider indexLevelCurrent= " + std::to_string(p));
    MyLog::Log("DataSlider progrs= " + std::to_string(m - 1));
}

void WinVeskoDialog::InitGift() {
    _goldReward = ChapterGift();
    bool event = DialogControllerNew::instance && DialogControllerNew::instance->IsEventEquaChapterReward();
    if (event) {
        SetText(goldEndChapterText, std::to_string(_goldReward));
        SetText(textGoldEarnEndChapter, "+ " + std::to_string(_goldReward));
        SetActive(ImageDeleteGoldRewardEvent, true);
        SetActiveOf(textGoldEarnEndEvent, true);
        SetText(textGoldEarnEndEvent, std::to_string(_goldReward / 3));
        SetActive(imgX3, true);
        if (auto* row = goldRow.get()) row->SetTextEvent(std::to_string(_goldReward), std::to_string(_goldReward / 3));
    } else {
        SetText(goldEndChapterText, std::to_string(_goldReward));
        SetText(textGoldEarnEndChapter, "+ " + std::to_string(_goldReward));
        SetActiveOf(textGoldEarnEndEvent, false);
        SetActive(imgX3, false);
        if (auto* row = goldRow.get()) row->SetText(std::to_string(_goldReward));
    }
}

void WinVeskoDialog::CheckUnlock() {
    if (auto* mc = Gameplay()) {
        // The controller's record of the won level, taken before the cursor moved on.
        numLevels = mc->numLevelsOld;
        subWorld = mc->subWorldOld;
        level = mc->levelOld;
        isLastLevel = mc->isLastLevelOld;
    } else {
        // No gameplay controller: the won level is the one before the cursor.
        int idx = std::max(0, _levelCurrentPlaying - 1);
        // The flat index splits into 10 levels per sub-world and 15 sub-worlds per world. Level 27
        // has idx 26, which gives level 6 of sub-world 2.
        level = idx % 10;
        numLevels = 10;
        subWorld = idx % 150 / 10;
        int unlocked = ConfigController::UnlockedLevel() +
                       10 * (ConfigController::UnlockedSubWorld() + 15 * ConfigController::UnlockedWorld());
        // This comparison has to be made before the unlocked marks are moved below, because
        // afterwards they follow the cursor and not the won level.
        isLastLevel = unlocked == idx;
    }
    const int Lw = _levelCurrentPlaying;

    if (isLastLevel) {
        MyLog::Log("LAST LEVEL . LEVEL UNLOCK INCREASE!");
        // The cursor has already moved past the won level, so copying it carries the unlocked
        // marks forward. A replay skips this and leaves them alone.
        ConfigController::UnlockedWorld(ConfigController::CurrentWorld());
        ConfigController::UnlockedSubWorld(ConfigController::CurrentSubWorld());
        ConfigController::UnlockedLevel(ConfigController::CurrentLevel());
        if (auto* c = ConfigController::instance) c->UpdateLevelMaxReached();
        PiggyBank::AddCoinByWinLevel();
    }

    const bool event = DialogControllerNew::instance && DialogControllerNew::instance->IsEventEquaChapterReward();
    const bool chapterEnd = EndsChapter(Lw, isLastLevel, level, numLevels);
    if (chapterEnd) {
        _isChapterEnd = true;
        // At a chapter end the one video offer is to double the gift. It is made after level 12
        // and outside the event, whose gift is already larger.
        SetActiveOf(endLevelRewardedButton, false);
        SetActive(rightWinDialogBlock, false);
        if (event) SetActiveOf(endChapterRewardedButton, false);
        else if (Lw > 12) SetActiveOf(endChapterRewardedButton, true);
        for (auto& h : eventButtonsHideTimeAcorn) SetActive(h, false);
    } else {
        _isChapterEnd = false;
        SetActiveOf(endLevelRewardedButton, true);
        SetActive(rightWinDialogBlock, true);
        SetActiveOf(endChapterRewardedButton, false);
    }
    SetActive(_blockButton, false);
    SetText(endChapterVideoText, l10n::Format(UiKit::Tr("claim_amount"), 2 * _goldReward));

    auto* fa = FirebaseAnalyticsController::instance;
    const std::string claim = l10n::Format(UiKit::Tr("claim_amount"), _goldReward);
    if (_isChapterEnd) {
        SetActiveOf(textGoldEarnEndChapter, true);
        // When chapter-end rewards are enabled and the level is high enough, btnSkip carries the
        // claim and both continue buttons are hidden. ContinueTarget then falls through to it.
        if (fa && fa->EnableRewardEndChapter() && Lw >= levelEnableISRW) {
            SetActive(btnContinue, false);
            SetActive(btnContinue_2, false);
            SetActive(btnSkip, true);
            SetText(skipText, claim);
        } else {
            SetActive(btnContinue, true);
            SetActive(btnSkip, false);
            SetText(continueText, claim);
            SetText(continueText_2, claim);
        }
    } else {
        // The gift line belongs to a chapter end; the dialog lives on between levels.
        SetActiveOf(textGoldEarnEndChapter, false);
        if (fa && fa->EnableRewardEndLevel() && Lw >= levelEnableISRW) {
            SetActive(btnContinue_2, false);
            SetActive(btnContinue, true);
            SetText(continueText, strLevelNext);
            SetActive(btnSkip, false);
        } else {
            // A first win of level 4 or 8 ends a chapter and takes the branch above, so here these
            // numbers mean a replay, which uses the second continue button.
            bool second = Lw == 4 || Lw == 8;
            SetActive(btnContinue_2, second);
            SetActive(btnContinue, !second);
            SetActive(btnSkip, false);
            SetText(continueText, strLevelNext);
            SetText(continueText_2, strLevelNext);
        }
        if (auto* spelling = WordSpellingButton(wordspellingEventButton)) spelling->Init(true, 0);
    }
    Prefs::CandyProgress(-1);
}

// --- opening animation ---

void WinVeskoDialog::SetScoreColor(Color c) {
    // The label's first child is a second text that has to be kept in step with it. ShowScore does
    // the same for the value.
    if (auto* t = textScores.get()) {
        t->color = c;
        if (t->node()->childCount() > 0)
            if (auto* child = t->node()->GetChild(0)->GetComponent<eng::Text>()) child->color = c;
    }
}

void WinVeskoDialog::ShowScore(long long value) {
    if (auto* t = textScores.get()) {
        t->text = valueCoreShow(value);
        if (t->node()->childCount() > 0)
            if (auto* child = t->node()->GetChild(0)->GetComponent<eng::Text>()) child->text = t->text;
    }
}

void WinVeskoDialog::EffectScaleFirstEndGame() {
    // The title grows for 0.3 seconds, then the medal for another 0.3, and the slides fade in over
    // 0.2 before the score starts counting. The waits equal the tween lengths, so changing one
    // means changing the other.
    const int opening = _openings;
    if (auto* cg = centerEffect.get()) cg->alpha = 0;
    SetScoreColor(Color::White());
    if (auto* t = titleImage.get()) {
        t->localScale = {0, 0, 1};
        eng::Tweens::Scale(t, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
    }
    Timer::Schedule(this, 0.3f, [this, opening] {
        if (opening != _openings) return;
        if (auto* a = _EffectAnimatorEndLevel.get()) {
            a->node()->SetActive(true);
            a->SetEnabled(false);
            a->node()->localScale = {1, 1, 1};
        }
        Node* medal = centerEffect ? centerEffect->node() : nullptr;
        if (auto* cg = centerEffect.get()) cg->alpha = 1;
        if (medal) medal->localScale = {0, 0, 1};
        if (auto* cg = canvasGroupSlides.get()) cg->alpha = 0;
        if (medal) eng::Tweens::Scale(medal, 0.7f, 0.3f).SetEase(eng::Ease::OutBack);
        Timer::Schedule(this, 0.3f, [this, opening] {
            if (opening != _openings) return;
            if (auto* a = _EffectAnimatorEndLevel.get()) a->SetEnabled(true);
            if (auto* cg = centerEffect.get())
                if (Node* star = cg->node()->Find("StarEffect"))
                    if (auto* ps = star->GetComponent<eng::ParticleSystem>()) ps->Play();
            if (auto* cg = canvasGroupSlides.get())
                eng::Tweens::Float(eng::TargetOf(cg), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1,
                                   0.2f);
            Timer::Schedule(this, 0.2f, [this, opening] {
                if (opening != _openings) return;
                ShowEffectDataSlider();
            });
        });
    });
}

void WinVeskoDialog::ShowEffectDataSlider() {
    const int opening = _openings;
    const long long from = _scoreStart, to = _scoreStart + _scoreLevel;
    ShowScore(from);
    // The count-up truncates a fraction of the difference: from 1200 with 30 to add, t = 0.5 shows
    // 1215. The timer below writes the exact end value, so the result doesn't depend on the
    // tween's last step.
    eng::Tweens::FromTo<float>([this, from, to](float t) { ShowScore(from + (long long)((to - from) * t)); }, 0.f, 1.f,
                               0.5f)
        .SetTarget(eng::TargetOf(this));
    Timer::Schedule(this, 0.5f, [this, opening] {
        if (opening != _openings) return;
        ShowScore(_scoreStart + _scoreLevel);
        CollectAcornDone();
    });
}

void WinVeskoDialog::CollectAcornDone() {
    const int opening = _openings;
    const int Lw = _levelCurrentPlaying;
    const int n = NumLevelInChapter(Lw), p = PositionInChapter(Lw);
    // The ring moves by one level, from p to p + 1 parts of n. For level 6 the fill goes from 0.25
    // to 0.5 and the handle from -90 to -180 degrees in 3 / 4 = 0.75 seconds; longer chapters take
    // a shorter step.
    const float from = float(p) / float(n), to = float(p + 1) / float(n);
    const float angFrom = -360.f / float(n) * float(p), angTo = -360.f / float(n) * float(p + 1);
    const float time = 3.f / float(n);
    if (auto* h = _handlePoint.get()) h->localRotation = angFrom;
    if (auto* f = _fillSlider.get()) f->fillAmount = from;
    // A fallback for a plain level end: if the button block still hasn't been shown after 5
    // seconds, it is shown anyway, so the player isn't left without a way on.
    if (!_isChapterEnd)
        Timer::Schedule(this, 5.f, [this, opening] {
            if (opening == _openings && _blockButton && !_blockButton->activeSelf()) ShowBlockButton();
        });
    // The stored total replaces the count-up's result, which may come from the gameplay
    // controller's figures.
    ShowScore(scoreUser);
    if (auto* ps = effectRoundHandle.get()) {
        ps->node()->SetActive(true);
        ps->looping = true;
        ps->Play();
    }
    eng::Tweens::FromTo<float>(
        [this, from, to, angFrom, angTo](float t) {
            if (auto* f = _fillSlider.get()) f->fillAmount = from + (to - from) * t;
            if (auto* h = _handlePoint.get()) h->localRotation = angFrom + (angTo - angFrom) * t;
        },
        0.f, 1.f, time)
        .SetTarget(eng::TargetOf(this));
    if (auto* ps = effectSliderMain.get()) {
        ps->node()->SetActive(true);
        ps->Play();
    }
    if (auto* s = sliderEndChapter.get()) {
        eng::Tweens::FromTo<float>([s](float v) { s->SetValueWithoutNotify(v); }, from, to, time)
            .SetTarget(eng::TargetOf(s));
    }
    // The text changes, for example from "1/4" to "2/4", once the ring has arrived, and the step
    // that shows the button follows from here.
    Timer::Schedule(this, time, [this, opening, n, Lw] {
        if (opening != _openings) return;
        if (auto* ps = effectRoundHandle.get()) ps->looping = false;
        SetText(txt_progress_endchapter, std::to_string(ProgressCount(Lw)) + "/" + std::to_string(n));
        ShowEffectLoop();
    });
    if (GameplayExists() && !_isChapterEnd) StartItemFlights();
}

void WinVeskoDialog::ShowEffectLoop() {
    const int opening = _openings;
    auto* a = _EffectAnimatorEndLevel.get();
    // With the animator, a chapter end holds the button back 1.5 seconds for the gift animation.
    // Without it the plain branch runs, so the button still appears.
    if (_isChapterEnd && a) {
        a->SetEnabled(true);
        SetActive(particleWhite, false);
        a->SetTrigger("EndChapter_Effect");
        eng::Animator* headerAnim = Gameplay() ? Gameplay()->headerBlock.get() : nullptr;
        if (auto* header = headerAnim ? headerAnim->node()->GetComponent<eng::CanvasGroup>() : nullptr) {
            eng::Handle<eng::CanvasGroup> hh = eng::HandleOf(header);
            // The header is faded out and hidden, then its alpha is set back to 1 so that it isn't
            // transparent when it is next shown.
            eng::Tweens::Float(eng::TargetOf(header), [header] { return header->alpha; },
                               [header](float v) { header->alpha = v; }, 0, 0.25f)
                .OnComplete([hh] {
                    if (auto* mc = Gameplay()) mc->HideMiddleHeader();
                    if (auto* h = hh.get()) h->alpha = 1;
                });
        }
        Timer::Schedule(this, 1.5f, [this, opening] {
            if (opening == _openings) ShowBlockButton();
        });
    } else {
        if (a) a->SetEnabled(true);
        ShowBlockButton();
    }
}

eng::Node* WinVeskoDialog::ContinueTarget() const {
    // The button's own switch is tested, not its parents', so the choice made in CheckUnlock can
    // be read while the block is still hidden. btnSkip is the last resort and may be null, which
    // callers have to handle.
    if (btnContinue && btnContinue->activeSelf()) return btnContinue.get();
    if (btnContinue_2 && btnContinue_2->activeSelf()) return btnContinue_2.get();
    return btnSkip.get();
}

void WinVeskoDialog::ShowBlockButton() {
    const int opening = _openings;
    SetActive(_blockButton, true);
    Node* target = ContinueTarget();
    if (!target) return;
    if (Node* effect = target->Find("effect"); effect && effect->childCount() > 0 && LowTierDevice())
        effect->GetChild(0)->SetActive(false);
    auto* anim = target->GetComponent<eng::Animator>();
    // The animator is stopped while the button sits at scale zero; the reveal switches it on and
    // restores the scale together. A button without an animator keeps its scale.
    if (anim) {
        target->localScale = {0, 0, 1};
        anim->SetEnabled(false);
    }
    eng::Handle<Node> th = target->handle();
    // This is called after 0.3 seconds and waits another second, so the button is revealed about
    // 1.3 seconds after the block. The node may have gone by then, hence the handle.
    auto reveal = [this, opening, th] {
        Timer::Schedule(this, 1.f, [this, opening, th] {
            Node* t = th.get();
            if (!t || opening != _openings) return;
            t->SetActive(true);
            if (auto* an = t->GetComponent<eng::Animator>()) {
                an->SetEnabled(true);
                t->localScale = {1, 1, 1};
            }
            ShowHideBtn(GroupOf(t), true);
        });
    };
    if (auto* x2 = btnX2EndChapter.get()) {
        x2->localScale = {0, 0, 1};
        eng::Tweens::Scale(x2, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
    }
    Timer::Schedule(this, 0.3f, reveal);
}

// --- continue, videos, next level ---

void WinVeskoDialog::OnContinueClick() {
    // The pressed control is disabled before anything else, which blocks a double press.
    Node* pressed = ContinueTarget();
    Interactable(pressed, false);
    if (auto* cg = GroupOf(pressed)) cg->interactable = false;
    SetActive(wordspellingEventButton, false);
    if (Sound::instance) Sound::instance->PlayButton();
    ++_countClickContinue;
    iOSHapticFeedback::Instance()->UseHaptic();
    if (_isChapterEnd) {
        RewardedInteractable(endChapterRewardedButton, false);
        if (!_isClaimEndChapter) {
            LevelUpEvent();
            if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(false);
            OnOpenGiftEndChapter();
            PayChapterGift(_goldReward);
            _isClaimEndChapter = true;
        }
        if (auto* bg = BackGroundController::Instance; bg && bg->CheckEffect("2")) {
            // The background's temporary picture takes the main one and fades in over it.
            auto* store = bg->assetBundleController.get();
            if (auto* temp = bg->mainTemp.get()) {
                if (store && store->mainBgSprRen) temp->sprite = store->mainBgSprRen->sprite;
                temp->color = Color(1, 1, 1, 0);
                eng::Tweens::Float(eng::TargetOf(temp), [temp] { return temp->color.a; },
                                   [temp](float a) { temp->color.a = a; }, 1, 2.f);
            }
        }
        // There is no call to NextLevel on this path: the landing of the coins makes it through
        // MoveGoldDone.
        return;
    }
    RewardedInteractable(endLevelRewardedButton, false);
    if (_countClickContinue == 1) LevelUpEvent();
    NextLevel();
}

void WinVeskoDialog::PayChapterGift(int amount) {
    const int opening = _openings;
    // The win wrote the gift down as owed: it is paid from there (credited and struck off in one
    // save), so a kill from the win to the landing of the last coin neither loses it nor pays it
    // twice. The claim's amount (doubled by the video) is written down at once.
    const std::string id = ChapterGiftId(_levelCurrentPlaying);
    const bool owed = _chapterGiftOwed;
    // The entry is rewritten just while it is still owed; writing it after it had been paid would
    // create the debt again.
    if (owed && OwedGrants::IsOwed(id))
        OwedGrants::Owe({id, amount, {}, VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME});
    Timer::Schedule(this, 0.5f, [this, opening, amount, id, owed] {
        if (opening != _openings) return;
        eng::Vec3 from = posStartMoveGold ? posStartMoveGold->position() : eng::Vec3{};
        eng::Handle<WinVeskoDialog> self = eng::HandleOf(this);
        // The coins may land after the dialog has gone or been opened again, so the callback
        // checks the handle and the opening before it moves on.
        auto done = [self, opening] {
            if (auto* d = self.get(); d && d->_openings == opening) d->MoveGoldDone();
        };
        auto* mono = MonoUtils::instance;
        if (owed) {
            // Pay has already credited the balance, so the flight below is the variant that
            // doesn't credit. Pay updates the labels itself when there is no flight, and an empty
            // result flies 0 coins.
            auto paid = OwedGrants::Pay(id, /*updateLabels*/ !mono);
            const int coins = paid ? paid->coins : 0;
            if (mono)
                mono->MoveGoldsAndNotCreditBalance(from, coins, done, true, VirtualCurrencyFrom::END_CHAPTER,
                                                   VirtualCurrencyValueType::GAME, "", true, false);
            else
                done();
        } else if (mono) {
            // A dialog opened without the gameplay's win (nothing owed) pays as it shows.
            mono->MoveGolds(from, amount, done, true, VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME,
                            "", true, false);
        } else {
            CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME);
            done();
        }
    });
}

void WinVeskoDialog::OnOpenGiftEndChapter() {
    const int opening = _openings;
    if (auto* a = _EffectAnimatorEndLevel.get()) a->SetTrigger("Open_Gift_EndChapter");
    // The score turns transparent 1.2 seconds into the gift animation; EffectScaleFirstEndGame
    // makes it white again at the next opening.
    Timer::Schedule(this, 1.2f, [this, opening] {
        if (opening == _openings) SetScoreColor(Color(1, 1, 1, 0));
    });
}

void WinVeskoDialog::VideoRewarded() {
    ++videoRewarded;
    // At a plain level end the reward is left to the video dialog, which reports back through the
    // hooks set in Awake.
    if (!_isChapterEnd) {
        if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::RewardedVideo, DialogShow::OVER_CURRENT);
        return;
    }
    // The doubled gift replaces the plain one; a later continue press must not pay again.
    if (_isClaimEndChapter) return;
    // Set before the label's fades, which take 0.4 seconds together, so that a continue press
    // during them can't start a second payment.
    _isClaimEndChapter = true;
    const int opening = _openings;
    LevelUpEvent();
    const int doubled = 2 * _goldReward;
    // The watched video doubles what is owed, on disk at once.
    const std::string id = ChapterGiftId(_levelCurrentPlaying);
    if (_chapterGiftOwed && OwedGrants::IsOwed(id))
        OwedGrants::Owe({id, doubled, {}, VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME});
    SetText(goldEndChapterText, std::to_string(doubled));
    auto after = [this, opening, doubled] {
        if (opening != _openings) return;
        SetActive(_blockButton, false);
        if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(true);
        OnOpenGiftEndChapter();
        PayChapterGift(doubled);
    };
    if (auto* t = textGoldEarnEndChapter.get()) {
        eng::Handle<eng::Text> th = textGoldEarnEndChapter;
        // The label fades out, changes from "+ 25" to "+ 50" while it is transparent and fades in
        // again. The payment starts after that.
        eng::Tweens::Float(eng::TargetOf(t), [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 0, 0.2f)
            .OnComplete([th, doubled, after] {
                auto* tt = th.get();
                if (!tt) return;
                tt->text = "+ " + std::to_string(doubled);
                eng::Tweens::Float(eng::TargetOf(tt), [tt] { return tt->color.a; }, [tt](float a) { tt->color.a = a; },
                                   1, 0.2f)
                    .OnComplete(after);
            });
    } else {
        after();
    }
}

void WinVeskoDialog::MoveGoldDone() {
    // Reached from the landing of the coins and from the video dialog's hook. If both fire,
    // NextLevel lets the first one through.
    if (auto* mono = MonoUtils::instance) mono->HideIndicatorGold(0.5f);
    NextLevel();
}

int WinVeskoDialog::PlayingLevel() const {
    return Gameplay() ? Gameplay()->currentPlayingLevel() : _levelCurrentPlaying;
}

void WinVeskoDialog::NextLevel() {
    // One way out per opening: a late coin landing or a second caller must not start two levels.
    if (_isLeaving) return;
    _isLeaving = true;
    const int opening = _openings;
    // The reward button's state moves on from level 12 upwards, for a newly won level, unless the
    // bee took this turn.
    if (PlayingLevel() + 1 > 12 && Prefs::IsLastLevel() && !_ignoreNextStateRewardBtn)
        if (auto* r = RewardButtonControler::Instance) r->NextState();
    HideUIGamePlay();
    auto* cg = canvasGroup.get();
    // Without a canvas group there is nothing to fade, so the next step runs at once instead of
    // after 0.25 seconds.
    if (!cg) {
        EffectNextLevel();
        return;
    }
    eng::Tweens::Float(eng::TargetOf(cg), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0, 0.25f)
        .OnComplete([self = eng::HandleOf(this), opening] {
            if (auto* d = self.get(); d && d->_openings == opening) d->EffectNextLevel();
        });
}

void WinVeskoDialog::EffectNextLevel() {
    if (PlayingLevel() % 5 == 0) Call(MemoryManager::unloadUnusedAssets);
    if (auto* mc = Gameplay(); mc && mc->dictionaryButton) mc->dictionaryButton->SetActive(false);
    for (auto* ps : {effectRoundHandle.get(), effectSliderMain.get(), effectStar.get()})
        if (ps) ps->node()->SetActive(false);
    if (!_isChapterEnd) {
        // The one-frame wait is scheduled on the gameplay controller because this dialog's own
        // node has just been switched off.
        node()->SetActive(false);
        if (auto* main = Gameplay()) Timer::WaitFrame(main, 1, [] { StartNextLevel(); });
        return;
    }
    SetActive(shopButton, false);
    if (auto* cg = canvasGroup.get()) cg->alpha = 0;
    if (auto* a = _EffectAnimatorEndLevel.get()) {
        a->SetTrigger("Exits");
        MyLog::Log("[Test] Animation: " + a->CurrentStateName());
    }
    // The dialog stays active for another second so that the exit animation triggered above has
    // time to play.
    Timer::Schedule(this, 1.f, [this] { node()->SetActive(false); });
    if (auto* m = Music::instance) m->FadeMusic(0.3f, 0.3f);
    const int Lw = _levelCurrentPlaying;
    eng::Handle<IntroChapter> card = introChapter ? introChapter : eng::HandleOf(IntroChapter::instance);
    // Captures the level and the card by value and not the dialog, which may be inactive by the
    // time the background fader calls this.
    auto changed = [Lw, card] {
        auto* bg = BackGroundController::Instance;
        if (bg) bg->IsChangeBG(false);
        std::string title = bg ? bg->GetCurrentTitleChapter() : std::string();
        // With a title, the chapter card is set up and no level is started here; after level 20 it
        // is given the range 21 to 30. Without one, the music comes back up and the next level
        // starts directly.
        if (!title.empty() && card) {
            auto [first, last] = NextChapterRange(Lw);
            card->Init(title, first, last);
            if (Sound::instance) Sound::instance->Play(Sound::Others::IntroChapter, 1.f);
            return;
        }
        if (auto* m = Music::instance) m->FadeMusic(1.f, 0.6f);
        StartNextLevel();
        ShowHideAll(true);
    };
    // With no background controller the step runs directly. The title is then empty, so the next
    // level starts at once.
    if (auto* bg = BackGroundController::Instance)
        bg->FaderInBG(changed, /*isChangeBG*/ true);
    else
        changed();
}

void WinVeskoDialog::UpdateGoldRewardEndlevel() {
    // The bee reward is used up here. Clearing the flag before the look is refreshed makes
    // GetVideoRewardValueEndLevel return the reward button's current prize again.
    if (EarnedBeeEndLevel()) {
        CUtils::SetLevelVideoRewardBee(-1);
        Gameplay()->isEarnedBeeEndLevel = false;
    }
    if (auto* rb = endLevelRewardedButton.get())
        if (auto* look = rb->node()->GetComponent<UIRewardedButton>()) look->UpdateUI();
}

RewardValueMap WinVeskoDialog::GetVideoRewardValueEndLevel() const {
    RewardValueMap map;
    // The bee takes precedence and pays 3. Otherwise the reward button's state decides, with
    // DEFAULT and STAR both paying gold. Without that controller the map stays empty, so callers
    // have to accept an empty result.
    if (EarnedBeeEndLevel()) {
        map.push_back({ConfigController::GetNameTypeReward(TypeReward::BEE), 3});
        return map;
    }
    auto* r = RewardButtonControler::Instance;
    if (!r) return map;
    int amount = r->GetNumGiftReward();
    switch (r->GetValueReward()) {
        case RewardValueType::DEFAULT:
        case RewardValueType::STAR: map.push_back({ConfigController::GetNameTypeReward(TypeReward::GOLD), amount}); break;
        case RewardValueType::SPIN: map.push_back({ConfigController::GetNameTypeReward(TypeReward::SPIN), amount}); break;
        case RewardValueType::PICK_UP:
            map.push_back({ConfigController::GetNameTypeReward(TypeReward::PICK_UP_ACORN), amount});
            break;
        case RewardValueType::HINT:
            map.push_back({ConfigController::GetNameTypeReward(TypeReward::HINT_ACORN), amount});
            break;
    }
    return map;
}

void WinVeskoDialog::ShowDialogBrainMaster() {
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::BrainMaster, DialogShow::REPLACE_CURRENT);
}
