/*
 * Builds the language dialog in code: a shell with three flag buttons and, above it, a
 * confirmation pop-up that starts inactive. A flag passes its language id to OnshowConfirm, and
 * the pop-up's buttons lead to OnYesButtonClick and ClosePopupConfirm. The dialog component
 * receives handles to the marks, texts and pop-up built here. RegisterTemplate makes Build
 * available under TEMPLATE.
 */
#include "localisation/LanguageDialogView.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageSellectDialog.h"

using eng::Node;
using eng::Vec2;

namespace LanguageDialogView {

namespace {
// A pop-up that scales and fades in on "ContentShowing" and out on "ContentHiding".
void AnimatePopup(Node* popup) {
    auto* group = popup->AddComponent<eng::CanvasGroup>();
    // The clips hold handles instead of bare pointers, so a setter that runs after its target is
    // gone does nothing.
    auto alpha = [g = eng::HandleOf(group)](float a) {
        if (auto* cg = g.get()) cg->alpha = a;
    };
    auto scale = [h = popup->handle()](float s) {
        if (auto* n = h.get()) n->localScale = {s, s, 1};
    };
    eng::AnimationClip showing("Showing", 0.25f);
    showing.AddFloat(alpha, {{0, 0}, {0.25f, 1}});
    showing.AddFloat(scale, {{0, 0.7f, eng::Ease::OutBack}, {0.25f, 1}});
    eng::AnimationClip hiding("Hiding", POPUP_HIDE_SECONDS);
    hiding.AddFloat(alpha, {{0, 1}, {POPUP_HIDE_SECONDS, 0}});
    hiding.AddFloat(scale, {{0, 1}, {POPUP_HIDE_SECONDS, 0.8f}});
    auto* anim = popup->AddComponent<eng::Animator>();
    anim->AddState("Idle");
    anim->AddState("Showing", std::move(showing));
    anim->AddState("Hiding", std::move(hiding));
    anim->AddTriggerTransition("", "Showing", "ContentShowing");
    anim->AddTriggerTransition("", "Hiding", "ContentHiding");
    anim->keepStateOnDisable = false;
}
}  // namespace

void Build(Node& root) {
    // The component comes first because the shell and the button callbacks need it.
    auto* d = root.AddComponent<LanguageSellectDialog>();
    const Vec2 size{560, 640};
    // The title and the pop-up's texts are set when the dialog starts and when a flag is pressed.
    auto shell = DialogViews::BuildShell(root, *d, size, "", "");
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    DialogViews::CloseButton(shell.panel, size, d);
    // The same constant sets the length of the hiding clip in AnimatePopup, which keeps the
    // dialog's figure and the fade equal.
    d->hidingClip = POPUP_HIDE_SECONDS;

    const auto& names = DataMultiLanguageController::Current().languageSLNameLV_with_English;
    // The loop counter is the language id as LanguageControl numbers it: 0 English, 1 French, 2
    // German.
    for (int id = 0; id < 3; ++id) {
        const std::string& name = DataMultiLanguageController::Text(names, id);
        // The offsets come to 150, 20 and -110; with buttons 96 high this leaves 34 units between
        // neighbours.
        auto* flag = UiKit::MakeButton("Flag" + std::to_string(id), shell.panel, name, {400, 96},
                                       {0, 150.f - 130.f * float(id)}, UiKit::Palette::Orange,
                                       [d, id] { d->OnshowConfirm(id); });
        Node* check = UiKit::Box("Check", flag->node(), {48, 48}, {160, 0});
        auto* mark = UiKit::AddImage(check, "check", UiKit::Palette::Green);
        // The mark lies on the button and must not catch the press meant for it.
        mark->raycastTarget = false;
        // Pushed in id order, so the index in imagesChoose equals the language id.
        d->imagesChoose.push_back(eng::HandleOf(mark));
    }

    Node* popup = UiKit::FullScreen("Confirm", &root);
    UiKit::AddImage(popup, "", eng::Color(0, 0, 0, 0.55f));  // blocks the flags beneath
    Node* box = UiKit::Box("Panel", popup, {520, 380});
    UiKit::AddImage(box, "panel", UiKit::Palette::Panel);
    d->titleConfirmLaguage =
        eng::HandleOf(UiKit::Label("Title", box, "", 40, {460, 64}, {0, 130}, UiKit::Palette::Title));
    d->textMessagerLaguage = eng::HandleOf(UiKit::Label("Message", box, "", 30, {460, 150}, {0, 20}));
    const auto& texts = DataMultiLanguageController::Current();
    // The captions take the language current at build time; the handles stored below let the
    // dialog reach them afterwards.
    const int lang = LanguageControl::CurrentId();
    // The callbacks capture a bare pointer to the dialog, which works because these buttons sit
    // beneath the node that carries it.
    auto* yes = UiKit::MakeButton("Yes", box, DataMultiLanguageController::Text(texts.languageSL_text_button_Yes, lang), {190, 80}, {-110, -125}, UiKit::Palette::Green,
                                  [d] { d->OnYesButtonClick(); });
    auto* no = UiKit::MakeButton("No", box, DataMultiLanguageController::Text(texts.languageSL_text_button_No, lang), {190, 80}, {110, -125}, UiKit::Palette::Red,
                                 [d] { d->ClosePopupConfirm(); });
    // Relies on MakeButton giving the button a child named "Text" with a Text component; neither
    // lookup is checked for null.
    d->textButtonYes = eng::HandleOf(yes->node()->Find("Text")->GetComponent<eng::Text>());
    d->textButtonNo = eng::HandleOf(no->node()->Find("Text")->GetComponent<eng::Text>());
    AnimatePopup(popup);
    popup->SetActive(false);
    d->confirmGameObj = popup->handle();
}

// The test makes repeated calls harmless.
void RegisterTemplate() {
    if (!eng::Templates::Has(TEMPLATE)) eng::Templates::Register(TEMPLATE, Build);
}

}  // namespace LanguageDialogView
