// Stand-in for the realtime cloud database: one JSON tree addressed by "/"-separated paths,
// kept in a file so that it outlives the process (and can be shared by several data folders,
// as one cloud is shared by several devices). Reads and writes complete asynchronously: their
// completions run on the main thread at the next MainThread::Drain(), never inside the call.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat::CloudDatabase {

// The tree's file. Default: the setting WV_CLOUD_DB, else "cloud/realtime.json" in the data folder.
void SetFile(const std::filesystem::path& file);
std::filesystem::path File();

// Every later operation fails with `message` until cleared with an empty text (tests, outages).
void SetFailure(const std::string& message);

struct ReadResult {
    std::string error;                // empty on success
    bool hasSnapshot = false;         // the read reached the database
    std::optional<std::string> json;  // the node's value as JSON text; none when the node is empty
};

// Sets the node at `path` to the raw JSON value `json` (a text that does not parse is an error).
void SetRawJson(const std::string& path, const std::string& json, std::function<void(const std::string& error)> done);
void Get(const std::string& path, std::function<void(const ReadResult&)> done);

void ResetForTests();

}  // namespace plat::CloudDatabase
