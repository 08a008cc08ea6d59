// The loading scene's first step: fixes how the canvas scales, hands the measured canvas factor to
// the background cameras, then opens the dictionary and starts the load sequence. In the same
// moment it brings the 30-day activity history up to today and counts the abnormal exits
// (killed for not responding) of earlier runs, which ads and analytics read.
#pragma once
#include <functional>

#include "engine/Clock.h"
#include "engine/Node.h"

namespace eng {
class CanvasScaler;
}

class UserManager : public eng::Component {
public:
    static inline UserManager* Instance = nullptr;
    // The canvas factor last computed (1 until the first measurement).
    static inline float RatioCanvas = 1;
    static inline eng::Handle<eng::CanvasScaler> canvasScaler;
    // The load sequence of the loading scene (Loading.Load); set by the loading scene.
    static inline std::function<void()> startLoading;

    // Measures the canvas against the design size and hands the factor to the background cameras.
    static void LoadRatioCanvas();
    // The activity history brought up to `today` (local), with the abnormal exits counted once.
    static void CheckHistoryUser(eng::DateTime today);
    static void CheckHistoryUser() { CheckHistoryUser(eng::Clock::Now()); }

    std::string TypeName() const override { return "UserManager"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
