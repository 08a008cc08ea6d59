// The platform's feedback form on the object tagged "Feedback". Until it lands: showing it is
// counted, and it puts up no overlay (the wheel takes no input while one is up).
#pragma once
#include "engine/Engine.h"
#include "engine/Node.h"

class FeedbackForm : public eng::Component {
public:
    // The form on the object tagged "Feedback", when the scene has one.
    static FeedbackForm* Find() {
        eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback");
        return n ? n->GetComponent<FeedbackForm>() : nullptr;
    }
    virtual void Show() { ++shown; }
    virtual bool OverlayShown() const { return false; }
    int shown = 0;
    std::string TypeName() const override { return "FeedbackForm"; }
};
