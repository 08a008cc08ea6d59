/*
 * Runs the daily quests, the brain master word ladder and the count of rewards ready to claim.
 * Game events add progress to the active quests; a claim uses up the current step's target, pays
 * coins and, once a quest has no steps left, swaps in another kind. Nearly all state lives in
 * saved preferences, with the active and finished sets mirrored in memory. A tick each second
 * counts play time, updates the countdown texts and starts the new day once the stored refresh
 * time has passed.
 */
#include "events/AchievementController.h"

#include <algorithm>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "events/AchievementDialog.h"
#include "events/BrainMasterDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/PluginExtension.h"
#include "foundation/Prefs.h"
#include "shell/HomeController.h"
#include "shop/PromotionController.h"
#include "shop/Purchaser.h"

namespace {
using Q = QuestEventDaily;
constexpr const char* kTick = "CountTimePlay";

// The level after the highest one reached, or 1 without a config controller, which keeps every
// level-gated feature below switched off.
int Newest() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1; }
bool TestMode() { return ConfigController::instance && ConfigController::instance->FinalTestMode; }

std::vector<int> Single() { return {1}; }

std::array<std::vector<int>, kQuestKinds> NormalTargets() {
    std::array<std::vector<int>, kQuestKinds> t;
    // Each entry is what one step asks for after the previous claim, not a running total:
    // FindWords wants 20 words, then 40 more, then 75 more. SpendTime is in minutes, though its
    // progress is stored in seconds.
    t[int(Q::PassLevel)] = {2, 5, 7, 7, 7, 7, 7, 7};
    t[int(Q::FindWords)] = {20, 40, 75, 75, 75, 75, 75, 75};
    t[int(Q::FindExtraWords)] = {2, 4, 6, 6, 6, 6, 6, 6};
    t[int(Q::SpendTime)] = {10, 15, 20, 20, 20, 20, 20, 20};
    t[int(Q::WatchAds)] = {2, 3, 4, 4, 4, 4, 4, 4};
    t[int(Q::CollectCalmness)] = {100, 150, 200, 200, 200, 200, 200, 200};
    t[int(Q::CollectKey)] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (Q q : {Q::PassLevelDaily, Q::PassLevelVip, Q::ScratchTicket, Q::Purchase}) t[int(q)] = Single();
    return t;
}

std::array<std::vector<int>, kQuestKinds> TestTargets() {
    // Kinds not overwritten below keep their normal targets.
    auto t = NormalTargets();
    t[int(Q::PassLevel)] = {1, 2, 1, 2, 1, 2, 1, 2};
    t[int(Q::FindWords)] = {3, 4, 5, 3, 4, 5, 3, 4};
    t[int(Q::FindExtraWords)] = {1, 1, 1, 1, 1, 1, 1, 1};
    t[int(Q::SpendTime)] = {1, 2, 1, 2, 1, 2, 1, 2};
    t[int(Q::WatchAds)] = {1, 2, 1, 2, 1, 2, 1, 2};
    t[int(Q::CollectCalmness)] = {5, 6, 5, 6, 5, 6, 5, 6};
    return t;
}

std::vector<Q> ToKinds(const std::vector<int>& v) {
    std::vector<Q> out;
    for (int i : v)
        if (i >= 0 && i < kQuestKinds) out.push_back(Q(i));
    return out;
}
std::vector<int> ToInts(const std::vector<Q>& v) {
    std::vector<int> out;
    for (Q q : v) out.push_back(int(q));
    return out;
}

// A kind's step index; a damaged negative value reads as the first step (it would pay for nothing).
int StepIndex(QuestEventDaily q) { return std::max(0, CUtils::GetIndexItemQuest(q)); }

std::string TwoDigits(int a, int b) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", a, b);
    return buf;
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void AchievementController::Awake() {
    if (Instance && Instance != this) {
        // The flag makes Start and OnDestroy do nothing for this copy, so it starts no second tick
        // and leaves the real instance in place.
        _duplicate = true;
        node()->Destroy();
        return;
    }
    Instance = this;
    _questTarget = NormalTargets();
    _questTargetTestMode = TestTargets();
}

