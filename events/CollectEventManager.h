// The app-wide collect-event hub: the countdown chest a butterfly key starts, the weekday
// collect events with the letter highlight, and the half-price hint sale. It serves the home and
// gameplay screens alike; the last one created is the instance.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "events/QuestEventDaily.h"
#include "events/TypeEvent.h"

namespace eng {
class Text;
}
struct GameLevel;

enum class StateCountDown { OFF = 0, ON = 1, DONE = 2 };

class CollectEventManager : public eng::Component {
public:
    static inline CollectEventManager* Instance = nullptr;

    using CountDownTime = std::function<void(int time)>;
    using CountDownDone = std::function<void()>;
    using CountDownOff = std::function<void()>;

    // Raised every tick of a running chest with the seconds left, when it is done and when it
    // goes off. Listeners are tied to an owner and removed with it.
    static inline eng::Event<int> countDownTimeEvent;
    static inline eng::Event<> countDownDoneEvent;
    static inline eng::Event<> countDownOffEvent;

    static constexpr int TIME_OUT_RESET_EVENT = 300;
    static constexpr int LEVEL_START_EVENT_COLLECT = 30;

    // ---- countdown chest ----
    int totalTime = 0;
    RewardEventType eventType = RewardEventType::BUTTERFLY;

    void AddEvent(RewardEventType type);
    void RemoveEvent(RewardEventType type);
    void OffCountDown();
    // Adds the present listeners under `owner`, then brings them up to date.
    void AddListenEvent(std::weak_ptr<const void> owner, CountDownTime onTime, CountDownDone onDone,
                        CountDownOff onOff);
    void HandleListenEvent(const CountDownTime& onTime, const CountDownDone& onDone, const CountDownOff& onOff);
    void RemoveListenerEvent(const std::weak_ptr<const void>& owner);
    bool IsOnEvent() const { return _stateCountDown != StateCountDown::OFF; }
    int GetNumReward() const { return int(_rewardEventTypeList.size()); }
    const std::vector<RewardEventType>& RewardList() const { return _rewardEventTypeList; }
    int GetCoinToOpenReward() const;
    bool IsActiveCountDown() const;
    bool IsReadyOpenGift() const;
    int GetTimeCountDownRemain() const;
    void ResetCountDown();
    // The paid opening: the countdown ends as when cancelled, but the pending rewards stay.
    void EndCountDownKeepRewards();
    StateCountDown GettateCountDown() const { return _stateCountDown; }
    int ElapsedTime() const { return _time; }
    eng::Node* CollectEventBtnTransform() const { return _collectEventBtnTransform.get(); }
    void CollectEventBtnTransform(eng::Node* n) { _collectEventBtnTransform = n ? n->handle() : eng::Handle<eng::Node>(); }
    void HandleTotalTime();
    void PingTime();
    void UpdateTime();

    // ---- weekday collect events ----
    int numWordAddByOneWord = 1;

    std::optional<TypeEvent> GetTodayWeekdayEvent() const;
    bool OnTimeEventCollect(TypeEvent type) const;
    bool IsOnEventCollect(TypeEvent type);
    eng::TimeSpan GetTimeRemainEventCollectInDay() const;
    // The weekday collect event's progress back to its start.
    static void ResetDataEventCollect();
    bool CanClaimItemWeekdayEvent(TypeEvent type);
    int GetProgressEvent(TypeEvent type) const;
    bool IsFullCollectItem(TypeEvent type) const;
    bool GetCanClaimWeekdayEvent() const;
    // Positions are in the word preview's parent space (world space of the canvas).
    void AddItemCollectWord(const std::vector<eng::Vec2>& positions);
    void AddItemCollectLeaf(const std::vector<eng::Vec2>& positions);
    void AddItemCollectLetter(eng::Node* place);
    void AddKey();
    void InitLeaf(const std::vector<std::string>& answers);
    bool HasMoveLeaf();
    bool CheckAddLeaf() { return HasMoveLeaf(); }
    bool CheckAddLetterWord(const std::string& word);
    // Both may report the day's event start, as every "is it on" question does.
    bool CheckAddCollectLetter();
    std::string LetterHightLight();
    void SetLetterHightLight(const GameLevel& level, int levelIndex);
    void SetLetterHightLight(const std::string& answers, int levelIndex);
    static char FindLeastCommonCharacterInAnswers(const std::string& answers);
    bool IsUnlockNewStep(int& step) const;
    void SendEventUnlockPrize();
    TypeEvent CurrentEventCollect() const { return _currentEventCollect; }
    void CurrentEventCollect(TypeEvent t) { _currentEventCollect = t; }
    int WeekdayEventItemCollectThisLevel = 0;
    // The six needs of a weekday event (empty for any other type).
    static const std::vector<int>& NeedsOf(TypeEvent type);

    // ---- hint sale ----
    int _timeSaleHint = 30;

    void StartTimeHintSale();
    // The game's own trigger: the player has just spent the last hint they owned. At most one
    // sale a calendar day (the day the last stored sale started); true when a sale started.
    bool CheckStartHintSaleOnLastHint();
    bool IsSaleHint() const;
    bool CheckTimeSaleHint(eng::Text* label) const;
    int GetCostHint() const { return IsSaleHint() ? 50 : 100; }
    static std::string ConverDateTimeToString(const eng::DateTime& moment);
    // A text that is not six "|"-joined numbers of a valid moment reads as now.
    static eng::DateTime ConvertStringToDateTime(const std::string& text);
    static std::string FomatTime_2(eng::TimeSpan span);

    std::string TypeName() const override { return "CollectEventManager"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void BeginCountDown();
    void StartTick();
    void StopTick();
    void SetState(StateCountDown s) { _stateCountDown = s; }
    void StoreList();
    void CountItem();
    void SpawnFly(eng::Node* tmpl, eng::Node* parent, eng::Vec2 pos, bool isLocal, float scale,
                  const std::string& text);

    StateCountDown _stateCountDown = StateCountDown::OFF;
    std::vector<RewardEventType> _rewardEventTypeList;
    int _time = -1;
    bool _started = false;
    eng::DateTime _dateTimePause;
    eng::Handle<eng::Node> _collectEventBtnTransform;

    TypeEvent _currentEventCollect = TypeEvent::COLLECT_WORD;
    bool _isInitTypeEvent = false;
    std::vector<int> _idWordAddLeaf;
    int _countCheckLeaf = 0;
    int _numAnswer = 0;
};
