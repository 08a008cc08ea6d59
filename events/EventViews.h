// Templates of the event screens, built in code: the chest, weekday and piggy-bank dialogs, the
// chest button, the event button, the piggy icon, the side icon and the butterfly key.
#pragma once
#include <functional>

#include "engine/Node.h"
#include "events/TypeEvent.h"

class DialogController;
class BrainMasterButton;
class CheckNumItemclaimInAchievement;
class CollectEventButton;
class EventButton;
class IconEvent;
class IconPiggyBank;
class MonoUtils;

namespace EventViews {

// Registers the dialog templates, the key and the break effect ("Game/BtfKey", "Game/BtfBreak").
void RegisterTemplates();
// Points the chest and piggy-bank dialog slots at their templates.
void AssignSlots(DialogController& dialogs);

// Widgets placed on a screen by the screen that owns them.
CollectEventButton* BuildCollectEventButton(eng::Node* parent);
EventButton* BuildEventButton(eng::Node* parent, TypeEvent type);
IconEvent* BuildIconEvent(eng::Node* parent, bool left);
IconPiggyBank* BuildIconPiggyBank(eng::Node* parent);
// The weekday items that rise where they were collected (word "+1", letter "+1", four-leaf
// clover), as hidden templates under `holder`, handed to the coin-flight service.
void BuildWeekdayFlights(MonoUtils& utils, eng::Node* holder);
// The red badge with the number of quest steps and achievements waiting to be claimed, at `pos`
// on a quests button; hidden while nothing waits.
CheckNumItemclaimInAchievement* BuildClaimBadge(eng::Node* button, eng::Vec2 pos);
// The brain-master ring button; `onClick` opens the ladder.
BrainMasterButton* BuildBrainMasterButton(eng::Node* parent, std::function<void()> onClick);

}  // namespace EventViews
