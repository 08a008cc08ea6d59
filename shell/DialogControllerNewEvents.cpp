// Event windows and small rewards: the trivia event, the weekend quad-chapter reward, the count
// of events on, rewarded-video cool-downs, the in-game video claim and guide, and the box bag.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "foundation/CUtilsCollections.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/OwedGrants.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "online/RemoteValuesSeam.h"
#include "shell/DialogControllerNew.h"
#include "shell/ShellAnalytics.h"
#include "shop/AnimEndless.h"
#include "events/CollectEventManager.h"
#include "events/ButterflyGardenController.h"
#include "shell/HomeController.h"
#include "modes/MainVipPuzzleController.h"
#include "level/MainController.h"
#include "modes/minigames/WordSpelling.h"

namespace Clock = eng::Clock;
using eng::DateTime;
using eng::TimeSpan;

namespace {
// Falls back to 0 without a ConfigController, so the trivia gate, which adds 1 and asks for more
// than 300, stays closed until one exists.
int LevelIndex() { return ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0; }
// Built from levelMaxReached, not from GetLevelCurrent as LevelIndex is. The fallback of 1 keeps
// the level gates in this file (over 50, over 80) closed.
int LevelShown() { return ConfigController::instance ? ConfigController::instance->levelMaxReached + 1 : 1; }

bool IsWeekend() {
    // Days count from 0 for Sunday to 6 for Saturday, so the weekend is the two ends of the range.
    int d = Clock::Now().DayOfWeek();
    return d == 0 || d == 6;
}

// Whole days since the last quad-chapter start; nothing when the gates are closed.
std::optional<int> DaysSinceQuad() {
    // An empty result is not the same as 0 days. Both callers test the optional before its value,
    // so a closed gate makes the intro check and the running check false alike.
    if (LevelShown() <= 50 || !IsWeekend()) return std::nullopt;
    // The cast drops the part day: 4.9 days gives 4, which still counts as inside the five-day
    // limit.
    return int((Clock::Now() - CUtils::GetDayQuadPrevious()).TotalDays());
}

// One kind of box reward: share is how many of the 100 slots in the draw bag hold it, fly is the
// icon that flies.
struct BoxReward {
    int share;
    ItemFly fly;
};
// The index is the reward id and must line up with rewardValue. The shares have to add up to 100
// (10+20+20+20+9+8+9+4), because GetRandomItemReward draws exactly 100 times from one filling. Ids
// 6 and 7 both fly a BEE and differ in amount, 2 and 4.
constexpr BoxReward kBoxes[8] = {{10, ItemFly::COIN}, {20, ItemFly::COIN},       {20, ItemFly::COIN},
                                 {20, ItemFly::HINT}, {9, ItemFly::PICKUP},      {8, ItemFly::MAGIC_WAND},
                                 {9, ItemFly::BEE},   {4, ItemFly::BEE}};
}  // namespace

// ---- Trivia event ----

bool DialogControllerNew::CheckIfCanStartMiniGame() {
    // The level here counts from 1, while EndMinigameEvent stores the index that counts from 0.
    // After an end at index 310 the event can start again when shown is 340. A stored -1 means
    // there is no earlier event to wait for.
    int shown = LevelIndex() + 1;
    int done = CUtils::LevelWhenMinigameDone();
    return shown > 300 && (done == -1 || shown - done >= 30) && !CUtils::IsMiniGameRunning();
}

// Does not test the gate itself, so callers ask CheckIfCanStartMiniGame first. A second call while
// the event runs would push its end to two days from that call.
void DialogControllerNew::StartMinigameEvent() {
    CUtils::IsMiniGameRunning(true);
    CUtils::TimeWhenMiniGameFinished(Clock::Now().AddDays(2).Ticks());
    ShellAnalytics::SendEvent("start_trivia");
}

// Gives an empty span when no event runs. While the running flag is still set after the end
// moment, the result is negative, which is what HasEventMiniGame looks for.
TimeSpan DialogControllerNew::GetRemainTimeOfMinigameEvent() {
    if (!CUtils::IsMiniGameRunning()) {
        MyLog::Log("[MiniGame] event not running");
        return TimeSpan();
    }
    return DateTime::FromTicks(CUtils::TimeWhenMiniGameFinished()) - Clock::Now();
}

