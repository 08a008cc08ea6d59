// A counter badge that slides in from the left or right edge of the gameplay screen to show an
// event count, stays for a while and slides out again.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class Text;
}

enum class IconEventType { THANKSGIVING = 0, HALOWEEN = 1, ACORN = 2, CANDY = 3, SEEKER = 4, BUTTER_GARDEN = 5 };
enum class IconPosition { LEFT = 0, RIGHT = 1 };

class IconEvent : public eng::Cloneable<IconEvent> {
public:
    IconPosition iconPosition = IconPosition::LEFT;
    eng::Handle<eng::Node> leftBlock, rightBlock;
    eng::Handle<eng::Text> valueLeftText, valueRightText;
    eng::Handle<eng::Node> icon;
    bool autoHide = true;
    float timeShow = 2.f;
    float _timeMove = 0.3f;
    float rectXLeft = -255.f, rectXRight = 255.f;
    std::function<void()> onShowDone, onHideDone;

    void Init();
    void SetValue(int value);
    void SetValue(const std::string& value);
    int GetValue() const;
    void Show();
    void Hide();
    IconEventType GetIconEventType() const { return _iconEventType; }
    void SetIconEventType(IconEventType t) { _iconEventType = t; }
    bool OnShow() const { return _onShow; }

    std::string TypeName() const override { return "IconEvent"; }

private:
    eng::Node* Badge() const;
    eng::Text* ValueText() const;
    float HiddenX() const;
    bool StaysIn() const;
    void SlideOut(float delay);
    void EndSlideOut();

    IconEventType _iconEventType = IconEventType::BUTTER_GARDEN;
    bool _onShow = false;
};