void AchievementController::Start() {
    if (_duplicate) return;
    // The quests must be loaded before the tick starts, since play time is only credited to kinds
    // in the active set.
    InitQuestDaily();
    StartCountTime();
}

void AchievementController::OnDestroy() {
    if (_duplicate || Instance != this) return;
    StopCountTime();
    Instance = nullptr;
}

bool AchievementController::HasInstall(GameID id) {
    return PromotionController::instance && PromotionController::instance->HasInstall(id);
}

// ------------------------------------------------------------------ targets

const std::vector<int>& AchievementController::QuestTarget(QuestEventDaily q) {
    auto& table = TestMode() ? _questTargetTestMode : _questTarget;
    auto& ladder = table[size_t(std::clamp(int(q), 0, kQuestKinds - 1))];
    // Before the first PassLevel claim ever its first step asks for 3; the table keeps it for the run.
    if (q == Q::PassLevel && !Prefs::IsCompleteGuideAchievement() && !ladder.empty()) ladder[0] = 3;
    return ladder;
}

int AchievementController::Target(QuestEventDaily q, int stepIndex) {
    // A step past the end gives 0, which any progress would satisfy, so callers test
    // CheckFullTaskDaily first.
    const auto& ladder = QuestTarget(q);
    return stepIndex >= 0 && stepIndex < int(ladder.size()) ? ladder[size_t(stepIndex)] : 0;
}

int AchievementController::RewardOfStep(QuestEventDaily q, int stepIndex) {
    if (q == Q::Purchase) return 80;
    return stepIndex <= 0 ? 5 : stepIndex == 1 ? 10 : 15;
}

bool AchievementController::CheckFullTaskDaily(QuestEventDaily q) {
    // The step index counts claims, so a kind with one target is full after one claim and one with
    // eight after eight.
    return StepIndex(q) >= int(QuestTarget(q).size());
}

bool AchievementController::CheckDoneTaskDaily(QuestEventDaily q) {
    if (CheckFullTaskDaily(q)) return false;
    int progress = CUtils::GetProgressItemQuest(q);
    // Seconds to whole minutes, rounded down: 599 seconds read as 9 and miss a target of 10, while
    // 600 reach it.
    if (q == Q::SpendTime) progress /= 60;
    return progress >= Target(q, StepIndex(q));
}

bool AchievementController::IsActive(QuestEventDaily q) const {
    return std::find(questDailyNotDone.begin(), questDailyNotDone.end(), q) != questDailyNotDone.end();
}

bool AchievementController::CanClaimDailyQuest() {
    for (Q q : questDailyNotDone)
        if (CheckDoneTaskDaily(q)) return true;
    return false;
}

// ------------------------------------------------------------------ progress

void AchievementController::UpdateProgressQuestDaily(QuestEventDaily questEvent) {
    // One event at a time also refreshes the claim count. The form with an amount refreshes it
    // only when a new step is unlocked.
    if (Instance && Instance->AddProgress(questEvent, 1)) Instance->UpdateNumAchievement();
}

void AchievementController::UpdateProgressQuestDaily(QuestEventDaily questEvent, int amount) {
    if (Instance) Instance->AddProgress(questEvent, amount);
}

