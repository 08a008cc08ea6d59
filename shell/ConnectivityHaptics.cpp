/*
 * Keeps one haptics component alive across scenes and polls the network, raising an event when
 * reachability flips. Instance() adds the component to a new node and relies on Awake to fill
 * _instance, which it then returns. The haptics switch lives in the preferences, while the poll is
 * a coroutine begun in Start.
 */
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "shell/InternetConnectionManager.h"
#include "shell/iOSHapticFeedback.h"

namespace {
constexpr const char* HAPTIC_KEY = "hapticFeedback_enabled";

eng::Routine Watch(InternetConnectionManager* self) {
    for (;;) {
        self->CheckInternetConnection();
        co_await eng::WaitForSeconds{2.f};
    }
}
}  // namespace

iOSHapticFeedback* iOSHapticFeedback::Instance() {
    if (!_instance || _instance->destroyed()) {
        eng::Log::Warning("No iOS Haptic Feedback instance available. Creating one.");
        eng::Node* n = eng::Node::Create("iOS Haptic Feedback");
        n->AddComponent<iOSHapticFeedback>();
    }
    return _instance.get();
}

void iOSHapticFeedback::Awake() {
    // A second copy destroys its node and returns early, so the first keeps the handle.
    if (_instance && !_instance->destroyed() && _instance.get() != this) {
        eng::Log::Info("There is already an instance of iOSHapticFeedback.");
        node()->Destroy();
        return;
    }
    _instance = eng::HandleOf(this);
    node()->DontDestroyOnLoad();
}

void iOSHapticFeedback::OnDestroy() {
    if (_instance.get() == this) _instance = {};
}

void iOSHapticFeedback::UseHaptic() {
    if (IsEnableHapticFeedBack()) ++taps;
}

bool iOSHapticFeedback::IsEnableHapticFeedBack() const {
    // A missing key counts as enabled.
    return !CPlayerPrefs::HasKey(HAPTIC_KEY) || CPlayerPrefs::GetInt(HAPTIC_KEY, 1) == 1;
}

void iOSHapticFeedback::SetEnabledHapticFeedback(bool enabled) { CPlayerPrefs::SetInt(HAPTIC_KEY, enabled ? 1 : 0); }

bool InternetConnectionManager::IsConnectedToInternet() { return eng::WebConfig::IsReachable(); }

void InternetConnectionManager::Start() { StartRoutine(Watch(this)); }

void InternetConnectionManager::CheckInternetConnection() {
    bool now = IsConnectedToInternet();
    if (now == previousConnectionState) return;
    // Stored before the event is raised, so a listener that checks again finds no change.
    previousConnectionState = now;
    OnInternetConnectionChanged.Raise(now);
}
