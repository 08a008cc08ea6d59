// The platform's feedback form on the object tagged "Feedback". Until it lands: showing it.
#pragma once
#include "engine/Node.h"

class FeedbackForm : public eng::Component {
public:
    virtual void Show() { ++shown; }
    int shown = 0;
    std::string TypeName() const override { return "FeedbackForm"; }
};
