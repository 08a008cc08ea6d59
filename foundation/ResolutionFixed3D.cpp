/*
 * Sorts the screen by exact pixel size and by aspect ratio, then derives the world-camera size and
 * the canvas match from the result. Awake publishes the instance, classifies the screen and sets
 * the camera size, in that order, because the camera size is looked up from the stored class.
 * Start then works on the canvas and makes sure a resize watcher sits on the node. The static
 * functions hold the rules and need no component, so CurrentCanvasMatch can answer before an
 * instance exists or after it is gone.
 */
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ScreenRatio.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"

namespace {
using Ratio = ResolutionFixed3D::Ratio;
using MainAND = ResolutionFixed3D::RatioMainAND;

// The bound is strict: a difference equal to the tolerance does not match. The two comparisons in
// Classify written out with <= include their edge.
bool Near(float x, float r, float tolerance = 0.02f) { return std::fabs(x - r) < tolerance; }
}  // namespace

const char* ResolutionFixed3D::Name(Ratio r) {
    // Indexed by the enum's number, so the order must follow Ratio exactly: Ratio58 is 4 and picks
    // the fifth string. A new class needs its name here too, or the lookup runs past the end.
    static const char* names[] = {"Ratio23", "Ratio34", "Ratio916", "RatioIphoneX", "Ratio58", "RatioOthers", "Ratio92"};
    return names[int(r)];
}

const char* ResolutionFixed3D::Name(RatioMainAND r) {
    // Follows the numbering of RatioMainAND, which is not the order in which Classify tests the
    // sizes.
    static const char* names[] = {"None", "Ratio720x1600", "Ratio1800x2340", "Ratio720x1520", "Ratio720x1280",
                                  "Ratio1536x2048"};
    return names[int(r)];
}

// Gives two independent answers: mainAND from an exact pixel match and ratio from the aspect
// within a tolerance. A 720x1280 screen gives Ratio720x1280 and, at 0.5625, Ratio916; a 1080x1920
// screen gives None with the same Ratio916.
ResolutionFixed3D::Classification ResolutionFixed3D::Classify(int w, int h) {
    // These values stand when no test matches, so RatioOthers means either a recognised tall
    // screen or an unrecognised shape; only the error log tells them apart.
    Classification c{Ratio::RatioOthers, MainAND::None};
    // Both sides must match in portrait order, so 2048x1536 stays None.
    if (w == 1536 && h == 2048)
        c.mainAND = MainAND::Ratio1536x2048;
    else if (w == 1800 && h == 2340)
        c.mainAND = MainAND::Ratio1800x2340;
    else if (w == 720 && h == 1280)
        c.mainAND = MainAND::Ratio720x1280;
    else if (w == 720 && h == 1520)
        c.mainAND = MainAND::Ratio720x1520;
    else if (w == 720 && h == 1600)
        c.mainAND = MainAND::Ratio720x1600;
    MyLog::Log(std::string("ratioMainAND:") + Name(c.mainAND));

    // Single precision on purpose: the class boundaries are defined that way.
    float x = float(w) / float(h);
    // The bands overlap and the first match wins, so the order of the tests is part of the rule.
    // At 0.685 both 0.703125 and 2/3 are within 0.02, and Ratio34 is taken; at 0.61 both 0.625 and
    // 0.6 are, and Ratio58 is taken. There are gaps as well: 0.775 matches nothing, and neither
    // does a landscape 1920x1080 at about 1.78. Both end in the error branch with RatioOthers.
    if (Near(x, 0.75f) || Near(x, 0.703125f) || Near(x, 221.f / 276.f) || Near(x, 453.f / 544.f) ||
        Near(x, 116.f / 135.f))
        c.ratio = Ratio::Ratio34;
    else if (Near(x, 0.625f))
        c.ratio = Ratio::Ratio58;
    else if (std::fabs(x - 0.5625f) <= 0.02f || Near(x, 0.6f) || Near(x, 240.f / 427.f) || Near(x, 0.5859375f))
        c.ratio = Ratio::Ratio916;
    else if (Near(x, 2.f / 3.f))
        c.ratio = Ratio::Ratio23;
    else if (Near(x, 5.f / 9.f) || Near(x, 0.5f) || Near(x, 6.f / 13.f) || Near(x, 18.f / 37.f))
        c.ratio = Ratio::RatioOthers;
    else if (std::fabs(x - 567.f / 610.f) <= 0.05f)
        c.ratio = Ratio::Ratio92;
    else
        eng::Log::Error("NOT DETECT DEVICE !!!!!");
    // Logged at warning level on each call, also when a class was found, so this line alone is no
    // sign of failure.
    eng::Log::Warning("DETECT DEVICE: " + std::to_string(w) + "x" + std::to_string(h) + "Ratio: " + Name(c.ratio));
    return c;
}

