/*
 * Runs the feedback overlay from construction to posting. Build assembles the node tree once and
 * leaves the overlay inactive; Show turns it on, Cancel and a successful Send turn it off, so the
 * same fields and their text are reused between openings. The buttons call back into the
 * component, and its handles and the category index are the state these methods share. Handles are
 * checked before most uses, so a form with missing parts skips those steps.
 */
#include "shell/FeedbackForm.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "localisation/LanguageControl.h"
#include "platform/feedback/FeedbackBoard.h"
#include "shell/PlatformPrompts.h"

namespace {
// Text made only of blanks gives npos for both searches, so it returns "" before substr is asked
// for an impossible start. For " hi " a is 1 and b is 2, and substr(1, 2) gives "hi".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
void ButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}
}  // namespace

// The category goes back to the first one on each showing, but the message is left alone: a draft
// dropped with Cancel is still in the field next time.
void FeedbackForm::Show() {
    ++shown;
    category = 0;
    if (auto* t = categoryText.get(); t && !categories.empty()) t->text = UiKit::Tr(categories[0].c_str());
    if (auto* n = overlay.get()) n->SetActive(true);
    if (auto* f = messageField.get()) f->ActivateInputField();
}

bool FeedbackForm::OverlayShown() const { return overlay && overlay->activeInHierarchy(); }

void FeedbackForm::NextCategory() {
    ButtonSound();
    if (categories.empty()) return;
    // Wraps to the start: with the six keys set in Build, 5 becomes 6 % 6 = 0. The empty check
    // above also keeps the modulo from dividing by zero.
    category = (category + 1) % int(categories.size());
    if (auto* t = categoryText.get()) t->text = UiKit::Tr(categories[size_t(category)].c_str());
}

// Both failure paths return with the overlay still up and the fields untouched, so the player can
// correct the message or try again.
void FeedbackForm::Send() {
    ButtonSound();
    std::string message = messageField ? Trim(messageField->text()) : "";
    if (message.empty()) {
        if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("feedback_dialog_describe_feedback"), 1.5f);
        return;
    }
    plat::FeedbackBoard::Report report;
    report.email = emailField ? Trim(emailField->text()) : "";
    // The report carries the text key, not the translated label, so it reads the same whatever
    // language the player uses.
    report.category = categories.empty() ? "" : categories[size_t(category)];
    report.message = message;
    // The stored level counts from zero: 41 is reported as 42. Without a ConfigController the
    // report says 0.
    int level = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 0;
    report.context = "Version: " + std::string(GameVersion::ANDROID) + "\nLevel: " + std::to_string(level) +
                     "\nLanguage: " + std::to_string(LanguageControl::CurrentId());
    if (!plat::FeedbackBoard::Post(report)) {
        if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("iap_text_check_internet"), 1.5f);
        return;
    }
    // Counted after the post has succeeded, so failed attempts do not add to the total.
    Prefs::numOpenedFeedBackForm(Prefs::numOpenedFeedBackForm() + 1);
    // Clears the message but keeps the e-mail address, which saves typing it again for a second
    // report.
    if (auto* f = messageField.get()) f->text("");
    if (auto* n = overlay.get()) n->SetActive(false);
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::FeedBackRateDoneDialog, DialogShow::REPLACE_CURRENT);
}

void FeedbackForm::Cancel() {
    ButtonSound();
    if (auto* n = overlay.get()) n->SetActive(false);
}

FeedbackForm* FeedbackForm::Build(eng::Node& parent) {
    namespace P = UiKit::Palette;
    using eng::Node;
    Node* holder = Node::Create("FeedbackForm", &parent);
    holder->tag = "Feedback";
    UiKit::MakeCanvas(*holder, "EffectOnDialog", 40);
    auto* form = holder->AddComponent<FeedbackForm>();
    // The first key is the default: it labels the button below and is what Show returns to.
    form->categories = {"feedback_dialog_feedback_suggestion", "feedback_dialog_problem", "feedback_dialog_gameplay_question",
                        "feedback_dialog_account_assistance", "feedback_dialog_iap", "feedback_dialog_other"};
    Node* overlay = UiKit::Stretch("Overlay", holder);
    UiKit::AddImage(overlay, "", eng::Color(0, 0, 0, 0.7f));  // takes every tap while it shows
    Node* panel = UiKit::Box("Panel", overlay, {600, 760});
    UiKit::AddImage(panel, "panel", P::Panel);
    UiKit::TitleOnRibbon(panel, UiKit::Tr("feedback_dialog_title"));
    UiKit::Label("Invite", panel, UiKit::Tr("feedback_invite"), 26, {540, 70}, {0, 250});
    // Builds one input box with its hint and text labels inset by 30 by 24, so a 520 by 70 box
    // leaves 490 by 46 for text. The labels ignore raycasts so that taps reach the box, which
    // holds the InputField.
    auto field = [&](const char* name, const char* hint, eng::Vec2 size, eng::Vec2 at, eng::TextAnchor anchor) {
        Node* box = UiKit::Box(name, panel, size, at);
        UiKit::AddImage(box, "panel", eng::Color::White());
        auto* f = box->AddComponent<eng::InputField>();
        eng::Vec2 inner = size - eng::Vec2{30, 24};
        f->placeholder = eng::HandleOf(
            UiKit::Label("Placeholder", box, UiKit::Tr(hint), 22, inner, {}, eng::Color(0.55f, 0.55f, 0.6f, 1), anchor));
        f->textComponent = eng::HandleOf(UiKit::Label("Text", box, "", 22, inner, {}, UiKit::Palette::Body, anchor));
        f->placeholder->raycastTarget = false;
        f->textComponent->raycastTarget = false;
        return eng::HandleOf(f);
    };
    form->emailField = field("Email", "feedback_dialog_email_input", {520, 70}, {0, 160}, eng::TextAnchor::MiddleLeft);
    form->emailField->contentType = eng::InputField::ContentType::EmailAddress;
    form->emailField->characterLimit = 120;
    eng::Button* cat = UiKit::MakeButton("Category", panel, UiKit::Tr(form->categories[0].c_str()), {520, 70}, {0, 70},
                                         P::Orange, [form] { form->NextCategory(); });
    // Keeps the button's own label, since NextCategory and Show rewrite it in place.
    form->categoryText = eng::HandleOf(cat->node()->GetComponentInChildren<eng::Text>());
    form->messageField = field("Message", "feedback_dialog_describe_feedback", {520, 260}, {0, -110}, eng::TextAnchor::UpperLeft);
    form->messageField->characterLimit = 2000;
    UiKit::MakeButton("Send", panel, UiKit::Tr("send"), {240, 80}, {-130, -310}, P::Green, [form] { form->Send(); });
    UiKit::MakeButton("Cancel", panel, UiKit::Tr("cancel"), {240, 80}, {130, -310}, P::Red, [form] { form->Cancel(); });
    overlay->SetActive(false);
    form->overlay = overlay->handle();
    return form;
}
