// The title card between two chapters: the new chapter's title and its level range, played by an
// animator whose last event starts the next level.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

class IntroChapter : public eng::Component {
public:
    static inline IntroChapter* instance = nullptr;

    eng::Handle<eng::Text> txt_1, txt_3;
    eng::Handle<eng::Animator> animator;

    void Init(const std::string& topic, int levelStart, int levelEnd);
    void ActionFrameAnim1() {}
    void ActionFrameAnim2();

    std::string TypeName() const override { return "IntroChapter"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