// More than a query: the first call after the end moment also closes the event. The flag is tested
// first so that an event already closed is not closed again, which would overwrite the stored
// level and restart the 30-level wait.
bool DialogControllerNew::HasEventMiniGame() {
    if (!CUtils::IsMiniGameRunning()) return false;
    if (GetRemainTimeOfMinigameEvent().TotalSeconds() <= 0) {
        EndMinigameEvent();
        return false;
    }
    return true;
}

void DialogControllerNew::EndMinigameEvent() {
    CUtils::IsMiniGameRunning(false);
    // The wait in CheckIfCanStartMiniGame is counted from this level.
    CUtils::LevelWhenMinigameDone(LevelIndex());
    if (Prefs::IsPushEndTrivia()) Prefs::IsPushEndTrivia(false);
}

// Opens the home dialog only if none exists, then reads Instance again, since the dialog may come
// into being inside ShowDialog. If there is still none, Init is skipped and the status is dropped.
void DialogControllerNew::ShowDialogWordSpelling(WordSpellingDialogStatus dialogStatus, bool isFirstLaunch) {
    if (!WordSpellingHomeDialog::Instance && DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::MiniGameWordSpellingHomeDialog, DialogShow::STACK);
    if (auto* quiz = WordSpellingHomeDialog::Instance) quiz->Init(dialogStatus, isFirstLaunch);
}

// ---- Weekend quad-chapter reward ----

bool DialogControllerNew::IsCanShowIntroQuad() {
    // The exact complement of IsEventEquaChapterReward while the gates are open. With a start on
    // Saturday, Sunday is day 1 and the reward is on; the next Saturday is day 7 and the intro may
    // show again.
    auto d = DaysSinceQuad();
    return d && *d >= 5;
}

bool DialogControllerNew::IsEventEquaChapterReward() {
    auto d = DaysSinceQuad();
    return d && *d < 5;
}

// The end is the coming Monday at 00:00. Saturday (6) adds -6 + 8 = 2 days. Sunday (0) needs its
// own case, because the same sum would add 8 days and land a week late.
DateTime DialogControllerNew::GetTimeEndEventQuadChapterReward() {
    DateTime today = Clock::Now().Date();
    int dow = today.DayOfWeek();
    if (dow == 0) return today.AddDays(1);
    return today.AddDays(-dow + 8);
}

// Four single events and four collect events can each add one, so the result lies between 0 and 8.
int DialogControllerNew::GetNumEventOn() {
    int n = 0;
    if (Prefs::IsShowGuideMinigame()) ++n;
    if (IsEventEquaChapterReward()) ++n;
    if (LevelShown() > 80 && Prefs::IsShowIntrolVipPuzzle()) ++n;
    if (ButterfliesGardenController::IsShowIntroButterGarden() && !Prefs::IsEndButterGarden()) ++n;
    // Without a CollectEventManager none of the four collect events is counted.
    for (TypeEvent t : {TypeEvent::COLLECT_KEY, TypeEvent::COLLECT_LEAF, TypeEvent::COLLECT_WORD, TypeEvent::COLLECT_LETTER})
        if (CollectEventManager::Instance && CollectEventManager::Instance->IsOnEventCollect(t)) ++n;
    return n;
}

// ---- Rewarded-video cool-downs ----

std::string DialogControllerNew::GetTimeLeftReward(VideoRewardType rwType) {
    // The pace is the wait in seconds between two videos of one type. Types without a pace leave
    // through the default case with an empty text, the same answer as a finished wait.
    int pace = 0;
    switch (rwType) {
        case VideoRewardType::BONUS_GIFT: pace = RemoteValuesSeam::rewardInGamePace; break;
        case VideoRewardType::SPIN: pace = RemoteValuesSeam::rewardSpinPace; break;
        case VideoRewardType::WATCH_VIDEO: pace = RemoteValuesSeam::rewardShopPace; break;
        default: return "";
    }
    // The stored moment is found by the enum's number, so renumbering VideoRewardType would pair a
    // type with another type's last video.
    std::string action = "show_reward" + std::to_string(int(rwType));
    // A video never watched leaves nothing to wait for (else the button could never free up).
    if (CUtils::GetActionTime(action) == 0) return "";
    double since = CUtils::GetActionDeltaTime(action);
    // With a pace of 60 and 12.7 s gone, left is 60 - 12 = 48 and the text "00:48". From 60 s on
    // it is 0 or less and FormatCoolDown returns an empty text.
    int left = pace - int(std::floor(since));
    return FormatCoolDown(left);
}

