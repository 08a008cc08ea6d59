/*
 * Drives the Apple sign-in controller with no platform manager and then with a fake one that
 * answers a frame later. The controller gets its manager from a static factory, so each test sets
 * the factory before adding the component and runs one frame before using it. The loading flag
 * goes up with a request and must come down on success, on failure and on resume.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "foundation/MyLog.h"
#include "online/AppleLoginController.h"

namespace {

TEST(AppleLoginTest, WithoutPlatformSupportLogInOnlyLogs) {
    testkit::ResetWorld();
    MyLog::EnableLog(true);
    AppleLoginController::managerFactory = nullptr;
    auto* apple = eng::Node::Create("Apple")->AddComponent<AppleLoginController>();
    eng::Engine::Instance().StepFrames(1);
    EXPECT_FALSE(apple->PlatformSupported());
    eng::LogCapture log;
    bool called = false;
    apple->LogIn([&called](const std::string&) { called = true; });
    EXPECT_TRUE(log.Contains("SignInWithApple Error: _appleAuthManager=null"));
    EXPECT_FALSE(called);
    EXPECT_FALSE(apple->onshowLoading);
    eng::Engine::Reset();
}

// A platform manager answering from its per-frame update, as the real one does.
class FakeManager : public AppleLoginController::Manager {
public:
    // Static because the controller creates the manager itself and the test holds no pointer to
    // it. It is read when the answer is given, not when the request is made.
    static inline bool succeed = true;
    void OnCredentialsRevoked(std::function<void(const std::string&)>) override {}
    void Update() override {
        if (!pendingOk && !pendingFail) return;
        // Both callbacks are moved out and the members emptied before either is called, so one
        // request gets one answer, and a callback that starts a new sign-in does not have its
        // request wiped.
        auto ok = std::move(pendingOk);
        auto fail = std::move(pendingFail);
        pendingOk = nullptr;
        pendingFail = nullptr;
        if (succeed) ok("apple-user-7");
        else fail("Canceled", "The user canceled");
    }
    void LoginWithAppleId(std::function<void(const std::string&)> ok,
                          std::function<void(const std::string&, const std::string&)> fail) override {
        pendingOk = std::move(ok);
        pendingFail = std::move(fail);
    }
    std::function<void(const std::string&)> pendingOk;
    std::function<void(const std::string&, const std::string&)> pendingFail;
};

TEST(AppleLoginTest, AFailedSignInNeverCallsBack) {
    testkit::ResetWorld();
    AppleLoginController::managerFactory = [] { return std::make_unique<FakeManager>(); };
    auto* apple = eng::Node::Create("Apple")->AddComponent<AppleLoginController>();
    eng::Engine::Instance().StepFrames(1);
    std::string user;
    FakeManager::succeed = true;
    apple->LogIn([&user](const std::string& id) { user = id; });
    EXPECT_TRUE(apple->onshowLoading);
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(user, "apple-user-7");
    EXPECT_FALSE(apple->onshowLoading);

    // Emptied so that the id from the first sign-in cannot be mistaken for a callback on the
    // failed one.
    user.clear();
    FakeManager::succeed = false;
    eng::LogCapture log;
    apple->LogIn([&user](const std::string& id) { user = id; });
    eng::Engine::Instance().StepFrames(1);
    EXPECT_TRUE(user.empty());
    EXPECT_TRUE(log.Contains("Sign in with Apple failed Canceled The user canceled"));

    apple->LogIn(nullptr);  // a sheet left without an answer: the resume clears the wait
    apple->OnApplicationPause(false);
    EXPECT_FALSE(apple->onshowLoading);
    // The factory is static and would otherwise carry over into later tests.
    AppleLoginController::managerFactory = nullptr;
    eng::Engine::Reset();
}

}  // namespace
