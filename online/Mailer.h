// The verification mail of the cloud-save restore, sent from the device through SMTP (port 587,
// TLS required). The mail service is configuration of the build, read from the environment:
// WV_SMTP_HOST, WV_SMTP_USERNAME, WV_SMTP_PASSWORD, WV_SMTP_SENDER (and WV_SMTP_PORT, 587 when
// unset). None has a built-in value: without them every send answers false.
#pragma once
#include <string>

class Mailer {
public:
    struct Settings {
        std::string host;
        int port = 587;
        std::string username, password, sender;
        double timeoutSeconds = 20;
    };
    static Settings FromEnvironment();
    // Tests and tools may set the service; otherwise the environment's is used.
    static void SetSettings(const Settings& settings);
    static void ClearSettings();

    // One message to one recipient; true when the mail server accepted it. Never throws; nothing
    // about the account is logged.
    static bool SendEmail(const std::string& to, const std::string& subject, const std::string& body, bool isHTML);
    static bool SendVerificationCode(const std::string& to, int code);

    static std::string VerificationSubject(int code);
    static std::string VerificationBody(int code);
};