// Counts down to 23:59:59 today: at 23:58:00 left is 119 and the text "01:59". Calling it has a
// side effect late in the day: after 23:59:58 left is 0 or less, and the type's capping is set
// back to 0.
std::string DialogControllerNew::GetTimeLeftRewardFullCap(VideoRewardType rwType) {
    DateTime now = Clock::Now();
    DateTime end = now.Date() + TimeSpan(0, 23, 59, 59);
    int left = int(std::floor((end - now).TotalSeconds()));
    if (left <= 0) {
        CUtils::SetRewardCapping(rwType, 0);
        return "";
    }
    return FormatCoolDown(left);
}

// ---- In-game video claim and guide ----

namespace {
// The panel's 40 coins, owed from the watched video until the claim pays them (one panel at a time).
std::string g_claimAdsGrant;
}  // namespace

// The 40 coins are recorded as owed before the panel appears, so the debt does not depend on the
// player pressing claim. The watched-video count in the id tells one video's grant from another's.
void DialogControllerNew::ShowClaimAdsRewardDialog() {
    g_claimAdsGrant = "video:IN_GAME:" + std::to_string(Prefs::NumWatchVideoAchievement());
    OwedGrants::Owe({g_claimAdsGrant, 40, {}, VirtualCurrencyFrom::VIDEO_REWARD, VirtualCurrencyValueType::GAME});
    claimAdsRewardDialogActive = true;
    if (claimAdsRewardDialog) claimAdsRewardDialog->SetActive(true);
}

void DialogControllerNew::ClaimAdsReward() {
    claimAdsRewardDialogActive = false;
    if (claimAdsRewardDialog) claimAdsRewardDialog->SetActive(false);
    // The grant id is read when the timer fires, not at the click, so ShowClaimAdsRewardDialog
    // must not run again within this half second.
    Timer::Schedule(this, 0.5f, [this] {
        // Paid and struck off at once; the coins' flight only shows them.
        const bool paid = OwedGrants::Pay(g_claimAdsGrant, /*updateLabels*/ !MonoUtils::instance).has_value();
        if (!MonoUtils::instance) {
            if (!paid) MyLog::LogError("[ClaimAdsReward] no coin flight helper; reward not paid");
            return;
        }
        // Once Pay has returned a value the coins are in the balance, so the flight must not
        // credit them again. Either flight raises OnClaimAdsReward through its callback.
        if (paid)
            MonoUtils::instance->MoveGoldsAndNotCreditBalance(posMoveGold, 40, [] { OnClaimAdsReward.Raise(); }, true,
                                                              VirtualCurrencyFrom::VIDEO_REWARD,
                                                              VirtualCurrencyValueType::GAME);
        else
            MonoUtils::instance->MoveGolds(posMoveGold, 40, [] { OnClaimAdsReward.Raise(); }, true,
                                           VirtualCurrencyFrom::VIDEO_REWARD, VirtualCurrencyValueType::GAME);
    });
}

void DialogControllerNew::ShowGuideAdsReward() {
    if (guideAdsReward) guideAdsReward->SetActive(true);
}

// Listeners hear of the hiding at once, while the node is still active. It is switched off only
// after 0.5 s, so that the "hide" animation can be seen.
void DialogControllerNew::HideGuideAdsReward() {
    if (guideAdsReward)
        if (auto* anim = guideAdsReward->GetComponent<eng::Animator>()) anim->SetTrigger("hide");
    OnHideGuideAdsReward.Raise();
    Timer::Schedule(this, 0.5f, [this] {
        if (guideAdsReward) guideAdsReward->SetActive(false);
    });
}

// ---- Box rewards ----

int DialogControllerNew::GetRandomItemReward() {
    // Draws without putting back: over 100 draws each id comes up exactly as often as its share,
    // so id 7 comes 4 times. The bag is refilled when it is used up. It lives in memory only, so a
    // new object begins with a fresh one.
    if (_countGetRandom >= 100) _countGetRandom = 0;
    if (_countGetRandom == 0) {
        _randomItemReward.clear();
        for (int id = 0; id < 8; ++id) _randomItemReward.insert(_randomItemReward.end(), kBoxes[id].share, id);
        _randomItemReward = CUtils::SwapList(CUtils::SwapList(_randomItemReward));
    }
    // The counter must stay below the bag's 100 entries; the wrap at the top ensures that before
    // this read.
    return _randomItemReward[_countGetRandom++];
}

