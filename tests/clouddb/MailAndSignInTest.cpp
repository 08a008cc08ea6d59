/*
 * Checks the verification mail's text, the refusals of the mail sender, and the Apple sign-in
 * controller. Mail settings and the manager factory are static, so tests that set them clear them
 * again at the end. A failed mail is reported as a plain false, while a failed sign-in shows up
 * only in the log and in the loading flag.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "foundation/MyLog.h"
#include "online/AppleLoginController.h"
#include "online/Mailer.h"
#include "web/LoopbackServer.h"

namespace {

// The code must appear without digit grouping, as 100000 and not 100,000, in both subject and
// body. The rfind call with position 0 tests that the body starts with the greeting.
TEST(MailerTest, VerificationMailCarriesTheCodeAsAPlainNumber) {
    EXPECT_EQ(Mailer::VerificationSubject(100000), "100000 is your World of Velmora verification code");
    std::string body = Mailer::VerificationBody(100000);
    EXPECT_NE(body.find("<span style=\"color:#00b0f0\">100000</span>"), std::string::npos);
    EXPECT_EQ(body.rfind("<p><b>Hi!</b></p>\n", 0), 0u);
    EXPECT_NE(body.find("Please complete the email verification process in 5 minutes."), std::string::npos);
    EXPECT_EQ(body.back(), '>');  // the closing paragraph has no line break after it
}

TEST(MailerTest, EverySendFailureIsAFalseAnswer) {
    Mailer::Settings s;
    Mailer::SetSettings(s);  // no host configured
    EXPECT_FALSE(Mailer::SendVerificationCode("ana@example.com", 123456));

    // A server that never greets as a mail server does.
    LoopbackServer closed;
    int port = closed.Port();
    s.host = "127.0.0.1";
    s.sender = "no-reply@example.com";
    s.username = "account@example.com";
    s.password = "abcd efgh ijkl mnop";
    // Bounds the wait on a server that accepts the connection but sends no greeting, so the test
    // ends soon.
    s.timeoutSeconds = 2;
    s.port = port;
    // The settings are handed over again because the fields of s were filled in after the first
    // call.
    Mailer::SetSettings(s);
    EXPECT_FALSE(Mailer::SendVerificationCode("ana@example.com", 123456));

    // Addresses that would add envelope commands or headers are refused before any connection.
    for (const char* to : {"ana@example.com\r\nRCPT TO:<x@y.z>", "a<b>@example.com", "no-at-sign", ""})
        EXPECT_FALSE(Mailer::SendEmail(to, "s", "b", false)) << to;
    // A line break in the subject would start a new header, here a Bcc, so the mail is refused
    // just as for a bad address.
    EXPECT_FALSE(Mailer::SendEmail("ana@example.com", "a\r\nBcc: x@y.z", "b", false));
    Mailer::ClearSettings();
}

TEST(AppleLoginTest, WithoutPlatformSupportLogInOnlyLogs) {
    testkit::ResetWorld();
    MyLog::EnableLog(true);
    // With no factory the controller has no manager. LogIn must then write its error, leave the
    // callback alone and not raise the loading flag.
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
    // Shared by every instance, so the test can choose the outcome although the controller owns
    // the manager. Set it before the frame that delivers the answer.
    static inline bool succeed = true;
    void OnCredentialsRevoked(std::function<void(const std::string&)>) override {}
    void Update() override {
        if (!pendingOk && !pendingFail) return;
        // The pair is taken out and cleared before the call, so the next frame finds nothing
        // pending and the same answer is not given twice.
        auto ok = std::move(pendingOk);
        auto fail = std::move(pendingFail);
        pendingOk = nullptr;
        pendingFail = nullptr;
        if (succeed) ok("apple-user-7");
        else fail("Canceled", "The user canceled");
    }
    // Only stores the callbacks. The answer waits for the next Update, which lets the test see the
    // loading flag raised in between; a second request before then replaces the first.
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

    user.clear();
    FakeManager::succeed = false;
    eng::LogCapture log;
    apple->LogIn([&user](const std::string& id) { user = id; });
    eng::Engine::Instance().StepFrames(1);
    EXPECT_TRUE(user.empty());
    EXPECT_TRUE(log.Contains("Sign in with Apple failed Canceled The user canceled"));

    apple->LogIn(nullptr);  // a sheet left without an answer: the resume clears the wait
    // No frame runs after the last request, so the fake has not answered it; false here means the
    // app has resumed.
    apple->OnApplicationPause(false);
    EXPECT_FALSE(apple->onshowLoading);
    AppleLoginController::managerFactory = nullptr;
    eng::Engine::Reset();
}

}  // namespace
