/*
 * Keeps one JSON tree in a file and serves path-addressed writes and reads of it. A call does its
 * file work at once: it splits the path, parses the whole file afresh, walks to the node and, for
 * a write, puts the whole tree back. Only the completion is deferred, through MainThread::Post, so
 * the result is already settled when the callback runs. No tree is cached between calls, which is
 * how a change made to the file by another process becomes visible to the next one; the memory
 * holds just the chosen file and the simulated failure.
 */
#include "platform/clouddb/CloudDatabase.h"

#include <cstdlib>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace plat::CloudDatabase {
namespace {
struct State {
    std::optional<std::filesystem::path> file;
    std::string failure;
};
State& S() {
    static State s;
    return s;
}

// Path parts, every one an object key (a part made of digits is a key too, never an array
// index); an empty part or one with a reserved character makes the path invalid.
std::optional<std::vector<std::string>> Parts(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    // Going on while start equals the size makes a trailing slash yield an empty last part: for
    // "a/" the second round starts at 2, finds "" and rejects the path. For "a/b" start ends at 4
    // and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty()) return std::nullopt;
        for (char c : part)
            if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return std::nullopt;
        parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// The node at `parts`, or null when the path is missing or runs through a value.
const nlohmann::ordered_json* Find(const nlohmann::ordered_json& tree, const std::vector<std::string>& parts) {
    const nlohmann::ordered_json* node = &tree;
    for (const auto& part : parts) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

nlohmann::ordered_json LoadTree() {
    auto bytes = eng::Files::ReadFile(File());
    if (!bytes) return nlohmann::ordered_json::object();
    auto tree = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        eng::Log::Error("[CloudDB] " + File().string() + " is not a JSON tree; reading it as empty");
        return nlohmann::ordered_json::object();
    }
    return tree;
}
}  // namespace

void SetFile(const std::filesystem::path& file) { S().file = file; }

std::filesystem::path File() {
    if (S().file) return *S().file;
    if (const char* v = std::getenv("WV_CLOUD_DB"); v && *v) return v;
    return eng::Files::DataDir() / "cloud" / "realtime.json";
}

void SetFailure(const std::string& message) { S().failure = message; }

void SetRawJson(const std::string& path, const std::string& json, std::function<void(const std::string&)> done) {
    std::string error = S().failure;
    if (error.empty()) {
        auto parts = Parts(path);
        auto value = nlohmann::ordered_json::parse(json, nullptr, false);
        if (!parts) {
            error = "invalid path";
        } else if (value.is_discarded()) {
            error = "the value is not JSON";
        } else {
            nlohmann::ordered_json tree = LoadTree();
            nlohmann::ordered_json* node = &tree;
            for (const auto& part : *parts) {
                // operator[] below inserts a null for a missing key, so a null met on the way
                // becomes an object: writing 1 to "a/b" in an empty tree gives {"a":{"b":1}}.
                // Other non-objects end the walk, and since `tree` is a local copy the file then
                // stays as it was.
                if (node->is_null()) *node = nlohmann::ordered_json::object();
                if (!node->is_object()) {
                    error = "the path runs through a value";
                    break;
                }
                node = &(*node)[part];
            }
            if (error.empty()) {
                *node = std::move(value);
                std::error_code ec;
                // With `ec` given this does not throw; whether the folder is usable is left for
                // the write below to show.
                std::filesystem::create_directories(File().parent_path(), ec);
                if (!eng::Files::WriteFile(File(), tree.dump())) error = "the database could not be written";
            }
        }
    }
    eng::MainThread::Post([done = std::move(done), error] {
        if (done) done(error);
    });
}

void Get(const std::string& path, std::function<void(const ReadResult&)> done) {
    ReadResult r;
    r.error = S().failure;
    if (r.error.empty()) {
        auto parts = Parts(path);
        if (!parts) {
            r.error = "invalid path";
        } else {
            r.hasSnapshot = true;
            nlohmann::ordered_json tree = LoadTree();
            // A missing node and a stored null look the same to the caller: hasSnapshot is true,
            // the error is empty and json holds nothing.
            if (const auto* node = Find(tree, *parts); node && !node->is_null()) r.json = node->dump();
        }
    }
    eng::MainThread::Post([done = std::move(done), r] {
        if (done) done(r);
    });
}

void ResetForTests() { S() = State{}; }

}  // namespace plat::CloudDatabase
