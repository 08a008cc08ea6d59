// The swipe tutorial: a finger that slides from letter to letter over the wheel, spelling the
// first unsolved answer, on the first two main levels and on the player's first daily puzzle.
// The player's drag does not end it: it only interrupts a pass and pushes the next one back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace eng {
class LineRenderer;
}

class GuideControllerKV : public eng::Component {
public:
    static inline GuideControllerKV* instance = nullptr;

    eng::Handle<eng::Node> pointTouch;   // the finger (with a canvas group)
    eng::Handle<eng::Node> centerPoint;  // the wheel's tile container; unset: the wheel's own
    eng::Handle<eng::LineRenderer> lineRenderer;
    std::vector<std::string> answerGuide;
    std::vector<eng::Handle<eng::Node>> LetterTexts;
    std::vector<eng::Vec3> letterPoint, letterPointCurrent, points, positions;
    float RADIUS = 0.6f;
    float _offsetTimeGuide = 6;
    bool IsShowGuide = false;
    bool _isGuideLevel1 = false, isFirstPlayDaily = false;
    bool breakDrawer = false, isDragging = false, isHideLine = false, firstShowLine = false;
    bool _isGuideToSwipeSquirrel = false;
    int _indexLineWordSquirrel = 0;

    const std::vector<std::string>& AnswerGuide() const { return answerGuide; }
    bool IsGuideToSwipeSquirrel() const { return _isGuideToSwipeSquirrel; }
    void IsGuideToSwipeSquirrel(bool v) { _isGuideToSwipeSquirrel = v; }
    int IndexLineWordSquirrel() const { return _indexLineWordSquirrel; }
    void IndexLineWordSquirrel(int v) { _indexLineWordSquirrel = v; }

    void InitStart();
    void CallShowGuide();
    void InvokeGuide();
    void ResetPointLine();
    void StopGuideCoroutine();
    void FindWordToGuide();
    std::string GetWordToCheat() const;
    void SetLineShowSquirrel();
    bool CheckLineComplete(int indexLine) const;
    void GetListPosLetterWord(const std::string& answer);
    bool FirstLevelStyle() const { return _isGuideLevel1 || isFirstPlayDaily; }
    // The upper-case letters of a word, one UTF-8 letter each.
    static std::vector<std::string> UpperLetters(std::string_view word);
    // Walks the finger from point to point, `timeOneStep` seconds a step, noting each point reached.
    static eng::Routine WalkPath(eng::Node* finger, std::vector<eng::Vec3> path, float timeOneStep,
                                 std::vector<eng::Vec3>* reached);
    bool Demonstrating() const { return bool(demo_); }

    std::string TypeName() const override { return "GuideControllerKV"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowGuide();
    eng::Routine MoveTouchPoint(eng::Node* finger, float timeOneStep);
    void ShowFinger(eng::Node* finger, bool show);
    void FadeFinger(float to, float time, bool hideAfter);
    void ClearDragLine();
    void DragLineColor(eng::Color c);
    void SetLineAlpha(float a);
    float LineAlpha() const;
    eng::Node* Tiles() const;
    eng::RoutineHandle demo_;
};
