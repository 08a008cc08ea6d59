/*
 * Composes one mail as a complete text in memory and hands it to libcurl, which delivers it over
 * SMTP. SendEmail picks the settings, refuses unusable input, writes the headers and the body into
 * an Upload and then blocks until the transfer ends or times out; ReadBody feeds that Upload to
 * libcurl piece by piece. Settings come from the environment unless SetSettings has stored an
 * override, which all calls in the process share.
 */
#include "online/Mailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>


namespace {
// An empty optional means that the environment decides. The static is built on first use, so it
// does not depend on the order in which globals are initialised.
std::optional<Mailer::Settings>& Override() {
    static std::optional<Mailer::Settings> s;
    return s;
}

// A std::string must not be built from a null pointer, so an unset variable becomes an empty
// string and looks the same as one set to nothing.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Addresses go into the SMTP envelope and the header: a line break or angle bracket would let
// them add commands or headers of their own.
bool SafeAddress(const std::string& a) {
    return !a.empty() && a.find_first_of("\r\n<>,;\"") == std::string::npos && a.find('@') != std::string::npos;
}

struct Upload {
    std::string data;
    size_t at = 0;
};

// libcurl calls this until it returns 0, which marks the end of the mail. The cursor never passes
// the end: 20000 bytes read through a 16384-byte buffer give 16384, then 3616, then 0.
size_t ReadBody(char* out, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    size_t n = std::min(size * count, u->data.size() - u->at);
    std::memcpy(out, u->data.data() + u->at, n);
    u->at += n;
    return n;
}
}  // namespace

Mailer::Settings Mailer::FromEnvironment() {
    Settings s;
    s.host = Env("WV_SMTP_HOST");
    s.username = Env("WV_SMTP_USERNAME");
    s.password = Env("WV_SMTP_PASSWORD");
    s.sender = Env("WV_SMTP_SENDER");
    // atoi gives 0 for empty or non-numeric text, so those, and values such as 70000, leave the
    // default port in place.
    if (int port = std::atoi(Env("WV_SMTP_PORT").c_str()); port > 0 && port < 65536) s.port = port;
    return s;
}

void Mailer::SetSettings(const Settings& settings) { Override() = settings; }
void Mailer::ClearSettings() { Override().reset(); }

bool Mailer::SendEmail(const std::string& to, const std::string& subject, const std::string& body, bool isHTML) {
    // An override replaces the settings as a whole; its empty fields are not filled from the
    // environment.
    Settings s = Override().value_or(FromEnvironment());
    if (s.host.empty() || !SafeAddress(s.sender) || !SafeAddress(to)) return false;
    // A line break would end the Subject header and turn the rest into further headers.
    if (subject.find_first_of("\r\n") != std::string::npos) return false;

    Upload message;
    message.data = "From: \"no-reply\" <" + s.sender + ">\r\nTo: <" + to + ">\r\nSubject: " + subject +
                   "\r\nMIME-Version: 1.0\r\nContent-Type: " + (isHTML ? "text/html" : "text/plain") +
                   "; charset=utf-8\r\n\r\n";
    // Dot-stuffing and CRLF line ends, as SMTP wants the body.
    std::string line;
    // Runs one step past the end so that a last line without a line feed is written too: "a\nb"
    // becomes "a\r\nb\r\n".
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '.') line.insert(line.begin(), '.');
            message.data += line + "\r\n";
            line.clear();
        } else {
            line += body[i];
        }
    }

    CURL* curl = curl_easy_init();
    if (!curl) return false;
    std::string url = "smtp://" + s.host + ":" + std::to_string(s.port);
    curl_slist* rcpt = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    // libcurl copies string options, so temporaries will do here. The recipient list and the
    // Upload are used by pointer and must live until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The transfer fails if TLS cannot be started, so the login is not sent in plain text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, s.username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, s.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + s.sender + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &message);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // With the default 20 s this gives 10000 ms to connect, within 20000 ms for the whole
    // transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(s.timeoutSeconds, 10.0) * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(s.timeoutSeconds * 1000));
    CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK;
}

// The number is not padded: 42 reads "42", so a fixed number of digits depends on the range the
// caller draws from.
std::string Mailer::VerificationSubject(int code) {
    return std::to_string(code) + " is your World of Velmora verification code";
}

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
