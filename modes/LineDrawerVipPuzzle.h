// The drag input of the VIP wheel: selects slots by proximity while the finger is down, backs off
// the last slot, draws the line, fills the preview, hands the word to the VIP board on release
// and shakes a wrong word's tiles; it also runs the end-word countdown (5 s without a touch while
// one answer is left). Optional selection rings around the tiles (ring mode).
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

class LineDrawerVipPuzzle : public eng::Component {
public:
    static inline LineDrawerVipPuzzle* instance = nullptr;

    // Hit radius by tile count; any other count grows `current` by a fifth.
    static float HitRadiusFor(int tileCount, float current);
    static float RingScaleFor(int tileCount);

    std::vector<eng::Vec3> letterPositions;
    std::vector<int> currentIndexes;
    std::vector<eng::Vec3> points;
    std::vector<eng::Vec3> positions;
    eng::Handle<TextPreview> textPreview;
    eng::Handle<eng::LineRenderer> lineRenderer;
    eng::Handle<FeedbackForm> feedbackForm;  // the object tagged "Feedback" when none is given
    eng::Vec3 mousePoint;
    bool isDragging = false;
    float RADIUS = 0.6f;
    int nearest = 0;
    int nearest1 = 0;
    bool touch = false;
    std::vector<int> indexLetter;
    bool isTouch = false;
    bool isAutoPlay = false, isMoveAuto = false, isUpAuto = false, isDownAuto = false;
    eng::Vec3 pointTouchAuto;  // the auto-play finger (nothing drives it in VIP play)
    bool win = false;
    bool isHapticFeedbackSupport = false;
    bool useLineSwipe = true;
    std::string cycleLetter = "Game/CycleLetter";
    std::string cycleLetter_vip_idle = "Game/CycleLetterIdle";
    std::string cycleLetter_vip_click = "Game/CycleLetter";
    float scaleCycle = 1;
    eng::Color colorLineSwipe = eng::Color::White();
    float widthLine = 0.3f;
    std::vector<eng::Handle<eng::Node>> _cycleLetters;
    eng::Handle<eng::Node> cycle_vip_idle;
    int _lvNeed = 0;
    eng::DateTime DateTimeStartCountEndWord;
    eng::DateTime DateTimeNoSwipe;
    bool IsShowEffectAnswerEnd = false;
    int NumSeconShowEffectEndWord = 5;
    std::vector<eng::AudioClipPtr> letterDeselects;  // a stack: back is the top
    eng::Handle<eng::Camera> mainCamera;

    bool isHapticSP() const { return isHapticFeedbackSupport; }
    void ChangeRadius(int numberLetter);
    float GetRadius() const { return RADIUS; }
    void InitCycleLetter();
    void VibratePan();
    static int GetNearestPosition(eng::Vec3 point, const std::vector<eng::Vec3>& positions);
    std::vector<eng::Vec3> LetterToPos() const;
    void BuildPoints();
    eng::Routine Move(eng::Handle<eng::Node> tile, float din, float euler, float time1, float time2);
    // The end-word countdown starts again now.
    void RestartCountdown();
    bool IsShowGuideRewardIncell() const;

    std::string TypeName() const override { return "LineDrawerVipPuzzle"; }

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InputLocked() const;
    void Press();
    void Hold();
    void Release();
    void SetTileIdle(int tile, bool keepFont);
    void SetTileSelected(int tile);
    void HideShuffle();
    void ShowShuffle();
    void UpdateLine();
};
