// Templates of the daily screens (calendar and its month page, reward boxes, welcome-back and
// welcome gifts, daily win dialog), built in code, and the month pictures they show.
#pragma once

class DialogController;

namespace DailyViews {
// Registers the templates and the month pictures (idempotent).
void RegisterTemplates();
// Puts the templates into their dialog slots.
void AssignSlots(DialogController& dialogs);
}  // namespace DailyViews
