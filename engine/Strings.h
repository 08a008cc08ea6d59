// Small text helpers shared by the stored-text formats.
#pragma once
#include <string>
#include <vector>

namespace eng::Strings {

// Every piece between separators, empty pieces kept ("a||b" gives a, "", b).
inline std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

inline std::string JoinInts(const std::vector<int>& values, const char* sep) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? sep : "") + std::to_string(values[i]);
    return out;
}

}  // namespace eng::Strings
