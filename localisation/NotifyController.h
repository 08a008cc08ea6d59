// The banner that slides down from the top edge with a text, an optional icon and an optional
// button, waits, and slides back up. Requests queue up; one banner is on screen at a time, and
// a swipe up sends it away early.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class Button;
class Image;
class Text;
class CanvasGroup;
}  // namespace eng

class NotifyController : public eng::Component {
public:
    using Action = std::function<void()>;

    struct DataNotify {
        std::string message;
        std::string icon;  // sprite name; empty: no icon
        std::string textButton;
        Action onClick;
        float time = 3.f;
    };

    static NotifyController* Instance;  // the last one created

    eng::Handle<eng::Node> content;  // carries a canvas group and the banner's rect
    eng::Handle<eng::Button> button;
    eng::Handle<eng::Image> iconImg;
    eng::Handle<eng::Image> buttonImg;
    eng::Handle<eng::Text> messageText;
    eng::Handle<eng::Text> textBtn;
    std::string iconQuest;

    std::deque<DataNotify> dataNotify;  // the head is the banner on screen
    bool onShow = false;
    float startRect = 70;  // hidden, above the top edge
    float endRect = -70;   // shown; deeper on tall and unusual screens
    float timeMove = 0.2f;
    bool isInit = false;
    bool onShowDone = false;

    ~NotifyController() override;

    void Show(const std::string& message, const std::string& icon, const std::string& textButton, Action onClick,
              float time = 3.f);
    void Show(const std::string& message, float time = 3.f);
    void Show(const std::string& message, const std::string& icon, float time = 3.f);
    void HideNotifyByUser();
    bool IsShowing() const { return onShow; }
    void HideNotify(Action callbackSeeker = nullptr);
    void Delay(float delay, Action callBack);
    void StopDelay();
    void ClearAllNotify();
    void ValueToByTime(std::function<void(float)> valueOut, float start, float end, float time, Action done);

    std::string TypeName() const override { return "NotifyController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(const DataNotify& data);
    void Move(float time);
    void Init();
    void PlaceAt(float y);
    eng::Tween Slide(float from, float to);

    eng::RoutineHandle taskDelay;
};

// On the banner: classifies a drag when the pointer is released; an upward one dismisses it.
class DragDirection : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    enum class DraggedDirection { Up = 0, Down = 1, Right = 2, Left = 3 };
    // Press and release in screen pixels (y grows downwards).
    static DraggedDirection Classify(eng::Vec2 press, eng::Vec2 release);
    void OnPointerDown(eng::PointerEventData& e) override { pressPosition_ = e.position; }
    void OnPointerUp(eng::PointerEventData& e) override;
    std::string TypeName() const override { return "DragDirection"; }

private:
    eng::Vec2 pressPosition_;
};
