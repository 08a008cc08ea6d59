// Views of the teaching aids, built in code: the how-to-play dialog template, the swipe
// tutorial's finger and line, and the level-start overlays (first-level panel, hint tutorial).
#pragma once
#include "engine/Node.h"

class DialogController;
class GuideControllerKV;
class LevelStartChain;
class MainController;

namespace GuideViews {

inline constexpr const char* HOW_TO_PLAY_PATH = "Dialog/HowToPlayDialog";

// Registers "Dialog/HowToPlayDialog" (once).
void RegisterTemplates();
// Puts it in the manager's HowtoPlay slot.
void AssignSlots(DialogController& dialogs);
// The tutorial object (line and controller) with its finger as the last child of `canvas`, the
// canvas that holds the wheel, so the finger and the letters share one space.
GuideControllerKV* BuildGuide(eng::Node* canvas);
// The first-level panel and the hint tutorial overlay under `canvas`, wired into `chain`.
void BuildLevelStartOverlays(LevelStartChain& chain, eng::Node* canvas);
// The guides that dim the screen around a control lifted over them (the spin button, the daily
// block): the level-13 spin guide and the notice after the first daily word, under `canvas`, a
// layer below the lifted controls and above the board.
// `main` (when given) takes the daily notice too.
void BuildLiftedGuides(LevelStartChain& chain, MainController* main, eng::Node* canvas);
// The daily first-swipe hint ("Swipe the word ..."), between the board and the wheel.
void BuildDailyFirstSwipe(MainController& main, eng::Node* canvas);

}  // namespace GuideViews
