// Seam of the haptics component: one tap while haptics are switched on ("hapticFeedback_enabled",
// true when never stored). The getter makes the component when there is none.
#pragma once
#include "engine/Node.h"
#include "foundation/CPlayerPrefs.h"

class iOSHapticFeedback : public eng::Component {
public:
    static iOSHapticFeedback* Instance() {
        if (!instance_ || instance_->destroyed()) {
            eng::Node* n = eng::Node::Create("iOSHapticFeedback");
            n->DontDestroyOnLoad();
            instance_ = eng::HandleOf(n->AddComponent<iOSHapticFeedback>());
        }
        return instance_.get();
    }
    void UseHaptic() {
        if (IsEnableHapticFeedBack()) ++taps;
    }
    bool IsEnableHapticFeedBack() const { return CPlayerPrefs::GetBool("hapticFeedback_enabled", true); }
    void SetEnabledHapticFeedback(bool on) { CPlayerPrefs::SetBool("hapticFeedback_enabled", on); }

    int taps = 0;  // device taps given
    std::string TypeName() const override { return "iOSHapticFeedback"; }

private:
    static inline eng::Handle<iOSHapticFeedback> instance_;
};
