// The feedback form on the object tagged "Feedback": an overlay above every dialog where the
// player leaves an e-mail address (optional), a category and a message. Send posts the report to
// the feedback board (the platform's), counts it for the feedback achievement and thanks the
// player; Cancel drops it. While the form shows, the letter wheel takes no input.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

class FeedbackForm : public eng::Component {
public:
    // The form on the object tagged "Feedback", when the scene has one.
    static FeedbackForm* Find() {
        eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback");
        return n ? n->GetComponent<FeedbackForm>() : nullptr;
    }
    // Builds the form, hidden, on a new object tagged "Feedback" under `parent`.
    static FeedbackForm* Build(eng::Node& parent);

    eng::Handle<eng::Node> overlay;
    eng::Handle<eng::InputField> emailField, messageField;
    eng::Handle<eng::Text> categoryText;
    std::vector<std::string> categories;  // text keys
    int category = 0;

    virtual void Show();
    virtual bool OverlayShown() const;
    void NextCategory();
    void Send();
    void Cancel();
    int shown = 0;  // times the form was shown
    std::string TypeName() const override { return "FeedbackForm"; }
};
