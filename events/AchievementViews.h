// The quests dialog's template, built in code: the daily tab with its quest cards and the
// lifetime tab with the achievement cards.
#pragma once

class DialogController;

namespace AchievementViews {

// Registers "Dialog/AchievementDialog" and the star burst of a claim.
void RegisterTemplates();
// Points the quests dialog slot at its template.
void AssignSlots(DialogController& dialogs);

}  // namespace AchievementViews
