// One short haptic tap for a player action, behind the player's switch ("hapticFeedback_enabled",
// 1 on, 0 off; on while never written). This desktop build has no haptic device: a tap is only
// counted. One instance for the whole run; the getter makes it when there is none.
#pragma once
#include "engine/Node.h"

class iOSHapticFeedback : public eng::Component {
public:
    static iOSHapticFeedback* Instance();
    void UseHaptic();
    bool IsEnableHapticFeedBack() const;
    void SetEnabledHapticFeedback(bool enabled);
    // Feedback generators exist only on Apple's devices.
    static bool IsSupported() { return false; }

    int taps = 0;  // taps given in this run
    std::string TypeName() const override { return "iOSHapticFeedback"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline eng::Handle<iOSHapticFeedback> _instance;
};

namespace NotificationStatus {
// Whether system notifications are enabled: this build has none.
inline bool Enabled() { return false; }
}  // namespace NotificationStatus
