// The gameplay controller's extra-word button: its progress ring, the button that opens the
// extra-word dialog, and the one-time guide shown after the first extra word.
#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "level/ExtraWord.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "puzzle/LineDrawer.h"

namespace {

// Shows how close the player is to the next extra-word prize and teaches the extra-word button
// once. UpdateExtraWordButton turns the count and target held by ExtraWord into a ring fill and a
// marker angle, either at once or as an animation. The guide locks letter input and lifts the
// button's canvas to another sorting layer; closing it undoes the lock and the sorting override.
// Opening the extra-word dialog closes the guide too.
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void MainController::UpdateExtraWordButton(bool isStart) {
    eng::Image* ring = extraProgress.get();
    if (!ring) return;
    int n = ExtraWord::Count(), t = ExtraWord::Target();
    float f = float(n) / float(t);
    SetActive(pointRotate, f != 0);
    SetActive(pointIdle, f != 0);
    eng::Handle<eng::Image> ringH = extraProgress;
    eng::Handle<eng::Node> marker = pointRotate;
    // Takes handles, not raw pointers, because the animation may still call it after the ring or
    // marker is gone. A fill of 0.25 turns the marker to -90 degrees.
    auto apply = [ringH, marker](float v) {
        if (!ringH) return;
        ringH->fillAmount = std::clamp(v, 0.f, 1.f);
        if (marker) marker->localRotation = -(ringH->fillAmount * 360.f);
    };
    if (isStart) {
        apply(f);
        return;
    }
    if (!MonoUtils::instance) return;
    MonoUtils::instance->CancelValueToByTime(ring->node());
    // Starts at most one word below the new fill, so the step is visible even if the ring is
    // already full enough. With 4 of 10 words, a ring at 0.4 replays from 0.3, while one stopped
    // at 0.1 continues from 0.1.
    float from = std::min(ring->fillAmount, float(n - 1) / float(t));
    MonoUtils::instance->ValueToByTime(apply, from, f, 1.f, nullptr, ring->node());
}

void MainController::OnShowExtrawordDialog() {
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    CloseDialogExtraWordOnFirstWord();
}

void MainController::ShowDialogExtrawordOnFirstWord() {
    if (LineDrawer::instance) LineDrawer::instance->ClearInput();
    if (!CUtils::GetExtraWordCollectFirstTime()) CUtils::SetExtraWordCollectFirstTime(true);
    SetActive(extrawordDialogSuggest, true);
    SetActive(lockInputUI, true);
    if (LineDrawer::instance) LineDrawer::instance->isTouch = false;
    if (textMessagerExtraWord) {
        int id = CUtils::GetIDLanguage();
        const std::string& t = DataMultiLanguageController::Text(DataMultiLanguageController::Current().extraDialogFirst_messager, id);
        textMessagerExtraWord->text = t.empty() ? extraDialogFirst_messager : t;
    }
    if (auto* c = extraword_set.get()) {
        c->overrideSorting = true;
        c->sortingLayerName = "UI2";
    }
    if (arrowExtra && extraWordButton) {
        eng::Vec3 p = arrowExtra->position(), b = extraWordButton->position();
        arrowExtra->SetPosition({p.x, b.y, b.z});
    }
    // The button's content follows the flag set just now (a full refresh could reopen the dialog).
    if (ExtraWord::instance && ExtraWord::instance->content) ExtraWord::instance->content->SetActive(true);
}

void MainController::CloseDialogExtraWordOnFirstWord() {
    // Without this check, opening the dialog with no guide showing would release an input lock set
    // for another reason.
    if (!extrawordDialogSuggest || !extrawordDialogSuggest->activeSelf()) return;
    SetActive(lockInputUI, false);
    if (LineDrawer::instance) LineDrawer::instance->isTouch = true;
    extrawordDialogSuggest->SetActive(false);
    if (auto* c = extraword_set.get()) c->overrideSorting = false;
}
