/*
 * Turns bytes arriving in arbitrary pieces into one request. Feed collects the head until its
 * blank line, ParseHead checks it and decides how the body is framed, and the body is then taken
 * by length or chunk by chunk. Progress lives in the members, so each call resumes where the last
 * stopped. Done and Failed are final: further input is left untouched, and another request needs a
 * new parser.
 */
#include "server/HttpParser.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace cloud {
namespace {
bool Same(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool TokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool Digits(std::string_view s, bool hex = false) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [hex](char c) {
               return hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
           });
}

bool Token(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), TokenChar); }

// A header line's value may hold no control character but a tab.
bool CleanValue(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
}

// Keeps empty pieces, so a doubled space in the request line yields four pieces and fails the
// check for three.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(by, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}
}  // namespace

bool HttpParser::Fail(int status) {
    state_ = State::Failed;
    error_ = status;
    return false;
}

size_t HttpParser::Feed(std::string_view data) {
    size_t used = 0;
    if (state_ == State::Head) used += FeedHead(data);
    // One call may finish the head and go on into the body with the bytes left over. After Done,
    // the count returned stops at the request's end.
    if (state_ == State::Body && used < data.size()) used += chunked_ ? FeedChunked(data.substr(used)) : FeedBody(data.substr(used));
    return used;
}

size_t HttpParser::FeedHead(std::string_view data) {
    size_t used = 0;
    // Blank lines between two requests are tolerated.
    while (head_.empty() && used < data.size() && (data[used] == '\r' || data[used] == '\n')) ++used;
    if (used == data.size()) return used;
    started_ = true;
    size_t before = head_.size();
    // Buffers at most four bytes beyond the limit, enough to notice an oversized head without
    // storing everything sent. With a limit of 100 and 90 bytes held, up to 14 more are taken.
    size_t take = std::min(data.size() - used, maxHead_ + 4 - std::min(before, maxHead_));
    head_.append(data.substr(used, take));
    // Steps back two bytes because the ending may be split between calls: a newline and carriage
    // return may already be held, with the final newline arriving now.
    for (size_t i = before >= 2 ? before - 2 : 0; i < head_.size(); ++i) {
        if (head_[i] != '\n') continue;
        size_t end = 0;
        if (i + 1 < head_.size() && head_[i + 1] == '\n') end = i + 2;
        else if (i + 2 < head_.size() && head_[i + 1] == '\r' && head_[i + 2] == '\n') end = i + 3;
        if (!end) continue;
        if (end > maxHead_) return Fail(431), used + take;
        // Counts only this call's share of the head. If 30 bytes were held and the head ends at
        // 34, four are used and the rest stays with the caller.
        used += end - before;
        head_.resize(end);
        // On failure ParseHead has already set Failed, so the state is changed only on success. A
        // request with neither a length nor chunking is complete here.
        if (ParseHead()) state_ = left_ || chunked_ ? State::Body : State::Done;
        return used;
    }
    if (head_.size() > maxHead_) Fail(431);
    return used + take;
}

