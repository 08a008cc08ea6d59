/*
 * Drives an unattended run from two game events and a call after each frame. The OnEndGame handler
 * stores the won level and restarts the stuck clock, and the OnInitStart handler marks that a
 * level is being set up. AfterFrame combines both into a report, then ends the run, gives up
 * through Stuck, or lets StandIn tap a blocking screen.
 */
#include "shell/AutoPlayRun.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiQuery.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "shell/PlayerStandIn.h"

// Both handlers capture this, so the destructor has to unsubscribe them.
AutoPlayRun::AutoPlayRun(int levels, Hooks hooks, std::FILE* out) : levels_(levels), hooks_(std::move(hooks)), out_(out) {
    endGameToken_ = MainController::OnEndGame.Subscribe([this] {
        // A second win arriving before the first was reported would overwrite it, so the first is
        // reported here.
        if (pendingWin_) Report(*pendingWin_);
        pendingWin_ = MainController::instance ? MainController::instance->currentPlayingLevel() : 0;
        // Cleared so that a set-up from before this win cannot release its report.
        levelStarted_ = false;
        lastWin_ = eng::Time::unscaledTime;
    });
    initStartToken_ = MainController::OnInitStart.Subscribe([this] { levelStarted_ = true; });
}

AutoPlayRun::~AutoPlayRun() {
    MainController::OnEndGame.Unsubscribe(endGameToken_);
    MainController::OnInitStart.Unsubscribe(initStartToken_);
}

void AutoPlayRun::Report(int level) {
    ++won_;
    std::fprintf(out_, "won level %d coins %d hints %d\n", level, CurrencyController::GetBalance(), Prefs::numHint());
    std::fflush(out_);
}

std::optional<int> AutoPlayRun::AfterFrame() {
    double now = eng::Time::unscaledTime;
    if (!started_) {
        // The game state lives on the persistent object, which the first scene makes.
        if (!ConfigController::instance) return std::nullopt;
        ConfigController::instance->autoPlay = true;
        started_ = true;
        // The stuck clock starts here, so the time spent loading the first scene does not count.
        lastWin_ = now;
    }
    // A tap spans two frames: StandIn presses, and the next call releases and does nothing else.
    if (releaseNext_) {
        eng::Input::InjectPointerUp();
        releaseNext_ = false;
        return std::nullopt;
    }
    // A win counts once its flow has moved on (the next level set up, or another screen), so
    // that the balances include what the end-of-level dialog paid.
    if (pendingWin_ && (levelStarted_ || !MainController::instance)) {
        Report(*pendingWin_);
        pendingWin_.reset();
    }
    if (won_ >= levels_) {
        std::fprintf(out_, "autoplay: %d levels in %.1f s of game time\n", won_, now);
        std::fflush(out_);
        return 0;
    }
    if (now - lastWin_ >= STUCK_SECONDS) return Stuck(now);
    StandIn(now);
    return std::nullopt;
}

void AutoPlayRun::StandIn(double now) {
    auto block = PlayerStandIn::WhatBlocks();
    if (!block) {
        heldSince_ = -1;
        return;
    }
    // -1 means not held up. Blocked from 10.0 s, the first tap comes at about 12.0 s and the next
    // no sooner than 14.0 s.
    if (heldSince_ < 0) heldSince_ = now;
    if (now - heldSince_ < ANSWER_AFTER) return;
    heldSince_ = now;  // the next answer, if needed, waits as long again
    auto choice = PlayerStandIn::Choose(block->scope);
    if (!choice) return;
    eng::Vec2 at = eng::UiQuery::ScreenCentre(choice->control);
    eng::Log::Info("[AutoPlay] stand-in taps \"" + choice->label + "\" (" + choice->control->Path() + ") on " +
                   block->name);
    eng::Input::InjectPointerDown(at.x, at.y);
    releaseNext_ = true;
}

std::optional<int> AutoPlayRun::Stuck(double) {
    // A win whose flow hung still counts, so it is printed before the stuck line.
    if (pendingWin_) {
        Report(*pendingWin_);
        pendingWin_.reset();
    }
    int level = 1;
    if (MainController::instance) level = MainController::instance->currentPlayingLevel();
    else if (ConfigController::instance) level = ConfigController::instance->GetLevelCurrent() + 1;
    auto block = PlayerStandIn::WhatBlocks();
    std::string reason = block ? block->what : "no answer accepted";
    std::fprintf(out_, "stuck on level %d: %s\n", level, reason.c_str());
    std::fflush(out_);
    auto dir = eng::Files::DataDir();
    // Either hook may be empty, and its file is then not written.
    if (hooks_.screenshot) hooks_.screenshot((dir / "stuck.png").string());
    if (hooks_.treeJson) eng::Files::WriteFile(dir / "stuck-tree.json", hooks_.treeJson());
    return EXIT_STUCK;
}
