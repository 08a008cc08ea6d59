/*
 * Carries the board's requests to the drag input, the letter wheel, the word preview and the
 * haptics, looking up each singleton at the moment of the call. Requests to the drag input, wheel
 * or preview do nothing while that part is absent, apart from the touch flags, which are also
 * stored here. The other direction, from wheel to board, goes through WheelBoard::Current.
 */
#include "puzzle/WheelBoard.h"
#include "puzzle/WheelBoardServices.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordRegion.h"
#include "shell/iOSHapticFeedback.h"

// The drag input's own flag wins while one exists; the stored copy answers only without it.
bool WheelBoardServices::GetTouch() { return LineDrawer::instance ? LineDrawer::instance->touch : touch; }

void WheelBoardServices::SetTouch(bool on) {
    touch = on;
    if (LineDrawer::instance) LineDrawer::instance->touch = on;
}

void WheelBoardServices::SetIsTouch(bool on) {
    isTouch = on;
    if (LineDrawer::instance) LineDrawer::instance->isTouch = on;
}

bool WheelBoardServices::HasDragInput() { return LineDrawer::instance != nullptr; }

void WheelBoardServices::ClearLine() {
    if (auto* d = LineDrawer::instance) {
        d->points.clear();
        d->positions.clear();
        if (d->lineRenderer) d->lineRenderer->SetPositionCount(0);
    }
}

// Both times come from one clock reading, so the deadline lies exactly NumSeconShowEffectEndWord
// seconds after the start. Calling again restarts the wait.
void WheelBoardServices::ArmEndWordNudge() {
    auto* d = LineDrawer::instance;
    if (!d) return;
    auto now = eng::Clock::Now();
    d->DateTimeStartCountEndWord = now;
    d->DateTimeNoSwipe = now.AddSeconds(d->NumSeconShowEffectEndWord);
}

void WheelBoardServices::EffectHideLetter() {
    if (!Pan::instance) return;
    for (auto& letter : Pan::instance->letterTexts)
        if (letter) eng::Tweens::Scale(letter->node(), 0.f, 0.2f);
}

void WheelBoardServices::PreviewFadeContent(float delay, bool isExtra) {
    if (TextPreview::instance) TextPreview::instance->FadeContent(delay, isExtra);
}

void WheelBoardServices::PreviewFadeOut() {
    if (TextPreview::instance) TextPreview::instance->FadeOut();
}

void WheelBoardServices::PreviewShowNotify(const std::string& text, bool isWordLength) {
    if (TextPreview::instance) TextPreview::instance->ShowNotify(text, isWordLength);
}

void WheelBoardServices::PreviewAnimScaleContent() {
    if (TextPreview::instance) TextPreview::instance->AnimScaleContent();
}

void WheelBoardServices::PreviewVibrate() {
    if (TextPreview::instance) TextPreview::instance->VibratePreviewText();
}

void WheelBoardServices::PreviewAnswerColor() {
    if (TextPreview::instance) TextPreview::instance->SetAnswerColor();
}

void WheelBoardServices::PreviewWrongColor() {
    if (TextPreview::instance) TextPreview::instance->SetWrongColor();
}

void WheelBoardServices::Haptic() { iOSHapticFeedback::Instance()->UseHaptic(); }

namespace {
WheelBoard* standIn = nullptr;
}

WheelBoard* WheelBoard::Current() { return standIn ? standIn : WordRegion::instance; }

void WheelBoard::StandIn(WheelBoard* board) { standIn = board; }
