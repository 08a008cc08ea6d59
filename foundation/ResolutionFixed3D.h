// The screen class: the screen is sorted once by its aspect ratio into one of seven classes, and
// layouts that depend on the screen (world-camera size, canvas match, per-class placements) ask
// for it. The component keeps the class, the camera size and the main canvas's match choice.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"

class ResolutionFixed3D : public eng::Component {
public:
    enum class Ratio { Ratio23 = 0, Ratio34 = 1, Ratio916 = 2, RatioIphoneX = 3, Ratio58 = 4, RatioOthers = 5, Ratio92 = 6 };
    enum class RatioMainAND {
        None = 0,
        Ratio720x1600 = 1,
        Ratio1800x2340 = 2,
        Ratio720x1520 = 3,
        Ratio720x1280 = 4,
        Ratio1536x2048 = 5
    };
    static const char* Name(Ratio r);
    static const char* Name(RatioMainAND r);

    struct Classification {
        Ratio ratio;
        RatioMainAND mainAND;
    };
    // The classification of a screen of `width` x `height` pixels (logs as the game does).
    static Classification Classify(int width, int height);
    // The world-camera size for a class; `current` where the class gives none.
    static float CameraSize(Ratio ratio, RatioMainAND mainAND, float current);
    // 0: the canvas follows the screen width, 1: the height (640 x 1136 reference).
    static int MatchFor(float canvasWidth, float canvasHeight);
    // The match convention of the canvases: RatioOthers and RatioIphoneX follow the width.
    static float CanvasMatchFor(Ratio ratio) {
        return ratio == Ratio::RatioOthers || ratio == Ratio::RatioIphoneX ? 0.f : 1.f;
    }
    // The same on a screen of `width` x `height`: a landscape window (a desktop) follows the
    // height, so the whole portrait screen shows, centred, instead of its middle band.
    static float CanvasMatchFor(Ratio ratio, int width, int height) {
        return width > height ? 1.f : CanvasMatchFor(ratio);
    }
    // The widest shape a canvas takes (width / height): wider screens show it centred.
    static constexpr float MAX_CANVAS_ASPECT = 0.75f;
    // The match of a canvas on the current screen, by the current class.
    static float CurrentCanvasMatch();

    static inline ResolutionFixed3D* instance = nullptr;
    static inline eng::Event<> OnChangeSize;

    bool testResolution = false;
    Ratio currRatio = Ratio::RatioOthers;
    RatioMainAND ratioMainAND = RatioMainAND::None;
    eng::Handle<eng::Node> canvas;
    float _sizeCam = 11.f;
    eng::Vec2 _originSize;
    int MatchWidthAndHeight = 1;

    float GetSizeCam() const { return _sizeCam; }
    void InitRatio(int width, int height);
    void DetectAndFixResolution();
    void DetectMatchWidthAndHeight();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
