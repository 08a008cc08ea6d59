// The drag input of the letter wheel: every frame it finds the wheel place nearest the finger,
// selects a letter within the hit radius, takes the last letter back when the finger returns to
// the one before it, draws the line through the selection, fills the word preview, and on
// release hands the word to the board.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"

class FeedbackForm;
class TextPreview;

class LineDrawer : public eng::Component {
public:
    static inline LineDrawer* instance = nullptr;

    // Hit radius (world units) and ring scale by letter count.
    static float HitRadiusFor(int letterCount);
    static float RingScaleFor(int letterCount);
    // The nearest point, the first of equally near ones; -1 for an empty list.
    static int GetNearestPosition(eng::Vec3 point, const std::vector<eng::Vec3>& list);
    // The line through `points` as the tweening library's Catmull-Rom path samples it.
    static std::vector<eng::Vec3> SmoothLine(const std::vector<eng::Vec3>& points);

    static constexpr float kFingerDepth = 90;  // the wheel's depth in front of the camera

    std::vector<eng::Vec3> letterPositions;
    std::vector<int> currentIndexes;
    std::vector<eng::Vec3> points;
    std::vector<eng::Vec3> positions;
    eng::Handle<TextPreview> textPreview;
    eng::Handle<eng::LineRenderer> lineRenderer;
    eng::Handle<FeedbackForm> feedbackForm;  // the object tagged "Feedback" when none is given
    bool useLineSwipe = true;
    std::string cycleLetter = "Game/CycleLetter";
    eng::Color colorLineSwipe = eng::Color::White();
    std::string cycleLetter_vip_idle = "Game/CycleLetterIdle";
    int nearest = 0, nearest1 = 0;
    bool isDragging = false;
    eng::Handle<eng::Camera> mainCamera;
    eng::Vec3 mousePoint;
    eng::Handle<eng::Node> cycle_vip_idle;
    std::string letterHightLight;
    bool isHapticFeedbackSupport = false;
    std::vector<int> indexLetter;
    std::vector<eng::Handle<eng::Node>> cycleLetters;
    bool win = false;
    bool touch = false;
    bool isTouch = false;
    bool isUpAuto = false, onCheat = false, isAutoPlay = false, isMoveAuto = false, isDownAuto = false;
    eng::DateTime DateTimeNoSwipe;
    bool IsShowEffectAnswerEnd = false;
    int NumSeconShowEffectEndWord = 5;
    eng::DateTime DateTimeStartCountEndWord;
    float scaleCycle = 1.1f;
    float widthLine = 0.3f;
    float RADIUS = 0.6f;
    std::vector<eng::AudioClipPtr> letterDeselects;  // a stack: back is the top

    void InitStart();
    void ChangeRadius(int letterCount);
    void InitCycleLetter(bool isGuideSquirrel);
    std::vector<eng::Vec3> LetterToPos() const;
    void BuildPoints();
    eng::Routine Move(eng::Handle<eng::Node> letter, float din, float euler, float time1, float time2);
    void VibratePan();
    void ClearInput();
    void SetAnswerColor();
    void CheatAnswer();
    float GetRadius() const { return RADIUS; }
    bool isHapticSP() const { return isHapticFeedbackSupport; }
    bool CheckMovePumpkin() const;
    void EffectWrongWord(eng::Node*) {}
    bool IsShowFeedBack() const;
    bool IsShowPickUpOrPowUp() const;
    bool IsShowGuideSpin() const;
    bool IsShowSquirrel() const;
    bool IsShowGuideRewardIncell() const;
    bool IsWinPuzzle() const;
    static bool UpdatePromptShown();
    // Why the wheel takes no input now ("" while it does), for the QA tools' reports.
    std::string InputLockReason() const;

    // The word the selection spells (the preview's text).
    std::string SelectedWord() const;

    std::string TypeName() const override { return "LineDrawer"; }

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetDrag();
    bool InputLocked() const;
    void FingerDown();
    void FingerHeld();
    void FingerLifted();
    void FadeLevelOneOverlayOut();
    void ResetLetterLook(int letterIndex);
    void HideShuffleButton();
    void ShowShuffleButton();
    void UpdateLine();
    eng::Color LetterRestColor() const;
};
