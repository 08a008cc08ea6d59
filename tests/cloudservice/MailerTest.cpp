#include "server/Mailer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cloudservice/CloudRig.h"
#include "web/LoopbackServer.h"

namespace {

TEST(MailerTest, VerificationMailCarriesTheCodeAsAPlainNumber) {
    EXPECT_EQ(cloud::Mailer::VerificationSubject(100000), "100000 is your World of Velmora verification code");
    std::string body = cloud::Mailer::VerificationBody(100000);
    EXPECT_NE(body.find("<span style=\"color:#00b0f0\">100000</span>"), std::string::npos);
    EXPECT_EQ(body.rfind("<p><b>Hi!</b></p>\n", 0), 0u);
    EXPECT_NE(body.find("Please complete the email verification process in 5 minutes."), std::string::npos);
    EXPECT_EQ(body.back(), '>');  // the closing paragraph has no line break after it
}

TEST(MailerTest, WithoutAMailHostTheMailLandsInTheOutbox) {
    auto dir = testkit::FreshDataDir("wv_outbox");
    cloud::Mailer mailer({}, dir / "outbox");
    ASSERT_TRUE(mailer.SendVerificationCode("ana@example.com", 654321));
    EXPECT_EQ(testkit::CloudRig::NewestCode(dir / "outbox", "ana@example.com"), "654321");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "outbox")) {
        ++files;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_NE(ss.str().find("Content-Type: text/html"), std::string::npos);
    }
    EXPECT_EQ(files, 1);  // no half-written file is left beside it
    std::filesystem::remove_all(dir);
}

TEST(MailerTest, EverySendFailureIsAFalseAnswer) {
    // A server that never greets as a mail server does.
    LoopbackServer closed;
    cloud::SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = closed.Port();
    s.sender = "no-reply@example.com";
    s.username = "account@example.com";
    s.password = "abcd efgh ijkl mnop";
    s.timeoutSeconds = 2;
    cloud::Mailer smtp(s, "");
    EXPECT_FALSE(smtp.SendVerificationCode("ana@example.com", 123456));

    // Addresses that would add envelope commands or headers are refused before any connection.
    for (const char* to : {"ana@example.com\r\nRCPT TO:<x@y.z>", "a<b>@example.com", "no-at-sign", ""})
        EXPECT_FALSE(smtp.SendEmail(to, "s", "b", false)) << to;
    EXPECT_FALSE(smtp.SendEmail("ana@example.com", "a\r\nBcc: x@y.z", "b", false));
    cloud::Mailer nowhere({}, "");  // no host and no outbox folder
    EXPECT_FALSE(nowhere.SendVerificationCode("ana@example.com", 123456));
}

}  // namespace
