/*
 * Runs the countdown chest, the weekday collect events and the hint sale. The chest counts seconds
 * up in _time towards totalTime and moves between OFF, ON and DONE; a _time of -1 means no count
 * is running, and the list of waiting rewards then tells a ready chest from none. Listeners hear
 * of changes through three events and get the present state when they register. Weekday progress
 * lives in Prefs as a claimed step plus the items counted towards the next ones. The sale is just
 * a stored end moment that is compared with the clock.
 */
#include "events/CollectEventManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "events/BTFEventController.h"
#include "level/MainController.h"
#include "modes/MainVipPuzzleController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "foundation/Prefs.h"
#include "level/WinVeskoDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/GameLevel.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordRegion.h"

namespace {
constexpr const char* kPing = "PingTime";

int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0; }
// Without a ConfigController the main mode is assumed.
bool MainMode() { return !ConfigController::instance || ConfigController::instance->playMode == PlayMode::MAIN; }

std::string Trim(const std::string& s, const char* blanks = " \t\r\n") {
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Empty pieces are kept: "a||b" gives three parts and an empty string gives one empty part.
// Callers therefore check the number of parts and cope with empty ones.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold; hence the cast.
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

bool ParseInt(const std::string& s, int& out) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole trimmed text must be a number that fits an int: " 12 " passes, while "12a", "+5"
    // and values out of range fail.
    return ec == std::errc() && p == t.data() + t.size();
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void CollectEventManager::Awake() {
    Instance = this;
    // Gives a resume that comes without an earlier pause a sensible moment to measure from.
    _dateTimePause = eng::Clock::Now();
}

void CollectEventManager::OnDestroy() {
    // Only the manager that is registered clears Instance, so a newer one that has taken its place
    // stays reachable.
    if (Instance != this) return;
    Instance = nullptr;
}

void CollectEventManager::Start() {
    WeekdayEventItemCollectThisLevel = 0;
    HandleTotalTime();
    _time = CUtils::GeTimeCountDownEvent();
    _rewardEventTypeList = CUtils::GetRewardEventType();
    // A stored -1 with rewards waiting means the countdown had ended, so the chest is ready. With
    // an empty list the same -1 means there is no chest.
    if (!_rewardEventTypeList.empty() && _time == -1) {
        SetState(StateCountDown::DONE);
    } else if (_time < 0) {
        SetState(StateCountDown::OFF);
    } else {
        int64_t pausedAt = CUtils::TimePauseGameCountDown();
        // With no stored pause moment (an abnormal end) the chest is given the benefit of the doubt.
        double away = pausedAt < 0 ? 0 : (eng::Clock::Now() - eng::DateTime::FromTicks(pausedAt)).TotalSeconds();
        // Too long an absence drops the chest and its rewards. A shorter one is not added to
        // _time, so only seconds spent in the game count.
        if (away > TIME_OUT_RESET_EVENT) {
            OffCountDown();
        } else {
            SetState(StateCountDown::ON);
            // StartTick does nothing while a tick is scheduled, so the old one is stopped first.
            StopTick();
            StartTick();
        }
    }
    // Until this is set, the pause and quit handlers return at once, so they cannot overwrite the
    // stored time with a _time that has not been loaded.
    _started = true;
}

void CollectEventManager::OnApplicationPause(bool paused) {
    if (!_started) return;
    eng::DateTime now = eng::Clock::Now();
    if (paused) {
        _dateTimePause = now;
        // Ticks only change _time in memory. Pausing and quitting are the moments when a running
        // count is stored.
        if (_stateCountDown == StateCountDown::ON) CUtils::SeTimeCountDownEvent(_time);
        CUtils::TimePauseGameCountDown(now.Ticks());
    } else if ((now - _dateTimePause).TotalSeconds() > TIME_OUT_RESET_EVENT) {
        // The limit holds in every state, so a long pause clears a ready chest as well as a
        // running countdown.
        OffCountDown();
    }
}

void CollectEventManager::OnApplicationQuit() {
    if (!_started) return;
    // Quitting with a ready chest gives up its BUTTERFLY reward. A running countdown keeps its
    // time instead, and Start can resume it.
    if (_stateCountDown == StateCountDown::DONE) RemoveEvent(RewardEventType::BUTTERFLY);
    else if (_stateCountDown == StateCountDown::ON) CUtils::SeTimeCountDownEvent(_time);
    CUtils::TimePauseGameCountDown(eng::Clock::Now().Ticks());
}

// ------------------------------------------------------------------ countdown chest

void CollectEventManager::HandleTotalTime() {
    // The first countdown lasts 180 seconds. Later ones last 600, or 1200 once LevelMaxReached is
    // 49 or more.
    int base = !Prefs::FirstCountDownEvent() ? 180 : (LevelMaxReached() + 1 >= 50 ? 1200 : 600);
    // A BUTTERFLY event replaces that base, even for the first countdown: 300 seconds for tier 1,
    // 420 for tier 2 and 600 otherwise.
    if (eventType == RewardEventType::BUTTERFLY) {
        switch (Prefs::TypeBTFInLevel()) {
            case 1: base = 300; break;
            case 2: base = 420; break;
            default: base = 600; break;
        }
    }
    totalTime = base;
}

void CollectEventManager::StartTick() {
    // Two ticks at once would make _time run at double speed.
    if (IsInvoking(kPing)) return;
    InvokeRepeating(kPing, 0.f, 1.f, [this] { PingTime(); });
}

void CollectEventManager::StopTick() { CancelInvoke(kPing); }

void CollectEventManager::PingTime() {
    // A tick that arrives after the state has left ON must not move the count.
    if (_stateCountDown != StateCountDown::ON) return;
    ++_time;
    UpdateTime();
}

void CollectEventManager::UpdateTime() {
    // After a restart the stored _time can already be past totalTime. The floor of 0 makes such a
    // countdown finish on its first tick.
    int left = std::max(0, totalTime - _time);
    if (left == 0) {
        StopTick();
        // Done listeners still see the state ON.
        countDownDoneEvent.Raise();
        // Storing -1 is what lets Start recognise a finished countdown after a restart.
        _time = -1;
        CUtils::SeTimeCountDownEvent(-1);
        SetState(StateCountDown::DONE);
        return;
    }
    countDownTimeEvent.Raise(left);
}

void CollectEventManager::StoreList() { CUtils::SetRewardEventType(_rewardEventTypeList); }

void CollectEventManager::AddEvent(RewardEventType type) {
    // Each type waits at most once. Adding it again neither doubles the reward nor changes
    // eventType.
    if (std::find(_rewardEventTypeList.begin(), _rewardEventTypeList.end(), type) == _rewardEventTypeList.end()) {
        _rewardEventTypeList.push_back(type);
        StoreList();
        eventType = type;
    }
    // A running or finished countdown is left alone; the new type just joins the list.
    if (_stateCountDown == StateCountDown::OFF) BeginCountDown();
}

void CollectEventManager::BeginCountDown() {
    // The order matters: PingTime ignores ticks unless the state is ON, and HandleTotalTime reads
    // the eventType that AddEvent has just set.
    SetState(StateCountDown::ON);
    HandleTotalTime();
    _time = 0;
    CUtils::SeTimeCountDownEvent(0);
    StartTick();
}

void CollectEventManager::RemoveEvent(RewardEventType type) {
    auto it = std::find(_rewardEventTypeList.begin(), _rewardEventTypeList.end(), type);
    if (it != _rewardEventTypeList.end()) _rewardEventTypeList.erase(it);
    StoreList();
    // Also true when the type was not found in a list that was already empty, so the off event can
    // be raised again.
    if (_rewardEventTypeList.empty()) {
        SetState(StateCountDown::OFF);
        countDownOffEvent.Raise();
    }
}

// Used for a paid opening. The list stays stored beside a time of -1, so if the game ends before
// the reward is collected, Start finds a ready chest and the payment is not lost.
void CollectEventManager::EndCountDownKeepRewards() {
    StopTick();
    Prefs::FirstCountDownEvent(true);
    _time = -1;
    CUtils::SeTimeCountDownEvent(-1);
    SetState(StateCountDown::OFF);
    countDownOffEvent.Raise();
}

void CollectEventManager::OffCountDown() {
    // Listeners hear the off event before the list is emptied, so one that looks at the rewards
    // still finds the old ones.
    EndCountDownKeepRewards();
    _rewardEventTypeList.clear();
    StoreList();
}

// Stops the count without a word to the listeners, and does not mark the first countdown as used;
// otherwise like EndCountDownKeepRewards.
void CollectEventManager::ResetCountDown() {
    StopTick();
    _time = -1;
    CUtils::SeTimeCountDownEvent(-1);
    SetState(StateCountDown::OFF);
}

void CollectEventManager::AddListenEvent(std::weak_ptr<const void> owner, CountDownTime onTime, CountDownDone onDone,
                                         CountDownOff onOff) {
    if (onTime) countDownTimeEvent.Subscribe(owner, onTime);
    if (onDone) countDownDoneEvent.Subscribe(owner, onDone);
    if (onOff) countDownOffEvent.Subscribe(owner, onOff);
    // Must follow the subscriptions: for a running countdown this raises the time event, which
    // reaches the new listener only if it is already subscribed. The others get the extra call
    // too.
    HandleListenEvent(onTime, onDone, onOff);
}

void CollectEventManager::RemoveListenerEvent(const std::weak_ptr<const void>& owner) {
    countDownTimeEvent.UnsubscribeOwner(owner);
    countDownDoneEvent.UnsubscribeOwner(owner);
    countDownOffEvent.UnsubscribeOwner(owner);
}

// Brings a new listener up to date. Only the done callback is called directly; time and off go out
// through the events, so those two parameters have no name.
void CollectEventManager::HandleListenEvent(const CountDownTime&, const CountDownDone& onDone, const CountDownOff&) {
    bool toOff = false;
    if (_stateCountDown == StateCountDown::DONE) {
        Prefs::FirstCountDownEvent(true);
        if (!_rewardEventTypeList.empty()) {
            if (onDone) onDone();
            return;
        }
        // A finished countdown with nothing left to collect is turned into OFF.
        toOff = true;
    } else {
        // While OFF, the level or the butterfly tier may have changed, so the length is worked out
        // afresh.
        if (_stateCountDown == StateCountDown::OFF) HandleTotalTime();
        if (_time < 0) {
            toOff = true;
        } else if (_time < totalTime) {
            SetState(StateCountDown::ON);
            UpdateTime();
        } else {
            // A count already past its end becomes DONE here, and only the asking listener is
            // told.
            SetState(StateCountDown::DONE);
            _time = -1;
            CUtils::SeTimeCountDownEvent(-1);
            if (onDone) onDone();
        }
    }
    if (toOff) {
        SetState(StateCountDown::OFF);
        countDownOffEvent.Raise();
    }
}

int CollectEventManager::GetCoinToOpenReward() const {
    if (_stateCountDown != StateCountDown::ON) return 1;
    // The price falls as the time runs down. With totalTime 600 it starts at 5; at _time 350 there
    // are 250 seconds left and it is 3. A 1200 second countdown starts at 10.
    int left = totalTime - _time;
    if (left < 121) return 1;
    if (left < 301) return 3;
    if (left <= 600) return 5;
    return 10;
}

bool CollectEventManager::IsActiveCountDown() const {
    // A butterfly in the level counts as active even before its countdown has begun.
    if (BTFEventController::Instance && BTFEventController::Instance->IsHasBtfInLevel) return true;
    return _stateCountDown != StateCountDown::OFF;
}

bool CollectEventManager::IsReadyOpenGift() const {
    return _stateCountDown == StateCountDown::DONE && !_rewardEventTypeList.empty();
}

int CollectEventManager::GetTimeCountDownRemain() const {
    // -1 means no countdown is running, which keeps it apart from 0, a countdown at its end.
    if (_stateCountDown != StateCountDown::ON) return -1;
    return std::max(0, totalTime - _time);
}

// ------------------------------------------------------------------ weekday collect events

const std::vector<int>& CollectEventManager::NeedsOf(TypeEvent type) {
    // A reference is returned, so the empty list must outlive the call. For a type without steps
    // IsFullCollectItem is true from a count of 0, so nothing is collected.
    static const std::vector<int> none;
    switch (type) {
        case TypeEvent::COLLECT_WORD: return Const::VALUE_COLLECT_WORD_NEED_EARN_BY_STEP;
        case TypeEvent::COLLECT_LETTER: return Const::VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP;
        case TypeEvent::COLLECT_KEY: return Const::VALUE_COLLECT_KEY_NEED_EARN_BY_STEP;
        case TypeEvent::COLLECT_LEAF: return Const::VALUE_LEAF_NEED_EARN_BY_STEP;
        default: return none;
    }
}

namespace {
int DayOf(TypeEvent t) {
    switch (t) {
        case TypeEvent::COLLECT_WORD: return Prefs::IndexDayInWeekShowCollectWord();
        case TypeEvent::COLLECT_LETTER: return Prefs::IndexDayInWeekShowCollectLetter();
        case TypeEvent::COLLECT_KEY: return Prefs::IndexDayInWeekShowCollectKey();
        case TypeEvent::COLLECT_LEAF: return Prefs::IndexDayInWeekShowCollectLeaf();
        // Matches no weekday, so an unknown type is never today's event.
        default: return -1;
    }
}
}  // namespace

std::optional<TypeEvent> CollectEventManager::GetTodayWeekdayEvent() const {
    // If two events share a weekday, the first in this order wins: key, leaf, word, letter.
    for (TypeEvent t : {TypeEvent::COLLECT_KEY, TypeEvent::COLLECT_LEAF, TypeEvent::COLLECT_WORD, TypeEvent::COLLECT_LETTER})
        if (OnTimeEventCollect(t)) return t;
    return std::nullopt;
}

bool CollectEventManager::OnTimeEventCollect(TypeEvent type) const {
    if (!IsWeekdayEvent(type)) return false;
    return DayOf(type) == eng::Clock::Now().DayOfWeek();
}

// More than a question: it records the current event, clears the progress of a different one and
// reports the start. The early returns keep a type that is not today's from causing any of this.
bool CollectEventManager::IsOnEventCollect(TypeEvent type) {
    int newest = LevelMaxReached() + 1;
    if (newest < LEVEL_START_EVENT_COLLECT) return false;
    // The level that unlocks the events does not show them in its own end-of-level dialog.
    if (WinVeskoDialog::instance && newest == LEVEL_START_EVENT_COLLECT) return false;
    if (!OnTimeEventCollect(type)) return false;
    // Needs a type seen earlier to compare with, so the first call only records one and leaves the
    // stored progress alone.
    if (_isInitTypeEvent && _currentEventCollect != type) {
        MyLog::Log("Change Event -> ResetDataEventCollect");
        ResetDataEventCollect();
    }
    _currentEventCollect = type;
    _isInitTypeEvent = true;
    // The start is reported once; ResetDataEventCollect clears the flag for the next event.
    if (!Prefs::WeekdayEventOpen()) {
        if (auto* fa = FirebaseAnalyticsController::instance)
            fa->GameEventStart(FirebaseAnalyticsController::GetEventName(NameOf(type)));
        Prefs::WeekdayEventOpen(true);
    }
    return !Prefs::WeekdayEventFinished();
}

eng::TimeSpan CollectEventManager::GetTimeRemainEventCollectInDay() const {
    eng::DateTime now = eng::Clock::Now();
    // Time to the coming midnight: at 22:30 this is one and a half hours.
    return now.Date().AddDays(1) - now;
}

void CollectEventManager::ResetDataEventCollect() {
    MyLog::Log("ResetDataEventCollect");
    // Step and item count have to go together, because GetProgressEvent adds the needs of claimed
    // steps to the count.
    Prefs::WeekdayEventStepCollected(0);
    Prefs::WeekdayEventNumCollectedItem(0);
    Prefs::WeekdayEventFinished(false);
    Prefs::WeekdayEventOpen(false);
    Prefs::FirstCollectRewardWeekday(true);
}

bool CollectEventManager::CanClaimItemWeekdayEvent(TypeEvent type) {
    // IsOnEventCollect comes before IsFullCollectItem because it may clear another event's
    // progress, which would otherwise be measured against this one's needs.
    return Prefs::IsLastLevel() && IsOnEventCollect(type) && MainMode() && !IsFullCollectItem(type);
}

int CollectEventManager::GetProgressEvent(TypeEvent type) const {
    const auto& needs = NeedsOf(type);
    int total = Prefs::WeekdayEventNumCollectedItem();
    // The stored step is limited to the list, so the loop cannot read past its end.
    int claimed = std::clamp(Prefs::WeekdayEventStepCollected(), 0, int(needs.size()));
    // The stored count leaves out what claimed steps used up, so it is added back. With needs of
    // 10, 20 and 30, one step claimed and 5 items counted, the progress is 15.
    for (int i = 0; i < claimed; ++i) total += needs[i];
    return total;
}

bool CollectEventManager::IsFullCollectItem(TypeEvent type) const {
    const auto& needs = NeedsOf(type);
    int sum = 0;
    for (int n : needs) sum += n;
    return GetProgressEvent(type) >= sum;
}

bool CollectEventManager::GetCanClaimWeekdayEvent() const {
    if (Prefs::WeekdayEventFinished()) return false;
    auto today = GetTodayWeekdayEvent();
    if (!today) return false;
    const auto& needs = NeedsOf(*today);
    int step = Prefs::WeekdayEventStepCollected();
    // The range tests stand before needs[step], the next unclaimed step, so an index outside the
    // list is not read.
    return step >= 0 && step < 6 && step < int(needs.size()) && Prefs::WeekdayEventNumCollectedItem() >= needs[step];
}

void CollectEventManager::CountItem() {
    Prefs::WeekdayEventNumCollectedItem(Prefs::WeekdayEventNumCollectedItem() + numWordAddByOneWord);
    WeekdayEventItemCollectThisLevel += numWordAddByOneWord;
    // Comes last because it compares the count that was just stored.
    SendEventUnlockPrize();
}

void CollectEventManager::SpawnFly(eng::Node* tmpl, eng::Node* parent, eng::Vec2 pos, bool isLocal, float scale,
                                   const std::string& text) {
    // The item is already counted by now, so a missing template or parent costs only the flight.
    if (!tmpl || !parent) return;
    eng::Node* fly = tmpl->Clone(parent);
    if (!fly) return;
    fly->SetActive(true);
    // A local position is relative to the parent; the other kind is a position in the scene.
    if (isLocal) fly->anchoredPosition = pos;
    else fly->SetPosition(eng::Vec3(pos));
    fly->localScale = {scale, scale, scale};
    if (!text.empty())
        if (auto* t = fly->GetComponentInChildren<eng::Text>(true)) t->text = text;
    // The parent may take the copy down before the 2.5 seconds are over, and the handle then makes
    // the timer do nothing.
    eng::Handle<eng::Node> h = fly->handle();
    Timer::Schedule(this, 2.5f, [h] {
        if (h) h->Destroy();
    });
}

void CollectEventManager::AddItemCollectWord(const std::vector<eng::Vec2>& positions) {
    if (positions.empty()) return;
    CountItem();
    eng::Vec2 mean;
    for (eng::Vec2 p : positions) mean = mean + p;
    // One flight serves the whole word and starts at the middle of its cells: x values of 10, 20
    // and 60 give 30.
    mean = mean * (1.f / float(positions.size()));
    float scale = WordRegion::instance ? WordRegion::instance->scaleCell : 1.f;
    eng::Node* parent = TextPreview::instance ? TextPreview::instance->node()->parent() : nullptr;
    SpawnFly(MonoUtils::instance ? MonoUtils::instance->wordFly.get() : nullptr, parent, mean, false, scale,
             "+" + std::to_string(numWordAddByOneWord));
}

void CollectEventManager::AddItemCollectLeaf(const std::vector<eng::Vec2>& positions) {
    // Counted before the test, so a leaf without a position still counts and only its flight is
    // left out.
    CountItem();
    if (positions.empty()) return;
    eng::Vec2 at = positions[size_t(eng::Random::Range(0, 10000)) % positions.size()];
    eng::Node* parent = TextPreview::instance ? TextPreview::instance->node()->parent() : nullptr;
    SpawnFly(MonoUtils::instance ? MonoUtils::instance->fourLeafFly.get() : nullptr, parent, at, false, 1.f, "");
}

void CollectEventManager::AddItemCollectLetter(eng::Node* place) {
    CountItem();
    if (place)
        SpawnFly(MonoUtils::instance ? MonoUtils::instance->letterFly.get() : nullptr, place, {}, true, 1.f, "");
}

void CollectEventManager::AddKey() { CountItem(); }

void CollectEventManager::InitLeaf(const std::vector<std::string>& answers) {
    _idWordAddLeaf.clear();
    _countCheckLeaf = 0;
    _numAnswer = int(answers.size());
    // The last answer is not a candidate, so a level with a single answer has no leaf.
    for (int i = 0; i < _numAnswer - 1; ++i) _idWordAddLeaf.push_back(i);
    // Random entries are removed until one is left: five answers give the candidates 0 to 3, of
    // which one keeps the leaf.
    while (_idWordAddLeaf.size() > 1) {
        int count = int(_idWordAddLeaf.size());
        int r = eng::Random::Range(10, 100 * count);
        _idWordAddLeaf.erase(_idWordAddLeaf.begin() + (r % count));
    }
}

bool CollectEventManager::HasMoveLeaf() {
    // Compares the number of earlier calls since InitLeaf, not an answer's own index. The counter
    // moves on whatever the result, so an extra call would shift the leaf.
    int check = _countCheckLeaf++;
    bool holds = std::find(_idWordAddLeaf.begin(), _idWordAddLeaf.end(), check) != _idWordAddLeaf.end();
    return Prefs::IsLastLevel() && holds && IsOnEventCollect(TypeEvent::COLLECT_LEAF) && MainMode() &&
           !IsFullCollectItem(TypeEvent::COLLECT_LEAF);
}

void CollectEventManager::SetLetterHightLight(const GameLevel& level, int levelIndex) {
    SetLetterHightLight(level.answers, levelIndex);
}

void CollectEventManager::SetLetterHightLight(const std::string& answers, int levelIndex) {
    char c = FindLeastCommonCharacterInAnswers(answers);
    std::string letter = c ? Lower(Trim(std::string(1, c))) : "";
    std::string stored = Prefs::LetterHightLightInLevel();
    if (!stored.empty()) {
        auto parts = Split(stored, '-');
        int at = 0;
        // A damaged highlight stays as it is (and shows nothing), as does this level's own.
        if (parts.size() != 2 || (ParseInt(parts[0], at) && at == levelIndex)) return;
    }
    // Index and letter are joined by a dash, such as 12-k, and LetterHightLight splits them again.
    Prefs::LetterHightLightInLevel(std::to_string(levelIndex) + "-" + letter);
}

// Each answer proposes its own rarest letter, the earliest on a tie; the proposal that is rarest
// over all answers wins, again the earliest on a tie. For "eel|bee" the proposals are l and b,
// both found once overall, so the result is l. Without any answer it is 0.
char CollectEventManager::FindLeastCommonCharacterInAnswers(const std::string& answersText) {
    auto answers = Split(Trim(answersText, " \t\r\n|"), '|');
    std::map<char, int> overall;
    for (const auto& a : answers)
        for (char c : a) ++overall[c];
    char best = 0;
    int bestCount = 0;
    for (const auto& a : answers) {
        // Two bars in a row leave an empty answer, which has no first letter to start from.
        if (a.empty()) continue;
        std::map<char, int> own;
        for (char c : a) ++own[c];
        char pick = a[0];
        for (char c : a)
            if (own[c] < own[pick]) pick = c;
        if (!best || overall[pick] < bestCount) {
            best = pick;
            bestCount = overall[pick];
        }
    }
    return best;
}

bool CollectEventManager::CheckAddCollectLetter() {
    return Prefs::IsLastLevel() && IsOnEventCollect(TypeEvent::COLLECT_LETTER) && MainMode();
}

std::string CollectEventManager::LetterHightLight() {
    if (!CheckAddCollectLetter()) return "";
    auto parts = Split(Prefs::LetterHightLightInLevel(), '-');
    if (parts.size() != 2) return "";
    return Lower(Trim(parts[1]));
}

bool CollectEventManager::CheckAddLetterWord(const std::string& word) {
    if (!CheckAddCollectLetter() || IsFullCollectItem(TypeEvent::COLLECT_LETTER)) return false;
    std::string letter = LetterHightLight();
    // An empty letter must be ruled out first, since find would report it in every word. The
    // letter is lower case, so the word has to be as well.
    return !letter.empty() && word.find(letter) != std::string::npos;
}

bool CollectEventManager::IsUnlockNewStep(int& step) const {
    step = 1;
    if (Prefs::WeekdayEventFinished()) return false;
    auto today = GetTodayWeekdayEvent();
    if (!today) return false;
    const auto& needs = NeedsOf(*today);
    int count = Prefs::WeekdayEventNumCollectedItem();
    int claimed = Prefs::WeekdayEventStepCollected();
    int sum = 0;
    for (int i = 0; i < int(needs.size()); ++i) {
        step = i + 1;
        // Equality, not "at least": a step is reported on the item that reaches it and not again
        // on each later one.
        if (count == needs[i]) return true;
        sum += needs[i];
        // Adding the needs of claimed steps turns count into a running total that can be compared
        // with sum. With needs of 10, 20 and 30, one step claimed and 20 items, count becomes 30
        // and equals the sum at step 2.
        if (i < claimed) count += needs[i];
        else if (count == sum) return true;
    }
    return false;
}

void CollectEventManager::SendEventUnlockPrize() {
    int step = 1;
    if (!IsUnlockNewStep(step)) return;
    auto today = GetTodayWeekdayEvent();
    if (auto* fa = FirebaseAnalyticsController::instance; fa && today)
        fa->UnlockEventPrize(FirebaseAnalyticsController::GetEventName(NameOf(*today)), step);
}

// ------------------------------------------------------------------ hint sale

std::string CollectEventManager::ConverDateTimeToString(const eng::DateTime& m) {
    // The fields are not padded, and TryParseMoment expects the same six in this order. Fractions
    // of a second are dropped.
    return std::to_string(m.Year()) + "|" + std::to_string(m.Month()) + "|" + std::to_string(m.Day()) + "|" +
           std::to_string(m.Hour()) + "|" + std::to_string(m.Minute()) + "|" + std::to_string(m.Second());
}

namespace {
std::optional<eng::DateTime> TryParseMoment(const std::string& text) {
    auto parts = Split(Trim(text), '|');
    // An empty store gives a single part and returns without a log entry; only six parts with bad
    // contents are logged.
    if (parts.size() != 6) return std::nullopt;
    int f[6];
    for (int i = 0; i < 6; ++i)
        if (!ParseInt(parts[i], f[i])) {
            MyLog::LogError("Date Time Invalid!");
            return std::nullopt;
        }
    // Six readable numbers can still name no real moment, such as month 13, so they are checked
    // before the constructor gets them.
    if (!eng::DateTime::IsValid(f[0], f[1], f[2], f[3], f[4], f[5])) {
        MyLog::LogError("Date Time Invalid!");
        return std::nullopt;
    }
    return eng::DateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// Time left of the stored sale; none when nothing readable is stored (an unreadable end is no sale).
std::optional<eng::TimeSpan> SaleLeft() {
    auto end = TryParseMoment(CUtils::GetDateTimeSaleHint());
    if (!end) return std::nullopt;
    // Negative once the sale is over; callers test the sign.
    return *end - eng::Clock::Now();
}
}  // namespace

eng::DateTime CollectEventManager::ConvertStringToDateTime(const std::string& text) {
    // Unreadable text becomes the present moment, so the result alone does not show that parsing
    // failed.
    return TryParseMoment(text).value_or(eng::Clock::Now());
}

std::string CollectEventManager::FomatTime_2(eng::TimeSpan span) {
    auto plural = [](int n, const char* one, const char* many) {
        return l10n::Format(UiKit::Tr(n == 1 ? one : many), n);
    };
    // Only the largest unit is shown, rounded down: 1 hour 59 minutes reads as one hour.
    if (span.Days() > 0) return plural(span.Days(), "time_left_day", "time_left_days");
    if (span.Hours() > 0) return plural(span.Hours(), "time_left_hour", "time_left_hours");
    if (span.Minutes() > 0) return plural(span.Minutes(), "time_left_min", "time_left_mins");
    // Less than a minute, zero included, is shown as one minute.
    return plural(1, "time_left_min", "time_left_mins");
}

bool CollectEventManager::CheckStartHintSaleOnLastHint() {
    // Both kinds of hint must be used up, and a sale that is still running is not started again.
    if (Prefs::numHint() > 0 || Prefs::AcornNumHintEarn() > 0 || IsSaleHint()) return false;
    eng::DateTime now = eng::Clock::Now();
    // Allows one start a day: the stored end minus the sale's length gives the day it began. With
    // a length of 30 minutes, an end at 00:10 belongs to the day before, so a new sale may start.
    if (auto end = TryParseMoment(CUtils::GetDateTimeSaleHint());
        end && end->AddMinutes(-_timeSaleHint).Date() == now.Date())
        return false;
    MyLog::Log("Hint sale starts: the last hint was spent");
    StartTimeHintSale();
    return true;
}

void CollectEventManager::StartTimeHintSale() {
    // Stored before the screens refresh, so that they already find the sale running.
    CUtils::SetDateTimeSaleHint(ConverDateTimeToString(eng::Clock::Now().AddMinutes(_timeSaleHint)));
    if (auto* m = MainController::instance) {
        m->RefreshNumberAllItem();
        m->ShowAllTimeAcornByEvent();
    } else if (auto* v = MainVipPuzzleController::instance) {
        v->RefreshNumberAllItem();
        v->ShowAllTimeAcornByEvent();
    }
}

bool CollectEventManager::IsSaleHint() const {
    auto left = SaleLeft();
    // The end moment itself still belongs to the sale.
    return left && left->TotalSeconds() >= 0;
}

bool CollectEventManager::CheckTimeSaleHint(eng::Text* label) const {
    auto left = SaleLeft();
    if (!left || left->TotalSeconds() < 0) return false;
    // The label is written only while the sale runs, and it may be null when just the answer is
    // wanted.
    if (label) label->text = FomatTime_2(*left);
    return true;
}
