// One question mark of the trivia time-out dialog: done or still to answer.
#pragma once
#include <string>

#include "engine/Node.h"

class MiniGameProgressItem : public eng::Component {
public:
    std::string completedSprite = "check";
    std::string unCompletedSprite = "circle";
    void SetProgressCompleted() { SetSprite(completedSprite); }
    void SetProgressUnCompleted() { SetSprite(unCompletedSprite); }
    bool completed() const { return completed_; }
    std::string TypeName() const override { return "MiniGameProgressItem"; }

private:
    void SetSprite(const std::string& sprite);
    bool completed_ = false;
};
