#include "TextKeyScan.h"

#include <algorithm>
#include <regex>
#include <set>

#include "LiteralTextScan.h"

namespace key_scan {
namespace {

const char* const kReaders[] = {"Tr", "DataMultiLanguage::Get", "DataMultiLanguage::Has", "DataMultiLanguage::IsAnyCell"};

int LineAt(const std::string& s, size_t pos) { return 1 + int(std::count(s.begin(), s.begin() + long(pos), '\n')); }

// "a::b" as a pattern (no other regex characters occur in the names).
std::string Pattern(const std::string& name) {
    std::string out;
    for (char c : name) out += c == ':' ? std::string("\\:") : std::string(1, c);
    return out;
}

}  // namespace

std::vector<Key> Scan(const std::string& source) {
    const std::string s = literal_scan::WithoutComments(source);
    std::vector<std::string> readers(std::begin(kReaders), std::end(kReaders));
    // A helper of the file that hands its key to a reader: std::string Tx(const char* key) { return ...Get(key, ...
    std::string any;
    for (auto& r : readers) any += (any.empty() ? "" : "|") + Pattern(r);
    const std::regex helper(R"(\b(\w+)\s*\(\s*(?:const\s+char\s*\*|std::string_view|const\s+std::string\s*&)\s*(\w+)\s*(?:,[^)]*)?\)\s*\{[^{}]*?(?:)" +
                            any + R"()\s*\(\s*(\w+)\s*[,)])");
    // (A helper that looks in the scene texts first reads more than the table: not counted.)
    for (auto it = std::sregex_iterator(s.begin(), s.end(), helper); it != std::sregex_iterator(); ++it)
        if ((*it)[2] == (*it)[3] && it->str().find("DataMultiLanguageController") == std::string::npos &&
            std::find(readers.begin(), readers.end(), (*it)[1].str()) == readers.end())
            readers.push_back((*it)[1]);
    any.clear();
    for (auto& r : readers) any += (any.empty() ? "" : "|") + Pattern(r);

    std::vector<Key> out;
    std::set<std::pair<size_t, std::string>> seen;
    auto add = [&](size_t pos, const std::string& key) {
        if (seen.insert({pos, key}).second) out.push_back({LineAt(s, pos), key});
    };
    // Keys written in the call's first argument (a choice between keys counts each).
    const std::regex call("(?:^|[^\\w:.])(?:UiKit::)?(?:" + any + R"()\s*\(([^(),;]*))");
    const std::regex key("\"([A-Za-z_][A-Za-z0-9_]*)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
        std::string arg = (*it)[1];
        size_t base = size_t(it->position(1));
        for (auto k = std::sregex_iterator(arg.begin(), arg.end(), key); k != std::sregex_iterator(); ++k) {
            // A piece of a key put together ("brainMasterGuide" + n) is no key of its own.
            size_t after = arg.find_first_not_of(" \t\n", size_t(k->position(0) + k->length(0)));
            size_t before = arg.find_last_not_of(" \t\n", size_t(std::max<long>(0, k->position(0) - 1)));
            bool joined = (after != std::string::npos && arg[after] == '+') ||
                          (k->position(0) > 0 && before != std::string::npos && arg[before] == '+');
            if (!joined) add(base + size_t(k->position(1)), (*k)[1]);
        }
    }
    // The keys of an array the call reads an entry of.
    const std::regex indexed("(?:^|[^\\w:.])(?:UiKit::)?(?:" + any + R"()\s*\(\s*(\w+)\s*\[)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), indexed); it != std::sregex_iterator(); ++it) {
        const std::regex array("\\b" + (*it)[1].str() + R"(\s*\[[^\]]*\]\s*=\s*\{([^}]*)\})");
        std::smatch m;
        if (!std::regex_search(s, m, array)) continue;
        const std::regex entry("\"([^\"]+)\"");
        size_t base = size_t(m.position(1));
        std::string list = m[1];
        for (auto e = std::sregex_iterator(list.begin(), list.end(), entry); e != std::sregex_iterator(); ++e)
            add(base + size_t(e->position(1)), (*e)[1]);
    }
    std::sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.line < b.line; });
    return out;
}

}  // namespace key_scan