bool AchievementController::AddProgress(QuestEventDaily q, int amount) {
    // Nothing is credited to a kind that is not active, nor before the newest level is 26. The
    // result tells whether the progress was counted.
    if (!IsActive(q) || Newest() <= 25) return false;
    CUtils::SetProgressItemQuest(q, CUtils::GetProgressItemQuest(q) + amount);
    CUtils::SetProgressQuestInLevel(q, CUtils::GetProgressQuestInLevel(q) + amount);
    Prefs::CanMoveItemQuest(true);
    if (Prefs::QuestClaimInDay() > MAX_CLAIM_IN_DAY) return true;
    const auto& ladder = QuestTarget(q);
    int index = StepIndex(q);
    int p = CUtils::GetProgressItemQuest(q);
    if (q == Q::SpendTime) p /= 60;
    // Claims subtract their targets from the stored progress, so they are added back to get the
    // day's total. FindWords with one claim and 45 words since gives 45 + 20 = 65, which covers
    // the running sums 20 and 60, so its second step is reached.
    for (int i = 0; i < index && i < int(ladder.size()); ++i) p += ladder[size_t(i)];
    int sum = 0;
    for (int i = 0; i < int(ladder.size()); ++i) {
        sum += ladder[size_t(i)];
        // Skips steps not reached yet and those counted before. The stored index is -1 at the
        // start of a day, which lets step 0 count.
        if (sum > p || i <= CUtils::GetIndexQuestUnlock(q)) continue;
        Prefs::CountUnlockDailyQuest(Prefs::CountUnlockDailyQuest() + 1);
        UpdateNumAchievement();
        if (Prefs::CountUnlockDailyQuest() > MAX_CLAIM_IN_DAY) return true;
        // Remembered so that later progress does not count the same step again. One call may
        // unlock several steps, until the day's maximum ends the loop.
        CUtils::SetIndexQuestUnlock(q, i);
        if (Prefs::CountUnlockDailyQuest() == MAX_CLAIM_IN_DAY) return true;
    }
    return true;
}

void AchievementController::UpdateTargetTask(QuestEventDaily q) {
    int index = StepIndex(q);
    int target = Target(q, index) * (q == Q::SpendTime ? 60 : 1);
    // The target is subtracted rather than the progress cleared, so a surplus carries over: 26
    // words against a target of 20 leave 6 towards the next 40. The target is read before the
    // index moves on.
    CUtils::SetProgressItemQuest(q, CUtils::GetProgressItemQuest(q) - target);
    CUtils::SetIndexItemQuest(q, index + 1);
}

// ------------------------------------------------------------------ choosing quests

std::vector<QuestEventDaily> AchievementController::Candidates() const {
    std::vector<Q> out;
    for (int i = 0; i < kQuestKinds; ++i) {
        Q q = Q(i);
        // The VIP quest joins the draw once the newest level is 81, and the purchase quest once
        // the reset count is 3.
        if (q == Q::PassLevelVip && Newest() < 81) continue;
        if (q == Q::Purchase && Prefs::CountResetDailyQuest() < 3) continue;
        out.push_back(q);
    }
    return out;
}

void AchievementController::StoreSets() {
    CUtils::SetDailyQuestItems(ToInts(questDailyNotDone));
    CUtils::SetQuestComplete(ToInts(questDailyDone));
}

void AchievementController::InitQuestDaily() {
    // New quests are drawn only when no valid ones are stored; otherwise the saved sets are
    // loaded. That makes the call harmless in the middle of a day.
    if (ToKinds(CUtils::GetDailyQuestItems()).empty()) {
        std::vector<Q> list;
        // Reset counts 1 and 2 get fixed sets. Any other count, 0 included, gets one of three
        // basic kinds first and two random ones after it.
        int day = Prefs::CountResetDailyQuest();
        if (day == 1) {
            list = {Q::PassLevel, Q::CollectCalmness, Q::SpendTime};
        } else if (day == 2) {
            list = {Q::CollectCalmness, Q::CollectKey, Q::SpendTime};
        } else {
            static constexpr Q firsts[] = {Q::PassLevel, Q::FindWords, Q::SpendTime};
            Q first = firsts[eng::Random::Range(0, 100) % 3];
            std::vector<Q> rest;
            // The first kind is left out of the rest so that it cannot be drawn twice.
            for (Q q : Candidates())
                if (q != first) rest.push_back(q);
            PluginExtension::Shuffle(rest);
            list.push_back(first);
            list.insert(list.end(), rest.begin(), rest.end());
        }
        list.resize(std::min<size_t>(3, list.size()));
        questDailyNotDone = list;
        questDailyDone.clear();
        CUtils::SetDailyQuestItems(ToInts(questDailyNotDone));
        // The refresh falls on the coming midnight. It is set only while the stored time is 0, so
        // drawing quests again does not push back a deadline already running.
        if (Prefs::TimeNextDailyQuest() == 0) Prefs::TimeNextDailyQuest(eng::Clock::Now().Date().AddDays(1).Ticks());
    }
    // Memory is filled from storage only when empty, which is the case after a restart.
    if (questDailyNotDone.empty()) questDailyNotDone = ToKinds(CUtils::GetDailyQuestItems());
    if (questDailyDone.empty()) questDailyDone = ToKinds(CUtils::GetDailyQuestComplete());
}