void DialogControllerNew::ChangeItemToTextAndValue(int id, std::string& text, int& valueEarn, ItemFly& itemFly) const {
    // An id out of range leaves all three outputs as they were, so the caller should set them
    // beforehand.
    if (id < 0 || id >= 8) return;
    // The amount and the icon come from two tables under the same id: id 6 gives 2, "x2" and a
    // BEE.
    valueEarn = rewardValue[id];
    text = "x" + std::to_string(valueEarn);
    itemFly = kBoxes[id].fly;
}

void DialogControllerNew::DeactivateButtonBonusGift() {
    auto hide = [](const eng::Handle<eng::Node>& button) {
        if (auto* b = button.get()) b->SetActive(false);
    };
    // Only the first controller found has its button hidden, in the order home, main level, vip
    // puzzle.
    if (auto* home = HomeController::instance) hide(home->bonusGiftButton);
    else if (auto* play = MainController::instance) hide(play->videoRewardBtn);
    else if (auto* vip = MainVipPuzzleController::instance) hide(vip->videoRewardBtn);
}

// ---- Endless-reward strip ----

namespace {
// Needs a group that is not null. The start alpha is set at once, and the tween holds only a
// handle, so a group destroyed during the fade is not touched.
void FadeGroup(eng::CanvasGroup* group, float from, float to, float seconds, std::function<void()> done) {
    group->alpha = from;
    eng::Handle<eng::CanvasGroup> h = eng::HandleOf(group);
    auto tween = eng::Tweens::Float(
        eng::TargetOf(group), [h] { return h ? h->alpha : 0.f; }, [h](float a) { if (h) h->alpha = a; }, to, seconds);
    if (done) tween.OnComplete(std::move(done));
}
}  // namespace

void DialogControllerNew::OpenEndlessReward(eng::Node* parents, std::vector<TypeReward> typeRewards,
                                            std::vector<int> goldRewards, std::function<void()> callback) {
    // Without a template the function returns early and the callback does not run.
    eng::Node* templ = MonoUtils::instance ? MonoUtils::instance->animEndless.get() : nullptr;
    if (!templ) {
        MyLog::LogError("[EndlessReward] no strip template");
        return;
    }
    eng::Node* parent = parents;
    eng::CanvasGroup* group = nullptr;
    auto* dialogs = DialogController::instance;
    if (dialogs && dialogs->current) {
        Dialog* dialog = dialogs->current.get();
        parent = dialog->node();
        // The canvas group is looked for on the dialog's animated node if it has one, otherwise on
        // the dialog's own node.
        eng::Node* root = dialog->anim ? dialog->anim->node() : dialog->node();
        group = root->GetComponent<eng::CanvasGroup>();
        if (group) {
            // Input is cut before the fade starts, so the dialog cannot be pressed while it
            // disappears. CloseEndLessReward turns it back on.
            group->interactable = false;
            FadeGroup(group, 1.f, 0.f, 0.3f, nullptr);
        }
    }
    eng::Node* strip = templ->Clone(parent);
    strip->SetActive(true);
    // The clone gets a new parent, so its position and scale are reset to sit centred at full size
    // there.
    strip->anchoredPosition = {0, 0};
    strip->SetLocalPosition({0, 0, 0});
    strip->localScale = {1, 1, 1};
    if (auto* anim = strip->GetComponent<AnimEndless>()) {
        anim->Init(std::move(typeRewards), std::move(goldRewards));
        // The strip keeps the faded group and the callback, the two things CloseEndLessReward
        // needs besides the strip node itself.
        anim->currentDialog = eng::HandleOf(group);
        anim->callback = std::move(callback);
    }
}

void DialogControllerNew::CloseEndLessReward(eng::Node* animEndless, eng::CanvasGroup* currentDialog,
                                             std::function<void()> callback) {
    // The dialog takes input again only when its fade back is complete, and the callback follows
    // that. With no dialog to restore, the callback runs straight away, before the strip has
    // shrunk.
    if (currentDialog) {
        eng::Handle<eng::CanvasGroup> h = eng::HandleOf(currentDialog);
        FadeGroup(currentDialog, 0.f, 1.f, 0.2f, [h, callback] {
            if (h) h->interactable = true;
            if (callback) callback();
        });
    } else if (callback) {
        callback();
    }
    if (animEndless) {
        eng::Handle<eng::Node> strip = animEndless->handle();
        // Runs alongside the dialog's fade with the same 0.2 s. The handle guards against a strip
        // that something else destroyed first.
        eng::Tweens::Scale(animEndless, 0.f, 0.2f).OnComplete([strip] {
            if (strip) strip->Destroy();
        });
    }
}
