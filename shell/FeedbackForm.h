// The feedback form on the object tagged "Feedback": the player's e-mail (optional) and message,
// sent into the data folder's "feedback" box, where support picks them up (as the mail outbox
// holds the cloud-save mails). While it is up the wheel takes no input.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace eng {
class InputField;
}

class FeedbackForm : public eng::Component {
public:
    // The form on the object tagged "Feedback", when the scene has one.
    static FeedbackForm* Find() {
        eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback");
        return n ? n->GetComponent<FeedbackForm>() : nullptr;
    }
    eng::Handle<eng::Node> form;  // the panel over the screen; none: showing is only counted
    eng::Handle<eng::InputField> emailField, messageField;

    virtual void Show();
    virtual bool OverlayShown() const;
    void Hide();
    // Files the message (nothing when it is blank) and thanks the player. True when it was filed.
    bool Send();
    int shown = 0;
    // The last message filed, for the support box's tests.
    std::string lastFiled;
    std::string TypeName() const override { return "FeedbackForm"; }

protected:
    void Update() override;
};

namespace FeedbackFormView {
// The form, tagged "Feedback", on the app's dialog layer; built once per process.
FeedbackForm* Build(eng::Node* layer);
}  // namespace FeedbackFormView