QuestEventDaily AchievementController::UpdateTaskDaily(QuestEventDaily finished) {
    // Recorded once only, and before the pool is built, so a finished kind cannot return the same
    // day.
    if (std::find(questDailyDone.begin(), questDailyDone.end(), finished) == questDailyDone.end())
        questDailyDone.push_back(finished);
    CUtils::SetQuestComplete(ToInts(questDailyDone));
    std::vector<Q> pool;
    for (Q q : Candidates())
        if (!IsActive(q) && std::find(questDailyDone.begin(), questDailyDone.end(), q) == questDailyDone.end())
            pool.push_back(q);
    PluginExtension::Shuffle(pool);
    auto at = std::find(questDailyNotDone.begin(), questDailyNotDone.end(), finished);
    Q replacement = finished;
    if (!pool.empty()) {
        replacement = pool.front();
        // The new quest takes over the finished one's slot, leaving the other quests where they
        // are. The return value equals finished when no other kind was left.
        if (at != questDailyNotDone.end()) *at = replacement;
        else questDailyNotDone.push_back(replacement);
    }  // every kind used up today: the finished one stays on its card
    CUtils::SetDailyQuestItems(ToInts(questDailyNotDone));
    InitQuestDaily();
    return replacement;
}

// ------------------------------------------------------------------ claims and counts

void AchievementController::ClaimQuest(QuestEventDaily q, eng::Vec3 from, std::function<void()> done) {
    // In this case done is not called either.
    if (!CheckDoneTaskDaily(q)) return;  // nothing reached: nothing to pay
    Prefs::FirstDoneQuest(2);
    Prefs::QuestClaimInDay(Prefs::QuestClaimInDay() + 1);
    // Equality, not "at least", so only the claim that reaches the maximum starts the timed bonus.
    bool completing = Prefs::QuestClaimInDay() == MAX_CLAIM_IN_DAY;
    // The check at the top has already put the first-time target of 3 into the table, so setting
    // the flag here does not change what UpdateTargetTask subtracts.
    if (q == Q::PassLevel && !Prefs::IsCompleteGuideAchievement()) Prefs::IsCompleteGuideAchievement(true);
    // Read before UpdateTargetTask advances the index; otherwise the first claim would pay 10, the
    // second step's reward, instead of 5.
    int step = StepIndex(q);
    UpdateTargetTask(q);
    int coins = RewardOfStep(q, step);
    // The callback may run after this controller is gone. The handle then skips the quest
    // bookkeeping, while done is still called.
    eng::Handle<AchievementController> self = eng::HandleOf(this);
    auto landed = [self, q, completing, done] {
        if (self) {
            // A quest is replaced only when its last step has been claimed, and no longer once the
            // day's claims are used up. The bonus hour is counted from this moment, not from the
            // start of the claim.
            if (Prefs::QuestClaimInDay() < MAX_CLAIM_IN_DAY && self->CheckFullTaskDaily(q)) self->UpdateTaskDaily(q);
            if (completing) Prefs::TimeLimitedFirefly(eng::Clock::Now().AddHours(1).Ticks());
        }
        if (done) done();
    };
    if (auto* mono = MonoUtils::instance) {
        mono->MoveGolds(from, coins, landed, true, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME);
    } else {
        // With no MonoUtils to move the coins, the balance is credited directly and the follow-up
        // runs at once.
        CurrencyController::CreditBalance(coins, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME);
        landed();
    }
    UpdateNumAchievement();
}

