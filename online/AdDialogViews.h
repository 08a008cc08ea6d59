// Templates of the ad dialogs, built in code: the first-interstitial notice, the shop and in-game
// video offers, the claim dialog and the bonus gift.
#pragma once

class DialogController;

namespace AdDialogViews {

// Registers "Dialog/FirstShowInterDialog", "Dialog/WatchDialog", "Dialog/OutOfVideoDialog",
// "Dialog/RewardedVideoDialog" and "Dialog/BonusGiftDialog".
void RegisterTemplates();
// Puts the templates in the manager's slots (RewardedVideo, watchVideoDialog, GiftBonus; the
// notice is loaded on first use by its path).
void AssignSlots(DialogController& dialogs);

}  // namespace AdDialogViews
