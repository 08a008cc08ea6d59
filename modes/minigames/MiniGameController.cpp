/*
 * Runs the question clock as a coroutine that carries currentTime from 0 to 1 and draws it as a
 * filling image and a countdown in seconds. Start launches it, and flags read each frame hold or
 * end it. RunBackUpTime ends the running clock, animates image and text back to full time and
 * starts a fresh one. At time-out CheckShowHoldProgress either spends a continue and opens the
 * lose dialog or loses the round.
 */
#include "modes/minigames/MiniGameController.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "modes/LoseMiniGameDialog.h"

int MiniGameController::currentLandmark() const { return CUtils::GetCurrentLandmarkMiniGame(); }
void MiniGameController::currentLandmark(int v) { CUtils::SetCurrentLandmarkMiniGame(v); }

void MiniGameController::Awake() {
    instance = this;
    if (auto* config = ConfigController::instance) config->IsModeEasy(false);
}

void MiniGameController::OnDestroy() {
    if (auto* config = ConfigController::instance) config->IsModeEasy(true);
    // A newer controller may already have taken instance, which must then stay.
    if (instance == this) instance = nullptr;
}

int MiniGameController::QuestionSeconds() const {
    const auto& t = Const::TIME_IN_ONE_GAME_MINI_GAMES;
    // Landmarks beyond the table use its last entry, negative ones its first.
    return t[size_t(std::clamp(currentLandmark(), 0, int(t.size()) - 1))];
}

std::string MiniGameController::TwoDigits(int s) { return (s <= 9 && s >= 0 ? "0" : "") + std::to_string(s); }

void MiniGameController::ShowSeconds(int s) {
    if (auto* t = timeTxt.get()) t->text = TwoDigits(s);
}

void MiniGameController::Start() {
    if (auto* t = stageTxt.get()) {
        auto at = t->text.find("{0}");
        if (at != std::string::npos) t->text.replace(at, 3, std::to_string(currentLandmark() + 1));
    }
    if (auto* mono = MonoUtils::instance) {
        eng::Handle<MiniGameController> self(this);
        mono->ShowCloseButton([self] {
            if (auto* c = self.get()) c->GiveUp();
        });
    }
    StartCountdown();
}

void MiniGameController::StartCountdown() {
    countdown_ = StartRoutine(IRunTimeOneGame(float(QuestionSeconds()), [this] { CheckShowHoldProgress(); }));
}

eng::Routine MiniGameController::IRunTimeOneGame(float T, std::function<void()> callback) {
    currentTime = 0;
    timePauseInLv = int(T);
    while (currentTime < 1) {
        if (isWin) co_return;
        // These flags end the coroutine for good, while _isPause below merely stops time from
        // advancing and keeps it alive.
        if (!isCanRun || _isPauseByHint) co_return;  // given up, or a refill takes over
        if (!_isPause) currentTime = std::clamp(currentTime + eng::Time::deltaTime / T, 0.f, 1.f);
        if (auto* img = timeImg.get()) img->fillAmount = currentTime;
        // Rounded up, so 0 is not shown early: with T = 60 and currentTime 0.01, 59.4 seconds
        // remain and 60 is shown.
        int s = int(std::ceil(T - T * currentTime));
        timePauseInLv = s;
        ShowSeconds(s);
        co_await eng::NextFrame{};
    }
    // Checked again because the loop yields after reaching 1, and a win in that last frame must
    // not count as a time-out.
    if (isWin || !isCanRun || _isPauseByHint) co_return;
    if (auto* img = timeImg.get()) img->fillAmount = 1;
    ShowSeconds(0);
    if (callback) callback();
}

void MiniGameController::RunBackUpTime() {
    if (!MonoUtils::instance) return;
    // The hint flag makes the old coroutine leave at its next step, before it can write over the
    // tweens below.
    _isPause = _isPauseByHint = true;
    float T = float(QuestionSeconds());
    // Counting up starts at the number on screen: halfway through 60 seconds it runs from 30 to
    // 60.
    float shown = std::ceil(T - T * currentTime);
    eng::Handle<eng::Text> text = timeTxt;
    eng::Tweens::FromTo<float>([text](float v) {
        if (auto* t = text.get()) t->text = TwoDigits(int(std::nearbyint(v)));  // ties to even
    }, shown, T, 1.f).SetTarget(eng::TargetOf(this));
    float fill = timeImg ? timeImg->fillAmount : currentTime;
    eng::Handle<eng::Image> img = timeImg;
    eng::Handle<MiniGameController> self(this);
    eng::Tweens::FromTo<float>([img](float v) {
        if (auto* i = img.get()) i->fillAmount = std::clamp(v, 0.f, 1.f);
    }, fill, 0.f, 1.f).SetTarget(eng::TargetOf(this)).OnComplete([self, T] {
        auto* c = self.get();
        if (!c) return;
        c->_isPause = c->_isPauseByHint = false;
        c->currentTime = 0;
        // If two refills overlap, the first may already have started a clock; it is stopped so
        // that one remains.
        if (c->hasRefillCountdown_) c->StopRoutine(c->countdown_);
        c->countdown_ = c->StartRoutine(c->IRunTimeOneGame(T, [c] { c->CheckShowHoldProgress(); }));
        c->hasRefillCountdown_ = true;
    });
}

void MiniGameController::CheckShowHoldProgress() {
    // With 3 left, 2 are stored and a continue is offered; with 0 the counter is reset and the
    // round is lost.
    int left = CUtils::GetNumCurrentChangeMiniGame();
    if (left > 0) {
        CUtils::SetNumCurrentChangeMiniGame(left - 1);
        if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::LoseMiniGame, DialogShow::REPLACE_CURRENT);
        return;
    }
    CUtils::SetNumCurrentChangeMiniGame(Const::ORIGIN_NUM_CHANGE_MINIGAME);
    Lose();
}

void MiniGameController::GiveUp() {
    // Cleared first, so the clock cannot also time out after the loss.
    isCanRun = false;
    Lose();
}

void MiniGameController::Lose() { LoseMiniGameDialog::LoseRound(); }