int AchievementController::NumberItemIsClaim() {
    int n = LifetimeClaimable();
    for (Q q : questDailyNotDone)
        if (CheckDoneTaskDaily(q)) {
            ++n;
            // FirstDoneQuest goes from 0 to 1 when a daily quest is first seen claimable, and to 2
            // with the first claim; the daily reset returns it to 0. Counting therefore has a
            // saved side effect.
            if (Prefs::FirstDoneQuest() == 0) Prefs::FirstDoneQuest(1);
        }
    return n;
}

void AchievementController::UpdateNumAchievement() {
    // With nobody listening the count is skipped, and with it the FirstDoneQuest mark that
    // counting may set.
    if (!onNumAchievemntUpdate.HasListeners()) return;
    int num = NumberItemIsClaim();
    onNumAchievemntUpdate.Raise(num > 0, num);
}

// ------------------------------------------------------------------ the tick and the day

void AchievementController::StartCountTime() {
    // Cancelling first keeps a repeated start from running two ticks, which would count play time
    // twice.
    CancelInvoke(kTick);
    InvokeRepeating(kTick, 0.f, 1.f, [this] { CountTimePlay(); });
}

void AchievementController::StopCountTime() { CancelInvoke(kTick); }

void AchievementController::CountTimePlay() {
    // One tick is one second of SpendTime progress, which is why its targets are multiplied by 60
    // elsewhere.
    UpdateProgressQuestDaily(Q::SpendTime);
    eng::DateTime now = eng::Clock::Now();
    // The bonus countdown is kept up only while the achievement dialog exists. An expired end time
    // is therefore cleared when that dialog is next present, not at the moment it runs out.
    if (DialogController::instance && DialogController::instance->GetAchievementDialog()) {
        eng::TimeSpan left = eng::DateTime::FromTicks(Prefs::TimeLimitedFirefly()) - now;
        if (Prefs::TimeLimitedFirefly() == 0 || left.Ticks() <= 0) {
            Prefs::TimeLimitedFirefly(0);
            TimeFirefly = "00:00";
        } else {
            TimeFirefly = TwoDigits(left.Minutes(), left.Seconds());
        }
    }
    eng::TimeSpan left = eng::DateTime::FromTicks(Prefs::TimeNextDailyQuest()) - now;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    TimeRefreshQuest = buf;
    // A stored time of 0 also lands here, so a missing deadline starts a new day. The reset stores
    // the next midnight, which keeps the following ticks from resetting again.
    if (left.Ticks() <= 0) {
        ResetAllDailyQuests();
        ResetBrainMaster();
        // The home screen's brain-master ring and the achievement dialog on top start the new day too.
        if (auto* home = HomeController::instance; home && home->brainMasterButton)
            if (auto* brain = home->brainMasterButton->GetComponent<BrainMasterButton>()) brain->InitStart();
        if (auto* dialog = DialogController::instance ? DialogController::instance->GetAchievementDialog() : nullptr)
            dialog->RefreshQuestNewDay();
    }
    UpdateTimeBrainX2();
}

void AchievementController::ResetAllDailyQuests() {
    for (int i = 0; i < kQuestKinds; ++i) {
        Q q = Q(i);
        CUtils::SetProgressItemQuest(q, 0);
        CUtils::SetProgressQuestInLevel(q, 0);
        CUtils::SetIndexItemQuest(q, 0);
        // -1 rather than 0, because 0 would mark the first step as already unlocked.
        CUtils::SetIndexQuestUnlock(q, -1);
    }
    Prefs::FirstDoneQuest(0);
    Prefs::QuestClaimInDay(0);
    // The zero here and the emptied quest list below are what make InitQuestDaily draw a new set
    // and store a new deadline; they must come before that call.
    Prefs::TimeNextDailyQuest(0);
    Prefs::TimeLimitedFirefly(0);
    Prefs::CanMoveItemQuest(false);
    Prefs::CountUnlockDailyQuest(0);
    CUtils::SetDailyQuestItems({});
    CUtils::SetQuestComplete({});
    questDailyNotDone.clear();
    questDailyDone.clear();
    // Raised before the draw, because the count selects the set: going from 0 to 1 gives the first
    // fixed set. Up to level 25 it stands still, so those sets wait until quests can progress.
    if (Newest() > 25) Prefs::CountResetDailyQuest(Prefs::CountResetDailyQuest() + 1);
    InitQuestDaily();
    UpdateNumAchievement();
}

