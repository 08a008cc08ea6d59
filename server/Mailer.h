// The verification mail, sent by the service: over SMTP (port 587, TLS required) when a mail
// host is set, else written as a .eml file into the outbox folder, so the whole flow works on
// one machine. The account and password live only in the service's settings.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include "server/Settings.h"

namespace cloud {

class Mailer {
public:
    Mailer(SmtpSettings smtp, std::filesystem::path outbox);
    virtual ~Mailer() = default;

    // One message to one recipient; true when the mail server took it (or the outbox file was
    // written). Never throws; nothing about the account is logged.
    virtual bool SendEmail(const std::string& to, const std::string& subject, const std::string& body, bool isHTML);
    bool SendVerificationCode(const std::string& to, int code);

    static std::string VerificationSubject(int code);
    static std::string VerificationBody(int code);
    // The message as it goes on the wire: headers, a blank line, the body with CRLF line ends.
    static std::string Message(const std::string& sender, const std::string& to, const std::string& subject,
                               const std::string& body, bool isHTML);
    // Addresses go into the SMTP envelope and the header: a line break or bracket would let them
    // add commands or headers of their own.
    static bool SafeAddress(const std::string& address);

    const std::filesystem::path& outbox() const { return outbox_; }

private:
    bool SendSmtp(const std::string& to, const std::string& message);
    bool WriteOutbox(const std::string& to, const std::string& message);

    SmtpSettings smtp_;
    std::filesystem::path outbox_;
    std::mutex outboxMutex_;
    long long lastStamp_ = 0;
    int sameStamp_ = 0;
};

}  // namespace cloud
