/*
 * Keeps the badge in step with AchievementController: it is subscribed only while enabled, and
 * Start asks the controller for an update, so the badge is filled in without waiting for the next
 * change in the count.
 */
#include "events/CheckNumItemclaimInAchievement.h"

#include "engine/ui/Text.h"
#include "events/AchievementController.h"

void CheckNumItemclaimInAchievement::OnEnable() {
    AchievementController::onNumAchievemntUpdate.Subscribe(lifetime(), [this](bool active, int num) { UpdateUI(active, num); });
}

void CheckNumItemclaimInAchievement::OnDisable() { AchievementController::onNumAchievemntUpdate.UnsubscribeOwner(lifetime()); }

void CheckNumItemclaimInAchievement::Start() {
    if (auto* a = AchievementController::Instance) a->UpdateNumAchievement();
}

void CheckNumItemclaimInAchievement::UpdateUI(bool active, int num) {
    if (parrent) parrent->SetActive(active);
    if (textNumBerItemHasClaim) textNumBerItemHasClaim->text = std::to_string(num);
}
