/*
 * Builds a mail as one text of headers and body, then either sends it over SMTP with libcurl or,
 * when no SMTP host is set, writes it to a file in the outbox folder. SendEmail is the gate: it
 * checks the address and subject before Message joins them into headers, picks the route and turns
 * failures and exceptions into false. Verification mails take the same path with a fixed HTML
 * text. SMTP sends share no changing state, while outbox writes take turns under a mutex that
 * guards the name counter.
 */
#include "server/Mailer.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace cloud {
namespace {
// The message and how far libcurl has read it; it must outlive the transfer, which keeps only a
// pointer to it.
struct Upload {
    std::string data;
    size_t at = 0;
};

// Hands out the next piece, at most size * count bytes. Once everything is read it returns 0,
// which libcurl takes as the end of the mail.
size_t ReadBody(char* out, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    size_t n = std::min(size * count, u->data.size() - u->at);
    std::memcpy(out, u->data.data() + u->at, n);
    u->at += n;
    return n;
}
}  // namespace

Mailer::Mailer(SmtpSettings smtp, std::filesystem::path outbox) : smtp_(std::move(smtp)), outbox_(std::move(outbox)) {}

bool Mailer::SafeAddress(const std::string& a) {
    // A line break or angle bracket could end the header or envelope field the address is put
    // into, and a comma or semicolon could add a second recipient.
    return !a.empty() && a.size() <= 254 && a.find_first_of("\r\n<>,;\" ") == std::string::npos &&
           a.find('@') != std::string::npos;
}

std::string Mailer::Message(const std::string& sender, const std::string& to, const std::string& subject,
                            const std::string& body, bool isHTML) {
    std::string m = "From: \"no-reply\" <" + sender + ">\r\nTo: <" + to + ">\r\nSubject: " + subject +
                    "\r\nMIME-Version: 1.0\r\nContent-Type: " + (isHTML ? "text/html" : "text/plain") +
                    "; charset=utf-8\r\n\r\n";
    // Dot-stuffing and CRLF line ends, as SMTP wants the body.
    std::string line;
    // Runs one step past the end so that a last line without a newline is written too: "a\nb"
    // becomes "a\r\nb\r\n", and an empty body gives a single "\r\n".
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == '\n') {
            // Drops the CR of a CRLF input, so the line end added below is not doubled.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '.') line.insert(line.begin(), '.');
            m += line + "\r\n";
            line.clear();
        } else {
            line += body[i];
        }
    }
    return m;
}

bool Mailer::SendEmail(const std::string& to, const std::string& subject, const std::string& body, bool isHTML) {
    try {
        // A line break in the subject would start a new header.
        if (!SafeAddress(to) || subject.find_first_of("\r\n") != std::string::npos) return false;
        if (smtp_.host.empty()) return WriteOutbox(to, Message("no-reply@localhost", to, subject, body, isHTML));
        // Checked only on this route, as the outbox uses a fixed sender.
        if (!SafeAddress(smtp_.sender)) return false;
        return SendSmtp(to, Message(smtp_.sender, to, subject, body, isHTML));
    } catch (...) {
        return false;
    }
}

bool Mailer::SendSmtp(const std::string& to, const std::string& message) {
    Upload upload{message, 0};
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    std::string url = "smtp://" + smtp_.host + ":" + std::to_string(smtp_.port);
    std::string from = "<" + smtp_.sender + ">";
    curl_slist* rcpt = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Requires TLS: the transfer fails if the server does not offer the upgrade, so the password
    // is not sent in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, smtp_.username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp_.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl does not copy this list, so it is freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 10 seconds of the total: a timeout of 30 gives 10000 and 30000 ms,
    // one of 4 gives 4000 for both.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(smtp_.timeoutSeconds, 10.0) * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(smtp_.timeoutSeconds * 1000));
    CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK;
}

bool Mailer::WriteOutbox(const std::string&, const std::string& message) {
    if (outbox_.empty()) return false;
    std::lock_guard lock(outboxMutex_);
    std::error_code ec;
    // An error here is not checked at once; without the folder the file below cannot be opened and
    // the flush fails.
    std::filesystem::create_directories(outbox_, ec);
    // Names sort by the moment of sending; the newest mail is the last file.
    long long stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // Counts mails within one millisecond: three in a row end in 0000, 0001 and 0002. Zero padding
    // keeps name order equal to number order, and the process id tells apart programs sharing the
    // folder.
    sameStamp_ = stamp == lastStamp_ ? sameStamp_ + 1 : 0;
    lastStamp_ = stamp;
    char name[64];
    std::snprintf(name, sizeof name, "%013lld-%05d-%04d.eml", stamp, int(getpid() % 100000), sameStamp_);
    auto file = outbox_ / name;
    auto temp = outbox_ / (std::string(name) + ".part");
    {
        std::ofstream out(temp, std::ios::binary);
        out << message;
        if (!out.flush()) return false;
    }
    // The .eml name appears only once the content is written, so a reader looking for it does not
    // meet half a mail.
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

std::string Mailer::VerificationSubject(int code) {
    return std::to_string(code) + " is your World of Velmora verification code";
}

// The five minutes are only text here; the time limit itself has to be kept by the caller.
std::string Mailer::VerificationBody(int code) {
    std::string c = std::to_string(code);
    return "<p><b>Hi!</b></p>\n"
           "<p>You are completing data restoration verification. Your verification code is: <b><span "
           "style=\"color:#00b0f0\">" +
           c +
           "</span><span style=\"color:black\">.</span></b></p>\n"
           "<p><span style=\"color:black\">Please complete the email verification process in 5 minutes.</span></p>\n"
           "<p><b><span style=\"color:black\">World of Velmora</span></b></p>\n"
           "<p><b><span style=\"color:black\">Korvana</span></b></p>\n"
           "<p style=\"line-height:normal;background:white\"><b><span "
           "style=\"font-size:13px;font-family:'Arial',sans-serif;color:#777777\">This is an automated email. Please "
           "do not reply to this email.</span></b></p>";
}

bool Mailer::SendVerificationCode(const std::string& to, int code) {
    return SendEmail(to, VerificationSubject(code), VerificationBody(code), /*isHTML*/ true);
}

}  // namespace cloud
