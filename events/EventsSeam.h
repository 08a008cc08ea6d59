// Seam until the events subsystem lands: what the session keeper asks of the achievement
// controller, the collect-event hub and the butterfly garden. Unset hooks read as "absent".
#pragma once
#include <functional>

#include "events/TypeEvent.h"
#include "foundation/Prefs.h"

namespace EventsSeam {
// AchievementController: the one-second play-time counter.
inline std::function<void()> startCountTime;
inline std::function<void()> stopCountTime;
// CollectEventManager.IsOnEventCollect; unset: no weekday event runs.
inline std::function<bool(TypeEvent)> isOnEventCollect;
// ButterfliesGardenController.IsShowIntroButterGarden; unset: the intro was not seen.
inline std::function<bool()> isShowIntroButterGarden;

inline bool IsOnEventCollect(TypeEvent t) { return isOnEventCollect && isOnEventCollect(t); }
inline bool IsShowIntroButterGarden() { return isShowIntroButterGarden && isShowIntroButterGarden(); }

// The weekday collect event's progress back to its start (its stored keys are ours already).
inline void ResetDataEventCollect() {
    Prefs::WeekdayEventStepCollected(0);
    Prefs::WeekdayEventNumCollectedItem(0);
    Prefs::WeekdayEventFinished(false);
    Prefs::WeekdayEventOpen(false);
    Prefs::FirstCollectRewardWeekday(true);
}

inline void Reset() {
    startCountTime = stopCountTime = nullptr;
    isOnEventCollect = nullptr;
    isShowIntroButterGarden = nullptr;
}
}  // namespace EventsSeam