// ------------------------------------------------------------------ brain master

void AchievementController::UpdateWordsGetBrainMaster() {
    bool main = !ConfigController::instance || ConfigController::instance->playMode == PlayMode::MAIN;
    // Counts from newest level 21 and in the main mode only. The words wait in a per-level counter
    // until AddLevelWordsToBrainMaster moves them to the total.
    if (Newest() > 20 && main) Prefs::WordsGetBrainMasterInLevel(Prefs::WordsGetBrainMasterInLevel() + 1);
}

int AchievementController::CurrentTargetBrainMaster() {
    int step = Prefs::CurrentStepBrainMaster();
    return step >= 0 && step < AllPointBrainMaster ? targetBrainMaster[size_t(step)] : 0;
}

int AchievementController::GetNumBrainMasterCanClaim(int& remainingWords) {
    int balance = Prefs::TotalWordsBrainMaster();
    int step = std::max(0, Prefs::CurrentStepBrainMaster());
    remainingWords = 0;
    int n = 0;
    // Spends the balance step by step to see how many steps it covers. If the next two targets
    // were 10 and 20, a balance of 25 would cover the first, leave 15 and report 1 claim with 5
    // words missing.
    while (step + n < AllPointBrainMaster) {
        int t = targetBrainMaster[size_t(step + n)];
        if (balance < t) {
            remainingWords = t - balance;
            break;
        }
        remainingWords = balance;
        balance -= t;
        ++n;
    }
    // After the last step there is nothing left to collect for.
    if (step + n >= AllPointBrainMaster) remainingWords = 0;
    return n;
}

void AchievementController::UpdateWordBrainMasterAfterClaim() {
    // Uses the target of the current step, so it has to run before that step is advanced.
    Prefs::TotalWordsBrainMaster(Prefs::TotalWordsBrainMaster() - CurrentTargetBrainMaster());
}

void AchievementController::ResetBrainMaster() {
    Prefs::TotalWordsBrainMaster(0);
    Prefs::CurrentStepBrainMaster(0);
    Prefs::WordsGetBrainMasterInLevel(0);
    Prefs::BrainMasterLevelRemaining(2);
    Prefs::TimeBrainX2(0);
}

int AchievementController::AddLevelWordsToBrainMaster() {
    int words = std::max(0, Prefs::WordsGetBrainMasterInLevel());
    int64_t end = Prefs::TimeBrainX2();
    // Words are doubled if the bonus is still running when they are banked, whenever they were
    // found: 7 become 14.
    if (end != 0 && eng::DateTime::FromTicks(end) > eng::Clock::Now()) words *= 2;
    Prefs::TotalWordsBrainMaster(Prefs::TotalWordsBrainMaster() + words);
    // Emptied after banking, so a second call for the same level adds nothing.
    Prefs::WordsGetBrainMasterInLevel(0);
    return words;
}

void AchievementController::UpdateTimeBrainX2() {
    int64_t end = Prefs::TimeBrainX2();
    TimeBrainX2 = end == 0 ? eng::TimeSpan() : eng::DateTime::FromTicks(end) - eng::Clock::Now();
    // Once the end has passed the stored time goes back to 0, which stands for no bonus.
    if (TimeBrainX2.Ticks() <= 0) Prefs::TimeBrainX2(0);
}

// ------------------------------------------------------------------ lifetime achievements

