#include "shell/FeedbackForm.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/ScreenRatio.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "online/GameAnalyticsController.h"
#include "shell/TextFields.h"

void FeedbackForm::Show() {
    ++shown;
    if (eng::Node* f = form.get()) {
        if (auto* e = emailField.get()) e->text("");
        if (auto* m = messageField.get()) m->text("");
        f->SetActive(true);
    }
}

bool FeedbackForm::OverlayShown() const { return form && form->activeInHierarchy(); }

void FeedbackForm::Hide() {
    if (eng::Node* f = form.get()) f->SetActive(false);
}

bool FeedbackForm::Send() {
    std::string message = TextFields::Trim(messageField ? messageField->text() : std::string());
    if (message.empty()) {
        if (auto* m = messageField.get()) m->ActivateInputField();
        return false;
    }
    nlohmann::json record{{"email", TextFields::Trim(emailField ? emailField->text() : std::string())},
                          {"message", message},
                          {"version", GameAnalyticsController::AppVersion()},
                          {"user", GameAnalyticsController::GetAfUserId()},
                          {"level", ConfigController::instance ? ConfigController::instance->levelMaxReached + 1 : 0},
                          {"sent", eng::Clock::UtcNow().ToString()}};
    // One file per message, named by the moment it was sent.
    std::string name = eng::Clock::UtcNow().Format("yyyyMMdd-HHmmss");
    auto path = eng::Files::DataDir() / "feedback" / (name + "-" + std::to_string(shown) + ".json");
    if (!eng::Files::WriteFile(path, record.dump(2) + "\n")) {
        MyLog::LogError("[Feedback] the message could not be filed");
        if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("iap_text_check_internet"), 1.5f);
        return false;
    }
    lastFiled = message;
    MyLog::Log("[Feedback] filed " + path.filename().string());
    Hide();
    if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("thank_you_short"), 1.5f);
    return true;
}

void FeedbackForm::Update() {
    if (OverlayShown() && eng::Input::GetKeyDown("escape")) Hide();
}

namespace FeedbackFormView {

using eng::Color;
using eng::Node;
using eng::Vec2;

namespace {
eng::InputField* Field(Node* parent, const char* name, const std::string& placeholder, Vec2 size, Vec2 pos,
                       eng::InputField::ContentType type) {
    Node* box = UiKit::Box(name, parent, size, pos);
    UiKit::AddImage(box, "panel", Color::White());
    auto* field = box->AddComponent<eng::InputField>();
    field->contentType = type;
    field->placeholder = eng::HandleOf(UiKit::Label("Placeholder", box, placeholder, 26, {size.x - 30, size.y - 12}, {}, {0.6f, 0.6f, 0.6f, 1}));
    field->textComponent = eng::HandleOf(UiKit::Label("Text", box, "", 28, {size.x - 30, size.y - 12}));
    field->placeholder->raycastTarget = false;
    field->textComponent->raycastTarget = false;
    return field;
}
}  // namespace

FeedbackForm* Build(Node* layer) {
    if (FeedbackForm* existing = FeedbackForm::Find()) return existing;
    Node* holder = Node::Create("FeedbackForm", layer);
    holder->tag = "Feedback";
    // Over the dialogs: it is opened from them (settings, rate) as they close.
    UiKit::MakeCanvas(*holder, "Dialog", 50);
    holder->AddComponent<DDOLCameraUI>();
    auto* f = holder->AddComponent<FeedbackForm>();
    Node* form = UiKit::FullScreen("Form", holder);
    UiKit::AddImage(form, "", Color(0, 0, 0, 0.6f));
    Vec2 size{580, 640};
    Node* panel = UiKit::Box("Panel", form, size, {0, 60});
    UiKit::AddImage(panel, "panel", UiKit::Palette::Panel);
    UiKit::Display(UiKit::Label("Title", panel, UiKit::Tr("feedback_dialog_title"), 40, {400, 60}, {0, size.y / 2 - 55}, UiKit::Palette::Title));
    UiKit::Label("Invite", panel, UiKit::Tr("feedback_invite"), 26, {500, 70}, {0, 175});
    f->emailField = eng::HandleOf(Field(panel, "Email", UiKit::Tr("feedback_dialog_email_input"), {500, 70}, {0, 90},
                                        eng::InputField::ContentType::EmailAddress));
    auto* message = Field(panel, "Message", UiKit::Tr("feedback_dialog_describe_feedback"), {500, 180}, {0, -60},
                          eng::InputField::ContentType::Standard);
    message->characterLimit = 1000;
    f->messageField = eng::HandleOf(message);
    eng::Handle<FeedbackForm> h = eng::HandleOf(f);
    UiKit::MakeButton("Send", panel, UiKit::Tr("send"), {240, 80}, {0, -size.y / 2 + 70}, UiKit::Palette::Green, [h] {
        if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
        if (h) h->Send();
    });
    UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, UiKit::Palette::Red, [h] {
        if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
        if (h) h->Hide();
    });
    f->form = form->handle();
    form->SetActive(false);
    return f;
}

}  // namespace FeedbackFormView