// Expects head_ to hold the whole head, blank line included. The pieces are views into head_, so
// whatever is kept must be copied into request_ before it is cleared.
bool HttpParser::ParseHead() {
    auto lines = Split(std::string_view(head_), '\n');
    auto requestLine = Split(Trim(lines[0]), ' ');
    if (requestLine.size() != 3 || !Token(requestLine[0]) || requestLine[1].empty() || requestLine[1][0] != '/' ||
        !CleanValue(requestLine[1]))
        return Fail(400);
    std::string_view version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Fail(version.rfind("HTTP/", 0) == 0 ? 505 : 400);
    request_.method = std::string(requestLine[0]);
    std::string_view target = requestLine[1];
    // Drops the query and fragment: "/a?b=1" becomes "/a".
    request_.path = std::string(target.substr(0, target.find_first_of("?#")));
    request_.keepAlive = version == "HTTP/1.1";

    bool haveLength = false;
    size_t length = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line[0] == ' ' || line[0] == '\t') return Fail(400);  // folded lines are read two ways
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || !Token(line.substr(0, colon))) return Fail(400);
        std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
        if (!CleanValue(value)) return Fail(400);
        if (Same(name, "Content-Length")) {
            // Twelve digits at most keep stoull within range, and the digit check rules out signs
            // and empty values.
            if (value.size() > 12 || !Digits(value))
                return Fail(400);
            size_t n = std::stoull(std::string(value));
            // A repeated length is accepted only if it agrees with the first.
            if (haveLength && n != length) return Fail(400);
            haveLength = true;
            length = n;
        } else if (Same(name, "Transfer-Encoding")) {
            if (!Same(value, "chunked")) return Fail(501);
            chunked_ = true;
        } else if (Same(name, "Connection")) {
            for (auto option : Split(value, ',')) {
                if (Same(Trim(option), "close")) request_.keepAlive = false;
                else if (Same(Trim(option), "keep-alive") && version == "HTTP/1.0") request_.keepAlive = true;
            }
        } else if (Same(name, "Expect")) {
            if (!Same(value, "100-continue")) return Fail(417);
            request_.expectContinue = true;
        } else if (Same(name, "Authorization")) {
            if (request_.authorization.empty()) request_.authorization = std::string(value);
        } else if (Same(name, "X-Forwarded-For")) {
            // Repeated headers are joined in arrival order, so the last address listed stays last.
            if (!request_.forwardedFor.empty()) request_.forwardedFor += ", ";
            request_.forwardedFor += value;
        }
    }
    // Both lengths at once is how requests are smuggled past a proxy.
    if (chunked_ && haveLength) return Fail(400);
    if (length > maxBody_) return Fail(413);
    left_ = length;
    head_.clear();
    head_.shrink_to_fit();
    return true;
}

size_t HttpParser::FeedBody(std::string_view data) {
    size_t take = std::min(left_, data.size());
    request_.body.append(data.substr(0, take));
    left_ -= take;
    if (!left_) state_ = State::Done;
    return take;
}

// Alternates between raw data, copied by count, and lines gathered in line_ until a newline.
// Newlines inside chunk data are therefore never taken as framing.
size_t HttpParser::FeedChunked(std::string_view data) {
    size_t used = 0;
    while (used < data.size() && state_ == State::Body) {
        if (chunk_ == Chunk::Data) {
            size_t take = std::min(left_, data.size() - used);
            request_.body.append(data.substr(used, take));
            used += take;
            left_ -= take;
            if (!left_) chunk_ = Chunk::DataEnd;
            continue;
        }
        char c = data[used++];
        if (c != '\n') {
            if (line_.size() >= 1024) return Fail(400), used;
            line_ += c;
            continue;
        }
        // This view points into line_, which is why line_ is cleared only after the switch.
        std::string_view line = Trim(line_);
        switch (chunk_) {
        case Chunk::Size: {
            // Any chunk extension is ignored: "1a;x=1" is a chunk of 26 bytes.
            std::string_view hex = Trim(line.substr(0, line.find(';')));
            if (hex.size() > 8 || !Digits(hex, true))
                return Fail(400), used;
            size_t n = std::stoul(std::string(hex), nullptr, 16);
            // Tests the announced size against the body so far, before any of the chunk is stored.
            if (request_.body.size() + n > maxBody_) return Fail(413), used;
            left_ = n;
            // A zero-size chunk ends the data and leaves left_ at 0, ready to count trailer bytes.
            chunk_ = n ? Chunk::Data : Chunk::Trailer;
            break;
        }
        case Chunk::DataEnd:
            // Only a line break may follow the counted data; anything else means the size was
            // wrong.
            if (!line.empty()) return Fail(400), used;
            chunk_ = Chunk::Size;
            break;
        case Chunk::Trailer:
            // Trailer lines are discarded, but their total length is held to the head limit. An
            // empty line completes the request.
            if (line.empty()) state_ = State::Done;
            else if ((left_ += line_.size()) > maxHead_) return Fail(431), used;
            break;
        case Chunk::Data:
            break;
        }
        line_.clear();
    }
    return used;
}

}  // namespace cloud