namespace {
// Ties a key in the saved text to the functions that read and set its claimed flag. Writing and
// parsing share one table, so the keys always match.
struct Lifetime {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};
// The key string's fixed order.
const Lifetime kLifetime[] = {
    {"feedback", CUtils::GetIsClaimAchivementCompleteActionOpenedFeedBack,
     CUtils::SetIsClaimAchivementCompleteActionOpenedFeedBack},
    {"purchase", CUtils::GetIsClaimAchievementPurchase, CUtils::SetIsClaimAchievementPurchase},
    {"installQAB", CUtils::GetIsClaimAchievementInstallQAB, CUtils::SetIsClaimAchievementInstallQAB},
    {"installQEJ", CUtils::GetIsClaimAchievementInstallQEJ, CUtils::SetIsClaimAchievementInstallQEJ},
    {"installQAY", CUtils::GetIsClaimAchievementInstallQAY, CUtils::SetIsClaimAchievementInstallQAY},
    {"installQUN", CUtils::GetIsClaimAchievementInstallQUN, CUtils::SetIsClaimAchievementInstallQUN},
    {"installQOB", CUtils::GetIsClaimAchievementInstallQOB, CUtils::SetIsClaimAchievementInstallQOB},
    {"installQEK", CUtils::GetIsClaimAchievementInstallQEK, CUtils::SetIsClaimAchievementInstallQEK},
    {"tracking", CUtils::GetIsClaimAchievementAllowTracking, CUtils::SetIsClaimAchievementAllowTracking},
    {"installQLO", CUtils::GetIsClaimAchievementInstallQLO, CUtils::SetIsClaimAchievementInstallQLO},
    {"installQNU", CUtils::GetIsClaimAchievementInstallQNU, CUtils::SetIsClaimAchievementInstallQNU},
    {"installQYA", CUtils::GetIsClaimAchievementInstallQYA, CUtils::SetIsClaimAchievementInstallQYA},
    {"notification", CUtils::GetIsClaimAchievementNotification, CUtils::SetIsClaimAchievementNotification},
};

bool (*InstallClaim(GameID id))() {
    switch (id) {
        case GameID::QAB: return CUtils::GetIsClaimAchievementInstallQAB;
        case GameID::QEJ: return CUtils::GetIsClaimAchievementInstallQEJ;
        case GameID::QLO: return CUtils::GetIsClaimAchievementInstallQLO;
        case GameID::QUN: return CUtils::GetIsClaimAchievementInstallQUN;
        case GameID::QAY: return CUtils::GetIsClaimAchievementInstallQAY;
        case GameID::QOB: return CUtils::GetIsClaimAchievementInstallQOB;
        case GameID::QEK: return CUtils::GetIsClaimAchievementInstallQEK;
        case GameID::QYA: return CUtils::GetIsClaimAchievementInstallQYA;
        case GameID::QNU: return CUtils::GetIsClaimAchievementInstallQNU;
    }
    // No claim getter for this id; a caller must not call the result in that case.
    return nullptr;
}
}  // namespace

std::string AchievementController::GetAchievementString() {
    std::string out;
    // Claimed keys are joined with "_" in table order, for example "feedback_purchase". Since "_"
    // separates them, no key may contain one.
    for (const auto& a : kLifetime)
        if (a.get()) out += (out.empty() ? "" : "_") + std::string(a.key);
    return out;
}

void AchievementController::SetAchievement(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t at = text.find('_', start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // Flags are only ever switched on: a key absent from the text keeps its present state, and
        // empty or unknown pieces are ignored.
        for (const auto& a : kLifetime)
            if (!piece.empty() && piece == a.key) a.set(true);
        if (at == std::string::npos) break;
        start = at + 1;
    }
}

int AchievementController::LifetimeClaimable() {
    int n = 0;
    // An achievement counts while its condition is met and its reward is unclaimed.
    if (Prefs::numOpenedFeedBackForm() > 0 && !CUtils::GetIsClaimAchivementCompleteActionOpenedFeedBack()) ++n;
    if (Prefs::NumPurchaseAchievement() > 0 && !CUtils::GetIsClaimAchievementPurchase()) ++n;
    for (int i = 0; i <= int(GameID::QNU); ++i) {
        GameID id = GameID(i);
        // The getter is called without a null test, so every id up to QNU that can be installed
        // needs its case in InstallClaim.
        if (HasInstall(id) && !InstallClaim(id)()) ++n;
    }
    return n;
}
