// One short message at a time at the bottom of the screen; later ones queue, repeats and too
// frequent ones are dropped.
#pragma once
#include <deque>
#include <string>

#include "engine/Node.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

class Toast : public eng::Component {
public:
    struct AToast {
        std::string msg;
        float time;
    };
    static inline Toast* instance = nullptr;

    eng::Handle<eng::Node> backgroundTransform;
    eng::Handle<eng::Node> messageTransform;
    eng::Handle<eng::Animator> animator;
    bool isShowing = false;
    std::deque<AToast> queue;
    std::string lastMsg;
    float lastShowTime = -10.f;

    void ShowMessage(const std::string& msg, float time = 1.5f);
    void ShowOldestToast();
    void Show(const AToast& toast);
    void Hide();
    void CompleteHiding();
    void SetMessage(const std::string& msg);
    void SetEnabled(bool enabled);

    std::string TypeName() const override { return "Toast"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
