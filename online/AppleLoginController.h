// Sign in with Apple. Only Apple's platforms have it; on this build the platform reports it as
// unsupported, so no sign-in manager is made and LogIn only logs. The manager is the platform's:
// a build for Apple's platforms sets a factory before the component starts.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

class AppleLoginController : public eng::Component {
public:
    static inline AppleLoginController* Instance = nullptr;

    // The platform's sign-in manager.
    class Manager {
    public:
        virtual ~Manager() = default;
        virtual void OnCredentialsRevoked(std::function<void(const std::string& reason)> callback) = 0;
        // Hands over results that arrived since the last frame.
        virtual void Update() = 0;
        // Full name and e-mail; exactly one of the callbacks runs, from Update.
        virtual void LoginWithAppleId(std::function<void(const std::string& userId)> success,
                                      std::function<void(const std::string& code, const std::string& text)> failure) = 0;
    };
    static inline std::function<std::unique_ptr<Manager>()> managerFactory;  // unset: unsupported

    bool PlatformSupported() const { return static_cast<bool>(managerFactory); }
    void LogIn(std::function<void(const std::string& userId)> callback);
    bool onshowLoading = false;

    // The app came back from a pause (a sign-in sheet left without an answer).
    void OnApplicationPause(bool paused) override;

    std::string TypeName() const override { return "AppleLoginController"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Manager> manager_;
};
