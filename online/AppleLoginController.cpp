/*
 * Runs one Apple sign-in at a time through a platform manager and covers the wait with the loading
 * screen. Start creates the manager, Update pumps it so that results arrive, and LogIn raises
 * onshowLoading until an answer or a return from pause clears it.
 */
#include "online/AppleLoginController.h"

#include "engine/Log.h"
#include "foundation/MyLog.h"
#include "foundation/ScreenFader.h"

void AppleLoginController::Awake() {
    // The first component keeps the slot; OnDestroy clears it only for its owner.
    if (!Instance) Instance = this;
}

void AppleLoginController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AppleLoginController::Start() {
    if (!PlatformSupported()) return;
    manager_ = managerFactory();
    if (manager_)
        manager_->OnCredentialsRevoked([](const std::string& reason) { MyLog::Log("Received revoked callback " + reason); });
}

void AppleLoginController::Update() {
    if (manager_) manager_->Update();
}

void AppleLoginController::LogIn(std::function<void(const std::string&)> callback) {
    if (!manager_) {
        MyLog::Log("SignInWithApple Error: _appleAuthManager=null");
        return;
    }
    if (!PlatformSupported()) {
        MyLog::Log("SignInWithApple Error: _platformSupported=false");
        return;
    }
    onshowLoading = true;
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading();
    // The answer may come after this component is destroyed, so the handle guards the flag and
    // loader, while the success callback still runs.
    auto alive = eng::HandleOf(this);
    manager_->LoginWithAppleId(
        [alive, callback](const std::string& userId) {
            if (auto* self = alive.get()) {
                self->onshowLoading = false;
                if (ScreenFader::instance) ScreenFader::instance->HideLoading();
            }
            if (callback) callback(userId);
        },
        [alive](const std::string& code, const std::string& text) {
            if (auto* self = alive.get()) {
                self->onshowLoading = false;
                if (ScreenFader::instance) ScreenFader::instance->HideLoading();
            }
            eng::Log::Warning("Sign in with Apple failed " + code + " " + text);
        });
}

void AppleLoginController::OnApplicationPause(bool paused) {
    // Only the loading screen is dropped; the pending sign-in is not cancelled.
    if (paused || !onshowLoading) return;
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
    onshowLoading = false;
}
