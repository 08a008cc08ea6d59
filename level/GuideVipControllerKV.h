// The swipe tutorial's twin on the VIP puzzle: the VIP gameplay controller shows it the first
// time a VIP puzzle is played and cancels it at the player's first touch. One pass a cycle; the
// wheel's tiles may carry two letters.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace eng {
class Image;
class LineRenderer;
}  // namespace eng

class GuideVipControllerKV : public eng::Component {
public:
    static inline GuideVipControllerKV* Instance = nullptr;

    // The VIP board as the guide reads it; unset: no answers.
    struct Links {
        std::function<std::vector<std::string>()> answers;  // in board order
        std::function<bool(int line)> lineComplete;
        std::function<eng::Color()> filledCell;
    };
    static inline Links links;

    eng::Handle<eng::Node> pointTouch, centerPoint;
    eng::Handle<eng::Image> fingerImage;
    eng::Handle<eng::LineRenderer> lineRenderer;
    std::vector<eng::Vec3> letterPoint, letterPointCurrent;
    float _offsetTimeGuide = 4;
    bool IsShowGuide = false;

    void CallShowGuide();
    void CancelGuide();
    void SetCanvas();
    std::string WordToGuide() const;
    void GetListPosLetterWord(const std::string& answer);
    bool Demonstrating() const { return bool(demo_); }

    std::string TypeName() const override { return "GuideVipControllerKV"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowGuide();
    void ResetFinger();
    eng::Routine MoveTouchPoint(eng::Node* finger, float timeOneStep);
    eng::RoutineHandle demo_;
};