// A pure lookup that changes no state. The exact-size class only refines Ratio34 and RatioOthers;
// the other classes ignore it.
float ResolutionFixed3D::CameraSize(Ratio ratio, RatioMainAND mainAND, float current) {
    switch (ratio) {
        case Ratio::Ratio23: return 12.3f;
        // A 1536x2048 screen gets 9.97, while other screens of this class, such as 768x1024, get
        // 9.6.
        case Ratio::Ratio34: return mainAND == MainAND::Ratio1536x2048 ? 9.97f : 9.6f;
        case Ratio::Ratio916: return 13.7f;
        case Ratio::RatioIphoneX: return 13.75f;
        case Ratio::Ratio58: return 12.7f;
        case Ratio::RatioOthers:
            // The two listed tall sizes share the 13.7 of Ratio916. A 1080x2340 screen is in the
            // same ratio class but has no exact-size class, so it gets 13.24.
            return mainAND == MainAND::Ratio720x1600 || mainAND == MainAND::Ratio720x1520 ? 13.7f : 13.24f;
        case Ratio::Ratio92: return 8.f;
    }
    // Each named class returns above, so this is reached only by a number outside the enum and
    // leaves the caller's size as it was.
    return current;
}

// Compares how far each side is scaled from the reference and follows the smaller scale. For
// 720x1600 that is 1.125 against about 1.41, giving 0 (width); for 1536x2048 it is 2.4 against
// about 1.80, giving 1 (height). Equal scales give 1.
int ResolutionFixed3D::MatchFor(float w, float h) { return w / 640.f < h / 1136.f ? 0 : 1; }

// Stores the class only. The camera size keeps its old value until DetectAndFixResolution runs, so
// call that afterwards.
void ResolutionFixed3D::InitRatio(int width, int height) {
    MyLog::Log(std::string("testResolution:") + (testResolution ? "True" : "False"));
    auto c = Classify(width, height);
    currRatio = c.ratio;
    ratioMainAND = c.mainAND;
}

// Uses the stored class, not the live screen. The present size is passed in as the fallback, so a
// class without a size of its own keeps it.
void ResolutionFixed3D::DetectAndFixResolution() { _sizeCam = CameraSize(currRatio, ratioMainAND, _sizeCam); }

void ResolutionFixed3D::DetectMatchWidthAndHeight() {
    eng::Node* c = canvas.get();
    // Without a canvas both the match choice and _originSize keep their earlier values.
    if (!c) return;
    eng::Vec2 s = c->size();
    MatchWidthAndHeight = MatchFor(s.x, s.y);
    // The match is set at once but _originSize only a frame later, so code that runs straight
    // after this call still sees the old size. The handle is read again inside the callback
    // because the canvas may have been destroyed in between.
    Timer::WaitFrame(this, 1, [this] {
        if (auto* cv = canvas.get()) _originSize = cv->size();
    });
}

void ResolutionFixed3D::Awake() {
    instance = this;
    // With testResolution on, the class already set on the component is kept, and the camera size
    // below is derived from that instead of the real screen.
    if (!testResolution) InitRatio(eng::Screen::width, eng::Screen::height);
    DetectAndFixResolution();
}

void ResolutionFixed3D::Start() {
    DetectMatchWidthAndHeight();
    // The check keeps a node that already has a watcher from getting a second one.
    if (!node()->GetComponent<ScreenResizeWatch>()) node()->AddComponent<ScreenResizeWatch>();  // AutoCheckChangeSize
}

void ResolutionFixed3D::OnDestroy() {
    // Clears the pointer only if it still refers to this component, so destroying an older one
    // does not drop a newer one that has since taken its place in Awake.
    if (instance == this) instance = nullptr;
}

// The class comes from the instance but the width and height are read live, so a window turned
// landscape follows the height at once, even before the class is worked out again. Without an
// instance each call classifies the screen anew and writes its log lines again.
float ResolutionFixed3D::CurrentCanvasMatch() {
    Ratio r = instance ? instance->currRatio : Classify(eng::Screen::width, eng::Screen::height).ratio;
    return CanvasMatchFor(r, eng::Screen::width, eng::Screen::height);
}
